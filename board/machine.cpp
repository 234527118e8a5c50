#include "board/machine.h"

#include <cstdlib>
#include <cstring>

#include "board/state_stream.h"

namespace korvex {

namespace {

// KORVEX_LAYERS: an unsigned number in C notation (0x hex, leading 0 octal, else decimal).
uint32_t LayerMaskFromEnvironment(uint32_t fallback) {
    const char* text = std::getenv("KORVEX_LAYERS");
    if (text == nullptr) return fallback;
    return uint32_t(std::strtoul(text, nullptr, 0));
}

}  // namespace

Machine::Machine(RomSet const& rom_set)
    : qsound(rom_set.samples.data(), rom_set.samples.size()),
      work_ram(kWorkRamSize),
      graphics_ram(kGraphicsRamSize),
      object_ram(kObjectRamSize),
      aux_ram(kAuxRamSize),
      rom(&rom_set),
      picture(size_t(kPictureWidth) * kPictureHeight) {
    m68k.bus = this;
    z80.bus = this;
    qsound.PowerOn();
    video.Attach(rom_set.graphics.data(), rom_set.graphics.size(), graphics_ram.data(), video_regs_a, video_regs_b,
                 output_regs);
    video.layer_mask = LayerMaskFromEnvironment(15);

    m68k.work_ram = work_ram.data();
    m68k.graphics_ram = graphics_ram.data();
    m68k.graphics_ram_length = uint32_t(graphics_ram.size());
    m68k.program = rom_set.program.data();
    m68k.program_image = rom_set.program_image.data();
    m68k.program_size = uint32_t(rom_set.program.size());

    if (SoundDriver::Recognizes(rom_set.sound_program.data(), rom_set.sound_program.size())) {
        ChipWriter writer = [this](uint8_t reg, uint16_t value, uint32_t delay) { QueueChipWrite(reg, value, delay); };
        sound_driver = std::make_unique<SoundDriver>(rom_set.sound_program.data(), rom_set.sound_program.size(),
                                                     shared_ram, std::move(writer));
    }
    if (std::getenv("KORVEX_SOUND_GAPS") != nullptr) sound_gaps = std::make_unique<std::map<uint16_t, SoundGap>>();
    Reset();
}

Machine::~Machine() = default;

void Machine::Reset() {
    std::fill(work_ram.begin(), work_ram.end(), 0);
    std::fill(graphics_ram.begin(), graphics_ram.end(), 0);
    std::fill(object_ram.begin(), object_ram.end(), 0);
    std::fill(aux_ram.begin(), aux_ram.end(), 0);
    std::memset(shared_ram, 0, sizeof(shared_ram));
    std::memset(z80_ram, 0, sizeof(z80_ram));

    static constexpr uint16_t kRegsAReset[5] = {0x9200, 0x9000, 0x9040, 0x9080, 0x9100};
    std::memset(video_regs_a, 0, sizeof(video_regs_a));
    std::memcpy(video_regs_a, kRegsAReset, sizeof(kRegsAReset));
    std::memset(video_regs_b, 0, sizeof(video_regs_b));
    std::memset(output_regs, 0, sizeof(output_regs));

    m68k.cycles = 0;
    line = 0;
    line_end = 0;
    vblank_flag = raster_flag = 0;
    raster_counter1 = raster_counter2 = 0;
    raster_position_in_use = 0;
    raster_reload1 = raster_reload2 = 0x1FF;
    raster_position = 0;
    object_bank = 0;
    sound_cpu_running = 0;
    z80_bank = 0;

    sound_target = 0;
    z80.cycles = 0;
    next_timer = 32000;
    sample_count = 0;
    next_sample_time = 332;
    frame_count = 0;
    samples.clear();
    // Queued driver writes are timed on the sound clock, which restarts at 0 here:
    // keeping them (or the last write time) would hold the driver silent for as long as the game had run.
    chip_queue.clear();
    next_write_time = 0;
    last_write_time = 0;

    video.Reset();
    qsound.PowerOn();
    z80.Reset();
    m68k.Reset(true);
}

}  // namespace korvex

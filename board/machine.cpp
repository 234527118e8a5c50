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

    MapDirectPages();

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

// The memories that the CPUs reach straight, without the map's operations: those whose reads
// and writes have no other effect. Everything else (registers, the Z80's bank window, its
// writes, program bytes past the set's files) goes through the map.
void Machine::MapDirectPages() {
    constexpr size_t kPage = size_t(1) << M68KBus::kPageShift;
    auto const& program = rom->program;
    auto const& image = rom->program_image;
    for (size_t page = 0; page < kProgramEnd / kPage; ++page) {
        size_t start = page * kPage;
        if (start + kPage <= program.size()) M68KBus::read_pages[page] = program.data() + start;
    }
    for (size_t page = 0; page < kGraphicsRamSize / kPage; ++page) {
        M68KBus::read_pages[kGraphicsRamStart / kPage + page] = graphics_ram.data() + page * kPage;
        M68KBus::write_pages[kGraphicsRamStart / kPage + page] = graphics_ram.data() + page * kPage;
    }
    M68KBus::read_pages[kWorkRamStart / kPage] = work_ram.data();
    M68KBus::write_pages[kWorkRamStart / kPage] = work_ram.data();
    // Program space: the image where it covers the whole page, the data map past its end.
    for (size_t page = 0; page < 256; ++page) {
        size_t start = page * kPage;
        if (start + kPage <= image.size())
            fetch_pages[page] = image.data() + start;
        else if (start >= image.size())
            fetch_pages[page] = M68KBus::read_pages[page];
    }

    // The Z80 reads its program and its own RAM straight; the shared RAM has the sound test's
    // override, so it goes through Read with the rest.
    static_assert(kZ80RamSize == 1u << Z80Bus::kPageShift);
    constexpr size_t kZ80Page = size_t(1) << Z80Bus::kPageShift;
    for (size_t page = 0; page < 0x8000 / kZ80Page; ++page) {
        size_t start = page * kZ80Page;
        if (start + kZ80Page <= rom->sound_program.size())
            Z80Bus::read_pages[page] = rom->sound_program.data() + start;
    }
    Z80Bus::read_pages[0xF000 / kZ80Page] = z80_ram;
}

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
    last_z80_event_time = 0;  // the sound check's write times count from here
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

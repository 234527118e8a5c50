/*
 * Runs the board one scanline at a time. Each line reloads or counts down the two raster counters,
 * raises the vblank and raster interrupt levels, runs the 68000 to the line's cycle budget,
 * advances sound and draws the visible lines into the picture. RunFrame fixes the border and line
 * pitch before any line runs. It stops once the next line due is the vblank line, so each later
 * frame starts with it. AcknowledgeInterrupt clears both interrupt sources together.
 */
#include <cstdlib>
#include <span>

#include "board/machine.h"
#include "board/schedule_timing.h"
#include "translated/run_m68k.h"

namespace korvex {

namespace {

constexpr int kFirstVisibleLine = 16;
constexpr int kLastVisibleLine = 239;
constexpr int kMaxBorder = 64;

// KORVEX_WIDE, read once per process: a signed decimal border, or none.
struct WideSetting {
    bool set = false;
    long value = 0;
};

const WideSetting& Wide() {
    static const WideSetting setting = [] {
        WideSetting s;
        const char* text = std::getenv("KORVEX_WIDE");
        if (text != nullptr) {
            s.set = true;
            // Text that is not a number gives 0, so a set but unreadable value means no border.
            s.value = std::strtol(text, nullptr, 10);
        }
        return s;
    }();
    return setting;
}

}  // namespace

void Machine::RunFrame() {
    long border = Wide().set ? Wide().value : video.border;
    // KORVEX_WIDE=100 is held to 64, giving a line pitch of 384 + 128 = 512 pixels.
    if (border < 0) border = 0;
    if (border > kMaxBorder) border = kMaxBorder;
    video.border = int32_t(border);
    line_pitch = 384 + 2 * int32_t(border);
    do {
        RunLine();
    } while (line != kVblankLine);
    MakeDueSamples();
    ++frame_count;
}

void Machine::RunLine() {
    int current = line;
    bool raster_hit;
    if (current == 0) {
        raster_counter1 = raster_reload1;
        raster_counter2 = raster_reload2;
    } else {
        // The 9-bit mask makes a counter at 0 wrap to 0x1FF rather than go negative.
        raster_counter1 = (raster_counter1 - 1) & 0x1FF;
        raster_counter2 = (raster_counter2 - 1) & 0x1FF;
    }
    raster_hit = raster_counter1 == 0 || raster_counter2 == 0;
    raster_position_in_use = raster_position;

    if (current == kVblankLine) {
        vblank_flag = 1;
        // The level is 6 when a raster interrupt is still unacknowledged, else 2.
        m68k.pending_level = uint8_t(4 * raster_flag + 2);
        video.LatchSprites(std::span<const uint8_t, 0x2000>(object_ram.data() + (object_bank == 1 ? 0x2000 : 0), 0x2000));
    }

    uint64_t line_start = line_end;
    line_end = line_start + kCyclesPerLine * uint64_t(speed_factor);
    if (raster_hit) {
        // The 68000 first runs only to the raster position times 4 cycles into the line, so the
        // raster level lands mid-line: position 10 raises it 40 cycles in.
        RunM68K(m68k, line_start + 4 * uint64_t(raster_position_in_use), m68k_run_mode);
        raster_flag = 1;
        m68k.pending_level = uint8_t(2 * vblank_flag + 4);
    }
    RunM68K(m68k, line_end, m68k_run_mode);
    AdvanceSound(kZ80CyclesPerLine);

    if (current >= kFirstVisibleLine && current <= kLastVisibleLine) {
        int picture_line = current - kFirstVisibleLine;
        video.DrawLine(picture_line, picture.data() + size_t(picture_line) * size_t(line_pitch));
    }
    line = (current + 1) % kLinesPerFrame;
}

void Machine::AcknowledgeInterrupt(int level) {
    (void)level;
    m68k.pending_level = 0;
    vblank_flag = 0;
    raster_flag = 0;
}

}  // namespace korvex

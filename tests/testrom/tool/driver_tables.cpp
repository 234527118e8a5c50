#include "driver_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace testrom {
namespace {

constexpr int kNotes = 108;  // nine octaves of twelve
constexpr int kWordEntries = 128;

using Entry = std::function<long(int)>;

// One macro of `count` values, sixteen to a line.
std::string Macro(const char* name, const char* directive, int count, const Entry& value) {
    std::string text = std::string(name) + ": macro\n";
    for (int i = 0; i < count; i += 16) {
        text += "        " + std::string(directive) + " ";
        for (int k = i; k < std::min(count, i + 16); ++k) {
            char number[16];
            std::snprintf(number, sizeof(number), "%s0x%lX", k == i ? "" : ", ", value(k));
            text += number;
        }
        text += "\n";
    }
    return text + "        endm\n";
}

long Clamp16(double value) { return std::clamp(std::lround(value), 0L, 0xFFFFL); }

// Rate of note n: 128 x 2^(n / 12), so note 60 plays a sample at one step per output sample.
double NoteRate(double n) { return 128.0 * std::exp2(n / 12.0); }

}  // namespace

std::string DriverTablesSource() {
    std::string text = "; Made by vtrl_testrom_build driver-tables: the sound driver's tables.\n";
    // Pitch: octave of each note, first note of each octave, rate of each note, and 256
    // fractions of a semitone for each note of octave 0 (shifted up by the octave when read).
    text += Macro("octave_of_note", "db", kNotes, [](int n) { return long(n / 12); });
    text += Macro("octave_first_note", "db", kNotes / 12, [](int o) { return long(12 * o); });
    text += Macro("note_rates", "dw", kNotes, [](int n) { return std::lround(NoteRate(n)); });
    text += Macro("fine_rates", "db", 12 * 256, [](int i) {
        int semitone = i / 256, fraction = i % 256;
        return std::lround(NoteRate(semitone + fraction / 256.0) - NoteRate(semitone));
    });
    // Volume entries: 64 per step, so entry 4 is the unit (0x100) and entry 64 is 0x1000.
    text += Macro("volume_entries", "dw", kWordEntries, [](int i) { return long(64 * i); });
    // Sustain levels (also the attack scaling and the fade targets): 1024 per step up to full.
    text += Macro("sustain_levels", "dw", kWordEntries, [](int i) { return Clamp16(1024.0 * i); });
    // Levels: entry 64 is the unit (0x100), doubling every 8 entries; entry 0 is silence.
    text += Macro("levels", "dw", kWordEntries,
                  [](int i) { return i == 0 ? 0L : Clamp16(256.0 * std::exp2((i - 64) / 8.0)); });
    // Envelope rates: index i moves the level over i + 1 steps.
    const Entry steps = [](int i) { return Clamp16(65535.0 / (i + 1)); };
    text += Macro("attack_rates", "dw", 64, steps);
    text += Macro("envelope_rates", "dw", 64, steps);
    text += Macro("lfo_rates", "dw", kWordEntries, [](int i) { return long(256 * i); });
    text += Macro("vibrato_depths", "dw", kWordEntries, [](int i) { return long(8 * i); });  // 32: a semitone
    text += Macro("tremolo_depths", "dw", kWordEntries, [](int i) { return long(512 * i); });
    text += Macro("detunes", "dw", kWordEntries, [](int i) { return long(i); });  // 1/256 semitone each
    return text;
}

}  // namespace testrom

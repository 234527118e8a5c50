// QSound sample generation, in stereo pairs per second: all sixteen voices playing with the
// echo on, and the test set's songs played by the sound driver on the board's sound side
// (commands posted as the test program posts them, one call of the sound side per frame).
// Times are the process's CPU time, so that other work on a busy machine counts less.
// Usage: qsound_bench [SET]   (default: the test set this build made)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/machine.h"
#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"
#include "sound/qsound.h"
#include "testrom_symbols.h"

namespace {

constexpr size_t kPairsPerFrame = 400;  // 24,038 pairs a second at 60 frames
constexpr int kRuns = 5;

double Seconds(std::clock_t start) { return double(std::clock() - start) / CLOCKS_PER_SEC; }

// FNV-1a over the pairs, so that the work cannot be left out and two builds can be compared.
void Fold(uint64_t& hash, const int16_t* pairs, size_t count) {
    for (size_t i = 0; i < 2 * count; ++i) {
        hash ^= uint16_t(pairs[i]);
        hash *= 0x100000001B3ull;
    }
}

// A frame's pairs in the largest calls the chip offers.
template <class Chip>
void Generate(Chip& chip, int16_t* out, size_t pairs) {
    if constexpr (requires { chip.Sample(out, pairs); }) {
        chip.Sample(out, pairs);
    } else {
        for (size_t i = 0; i < pairs; ++i) chip.Sample(out + 2 * i);
    }
}

void Write(korvex::QSound& chip, uint8_t reg, uint16_t word) {
    chip.WritePort(0, uint8_t(word >> 8));
    chip.WritePort(1, uint8_t(word & 0xFF));
    chip.WritePort(2, reg);
}

// Every voice loops its own stretch of random samples at its own rate, volume and pan, and
// sends to the echo; 30 seconds of sound a run.
double AllVoicesRate(uint64_t& hash) {
    std::vector<uint8_t> rom(0x20000);
    std::mt19937 random(390016);
    for (uint8_t& byte : rom) byte = uint8_t(random());
    korvex::QSound chip(rom.data(), rom.size());
    for (int v = 0; v < korvex::QSound::kVoices; ++v) {
        Write(chip, uint8_t(((v + 15) % 16) * 8), uint16_t(v & 1));  // bank
        Write(chip, uint8_t(v * 8 + 1), uint16_t(v * 0x0800));
        Write(chip, uint8_t(v * 8 + 2), uint16_t(0x0A00 + v * 0x0140));
        Write(chip, uint8_t(v * 8 + 5), uint16_t(v * 0x0800 + 0x3000));
        Write(chip, uint8_t(v * 8 + 4), 0x2000);
        Write(chip, uint8_t(v * 8 + 6), uint16_t(v % 3 == 0 ? -0x0C00 : 0x0800 + v * 0x100));
        Write(chip, uint8_t(0x80 + v), uint16_t(0x110 + 2 * v));
        Write(chip, uint8_t(0xBA + v), uint16_t(0x0400 + v * 0x40));
    }
    Write(chip, 0x93, 0x2800);

    constexpr size_t kFrames = 30 * 60;
    std::vector<int16_t> out(2 * kPairsPerFrame);
    double seconds = 0;
    for (size_t f = 0; f < kFrames; ++f) {
        const std::clock_t start = std::clock();
        Generate(chip, out.data(), kPairsPerFrame);
        seconds += Seconds(start);
        Fold(hash, out.data(), kPairsPerFrame);
    }
    return double(kFrames * kPairsPerFrame) / seconds;
}

// The test program's part of the mailbox: the sound side's start mark answered, and every 64
// frames the next of its commands posted, byte 15 last.
struct CommandPoster {
    const korvex::RomSet& rom;
    uint32_t sent = 0;

    void Frame(korvex::Machine& m, uint32_t frame) {
        uint8_t* shared = m.shared_ram;
        if (shared[0xFFF] == 0x77) shared[0xFFF] = 0xFF;
        if ((frame & 63) != 32 || shared[15] != 0xFF) return;
        const uint32_t entry = testrom_symbols::sound_commands + 16 * (sent++ & 7);
        for (uint32_t i = 0; i < 15; ++i) shared[i] = rom.program[entry + i];
        shared[15] = 0;
    }
};

// Two rounds of the test program's eight commands (music, effects, a note, a sampled sound,
// fades, stop) through the driver; only the sound side runs.
double SongsRate(const korvex::RomSet& rom, uint64_t& hash) {
    constexpr uint32_t kFrames = 2 * 8 * 64 + 40;
    constexpr uint32_t kZ80CyclesPerFrame = 262 * 512;
    auto m = std::make_unique<korvex::Machine>(rom);
    m->sound_mode = korvex::Machine::kSoundDriver;
    m->shared_ram[15] = 0xFF;
    m->shared_ram[0xFFD] = 0x88;
    m->shared_ram[0xFFE] = 1;
    m->Write8(0x804041, 0x08);  // the sound side leaves reset
    CommandPoster poster{rom};
    size_t pairs = 0;
    double seconds = 0;
    for (uint32_t f = 0; f < kFrames; ++f) {
        poster.Frame(*m, f);
        m->samples.clear();
        const std::clock_t start = std::clock();
        m->RunSound(kZ80CyclesPerFrame);
        seconds += Seconds(start);
        pairs += m->samples.size() / 2;
        Fold(hash, m->samples.data(), m->samples.size() / 2);
    }
    return double(pairs) / seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string set = argc > 1 ? argv[1] : VTRL_TESTROM_SET;
    korvex::RomSet rom;
    std::string error;
    if (!korvex::LoadRomSet(set, korvex::GameSetDescription(), rom, error)) {
        std::fprintf(stderr, "qsound_bench: %s\n", error.c_str());
        return 1;
    }
    std::vector<double> all, songs;
    uint64_t all_hash = 0, songs_hash = 0;
    for (int run = 0; run < kRuns; ++run) {
        all_hash = songs_hash = 0xCBF29CE484222325ull;
        all.push_back(AllVoicesRate(all_hash));
        songs.push_back(SongsRate(rom, songs_hash));
    }
    std::printf("qsound: all 16 voices     %.2f million pairs/s (%.0f times real time), pairs %016llx\n",
                Median(all) / 1e6, Median(all) / 24038, static_cast<unsigned long long>(all_hash));
    std::printf("qsound: test set's songs  %.2f million pairs/s (%.0f times real time), pairs %016llx\n",
                Median(songs) / 1e6, Median(songs) / 24038, static_cast<unsigned long long>(songs_hash));
    return 0;
}

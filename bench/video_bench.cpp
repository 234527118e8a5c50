// Picture lines drawn per second: whole frames of the test program set at several points of
// its run, and frames of random video states (random graphics, tilemaps, registers and sprite
// lists), so the figure is not tuned to one picture.
// Given another video_bench (the code of an earlier day, built beside this one), the two run in
// turn as programs, several rounds, and the ratios of their rates are printed: pin it to one core,
// the programs it starts inherit the pinning (taskset -c 5 build/bench/video_bench --against ...).
// With --portable the lines are drawn without vector steps, as on processors that have none (an
// OTHER_VIDEO_BENCH is given it too).
// Usage: video_bench [SET] [--portable] [--against OTHER_VIDEO_BENCH [ROUNDS]]   (SET: the test set
// this build made unless given)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_child.h"

#include "board/machine.h"
#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"
#include "board/video.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 224;

// Lines drawn without vector steps (--portable).
bool portable = false;

// Draws every line of the frame `repeats` times; returns the seconds taken and folds the
// pixels into `sum` so the drawing cannot be left out.
double DrawFrames(const korvex::Video& video, int repeats, uint64_t& sum) {
    std::vector<uint32_t> line(korvex::Video::kMaxWidth);
    const auto draw = portable ? &korvex::Video::DrawLinePortable : &korvex::Video::DrawLine;
    const auto start = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        for (int y = 0; y < kLines; ++y) {
            (video.*draw)(y, line.data());
            sum += line[size_t(y + r) % korvex::Video::kBaseWidth];
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Frames of the test program: the board runs, and every 30 frames its picture is drawn again.
bool TestProgramRate(const std::string& set, double& lines_per_second, uint64_t& sum) {
    korvex::RomSet rom;
    std::string error;
    if (!korvex::LoadRomSet(set, korvex::GameSetDescription(), rom, error)) {
        std::fprintf(stderr, "video_bench: %s\n", error.c_str());
        return false;
    }
    auto machine = std::make_unique<korvex::Machine>(rom);
    constexpr int kStates = 10, kRepeats = 200;
    double seconds = 0;
    for (int state = 0; state < kStates; ++state) {
        for (int f = 0; f < 30; ++f) machine->RunFrame();
        seconds += DrawFrames(machine->video, kRepeats, sum);
    }
    lines_per_second = double(kStates) * kRepeats * kLines / seconds;
    return true;
}

// Random states: every register, graphics RAM byte and graphics byte drawn at random, and
// sprite lists of up to 160 entries.
struct RandomScene {
    std::vector<uint8_t> graphics = std::vector<uint8_t>(0x900000);
    std::vector<uint8_t> ram = std::vector<uint8_t>(korvex::Video::kGraphicsRamBytes);
    std::vector<uint8_t> objects = std::vector<uint8_t>(korvex::Video::kObjectBankBytes);
    uint16_t regs_a[32] = {};
    uint16_t regs_b[32] = {};
    uint16_t outputs[6] = {};
    korvex::Video video;

    RandomScene() { video.Attach(graphics.data(), graphics.size(), ram.data(), regs_a, regs_b, outputs); }

    void Randomize(std::mt19937& random) {
        for (uint8_t& byte : ram) byte = uint8_t(random());
        for (uint16_t& r : regs_a) r = uint16_t(random());
        for (uint16_t& r : regs_b) r = uint16_t(random());
        for (uint16_t& r : outputs) r = uint16_t(random());
        regs_b[24] = 0x3F;
        video.BuildPalette();
        for (uint8_t& byte : objects) byte = uint8_t(random());
        const size_t entries = random() % 160;
        auto put = [this](size_t index, uint16_t value) {
            objects[2 * index] = uint8_t(value >> 8);
            objects[2 * index + 1] = uint8_t(value);
        };
        put(4 * entries + 1, 0x8000);
        for (size_t i = 0; i < entries; ++i) {
            put(4 * i + 1, uint16_t(random() & 0x7FFF));
            put(4 * i + 3, uint16_t(random() % 0xFF00));
        }
        video.LatchSprites(std::span<const uint8_t, korvex::Video::kObjectBankBytes>(objects.data(), objects.size()));
    }
};

double RandomStatesRate(uint64_t& sum) {
    auto scene = std::make_unique<RandomScene>();
    std::mt19937 random(20240611);
    for (uint8_t& byte : scene->graphics) byte = uint8_t(random());
    scene->video.GraphicsChanged(0, scene->graphics.size());
    constexpr int kStates = 40, kRepeats = 20;
    double seconds = 0;
    for (int state = 0; state < kStates; ++state) {
        scene->Randomize(random);
        seconds += DrawFrames(scene->video, kRepeats, sum);
    }
    return double(kStates) * kRepeats * kLines / seconds;
}

// The two rates a video_bench prints, read from its output.
struct Rates {
    double program = 0, random = 0;
};

bool RunBench(const std::string& program, const std::string& set, Rates& rates) {
    std::string text;
    double seconds = 0;
    std::vector<std::string> arguments = {program, set};
    if (portable) arguments.push_back("--portable");
    if (!bench::RunChild(arguments, 1, text, seconds)) return false;
    const char* program_line = std::strstr(text.c_str(), "test program frames");
    const char* random_line = std::strstr(text.c_str(), "random states");
    return program_line != nullptr && random_line != nullptr &&
           std::sscanf(program_line, "test program frames %lf", &rates.program) == 1 &&
           std::sscanf(random_line, "random states %lf", &rates.random) == 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// This program and the other in turn, `rounds` times each; the ratios of their rates.
int Against(const std::string& other, const std::string& set, int rounds) {
    std::vector<Rates> mine, theirs;
    for (int round = 0; round < rounds; ++round) {
        Rates a, b;
        if (!RunBench("/proc/self/exe", set, a) || !RunBench(other, set, b)) {
            std::fprintf(stderr, "video_bench: a run of this program or of %s failed or printed no rates\n",
                         other.c_str());
            return 1;
        }
        mine.push_back(a);
        theirs.push_back(b);
    }
    std::printf("video%s, this program against %s, %d runs each, taken in turn:\n", portable ? " (portable)" : "",
                other.c_str(), rounds);
    std::printf("  %-20s %12s %12s %16s %14s\n", "million lines/s", "this (best)", "other (best)", "ratio of bests",
                "median ratio");
    auto row = [&](const char* what, double Rates::*rate) {
        double best_mine = 0, best_theirs = 0;
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r) {
            best_mine = std::max(best_mine, mine[size_t(r)].*rate);
            best_theirs = std::max(best_theirs, theirs[size_t(r)].*rate);
            ratios.push_back(mine[size_t(r)].*rate / theirs[size_t(r)].*rate);
        }
        std::printf("  %-20s %12.2f %12.2f %15.2fx %13.2fx\n", what, best_mine, best_theirs, best_mine / best_theirs,
                    Median(ratios));
    };
    row("test program frames", &Rates::program);
    row("random states", &Rates::random);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string set = VTRL_TESTROM_SET, other;
    int rounds = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) {
            other = argv[++i];
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--portable") == 0) {
            portable = true;
        } else {
            set = argv[i];
        }
    }
    if (rounds < 1) {
        std::fprintf(stderr, "usage: video_bench [SET] [--portable] [--against OTHER_VIDEO_BENCH [ROUNDS]]\n");
        return 2;
    }
    if (!other.empty()) return Against(other, set, rounds);
    uint64_t sum = 0;
    double program_rate = 0;
    if (!TestProgramRate(set, program_rate, sum)) return 1;
    const double random_rate = RandomStatesRate(sum);
    std::printf("video: test program frames %.2f million lines/s (%.0f frames/s)\n", program_rate / 1e6,
                program_rate / kLines);
    std::printf("video: random states       %.2f million lines/s (%.0f frames/s)\n", random_rate / 1e6,
                random_rate / kLines);
    std::printf("  (pixel sum %016llx)\n", static_cast<unsigned long long>(sum));
    return 0;
}

// The whole board as the game program runs it: vtrl_app headless on a ROM set, in its default
// run mode and interpreted, and, given another vtrl_app (the code of an earlier day, built
// beside this one), that program's default run, with the ratios. Two figures a run: frames a
// second as its own --stats line gives them (wall clock of the run loop), and frames per second
// of the processor time the process used (start-up included, the same for every program on the
// same set), which a core shared with other work disturbs far less. The programs take turns,
// several rounds, and each figure is its best round. Pin it to one core: the programs it starts
// inherit the pinning (taskset -c 5 build/bench/whole_board_app_bench ...).
// Usage: whole_board_app_bench [OTHER_VTRL_APP [SET [FRAMES]]]   ("-" for no other program)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_child.h"

namespace {

constexpr int kRounds = 5;
constexpr double kBoardFramesPerSecond = 1e9 / 16768000.0;

struct Run {
    std::string label, program;
    std::vector<std::string> options;
    double best_wall = 0, best_cpu = 0;  // frames a second
    std::string cpu = "?";               // the run mode its --stats line names
};

// One headless run; false when the program failed or printed no --stats line.
bool Measure(Run& run, const std::string& set, unsigned long frames) {
    std::vector<std::string> arguments = {run.program, "--headless", "--rom", set, "--frames", std::to_string(frames),
                                          "--stats"};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    std::string err;
    double seconds = 0;
    if (!bench::RunChild(arguments, 2, err, seconds) || seconds <= 0) return false;
    unsigned long long count = 0;
    double wall = 0, rate = 0;
    char cpu[32] = "";
    if (std::sscanf(err.c_str(), "%llu frames in %lf s: %lf a second (cpu: %31[a-z])", &count, &wall, &rate, cpu) != 4 ||
        count != frames)
        return false;
    run.cpu = cpu;
    if (rate > run.best_wall) run.best_wall = rate;
    if (double(frames) / seconds > run.best_cpu) run.best_cpu = double(frames) / seconds;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string other = argc > 1 ? argv[1] : "-";
    const std::string set = argc > 2 ? argv[2] : VTRL_TESTROM_DIR "/vtrl.zip";
    const unsigned long frames = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 3000;
    if (frames == 0) {
        std::fprintf(stderr, "usage: whole_board_app_bench [OTHER_VTRL_APP [SET [FRAMES]]]\n");
        return 2;
    }
    std::vector<Run> runs = {{"this vtrl_app", VTRL_APP, {}}, {"this vtrl_app", VTRL_APP, {"--cpu", "interp"}}};
    if (other != "-") runs.push_back({"the other vtrl_app", other, {}});
    for (int round = 0; round < kRounds; ++round) {
        for (Run& run : runs) {
            if (!Measure(run, set, frames)) {
                std::fprintf(stderr, "whole_board_app_bench: %s failed or gave no --stats line\n", run.program.c_str());
                return 1;
            }
        }
    }
    std::printf("whole board, %lu frames of %s, best of %d runs each, taken in turn:\n", frames, set.c_str(), kRounds);
    std::printf("  %-20s %-13s %14s %20s\n", "program", "", "frames/s wall", "frames/s processor");
    for (const Run& run : runs)
        std::printf("  %-20s (cpu: %-6s) %14.0f %20.0f   (%.1f times the board's own speed)\n", run.label.c_str(),
                    run.cpu.c_str(), run.best_wall, run.best_cpu, run.best_wall / kBoardFramesPerSecond);
    auto ratio = [&](const char* what, const Run& other_run) {
        std::printf("this vtrl_app's default against %s: %.2f times (wall), %.2f times (processor)\n", what,
                    runs[0].best_wall / other_run.best_wall, runs[0].best_cpu / other_run.best_cpu);
    };
    ratio("its interpreter", runs[1]);
    if (runs.size() > 2) ratio(("the other vtrl_app's (" + other + ")").c_str(), runs[2]);
    return 0;
}

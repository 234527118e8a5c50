// CPU use of vtrl-launcher while nobody touches it, and while a game it started runs: run
// under a display server, e.g.
//   xvfb-run -a build/bench/launcher_idle_bench [seconds]
// It starts the launcher with its window shown, lets it settle, then prints the share of one
// core its process used over the idle seconds. Then a copy of the launcher beside a stand-in
// game that only sleeps presses Play by script, and the same share is taken while that game
// runs: the launcher should wait for the game's end no busier than it idles.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Keys that press Play on the Game page: show the focus, into the page, past both switches.
constexpr char kPressPlay[] = "urddds";

// A game that lists no features and otherwise notes its process id in its working folder
// (the data folder) and sleeps until it is stopped.
constexpr char kStandInGame[] =
    "#!/bin/sh\n"
    "[ \"$1\" = --list-features ] && exit 0\n"
    "echo $$ > game.pid\n"
    "exec /bin/sleep 3600\n";

// User plus system clock ticks of a process, -1 when it has gone.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return -1;
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stol(field);
        if (n == 15) stime = std::stol(field);
    }
    return utime + stime;
}

pid_t Start(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "launcher_idle_bench: cannot start %s\n", argv[0]);
        return 0;
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The share of one core `pid` used over `seconds`, printed as `what`; false when it ended.
bool PrintCpu(const char* what, pid_t pid, double seconds) {
    const long before = CpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long after = CpuTicks(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "launcher_idle_bench: the launcher ended early\n");
        return false;
    }
    const double busy = double(after - before) / double(sysconf(_SC_CLK_TCK));
    std::printf("vtrl-launcher %s: %.2f%% of one core over %.1f s (%.3f s of CPU)\n", what,
                100.0 * busy / wall, wall, busy);
    return true;
}

bool Idle(double seconds) {
    const pid_t pid = Start({VTRL_LAUNCHER_PATH});
    if (pid == 0) return false;
    std::this_thread::sleep_for(std::chrono::seconds(2));  // start-up and first frames
    const bool measured = PrintCpu("idle", pid, seconds);
    Stop(pid);
    return measured;
}

bool WhileAGameRuns(const std::string& home, double seconds) {
    const std::string folder = home + "/launcher";
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy_file(VTRL_LAUNCHER_PATH, folder + "/vtrl-launcher", error);
    std::ofstream(folder + "/vtrl_app") << kStandInGame;
    chmod((folder + "/vtrl_app").c_str(), 0755);
    std::ofstream(home + "/launcher.ini") << "[game]\nrom=" << VTRL_TESTROM_SET << "\n";

    const pid_t pid = Start({folder + "/vtrl-launcher", "--press", kPressPlay});
    if (pid == 0) return false;
    pid_t game = 0;
    for (int i = 0; i < 1000 && game == 0 && CpuTicks(pid) >= 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(home + "/game.pid") >> game;
    }
    bool measured = false;
    if (game == 0) {
        std::fprintf(stderr, "launcher_idle_bench: the launcher started no game\n");
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the frames after the keys
        measured = PrintCpu("while a game runs", pid, seconds);
        Stop(game);
    }
    Stop(pid);
    return measured;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "launcher_idle_bench: no display; run it under xvfb-run -a\n");
        return 1;
    }
    char home[] = "/tmp/vtrl-idle-XXXXXX";
    if (!mkdtemp(home)) return 1;
    setenv("VTRL_HOME", home, 1);

    const bool measured = Idle(seconds) && WhileAGameRuns(home, seconds);
    std::error_code error;
    fs::remove_all(home, error);
    if (error) std::fprintf(stderr, "could not remove %s\n", home);
    return measured ? 0 : 1;
}

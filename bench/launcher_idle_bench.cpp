// CPU use of vtrl-launcher while nobody touches it: run under a display server, e.g.
//   xvfb-run -a build/bench/launcher_idle_bench [seconds]
// It starts the launcher with its window shown, lets it settle, then prints the share of
// one core its process used over the idle seconds.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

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

    const char* launcher = VTRL_LAUNCHER_PATH;
    char* const args[] = {const_cast<char*>(launcher), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, launcher, nullptr, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "launcher_idle_bench: cannot start %s\n", launcher);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // start-up and first frames
    const long before = CpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long after = CpuTicks(pid);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string remove = std::string("rm -rf '") + home + "'";
    if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", home);

    if (before < 0 || after < 0) {
        std::fprintf(stderr, "launcher_idle_bench: the launcher ended early\n");
        return 1;
    }
    const double busy = double(after - before) / double(sysconf(_SC_CLK_TCK));
    std::printf("vtrl-launcher idle: %.2f%% of one core over %.1f s (%.3f s of CPU)\n",
                100.0 * busy / wall, wall, busy);
    return 0;
}

/*
 * Starts a program found on PATH and polls for its end every 10 ms until a time limit. Past the
 * limit it returns -1 and leaves the child running. A detached thread then reaps the child
 * whenever it exits.
 */
#include "launcher/core/run_and_wait.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "launcher/core/spawn_actions.h"

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kPollInterval{10};

}  // namespace

int run_and_wait(const std::vector<std::string>& arguments, std::chrono::milliseconds time_limit) {
    if (arguments.empty()) return -1;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv = argument_array(words);
    SpawnActions actions;
    pid_t child = 0;
    if (actions.failed() ||
        posix_spawnp(&child, words[0].c_str(), actions.get(), actions.attributes(), argv.data(), environ) != 0)
        return -1;

    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        // A signal ending gives -1, the same as a failed spawn.
        if (result == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // EINTR retries at once; any other error, such as ECHILD, means no status will come.
        if (result < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    // Reaped whenever it ends, so it leaves no zombie behind.
    std::thread([child] {
        // This is a blocking wait, restarted only when a signal interrupts it.
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return -1;
}

/*
 * Runs a program with its standard output sent into a pipe and collects that output. One deadline
 * covers both the reading and the reaping. The parent closes its write end right after the spawn,
 * so the read end sees end of file once the child's copies close. If the pipe ends and the child
 * is reaped in time, the text is returned. Otherwise the child is killed with SIGKILL and reaped,
 * the output read so far is dropped, and an empty text comes back with a message.
 */
#include "launcher/core/run_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "launcher/core/spawn_actions.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadBlock = 4096;
constexpr std::chrono::milliseconds kReapInterval{10};

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The result is never negative: a passed deadline gives 0, which makes poll return at once.
    return left > 0 ? int(left) : 0;
}

// Reads the pipe until its end or the deadline; true when the end came.
bool read_until_end(int fd, Clock::time_point deadline, std::string& output) {
    char block[kReadBlock];
    for (;;) {
        pollfd wanted{fd, POLLIN, 0};
        const int ready = poll(&wanted, 1, milliseconds_until(deadline));
        // After a signal, poll is retried with the time left worked out again.
        if (ready < 0 && errno == EINTR) continue;
        // 0 is a timeout; any other poll error also gives up as not ended.
        if (ready <= 0) return false;
        const ssize_t count = read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        // A count of 0 is end of file; a read error other than EINTR is taken as the end too.
        if (count <= 0) return true;
        output.append(block, size_t(count));
    }
}

// Waits for the child until the deadline; true when it was reaped.
bool reap_until(pid_t child, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == child) return true;
        // Errors such as ECHILD mean there is no status left to collect.
        if (result < 0 && errno != EINTR) return true;  // nothing left to wait for
        if (Clock::now() >= deadline) return false;
        usleep(std::chrono::duration_cast<std::chrono::microseconds>(kReapInterval).count());
    }
}

}  // namespace

std::string run_capture(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                        std::string& message, std::chrono::milliseconds time_limit) {
    int pipe_ends[2];
    // O_CLOEXEC marks both ends close-on-exec, so neither stays open under its own number in the
    // program that is started.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
        message = "The game program could not be started (" + std::to_string(errno) + ").";
        return {};
    }
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argument_array(words);
    SpawnActions actions;
    actions.output_to_descriptor(pipe_ends[1]);
    pid_t child = 0;
    const int error = actions.failed() ? actions.error()
                                       : posix_spawn(&child, words[0].c_str(), actions.get(),
                                                     actions.attributes(), argv.data(), environ);
    // This is closed in every case; while the parent held a write end, read would never see end of
    // file.
    close(pipe_ends[1]);
    if (error != 0) {
        close(pipe_ends[0]);
        message = "The game program could not be started (" + std::to_string(error) + ").";
        return {};
    }

    const Clock::time_point deadline = Clock::now() + time_limit;
    std::string output;
    // Reaping starts only after end of file, and both steps share the deadline, so the whole run
    // is bounded by time_limit.
    const bool ended = read_until_end(pipe_ends[0], deadline, output) && reap_until(child, deadline);
    close(pipe_ends[0]);
    if (ended) return output;
    // The child may still be running at this point; SIGKILL followed by a blocking waitpid both
    // ends it and reaps it.
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    message = "The game program did not answer in time and was stopped.";
    return {};
}

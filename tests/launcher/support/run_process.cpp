/*
 * Runs a program under timeout(1), with a pipe for standard input and, for standard error, a
 * temporary file or a given descriptor. finish closes the pipe, reaps the child and reads the
 * file. The destructor calls finish and then deletes the file, and run_process is a start followed
 * at once by finish.
 */
#include "launcher/support/run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "launcher/support/processes.h"
#include "launcher/support/sandbox.h"

namespace launchertest {

namespace {

std::string error_file_path() {
    // mkstemp replaces the X's and creates the file empty, so the child's standard error can be
    // opened onto it without O_CREAT.
    char path[] = "/tmp/vtrl_launcher_err_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    return path;
}

}  // namespace

StartedProcess::StartedProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, int time_limit_seconds,
                               int error_descriptor)
    : error_file_(error_file_path()) {
    // child_ is the timeout process, which runs `program` as its own child and kills it with
    // SIGKILL once the limit has passed.
    std::vector<std::string> words{"/usr/bin/timeout", "-s", "KILL", std::to_string(time_limit_seconds), program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = environment;
    std::vector<char*> argv = exec_words(words);
    std::vector<char*> envp = exec_words(variables);

    int input[2] = {-1, -1};
    // O_CLOEXEC keeps the write end out of the child, and the dup2 copy on standard input does not
    // carry the flag. If the pipe fails, child_ stays 0 and nothing starts.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    input_ = input[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    if (error_descriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, error_descriptor, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file_.c_str(), O_WRONLY | O_TRUNC, 0);
    if (posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
}

StartedProcess::~StartedProcess() {
    finish();
    std::remove(error_file_.c_str());
}

bool StartedProcess::wait_for_error_output(const std::string& text) const {
    // 6000 polls 10 ms apart give about one minute. The file is checked before liveness, so text
    // written just before the end still counts.
    for (int i = 0; i < 6000; ++i) {
        if (read_text(error_file_).find(text) != std::string::npos) return true;
        if (child_ == 0 || !still_running(child_)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void StartedProcess::close_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

ProcessResult StartedProcess::finish() {
    // Input is closed first, because a script waiting for its end would otherwise keep the child,
    // and this waitpid, from returning until the timeout.
    close_input();
    ProcessResult result;
    if (child_ != 0) {
        int status = 0;
        // A child ended by a signal leaves the status at -1.
        if (waitpid(child_, &status, 0) == child_ && WIFEXITED(status)) result.status = WEXITSTATUS(status);
        child_ = 0;
    }
    result.error_output = read_text(error_file_);
    return result;
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, int time_limit_seconds) {
    StartedProcess process(program, arguments, environment, time_limit_seconds);
    return process.finish();
}

}  // namespace launchertest

#pragma once
// Runs another program for a benchmark that compares itself with it (the code of an earlier day
// built beside this one): one stream of the child's output kept, the other thrown away, and the
// processor time it used.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs `arguments` (the program first) with its stream `kept` (1 or 2) into `text` and the other
// to /dev/null; its user + system seconds into `seconds`. False unless it ran and exited with 0.
inline bool RunChild(const std::vector<std::string>& arguments, int kept, std::string& text, double& seconds) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, kept == 1 ? 2 : 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], kept);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    char buffer[4096];
    for (ssize_t got; spawned && (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    close(pipe_ends[0]);
    if (!spawned) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return true;
}

}  // namespace bench

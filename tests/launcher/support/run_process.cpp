#include "launcher/support/run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "launcher/support/processes.h"
#include "launcher/support/sandbox.h"

namespace launchertest {

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, int time_limit_seconds) {
    testfiles::TempFolder scratch;
    const std::string error_file = scratch.Path() + "/stderr";
    std::vector<std::string> words{"/usr/bin/timeout", "-s", "KILL", std::to_string(time_limit_seconds), program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = environment;
    std::vector<char*> argv = exec_words(words);
    std::vector<char*> envp = exec_words(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProcessResult result;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.error_output = read_text(error_file);
    return result;
}

}  // namespace launchertest

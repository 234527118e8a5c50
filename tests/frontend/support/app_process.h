#pragma once
#include <string>
#include <vector>

namespace apptest {

struct ProcessResult {
    int exit_code = -1;  // -1 when it did not end by itself
    int signal = 0;      // the signal that ended it (`timeout` ends itself with the program's)
    std::string out;
    std::string err;
};

// How to run a program: its arguments (not the program), the folder to run in (the
// test's own when empty), variables to set (NAME=VALUE) and to remove (NAME).
struct Launch {
    std::vector<std::string> arguments;
    std::string folder;
    std::vector<std::string> set_env;
    std::vector<std::string> unset_env;
};

// A program started under `timeout` and not yet waited for; `timeout` passes a SIGTERM on
// to it.
struct RunningProcess {
    int pid = 0;
    std::string out_path;
    std::string err_path;
};
RunningProcess Start(const std::string& program, const Launch& launch);
// The program's own process id (the child of `timeout`), waiting up to 5 s for it to start;
// 0 when it did not.
int ProgramPid(const RunningProcess& process);
// Waits for it and returns its exit code and output.
ProcessResult Finish(RunningProcess& process);

// Runs the program under `timeout`, waits for it and returns its exit code and output.
ProcessResult Run(const std::string& program, const Launch& launch);
ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace apptest

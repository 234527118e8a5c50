#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace launchertest {

struct ProcessResult {
    int status = -1;  // exit status; 124 when the time limit ended it
    std::string error_output;
};

// `program` with `arguments` started under timeout(1), with exactly the `environment` given
// ("NAME=value" words), standard error collected in a file (or onto `error_descriptor`,
// when one is given), and standard input a pipe held open until close_input(): a --press
// script's wait step waits for its end.
class StartedProcess {
  public:
    StartedProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, int time_limit_seconds = 60,
                   int error_descriptor = -1);
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    // Waits until standard error holds `text`, or until the process has ended; true when it
    // holds it.
    bool wait_for_error_output(const std::string& text) const;

    void close_input();

    // Closes standard input, waits for the end and gives what it left.
    ProcessResult finish();

  private:
    std::string error_file_;
    pid_t child_ = 0;
    int input_ = -1;
};

// Runs `program` with `arguments` under timeout(1), with exactly the `environment` given
// ("NAME=value" words), standard error collected and standard input at its end.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, int time_limit_seconds = 60);

}  // namespace launchertest

#pragma once
#include <string>
#include <vector>

namespace launchertest {

struct ProcessResult {
    int status = -1;  // exit status; 124 when the time limit ended it
    std::string error_output;
};

// Runs `program` with `arguments` under timeout(1), with exactly the `environment` given
// ("NAME=value" words) and standard error collected.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, int time_limit_seconds = 60);

}  // namespace launchertest

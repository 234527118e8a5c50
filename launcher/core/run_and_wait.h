#pragma once
#include <chrono>
#include <string>
#include <vector>

inline constexpr std::chrono::milliseconds kToolTimeLimit{10000};

// Runs the program `arguments[0]` (looked up on PATH) with the rest as its arguments and
// waits for it, at most `time_limit`. Returns its exit status (0 to 255), or -1 when no
// process was made, it ended by a signal, or it was still running at the limit (it is then
// left running: the Steam tool may have become Steam itself).
int run_and_wait(const std::vector<std::string>& arguments, std::chrono::milliseconds time_limit = kToolTimeLimit);

#pragma once
#include <string>
#include <vector>

#include "launcher/support/launcher_copy.h"

namespace launchertest {

// Runs `program` under timeout(1), and within `address_space` bytes of address space unless
// that is 0.
ProcessResult run_within(unsigned long long address_space, const std::string& program, std::vector<std::string> words,
                         const std::vector<std::string>& environment, int seconds);

// vtrl_app (at `app`) run headless for a frame on `set` must end with exit 1 and `reason` on
// standard error, or, when `reason` is empty, play its frame.
void expect_game_on_set(const std::string& app, const std::string& set, const std::string& reason,
                        unsigned long long address_space, int seconds);

// A launcher copy started with sets a test makes stored as its ROM set.
class SetStoringLauncher : public LauncherCopy {
  public:
    using LauncherCopy::LauncherCopy;

    // The launcher with `set` stored must show its window (one picture) and end well, keeping the set.
    void expect_start_keeping(const std::string& set, unsigned long long address_space, int seconds);
};

}  // namespace launchertest

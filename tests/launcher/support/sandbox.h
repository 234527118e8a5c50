#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/temp_folder.h"

namespace launchertest {

// A temporary tree the launcher's environment points into: VTRL_HOME = ROOT/data,
// HOME = ROOT/home, XDG_DATA_HOME = ROOT/home/.local/share and PATH = ROOT/bin (only what a
// test puts there). The earlier values come back when it is destroyed.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& root() const { return folder_.Path(); }
    std::string data() const { return root() + "/data"; }
    std::string home() const { return root() + "/home"; }
    std::string bin() const { return root() + "/bin"; }

    // Sets (or, with a null value, unsets) a variable until the sandbox goes.
    void set_environment(const char* name, const char* value);

private:
    testfiles::TempFolder folder_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// Writes `text` to `path` (making folders) and makes it executable.
void write_executable(const std::string& path, const std::string& text);
void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);

// A stand-in for the game program: prints its working folder and then each argument on a
// line of its own, sleeps FAKE_SLEEP seconds, kills itself with FAKE_SIGNAL when set, else
// exits with FAKE_EXIT (0). It needs nothing from PATH.
std::string fake_game_script();

// The test set's zip and folder, as the test set build wrote them.
std::string test_set_zip();
std::string test_set_folder();

}  // namespace launchertest

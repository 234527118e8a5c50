/*
 * Points this process's environment into a temporary tree for as long as a Sandbox lives, and
 * offers small file helpers. Every change goes through set_environment, which records the earlier
 * value first, so the destructor can put each one back.
 */
#include "launcher/support/sandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace launchertest {

Sandbox::Sandbox() {
    // Only bin is made here; data and home are left for tests or the launcher to make.
    std::filesystem::create_directories(bin());
    set_environment("VTRL_HOME", data().c_str());
    set_environment("HOME", home().c_str());
    set_environment("XDG_DATA_HOME", (home() + "/.local/share").c_str());
    set_environment("PATH", bin().c_str());
    set_environment("APPIMAGE", nullptr);
    set_environment("APPDIR", nullptr);
}

Sandbox::~Sandbox() {
    // Values are restored newest first, so a name set twice ends with its value from before the
    // first set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second.first) {
            setenv(it->first.c_str(), it->second.second.c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

void Sandbox::set_environment(const char* name, const char* value) {
    const char* before = std::getenv(name);
    saved_.push_back({name, {before != nullptr, before ? before : ""}});
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

void write_text(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode writes the bytes unchanged; an existing file is truncated.
    std::ofstream(path, std::ios::binary) << text;
}

void write_executable(const std::string& path, const std::string& text) {
    write_text(path, text);
    chmod(path.c_str(), 0755);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that is missing or cannot be opened gives an empty string.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(read_text(path));
    // A final newline adds no empty last line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string fake_game_script() {
    return "#!/bin/sh\n"
           "pwd\n"
           "for word in \"$@\"; do printf '%s\\n' \"$word\"; done\n"
           "[ -n \"$FAKE_SLEEP\" ] && /bin/sleep \"$FAKE_SLEEP\"\n"
           "[ -n \"$FAKE_SIGNAL\" ] && kill -\"$FAKE_SIGNAL\" $$\n"
           "exit \"${FAKE_EXIT:-0}\"\n";
}

std::string test_set_zip() { return std::string(VTRL_TESTROM_DIR) + "/vtrl.zip"; }
std::string test_set_folder() { return std::string(VTRL_TESTROM_DIR) + "/vtrl"; }

}  // namespace launchertest

/*
 * Starts processes from word lists and reads what Linux's /proc tells about running ones.
 * start_process uses exec_words to build posix_spawn's arrays, and wait_for_status reaps what it
 * started. The /proc readers share proc() for their paths and state_of for the stat line. Once a
 * process is gone, read_text yields an empty string, so each reader gives an empty or zero value.
 */
#include "launcher/support/processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>

#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;

namespace launchertest {

// Taken by value, so the caller's list stays untouched; a name the list already sets, even to an
// empty value, keeps that value.
std::vector<std::string> with_sanitizer_settings(std::vector<std::string> environment) {
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LD_PRELOAD"}) {
        const std::string given = std::string(name) + "=";
        const bool there = std::any_of(environment.begin(), environment.end(),
                                       [&](const std::string& word) { return word.starts_with(given); });
        if (const char* value = std::getenv(name); value && !there) environment.push_back(given + value);
    }
    return environment;
}

// The array points into the strings of `words`, so `words` must outlive it and must not be resized
// or reassigned while it is in use.
std::vector<char*> exec_words(std::vector<std::string>& words) {
    std::vector<char*> array;
    for (std::string& word : words) array.push_back(word.data());
    array.push_back(nullptr);
    return array;
}

namespace {

std::string proc(pid_t process, const std::string& entry) {
    return "/proc/" + std::to_string(process) + "/" + entry;
}

}  // namespace

pid_t start_process(const std::vector<std::string>& words, const std::vector<std::string>& environment) {
    std::vector<std::string> arguments = words, variables = environment;
    std::vector<char*> argv = exec_words(arguments), envp = exec_words(variables);
    pid_t child = 0;
    // posix_spawn does not search PATH, so words[0] must be a path; the child inherits every
    // descriptor of this process that lacks close-on-exec.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
    return child;
}

int wait_for_status(pid_t process) {
    // 1000 polls 10 ms apart give about ten seconds; a status from a signal gives -1.
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Kills, then reaps without WNOHANG, so no zombie is left behind.
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    return -1;
}

std::vector<std::string> command_line_of(pid_t process) {
    std::vector<std::string> words;
    std::istringstream text(read_text(proc(process, "cmdline")));
    for (std::string word; std::getline(text, word, '\0');) words.push_back(word);
    return words;
}

namespace {

// The state letter and the parent's id, after the command in /proc's stat; none and 0 when
// the process has gone.
std::pair<char, pid_t> state_of(pid_t process) {
    const std::string stat = read_text(proc(process, "stat"));
    // The command name in parentheses may hold spaces or ')', so the fields are read after the
    // last ')'.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) return {' ', 0};
    std::istringstream fields(stat.substr(end + 1));
    char state = ' ';
    pid_t parent = 0;
    fields >> state >> parent;
    return {state, parent};
}

}  // namespace

pid_t parent_of(pid_t process) { return state_of(process).second; }

bool still_running(pid_t process) {
    const char state = state_of(process).first;
    return state != ' ' && state != 'Z';
}

pid_t child_of(pid_t parent) {
    std::istringstream children(read_text(proc(parent, "task/" + std::to_string(parent) + "/children")));
    pid_t child = 0;
    children >> child;
    return child;
}

std::string working_folder_of(pid_t process) {
    std::error_code error;
    return fs::read_symlink(proc(process, "cwd"), error).string();
}

std::vector<pid_t> games_of(const std::string& program) {
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Only numeric entries are processes; one that ended meanwhile gives an empty command line
        // and is passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> words = command_line_of(std::stoi(name));
        if (words.size() > 1 && words[0] == program && words[1] == "--rom") found.push_back(std::stoi(name));
    }
    return found;
}

}  // namespace launchertest

/*
 * Starts a private Xvfb server and learns its display number through a pipe, then stops it on
 * destruction; also runs shell commands under a time limit. The constructor sets DISPLAY only once
 * a number arrives, so Ready() stays false on any failure.
 */
#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace apptest {

namespace {

constexpr int kStartMs = 20000;

}  // namespace

// Xvfb picks a free display itself and writes its number to the pipe once it listens.
XvfbDisplay::XvfbDisplay() {
    int fds[2];
    // With no pipe, name_ and pid_ stay empty, so Ready() is false and the destructor does
    // nothing.
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
    std::vector<char*> pointers;
    for (std::string& text : argv) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "Xvfb", &actions, nullptr, pointers.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Closing this copy of the write end makes read return 0 if Xvfb exits early, ending the loop
    // instead of waiting out the poll.
    close(fds[1]);
    // Recorded even when no number arrives, so the destructor still stops the server.
    if (started) pid_ = pid;
    std::string number;
    // Each byte gets up to kStartMs to arrive.
    pollfd wait = {fds[0], POLLIN, 0};
    char c = 0;
    while (started && poll(&wait, 1, kStartMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string Shell(const std::string& command) {
    std::FILE* pipe = popen(("timeout 20 " + command).c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, got);
    // A nonzero status, including timeout's own on expiry, throws the output away.
    return pclose(pipe) == 0 ? out : "";
}

}  // namespace apptest

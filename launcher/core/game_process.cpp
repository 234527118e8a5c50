#include "launcher/core/game_process.h"

#include <SDL3/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

#include "launcher/core/data_folder.h"
#include "launcher/core/spawn_actions.h"

extern char** environ;

namespace {

// How often the waiter looks at the child; a stop request cuts the wait short.
constexpr std::chrono::milliseconds kPollInterval{20};

}  // namespace

GameProcess::~GameProcess() { stop_watching(); }

void GameProcess::join_waiter() {
    if (waiter_.joinable()) waiter_.join();
}

void GameProcess::stop_watching() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    join_waiter();
}

bool GameProcess::start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                        const std::filesystem::path& working_folder, std::string& message,
                        const std::filesystem::path& log_path) {
    if (running()) {
        message = "The game is already running.";
        return false;
    }
    join_waiter();  // the last run's waiter has ended or is about to

    // The child changes its working folder before it starts the program and opens the log.
    const std::string program_text = absolute_path(program).string();
    std::vector<std::string> words{program_text};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = argument_array(words);
    SpawnActions actions;
    actions.change_folder(working_folder.string());
    if (!log_path.empty()) actions.output_to_file(absolute_path(log_path).string());

    pid_t child = 0;
    const int error = actions.failed() ? actions.error()
                                       : posix_spawn(&child, program_text.c_str(), actions.get(),
                                                     actions.attributes(), argv.data(), environ);
    if (error != 0) {
        message = "The game could not be started (" + std::to_string(error) + ").";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = false;
    }
    running_.store(true, std::memory_order_release);
    waiter_ = std::thread(&GameProcess::wait_for, this, child);
    return true;
}

void GameProcess::wait_for(pid_t child) {
    int status = 0;
    for (;;) {
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == child) {
            exit_code_.store(WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::memory_order_release);
            break;
        }
        if (result < 0 && errno != EINTR) {
            // The child is gone without a status: its end is not known to be a success.
            exit_code_.store(-1, std::memory_order_release);
            break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, kPollInterval, [this] { return stop_; })) return;
    }
    running_.store(false, std::memory_order_release);
    SDL_Event event{};
    event.type = SDL_EVENT_USER;
    SDL_PushEvent(&event);
}

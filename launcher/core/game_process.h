#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The game program as a child process: started in a working folder with its output in a
// log file, and watched by a waiter thread that publishes its exit code and wakes the
// launcher's loop with an SDL user event.
class GameProcess {
public:
    GameProcess() = default;
    // Stops watching; the game itself keeps running.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts `program` with `arguments` (the program's path goes in front) in `working_folder`,
    // standard output and error truncated into `log_path` (left as the launcher's when empty).
    // False with `message` set when the game already runs or cannot be started.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& working_folder, std::string& message,
               const std::filesystem::path& log_path);

    // True from a successful start until the waiter has stored the exit code.
    bool running() const { return running_.load(std::memory_order_acquire); }
    // Exit status of the last game that ended: 0 to 255, or -1 when a signal ended it.
    int exit_code() const { return exit_code_.load(std::memory_order_acquire); }

    // Ends the waiter thread without ending the game; after it no event is pushed. The
    // launcher calls it before SDL_Quit; the destructor calls it too.
    void stop_watching();

private:
    void wait_for(pid_t child);
    void join_waiter();

    std::atomic<bool> running_{false};
    std::atomic<int> exit_code_{0};
    std::mutex mutex_;  // guards stop_
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread waiter_;
};

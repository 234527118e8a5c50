/*
 * Runs the app as a child process under `timeout` and collects what it printed. Start spawns
 * `timeout 120 program args...` with standard input from /dev/null, standard output and error sent
 * to fresh temporary files, and the test's own environment minus the named variables plus the set
 * ones. ProgramPid finds the app itself as timeout's child. Finish waits for timeout, reads both
 * captured files and deletes them, so each RunningProcess from Start goes through Finish once. Run
 * does Start and Finish in one call.
 */
#include "app_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <fcntl.h>

extern char** environ;

namespace apptest {

namespace {

// timeout stops the app after 120 seconds.
constexpr char kTimeoutSeconds[] = "120";

// Copies each inherited entry unless its name is listed in unset_env or set in set_env, then
// appends set_env, so a set variable replaces the inherited one instead of appearing twice. An
// entry without '=' uses its whole text as the name.
std::vector<std::string> Environment(const Launch& launch) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool drop = false;
        for (const std::string& unset : launch.unset_env) drop = drop || unset == name;
        for (const std::string& set : launch.set_env) drop = drop || set.substr(0, set.find('=')) == name;
        if (!drop) env.push_back(text);
    }
    env.insert(env.end(), launch.set_env.begin(), launch.set_env.end());
    return env;
}

// Null-terminated pointer array as posix_spawnp takes it. The pointers point into `texts`, which
// must stay alive and unchanged until the spawn is done.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

RunningProcess Start(const std::string& program, const Launch& launch) {
    RunningProcess process;
    char out_path[] = "/tmp/vtrl_app_out_XXXXXX";
    char err_path[] = "/tmp/vtrl_app_err_XXXXXX";
    const int out_fd = mkstemp(out_path);
    const int err_fd = mkstemp(err_path);
    process.out_path = out_path;
    process.err_path = err_path;

    std::vector<std::string> argv = {"timeout", kTimeoutSeconds, program};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> env = Environment(launch);
    std::vector<char*> argv_pointers = Pointers(argv);
    std::vector<char*> env_pointers = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    // The child changes into launch.folder before the program starts; this file action is a glibc
    // extension.
    if (!launch.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    pid_t pid = 0;
    // If the spawn fails pid stays 0, which ProgramPid and Finish read as no process.
    if (posix_spawnp(&pid, "timeout", &actions, nullptr, argv_pointers.data(), env_pointers.data()) == 0)
        process.pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(out_fd);
    close(err_fd);
    return process;
}

// Reads the children list of timeout's main thread under /proc, trying every 10 ms up to 500 times
// (about five seconds). atoi takes the first pid listed, and 0 is returned if none shows up.
int ProgramPid(const RunningProcess& process) {
    if (process.pid <= 0) return 0;
    const std::string pid = std::to_string(process.pid);
    for (int i = 0; i < 500; ++i) {
        const int child = std::atoi(ReadFile("/proc/" + pid + "/task/" + pid + "/children").c_str());
        if (child > 0) return child;
        usleep(10000);
    }
    return 0;
}

ProcessResult Finish(RunningProcess& process) {
    ProcessResult result;
    if (process.pid > 0) {
        int status = 0;
        waitpid(process.pid, &status, 0);
        // timeout exits with 124 when its time ran out, so in that case exit_code keeps its
        // default.
        if (WIFEXITED(status) && WEXITSTATUS(status) != 124) result.exit_code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    // Cleared so that a second Finish on the same process does not wait again.
    process.pid = 0;
    result.out = ReadFile(process.out_path);
    result.err = ReadFile(process.err_path);
    unlink(process.out_path.c_str());
    unlink(process.err_path.c_str());
    return result;
}

ProcessResult Run(const std::string& program, const Launch& launch) {
    RunningProcess process = Start(program, launch);
    return Finish(process);
}

ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments) {
    Launch launch;
    launch.arguments = arguments;
    return Run(program, launch);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace apptest

#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace launchertest {

// The words as the null-ended array exec takes; the pointers are into `words`.
std::vector<char*> exec_words(std::vector<std::string>& words);

// `environment` with this process's sanitizer settings added where it gives none of its own (a
// sanitizer build's tests hand them on to the programs they start, and those to theirs).
std::vector<std::string> with_sanitizer_settings(std::vector<std::string> environment);

// Starts `words` (the program's path first) with exactly the `environment` given ("NAME=value"
// words), without waiting; its process id, or 0 when it could not start.
pid_t start_process(const std::vector<std::string>& words, const std::vector<std::string>& environment);

// Waits up to ten seconds for a child to end; its exit status, or -1 (then it is killed).
int wait_for_status(pid_t process);

// What /proc says of a process: its command line, its parent (0 when it has gone), its first
// child (0 while it has none) and its working folder.
std::vector<std::string> command_line_of(pid_t process);
pid_t parent_of(pid_t process);
pid_t child_of(pid_t parent);
std::string working_folder_of(pid_t process);
// False once the process has ended, also while nobody has collected its status.
bool still_running(pid_t process);

// The processes running `program` as the game (first word --rom), not for its listing of
// features.
std::vector<pid_t> games_of(const std::string& program);

}  // namespace launchertest

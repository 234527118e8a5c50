/*
 * Builds the file actions and attributes that a posix_spawn call takes, and records the first
 * nonzero result of any setup call in error_, so a caller checks failed() once after queueing
 * every step. Each queueing method does nothing when the file actions were never initialised, and
 * that init failure is already the kept error.
 */
#include "launcher/core/spawn_actions.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

SpawnActions::SpawnActions() {
    const int actions_made = posix_spawn_file_actions_init(&actions_);
    made_ = actions_made == 0;
    keep(actions_made);
    const int attributes_made = posix_spawnattr_init(&attributes_);
    attributes_made_ = attributes_made == 0;
    keep(attributes_made);
    // Without initialised attributes the signal default can't be set; the failed init result is
    // already kept.
    if (!attributes_made_) return;
    sigset_t to_default;
    sigemptyset(&to_default);
    sigaddset(&to_default, SIGPIPE);
    keep(posix_spawnattr_setsigdefault(&attributes_, &to_default));
    // The default set above only takes effect with POSIX_SPAWN_SETSIGDEF; without the flag the
    // child keeps the launcher's dispositions.
    keep(posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF));
}

SpawnActions::~SpawnActions() {
    if (made_) posix_spawn_file_actions_destroy(&actions_);
    if (attributes_made_) posix_spawnattr_destroy(&attributes_);
}

void SpawnActions::keep(int result) {
    // Only the first nonzero result is kept, so a failed addopen is not overwritten by the adddup2
    // queued after it, whatever that one returns.
    if (error_ == 0) error_ = result;
}

void SpawnActions::change_folder(const std::string& folder) {
    if (made_) keep(posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()));
}

void SpawnActions::output_to_file(const std::string& path) {
    if (!made_) return;
    keep(posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    // Queued after the open, so in the child descriptor 1 already names the file when it is copied
    // onto 2; in the other order stderr would get the parent's stdout.
    keep(posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO));
}

void SpawnActions::output_to_descriptor(int fd) {
    if (made_) keep(posix_spawn_file_actions_adddup2(&actions_, fd, STDOUT_FILENO));
}

std::vector<char*> argument_array(std::vector<std::string>& words) {
    std::vector<char*> array;
    array.reserve(words.size() + 1);
    for (std::string& word : words) array.push_back(word.data());
    array.push_back(nullptr);
    return array;
}

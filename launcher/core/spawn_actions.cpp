#include "launcher/core/spawn_actions.h"

#include <fcntl.h>
#include <unistd.h>

SpawnActions::SpawnActions() {
    keep(posix_spawn_file_actions_init(&actions_));
    made_ = error_ == 0;
}

SpawnActions::~SpawnActions() {
    if (made_) posix_spawn_file_actions_destroy(&actions_);
}

void SpawnActions::keep(int result) {
    if (error_ == 0) error_ = result;
}

void SpawnActions::change_folder(const std::string& folder) {
    if (made_) keep(posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()));
}

void SpawnActions::output_to_file(const std::string& path) {
    if (!made_) return;
    keep(posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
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

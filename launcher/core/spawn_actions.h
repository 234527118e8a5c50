#pragma once
#include <spawn.h>

#include <string>
#include <vector>

// posix_spawn file actions and attributes, freed with the object. The attributes give the
// child SIGPIPE at its default, as a shell would start it: the launcher ignores SIGPIPE, and
// an ignored signal stays ignored across exec. The first call that fails is kept, and the
// spawn should then not be made.
class SpawnActions {
public:
    SpawnActions();
    ~SpawnActions();
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void change_folder(const std::string& folder);
    // Standard output truncated into `path` (mode 0644), standard error onto it.
    void output_to_file(const std::string& path);
    // Standard output onto the descriptor `fd`.
    void output_to_descriptor(int fd);

    bool failed() const { return error_ != 0; }
    int error() const { return error_; }
    const posix_spawn_file_actions_t* get() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    void keep(int result);

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    bool made_ = false;
    bool attributes_made_ = false;
    int error_ = 0;
};

// The null-terminated argument array of `words`; valid while `words` lives unchanged.
std::vector<char*> argument_array(std::vector<std::string>& words);

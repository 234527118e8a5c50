#pragma once
#include <string>
#include <vector>

#include "launcher/support/run_process.h"
#include "launcher/support/sandbox.h"

namespace launchertest {

// How a run starts, besides its script and picture.
struct LaunchWay {
    std::vector<std::string> environment;  // "NAME=value" words, each in place of the sandbox's
    std::vector<std::string> words;        // the launcher's, after the script's
    std::vector<std::string> through;      // a program and its words that start the launcher
    int error_descriptor = -1;             // standard error onto it; else collected
};

// vtrl-launcher where it lies, its environment in a temporary tree, run on the offscreen
// driver with a --press script and one picture.
class LauncherRun {
  public:
    explicit LauncherRun(const std::string& launcher_program) : launcher_(launcher_program) {}

    // The launcher's environment: the sandbox's folders, the software renderer, and `more`
    // ("NAME=value" words, each in place of the sandbox's value of that name).
    std::vector<std::string> environment(const std::vector<std::string>& more = {}) const;

    // One run: the script, then one picture, `shot`.png.
    ProcessResult launch(const std::string& script, const std::string& shot,
                         const std::vector<std::string>& more_environment = {},
                         const std::vector<std::string>& more_words = {});
    // The same, started and not waited for.
    StartedProcess start(const std::string& script, const std::string& shot, const LaunchWay& way);

    std::string in(const std::string& name) const { return sandbox_.root() + "/" + name; }
    std::string picture(const std::string& shot) const { return in(shot) + ".png"; }

    // A value of a file in the data folder.
    std::string stored(const std::string& file, const char* section, const char* key) const;
    void store_launcher_ini(const std::string& text) const;

  protected:
    Sandbox sandbox_;
    std::string launcher_;
};

// A copy of vtrl-launcher in a folder of its own beside a fake game program.
class LauncherCopy : public LauncherRun {
  public:
    explicit LauncherCopy(const std::string& launcher_program);

    // The game program beside the launcher becomes a copy of `program`, or a shell script.
    void use_game(const std::string& program);
    void use_game_script(const std::string& text);

  protected:
    std::string folder_ = sandbox_.root() + "/launcher";
};

}  // namespace launchertest

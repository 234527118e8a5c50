/*
 * Runs vtrl-launcher in a sandbox for tests. LauncherCopy copies the given launcher into the
 * sandbox's program folder and puts a game script beside it as vtrl_app. LauncherRun starts
 * whichever launcher_ it holds with --press and --screenshot, under an environment that points
 * home, data and PATH into the sandbox. It then reads back the ini files the launcher saved.
 * launch waits for the process to end, while start hands it back still running so a test can act
 * on it first.
 */
#include "launcher/support/launcher_copy.h"

#include <algorithm>
#include <filesystem>

#include "launcher/support/processes.h"
#include "menu/ini/ini.h"

namespace fs = std::filesystem;

namespace launchertest {

LauncherCopy::LauncherCopy(const std::string& launcher_program) : LauncherRun(std::string()) {
    // launcher_ is set to the copy's path before copying; copy_file without options fails if that
    // file is already there.
    launcher_ = folder_ + "/vtrl-launcher";
    fs::create_directories(folder_);
    fs::copy_file(launcher_program, launcher_);
    use_game_script(fake_game_script());
}

std::vector<std::string> LauncherRun::environment(const std::vector<std::string>& more) const {
    std::vector<std::string> words{"VTRL_HOME=" + sandbox_.data(), "HOME=" + sandbox_.home(),
                                   "XDG_DATA_HOME=" + sandbox_.home() + "/.local/share",
                                   "PATH=" + sandbox_.bin(), "SDL_RENDER_DRIVER=software",
                                   "SDL_FRAMEBUFFER_ACCELERATION=0"};
    for (const std::string& word : more) {
        // A variable given again replaces the sandbox's.
        const std::string name = word.substr(0, word.find('=') + 1);
        auto same = std::find_if(words.begin(), words.end(),
                                 [&](const std::string& set) { return set.rfind(name, 0) == 0; });
        if (same != words.end())
            *same = word;
        else
            words.push_back(word);
    }
    return with_sanitizer_settings(words);
}

ProcessResult LauncherRun::launch(const std::string& script, const std::string& shot,
                                   const std::vector<std::string>& more_environment,
                                   const std::vector<std::string>& more_words) {
    LaunchWay way;
    way.environment = more_environment;
    way.words = more_words;
    return start(script, shot, way).finish();
}

StartedProcess LauncherRun::start(const std::string& script, const std::string& shot, const LaunchWay& way) {
    std::vector<std::string> words = way.through;
    // way.through comes first, so words[0] is that wrapper program when one is given and the
    // launcher otherwise.
    words.insert(words.end(), {launcher_, "--press", script, "--screenshot", in(shot)});
    words.insert(words.end(), way.words.begin(), way.words.end());
    std::vector<std::string> variables = environment(way.environment);
    variables.push_back("SDL_VIDEO_DRIVER=offscreen");
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    return StartedProcess(words[0], arguments, variables, 60, way.error_descriptor);
}

void LauncherCopy::use_game(const std::string& program) {
    // Removed first because copy_file without options fails on an existing target.
    fs::remove(folder_ + "/vtrl_app");
    fs::copy_file(program, folder_ + "/vtrl_app");
}

void LauncherCopy::use_game_script(const std::string& text) {
    fs::remove(folder_ + "/vtrl_app");
    write_executable(folder_ + "/vtrl_app", text);
}

std::string LauncherRun::stored(const std::string& file, const char* section, const char* key) const {
    // The file is read fresh on each call, so the value is what the launcher last wrote.
    ornast::Ini ini(sandbox_.data() + "/" + file);
    ini.load();
    return ini.get(section, key);
}

void LauncherRun::store_launcher_ini(const std::string& text) const {
    write_text(sandbox_.data() + "/launcher.ini", text);
}

}  // namespace launchertest

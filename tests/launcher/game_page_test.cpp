// vtrl-launcher's Game page as a program: a copy of the launcher beside a fake game (or the
// real one), the environment in a temporary tree, input from --press scripts, and the
// pictures compared with references outside the rows that show this run's own paths.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "launcher/support/launcher_copy.h"
#include "launcher/support/processes.h"
#include "launcher/support/same_picture.h"

namespace fs = std::filesystem;
using namespace launchertest;
using namespace std::chrono_literals;

namespace {

// Where the ROM SET row writes the set's path.
const PictureBox kSetPath{276, 226, 810, 246};

// Keys: show the focus, into the page (Choose…), down past both switches, Space on Play.
const char kPressPlay[] = "urddds";

class GamePage : public testing::Test, protected LauncherCopy {
  protected:
    GamePage() : LauncherCopy(VTRL_LAUNCHER) {}
};

TEST_F(GamePage, FirstStartChoosesEnhancedAndStoresTheSetFoundBesideTheLauncher) {
    fs::create_directory_symlink(test_set_folder(), folder_ + "/rom");
    const ProcessResult run = launch("", "first");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(stored("settings.ini", "features", "preset"), "enhanced");
    EXPECT_EQ(stored("launcher.ini", "launcher", "preset_chosen"), "1");
    EXPECT_EQ(stored("launcher.ini", "game", "rom"), folder_ + "/rom");
    // The path, the check mark and Play enabled.
    EXPECT_TRUE(SamePictureOutside(picture("first"), LauncherReference("game_found.png"), {kSetPath}));
}

TEST_F(GamePage, PlayRunsTheGameAndShowsTheCodeItStoppedWith) {
    store_launcher_ini("[game]\nrom=" + test_set_zip() + "\n");
    const ProcessResult run = launch(kPressPlay, "played", {"FAKE_EXIT=3"});
    ASSERT_EQ(run.status, 0) << run.error_output;
    const std::string data = sandbox_.data();
    EXPECT_EQ(read_lines(data + "/logs/game.log"),
              (std::vector<std::string>{data, "--rom", test_set_zip(), "--eeprom",
                                        data + "/saves/eeprom.bin", "--settings",
                                        data + "/settings.ini"}));
    EXPECT_TRUE(
        SamePictureOutside(picture("played"), LauncherReference("game_stopped.png"), {kSetPath}));
}

TEST_F(GamePage, TheChooserPicksTheSetFromHomeByGamepadAndWhereNoDialogOpens) {
    write_text(sandbox_.home() + "/vtrl.zip", read_text(test_set_zip()));
    fs::create_directories(sandbox_.home() + "/sets");
    // Gamepad: into the page, A on Choose… opens the chooser at home on "..", down past
    // sets/ to vtrl.zip. Keyboard: Space on Choose… finds no system dialog here (no portal,
    // no zenity) and gets the same chooser.
    for (const char* script : {"URADDA", "ursdds"}) {
        SCOPED_TRACE(script);
        fs::remove(sandbox_.data() + "/launcher.ini");
        const ProcessResult run = launch(script, "chosen");
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(stored("launcher.ini", "game", "rom"), sandbox_.home() + "/vtrl.zip");
    }
}

TEST_F(GamePage, AChosenNameLauncherIniCannotHoldLeavesTheStoredSetWhichPlays) {
    const std::string kept = sandbox_.home() + "/vtrl.zip";
    for (const char* name : {"a\nb.zip", "a\rb.zip"}) {
        SCOPED_TRACE(name);
        fs::remove_all(sandbox_.data());
        fs::remove_all(sandbox_.home());
        write_text(kept, read_text(test_set_zip()));
        write_text(sandbox_.home() + "/" + name, read_text(test_set_zip()));
        store_launcher_ini("[game]\nrom=" + kept + "\n");
        // A on Choose…: the chooser at home on "..", down to the name, A; then down past both
        // switches to Play, A.
        const ProcessResult run = launch("URADADDDA", "refused");
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(stored("launcher.ini", "game", "rom"), kept);
        EXPECT_EQ(read_lines(sandbox_.data() + "/logs/game.log").at(2), kept);
        // The stored set with its tick, and why the name was not taken.
        EXPECT_TRUE(SamePictureOutside(picture("refused"), LauncherReference("game_refused.png"), {kSetPath}));
    }
}

TEST_F(GamePage, AStoredValueTooLongForAPathIsNoSet) {
    ASSERT_EQ(launch("", "none").status, 0);
    for (size_t length : {size_t(PATH_MAX), size_t(120000)}) {
        SCOPED_TRACE(length);
        fs::remove_all(sandbox_.data());
        store_launcher_ini("[game]\nrom=/" + std::string(length - 1, 'a') + "\n");
        const ProcessResult run = launch("", "long");
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_TRUE(SamePictureOutside(picture("long"), picture("none"), {}));
    }
}

TEST_F(GamePage, TheChooserShowsNamesWholeWhateverTheyHold) {
    // What ImGui's labels would read: "##" hides the rest, "###" too and names the ID by it.
    fs::create_directories(sandbox_.home() + "/a##b");
    write_text(sandbox_.home() + "/odd##name.zip", "");
    write_text(sandbox_.home() + "/x###y.zip", "");
    const ProcessResult run = launch("URA", "names");  // A on Choose…: the chooser at home
    ASSERT_EQ(run.status, 0) << run.error_output;
    const PictureBox folder{186, 106, 792, 126};  // the home folder's path
    EXPECT_TRUE(SamePictureOutside(picture("names"), LauncherReference("chooser_names.png"), {folder}));
}

TEST_F(GamePage, ADamagedSetShowsTheCrossAndASteamToolShowsTheSteamCard) {
    // The test set's folder with its first file spoilt: the reason names that file alone.
    const fs::path damaged = sandbox_.home() + "/vtrl";
    fs::create_directories(damaged);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(test_set_folder()))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) fs::create_symlink(file, damaged / file.filename());
    fs::remove(damaged / files[0].filename());
    write_text((damaged / files[0].filename()).string(), "not the file\n");
    store_launcher_ini("[game]\nrom=" + damaged.string() + "\n");
    write_executable(sandbox_.bin() + "/steamos-add-to-steam", "#!/bin/sh\nexit 0\n");

    const ProcessResult run = launch("", "damaged", {}, {"--size", "980x820"});
    ASSERT_EQ(run.status, 0) << run.error_output;
    // The cross, "Not usable: " with the reason, Play and Add to Steam disabled.
    EXPECT_TRUE(
        SamePictureOutside(picture("damaged"), LauncherReference("game_not_usable.png"), {kSetPath}));
}

TEST_F(GamePage, AddToSteamTakingTheFocusAtTheDefaultSizeComesIntoViewWithItsWholeRing) {
    store_launcher_ini("[game]\nrom=" + test_set_zip() + "\n");
    write_executable(sandbox_.bin() + "/steamos-add-to-steam", "#!/bin/sh\nexit 0\n");
    // Keys: show the focus, into the page (Choose…), down past both switches and Play.
    const ProcessResult run = launch("urdddd", "steam");
    ASSERT_EQ(run.status, 0) << run.error_output;
    const PictureBox scrolled_set_path{276, 212, 810, 240};
    EXPECT_TRUE(SamePictureOutside(picture("steam"), LauncherReference("game_steam_focus.png"),
                                   {scrolled_set_path}));
}

TEST_F(GamePage, RightShoulderOnTheLastPageStaysThere) {
    // From the middle page it moves on; on the last it stays: both end on the last page.
    ASSERT_EQ(launch("1]", "moved").status, 0);
    ASSERT_EQ(launch("2]", "stayed").status, 0);
    EXPECT_TRUE(SamePictureOutside(picture("stayed"), picture("moved"), {}));
}

TEST_F(GamePage, PlaysTheRealGameUnderXvfbAndShowsHowItEnded) {
    use_game(VTRL_APP);
    store_launcher_ini("[game]\nrom=" + test_set_zip() + "\n[audio]\nmuted=1\n");
    std::vector<std::string> words{"/usr/bin/timeout", "-s", "KILL", "120", "/usr/bin/xvfb-run", "-a",
                                   "/usr/bin/env"};
    for (const std::string& variable : environment({"SDL_VIDEO_DRIVER=x11", "SDL_AUDIO_DRIVER=dummy"}))
        words.push_back(variable);
    for (const std::string& word : {launcher_, std::string("--press"), std::string(kPressPlay),
                                    std::string("--screenshot"), in("real")})
        words.push_back(word);
    const pid_t child = start_process(words, {"PATH=/usr/bin:/bin", "HOME=" + sandbox_.home()});
    ASSERT_NE(child, 0);

    std::vector<pid_t> games;
    for (int i = 0; i < 3000 && games.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        games = games_of(folder_ + "/vtrl_app");
    }
    const bool started = games.size() == 1;
    if (started) {
        std::this_thread::sleep_for(1500ms);  // still running: it opened the set
        const std::string data = sandbox_.data();
        EXPECT_EQ(games_of(folder_ + "/vtrl_app"), games) << read_text(data + "/logs/game.log");
        EXPECT_EQ(command_line_of(games[0]),
                  (std::vector<std::string>{folder_ + "/vtrl_app", "--rom", test_set_zip(),
                                            "--eeprom", data + "/saves/eeprom.bin", "--settings",
                                            data + "/settings.ini", "--mute"}));
        kill(games[0], SIGKILL);
    } else {
        ADD_FAILURE() << games.size() << " games started";
        kill(child, SIGTERM);  // timeout passes it on; xvfb-run takes its server down
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!started) return;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(SamePictureOutside(picture("real"), LauncherReference("game_killed.png"), {kSetPath}));
}

}  // namespace

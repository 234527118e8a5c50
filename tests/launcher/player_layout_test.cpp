// The two programs as a player gets them, run where they lie, nothing copied: side by side in
// the build's program folder, and installed side by side by `cmake --install`. The launcher
// finds the game beside it, --play runs that game on the test set and ends with its status,
// and the game started with no arguments hands over to the launcher beside it. Installed, the
// SDL library the two load lies in a folder of their own, never straight in PREFIX/lib.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

enum class Layout { built, installed };

void PrintTo(Layout layout, std::ostream* out) {
    *out << (layout == Layout::built ? "as built" : "installed");
}

class PlayerLayout : public testing::TestWithParam<Layout>, protected LauncherRun {
  protected:
    PlayerLayout() : LauncherRun(VTRL_LAUNCHER) {}

    void SetUp() override {
        folder_ = fs::path(VTRL_LAUNCHER).parent_path().string();
        if (GetParam() == Layout::installed) {
            const std::string prefix = in("prefix");
            const ProcessResult install = run_process(
                VTRL_CMAKE, {"--install", VTRL_BUILD_DIR, "--prefix", prefix}, {"PATH=/usr/bin:/bin"});
            ASSERT_EQ(install.status, 0) << install.error_output;
            folder_ = prefix + "/bin";
            private_libraries_ = prefix + "/lib/vtrl";
        }
        launcher_ = folder_ + "/vtrl-launcher";
        game_ = folder_ + "/vtrl_app";
    }

    // The game and the launcher find their data in the per-user preference folder; the game
    // prints a line about its sound every second of play.
    std::vector<std::string> player_environment() const {
        return with_sanitizer_settings({"HOME=" + sandbox_.home(), "XDG_DATA_HOME=" + sandbox_.home() + "/.local/share",
                                        "PATH=" + sandbox_.bin(), "SDL_VIDEO_DRIVER=offscreen",
                                        "SDL_AUDIO_DRIVER=dummy", "KORVEX_AUDIO_LOG=1"});
    }
    // Where the running process mapped SDL from; empty when it has no SDL mapped.
    static std::string sdl_loaded_by(pid_t process) {
        std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            const size_t path = line.find('/');
            if (path != std::string::npos && fs::path(line.substr(path)).filename().string().starts_with("libSDL3.so"))
                return line.substr(path);
        }
        return {};
    }

    std::string preferences() const { return sandbox_.home() + "/.local/share/Vantorel"; }
    void store_preferences() const {
        write_text(preferences() + "/launcher.ini", "[game]\nrom=" + test_set_zip() + "\n[audio]\nmuted=1\n");
    }

    // The game that runs in the preference folder, once it plays; 0 when none does in time.
    pid_t playing_game() const {
        for (int i = 0; i < 3000; ++i) {
            for (pid_t game : games_of(game_))
                if (working_folder_of(game) == preferences() &&
                    read_text(preferences() + "/logs/game.log").find("audio: frame") != std::string::npos)
                    return game;
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    std::string folder_, game_;
    std::string private_libraries_;  // installed only
};

TEST_P(PlayerLayout, BothProgramsLieInOneFolderAndTheLauncherFindsTheGame) {
    EXPECT_EQ(fs::path(VTRL_APP).parent_path(), fs::path(VTRL_LAUNCHER).parent_path());
    EXPECT_TRUE(fs::exists(game_));
    if (!private_libraries_.empty()) {
        std::vector<std::string> in_lib;
        for (const auto& entry : fs::directory_iterator(fs::path(private_libraries_).parent_path()))
            in_lib.push_back(entry.path().filename());
        EXPECT_EQ(in_lib, std::vector<std::string>{"vtrl"}) << "nothing of ours lies straight in PREFIX/lib";
        EXPECT_TRUE(fs::is_regular_file(private_libraries_ + "/libSDL3.so.0"));
    }
    store_launcher_ini("[game]\nrom=" + test_set_zip() + "\n");
    const ProcessResult run = launch("", "found");
    ASSERT_EQ(run.status, 0) << run.error_output;
    // The check mark and Play enabled: no word of a game program that wasn't found.
    EXPECT_TRUE(SamePictureOutside(picture("found"), LauncherReference("game_found.png"), {kSetPath}));
}

TEST_P(PlayerLayout, PlayRunsTheGameBesideItAndEndsWithItsStatus) {
    store_preferences();
    const pid_t launcher = start_process({launcher_, "--play"}, player_environment());
    ASSERT_NE(launcher, 0);
    const pid_t game = playing_game();
    if (game == 0) {
        kill(launcher, SIGKILL);
        wait_for_status(launcher);
        FAIL() << "no game plays; game.log:\n" << read_text(preferences() + "/logs/game.log");
    }
    EXPECT_EQ(parent_of(game), launcher);
    if (!private_libraries_.empty())
        EXPECT_EQ(fs::path(sdl_loaded_by(game)).parent_path(), fs::path(private_libraries_));
    EXPECT_EQ(command_line_of(game),
              (std::vector<std::string>{game_, "--rom", test_set_zip(), "--eeprom",
                                        preferences() + "/saves/eeprom.bin", "--settings",
                                        preferences() + "/settings.ini", "--mute"}));
    kill(game, SIGTERM);  // SDL makes a quit event of it: the game ends as a player ends it
    EXPECT_EQ(wait_for_status(launcher), 0);
}

TEST_P(PlayerLayout, TheGameWithNoArgumentsHandsOverToTheLauncherBesideIt) {
    store_preferences();
    const ProcessResult handed = run_process(game_, {}, player_environment());
    EXPECT_EQ(handed.status, 0) << handed.error_output;
    // The launcher it started plays the game with the stored set, as --play does.
    const pid_t game = playing_game();
    ASSERT_NE(game, 0) << "no game plays; game.log:\n" << read_text(preferences() + "/logs/game.log");
    const pid_t launcher = parent_of(game);
    EXPECT_EQ(command_line_of(launcher), (std::vector<std::string>{launcher_, "--play"}));
    kill(game, SIGTERM);
    for (int i = 0; i < 1000 && still_running(launcher); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(still_running(launcher)) << "the launcher goes on after the game";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlayerLayout, testing::Values(Layout::built, Layout::installed),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return info.param == Layout::built ? "AsBuilt" : "Installed";
                         });

}  // namespace

// vtrl-launcher --play as a program: no display, a fake game beside a copy of the launcher,
// and the environment pointing into a temporary tree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "launcher/support/processes.h"
#include "launcher/support/run_process.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using namespace launchertest;
using namespace std::chrono_literals;

namespace {

// Matched as a substring of stderr, so the launcher may print more around it; only the first run
// in the test below checks for it.
const char kNotSetUp[] = "The game isn't set up yet. Open the launcher (without --play) once to choose your ROM set.";

// Each test gets a fresh Sandbox, and SetUp puts a copy of the launcher in a folder of its own
// beside a fake vtrl_app, the program the game's command line later names as folder_/vtrl_app.
class LauncherPlay : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = sandbox_.root() + "/launcher";
        fs::create_directories(folder_);
        launcher_ = folder_ + "/vtrl-launcher";
        fs::copy_file(VTRL_LAUNCHER, launcher_);
        write_executable(folder_ + "/vtrl_app", fake_game_script());
    }

    // launcher.ini in the data folder is where --play finds the stored set and the video and audio
    // settings.
    void store_settings(const std::string& text) { write_text(sandbox_.data() + "/launcher.ini", text); }

    // The environment holds only the sandbox's folders and a PATH of its bin. The `fake_settings`
    // go after them, such as FAKE_EXIT=3, which steers the fake game. The words always begin with
    // --play, and `more_words` follow it.
    ProcessResult play(const std::vector<std::string>& fake_settings, const std::vector<std::string>& more_words = {}) {
        std::vector<std::string> environment{"VTRL_HOME=" + sandbox_.data(), "HOME=" + sandbox_.home(),
                                             "XDG_DATA_HOME=" + sandbox_.home() + "/.local/share",
                                             "PATH=" + sandbox_.bin()};
        environment.insert(environment.end(), fake_settings.begin(), fake_settings.end());
        std::vector<std::string> words{"--play"};
        words.insert(words.end(), more_words.begin(), more_words.end());
        return run_process(launcher_, words, environment);
    }

    // The fake game writes its working folder and then each argument to this file, one per line,
    // which is why the expected logs begin with the data folder.
    std::string game_log() const { return sandbox_.data() + "/logs/game.log"; }

    Sandbox sandbox_;
    std::string folder_;
    std::string launcher_;
};

// With nothing stored, the run ends with 1 and creates neither the data folder nor home. Then a
// stored set whose file does not exist also ends with 1 without making saves or logs.
TEST_F(LauncherPlay, WithoutAStoredSetItEndsWithOneAndCreatesNothing) {
    const ProcessResult result = play({});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.error_output.find(kNotSetUp), std::string::npos) << result.error_output;
    EXPECT_FALSE(fs::exists(sandbox_.data()));
    EXPECT_FALSE(fs::exists(sandbox_.home()));

    // deleted.zip is never written, so the stored path points at nothing.
    store_settings("[game]\nrom=" + sandbox_.root() + "/deleted.zip\n");
    EXPECT_EQ(play({}).status, 1);
    EXPECT_FALSE(fs::exists(sandbox_.data() + "/saves"));
    EXPECT_FALSE(fs::exists(sandbox_.data() + "/logs"));
}

TEST_F(LauncherPlay, StartsTheGameInTheDataFolderAndEndsWithItsStatus) {
    // fullscreen=1 and muted=1 show up as --fullscreen and --mute after the fixed arguments.
    store_settings("[game]\nrom=" + test_set_zip() + "\n[video]\nfullscreen=1\n[audio]\nmuted=1\n");
    const std::string data = sandbox_.data();
    const std::vector<std::string> expected_log{data,         "--rom",      test_set_zip(), "--eeprom",
                                                data + "/saves/eeprom.bin", "--settings",   data + "/settings.ini",
                                                "--fullscreen", "--mute"};
    struct Case {
        std::vector<std::string> fake;
        std::vector<std::string> words;
        int status;
    };
    // The launcher ends with the game's exit code (3 or 0), and with 255 when a signal ends the
    // game. The --size case leaves the game's arguments unchanged.
    const Case cases[] = {
        {{"FAKE_EXIT=3"}, {}, 3},
        {{"FAKE_EXIT=0"}, {"--size", "800x600"}, 0},
        {{"FAKE_SIGNAL=KILL"}, {}, 255},
        {{"FAKE_SIGNAL=TERM", "FAKE_SLEEP=0.2"}, {}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fake[0]);
        // The old text proves that each run writes the log afresh.
        write_text(game_log(), "old run\n");
        EXPECT_EQ(play(c.fake, c.words).status, c.status);
        EXPECT_EQ(read_lines(game_log()), expected_log);
        EXPECT_TRUE(fs::is_directory(data + "/saves"));
    }
}

TEST_F(LauncherPlay, AGameProgramThatCannotStartEndsWithOne) {
    store_settings("[game]\nrom=" + test_set_zip() + "\n");
    fs::remove(folder_ + "/vtrl_app");
    // Starting fails on a folder, and the launcher reports it with "(2)" and ends with 1.
    fs::create_directory(folder_ + "/vtrl_app");  // a folder is no program
    const ProcessResult result = play({});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.error_output.find("The game could not be started (2)."), std::string::npos) << result.error_output;
}

TEST_F(LauncherPlay, RunsTheRealGameProgramAndPassesOnHowItEnded) {
    fs::remove(folder_ + "/vtrl_app");
    fs::copy_file(VTRL_APP, folder_ + "/vtrl_app");
    store_settings("[game]\nrom=" + test_set_zip() + "\n[video]\nfullscreen=0\n[audio]\nmuted=1\n");
    // The offscreen video and dummy audio drivers let the real game run with no display or sound
    // device; fullscreen=0 adds no --fullscreen.
    std::vector<std::string> environment{"VTRL_HOME=" + sandbox_.data(), "HOME=" + sandbox_.home(),
                                         "PATH=" + sandbox_.bin(), "SDL_VIDEO_DRIVER=offscreen",
                                         "SDL_AUDIO_DRIVER=dummy"};
    const pid_t launcher = start_process({launcher_, "--play"}, environment);
    ASSERT_NE(launcher, 0);

    pid_t game = 0;
    // Polls every 10 ms, up to 500 times (about 5 s), for the game the launcher started.
    for (int i = 0; i < 500 && game == 0; ++i) {
        std::this_thread::sleep_for(10ms);
        game = child_of(launcher);
    }
    ASSERT_NE(game, 0);
    // Still running a while later: the game took its arguments and opened the set.
    std::this_thread::sleep_for(1500ms);
    int status = 0;
    // With WNOHANG, 0 means the launcher is still waiting on its game; otherwise the game log is
    // printed to show why it ended.
    ASSERT_EQ(waitpid(launcher, &status, WNOHANG), 0) << "the launcher ended early; game.log:\n" << read_text(game_log());
    const std::string data = sandbox_.data();
    // The game's working folder, read through /proc, is the data folder.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(game) + "/cwd").string(), data);
    EXPECT_EQ(command_line_of(game),
              (std::vector<std::string>{folder_ + "/vtrl_app", "--rom", test_set_zip(), "--eeprom",
                                        data + "/saves/eeprom.bin", "--settings", data + "/settings.ini", "--mute"}));
    kill(game, SIGKILL);
    // A game killed by SIGKILL gives 255, as with the fake game's signals.
    EXPECT_EQ(wait_for_status(launcher), 255);
}

}  // namespace

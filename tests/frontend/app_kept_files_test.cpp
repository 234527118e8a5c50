// Files vtrl_app could not read, or may not write, are never written over; a file it reads is
// never waited on; a link to an output not made yet leads to where the output goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/reachable_copies.h"
#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::WriteFile;

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";
constexpr uid_t kNobody = 65534;

// A folder of the player's own (uid 65534), where the game runs as that player: a copy of it
// on a copy of the set, which the player reaches wherever the build lies.
class PlayerFolder : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "running the game as another user needs root";
        ASSERT_EQ(chown(folder_.Path().c_str(), kNobody, kNobody), 0);
    }

    std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }

    // `bytes` at `name`, owned by the player (else by root) with `mode`.
    std::string Put(const std::string& name, const std::string& bytes, bool player_owns, mode_t mode) const {
        const std::string path = Path(name);
        WriteFile(path, bytes);
        EXPECT_EQ(chown(path.c_str(), player_owns ? kNobody : 0, player_owns ? kNobody : 0), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    // The game as the player, with `more` after its set.
    apptest::Launch AsPlayer(const std::vector<std::string>& more) const {
        apptest::Launch launch;
        launch.folder = folder_.Path();
        launch.arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", app_, "--rom", set_};
        launch.arguments.insert(launch.arguments.end(), more.begin(), more.end());
        launch.set_env = copies_.SanitizerSettings();
        return launch;
    }

    apptest::ProcessResult RunAsPlayer(const std::vector<std::string>& more) const {
        std::vector<std::string> headless{"--headless", "--frames", "30"};
        headless.insert(headless.end(), more.begin(), more.end());
        return apptest::Run("/usr/bin/setpriv", AsPlayer(headless));
    }

    testfiles::TempFolder folder_;
    testfiles::ReachableCopies copies_;
    std::string app_ = copies_.Copy(VTRL_APP);
    std::string set_ = copies_.Copy(kSet);
};

std::string Kept(const std::string& option, const std::string& path, const std::string& end) {
    return option + ": " + path + " could not be read (Permission denied); the file is kept as it is" + end + "\n";
}

// Root's file of mode 600 (left by a run as root under umask 077) can be neither read nor
// written; the player's own of mode 200 can be written, not read; of mode 444 read, not
// written. The test program writes the EEPROM at start-up and the free-play switch is changed
// at frame 5, so each run would save the settings file and the EEPROM file.
TEST_F(PlayerFolder, FilesItCouldNotReadOrMayNotWriteStayAsTheyAre) {
    const std::string eeprom(128, '\x5A');
    const std::string settings = "[features]\npreset=custom\nfree_play=0\n";
    const std::string entries = "# kept\n000100\n";
    const std::string kSettingsKept = " and feature changes are not saved";
    const std::string kEepromKept = " and the EEPROM is not saved";
    const struct {
        const char* option;
        const char* name;
        const std::string& bytes;
        bool player_owns;
        mode_t mode;
        std::string said_after_path;  // what standard error says, after "OPTION: PATH" or before PATH
    } cases[] = {
        {"--settings", "settings.ini", settings, false, 0600, kSettingsKept},
        {"--settings", "settings.ini", settings, true, 0200, kSettingsKept},
        {"--settings", "settings.ini", settings, true, 0444, ": Permission denied"},
        {"--eeprom", "eeprom.bin", eeprom, false, 0600, kEepromKept},
        {"--eeprom", "eeprom.bin", eeprom, true, 0200, kEepromKept},
        {"--eeprom", "eeprom.bin", eeprom, true, 0444, ": Permission denied"},
        {"--record-entries", "entries", entries, true, 0200, ""},
        {"--record", "movie.txt", entries, true, 0444, ": Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.mode));
        const std::string path = Put(c.name, c.bytes, c.player_owns, c.mode);
        const apptest::ProcessResult result = RunAsPlayer({c.option, path, "--keys", "5:ffree_play=1"});
        EXPECT_EQ(result.exit_code, 0);
        std::string said;
        if (std::string(c.option) == "--record-entries")
            said = "entries: " + path + ": could not be read (Permission denied); the file is left as it is\n" +
                   "entries: 0 new (0 in " + path + ".z80)\n";
        else if (c.said_after_path.starts_with(": "))
            said = "cannot write " + path + c.said_after_path + "\n";
        else
            said = Kept(c.option, path, c.said_after_path);
        EXPECT_EQ(result.err, said);
        EXPECT_EQ(ReadFile(path), c.bytes);
        struct stat there {};
        ASSERT_EQ(stat(path.c_str(), &there), 0);
        EXPECT_EQ(there.st_uid, c.player_owns ? kNobody : 0);
        EXPECT_EQ(there.st_mode & 07777, c.mode);
        fs::remove(path);
        fs::remove(path + ".z80");
    }
}

// The player's settings file of mode 200, mended (mode 644) once the game has said it could
// not read it: the free-play switch, changed at frame 300 of a run paced at 60 frames a second
// (a window on SDL's dummy drivers), goes onto the file's own lines, and nothing more is said.
TEST_F(PlayerFolder, ASettingsFileMadeReadableWhileItRunsTakesTheChange) {
    const std::string path = Put("settings.ini", "# mine\n[features]\npreset=custom\nfree_play=0\n", true, 0200);
    apptest::Launch launch = AsPlayer({"--settings", path, "--frames", "320", "--keys", "300:ffree_play=1"});
    launch.set_env.insert(launch.set_env.end(), {"SDL_VIDEO_DRIVER=dummy", "SDL_AUDIO_DRIVER=dummy"});
    apptest::RunningProcess game = apptest::Start("/usr/bin/setpriv", launch);
    const std::string said = Kept("--settings", path, " and feature changes are not saved");
    for (int i = 0; i < 3000 && ReadFile(game.err_path) != said; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(chmod(path.c_str(), 0644), 0);
    const apptest::ProcessResult result = apptest::Finish(game);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, said);
    EXPECT_EQ(ReadFile(path), "# mine\n[features]\npreset=custom\nfree_play=1\n");
}

apptest::ProcessResult RunIn(const std::string& folder, const std::vector<std::string>& more) {
    apptest::Launch launch;
    launch.folder = folder;
    launch.arguments = {"--headless", "--rom", kSet, "--frames", "30"};
    launch.arguments.insert(launch.arguments.end(), more.begin(), more.end());
    return apptest::Run(VTRL_APP, launch);
}

// Each output through a link (relative, and absolute) to a file in another folder that is not
// there yet: the file is made there and the link stays a link.
TEST(OutputLinks, ALinkToAFileNotMadeYetLeadsToIt) {
    testfiles::TempFolder folder;
    fs::create_directories(folder.Path() + "/real");
    const struct {
        std::vector<std::string> option;  // the link's name follows
        std::string link;
        std::string target;  // as the link names it
    } cases[] = {
        {{"--state-save", "10:"}, "state.link", "real/t.state"},
        {{"--record", ""}, "movie.link", folder.Path() + "/real/movie.txt"},
        {{"--eeprom", ""}, "eeprom.link", "real/eeprom.bin"},
        {{"--audio-dump", ""}, "audio.link", "real/a.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.target, folder.Path() + "/" + c.link);
        const apptest::ProcessResult result = RunIn(folder.Path(), {c.option[0], c.option[1] + c.link});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(fs::is_symlink(folder.Path() + "/" + c.link));
        const fs::path made = fs::path(c.target).is_absolute() ? fs::path(c.target) : folder.Path() / fs::path(c.target);
        EXPECT_TRUE(fs::is_regular_file(made));
        EXPECT_GT(fs::file_size(made), 0u);
    }
}

// An empty file holds no settings to keep: written at the end as a missing one is.
TEST(AppEepromFile, AnEmptyFileIsWrittenAsAMissingOneIs) {
    testfiles::TempFolder folder;
    WriteFile(folder.Path() + "/eeprom.bin", "");
    const apptest::ProcessResult result = RunIn(folder.Path(), {"--eeprom", "eeprom.bin"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(folder.Path() + "/eeprom.bin").size(), 128u);
}

TEST(AppMovie, AFolderCannotBeRead) {
    testfiles::TempFolder folder;
    fs::create_directories(folder.Path() + "/movie");
    const apptest::ProcessResult result = RunIn(folder.Path(), {"--movie", "movie"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "Vantorel: cannot read the movie movie\n");
}

}  // namespace

// Files vtrl_app replaces keep their owner, group and mode, also when root saves the player's
// files; the temporary file of another save is removed only when it has been abandoned.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/reachable_copies.h"
#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::WriteFile;

constexpr uid_t kPlayer = 65534;
constexpr gid_t kPlayersOtherGroup = 100;

// The game on the test set for 30 frames, free play switched on at frame 5: it saves the
// settings file, and the EEPROM file the test program writes at start-up. As the player
// (uid 65534, groups 65534 and 100), from copies the player can reach, or as this process's user.
apptest::ProcessResult RunGame(const std::string& folder, bool as_player, const std::vector<std::string>& files) {
    apptest::Launch launch;
    launch.folder = folder;
    std::string set = VTRL_TESTROM_DIR "/vtrl.zip";
    const testfiles::ReachableCopies copies;
    if (as_player) {
        launch.arguments = {"--reuid=65534", "--regid=65534", "--groups=" + std::to_string(kPlayersOtherGroup),
                            copies.Copy(VTRL_APP)};
        set = copies.Copy(set);
        launch.set_env = copies.SanitizerSettings();
    }
    for (const std::string& word : {std::string("--headless"), std::string("--rom"), set, std::string("--frames"),
                                    std::string("30"), std::string("--keys"), std::string("5:ffree_play=1")})
        launch.arguments.push_back(word);
    launch.arguments.insert(launch.arguments.end(), files.begin(), files.end());
    return apptest::Run(as_player ? "/usr/bin/setpriv" : VTRL_APP, launch);
}

// The player's data folder holding files of the player's, or of root's in a group the player
// is in: each save gives the new file the old one's owner, group and mode where the saver
// may. Root may give any; the player only a group of its own, and its save goes on without a
// word where it may not. A file not there before is the saver's.
TEST(AppReplacedFiles, KeepTheirOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user's, and runs as another user, need root";
    const mode_t mask = umask(0);
    umask(mask);
    const std::string settings = "[features]\npreset=custom\nfree_play=0\n";
    const std::string saved_settings = "\nfree_play=1\n";
    const std::string eeprom(128, '\x5A');
    const std::string saved_eeprom = '\x5B' + eeprom.substr(1);  // word 0 plus one, low byte first
    const std::string made_eeprom = std::string(2, '\0') + std::string(126, '\xFF');  // on a blank chip
    const std::string none;
    const struct {
        const char* what;
        bool as_player;
        const char* option;
        const char* name;
        const std::string& bytes;  // none: no file there before
        uid_t owner;
        gid_t group;
        mode_t mode;
        const std::string& saved;  // what the file holds after the save, among the rest
        uid_t owner_after;
        gid_t group_after;
        mode_t mode_after;
    } cases[] = {
        {"root saves", false, "--settings", "settings.ini", settings, kPlayer, kPlayer - 1, 0640, saved_settings,
         kPlayer, kPlayer - 1, 0640},
        {"root saves", false, "--eeprom", "eeprom.bin", eeprom, kPlayer, kPlayer, 0600, saved_eeprom, kPlayer,
         kPlayer, 0600},
        {"root makes", false, "--settings", "settings.ini", none, 0, 0, 0, saved_settings, 0, 0, 0666 & ~mask},
        {"root makes", false, "--eeprom", "eeprom.bin", none, 0, 0, 0, made_eeprom, 0, 0, 0666 & ~mask},
        {"the player saves root's", true, "--settings", "settings.ini", settings, 0, kPlayersOtherGroup, 0664,
         saved_settings, kPlayer, kPlayersOtherGroup, 0664},
        {"the player saves its own of another group", true, "--eeprom", "eeprom.bin", eeprom, kPlayer, 0, 0644,
         saved_eeprom, kPlayer, kPlayer, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.name);
        testfiles::TempFolder folder;
        ASSERT_EQ(chown(folder.Path().c_str(), kPlayer, kPlayer), 0);
        const std::string path = folder.Path() + "/" + c.name;
        if (!c.bytes.empty()) {
            WriteFile(path, c.bytes);
            ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        }
        const apptest::ProcessResult result = RunGame(folder.Path(), c.as_player, {c.option, path});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_NE(ReadFile(path).find(c.saved), std::string::npos) << ReadFile(path);
        struct stat there {};
        ASSERT_EQ(stat(path.c_str(), &there), 0);
        EXPECT_EQ(there.st_uid, c.owner_after);
        EXPECT_EQ(there.st_gid, c.group_after);
        EXPECT_EQ(there.st_mode & 07777, c.mode_after);
    }
}

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Temporary files of settings.ini that other saves left: the game's save removes only one
// whose process is not running here and that has not changed for ten minutes. The process
// of a save in another process namespace is never running here, whatever it is doing.
TEST(AppTemporaries, OnlyOldOnesOfEndedProcessesAreRemoved) {
    testfiles::TempFolder folder;
    const std::string settings = folder.Path() + "/settings.ini";
    WriteFile(settings, "[features]\nfree_play=0\n");
    const pid_t ended = EndedProcess();
    const struct {
        const char* what;
        pid_t owner;
        int minutes_old;
        bool removed;
    } cases[] = {
        {"fresh, its process ended", ended, 0, false},
        {"9 minutes old, its process ended", ended, 9, false},
        {"11 minutes old, its process ended", ended, 11, true},
        {"11 minutes old, its process running", getpid(), 11, false},
    };
    std::vector<std::string> temporaries;
    for (const auto& c : cases) {
        temporaries.push_back(settings + "." + std::to_string(c.owner) + "." + std::to_string(temporaries.size()) +
                              ".tmp");
        WriteFile(temporaries.back(), "[features]\n");
        const timespec then{time(nullptr) - c.minutes_old * 60, 0};
        const timespec times[2] = {then, then};
        ASSERT_EQ(utimensat(AT_FDCWD, temporaries.back().c_str(), times, 0), 0);
    }
    const apptest::ProcessResult result = RunGame(folder.Path(), false, {"--settings", settings});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(ReadFile(settings).find("\nfree_play=1\n"), std::string::npos) << ReadFile(settings);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fs::exists(temporaries[i]), !cases[i].removed) << cases[i].what;
}

}  // namespace

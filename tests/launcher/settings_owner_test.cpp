// vtrl-launcher run as root on the player's data folder (sudo -E keeps HOME): the settings it
// saves stay the player's, so the player's later runs may still save them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "launcher/support/launcher_copy.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

constexpr uid_t kPlayer = 65534;

class SettingsOwner : public testing::Test, protected LauncherCopy {
  protected:
    SettingsOwner() : LauncherCopy(VTRL_LAUNCHER) {}
};

// At its first start the launcher stores the preset in settings.ini and that it chose one in
// launcher.ini. Each file of the player's keeps its owner, group and mode; with none there
// before, both are made as root's.
TEST_F(SettingsOwner, ASaveAsRootKeepsThePlayersOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another user's need root";
    const mode_t mask = umask(0);
    umask(mask);
    const std::string data = sandbox_.data();
    const struct {
        const char* name;
        std::string text;
        gid_t group;
        mode_t mode;
    } files[] = {
        {"/launcher.ini", "[game]\nrom=" + test_set_zip() + "\n", kPlayer - 1, 0640},
        {"/settings.ini", "[features]\nfree_play=1\n", kPlayer, 0600},
    };
    for (const bool players_files : {true, false}) {
        SCOPED_TRACE(players_files ? "the player's files" : "no files yet");
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_EQ(chown(data.c_str(), kPlayer, kPlayer), 0);
        for (const auto& file : files) {
            if (!players_files) continue;
            write_text(data + file.name, file.text);
            ASSERT_EQ(chown((data + file.name).c_str(), kPlayer, file.group), 0);
            ASSERT_EQ(chmod((data + file.name).c_str(), file.mode), 0);
        }
        const ProcessResult run = launch("", "first");
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(stored("launcher.ini", "launcher", "preset_chosen"), "1");
        EXPECT_EQ(stored("settings.ini", "features", "preset"), "enhanced");
        if (players_files) {
            EXPECT_EQ(stored("launcher.ini", "game", "rom"), test_set_zip());
            EXPECT_EQ(stored("settings.ini", "features", "free_play"), "1");
        }
        for (const auto& file : files) {
            SCOPED_TRACE(file.name);
            struct stat there {};
            ASSERT_EQ(stat((data + file.name).c_str(), &there), 0);
            EXPECT_EQ(there.st_uid, players_files ? kPlayer : 0);
            EXPECT_EQ(there.st_gid, players_files ? file.group : 0);
            EXPECT_EQ(there.st_mode & 07777, players_files ? file.mode : 0666 & ~mask);
        }
    }
}

}  // namespace

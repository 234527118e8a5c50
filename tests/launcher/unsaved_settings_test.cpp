// vtrl-launcher with settings it cannot save: the page where the change was made says so in
// its message place, and standard error tells each file's failure once, however many
// changes fail after it. Settings files it could not read are never written over until they
// read again, and one that is a FIFO is not waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/reachable_copies.h"
#include "launcher/support/launcher_copy.h"
#include "launcher/support/run_process.h"
#include "launcher/support/same_picture.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

// The message's path and reason, which hold this run's folder: its words before them are
// compared.
const PictureBox kGameReason{386, 550, 960, 570};
const PictureBox kFeaturesReason{396, 192, 960, 212};
const PictureBox kControllersReason{386, 287, 960, 307};
const PictureBox kGamePathAndReason{320, 550, 960, 570};

// A game whose listing has one switch, for the Features page.
const char kFreePlayListing[] = "#!/bin/sh\nprintf 'free_play\\tGame\\t2\\tFree play\\tStart works without a coin.\\n'\n";

// Keys: into the Game page (Choose…), down to Full screen, Space three times.
const char kGameChanges[] = "urdsss";

class UnsavedSettings : public testing::Test, protected LauncherCopy {
  protected:
    UnsavedSettings() : LauncherCopy(VTRL_LAUNCHER) {}

    // The lines on standard error that tell a failed save, in order.
    static std::vector<std::string> told(const std::string& error_output) {
        std::vector<std::string> lines;
        size_t at = 0;
        while ((at = error_output.find("cannot write ", at)) != std::string::npos) {
            const size_t end = error_output.find('\n', at);
            lines.push_back(error_output.substr(at, end - at));
            at = end;
        }
        return lines;
    }

    static size_t occurrences(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    // A run as the player (uid 65534), who reaches the copies_.
    LaunchWay as_player() const {
        LaunchWay way;
        way.environment = copies_.SanitizerSettings();
        way.through = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        return way;
    }

    // The sandbox becomes the player's; the settings files in the data folder root's (else the
    // player's) with `mode`.
    void give_to_player(bool player_owns_files, mode_t mode) const {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox_.root()))
            ASSERT_EQ(lchown(entry.path().c_str(), kPlayer, kPlayer), 0);
        ASSERT_EQ(chown(sandbox_.root().c_str(), kPlayer, kPlayer), 0);
        set_files(player_owns_files ? kPlayer : 0, mode);
    }

    void set_files(uid_t owner, mode_t mode) const {
        for (const char* name : {"/launcher.ini", "/settings.ini"}) {
            ASSERT_EQ(chown((sandbox_.data() + name).c_str(), owner, owner), 0);
            ASSERT_EQ(chmod((sandbox_.data() + name).c_str(), mode), 0);
        }
    }

    // Said at start-up of each settings file that could not be read.
    std::string kept(const char* name) const {
        return sandbox_.data() + name + " could not be read (Permission denied); the file is kept as it is\n";
    }

    static constexpr uid_t kPlayer = 65534;
    testfiles::ReachableCopies copies_;
};

TEST_F(UnsavedSettings, EachPageSaysSoAndStandardErrorTellsEachFileOnce) {
    use_game_script(kFreePlayListing);
    const std::string data = sandbox_.data();
    const struct {
        const char* what;
        std::string home;  // VTRL_HOME
        std::string script;
        std::string picture;
        PictureBox reason;
        bool settings_folder;  // settings.ini a folder in a data folder that is one; else a file
        std::vector<std::string> told;
    } cases[] = {
        {"the data folder is a regular file", data, kGameChanges, "game_not_saved.png", kGameReason, false,
         {"cannot write " + data + "/settings.ini: Not a directory",
          "cannot write " + data + "/launcher.ini: Not a directory"}},
        {"the data folder lies under a regular file", data + "/more", kGameChanges, "game_not_saved.png",
         kGameReason, false,
         {"cannot write " + data + "/more/settings.ini: Not a directory",
          "cannot write " + data + "/more/launcher.ini: Not a directory"}},
        // Nothing is saved at start here: the failures are the changes'. Free play's switch,
        // three times.
        {"settings.ini is a folder", data, "1urddsss", "features_not_saved.png", kFeaturesReason, true,
         {"cannot write " + data + "/settings.ini: Is a directory"}},
        // Up's key, then down's.
        {"settings.ini is a folder", data, "2urdssdss", "controllers_not_saved.png", kControllersReason,
         true, {"cannot write " + data + "/settings.ini: Is a directory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture + ", " + c.what);
        fs::remove_all(data);
        if (c.settings_folder) {
            store_launcher_ini("[launcher]\npreset_chosen=1\n");
            fs::create_directories(data + "/settings.ini");
        } else {
            write_text(data, "");
        }
        const ProcessResult run = launch(c.script, "unsaved", {"VTRL_HOME=" + c.home});
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(told(run.error_output), c.told) << run.error_output;
        EXPECT_TRUE(SamePictureOutside(picture("unsaved"), LauncherReference(c.picture), {c.reason}));
    }
}

TEST_F(UnsavedSettings, AReadOnlyDataFolderIsToldAsWell) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    const std::string data = sandbox_.data();
    store_launcher_ini("[launcher]\npreset_chosen=1\n");
    chmod(data.c_str(), 0555);
    const ProcessResult run = launch(kGameChanges, "unsaved");
    chmod(data.c_str(), 0755);
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(told(run.error_output),
              std::vector<std::string>{"cannot write " + data + "/launcher.ini: Permission denied"});
    EXPECT_TRUE(SamePictureOutside(picture("unsaved"), LauncherReference("game_not_saved.png"), {kGameReason}));
}

// The player's data folder (uid 65534) holding settings it may not read: root's files of mode
// 600 (left by a run as root under umask 077), or the player's own of mode 200. The launcher,
// run as the player, reads both as empty; it would store its first-run choices over them.
TEST_F(UnsavedSettings, FilesItCouldNotReadStayAsTheyAre) {
    if (geteuid() != 0) GTEST_SKIP() << "running the launcher as another user needs root";
    const std::string data = sandbox_.data();
    const std::string launcher_ini = "[game]\nrom=" + copies_.Copy(test_set_zip()) + "\n[launcher]\npreset_chosen=1\n";
    const std::string settings_ini = "[features]\npreset=pure\n";
    for (const bool player_owns : {false, true}) {
        SCOPED_TRACE(player_owns ? "the player's files, mode 200" : "root's files, mode 600");
        fs::remove_all(data);
        write_text(data + "/launcher.ini", launcher_ini);
        write_text(data + "/settings.ini", settings_ini);
        give_to_player(player_owns, player_owns ? 0200 : 0600);
        const ProcessResult run = start("", "kept", as_player()).finish();
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(read_text(data + "/launcher.ini"), launcher_ini);
        EXPECT_EQ(read_text(data + "/settings.ini"), settings_ini);
        for (const char* name : {"/launcher.ini", "/settings.ini"})
            EXPECT_EQ(occurrences(run.error_output, kept(name)), 1u) << run.error_output;
        // No set chosen, and why launcher.ini is not saved in the Game page's message place.
        EXPECT_TRUE(SamePictureOutside(picture("kept"), LauncherReference("game_not_read.png"), {kGamePathAndReason}));
    }
}

// Both files the player's own of mode 200 at start-up, mended (mode 644) while the script waits
// (its `w`, after start-up): the next change goes onto that file's own lines, and the page shows it as a run
// that read them from the start does, without a notice. Standard error told each failure once.
// The change is made in each place that changes a file.
TEST_F(UnsavedSettings, AFileMadeReadableWhileItRunsTakesTheNextChange) {
    if (geteuid() != 0) GTEST_SKIP() << "running the launcher as another user needs root";
    use_game_script(kFreePlayListing);
    const std::string data = sandbox_.data();
    // Two sets at home, where the chooser opens whether or not the stored one was read.
    const std::string stored = sandbox_.home() + "/vtrl.zip", chosen = sandbox_.home() + "/other.zip";
    write_text(stored, read_text(test_set_zip()));
    write_text(chosen, read_text(test_set_zip()));
    const std::string launcher_ini = "# mine\n[game]\nrom=" + stored + "\n[launcher]\npreset_chosen=1\n";
    // With a set beside the launcher, which it takes while launcher.ini names none (or is not
    // read).
    const std::string names_none = "# mine\n[launcher]\npreset_chosen=1\n";
    // The preset a new player starts on, which the page shows before either file reads, and a
    // key of the second player's.
    const std::string settings_ini = "# mine\n[features]\npreset=enhanced\n[keyboard2]\nup=I\n";
    const struct {
        const char* file;
        const char* script;   // after the wait
        std::string changed;  // the file afterwards; empty: as the run that read it left it
        std::string launcher{};  // launcher.ini at start; empty: launcher_ini, and no set beside
    } cases[] = {
        {"/launcher.ini", "urds", launcher_ini + "\n[video]\nfullscreen=1\n"},  // Full screen on
        {"/launcher.ini", "urds", "", names_none},  // ... with the set beside the launcher added
        {"/launcher.ini", "urdds", launcher_ini + "\n[audio]\nmuted=1\n"},  // Muted on
        // Space on Choose…: no system dialog here, the chooser on "..", down to other.zip.
        {"/launcher.ini", "ursds", "# mine\n[game]\nrom=" + chosen + "\n[launcher]\npreset_chosen=1\n"},
        {"/settings.ini", "1urdds", "# mine\n[features]\npreset=custom\nfree_play=0\n[keyboard2]\nup=I\n"},
        {"/settings.ini", "2urdss", ""},  // the first player's up key: Space
        {"/settings.ini", "2urrrs", ""},  // Back to the usual layout
    };
    for (const auto& c : cases) {
        const std::string& at_start = c.launcher.empty() ? launcher_ini : c.launcher;
        SCOPED_TRACE(c.script + std::string(" on ") + at_start);
        fs::remove_all(folder_ + "/rom");
        if (!c.launcher.empty()) fs::copy(test_set_folder(), folder_ + "/rom");
        write_text(data + "/launcher.ini", at_start);
        write_text(data + "/settings.ini", settings_ini);
        give_to_player(true, 0644);
        ASSERT_EQ(start(c.script, "readable", as_player()).finish().status, 0);
        const std::string changed = c.changed.empty() ? read_text(data + c.file) : c.changed;
        EXPECT_EQ(read_text(data + c.file), changed);
        EXPECT_NE(changed.find("# mine\n"), std::string::npos);

        write_text(data + "/launcher.ini", at_start);
        write_text(data + "/settings.ini", settings_ini);
        give_to_player(true, 0200);
        StartedProcess mended = start(std::string("w") + c.script, "mended", as_player());
        EXPECT_TRUE(mended.wait_for_error_output("--press: waiting for standard input to end\n"));
        set_files(kPlayer, 0644);
        const ProcessResult run = mended.finish();
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(read_text(data + c.file), changed);
        for (const char* name : {"/launcher.ini", "/settings.ini"})
            EXPECT_EQ(occurrences(run.error_output, kept(name)), 1u) << run.error_output;
        EXPECT_EQ(told(run.error_output), std::vector<std::string>{}) << run.error_output;
        EXPECT_TRUE(SamePictureOutside(picture("mended"), picture("readable"), {}));
    }
}

// Nobody writes them: each reads as an empty file at once and stays a FIFO.
TEST_F(UnsavedSettings, SettingsFilesThatAreFifosAreNotWaitedOn) {
    const std::string data = sandbox_.data();
    fs::create_directories(data);
    for (const char* name : {"/launcher.ini", "/settings.ini"}) ASSERT_EQ(mkfifo((data + name).c_str(), 0666), 0);
    const ProcessResult run = launch("", "fifos");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_TRUE(fs::exists(picture("fifos")));
    EXPECT_TRUE(fs::is_fifo(data + "/launcher.ini"));
    EXPECT_TRUE(fs::is_fifo(data + "/settings.ini"));
}

}  // namespace

// vtrl-launcher with settings it cannot save: the page where the change was made says so in
// its message place, and standard error tells each file's failure once, however many
// changes fail after it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/support/launcher_copy.h"
#include "launcher/support/same_picture.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

// The message's path and reason, which hold this run's folder: its words before them are
// compared.
const PictureBox kGameReason{386, 550, 960, 570};
const PictureBox kFeaturesReason{396, 192, 960, 212};
const PictureBox kControllersReason{386, 287, 960, 307};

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
};

TEST_F(UnsavedSettings, EachPageSaysSoAndStandardErrorTellsEachFileOnce) {
    // A game whose listing has one switch, for the Features page.
    use_game_script("#!/bin/sh\nprintf 'free_play\\tGame\\t2\\tFree play\\tStart works without a coin.\\n'\n");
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

}  // namespace

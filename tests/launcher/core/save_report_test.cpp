/*
 * Tests SaveReport, which saves an ini and reports failures. A failure's reason goes to standard
 * error once per spell of failures. It stays as failure() and as a "Not saved: …." notice until a
 * save succeeds. After a load that could not read the file, saves are refused so the file is kept.
 */
#include "launcher/core/save_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/support/sandbox.h"
#include "menu/ini/ini.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

TEST(SaveReport, TellsEachSpellOfFailuresOnceAndStandsUntilASaveWorks) {
    Sandbox sandbox;
    // A regular file where the settings' folder should be fails for root too.
    const std::string folder = sandbox.root() + "/saves";
    // The reason joins the settings path with the system's error text for a path through a regular
    // file.
    const std::string reason = "cannot write " + folder + "/settings.ini: Not a directory";
    ornast::Ini ini(folder + "/settings.ini");
    ini.set("features", "preset", "pure");
    const struct {
        bool blocked;
        std::string told;  // on standard error
    } saves[] = {
        {true, reason + "\n"},
        {true, ""},
        {false, ""},
        {true, reason + "\n"},
    };
    // One report serves all four saves, so their order matters. The first failure is printed, the
    // repeat is silent, a success clears it, and the next failure is printed again.
    SaveReport report;
    for (size_t i = 0; i < std::size(saves); ++i) {
        SCOPED_TRACE(i);
        // The folder is rebuilt each step; a blocked step puts an empty regular file in its place.
        fs::remove_all(folder);
        if (saves[i].blocked) write_text(folder, "");
        testing::internal::CaptureStderr();
        const bool saved = report.save(ini);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), saves[i].told);
        EXPECT_EQ(saved, !saves[i].blocked);
        EXPECT_EQ(report.failure(), saved ? "" : reason);
        // The notice is the reason wrapped in "Not saved: " and a final period.
        EXPECT_EQ(report.notice(), saved ? "" : "Not saved: " + reason + ".");
        if (saved) {
            EXPECT_EQ(read_text(folder + "/settings.ini"), "[features]\npreset=pure\n");
        }
    }
}

// A file there that could not be read (here: longer than a settings file can be) is not saved
// over, from its load on; told once, and over once it reads again.
TEST(SaveReport, AFileThatCouldNotBeReadStandsAsNotSavedUntilItReads) {
    Sandbox sandbox;
    const std::string path = sandbox.data() + "/settings.ini";
    write_text(path, "");
    // 64 MiB plus one byte gives a file the load reports as too large.
    fs::resize_file(path, (size_t(64) << 20) + 1);
    ornast::Ini ini(path);
    SaveReport report;
    const std::string kept = path + " could not be read (File too large); the file is kept as it is";
    testing::internal::CaptureStderr();
    ini.load();
    // loaded() must follow each load; it is how the report learns the file couldn't be read.
    report.loaded(ini);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kept + "\n");
    EXPECT_EQ(report.notice(), "Not saved: " + kept + ".");
    testing::internal::CaptureStderr();
    ini.set("features", "preset", "pure");
    // The refusal prints nothing, because it was already reported at load.
    EXPECT_FALSE(report.save(ini));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(report.notice(), "Not saved: " + kept + ".");
    // The file's size is unchanged, so it was not written over.
    EXPECT_EQ(fs::file_size(path), (size_t(64) << 20) + 1);

    // Once the file reads again, the next loaded() clears the notice and saving works.
    write_text(path, "[features]\npreset=custom\n");
    ini.load();
    report.loaded(ini);
    EXPECT_EQ(report.notice(), "");
    ini.set("features", "preset", "pure");
    EXPECT_TRUE(report.save(ini));
    EXPECT_EQ(read_text(path), "[features]\npreset=pure\n");
}

}  // namespace

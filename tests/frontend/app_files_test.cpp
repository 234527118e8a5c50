// Files a player points vtrl_app at that are not what the option writes: something other than
// an EEPROM file given to --eeprom is kept as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "frontend/runner.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::WriteFile;

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

apptest::ProcessResult RunApp(const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"--headless", "--rom", kSet, "--frames", "30"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return apptest::Run(VTRL_APP, arguments);
}

std::string KeptLine(const std::string& path, const std::string& what) {
    return "--eeprom: " + path + " " + what + "; the file is kept as it is and the EEPROM is not saved\n";
}

// The test program writes the EEPROM at start-up, so each run would save it at its end.
TEST(EepromFile, SomethingElseIsKeptAndSaidOnce) {
    testfiles::TempFolder folder;
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"set.zip", ReadFile(kSet)},
        {"notes.txt", "my notes\n"},
        {"cut.bin", std::string(64, '\x01')},
        {"long.bin", std::string(129, '\x01')},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path() + "/" + c.name;
        WriteFile(path, c.bytes);
        const apptest::ProcessResult result = RunApp({"--eeprom", path});
        EXPECT_EQ(result.exit_code, 0) << c.name;
        EXPECT_EQ(result.err, KeptLine(path, "is " + std::to_string(c.bytes.size()) + " bytes long, not 128"));
        EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 4);
}

// Missing when the game opened, something else by the end: kept all the same.
TEST(EepromFile, AFileThatAppearedDuringTheRunIsKept) {
    testfiles::TempFolder folder;
    port::Runner runner;
    runner.options.rom = kSet;
    runner.options.headless = true;
    runner.options.eeprom = folder.Path() + "/eeprom.bin";
    std::string message;
    ASSERT_TRUE(runner.Open(message)) << message;
    WriteFile(runner.options.eeprom, "appeared");
    runner.machine->eeprom.dirty = 1;
    testing::internal::CaptureStderr();
    runner.Finish();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), KeptLine(runner.options.eeprom, "is 8 bytes long, not 128"));
    EXPECT_EQ(ReadFile(runner.options.eeprom), "appeared");
}

}  // namespace

// Files a player points vtrl_app at that are not what the option writes: something other than
// an EEPROM file given to --eeprom, and device nodes and FIFOs given to the saves. None of them
// is replaced by a plain file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

mode_t NodeType(const std::string& path) {
    struct stat there {};
    return lstat(path.c_str(), &there) == 0 ? there.st_mode & S_IFMT : 0;
}

// The test program writes the EEPROM at start-up, so each run would save it at its end.
TEST(AppEepromFile, SomethingElseIsKeptAndSaidOnce) {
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
    // Said as the game opens, also when no frame runs and nothing would be saved.
    const std::string path = folder.Path() + "/notes.txt";
    EXPECT_EQ(RunApp({"--eeprom", path, "--keys", "0:p"}).err, KeptLine(path, "is 9 bytes long, not 128"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 4);
}

// Missing when the game opened, something else by the end: kept all the same.
TEST(AppEepromFile, AFileThatAppearedDuringTheRunIsKept) {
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

const std::string kNotRegular = " is not a regular file; the file is kept as it is and the EEPROM is not saved\n";

// What each save says about a target that is no file; empty: nothing.
struct SpecialCase {
    std::string option;
    std::string said_before_path;
    std::string said_after_path;
};

// Each option saving to `target` (and to a link to it): the node and the link are still there.
void ExpectNodeKept(const std::string& target, mode_t type, const std::vector<SpecialCase>& cases) {
    const std::string link = target + ".link";
    fs::create_symlink(target, link);
    for (const std::string& path : {target, link}) {
        for (const SpecialCase& c : cases) {
            SCOPED_TRACE(c.option + " " + path);
            const apptest::ProcessResult result = RunApp({c.option, path});
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.err, c.said_before_path.empty() ? "" : c.said_before_path + path + c.said_after_path);
            EXPECT_EQ(NodeType(target), type);
            EXPECT_EQ(NodeType(link), mode_t(S_IFLNK));
        }
    }
}

// The null device: what is written to it goes nowhere.
TEST(SpecialFiles, ACharacterDeviceIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
    testfiles::TempFolder folder;
    const std::string device = folder.Path() + "/null";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod is not allowed here: " << std::strerror(errno);
    ExpectNodeKept(device, S_IFCHR,
                   {{"--record", "", ""},
                    {"--audio-dump", "", ""},
                    {"--eeprom", "--eeprom: ", kNotRegular}});
}

// Nothing reads it: a save neither waits for a reader nor takes its place, and the EEPROM is
// not read from it.
TEST(SpecialFiles, AFifoWithoutAReaderIsRefusedAtOnce) {
    testfiles::TempFolder folder;
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const std::string refused = ": " + std::string(std::strerror(ENXIO)) + "\n";
    ExpectNodeKept(fifo, S_IFIFO,
                   {{"--record", "cannot write ", refused},
                    {"--audio-dump", "cannot write ", refused},
                    {"--eeprom", "--eeprom: ", kNotRegular}});
}

}  // namespace

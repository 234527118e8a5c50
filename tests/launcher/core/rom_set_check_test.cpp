/*
 * Tests the rom set check and the set finder. The bundled test set passes both as a zip and as a
 * folder. Sets broken in specific ways give a message that starts with the reason and ends with a
 * fixed tail naming the set the port needs. find_rom_set looks for a usable "rom" folder in the
 * launcher's folder and up to six folders above, nearest first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "board/romset/rom_set_description.h"
#include "launcher/core/rom_set_check.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

// Every "Not usable" message ends with this tail, whose leading ". " closes the reason before it.
const std::string kTail = std::string(". This port needs the set vtrl (") + kSetDescriptionText +
                          "). Other versions and regions of the game will not work.";

bool starts_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The test set's folder as links to its files, changed by `change` (given the new folder).
std::string linked_set(const Sandbox& sandbox, const std::function<void(const fs::path&)>& change) {
    const fs::path folder = fs::path(sandbox.root()) / "set";
    fs::create_directories(folder);
    for (const fs::directory_entry& file : fs::directory_iterator(test_set_folder())) {
        fs::create_symlink(file.path(), folder / file.path().filename());
    }
    change(folder);
    return folder.string();
}

TEST(RomSetCheck, TheTestSetIsUsableAsZipAndAsFolder) {
    for (const std::string& path : {test_set_zip(), test_set_folder()}) {
        const CheckResult result = check_rom_set(path);
        EXPECT_EQ(result.code, kSetUsable) << result.message;
        EXPECT_EQ(result.message, kSetDescriptionText);
    }
}

TEST(RomSetCheck, SaysWhyASetIsNotUsable) {
    struct Case {
        const char* name;
        std::function<std::string(const Sandbox&)> make;  // returns the path to check
        std::string reason_start;  // "" : "It isn't there any more."; PATH stands for the path
    };
    const Case cases[] = {
        {"empty path", [](const Sandbox&) { return std::string(); }, ""},
        {"deleted file",
         [](const Sandbox& s) {
             write_text(s.root() + "/gone.zip", "x");
             fs::remove(s.root() + "/gone.zip");
             return s.root() + "/gone.zip";
         },
         ""},
        {"one byte flipped",
         [](const Sandbox& s) {
             return linked_set(s, [](const fs::path& folder) {
                 const fs::path file = folder / "vtrl_p3.bin";
                 // The bytes are read through the link, and the link is removed before writing.
                 // Otherwise write_text would overwrite the shared test set file itself.
                 std::string bytes = read_text(fs::read_symlink(file).string());
                 bytes[100] = char(bytes[100] ^ 0x01);
                 fs::remove(file);
                 write_text(file.string(), bytes);
             });
         },
         "Not usable: vtrl_p3.bin is not the file this port is made from (CRC32 "},
        {"missing file",
         [](const Sandbox& s) { return linked_set(s, [](const fs::path& folder) { fs::remove(folder / "vtrl_s2.bin"); }); },
         "Not usable: missing file: "},
        {"not a zip",
         [](const Sandbox& s) {
             write_text(s.root() + "/vtrl.zip", "this is text\n");
             return s.root() + "/vtrl.zip";
         },
         "Not usable: PATH is not a zip file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const std::string path = c.make(sandbox);
        const CheckResult result = check_rom_set(path);
        EXPECT_EQ(result.code, kSetNotUsable);
        // An empty reason stands for a path that no longer exists, as with the empty path and the
        // deleted file.
        if (c.reason_start.empty()) {
            EXPECT_EQ(result.message, "It isn't there any more.");
        } else {
            std::string start = c.reason_start;
            // The first "PATH" is replaced with the checked path, so the not-a-zip reason names
            // the file.
            if (size_t at = start.find("PATH"); at != std::string::npos) start.replace(at, 4, path);
            EXPECT_TRUE(starts_with(result.message, start)) << result.message;
            EXPECT_TRUE(ends_with(result.message, kTail)) << result.message;
        }
    }
}

TEST(RomSetCheck, GraphicsFilesOfUnequalLengthAreNotUsable) {
    Sandbox sandbox;
    const std::string folder = sandbox.root() + "/small";
    // Every file is four bytes except g4, which has six, so only the graphics lengths differ.
    for (const char* name : {"p", "s", "q", "g1", "g2", "g3"}) write_text(folder + "/" + name, "abcd");
    write_text(folder + "/g4", "abcdef");
    // A description built here lets the check run on this tiny set. The four graphics names are
    // given space-separated in one string.
    const korvex::RomSetDescription description("p", "g1 g2 g3 g4", "s", "q", "small", "");
    const CheckResult result = check_rom_set_against(folder, description);
    EXPECT_EQ(result.code, kSetNotUsable);
    // The tail still names the port's own set from kSetDescriptionText, not the "small"
    // description passed in.
    EXPECT_EQ(result.message, "Not usable: graphics files of different sizes" + kTail);
}

// A folder `rom` holding the test set's zip, `levels` folders above `start`.
void place_rom_folder(const fs::path& start, int levels) {
    fs::path folder = start;
    // levels counts parents from start; 0 puts the rom folder in start itself.
    for (int i = 0; i < levels; ++i) folder = folder.parent_path();
    fs::create_directories(folder / "rom");
    fs::create_symlink(test_set_zip(), folder / "rom" / "vtrl.zip");
}

TEST(RomSetCheck, FinderLooksUpToSixFoldersAboveTheLauncher) {
    struct Case {
        std::vector<int> levels;  // where usable rom folders are
        int found;                // level expected, -1 for none
    };
    // With folders at 0 and 2, level 0 wins, so the nearest is taken. Level 6 is found but level 7
    // is not.
    const Case cases[] = {{{0, 2}, 0}, {{2}, 2}, {{6}, 6}, {{7}, -1}, {{}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        Sandbox sandbox;
        // Eight nested folders let level 7 still fall inside the sandbox.
        const fs::path launcher = fs::path(sandbox.root()) / "a/b/c/d/e/f/g/h";
        fs::create_directories(launcher);
        for (int level : c.levels) place_rom_folder(launcher, level);
        // A trailing separator, as SDL gives the base path.
        const std::string found = find_rom_set(launcher.string() + "/");
        if (c.found < 0) {
            EXPECT_EQ(found, "");
        } else {
            fs::path expected = launcher;
            for (int i = 0; i < c.found; ++i) expected = expected.parent_path();
            EXPECT_EQ(found, (expected / "rom").string());
        }
    }
}

TEST(RomSetCheck, FinderPassesOverUnusableRomFoldersAndRomFiles) {
    Sandbox sandbox;
    const fs::path launcher = fs::path(sandbox.root()) / "x/y/z";
    // Nearest first is an empty rom folder, then a rom file one level up, then the usable folder
    // two levels up. The finder must skip both of the first two.
    fs::create_directories(launcher / "rom");  // empty: not usable
    write_text((launcher.parent_path() / "rom").string(), "a file");
    place_rom_folder(launcher, 2);
    // This call passes a path with no trailing separator, unlike the previous test.
    EXPECT_EQ(find_rom_set(launcher), (launcher.parent_path().parent_path() / "rom").string());
}

}  // namespace

/*
 * Tests ornast's INI file, which keeps every line it loads. parse_section_line, parse_key_line,
 * trim and is_off read single lines. load splits bytes into lines, and get and set work on
 * sections that may repeat. save writes the lines to a temporary file beside the target and
 * renames it over the target, so a failed or interrupted save leaves the old file. The save tests
 * cover round trips, line ends, missing folders, a full disk simulated in a forked child,
 * failures, permissions, symbolic links and the removal of temporaries left by saves that died.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "common/temp_folder.h"
#include "menu/ini/atomic_file.h"
#include "menu/ini/ini.h"
#include "support/text_file.h"

namespace fs = std::filesystem;
using menutest::ReadText;
using menutest::WriteText;
using ornast::Ini;
using Lines = std::vector<std::string>;

namespace {

class IniFile : public ::testing::Test {
protected:
    // Names a file in the fixture's temporary folder, settings.ini by default.
    fs::path Path(const std::string& name = "settings.ini") const { return fs::path(dir_.Path()) / name; }

    // An Ini loaded from a file holding these lines, each ended by LF.
    Ini Loaded(const Lines& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        WriteText(Path(), text);
        Ini ini(Path());
        ini.load();
        return ini;
    }

    // Counts every entry in the folder, so a temporary file left behind by a save would raise the
    // count.
    size_t FilesInFolder() const {
        return size_t(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()));
    }

    testfiles::TempFolder dir_;
};

}  // namespace

TEST(IniText, LinesAreReadAsTheTextFormSays) {
    struct Case {
        std::string line;
        bool section;
        std::string name;
        bool key_line;
        std::string key, value;
    };
    // Section lines are checked first, so [a=b] is a section and never a key. Names, and both
    // sides of the first '=', are trimmed of blanks, tabs and CRs. A line with no '=', a lone [
    // and a line starting with # or ; after blanks are neither kind.
    const Case cases[] = {
        {"[video]", true, "video", false, "", ""},
        {"  [ video ]\t", true, "video", false, "", ""},
        {"[]", true, "", false, "", ""},
        {"[a=b]", true, "a=b", false, "", ""},
        {"[", false, "", false, "", ""},
        {"k = a=b", false, "", true, "k", "a=b"},
        {"  a = b  ", false, "", true, "a", "b"},
        {"k=v\r", false, "", true, "k", "v"},
        {"\tk\t=\t\r", false, "", true, "k", ""},
        {"=x", false, "", true, "", "x"},
        {"k\v=1", false, "", true, "k\v", "1"},  // only blanks, tabs and CRs are trimmed
        {"# k=1", false, "", false, "", ""},
        {"  # x=1", false, "", false, "", ""},
        {"; k=1", false, "", false, "", ""},
        {"k", false, "", false, "", ""},
        {"", false, "", false, "", ""},
        {" \t\r", false, "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The outputs start as unset so a stale value cannot pass; they are checked only when the
        // parse reports success.
        std::string name = "unset", key = "unset", value = "unset";
        EXPECT_EQ(ornast::parse_section_line(c.line, name), c.section);
        if (c.section) {
            EXPECT_EQ(name, c.name);
        }
        EXPECT_EQ(ornast::parse_key_line(c.line, key, value), c.key_line);
        if (c.key_line) {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(value, c.value);
        }
    }

    EXPECT_EQ(ornast::trim(" \t\r a b \r"), "a b");
    EXPECT_EQ(ornast::trim(" \t "), "");
    // trim leaves line feeds alone.
    EXPECT_EQ(ornast::trim("\na\n"), "\na\n");

    for (const char* word : {"0", "off", "false", "no"}) EXPECT_TRUE(ornast::is_off(word)) << word;
    // is_off matches whole words exactly, with case, and trims nothing.
    for (const char* word : {"", "Off", "NO", " 0", "00", "none", "1"}) EXPECT_FALSE(ornast::is_off(word)) << word;
}

TEST_F(IniFile, LoadSplitsAtLineFeedsAndDropsOneCarriageReturn) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // A final LF adds no empty line. One CR before each LF, or at the very end, is dropped, so two
    // CRs before an LF keep one. A NUL byte stays inside its line.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\r\n", {"a\r"}},
        {"\r", {""}},
        {std::string("k=\0x\n", 5), {std::string("k=\0x", 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        WriteText(Path(), c.bytes);
        Ini ini(Path());
        ini.load();
        EXPECT_EQ(ini.lines(), c.lines);
    }

    // A missing file loads as no lines, and get then gives an empty text.
    Ini missing(Path("missing.ini"));
    missing.load();
    EXPECT_TRUE(missing.lines().empty());
    EXPECT_EQ(missing.get("", ""), "");
}

TEST_F(IniFile, GetFindsTheFirstMatchingKeyOfTheSection) {
    struct Case {
        Lines lines;
        std::string section, key, value;
    };
    // get searches every block of the section in file order and takes the first match. Lines
    // before any header, and lines after [], belong to the section "". Sections and keys match
    // with case, and a bare k is no key line, so it gives "".
    const Case cases[] = {
        {{"[a]", "k=1", "[b]", "[a]", "k=2"}, "a", "k", "1"},
        {{"[a]", "k=1", "k=2"}, "a", "k", "1"},
        {{"[b]", "k=1", "[a]", "k=2"}, "a", "k", "2"},
        {{"k=top", "[a]", "k=1"}, "", "k", "top"},
        {{"[]", "k=empty"}, "", "k", "empty"},
        {{"[ a ]", " k = a=b "}, "a", "k", "a=b"},
        {{"[a]", "# k=1", "; k=2", "k"}, "a", "k", ""},
        {{"[a]", "K=1"}, "a", "k", ""},
        {{"[A]", "k=1"}, "a", "k", ""},
        {{"[a]", "k=1"}, "b", "k", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        EXPECT_EQ(Loaded(c.lines).get(c.section, c.key), c.value);
    }
}

TEST_F(IniFile, SetReplacesTheFirstKeyOrInsertsAfterTheSectionsLastLine) {
    struct Case {
        Lines before;
        std::string section, key, value;
        Lines after;
    };
    // A present key is replaced at its first occurrence and rewritten as key=value without its old
    // spacing; the value is not trimmed. A missing key goes after the last line of the section's
    // last block that has any line under its header, blank and comment lines included. If no block
    // has one, it goes right after the last header. A missing section is appended, after a blank
    // line unless the file is empty or already ends with one.
    const Case cases[] = {
        {{}, "s", "k", "v", {"[s]", "k=v"}},
        {{"x=1"}, "s", "k", "v", {"x=1", "", "[s]", "k=v"}},
        {{"x=1", ""}, "s", "k", "v", {"x=1", "", "[s]", "k=v"}},
        {{"[a]", "x=1", "", "[b]"}, "a", "y", "2", {"[a]", "x=1", "", "y=2", "[b]"}},
        {{"[a]", "[b]", "z=1"}, "a", "y", "2", {"[a]", "y=2", "[b]", "z=1"}},
        {{"[a]", "k=1", "k=2"}, "a", "k", "3", {"[a]", "k=3", "k=2"}},
        {{"[a]", "k=1", "[b]", "[a]", "k=2"}, "a", "k", "3", {"[a]", "k=3", "[b]", "[a]", "k=2"}},
        {{"[a]", "x=1", "[b]", "[a]", "y=1"}, "a", "z", "1", {"[a]", "x=1", "[b]", "[a]", "y=1", "z=1"}},
        {{"[a]", "x=1", "[b]", "[a]"}, "a", "z", "1", {"[a]", "x=1", "z=1", "[b]", "[a]"}},
        {{"[a]", "[b]", "[a]"}, "a", "z", "1", {"[a]", "[b]", "[a]", "z=1"}},
        {{"[a]", "# note", "[b]"}, "a", "k", "1", {"[a]", "# note", "k=1", "[b]"}},
        {{"top=1", "[a]"}, "", "k", "1", {"top=1", "k=1", "[a]"}},
        {{"[a]", "  k = 1 "}, "a", "k", "2", {"[a]", "k=2"}},
        {{"[A]", "k=1"}, "a", "k", "2", {"[A]", "k=1", "", "[a]", "k=2"}},
        {{"[a]"}, "a", "k", " x\t", {"[a]", "k= x\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        Ini ini = Loaded(c.before);
        EXPECT_TRUE(ini.set(c.section, c.key, c.value));
        EXPECT_EQ(ini.lines(), c.after);
    }
}

TEST_F(IniFile, SetRefusesTextsThatWouldAddLines) {
    const Lines before = {"[features]", "free_play=1"};
    // A CR or LF in the value, key or section would make new lines on save, so set returns false
    // and changes nothing.
    const std::string breaks[] = {"a\nb", "a\rb", "\n", "on\r"};
    for (const std::string& bad : breaks) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        Ini ini = Loaded(before);
        EXPECT_FALSE(ini.set("features", "free_play", bad));
        EXPECT_FALSE(ini.set("features", bad, "1"));
        EXPECT_FALSE(ini.set(bad, "free_play", "1"));
        EXPECT_EQ(ini.lines(), before);
    }
}

TEST_F(IniFile, UntouchedLinesSurviveALoadAndSaveByteForByte) {
    const std::string text =
        "# written by hand\n"
        "stray line\n"
        "\n"
        "[features]\n"
        "  preset = enhanced  \n"
        "; old=1\n"
        "unknown_key=whatever = it is\n"
        "[\n"
        "[keyboard1]\n"
        "up=W\n"
        "[features]\n"
        "run_ahead=1\n";
    WriteText(Path(), text);
    Ini ini(Path());
    ini.load();
    ASSERT_TRUE(ini.save());
    // Unchanged lines keep their spacing, the comments, the lone [ and the repeated [features]
    // block exactly.
    EXPECT_EQ(ReadText(Path()), text);

    // run_ahead sits only in the second [features] block, and set replaces it there.
    ini.set("features", "run_ahead", "2");
    ini.set("video", "fullscreen", "1");
    // The message starts non-empty so the test sees save clear it on success.
    std::string message = "unchanged";
    ASSERT_TRUE(ini.save(&message));
    EXPECT_EQ(message, "");
    std::string expected = text;
    // 11 is the length of "run_ahead=1"; the new section follows after a blank line.
    expected.replace(expected.find("run_ahead=1"), 11, "run_ahead=2");
    EXPECT_EQ(ReadText(Path()), expected + "\n[video]\nfullscreen=1\n");
}

TEST_F(IniFile, SaveWritesLineFeedsAndMakesMissingFolders) {
    // A CRLF file with no final line feed reads as usual and is saved with an LF after every line.
    WriteText(Path(), "[a]\r\nk=1\r\nlast");
    Ini crlf(Path());
    crlf.load();
    EXPECT_EQ(crlf.get("a", "k"), "1");
    ASSERT_TRUE(crlf.save());
    EXPECT_EQ(ReadText(Path()), "[a]\nk=1\nlast\n");

    Ini deep(Path("one/two/settings.ini"));
    deep.set("features", "preset", "pure");
    ASSERT_TRUE(deep.save());
    EXPECT_EQ(ReadText(Path("one/two/settings.ini")), "[features]\npreset=pure\n");
}

TEST_F(IniFile, SaveInterruptedBeforeTheRenameLeavesTheOldFile) {
    const std::string old_text = "[features]\npreset=enhanced\n";
    WriteText(Path(), old_text);
    {
        ornast::PendingFile pending;
        std::string message;
        // The new text sits in a temporary file in the target's folder while the target itself
        // stays untouched.
        ASSERT_TRUE(pending.write(Path(), "[features]\npreset=custom\n", message)) << message;
        EXPECT_EQ(ReadText(pending.temporary()), "[features]\npreset=custom\n");
        EXPECT_EQ(pending.temporary().parent_path(), Path().parent_path());
        // The program stops here: the old file is all a reader sees.
        Ini reader(Path());
        reader.load();
        EXPECT_EQ(reader.get("features", "preset"), "enhanced");
    }
    // Leaving the scope without finishing removed the temporary, so only the old file is left.
    EXPECT_EQ(ReadText(Path()), old_text);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(IniFile, SaveThatRunsOutOfRoomLeavesTheOldFile) {
    const std::string old_text = "[features]\npreset=enhanced\n";
    WriteText(Path(), old_text);
    Ini ini(Path());
    ini.load();
    // A 4096-byte value makes the file far larger than the child's 64-byte limit.
    ini.set("features", "help", std::string(4096, 'x'));

    // A child whose files may not grow past 64 bytes stands in for a full disk.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes an oversized write fail with File too large instead of killing
        // the child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string message;
        bool saved = ini.save(&message);
        // _exit skips atexit handlers and stdio flushing in the forked copy of the test runner.
        // Exit code 0 means the save failed with that message.
        _exit(!saved && message.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadText(Path()), old_text);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(IniFile, FailedSaveSaysSoAndLeavesNoTemporaryFile) {
    // The target's name is taken by a folder: the rename fails.
    fs::create_directory(Path("taken.ini"));
    WriteText(Path("taken.ini") / "inside", "kept");
    Ini ini(Path("taken.ini"));
    ini.set("features", "preset", "pure");
    std::string message;
    EXPECT_FALSE(ini.save(&message));
    // The message names the target, the folder's own file is untouched and the temporary is gone.
    EXPECT_NE(message.find("cannot write " + Path("taken.ini").string()), std::string::npos) << message;
    EXPECT_EQ(ReadText(Path("taken.ini") / "inside"), "kept");
    EXPECT_EQ(FilesInFolder(), 1u);

    // A file stands where a folder would have to be.
    WriteText(Path("plain"), "x");
    Ini blocked(Path("plain/settings.ini"));
    blocked.set("a", "k", "v");
    EXPECT_FALSE(blocked.save(&message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(ReadText(Path("plain")), "x");

    // No file name at all.
    Ini nameless("");
    nameless.set("a", "k", "v");
    EXPECT_FALSE(nameless.save());
}

TEST_F(IniFile, SaveKeepsTheFilesPermissionsAndLinks) {
    WriteText(Path("real.ini"), "[a]\nk=1\n");
    ASSERT_EQ(chmod(Path("real.ini").c_str(), 0640), 0);
    fs::create_symlink(Path("real.ini"), Path("link.ini"));

    Ini ini(Path("link.ini"));
    ini.load();
    ini.set("a", "k", "2");
    // Saving through the link writes the file it points to, keeps the link, and keeps 0640, which
    // is owner read-write and group read.
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadText(Path("real.ini")), "[a]\nk=2\n");
    EXPECT_EQ(fs::status(Path("real.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A save killed before its rename leaves NAME.<pid>.<n>.tmp behind: once they are ten minutes
// old, the next save of that file removes those whose process is gone and nothing else.
TEST_F(IniFile, SaveRemovesOldTemporaryFilesOfSavesThatDied) {
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // The child exits at once and is waited for, so its process id names a process that is gone.
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), live = std::to_string(getpid());
    // Names of the form NAME.<dead pid>.<digits>.tmp are removed.
    const std::vector<std::string> removed = {"settings.ini." + dead + ".0.tmp", "settings.ini." + dead + ".17.tmp"};
    // Each kept name breaks that form in one way: a live process id, a counter that is not digits,
    // no counter, text after .tmp, another file's name, or an extra dot.
    const std::vector<std::string> kept = {"settings.ini." + live + ".3.tmp", "settings.ini." + dead + ".x.tmp",
                                           "settings.ini." + dead + ".tmp",   "settings.ini." + dead + ".1.tmp~",
                                           "other.ini." + dead + ".1.tmp",    "settings.ini.." + dead + ".1.tmp"};
    // Eleven minutes is past the ten-minute age a temporary must reach.
    const auto eleven_minutes_ago = fs::file_time_type::clock::now() - std::chrono::minutes(11);
    for (const std::vector<std::string>* names : {&removed, &kept})
        for (const std::string& name : *names) {
            WriteText(Path(name), "half");
            fs::last_write_time(Path(name), eleven_minutes_ago);
        }

    Ini ini(Path());
    ini.set("a", "k", "v");
    ASSERT_TRUE(ini.save());
    for (const std::string& name : removed) EXPECT_FALSE(fs::exists(Path(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;
    // Only settings.ini and the kept names remain; the save's own temporary is gone too.
    EXPECT_EQ(FilesInFolder(), 1 + kept.size());
}

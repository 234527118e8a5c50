#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>

#include "launcher/core/desktop_entry.h"
#include "launcher/core/path_search.h"
#include "launcher/core/run_and_wait.h"
#include "launcher/core/steam_shortcuts.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using namespace launchertest;
using namespace std::chrono_literals;

namespace {

const char kPlayComment[] = "Play Vantorel";
const char kLauncherComment[] = "Game file, features and controllers for Vantorel";

std::string entry_text(const std::string& name, const std::string& comment, const std::string& exec,
                       const std::string& icon) {
    // The Icon line is written only when an icon path is given, as when no icon was installed.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nComment=" + comment + "\nExec=" + exec + "\n" +
           (icon.empty() ? "" : "Icon=" + icon + "\n") + "Terminal=false\nCategories=Game;\n";
}

// A stand-in for a Steam tool: appends its arguments to TOOL.log beside it and exits with
// the status given.
std::string place_tool(const Sandbox& sandbox, const std::string& name, int status) {
    const std::string log = sandbox.root() + "/" + name + ".log";
    // printf '%s\n' "$@" writes each argument on its own line. Appending lets several calls build
    // up in one log.
    write_executable(sandbox.bin() + "/" + name,
                     "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\nexit " + std::to_string(status) + "\n");
    return log;
}

TEST(FindOnPath, LooksInEachFolderOfPath) {
    Sandbox sandbox;
    write_text(sandbox.bin() + "/only-here", "");
    fs::create_directories(sandbox.bin() + "/a-folder");
    struct Case {
        const char* path;  // null: unset
        const char* name;
        bool found;
    };
    const std::string bin = sandbox.bin();
    const std::string odd = "::" + bin + ":";
    // Any entry in a PATH folder counts, a folder included. Empty PATH segments are passed over.
    // An empty PATH finds nothing. An unset PATH still finds sh but not the sandbox's bin entries.
    const Case cases[] = {
        {bin.c_str(), "only-here", true},  {bin.c_str(), "a-folder", true},  {bin.c_str(), "sh", false},
        {odd.c_str(), "only-here", true},  {"", "sh", false},                {"", "only-here", false},
        {nullptr, "sh", true},             {nullptr, "only-here", false},    {"/nowhere:/bin", "sh", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path ? c.path : "(unset)") + " " + c.name);
        sandbox.set_environment("PATH", c.path);
        EXPECT_EQ(find_on_path(c.name), c.found);
    }
}

TEST(RunAndWait, GivesTheExitStatusOrMinusOne) {
    Sandbox sandbox;
    // The tool exits with its first argument, or kills itself with SIGKILL when that argument is
    // "kill".
    write_executable(sandbox.bin() + "/tool", "#!/bin/sh\n[ \"$1\" = kill ] && kill -KILL $$\nexit \"$1\"\n");
    // Its output away from the test's, which the run would otherwise hold open after the limit.
    write_executable(sandbox.bin() + "/stuck", "#!/bin/sh\nexec /bin/sleep 5 >/dev/null 2>&1\n");
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    // -1 covers death by signal, a missing program, the stuck run cut off at the limit, and an
    // empty word list.
    const Case cases[] = {{{"tool", "0"}, 0},  {{"tool", "5"}, 5},   {{"tool", "kill"}, -1},
                          {{"missing-tool"}, -1}, {{"stuck"}, -1}, {{}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(run_and_wait(c.words, 300ms), c.status);
        // Staying under five seconds shows the 300 ms limit cut off stuck's five-second sleep.
        EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    }
}

TEST(DesktopEntry, ExecQuotesAndEscapesTheLauncherPath) {
    struct Case {
        std::string path;
        std::string exec;  // "" : refused
    };
    // The path is put in double quotes before the argument. Double quote, backtick, dollar and
    // backslash each get a backslash, and every backslash is then doubled again. For example, /a"b
    // becomes "/a\\"b" in the file. % becomes %%. Quotes, semicolons, spaces and ~ pass as they
    // are. Newline, tab and DEL are refused.
    const Case cases[] = {
        {"/opt/vtrl/vtrl-launcher", "\"/opt/vtrl/vtrl-launcher\" --play"},
        {"/home/me/My Games/vtrl-launcher", "\"/home/me/My Games/vtrl-launcher\" --play"},
        {"/a\"b", "\"/a\\\\\"b\" --play"},
        {"/a`b`", "\"/a\\\\`b\\\\`\" --play"},
        {"/$HOME/x", "\"/\\\\$HOME/x\" --play"},
        {"/a\\b", "\"/a\\\\\\\\b\" --play"},
        {"/100%/x%f", "\"/100%%/x%%f\" --play"},
        {"/it's;rm -rf ~", "\"/it's;rm -rf ~\" --play"},
        {"/a\nExec=evil", ""},
        {"/a\tb", ""},
        {"/a\x7f", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string exec;
        // For a refused path, only the false result is checked, not exec.
        EXPECT_EQ(desktop_exec_command(c.path, "--play", exec), !c.exec.empty());
        if (!c.exec.empty()) {
            EXPECT_EQ(exec, c.exec);
        }
    }
}

TEST(SteamShortcuts, UrlPercentEncodesEveryByteButTheUnreservedOnes) {
    // Only letters, digits and _ . ~ - stay as they are. "/" becomes %2F, a space %20, é's two
    // UTF-8 bytes %C3%A9, and % becomes %25, with upper-case hex digits.
    EXPECT_EQ(steam_add_url("/home/a b/Vtrl_1.~-x/\xc3\xa9%.desktop"),
              "steam://addnonsteamgame/%2Fhome%2Fa%20b%2FVtrl_1.~-x%2F%C3%A9%25.desktop");
}

TEST(SteamShortcuts, BothEntriesAreWrittenAndHandedToTheSteamOsTool) {
    Sandbox sandbox;
    // The space and "$1" in the launcher path test the Exec escaping in the written entries.
    const std::string launcher = sandbox.root() + "/Games/Vantorel $1/vtrl-launcher.AppImage";
    sandbox.set_environment("APPIMAGE", launcher.c_str());
    // vtrl.png under APPDIR is the picture copied to the icons folder.
    sandbox.set_environment("APPDIR", (sandbox.root() + "/appdir").c_str());
    write_text(sandbox.root() + "/appdir/vtrl.png", "picture");
    const std::string tool_log = place_tool(sandbox, "steamos-add-to-steam", 0);
    const std::string steam_log = place_tool(sandbox, "steam", 0);
    EXPECT_TRUE(steam_tools_present());

    std::string message;
    EXPECT_TRUE(add_to_steam(message));
    EXPECT_EQ(message,
              "Added \"Vantorel\" and \"Vantorel Launcher\" to Steam (Library, Non-Steam). If you move this file, add "
              "them again.");
    const std::string share = sandbox.home() + "/.local/share";
    const std::string icon = share + "/icons/vtrl.png";
    // In the file, "$1" becomes \\$1: the dollar is escaped and its backslash is then doubled.
    const std::string quoted = "\"" + sandbox.root() + "/Games/Vantorel \\\\$1/vtrl-launcher.AppImage\"";
    const std::string game_entry = share + "/applications/vtrl.desktop";
    const std::string launcher_entry = share + "/applications/vtrl-launcher.desktop";
    EXPECT_EQ(read_text(game_entry), entry_text("Vantorel", kPlayComment, quoted + " --play", icon));
    EXPECT_EQ(read_text(launcher_entry), entry_text("Vantorel Launcher", kLauncherComment, quoted, icon));
    EXPECT_EQ(read_text(icon), "picture");
    // The tool is called once per entry, game entry first, and the steam script is never called on
    // this route.
    EXPECT_EQ(read_lines(tool_log), (std::vector<std::string>{game_entry, launcher_entry}));
    EXPECT_FALSE(fs::exists(steam_log));
    // Exactly the two entries are written to the applications folder, nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(share + "/applications"), fs::directory_iterator()), 2);
}

TEST(SteamShortcuts, FailuresSayWhatWentWrong) {
    struct Case {
        const char* name;
        const char* home;
        const char* appimage;
        int tool_status;
        std::string message;
        size_t entries_written, entries_handed;
    };
    const std::string steam_refused =
        "Steam didn't take the shortcuts. Is Steam running? You can add vtrl.AppImage with Steam's \"Add a "
        "Non-Steam Game\" instead (launch option --play to skip the launcher).";
    // An unset or empty home, or a newline in APPIMAGE, fails before any entry is written. With
    // the tool failing, both entries are written but only the first is passed on, so add_to_steam
    // stops at the first refusal.
    const Case cases[] = {
        {"no home", nullptr, "/x/vtrl.AppImage", 0, "No home folder.", 0, 0},
        {"empty home", "", "/x/vtrl.AppImage", 0, "No home folder.", 0, 0},
        {"control character", "HOME", "/x/a\nb", 0, "The launcher's path holds characters a shortcut can't carry.", 0, 0},
        {"steam refuses", "HOME", "/x/vtrl.AppImage", 1, steam_refused, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        // "HOME" here means the sandbox's home folder; any other value is used as given, and null
        // unsets the variable.
        sandbox.set_environment("HOME", c.home && std::string(c.home) == "HOME" ? sandbox.home().c_str() : c.home);
        sandbox.set_environment("APPIMAGE", c.appimage);
        const std::string tool_log = place_tool(sandbox, "steamos-add-to-steam", c.tool_status);
        std::string message;
        EXPECT_FALSE(add_to_steam(message));
        EXPECT_EQ(message, c.message);
        const std::string applications = sandbox.home() + "/.local/share/applications";
        size_t written = 0;
        // exists() gives a bool, adding 1 for each entry written.
        for (const char* file : {"/vtrl.desktop", "/vtrl-launcher.desktop"}) written += fs::exists(applications + file);
        EXPECT_EQ(written, c.entries_written);
        EXPECT_EQ(read_lines(tool_log).size(), c.entries_handed);
    }
}

TEST(SteamShortcuts, WithoutAppImageTheShortcutsStartThisProgram) {
    Sandbox sandbox;
    // An empty APPIMAGE makes the launcher entry run this very program, taken from /proc/self/exe,
    // and the expected entry has no Icon line.
    sandbox.set_environment("APPIMAGE", "");
    place_tool(sandbox, "steamos-add-to-steam", 0);
    std::string message;
    EXPECT_TRUE(add_to_steam(message)) << message;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(read_text(sandbox.home() + "/.local/share/applications/vtrl-launcher.desktop"),
              entry_text("Vantorel Launcher", kLauncherComment, "\"" + self + "\"", ""));
}

TEST(SteamShortcuts, TheSteamRouteLeavesAMarkerAndPassesTheUrl) {
    Sandbox sandbox;
    const std::string steam_log = place_tool(sandbox, "steam", 0);
    const std::string entry = sandbox.root() + "/my shortcut.desktop";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> before;
        std::function<void(const std::string&)> check;
    };
    const std::string target = sandbox.root() + "/link-target";
    // hand_to_steam passes the entry's URL to steam and leaves a marker file. A missing marker is
    // created empty, an existing one keeps its content, and a link is not followed, so its target
    // is never created.
    const Case cases[] = {
        {"missing", [](const std::string&) {},
         [](const std::string& marker) { EXPECT_EQ(read_text(marker), ""); }},
        {"present", [](const std::string& marker) { write_text(marker, "kept"); },
         [](const std::string& marker) { EXPECT_EQ(read_text(marker), "kept"); }},
        {"a link", [&](const std::string& marker) { fs::create_symlink(target, marker); },
         [&](const std::string&) { EXPECT_FALSE(fs::exists(target)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string marker = sandbox.root() + "/marker-" + c.name;
        c.before(marker);
        EXPECT_TRUE(hand_to_steam(entry, marker));
        c.check(marker);
        // The steam log's last line must be the entry's add URL on every case.
        EXPECT_EQ(read_lines(steam_log).back(), steam_add_url(entry));
    }
}

}  // namespace

// App in process, on a temporary data folder: the first-run preset, the stored set, choosing
// a set by path, dialog or drop, and the in-app chooser's start.
#include "launcher/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "launcher/core/rom_set_check.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

// Reads one key back through a fresh Ini loaded from disk, so the checks see what was saved rather
// than what App holds in memory. The last first-run case expects a missing file or key to read as
// an empty string.
std::string stored(const Sandbox& sandbox, const char* file, const char* section, const char* key) {
    ornast::Ini ini(sandbox.data() + "/" + file);
    ini.load();
    return ini.get(section, key);
}

// With no files, the preset becomes enhanced. A preset already in settings.ini stays, even without
// the launcher's mark. Once launcher.ini holds preset_chosen=1, nothing is written, so a missing
// preset stays empty. Every case ends with the mark at 1.
TEST(AppStart, FirstRunChoosesEnhancedOnceAndKeepsAPresetThePlayerNamed) {
    const struct {
        const char* settings;  // settings.ini before the start, or null for none
        const char* launcher;  // launcher.ini before the start, or null for none
        const char* preset;    // the preset after it
    } cases[] = {
        {nullptr, nullptr, "enhanced"},
        {"[features]\npreset=custom\n", nullptr, "custom"},
        {"[features]\npreset=pure\n", "[launcher]\npreset_chosen=1\n", "pure"},
        {nullptr, "[launcher]\npreset_chosen=1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // Each case gets its own sandbox, so the files of one start never reach the next.
        Sandbox sandbox;
        if (c.settings) write_text(sandbox.data() + "/settings.ini", c.settings);
        if (c.launcher) write_text(sandbox.data() + "/launcher.ini", c.launcher);
        App app(nullptr);
        EXPECT_EQ(stored(sandbox, "settings.ini", "features", "preset"), c.preset);
        EXPECT_EQ(stored(sandbox, "launcher.ini", "launcher", "preset_chosen"), "1");
        // App's in-memory settings must agree with the file after the constructor.
        EXPECT_EQ(app.settings_ini.get("features", "preset"), c.preset);
    }
}

// launcher.ini is rewritten before each App is built, because the constructor reads the stored set
// and checks it at once.
TEST(AppStart, TheStoredSetIsCheckedAndAGoneOneKeepsItsPathAndMessage) {
    Sandbox sandbox;
    const std::string gone = sandbox.root() + "/gone.zip";
    for (const std::string& path : {test_set_zip(), gone}) {
        write_text(sandbox.data() + "/launcher.ini", "[game]\nrom=" + path + "\n");
        App app(nullptr);
        EXPECT_EQ(app.rom_set_path, path);
        // A vanished file is still kept as rom_set_path, with kSetNotUsable and its own message.
        EXPECT_EQ(app.check_code, path == gone ? kSetNotUsable : kSetUsable);
        EXPECT_EQ(app.check_message, path == gone ? "It isn't there any more." : kSetDescriptionText);
    }
}

// use_game_file stores the path in launcher.ini whatever the check says: a damaged or deleted set
// is stored too, and only the code and message differ.
TEST(AppRomSet, UseGameFileStoresTheAbsolutePathAtOnceAndChecksIt) {
    Sandbox sandbox;
    const std::string damaged = sandbox.home() + "/vtrl.zip";
    // The first 3000 bytes of the test set make a file that exists but fails the check, which
    // gives the "Not usable: " case.
    write_text(damaged, read_text(test_set_zip()).substr(0, 3000));
    const struct {
        std::string path;
        int code;
        std::string message_start;
    } cases[] = {
        {test_set_zip(), kSetUsable, kSetDescriptionText},
        {damaged, kSetNotUsable, "Not usable: "},
        {sandbox.root() + "/deleted.zip", kSetNotUsable, "It isn't there any more."},
    };
    App app(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        app.use_game_file(c.path);
        EXPECT_EQ(app.rom_set_path, c.path);
        EXPECT_EQ(stored(sandbox, "launcher.ini", "game", "rom"), c.path);
        EXPECT_EQ(app.check_code, c.code);
        // rfind at position 0 checks that the message starts with the expected text. The reason
        // that follows "Not usable: " is left open.
        EXPECT_EQ(app.check_message.rfind(c.message_start, 0), 0u) << app.check_message;
    }

    // A relative path is kept against the launcher's working folder: the game runs elsewhere.
    const fs::path before = fs::current_path();
    // In the home folder, "vtrl.zip" names the damaged file. The working folder is restored before
    // the check.
    fs::current_path(sandbox.home());
    app.use_game_file("vtrl.zip");
    fs::current_path(before);
    // The relative name is stored as the full path it had from the working folder at the time of
    // the call.
    EXPECT_EQ(stored(sandbox, "launcher.ini", "game", "rom"), damaged);
}

// A chosen name holding a carriage return or line feed anywhere, or ending in a space or tab, is
// refused. rom_set_path, the check and launcher.ini stay as they were, and only
// refused_set_message tells why. A carriage return at the end counts as a line break, not a blank.
TEST(AppRomSet, APathLauncherIniCannotHoldIsNotTakenAndTheStoredSetStays) {
    Sandbox sandbox;
    const std::string refused = sandbox.home() + "/a\nb.zip";
    // The refused file really exists, so the refusal comes from the name alone.
    write_text(refused, read_text(test_set_zip()));
    const std::string line_break =
        "Not taken: a name with a line break can't be stored. Rename it, or choose another.";
    // launcher.ini would give the path back without the blank: another path.
    const std::string blank_end =
        "Not taken: a name that ends with a space or a tab can't be stored. Rename it, or choose another.";
    for (const char* name : {"/vtrl.zip ", "/set\t", "/b.zip\r"})
        write_text(sandbox.home() + name, read_text(test_set_zip()));
    const struct {
        std::string stored;  // before the choice
        std::string chosen;
        int code;  // the stored set's check
        // A reference is enough here, because both messages outlive the table.
        const std::string& said;
    } cases[] = {
        {test_set_zip(), refused, kSetUsable, line_break},
        {"", refused, kSetNotUsable, line_break},
        {test_set_zip(), sandbox.home() + "/a\rb.zip", kSetUsable, line_break},
        {test_set_zip(), sandbox.home() + "/b.zip\r", kSetUsable, line_break},
        {test_set_zip(), sandbox.home() + "/vtrl.zip ", kSetUsable, blank_end},
        {"", sandbox.home() + "/set\t", kSetNotUsable, blank_end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        write_text(sandbox.data() + "/launcher.ini", "[game]\nrom=" + c.stored + "\n");
        // App is built after launcher.ini is written, so the stored set is checked before the
        // choice. An empty stored set checks as kSetNotUsable.
        App app(nullptr);
        const std::string message = app.check_message;
        app.use_game_file(c.chosen);
        EXPECT_EQ(app.rom_set_path, c.stored);
        EXPECT_EQ(app.check_code, c.code);
        // The message from before the call must be unchanged: a refusal leaves the stored set's
        // check alone.
        EXPECT_EQ(app.check_message, message);
        EXPECT_EQ(stored(sandbox, "launcher.ini", "game", "rom"), c.stored);
        EXPECT_EQ(app.refused_set_message, c.said);
        // The next path that is taken ends the message.
        app.use_game_file(test_set_zip());
        // A path that is taken clears the refusal and replaces the stored path.
        EXPECT_EQ(app.refused_set_message, "");
        EXPECT_EQ(stored(sandbox, "launcher.ini", "game", "rom"), test_set_zip());
    }
}

// Inside its folder, a name that begins with a blank is held whole: it is taken.
TEST(AppRomSet, ANameBeginningWithABlankIsTaken) {
    Sandbox sandbox;
    // Only trailing blanks are refused. A leading blank is stored and read back whole.
    const std::string path = sandbox.home() + "/ vtrl.zip";
    write_text(path, read_text(test_set_zip()));
    App app(nullptr);
    app.use_game_file(path);
    EXPECT_EQ(app.refused_set_message, "");
    EXPECT_EQ(app.check_code, kSetUsable);
    EXPECT_EQ(stored(sandbox, "launcher.ini", "game", "rom"), path);
}

TEST(AppRomSet, ADroppedFileIsTheSetAndShowsTheGamePage) {
    Sandbox sandbox;
    // Only the event subsystem is started; it is what SDL_PushEvent and SDL_PollEvent need.
    ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
    App app(nullptr);
    // Starting on page 2 shows that the drop switches the app to the game page, 0.
    app.page = 2;
    const std::string path = test_set_zip();
    SDL_Event drop{};
    drop.type = SDL_EVENT_DROP_FILE;
    // The event points into the buffer of path, which lives until the end of the test, past
    // polling.
    drop.drop.data = path.c_str();
    ASSERT_TRUE(SDL_PushEvent(&drop)) << SDL_GetError();
    SDL_Event event{};
    bool consumed = false;
    while (SDL_PollEvent(&event)) consumed = app.handle_event(event) || consumed;
    SDL_Quit();
    // consumed is OR'd over every polled event, so it is true if handle_event used any of them.
    EXPECT_TRUE(consumed);
    EXPECT_EQ(app.page, 0);
    EXPECT_EQ(app.rom_set_path, path);
    EXPECT_EQ(app.check_code, kSetUsable);
    EXPECT_EQ(stored(sandbox, "launcher.ini", "game", "rom"), path);
}

// Each change saves to one file. While the data folder is a plain file, that save fails and only
// that file's report holds the error. The next successful save clears it.
TEST(AppSaves, AChangeThatCannotBeSavedIsToldForItsFileUntilASaveWorks) {
    Sandbox sandbox;
    App app(nullptr);
    // The profile's first switch stands for any switch; set_switch saves to launcher.ini.
    const GameSwitch& full_screen = app.profile->switches.at(0);
    const struct {
        const char* what;
        std::function<void()> change;
        // These are references to App's own reports, so failure() is read live after each change.
        const SaveReport& report;  // of the file the change goes to
        const SaveReport& other;
        const char* file;
    } cases[] = {
        {"a switch", [&] { app.set_switch(full_screen, true); }, app.launcher_ini_saves,
         app.settings_ini_saves, "launcher.ini"},
        {"a set", [&] { app.use_game_file(test_set_zip()); }, app.launcher_ini_saves,
         app.settings_ini_saves, "launcher.ini"},
        {"a binding", [&] { app.assign_binding(0, false, 0, SDL_SCANCODE_W, {}); },
         app.settings_ini_saves, app.launcher_ini_saves, "settings.ini"},
    };
    const std::string data = sandbox.data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        // A regular file in the data folder's place makes the write fail with "Not a directory",
        // even for root, whom permissions alone would not stop.
        write_text(data, "");  // fails for root too
        c.change();
        EXPECT_EQ(c.report.failure(), "cannot write " + data + "/" + c.file + ": Not a directory");
        EXPECT_EQ(c.other.failure(), "");
        fs::remove(data);
        // With the blocking file removed, the same change is made again and its save must succeed.
        c.change();
        EXPECT_EQ(c.report.failure(), "");
    }
}

// The chooser opens in the stored set's folder when that folder exists, and otherwise in home. It
// lists that folder and raises both flags.
TEST(AppChooser, OpensInTheSetsFolderElseAtHome) {
    Sandbox sandbox;
    const std::string sets = sandbox.home() + "/sets";
    write_text(sets + "/vtrl.zip", read_text(test_set_zip()));
    fs::create_directories(sandbox.home() + "/more");
    App app(nullptr);
    // A set in a vanished folder falls back to home, like no set at all. Home lists only its two
    // folders, since it holds no zip.
    const struct {
        std::string set;
        std::string folder;
        std::vector<ChooserEntry> entries;
    } cases[] = {
        {sets + "/vtrl.zip", sets, {{"vtrl.zip", false}}},
        {sandbox.root() + "/gone/vtrl.zip", sandbox.home(), {{"more", true}, {"sets", true}}},
        {"", sandbox.home(), {{"more", true}, {"sets", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        app.rom_set_path = c.set;
        // Both flags are cleared before each call, so the checks show that this call set them.
        app.chooser_open_request = app.chooser_list_changed = false;
        app.open_file_chooser();
        EXPECT_EQ(app.chooser_folder, c.folder);
        // The entries are compared as whole vectors, so both their order and the folder flag
        // count.
        EXPECT_EQ(app.chooser_entries, c.entries);
        EXPECT_TRUE(app.chooser_open_request);
        EXPECT_TRUE(app.chooser_list_changed);
    }
}

}  // namespace

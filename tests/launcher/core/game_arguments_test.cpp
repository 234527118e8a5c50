/*
 * Tests how the launcher's ini becomes the game's command line. The line is a fixed
 * rom/eeprom/settings head, plus "--fullscreen" and "--mute" when their keys are set. The stored
 * rom path is made absolute against the current folder at call time, and a stored value too long
 * to be a path is read as no set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "launcher/core/game_arguments.h"
#include "launcher/support/sandbox.h"
#include "menu/ini/ini.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

TEST(GameArguments, FollowLauncherIniInTheirOrder) {
    const std::string rom = "/sets/vtrl.zip";
    // With the data folder "/d", the eeprom file is "/d/saves/eeprom.bin" and the settings file is
    // "/d/settings.ini". The rom word is the stored path unchanged, since it is already absolute.
    const std::vector<std::string> base{"--rom", rom, "--eeprom", "/d/saves/eeprom.bin", "--settings", "/d/settings.ini"};
    struct Case {
        const char* ini;
        std::vector<std::string> tail;
    };
    // Only a value of 1 under the matching section adds a flag. "yes", "on" and "11" add nothing.
    // So do keys placed under the other section. A value of " 1 " with spaces still counts.
    const Case cases[] = {
        {"[video]\nfullscreen=1\n[audio]\nmuted=1\n", {"--fullscreen", "--mute"}},
        {"[video]\nfullscreen=1\n", {"--fullscreen"}},
        {"[audio]\nmuted=1\n", {"--mute"}},
        {"[video]\nfullscreen=0\n[audio]\nmuted=0\n", {}},
        {"[video]\nfullscreen=yes\n[audio]\nmuted=on\n", {}},
        {"[video]\nfullscreen= 1 \n[audio]\nmuted=11\n", {"--fullscreen"}},
        {"[audio]\nfullscreen=1\n[video]\nmuted=1\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        Sandbox sandbox;
        const std::string path = sandbox.root() + "/launcher.ini";
        // The [game] section is written first, so each case's sections follow it in the same file.
        write_text(path, std::string("[game]\nrom=") + rom + "\n" + c.ini);
        ornast::Ini ini(path);
        ini.load();
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(arguments_for(ini, "/d"), expected);
    }
}

TEST(GameArguments, TheSetPathHoldsFromTheGamesWorkingFolder) {
    Sandbox sandbox;
    ornast::Ini ini(sandbox.root() + "/launcher.ini");
    // Index 1 is the word after "--rom". With nothing stored it is the empty string, not an error.
    EXPECT_EQ(arguments_for(ini, "/d")[1], "");  // nothing stored

    ini.set("game", "rom", "sets/vtrl.zip");
    const fs::path before = fs::current_path();
    // A relative stored path is resolved against the current folder when arguments_for runs. The
    // folder is restored before checking, so a failed check doesn't leave the process in the
    // sandbox.
    fs::current_path(sandbox.root());
    const std::vector<std::string> arguments = arguments_for(ini, "/d");
    fs::current_path(before);
    EXPECT_EQ(arguments[1], sandbox.root() + "/sets/vtrl.zip");
}

TEST(GameArguments, AStoredValueTooLongForAPathIsNoSet) {
    // "/" + longest.substr(1) is PATH_MAX - 1 characters and is kept. "/" + longest is PATH_MAX
    // characters and gives no set, which leaves room for the terminating null.
    const std::string longest(PATH_MAX - 1, 'a');
    const struct {
        std::string value, set;
    } cases[] = {
        {"", ""},
        {"/sets/vtrl.zip", "/sets/vtrl.zip"},
        {"/" + longest.substr(1), "/" + longest.substr(1)},
        {"/" + longest, ""},
        {"/" + std::string(120000, 'a'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.size());
        // The ini is never loaded or saved here; set() only changes it in memory.
        ornast::Ini ini("launcher.ini");
        ini.set("game", "rom", c.value);
        EXPECT_EQ(stored_rom_set(ini), c.set);
    }
}

}  // namespace

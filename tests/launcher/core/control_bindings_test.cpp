// The bindings the Controllers page edits: the exchange rules, the reset, what the slots
// show, and settings.ini written and read back.
#include "launcher/core/control_bindings.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include <string>
#include <vector>

#include "launcher/support/sandbox.h"

using namespace launchertest;
using port::PadBinding;

namespace {

// Every test here uses port::DefaultControls, the table whose defaults defaults() fills in.
const port::ControlsTable& table() { return port::DefaultControls(); }

// These are the rows of the default table used here, by their index within one player.
enum Control { kUp = 0, kDown = 1, kLp = 4, kMp = 5, kLk = 7, kHk = 9 };
// A gamepad binding holds a button or a trigger axis, with -1 in the other field; -1 in both is an
// empty slot.
constexpr PadBinding kNoPad{-1, -1};
constexpr PadBinding kSouth{SDL_GAMEPAD_BUTTON_SOUTH, -1};
constexpr PadBinding kDpadUp{SDL_GAMEPAD_BUTTON_DPAD_UP, -1};
constexpr PadBinding kRightTrigger{-1, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER};

ControlBindings defaults() {
    ControlBindings bindings;
    port::FillBindings(bindings, table());
    return bindings;
}

// Compares every player's keys and pads slot by slot, naming the player and slot on failure.
void expect_same(const ControlBindings& got, const ControlBindings& want, const std::string& what) {
    for (int p = 0; p < ControlBindings::kPlayers; ++p)
        for (int c = 0; c < ControlBindings::kSlots; ++c) {
            EXPECT_EQ(got.keys[p][c], want.keys[p][c]) << what << ": player " << p << " key " << c;
            EXPECT_EQ(got.pads[p][c], want.pads[p][c]) << what << ": player " << p << " pad " << c;
        }
}

// One binding given, and what it does to the rest of the table.
struct Change {
    int player;
    bool gamepad;
    int control;
    int32_t key;
    PadBinding pad;
};

// Writes a Change straight into the table, without the exchange rules, to build the expected
// result.
void apply(ControlBindings& bindings, const Change& c) {
    if (c.gamepad)
        bindings.pads[c.player][c.control] = c.pad;
    else
        bindings.keys[c.player][c.control] = c.key;
}

// Within one player, a taken key or button is swapped with the control's old one. Here S was
// player 1's medium punch, so up takes S and medium punch takes the up arrow. A key taken from the
// other player leaves that player's slot at 0. Giving a control what it already has, or nothing,
// changes nothing else.
TEST(ControlBindings, AKeyOrButtonInUseIsExchangedWithinThePlayerAndTakenFromTheOther) {
    const struct {
        const char* what;
        Change given;
        std::vector<Change> also;
    } cases[] = {
        {"player 1's S for up", {0, false, kUp, SDL_SCANCODE_S, {}}, {{0, false, kMp, SDL_SCANCODE_UP, {}}}},
        {"the key it has", {0, false, kUp, SDL_SCANCODE_UP, {}}, {}},
        {"player 1's A for player 2", {1, false, kLp, SDL_SCANCODE_A, {}}, {{0, false, kLp, 0, {}}}},
        // Player 2's free slots all hold 0: clearing one exchanges nothing.
        {"no key", {1, false, kUp, 0, {}}, {}},
        {"a free key", {0, false, kDown, SDL_SCANCODE_SPACE, {}}, {}},
        {"the south button for up", {0, true, kUp, 0, kSouth}, {{0, true, kLk, 0, kDpadUp}}},
        {"player 2's pad", {1, true, kUp, 0, kSouth}, {{1, true, kLk, 0, kDpadUp}}},
        {"the trigger it has", {0, true, kHk, 0, kRightTrigger}, {}},
        {"no button", {0, true, kUp, 0, kNoPad}, {}},
    };
    for (const auto& c : cases) {
        ControlBindings got = defaults();
        if (c.given.gamepad)
            assign_pad(got, table(), c.given.player, c.given.control, c.given.pad);
        else
            assign_key(got, table(), c.given.player, c.given.control, c.given.key);
        ControlBindings want = defaults();
        apply(want, c.given);
        // The expected table is the defaults plus the given change, then every listed side effect.
        for (const Change& change : c.also) apply(want, change);
        expect_same(got, want, c.what);
    }
    // A button cleared from one control is not handed to another that has none.
    ControlBindings cleared = defaults();
    // Clearing up and then down leaves both empty: an empty binding is never handed over in
    // exchange.
    assign_pad(cleared, table(), 0, kUp, kNoPad);
    assign_pad(cleared, table(), 0, kDown, kNoPad);
    EXPECT_EQ(cleared.pads[0][kUp], kNoPad);
    EXPECT_EQ(cleared.pads[0][kDown], kNoPad);
}

// Player 1 gets every default back, its up key and light punch pad included. Player 2's up, set to
// player 1's default arrow, returns to what defaults() gives it. Its own Q and south button stay,
// although player 1's light kick holds south by default: pads are not taken across players.
TEST(ControlBindings, ResetGivesThePlayerItsDefaultsAndClearsTheOthersClashingKeys) {
    ControlBindings bindings = defaults();
    bindings.keys[0][kUp] = SDL_SCANCODE_W;
    bindings.pads[0][kLp] = kNoPad;
    bindings.keys[1][kUp] = SDL_SCANCODE_UP;  // player 1's default
    bindings.keys[1][kLp] = SDL_SCANCODE_Q;
    bindings.pads[1][kLp] = kSouth;
    reset_player_bindings(bindings, table(), 0);

    ControlBindings want = defaults();
    want.keys[1][kLp] = SDL_SCANCODE_Q;
    want.pads[1][kLp] = kSouth;
    expect_same(bindings, want, "reset");
}

TEST(ControlBindings, SlotsShowNamesInWords) {
    const struct {
        int32_t key;
        const char* shown;
    } keys[] = {{0, "Not set"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_RETURN2, "Return"},
                {400, "scancode 400"}};
    // Key 0 reads "Not set", RETURN2 shows "Return", and 400, which has no name, shows as
    // "scancode 400".
    for (const auto& c : keys) EXPECT_EQ(key_slot_text(c.key), c.shown) << c.key;
    const struct {
        PadBinding pad;
        const char* shown;
    } pads[] = {{kSouth, "A / Cross (bottom)"},
                {kRightTrigger, "Right trigger"},
                {{SDL_GAMEPAD_BUTTON_BACK, -1}, "Back / Select"},
                {kNoPad, "Not set"},
                {{SDL_GAMEPAD_BUTTON_MISC1, -1}, "misc1"}};
    // A button without its own words shows a lower-case name, as misc1 does.
    for (const auto& c : pads) EXPECT_EQ(pad_slot_text(c.pad), c.shown) << c.pad.button << " " << c.pad.axis;
}

// A file holding one control reads as the defaults with that one changed; written again it
// holds all 48 entries, sections in player order, and reads back as what was written, keys
// that SDL has no name of their own for included.
TEST(ControlBindings, WrittenBindingsReadBackWithAllFortyEightEntries) {
    Sandbox sandbox;
    const std::string path = sandbox.data() + "/settings.ini";
    // The file holds one features entry and one keyboard entry; reading fills every other slot
    // from the defaults.
    write_text(path, "[features]\npreset=pure\n[keyboard1]\nup=W\n");
    ControlBindings bindings = read_control_bindings(path, table());
    ControlBindings want = defaults();
    want.keys[0][kUp] = SDL_SCANCODE_W;
    expect_same(bindings, want, "read");

    bindings.keys[0][kDown] = SDL_SCANCODE_RETURN2;
    bindings.keys[1][kLp] = 400;
    bindings.pads[1][kHk] = {-1, SDL_GAMEPAD_AXIS_LEFT_TRIGGER};
    bindings.pads[0][kMp] = kNoPad;
    ornast::Ini ini(path);
    ini.load();
    // write_control_bindings works on the loaded Ini, which keeps the features section; the file
    // changes only at save().
    write_control_bindings(ini, bindings, table());
    ASSERT_TRUE(ini.save());
    expect_same(read_control_bindings(path, table()), bindings, "read back");

    std::vector<std::string> sections;
    int entries = 0;
    // Counts key lines outside features. 48 entries over four sections means 12 controls in each.
    for (const std::string& line : read_lines(path)) {
        std::string name, key, value;
        // sections is never empty at a key line, because the file begins with [features].
        if (ornast::parse_section_line(line, name)) sections.push_back(name);
        else if (ornast::parse_key_line(line, key, value) && sections.back() != "features") ++entries;
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"features", "keyboard1", "gamepad1", "keyboard2", "gamepad2"}));
    EXPECT_EQ(entries, 48);
    ini.load();
    // Keys such as RETURN2 are stored by number, while their slot shows a word.
    EXPECT_EQ(ini.get("keyboard1", "down"), "scancode 158");
    EXPECT_EQ(ini.get("keyboard2", "lp"), "scancode 400");
    // Player 2's empty up slot and player 1's cleared pad are both written as "none".
    EXPECT_EQ(ini.get("keyboard2", "up"), "none");
    EXPECT_EQ(ini.get("gamepad1", "mp"), "none");
    EXPECT_EQ(ini.get("gamepad2", "hk"), "lefttrigger");
    EXPECT_EQ(ini.get("features", "preset"), "pure");
}

}  // namespace

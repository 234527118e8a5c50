/*
 * Fills the one GameProfile the launcher uses. It holds the page texts, the zip file filter and
 * the launcher.ini key of the ROM path. It also holds the check, find and argument-building
 * functions, the mute flag, the single full-screen switch, the controls table and the help rows.
 * game_profile builds it once in a function-local static, which C++ initializes thread-safely on
 * the first call, and every caller shares that instance.
 */
#include "launcher/core/game_profile.h"

#include "launcher/core/game_arguments.h"

namespace {

GameProfile make_profile() {
    GameProfile profile;
    profile.subtitle = "native port";
    profile.features_title = "Features";
    profile.show_presets = true;
    profile.preset_word = "in the arcade";
    profile.rom_set_heading = "ROM SET";
    // Starting with std::string makes the + chain join strings rather than add to a char array's
    // address; kSetDescriptionText is spliced in so the set reads the same here as in check
    // messages.
    profile.intro = std::string("Choose your own copy of the game: the arcade ROM set vtrl (") + kSetDescriptionText +
                    "). Only this version works. It stays where it is: the launcher only reads it.\n\n"
                    "While playing, Esc or F1 on the keyboard, or the left stick's click (or Start and Select "
                    "together) on a gamepad, opens the in-game menu: training mode and the other modes, save "
                    "states, speed, and every feature.";
    profile.no_set_text = "None chosen. Drop vtrl.zip or its folder here, or choose the zip.";
    profile.not_set_up_message =
        "The game isn't set up yet. Open the launcher (without --play) once to choose your ROM set.";
    profile.file_filter = {"ROM set (zip)", "zip"};
    // stored_rom_set reads the set's path from this key in section game.
    profile.ini_key = "rom";
    // play_game calls check without a null test, so this pointer and the find and build_arguments
    // pointers must stay set.
    profile.check = check_rom_set;
    profile.find = find_rom_set;
    profile.build_arguments = build_game_arguments;
    profile.mute_option = "--mute";
    // The switch test in arguments_for admits only keys listed here, and build_game_arguments asks
    // for "fullscreen", so the two spellings must agree.
    profile.switches = {{"fullscreen", "Full screen", "F11 switches while playing."}};
    // Stores the address of the table DefaultControls returns; the profile does not own it.
    profile.controls = &port::DefaultControls();
    profile.help_heading = "WHILE PLAYING";
    profile.help = {
        {"Keys",
         "Esc, F1, the left stick's click, or Start and Select together: the in-game menu (training mode and "
         "the other modes, save states, coin, cheats, quit)   P / O: stop, one frame on   - / =: speed   "
         "Backspace: start over (training)   F5 / F9: save and load a state   F6 / F7: slot   F2: operator's "
         "test switch   F11: full screen. On a gamepad: right stick's click stops the game and starts it "
         "again, left trigger goes on a frame while it is stopped, left shoulder starts over. (A key or "
         "button given to the game above does only that.)"}};
    return profile;
}

}  // namespace

const GameProfile& game_profile() {
    static const GameProfile profile = make_profile();
    return profile;
}

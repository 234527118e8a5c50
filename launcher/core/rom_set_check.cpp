/*
 * Decides whether a path holds the ROM set this port runs by loading it fully into a scratch
 * RomSet that is then discarded. The outcome becomes a CheckResult with a message the player
 * reads. find_rom_set walks up from a start folder and tries a rom subfolder at each level with
 * the same check.
 */
#include "launcher/core/rom_set_check.h"

#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"

namespace fs = std::filesystem;

const char kSetDescriptionText[] = "Vantorel, World, first revision";

namespace {

constexpr int kFindSteps = 8;

bool entry_exists(const std::string& path) {
    std::error_code error;
    // The empty path is tested first; an error from exists, such as missing permission, counts as
    // not there.
    return !path.empty() && fs::exists(path, error) && !error;
}

}  // namespace

CheckResult check_rom_set_against(const std::string& path, const korvex::RomSetDescription& description) {
    CheckResult result;
    // CheckResult starts at code 2, so this early return reports not usable.
    if (!entry_exists(path)) {
        result.message = "It isn't there any more.";
        return result;
    }
    korvex::RomSet scratch;
    std::string error;
    if (korvex::LoadRomSet(path, description, scratch, error)) {
        result.code = kSetUsable;
        result.message = kSetDescriptionText;
    } else {
        // LoadRomSet's own error text goes in the middle of the sentence.
        result.message = "Not usable: " + error + ". This port needs the set vtrl (" + kSetDescriptionText +
                         "). Other versions and regions of the game will not work.";
    }
    return result;
}

CheckResult check_rom_set(const std::string& path) { return check_rom_set_against(path, korvex::GameSetDescription()); }

std::string find_rom_set(const fs::path& start) {
    fs::path folder = start;
    // Starting from /a/b/c, it tries /a/b/c/rom, /a/b/rom, /a/rom and /rom, and then stops because
    // the parent of / is / again.
    for (int step = 0; step < kFindSteps; ++step) {
        if (folder.empty()) return {};
        const fs::path candidate = folder / "rom";
        std::error_code error;
        if (fs::is_directory(candidate, error) && check_rom_set(candidate.string()).code == kSetUsable) {
            return candidate.string();
        }
        fs::path parent = folder.parent_path();
        // The parent_path of a root is the root itself, which ends the walk before the step limit.
        if (parent == folder) return {};
        folder = parent;
    }
    return {};
}

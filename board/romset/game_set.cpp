/*
 * Builds the set's description from the set table's constants, parsing the file lists on every
 * call.
 */
#include "board/romset/game_set.h"

#include <string>

#include "set_table.h"

namespace korvex {

RomSetDescription GameSetDescription() {
    return RomSetDescription(kSetProgramFiles, kSetGraphicsFiles, kSetSoundFiles, kSetSampleFiles,
                             std::string(kSetName), std::string(kSetParentName));
}

}  // namespace korvex

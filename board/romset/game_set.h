#pragma once
#include "board/romset/rom_set_description.h"

namespace korvex {

// The set this build of the game is made from, as both the game and the launcher check it.
RomSetDescription GameSetDescription();

}  // namespace korvex

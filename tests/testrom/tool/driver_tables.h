#pragma once
#include <string>

namespace testrom {

// The tables the hand-written sound driver reads from the sound program, as z80asm macros, one
// per table (the program places each at its address): equal-tempered pitch with note 60 at
// rate 0x1000, and simple volume, envelope, LFO and tuning curves.
std::string DriverTablesSource();

}  // namespace testrom

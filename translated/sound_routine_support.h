#pragma once
// What generated sound routines use: the Z80 context with its support routines, and the fatal
// stop for a wrong entry.
#include "sound/z80.h"
#include "translated/block_lookup.h"

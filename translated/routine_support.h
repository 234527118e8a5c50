#pragma once
// What generated 68000 routines use: the context, the fatal stop for a wrong entry, the memory
// paths and the shared flag pieces.
#include "board/m68k.h"
#include "translated/block_lookup.h"
#include "translated/condition_flags.h"
#include "translated/memory_access.h"

#pragma once
// What generated 68000 routines use: the context, the fatal stop for a wrong entry and the
// memory paths.
#include "board/m68k.h"
#include "translated/block_lookup.h"
#include "translated/memory_access.h"

#pragma once
#include <cstdint>

namespace korvex {

struct M68K;

// Run modes of both processors; any other value runs as blocks.
enum RunMode : uint32_t { kRunInterp = 0, kRunBlocks = 1, kRunNative = 2, kRunCheck = 3 };

// Advances the 68000 until its cycle counter reaches the target.
void RunM68K(M68K& context, uint64_t target, uint32_t mode);

[[noreturn]] void FatalNoCheckBuild(const void* context, uint64_t target);

}  // namespace korvex

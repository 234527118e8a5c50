#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "set_layout.h"

namespace testrom {

// Bank marker: byte b at the start of the sound CPU's bank window for bank b.
inline constexpr size_t kBankWindow = 0x8000;
inline constexpr size_t kBankStep = 0x4000;

// Builds the whole set from the assembled 68000 program (big-endian, from address 0) and the
// Z80 program (from address 0). Every file ends with a 16-byte label naming it, so that no
// two files are alike.
bool BuildTestSet(const std::vector<uint8_t>& program, const std::vector<uint8_t>& sound, TestSet& set,
                  std::string& error);

}  // namespace testrom

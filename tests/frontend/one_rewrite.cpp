// Linked into a copy of the game program for its tests: one rewrite of the test set's
// check_multiplier that stores a product one too high (a rewrite that is wrong on purpose).
#include <cstdint>

#include "board/m68k.h"
#include "testrom_symbols.h"
#include "translated/rewrite_registry.h"

namespace {

constexpr uint32_t kProduct = 0x1234u * 0x5678u + 1;  // PRODUCT at 0xFF0038, big-endian

const bool registered = [] {
    korvex::AddRewrite(testrom_symbols::check_multiplier, "check_multiplier", [](korvex::M68K& c) {
        c.d[0] = kProduct;
        for (int k = 0; k < 4; ++k) c.work_ram[0x38 + k] = uint8_t(kProduct >> (24 - 8 * k));
    }, korvex::kCheckSkipFlags, 0);
    return true;
}();

}  // namespace

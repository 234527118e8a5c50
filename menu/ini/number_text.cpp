/*
 * Converts decimal text to an int by clamping strtol's long result into the int range.
 */
#include "menu/ini/number_text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ornast {

int read_int(const char* text) {
    return int(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

}  // namespace ornast

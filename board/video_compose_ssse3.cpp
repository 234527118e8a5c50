// The line composed with SSSE3 byte shuffles. Only this file's own functions are built for SSSE3
// (headers come first, outside the target region); the board calls them only when the processor
// has it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/sprite_bands.h"
#include "board/video.h"
#include "board/video_pens.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("ssse3"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("ssse3")
#endif

#include "board/video_compose.h"
#include "board/video_compose_shuffled.h"

namespace korvex::video_compose {

namespace {

void ComposeInTarget(const LineInputs& in, bool bordered, uint32_t* destination) {
    ComposeWithShuffles<false>(in, bordered, destination);
}

}  // namespace

}  // namespace korvex::video_compose

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace korvex::video_compose {

bool ComposeLineShuffled(const LineInputs& in, bool bordered, uint32_t* destination) {
    static const bool has_shuffles = __builtin_cpu_supports("ssse3");
    if (!has_shuffles) return false;
    ComposeInTarget(in, bordered, destination);
    return true;
}

}  // namespace korvex::video_compose

#else

#include "board/video_compose.h"

namespace korvex::video_compose {

bool ComposeLineShuffled(const LineInputs&, bool, uint32_t*) { return false; }

}  // namespace korvex::video_compose

#endif

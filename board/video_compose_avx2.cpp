// The line composed with byte shuffles and blends, built for AVX2 (three-operand forms of the
// same steps). Only this file's own functions are built for AVX2 (headers come first, outside the
// target region); the board calls them only when the processor has it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/sprite_bands.h"
#include "board/video.h"
#include "board/video_pens.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "board/video_compose.h"
#include "board/video_compose_shuffled.h"

namespace korvex::video_compose {

namespace {

void ComposeInTarget(const LineInputs& in, bool bordered, uint32_t* destination) {
    ComposeWithShuffles<true>(in, bordered, destination);
}

}  // namespace

}  // namespace korvex::video_compose

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace korvex::video_compose {

bool ComposeLineBlended(const LineInputs& in, bool bordered, uint32_t* destination) {
    static const bool has_blends = __builtin_cpu_supports("avx2");
    if (!has_blends) return false;
    ComposeInTarget(in, bordered, destination);
    return true;
}

}  // namespace korvex::video_compose

#else

#include "board/video_compose.h"

namespace korvex::video_compose {

bool ComposeLineBlended(const LineInputs&, bool, uint32_t*) { return false; }

}  // namespace korvex::video_compose

#endif

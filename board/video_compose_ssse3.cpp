// The line composed with SSSE3 byte shuffles: one shuffle per colour byte looks up 16 pixels'
// colours in their palette's planes. Only this file's own functions are built for SSSE3 (headers
// come first, outside the target region); the board calls them only when the processor has it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/sprite_bands.h"
#include "board/video.h"
#include "board/video_pens.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("ssse3"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("ssse3")
#endif

#include "board/video_compose.h"

namespace korvex::video_compose {

namespace {

struct ShuffledPixels {
    // `width` (even) pixels of the line in `colour`, and the first `count` marks 0 (room up to
    // the next multiple of 16).
    static void Clear(uint32_t* line, int width, uint32_t colour, uint8_t* marks, int count) {
        const __m128i four = _mm_set1_epi32(int(colour)), zero = _mm_setzero_si128();
        __m128i* to = reinterpret_cast<__m128i*>(line);
        int x = 0;
        for (; x + 16 <= width; x += 16, to += 4) {
            _mm_storeu_si128(to, four);
            _mm_storeu_si128(to + 1, four);
            _mm_storeu_si128(to + 2, four);
            _mm_storeu_si128(to + 3, four);
        }
        for (; x + 4 <= width; x += 4) _mm_storeu_si128(to++, four);
        if (x < width) _mm_storel_epi64(to, four);
        for (int m = 0; m < count; m += 16) _mm_store_si128(reinterpret_cast<__m128i*>(marks + m), zero);
    }

    // No mark of the first `width` (even) is 0.
    static bool AllMarked(const uint8_t* marks, int width) {
        const __m128i zero = _mm_setzero_si128();
        __m128i empty = zero;
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            empty = _mm_or_si128(empty, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(marks + x)), zero));
        }
        if (_mm_movemask_epi8(empty) != 0) return false;
        for (; x < width; ++x) {
            if (marks[x] == 0) return false;
        }
        return true;
    }

    // kPixels (8 or 16) pens as placed, lanes past kPixels zero.
    template <int kPixels>
    static __m128i LoadPens(const uint64_t* groups, bool flip_x) {
        static constexpr int8_t kOrders[2][2][16] = {
            {{0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1},
             {7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1, -1}},
            {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
             {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        };
        const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kOrders[kPixels / 16][flip_x]));
        const __m128i pens = kPixels == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups))
                                           : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(groups));
        return _mm_shuffle_epi8(pens, order);
    }

    template <int kPixels>
    static __m128i LoadCover(const uint8_t* cover) {
        return kPixels == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover))
                             : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover));
    }

    template <int kPixels>
    static void StoreCover(uint8_t* cover, __m128i value) {
        if constexpr (kPixels == 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cover), value);
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(cover), value);
        }
    }

    // Four colours into out[0 .. 3] where their lanes of `mask` are set.
    static void BlendFour(uint32_t* out, __m128i colours, __m128i mask) {
        __m128i* to = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(to, _mm_or_si128(_mm_andnot_si128(mask, _mm_loadu_si128(to)), _mm_and_si128(mask, colours)));
    }

    // Colours of the pens where `keep` is set (lane bits `bits`) into out[0 .. kPixels - 1], four
    // at a time in named values (an array of them would go through memory).
    template <int kPixels>
    static void PutColours(__m128i pens, __m128i keep, int bits, const Video::PalettePlanes& planes, uint32_t* out) {
        const __m128i* plane = reinterpret_cast<const __m128i*>(planes.bytes);
        const __m128i red = _mm_shuffle_epi8(_mm_load_si128(plane), pens);
        const __m128i green = _mm_shuffle_epi8(_mm_load_si128(plane + 1), pens);
        const __m128i blue = _mm_shuffle_epi8(_mm_load_si128(plane + 2), pens);
        const __m128i top = _mm_shuffle_epi8(_mm_load_si128(plane + 3), pens);
        const __m128i low_rg = _mm_unpacklo_epi8(red, green), low_bt = _mm_unpacklo_epi8(blue, top);
        const __m128i high_rg = _mm_unpackhi_epi8(red, green), high_bt = _mm_unpackhi_epi8(blue, top);
        const __m128i c0 = _mm_unpacklo_epi16(low_rg, low_bt), c1 = _mm_unpackhi_epi16(low_rg, low_bt);
        const __m128i c2 = _mm_unpacklo_epi16(high_rg, high_bt), c3 = _mm_unpackhi_epi16(high_rg, high_bt);
        __m128i* to = reinterpret_cast<__m128i*>(out);
        if (bits == (1 << kPixels) - 1) {
            _mm_storeu_si128(to, c0);
            _mm_storeu_si128(to + 1, c1);
            if constexpr (kPixels == 16) {
                _mm_storeu_si128(to + 2, c2);
                _mm_storeu_si128(to + 3, c3);
            }
            return;
        }
        // A lane's mask widened to its colour: bytes doubled, then words doubled.
        const __m128i keep_low = _mm_unpacklo_epi8(keep, keep);
        BlendFour(out, c0, _mm_unpacklo_epi16(keep_low, keep_low));
        BlendFour(out + 4, c1, _mm_unpackhi_epi16(keep_low, keep_low));
        if constexpr (kPixels == 16) {
            const __m128i keep_high = _mm_unpackhi_epi8(keep, keep);
            BlendFour(out + 8, c2, _mm_unpacklo_epi16(keep_high, keep_high));
            BlendFour(out + 12, c3, _mm_unpackhi_epi16(keep_high, keep_high));
        }
    }

    template <int kPixels>
    static void LayUnder(const uint64_t* groups, bool flip_x, const LineInputs& in, int palette, uint32_t* out,
                         uint8_t* cover, uint8_t mark) {
        const __m128i pens = LoadPens<kPixels>(groups, flip_x);
        const __m128i under = LoadCover<kPixels>(cover);
        const __m128i keep = _mm_andnot_si128(_mm_cmpeq_epi8(pens, _mm_set1_epi8(video_pens::kTransparentPen)),
                                              _mm_cmpeq_epi8(under, _mm_setzero_si128()));
        const int bits = _mm_movemask_epi8(keep) & ((1 << kPixels) - 1);
        if (bits == 0) return;
        StoreCover<kPixels>(cover, _mm_or_si128(under, _mm_and_si128(keep, _mm_set1_epi8(int8_t(mark)))));
        PutColours<kPixels>(pens, keep, bits, in.planes[palette], out);
    }

    static void PlaceSprite(const uint64_t* groups, bool flip_x, const LineInputs& in, int palette, int8_t threshold,
                            uint32_t* out, uint8_t* cover) {
        const __m128i pens = LoadPens<16>(groups, flip_x);
        const __m128i clear = _mm_cmpeq_epi8(pens, _mm_set1_epi8(video_pens::kTransparentPen));
        if (_mm_movemask_epi8(clear) == 0xFFFF) return;
        const __m128i under = LoadCover<16>(cover);
        const __m128i unseen = _mm_or_si128(clear, _mm_cmpgt_epi8(under, _mm_set1_epi8(threshold)));
        const __m128i covered = _mm_andnot_si128(clear, _mm_set1_epi8(video_pens::kSpriteCover));
        StoreCover<16>(cover, _mm_or_si128(_mm_and_si128(clear, under), covered));
        const int bits = ~_mm_movemask_epi8(unseen) & 0xFFFF;
        if (bits == 0) return;
        PutColours<16>(pens, _mm_xor_si128(unseen, _mm_set1_epi8(-1)), bits, in.planes[palette], out);
    }
};

void ComposeShuffled(const LineInputs& in, bool bordered, uint32_t* destination) {
    if (bordered) {
        ComposeLine<true, ShuffledPixels>(in, destination);
    } else {
        ComposeLine<false, ShuffledPixels>(in, destination);
    }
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
    ComposeShuffled(in, bordered, destination);
    return true;
}

}  // namespace korvex::video_compose

#else

#include "board/video_compose.h"

namespace korvex::video_compose {

bool ComposeLineShuffled(const LineInputs&, bool, uint32_t*) { return false; }

}  // namespace korvex::video_compose

#endif

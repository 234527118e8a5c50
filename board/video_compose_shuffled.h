// The line composed with byte shuffles, built for one x86-64 instruction set: one shuffle per
// colour byte looks up 16 pixels' colours in their palette's planes. With VTRL_COMPOSE_WIDE (AVX2),
// eight pixels' colours are instead picked at once from the palette's 16 colours held in two
// 32-byte values, and merged into the line with blends.
//
// A file that includes this (once) defines first VTRL_COMPOSE_ISA (the instruction set, a string),
// VTRL_COMPOSE_WIDE (true or false) and VTRL_COMPOSE_FUNCTION (the name of the function it gets,
// which composes a line as ComposeLineShuffled does). Only the functions in the target region are
// built for the instruction set (headers the region does not own come before it); the board calls
// them only when the processor has it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "board/sprite_bands.h"
#include "board/video.h"
#include "board/video_pens.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define VTRL_COMPOSE_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define VTRL_COMPOSE_TARGET(isa) VTRL_COMPOSE_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
VTRL_COMPOSE_TARGET(VTRL_COMPOSE_ISA)
#else
#define VTRL_COMPOSE_TARGET(isa) VTRL_COMPOSE_PRAGMA(GCC target(isa))
#pragma GCC push_options
VTRL_COMPOSE_TARGET(VTRL_COMPOSE_ISA)
#endif

#include "board/video_compose.h"

namespace korvex::video_compose {

namespace {

struct ShuffledPixels {
    static constexpr bool kWide = VTRL_COMPOSE_WIDE;

    // The line's `width` (even) pixels from `out` on in `colour` (room up to the next multiple of 8)
    // and the marks of the line and its margins from `marks` on 0 (up to the next multiple of 32).
    // The base width is done in full, without a loop; only a border is counted.
    static void Clear(uint32_t* out, uint8_t* marks, int width, uint32_t colour) {
        constexpr int kBaseMarks = kMargin + Video::kBaseWidth + kMargin;
        if constexpr (kWide) {
            const __m256i eight = _mm256_set1_epi32(int(colour));
            __m256i zero = _mm256_setzero_si256();
            // Hidden from the compiler, so that the marks are not cleared by a string instruction,
            // slow to start for a few hundred bytes.
#if VTRL_COMPOSE_WIDE
            __asm__("" : "+x"(zero));  // (a 32-byte operand only where the build has AVX2)
#endif
            __m256i* to = reinterpret_cast<__m256i*>(out);
#pragma GCC unroll 64
            for (int k = 0; k < Video::kBaseWidth / 8; ++k) _mm256_store_si256(to + k, eight);
            for (int x = Video::kBaseWidth; x < width; x += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(out + x), eight);
            __m256i* mark = reinterpret_cast<__m256i*>(marks);
#pragma GCC unroll 64
            for (int k = 0; k < kBaseMarks / 32; ++k) _mm256_store_si256(mark + k, zero);
            for (int x = kBaseMarks; x < kMargin + width + kMargin; x += 32) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(marks + x), zero);
            }
        } else {
            const __m128i four = _mm_set1_epi32(int(colour)), zero = _mm_setzero_si128();
            __m128i* to = reinterpret_cast<__m128i*>(out);
#pragma GCC unroll 128
            for (int k = 0; k < Video::kBaseWidth / 4; ++k) _mm_store_si128(to + k, four);
            for (int x = Video::kBaseWidth; x < width; x += 4) _mm_store_si128(reinterpret_cast<__m128i*>(out + x), four);
            __m128i* mark = reinterpret_cast<__m128i*>(marks);
#pragma GCC unroll 64
            for (int k = 0; k < kBaseMarks / 16; ++k) _mm_store_si128(mark + k, zero);
            for (int x = kBaseMarks; x < kMargin + width + kMargin; x += 16) {
                _mm_store_si128(reinterpret_cast<__m128i*>(marks + x), zero);
            }
        }
    }

    // The line's `width` (even) pixels from the copy it was composed in: the base width in full,
    // then a border.
    static void CopyOut(uint32_t* destination, const uint32_t* pixels, int width) {
        if constexpr (kWide) {
            const __m256i* from = reinterpret_cast<const __m256i*>(pixels);
            __m256i* to = reinterpret_cast<__m256i*>(destination);
#pragma GCC unroll 64
            for (int k = 0; k < Video::kBaseWidth / 8; ++k) _mm256_storeu_si256(to + k, _mm256_load_si256(from + k));
        } else {
            const __m128i* from = reinterpret_cast<const __m128i*>(pixels);
            __m128i* to = reinterpret_cast<__m128i*>(destination);
#pragma GCC unroll 128
            for (int k = 0; k < Video::kBaseWidth / 4; ++k) _mm_storeu_si128(to + k, _mm_load_si128(from + k));
        }
        int x = Video::kBaseWidth;
        for (; x + 4 <= width; x += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + x),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(pixels + x)));
        }
        if (x < width) _mm_storel_epi64(reinterpret_cast<__m128i*>(destination + x), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + x)));
    }

    // No mark of the first `width` (even) is 0: the lowest mark of 64 at a time, stopping at
    // the first batch that holds a 0.
    static bool AllMarked(const uint8_t* marks, int width) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i* at = reinterpret_cast<const __m128i*>(marks);
        int x = 0;
        for (; x + 64 <= width; x += 64, at += 4) {
            const __m128i lowest = _mm_min_epu8(_mm_min_epu8(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                                _mm_min_epu8(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(lowest, zero)) != 0) return false;
        }
        for (; x < width; ++x) {
            if (marks[x] == 0) return false;
        }
        return true;
    }

    // No mark of cover[0 .. kPixels - 1] (8, 16 or 32) is 0.
    template <int kPixels>
    static bool AllCovered(const uint8_t* cover) {
        const __m128i* at = reinterpret_cast<const __m128i*>(cover);
        __m128i lowest;
        if constexpr (kPixels == 8) {
            lowest = _mm_loadl_epi64(at);
            lowest = _mm_unpacklo_epi64(lowest, lowest);
        } else if constexpr (kPixels == 16) {
            lowest = _mm_loadu_si128(at);
        } else {
            lowest = _mm_min_epu8(_mm_loadu_si128(at), _mm_loadu_si128(at + 1));
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi8(lowest, _mm_setzero_si128())) == 0;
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

    // The colours of eight pens (the low eight bytes of `pens`) into out[0 .. 7] where their bytes
    // of `keep` are set (all where `all`), from the palette's colours 0-7 and 8-15.
    static void PutEightWide(__m128i pens, __m128i keep, bool all, __m256i low, __m256i high, uint32_t* out) {
        const __m256i index = _mm256_cvtepu8_epi32(pens);
        // Pens 8-15 have bit 3 set: shifted to the sign bit, it picks from the high colours.
        const __m256 colours = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, index)),
                                                _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, index)),
                                                _mm256_castsi256_ps(_mm256_slli_epi32(index, 28)));
        __m256i* to = reinterpret_cast<__m256i*>(out);
        if (all) {
            _mm256_storeu_si256(to, _mm256_castps_si256(colours));
            return;
        }
        _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), _mm256_castps_si256(colours),
                                                   _mm256_cvtepi8_epi32(keep)));
    }

    // Colours of the pens where `keep` is set (lane bits `bits`) into out[0 .. kPixels - 1]: eight
    // at a time wide, else four at a time in named values (an array of them would go through
    // memory).
    template <int kPixels>
    static void PutColours(__m128i pens, __m128i keep, int bits, const LineInputs& in, size_t palette, uint32_t* out) {
        constexpr int kAll = (1 << kPixels) - 1;
        if constexpr (kWide) {
            const __m256i* colours = reinterpret_cast<const __m256i*>(in.palette + 16 * palette);
            const __m256i low = _mm256_loadu_si256(colours), high = _mm256_loadu_si256(colours + 1);
            PutEightWide(pens, keep, (bits & 0xFF) == 0xFF, low, high, out);
            if constexpr (kPixels == 16) {
                PutEightWide(_mm_unpackhi_epi64(pens, pens), _mm_unpackhi_epi64(keep, keep), bits >> 8 == 0xFF, low,
                             high, out + 8);
            }
            return;
        }
        const Video::PalettePlanes& planes = in.planes[palette];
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
        if (bits == kAll) {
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

    // Without kBehind every pixel under the batch is empty, and its marks are not read.
    template <int kPixels, bool kBehind>
    static void LayUnder(const uint64_t* groups, bool flip_x, const LineInputs& in, size_t palette, uint32_t* out,
                         uint8_t* cover, uint8_t mark) {
        const __m128i pens = LoadPens<kPixels>(groups, flip_x);
        const __m128i clear = _mm_cmpeq_epi8(pens, _mm_set1_epi8(video_pens::kTransparentPen));
        if constexpr (kWide) {
            // Every pen is stored, without a branch: behind a slot blended into the pixels still
            // empty, else over empty pixels only, where the transparent pen may take the
            // background colour (colour 15, lane 7 of the high colours).
            static_assert(video_pens::kTransparentPen == 15);
            const __m128i marks = _mm_set1_epi8(int8_t(mark));
            const __m256i* colours = reinterpret_cast<const __m256i*>(in.palette + 16 * palette);
            const __m256i low = _mm256_loadu_si256(colours);
            __m256i high = _mm256_loadu_si256(colours + 1);
            __m128i keep = _mm_setzero_si128();  // read only behind a slot
            if constexpr (kBehind) {
                const __m128i under = LoadCover<kPixels>(cover);
                keep = _mm_andnot_si128(clear, _mm_cmpeq_epi8(under, _mm_setzero_si128()));
                StoreCover<kPixels>(cover, _mm_or_si128(under, _mm_and_si128(keep, marks)));
            } else {
                StoreCover<kPixels>(cover, _mm_andnot_si128(clear, marks));
                high = _mm256_blend_epi32(high, _mm256_set1_epi32(int(in.palette[Video::kNoPixel])), 0x80);
            }
            PutEightWide(pens, keep, !kBehind, low, high, out);
            if constexpr (kPixels == 16) {
                PutEightWide(_mm_unpackhi_epi64(pens, pens), _mm_unpackhi_epi64(keep, keep), !kBehind, low, high, out + 8);
            }
            return;
        }
        const __m128i under = kBehind ? LoadCover<kPixels>(cover) : _mm_setzero_si128();
        const __m128i keep = kBehind ? _mm_andnot_si128(clear, _mm_cmpeq_epi8(under, _mm_setzero_si128()))
                                     : _mm_xor_si128(clear, _mm_set1_epi8(-1));
        const int bits = _mm_movemask_epi8(keep) & ((1 << kPixels) - 1);
        if (bits == 0) return;
        const __m128i marked = _mm_and_si128(keep, _mm_set1_epi8(int8_t(mark)));
        StoreCover<kPixels>(cover, kBehind ? _mm_or_si128(under, marked) : marked);
        PutColours<kPixels>(pens, keep, bits, in, palette, out);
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
        PutColours<16>(pens, _mm_xor_si128(unseen, _mm_set1_epi8(-1)), bits, in, palette, out);
    }
};

}  // namespace

void VTRL_COMPOSE_FUNCTION(const LineInputs& in, bool bordered, uint32_t* destination) {
    ComposeLineWith<ShuffledPixels>(in, bordered, destination);
}

}  // namespace korvex::video_compose

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

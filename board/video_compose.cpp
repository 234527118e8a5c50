#include "board/video_compose.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace korvex::video_compose {

namespace {

// Eight pixels' pens or marks as the lanes of a 64-bit word, pixel k in bits 8k to 8k + 7 (as
// decoded groups hold their pens), worked on lane by lane without carries between lanes.
constexpr uint64_t kLanes = 0x0101010101010101ull;  // 1 in every lane
constexpr uint64_t kTops = 0x8080808080808080ull;   // the top bit of every lane

// Eight marks from memory as lanes, and back.
inline uint64_t LoadLanes(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::big) word = video_pens::Flipped(word);
    return word;
}

inline void StoreLanes(uint8_t* bytes, uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) word = video_pens::Flipped(word);
    std::memcpy(bytes, &word, 8);
}

// The top bit of the lanes whose pen is transparent (the other bits undefined): pens are at most
// 15, so adding 1 carries into bit 4 only from 15.
inline uint64_t TransparentTops(uint64_t pens) { return (pens + kLanes) << 3; }

// The top bit of the lanes whose mark is not 0 (the other bits undefined): marks are below 128, so
// adding 127 reaches the top bit only from 1 up.
inline uint64_t MarkedTops(uint64_t marks) { return marks + 0x7F * kLanes; }

// Sixteen bytes of the line at a time, where the compiler has vector types.
#if VTRL_VIDEO_VECTORS
typedef uint64_t LineBlock __attribute__((vector_size(16)));
#else
struct LineBlock {
    uint64_t low, high;
};
#endif

// kBlocks blocks of `value` from `to` on, without a loop.
template <int kBlocks>
inline void FillBlocks(void* to, uint64_t value) {
    const LineBlock block = {value, value};
    uint8_t* const bytes = static_cast<uint8_t*>(to);
#pragma GCC unroll 128
    for (int k = 0; k < kBlocks; ++k) std::memcpy(bytes + 16 * k, &block, 16);
}

// Pens and colours by plain loads and stores, the decisions a word of eight lanes at a time and
// no branch per pixel (which pens are transparent is not predictable): for processors without
// byte shuffles.
struct PortablePixels {
    // The line's `width` (even, 384 up) pixels and its margins' in `colour`, and the marks of the
    // line and its margins 0: the base width without a loop, then a border's pairs of pixels. The
    // margins' pixels are filled too: a partly kept batch there reads back the pixels it does not
    // keep.
    static void Clear(uint32_t* out, uint8_t* marks, int width, uint32_t colour) {
        const uint64_t pair = uint64_t(colour) << 32 | colour;
        FillBlocks<Video::kBaseWidth / 4>(out, pair);
        for (int x = Video::kBaseWidth; x < width; x += 2) std::memcpy(out + x, &pair, 8);
        FillBlocks<kMargin / 4>(out - kMargin, pair);
        FillBlocks<kMargin / 4>(out + width, pair);
        FillBlocks<(kMargin + Video::kBaseWidth + kMargin) / 16>(marks, 0);
        std::fill(marks + kMargin + Video::kBaseWidth + kMargin, marks + kMargin + width + kMargin, uint8_t(0));
    }

    // The line's `width` (even, 384 up) pixels from the copy it was composed in: the base width
    // without a loop (a string copy is slow to start for a few hundred bytes), then a border.
    static void CopyOut(uint32_t* destination, const uint32_t* pixels, int width) {
#pragma GCC unroll 128
        for (int k = 0; k < Video::kBaseWidth / 4; ++k) {
            LineBlock block;
            std::memcpy(&block, pixels + 4 * k, 16);
            std::memcpy(destination + 4 * k, &block, 16);
        }
        std::copy(pixels + Video::kBaseWidth, pixels + width, destination + Video::kBaseWidth);
    }

    // No mark of cover[0 .. kPixels - 1] (a multiple of 8) is 0.
    template <int kPixels>
    static bool AllCovered(const uint8_t* cover) {
        uint64_t marked = kTops;
#pragma GCC unroll 8
        for (int w = 0; w < kPixels / 8; ++w) marked &= MarkedTops(LoadLanes(cover + 8 * w));
        return (marked & kTops) == kTops;
    }

    // No mark of the first `width` (even, 384 up) is 0: 32 at a time, stopping at the first batch
    // that holds a 0, then 8 at a time, the last 8 ending at the line's end.
    static bool AllMarked(const uint8_t* marks, int width) {
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            if (!AllCovered<32>(marks + x)) return false;
        }
        for (; x + 8 <= width; x += 8) {
            if (!AllCovered<8>(marks + x)) return false;
        }
        return x == width || AllCovered<8>(marks + width - 8);
    }

    // The pens of a batch as placed, eight lanes to a word: with X flip the batch's pens run right
    // to left (its groups in reverse order, each reversed).
    template <int kPixels>
    static void Place(const uint64_t* groups, bool flip_x, uint64_t (&pens)[kPixels / 8]) {
#pragma GCC unroll 4
        for (int w = 0; w < kPixels / 8; ++w) {
            const uint64_t ahead = groups[w], flipped = video_pens::Flipped(groups[kPixels / 8 - 1 - w]);
            pens[w] = flip_x ? flipped : ahead;
        }
    }

    // The colours of kPixels pens as placed into out[0 .. kPixels - 1]: every pen's where `all`,
    // else only those whose lane of `keep` is 1, the others' pixels rewritten as they were.
    template <int kPixels>
    static void PutColours(const uint64_t (&pens)[kPixels / 8], const uint64_t (&keep)[kPixels / 8], bool all,
                           const uint32_t* colours, uint32_t* out) {
        if (all) {
            // Two pixels to a store, their pens shifted out of the words.
#pragma GCC unroll 4
            for (int w = 0; w < kPixels / 8; ++w) {
                uint64_t lanes = pens[w];
#pragma GCC unroll 4
                for (int k = 8 * w; k < 8 * w + 8; k += 2) {
                    const uint64_t first = colours[lanes & 0xFF], second = colours[lanes >> 8 & 0xFF];
                    uint64_t pair = std::endian::native == std::endian::little ? first | second << 32 : first << 32 | second;
                    lanes >>= 16;
#if defined(__GNUC__) || defined(__clang__)
                    // Hidden from the compiler, so that the pairs are stored as made, not gathered
                    // into vectors first, and the next pens shifted down from the last.
                    __asm__("" : "+r"(pair), "+r"(lanes));
#endif
                    std::memcpy(out + k, &pair, 8);
                }
            }
            return;
        }
        // One byte load per pen from the pens in memory.
        alignas(8) uint8_t placed[kPixels];
#pragma GCC unroll 4
        for (int w = 0; w < kPixels / 8; ++w) StoreLanes(placed + 8 * w, pens[w]);
#if defined(__GNUC__) || defined(__clang__)
        // Hidden from the compiler, so that the pens are read back with byte loads rather than
        // shifted out of the words.
        __asm__("" : "+m"(placed));
#endif
        // The others keep their value, picked by a mask from a byte of 0 or -1 (read back the same
        // way).
        alignas(8) uint8_t chosen[kPixels];
#pragma GCC unroll 4
        for (int w = 0; w < kPixels / 8; ++w) StoreLanes(chosen + 8 * w, keep[w] * 0xFF);
#if defined(__GNUC__) || defined(__clang__)
        __asm__("" : "+m"(chosen));
#endif
#pragma GCC unroll 16
        for (int k = 0; k < kPixels; ++k) {
            const uint32_t mask = uint32_t(int32_t(int8_t(chosen[k])));
            out[k] = (colours[placed[k]] & mask) | (out[k] & ~mask);
        }
    }

    // kPixels pens (kPixels / 8 groups in memory order) at out[0 .. kPixels - 1]: each opaque
    // pen over an empty pixel (cover 0) takes its colour and leaves `mark`; without kBehind every
    // pixel is empty, and its marks are not read.
    template <int kPixels, bool kBehind>
    static void LayUnder(const uint64_t* groups, bool flip_x, const LineInputs& in, size_t palette, uint32_t* out,
                         uint8_t* cover, uint8_t mark) {
        constexpr int kWords = kPixels / 8;
        uint64_t pens[kWords], keep[kWords];
        Place<kPixels>(groups, flip_x, pens);
        uint64_t kept = 0, lost = 0;
#pragma GCC unroll 4
        for (int w = 0; w < kWords; ++w) {
            const uint64_t under = kBehind ? LoadLanes(cover + 8 * w) : 0;
            const uint64_t passed = (TransparentTops(pens[w]) | (kBehind ? MarkedTops(under) : 0)) & kTops;
            kept |= passed ^ kTops;
            lost |= passed;
            keep[w] = (passed ^ kTops) >> 7;
            // A kept pixel's mark was 0.
            StoreLanes(cover + 8 * w, under | keep[w] * mark);
        }
        if (kept == 0) return;
        PutColours<kPixels>(pens, keep, lost == 0, in.palette + 16 * palette, out);
    }

    // A sprite row of 16 pens: each opaque pen shows unless the mark under it exceeds
    // `threshold`, and covers the pixel either way.
    static void PlaceSprite(const uint64_t* groups, bool flip_x, const LineInputs& in, int palette, int8_t threshold,
                            uint32_t* out, uint8_t* cover) {
        uint64_t pens[2], shown[2];
        Place<16>(groups, flip_x, pens);
        // A mark m (below 128) exceeds the threshold t where 128 + m - (t + 1) has the top bit:
        // t + 1 is 0-128, so no lane borrows.
        const uint64_t limit = uint64_t(threshold + 1) * kLanes;
        uint64_t seen = 0, unseen = 0;
#pragma GCC unroll 4
        for (int w = 0; w < 2; ++w) {
            const uint64_t under = LoadLanes(cover + 8 * w);
            const uint64_t opaque = (~TransparentTops(pens[w]) & kTops) >> 7;
            const uint64_t above = ((under | kTops) - limit) >> 7 & kLanes;
            shown[w] = opaque & ~above;
            const uint64_t covered = opaque * 0xFF;
            StoreLanes(cover + 8 * w, (under & ~covered) | (video_pens::kSpriteCover * kLanes & covered));
            seen |= shown[w];
            unseen |= shown[w] ^ kLanes;
        }
        if (seen == 0) return;
        PutColours<16>(pens, shown, unseen == 0, in.palette + 16 * palette, out);
    }
};

}  // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Built for their instruction sets (video_compose_shuffled.h).
void ComposeLineSsse3(const LineInputs& in, bool bordered, uint32_t* destination);
void ComposeLineAvx2(const LineInputs& in, bool bordered, uint32_t* destination);

namespace {

// Read once at start-up, not behind a guard on every line (read earlier, they are false: the
// narrower path draws the same picture).
const bool has_shuffles = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
const bool has_wide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

}  // namespace

bool ComposeLineShuffled(const LineInputs& in, bool bordered, uint32_t* destination) {
    if (!has_shuffles) return false;
    ComposeLineSsse3(in, bordered, destination);
    return true;
}

bool ComposeLineWide(const LineInputs& in, bool bordered, uint32_t* destination) {
    if (!has_wide) return false;
    ComposeLineAvx2(in, bordered, destination);
    return true;
}
#else
bool ComposeLineShuffled(const LineInputs&, bool, uint32_t*) { return false; }
bool ComposeLineWide(const LineInputs&, bool, uint32_t*) { return false; }
#endif

void ComposeLinePortable(const LineInputs& in, bool bordered, uint32_t* destination) {
    ComposeLineWith<PortablePixels>(in, bordered, destination);
}

}  // namespace korvex::video_compose

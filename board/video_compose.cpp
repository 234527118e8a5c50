#include "board/video_compose.h"

#include <algorithm>

namespace korvex::video_compose {

namespace {

// Pixels one at a time, colours from the palette cache: for processors without byte shuffles.
struct PortablePixels {
    static void Clear(uint32_t* out, uint8_t* marks, int width, uint32_t colour) {
        std::fill_n(out, width, colour);
        std::fill_n(marks, kMargin + width + kMargin, uint8_t(0));
    }

    static void CopyOut(uint32_t* destination, const uint32_t* pixels, int width) {
        std::copy_n(pixels, width, destination);
    }

    static bool AllMarked(const uint8_t* marks, int width) {
        return std::find(marks, marks + width, uint8_t(0)) == marks + width;
    }

    // No mark of cover[0 .. kPixels - 1] is 0.
    template <int kPixels>
    static bool AllCovered(const uint8_t* cover) {
        return AllMarked(cover, kPixels);
    }

    // Pen k of a batch as placed: with X flip the batch's pens run right to left.
    template <int kPixels>
    static unsigned PenAt(const uint64_t* groups, bool flip_x, int k) {
        const int p = flip_x ? kPixels - 1 - k : k;
        return unsigned(video_pens::Pen(groups[p >> 3], p & 7));
    }

    // kPixels pens (kPixels / 8 groups in memory order) at out[0 .. kPixels - 1]: each opaque
    // pen over an empty pixel (cover 0) takes its colour and leaves `mark`; without kBehind every
    // pixel is empty.
    template <int kPixels, bool kBehind>
    static void LayUnder(const uint64_t* groups, bool flip_x, const LineInputs& in, int palette, uint32_t* out,
                         uint8_t* cover, uint8_t mark) {
        const uint32_t* colours = in.palette + 16 * palette;
        for (int k = 0; k < kPixels; ++k) {
            const unsigned pen = PenAt<kPixels>(groups, flip_x, k);
            if (pen == video_pens::kTransparentPen || (kBehind && cover[k] != 0)) continue;
            out[k] = colours[pen];
            cover[k] = mark;
        }
    }

    // A sprite row of 16 pens: each opaque pen shows unless the mark under it exceeds
    // `threshold`, and covers the pixel either way.
    static void PlaceSprite(const uint64_t* groups, bool flip_x, const LineInputs& in, int palette, int8_t threshold,
                            uint32_t* out, uint8_t* cover) {
        const uint32_t* colours = in.palette + 16 * palette;
        for (int k = 0; k < 16; ++k) {
            const unsigned pen = PenAt<16>(groups, flip_x, k);
            if (pen == video_pens::kTransparentPen) continue;
            if (int8_t(cover[k]) <= threshold) out[k] = colours[pen];
            cover[k] = video_pens::kSpriteCover;
        }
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
    if (bordered) {
        ComposeLine<true, PortablePixels>(in, destination);
    } else {
        ComposeLine<false, PortablePixels>(in, destination);
    }
}

}  // namespace korvex::video_compose

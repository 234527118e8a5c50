#pragma once
// Groups of eight pixels for the renderer: decoding a 4-byte bit-plane group into eight pens and
// laying the pens into the line and priority buffers, eight at a time where the compiler has
// vector types.
#include <cstdint>
#include <cstring>

namespace korvex::video_pens {

constexpr uint16_t kNoPixel = 0x0BFF;  // line buffer value where nothing has drawn
constexpr uint8_t kTransparentPen = 15;
constexpr uint8_t kSpriteCover = 31;  // priority value of a pixel a sprite has covered
// Eight pens, one per byte, pixel 0 in the low byte; all eight transparent.
constexpr uint64_t kTransparentGroup = 0x0F0F0F0F0F0F0F0Full;

// Bit planes: pixel k of a group takes bit 7 - k of byte p as bit p of its pen. The table spreads
// a plane byte so that pixel 0 lands in the low byte.
struct PlaneSpread {
    uint64_t normal[256];
};

constexpr PlaneSpread MakePlaneSpread() {
    PlaneSpread spread{};
    for (int value = 0; value < 256; ++value) {
        for (int k = 0; k < 8; ++k) spread.normal[value] |= uint64_t(value >> (7 - k) & 1) << (8 * k);
    }
    return spread;
}

inline constexpr PlaneSpread kPlaneSpread = MakePlaneSpread();

inline uint64_t DecodeGroup(const uint8_t* bytes) {
    const uint64_t* spread = kPlaneSpread.normal;
    return spread[bytes[0]] | spread[bytes[1]] << 1 | spread[bytes[2]] << 2 | spread[bytes[3]] << 3;
}

// The eight pens in reverse order, which lays an X-flipped group left to right.
inline uint64_t Flipped(uint64_t pens) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(pens);
#else
    uint64_t reversed = 0;
    for (int k = 0; k < 8; ++k) reversed |= (pens >> (8 * k) & 0xFF) << (56 - 8 * k);
    return reversed;
#endif
}

constexpr uint16_t Pen(uint64_t pens, int k) { return uint16_t(pens >> (8 * k) & 15); }

// Pens are bytes of a 64-bit value, so on a little-endian host their bytes are in pixel order.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define VTRL_VIDEO_VECTORS 1
typedef uint8_t PenBytes __attribute__((vector_size(8)));
typedef int8_t PenMask __attribute__((vector_size(8)));
typedef uint16_t LineWords __attribute__((vector_size(16)));
typedef uint8_t RowBytes16 __attribute__((vector_size(16)));
typedef int8_t RowMask16 __attribute__((vector_size(16)));
#else
#define VTRL_VIDEO_VECTORS 0
#endif

// True when all pens of `kGroups` decoded groups are transparent (pens are at most 15, so the
// AND of pens is 15 only where all are).
template <int kGroups>
inline bool RowTransparent(const uint64_t* groups) {
    uint64_t all = groups[0];
    for (int g = 1; g < kGroups; ++g) all &= groups[g];
    return all == kTransparentGroup;
}

// One decoded layer group, as placed (pixel 0 leftmost), at x..x+7, back to front: opaque pens
// take their colour and OR the slot's bit into the priority buffer.
inline void LayLayerGroup(uint64_t pens, int x, int width, uint16_t colour_base, uint8_t bit, uint16_t* line,
                          uint8_t* priority) {
    if (pens == kTransparentGroup) return;
#if VTRL_VIDEO_VECTORS
    if (x >= 0 && x <= width - 8) {
        LineWords words;
        std::memcpy(&words, line + x, 16);
        PenBytes pen_bytes;
        std::memcpy(&pen_bytes, &pens, 8);
        const PenMask opaque = pen_bytes != kTransparentPen;
        // A byte lane doubled is its word mask; a pen next to a zero byte is its word.
        const LineWords keep =
            LineWords(__builtin_shufflevector(opaque, opaque, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7));
        PenBytes bits;
        std::memcpy(&bits, priority + x, 8);
        bits |= PenBytes(opaque) & bit;
        std::memcpy(priority + x, &bits, 8);
        const PenBytes zero{};
        const LineWords colours =
            LineWords(__builtin_shufflevector(pen_bytes, zero, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15)) +
            colour_base;
        words = (words & ~keep) | (colours & keep);
        std::memcpy(line + x, &words, 16);
        return;
    }
#endif
    for (int k = 0; k < 8; ++k) {
        const int px = x + k;
        const uint16_t pen = Pen(pens, k);
        if (px < 0 || px >= width || pen == kTransparentPen) continue;
        line[px] = uint16_t(colour_base + pen);
        priority[px] |= bit;
    }
}

// What hides a sprite pixel, given the priority buffer value under it (kSpriteCover where an
// earlier sprite covered it): bit `under` of the sprite's mask, the buffer holding the slot bits
// ORed by every slot that drew.
struct MaskHide {
    uint32_t mask;  // bit 31 set: kSpriteCover hides
    bool Hidden(uint8_t under) const { return (mask >> under & 1) != 0; }
#if VTRL_VIDEO_VECTORS
    RowMask16 Hidden(RowBytes16 under) const {
        // Bit `under` of the mask, lane by lane: under is 0-7 (the slots that drew there) or
        // kSpriteCover, which every mask hides. The three low bits pick the bit in three halvings
        // (testing for set bits of `under` saves inverting the lane masks).
        const RowBytes16 low4 = RowBytes16((under & 4) == 0);
        RowBytes16 bits = (low4 & uint8_t(mask & 15)) | (~low4 & uint8_t(mask >> 4 & 15));
        const RowBytes16 low2 = RowBytes16((under & 2) == 0);
        bits = (low2 & bits) | (~low2 & (bits >> 2));
        const RowBytes16 low1 = RowBytes16((under & 1) == 0);
        bits = (low1 & bits) | (~low1 & (bits >> 1));
        return RowMask16((bits & 1) != 0) | RowMask16(under == kSpriteCover);
    }
#endif
};

// Eight sprite pens at x..x+7: an opaque pen shows unless `hide` hides it over what lies there,
// and covers the pixel either way.
template <typename Hide>
inline void PlaceSpritePens(uint64_t pens, int x, int width, uint16_t colour_base, Hide hide, uint16_t* line,
                            uint8_t* priority) {
    if (pens == kTransparentGroup) return;
    if (x >= 0 && x <= width - 8) {
        // Selects rather than branches: which pens are transparent is not predictable.
        for (int k = 0; k < 8; ++k) {
            const uint16_t pen = Pen(pens, k);
            const uint8_t under = priority[x + k];
            const bool opaque = pen != kTransparentPen;
            const bool shown = opaque && !hide.Hidden(under);
            line[x + k] = shown ? uint16_t(colour_base + pen) : line[x + k];
            priority[x + k] = opaque ? kSpriteCover : under;
        }
        return;
    }
    for (int k = 0; k < 8; ++k) {
        const int px = x + k;
        const uint16_t pen = Pen(pens, k);
        if (px < 0 || px >= width || pen == kTransparentPen) continue;
        if (!hide.Hidden(priority[px])) line[px] = uint16_t(colour_base + pen);
        priority[px] = kSpriteCover;
    }
}

// A sprite tile row of 16 pens (`left` and `right` groups as placed, pixel 0 in the low byte)
// at x..x+15: PlaceSpritePens for both groups. Returns false, placing nothing, unless all 16
// pixels lie on the line and the compiler has vector types.
template <typename Hide>
inline bool PlaceSpriteRow(uint64_t left, uint64_t right, int x, int width, uint16_t colour_base, Hide hide,
                           uint16_t* line, uint8_t* priority) {
#if VTRL_VIDEO_VECTORS
    if (x < 0 || x > width - 16) return false;
    typedef uint64_t Halves __attribute__((vector_size(16)));
    const RowBytes16 pens = RowBytes16(Halves{left, right});
    RowBytes16 under;
    std::memcpy(&under, priority + x, 16);
    const RowMask16 opaque = pens != kTransparentPen;
    const RowMask16 shown = opaque & ~hide.Hidden(under);
    under = (under & RowBytes16(~opaque)) | (RowBytes16(opaque) & kSpriteCover);
    std::memcpy(priority + x, &under, 16);
    // The line entries eight at a time (a sixteen-lane word vector would go through memory): a
    // byte lane doubled is its word mask, a pen next to a zero byte is its word.
    const RowMask16 zero{};
    const RowMask16 keep_halves[2] = {
        __builtin_shufflevector(shown, shown, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7),
        __builtin_shufflevector(shown, shown, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15)};
    const RowMask16 pens_signed = RowMask16(pens);
    const RowMask16 pen_halves[2] = {
        __builtin_shufflevector(pens_signed, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23),
        __builtin_shufflevector(pens_signed, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31)};
    for (int h = 0; h < 2; ++h) {
        LineWords words;
        std::memcpy(&words, line + x + 8 * h, 16);
        const LineWords keep = LineWords(keep_halves[h]);
        const LineWords colours = LineWords(pen_halves[h]) + colour_base;
        words = (words & ~keep) | (colours & keep);
        std::memcpy(line + x + 8 * h, &words, 16);
    }
    return true;
#else
    (void)left, (void)right, (void)x, (void)width, (void)colour_base, (void)hide, (void)line, (void)priority;
    return false;
#endif
}

}  // namespace korvex::video_pens

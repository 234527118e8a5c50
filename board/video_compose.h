#pragma once
// Composing one picture line straight into colours, front to back: each slot fills only the
// pixels still empty and leaves its mark there, the sprites then place themselves over the marks,
// and no palette index is kept per pixel. The steps are written once over a pixel policy that lays
// a batch of 8 or 16 pens (one look-up of their colours per batch): the portable one and, on
// x86-64, one with byte shuffles (SSSE3) or AVX2 (video_compose_shuffled.h), the board taking the
// widest the processor has.
//
// Everything here lies in an unnamed namespace: each file that includes it makes its own copy,
// built for its own instruction set, that no other file can be linked against.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "board/sprite_bands.h"
#include "board/video.h"
#include "board/video_pens.h"

namespace korvex::video_compose {

// What composing a line reads, taken out of the renderer once per line.
struct LineInputs {
    int y = 0;       // raster line
    int border = 0;  // clamped, 0-64
    const uint8_t* graphics_ram = nullptr;
    const uint16_t* regs_a = nullptr;
    const uint64_t* decoded = nullptr;  // the graphics region's pens, a group per 4 bytes
    uint64_t graphics_length = 0;
    const uint32_t* palette = nullptr;
    const Video::PalettePlanes* planes = nullptr;
    int layers[3] = {};    // the slots to draw, front to back: C, B, A (0: not drawn)
    uint8_t marks[3] = {};  // their marks (1 + priority)
    const SpriteBands* bands = nullptr;  // nullptr: sprites are not drawn
};

// Composes the line without byte shuffles.
void ComposeLinePortable(const LineInputs& in, bool bordered, uint32_t* destination);
// Composes the line with byte shuffles and returns true, or returns false, drawing nothing, where
// this build or this processor has none.
bool ComposeLineShuffled(const LineInputs& in, bool bordered, uint32_t* destination);
// The same with AVX2, colours picked eight at a time; false where this build or this processor has
// no AVX2.
bool ComposeLineWide(const LineInputs& in, bool bordered, uint32_t* destination);

// Room on either side of the line's pixels and marks while it is composed: a tile or sprite row
// that starts left of pixel 0 or ends past the line's end is laid there whole, where nothing reads
// it.
constexpr int kMargin = 32;
constexpr int kLineRoom = kMargin + Video::kMaxWidth + kMargin;

namespace {

constexpr uint64_t kLayerTiles = 0x800000;  // layer tiles start here in the graphics region
constexpr int kVideoControlRegister = 17;   // block A
constexpr int kRowScrollBaseRegister = 4;   // block A
constexpr int kRowScrollStartRegister = 16;  // block A

// Shape of each tile layer's tiles and tilemap.
struct LayerShape {
    int size;              // tile width and height in pixels
    int column_rows;       // tilemap rows kept together per column before the next column
    uint32_t code_mask;    // bits of the tile code that address graphics
    uint64_t code_bytes;   // graphics bytes per tile code
    int groups;            // 4-byte plane groups (8 pixels each) per tile row
    uint64_t row_stride;   // graphics bytes from one tile row to the next
};

constexpr LayerShape kLayerShapes[4] = {
    {},
    {8, 32, 0xFFFF, 64, 1, 8},
    {16, 16, 0xFFFF, 128, 2, 8},
    {32, 8, 0x3FFF, 512, 4, 16},
};

// A big-endian 32-bit word as loaded into a host word, in host order.
inline uint32_t FromBigEndian(uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        value = value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
    }
    return value;
}

// Hides `value` from the optimiser here: nothing worked out from it is done ahead of this point
// or kept alongside it.
template <class T>
inline void Opaque(T& value) {
#if defined(__GNUC__) || defined(__clang__)
    __asm__("" : "+r"(value));
#endif
}

// Visits the tile rows of layer kLayer on the line, left to right: visit(groups, flip_x,
// palette, x) for each row that lies in the graphics region, with its decoded groups in memory
// order, its X flip, its palette number (32 x layer + attribute palette: 16 x it is the colour
// index of pen 0) and the line position of its left pixel (-31 to the line's width - 1). Both
// are pointer-wide, so no batch widens them again.
// Tiles at positions x where hidden(x) holds are passed over.
template <bool kBordered, int kLayer, class Hidden, class Visit>
inline void WalkTiles(const LineInputs& in, Hidden&& hidden, Visit&& visit) {
    constexpr LayerShape shape = kLayerShapes[kLayer];
    constexpr int size = shape.size;
    constexpr int map_mask = 64 * size - 1;
    constexpr int low_rows = shape.column_rows - 1;
    const int border = kBordered ? in.border : 0;
    const int width = kBordered ? Video::kBaseWidth + 2 * border : Video::kBaseWidth;
    const uint16_t* regs = in.regs_a;

    int scroll_x = regs[2 * kLayer + 4];
    const int scroll_y = regs[2 * kLayer + 5];
    if (kLayer == 2 && (regs[kVideoControlRegister] & 1) != 0) {
        const uint32_t table = (uint32_t(regs[kRowScrollBaseRegister]) << 8) & 0x3F800;
        scroll_x += Video::RamWord(in.graphics_ram, table + 2 * ((regs[kRowScrollStartRegister] + in.y) & 0x3FF));
    }
    const int v = (scroll_y + in.y) & map_mask;
    const int row = v / size;
    const int row_in_tile = v & (size - 1);
    const int u = (scroll_x + 64 - border) & map_mask;
    // The map is 16 KB at a 16 KB boundary: wholly inside graphics RAM or wholly past its end,
    // where every cell reads as all ones (one such cell, read for every column).
    static constexpr uint8_t kUnmappedCell[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const uint32_t map = (uint32_t(regs[kLayer]) << 8) & 0x3C000;
    const bool map_inside = map < Video::kGraphicsRamBytes;
    // Byte offset of the cell from column to column.
    constexpr uint32_t column_step = 4 * shape.column_rows;
    // Where the tile row for code 0 starts, without and with Y flip, counted in the region's 4-byte
    // groups, and the last group a row can start at and end inside the region (row starts and
    // strides are whole groups; far below 2^62: no sum wraps).
    constexpr int64_t kRowGroups = int64_t(shape.row_stride / 4);
    const int64_t row_start = int64_t(kLayerTiles / 4) + kRowGroups * row_in_tile;
    const int64_t flipped_start = int64_t(kLayerTiles / 4) + kRowGroups * (size - 1) - kRowGroups * row_in_tile;
    const int64_t last_start = int64_t(in.graphics_length / 4) - kRowGroups;
    const uint64_t* const decoded = in.decoded;
    const int first_x = -(u & (size - 1));
    const int tiles = (width - first_x + size - 1) / size;
    const uint32_t first_column = uint32_t(u / size);
    // The cell at `at` of the tile at x: `odd` is its column's parity (layer 1's odd columns take
    // their rows' second halves; parity matters only there), `blank` the last cell seen at that
    // parity whose row draws nothing: past the region's end or all transparent (no cell holds more
    // than 32 bits, so the start value matches none). Blank stretches of a map mostly repeat one
    // cell, which is then passed over as read, unswapped.
    auto cell = [&](const uint8_t* at, ptrdiff_t x, uint32_t odd, uint64_t& blank) {
        uint32_t read;
        std::memcpy(&read, at, 4);
        // One register holds the cell as read, compared and kept in 64 bits.
        uint64_t stored = read;
        if (stored == blank || hidden(x)) return;
        // So that the swap is not done ahead for the cells passed over.
        Opaque(stored);
        const uint32_t words = FromBigEndian(uint32_t(stored));
        const uint32_t code = words >> 16 & shape.code_mask, attributes = words & 0xFFFF;
        const int64_t start =
            ((attributes & 0x40) != 0 ? flipped_start : row_start) + int64_t(shape.code_bytes / 4 * code + odd);
        // A row reaching past the region's end is not drawn.
        if (start > last_start || video_pens::RowTransparent<shape.groups>(decoded + start)) {
            blank = stored;
            return;
        }
        visit(decoded + start, (attributes & 0x20) != 0, 32 * size_t(kLayer) + (attributes & 31), x);
    };
    // `count` tiles from x on, their cells from `at` on `step` bytes apart (0: the one cell past
    // graphics RAM), the first at column parity `odd`.
    auto run = [&](auto step, const uint8_t* at, ptrdiff_t x, int count, uint32_t odd) {
        constexpr uint32_t kStep = decltype(step)::value;
        // Up to the last tile (the last pair of layer 1), by the cell's address.
        constexpr uint32_t kPer = kLayer == 1 ? 2 : 1;
        const uint8_t* const end = at + uint32_t(count) / kPer * kPer * kStep;
        const int left = int(uint32_t(count) % kPer);
        // Only x steps with the cell's address (not also a pixel and a mark pointer): the cells
        // passed over cost less.
        if constexpr (kLayer == 1) {
            // Columns in pairs, so each parity keeps its own blank cell in a register.
            uint64_t first_blank = ~0ull, second_blank = ~0ull;
            for (int pairs = count / 2; kStep != 0 ? at != end : pairs-- > 0; at += 2 * kStep, x += 2 * size) {
                Opaque(x);
                cell(at, x, odd, first_blank);
                cell(at + kStep, x + size, odd ^ 1, second_blank);
            }
            if (left != 0) cell(at, x, odd, first_blank);
        } else {
            uint64_t blank = ~0ull;
            for (int n = count; kStep != 0 ? at != end : n-- > 0; at += kStep, x += size) {
                Opaque(x);
                cell(at, x, 0, blank);
            }
        }
    };
    if (!map_inside) {
        run(std::integral_constant<uint32_t, 0>(), kUnmappedCell, first_x, tiles, first_column & 1);
        return;
    }
    const uint8_t* const cells = in.graphics_ram + map + 4 * ((row & low_rows) + 64 * (row & 0x3F & ~low_rows));
    // The columns up to the map's right edge, then round from its first column.
    constexpr std::integral_constant<uint32_t, column_step> mapped;
    const int before_wrap = std::min(tiles, 64 - int(first_column));
    run(mapped, cells + first_column * column_step, first_x, before_wrap, first_column & 1);
    if (before_wrap < tiles) run(mapped, cells, first_x + before_wrap * size, tiles - before_wrap, 0);
}

// The block row of a sprite entry that raster line y falls in (j -1 for none) and its top line.
struct SpriteRow {
    int j;
    int top;
};

inline SpriteRow SpriteRowAt(const SpriteEntry& entry, int y) {
    // Block rows start 16 lines apart from the first one's top: only the row that the line
    // falls in, counted round the 1024-line space, can hold it.
    const int j = ((y - entry.start) & 0x3FF) >> 4;
    if (j >= entry.rows) return {-1, 0};
    const int top = (entry.start + 16 * j) & 0x3FF;
    if (y < top || y > top + 15) return {-1, 0};
    return {j, top};
}

// Visits the sprite rows on the line in drawing order: visit(groups, flip_x, palette, priority,
// left) for each 16-pixel row that lies in the graphics region, with its two decoded groups in
// memory order, its X flip, palette (0-31), sprite priority and line position of its left pixel
// (-15 to the line's width - 1).
template <class Visit>
inline void WalkSprites(const LineInputs& in, Visit&& visit) {
    const int y = in.y;
    const uint64_t* const decoded = in.decoded;
    const uint64_t graphics_length = in.graphics_length;
    const SpriteBands& bands = *in.bands;
    // From the end of the list down: a sprite covers every sprite drawn after it.
    for (uint16_t number : bands.At(y)) {
        const SpriteEntry& entry = bands.Entry(number);
        const SpriteRow row = SpriteRowAt(entry, y);
        if (row.j < 0) continue;
        const int j = row.j, rows = entry.rows;
        const uint32_t code = entry.code;
        const bool flip_x = entry.flip_x, flip_y = entry.flip_y;
        const int palette = entry.colour_base >> 4;
        const int row_in_tile = (y - row.top) ^ (flip_y ? 15 : 0);
        const uint32_t row_tiles = 16u * uint32_t(flip_y ? rows - 1 - j : j);
        const uint64_t row_offset = 8ull * uint64_t(row_in_tile);
        // Tile of column i: with a flip, code + the tile column + 16 x the tile row; without, the
        // columns wrap within the 16 tiles that share the code's upper bits. A single sprite (one
        // column, one row) is the code either way. So: base + (column part AND wrap), the column
        // part stepping by one (down with X flip) from column to column.
        const bool wraps = !flip_x && !flip_y;
        const uint32_t wrap = wraps ? 0xFu : ~0u;
        const uint32_t base = (wraps ? code & ~0xFu : 0) + row_tiles;
        const uint32_t step = flip_x ? ~0u : 1u;
        uint32_t column_part =
            (wraps ? code & 0xFu : code + (flip_x ? uint32_t(entry.columns - 1) : 0)) + step * entry.first;
        // A row whose every tile lies past the region's end draws nothing: the lowest tile is the
        // base where the columns wrap, else the last column's with X flip and the first's without.
        const uint32_t lowest = wraps ? base : base + column_part + (flip_x ? step * uint32_t(entry.end - 1 - entry.first) : 0);
        if (128ull * lowest + row_offset + 8 > graphics_length) continue;
        int left = entry.left;
        for (int i = entry.first; i < entry.end; ++i, left += 16, column_part += step) {
            const uint64_t start = 128ull * (base + (column_part & wrap)) + row_offset;
            if (start + 8 > graphics_length) continue;  // past the region's end
            visit(decoded + (start >> 2), flip_x, palette, int(entry.priority), left);
        }
    }
}

// Tile layer kLayer of the line, front to back: its opaque pens fill the pixels still empty
// (cover 0) and mark them. `out` and `cover` point at pixel 0, with kMargin pixels and marks of
// room on either side. The first slot (not kBehind) finds every pixel empty: its tiles do not
// overlap.
template <bool kBordered, int kLayer, bool kBehind, class Pixels>
void ComposeTiles(const LineInputs& in, uint32_t* out, uint8_t* cover, uint8_t mark) {
    // Behind the first slot, a tile whose every pixel is covered already shows nowhere.
    constexpr int kSize = kLayerShapes[kLayer].size;
    auto hidden = [&](ptrdiff_t x) { return kBehind && Pixels::template AllCovered<kSize>(cover + x); };
    WalkTiles<kBordered, kLayer>(in, hidden, [&](const uint64_t* groups, bool flip_x, size_t palette, ptrdiff_t x) {
        constexpr int kPixels = kLayer == 1 ? 8 : 16;
        auto lay = [&](const uint64_t* batch, ptrdiff_t at) {
            Pixels::template LayUnder<kPixels, kBehind>(batch, flip_x, in, palette, out + at, cover + at, mark);
        };
        if constexpr (kLayer == 3) {
            // With X flip the row's two halves change places as well.
            const size_t left = flip_x ? 2 : 0;
            lay(groups + left, x);
            lay(groups + (left ^ 2), x + 16);
        } else {
            lay(groups, x);
        }
    });
}

// The sprites of the line over the marks the slots left: a sprite of priority p is hidden where
// the mark exceeds p (priority 0: everywhere), and covers the pixel either way.
template <class Pixels>
void ComposeSprites(const LineInputs& in, uint32_t* out, uint8_t* cover) {
    WalkSprites(in, [&](const uint64_t* groups, bool flip_x, int palette, int priority, int left) {
        const int8_t threshold = int8_t(priority == 0 ? -1 : priority);
        Pixels::PlaceSprite(groups, flip_x, in, palette, threshold, out + left, cover + left);
    });
}

// The whole line into `destination` (384 + 2 x border pixels), composed in a copy with room on
// either side.
template <bool kBordered, class Pixels>
[[gnu::flatten]] void ComposeLine(const LineInputs& in, uint32_t* destination) {
    const int width = kBordered ? Video::kBaseWidth + 2 * in.border : Video::kBaseWidth;
    alignas(32) uint8_t marks[kLineRoom];
    alignas(32) uint32_t pixels[kLineRoom];
    uint8_t* const cover = marks + kMargin;
    uint32_t* const out = pixels + kMargin;
    // Where nothing draws: the background colour, and no mark. The margins' pixels never go out.
    Pixels::Clear(out, marks, width, in.palette[Video::kNoPixel]);
    for (int slot = 0; slot < 3; ++slot) {
        // Once every pixel has been drawn, the slots behind show nowhere.
        if (slot > 0 && in.layers[slot] != 0 && Pixels::AllMarked(cover, width)) break;
        const uint8_t mark = in.marks[slot];
        switch (slot == 0 ? in.layers[slot] : 4 * in.layers[slot]) {
            case 1: ComposeTiles<kBordered, 1, false, Pixels>(in, out, cover, mark); break;
            case 2: ComposeTiles<kBordered, 2, false, Pixels>(in, out, cover, mark); break;
            case 3: ComposeTiles<kBordered, 3, false, Pixels>(in, out, cover, mark); break;
            case 4: ComposeTiles<kBordered, 1, true, Pixels>(in, out, cover, mark); break;
            case 8: ComposeTiles<kBordered, 2, true, Pixels>(in, out, cover, mark); break;
            case 12: ComposeTiles<kBordered, 3, true, Pixels>(in, out, cover, mark); break;
            default: break;
        }
    }
    if (in.bands != nullptr) ComposeSprites<Pixels>(in, out, cover);
    Pixels::CopyOut(destination, out, width);
}

// The line on the bordered path or the fixed 384-pixel one, with pixel policy Pixels.
template <class Pixels>
void ComposeLineWith(const LineInputs& in, bool bordered, uint32_t* destination) {
    if (bordered) {
        ComposeLine<true, Pixels>(in, destination);
    } else {
        ComposeLine<false, Pixels>(in, destination);
    }
}

}  // namespace

}  // namespace korvex::video_compose

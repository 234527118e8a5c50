#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "board/video.h"
#include "board/video_pens.h"

namespace korvex {

namespace {

constexpr int kFirstPictureRaster = 16;  // picture line 0 is raster line 16
constexpr int kLayerControlRegister = 19;  // block B
constexpr int kVideoControlRegister = 17;  // block A
constexpr int kRowScrollBaseRegister = 4;  // block A
constexpr int kRowScrollStartRegister = 16;  // block A
constexpr int kSpriteXOffsetOutput = 4;
constexpr int kSpriteYOffsetOutput = 5;
constexpr uint64_t kLayerTiles = 0x800000;  // layer tiles start here in the graphics region
static_assert(video_pens::kNoPixel == Video::kNoPixel);
using video_pens::LayerMode;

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

inline uint32_t BigEndian32(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    if constexpr (std::endian::native == std::endian::little) {
        value = value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
    }
    return value;
}

// Cell (row, column) of a 64 x 64 tilemap: rows run down a column in blocks of column_rows.
inline uint32_t CellIndex(const LayerShape& shape, int row, int column) {
    const int low = shape.column_rows - 1;
    return uint32_t((row & low) + shape.column_rows * column + 64 * (row & 0x3F & ~low));
}

}  // namespace

Video::LinePlan Video::Plan(uint16_t layer_control, uint16_t priority_word) {
    int slots[4];
    for (int i = 0; i < 4; ++i) slots[i] = layer_control >> (6 + 2 * i) & 3;
    // Slot value 0 stands for the sprites: the first one is not a drawing slot.
    int dropped = 3;
    for (int i = 0; i < 3; ++i) {
        if (slots[i] == 0) {
            dropped = i;
            break;
        }
    }
    LinePlan plan{};
    int priority[3];
    for (int i = 0, s = 0; i < 4; ++i) {
        if (i == dropped) continue;
        plan.layers[s] = slots[i];
        priority[s] = priority_word >> (4 * slots[i]) & 15;
        plan.marks[s] = uint8_t(priority[s] + 1);
        ++s;
    }
    const int pa = priority[0], pb = priority[1], pc = priority[2];
    uint32_t mask_a = 0xAA;  // values where slot A drew
    if (pa > pb) mask_a &= ~0x88u;
    if (pa > pc) mask_a &= ~0xA0u;
    uint32_t mask_b = 0xCC;  // values where slot B drew
    if (pb > pc) mask_b &= ~0xC0u;
    plan.masks[0] = 0xFF;
    for (int i = 1; i < 8; ++i) {
        if (i <= pa && i <= pb && i <= pc) {
            plan.masks[i] = 0xFE;
            continue;
        }
        plan.masks[i] = (i <= pa ? mask_a : 0) | (i <= pb ? mask_b : 0) | (i <= pc ? 0xF0u : 0);
    }
    return plan;
}

namespace {

bool LayerShown(int layer, uint16_t layer_control, uint16_t video_control) {
    const bool enabled = (layer_control >> layer & 1) != 0;
    if (layer == 1) return enabled;
    return enabled && (video_control >> layer & 1) != 0;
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

// Background entries over the whole width, eight at a time where the compiler has vector types,
// and with a priority buffer, priority entries 0 sixteen at a time (the buffers have room up to
// the next multiple of sixteen). One pass: a separate clear of the priority buffer becomes a
// string instruction that costs more to start than these stores.
inline void FillLine(uint16_t* line, uint8_t* priority, int width) {
#if VTRL_VIDEO_VECTORS
    const video_pens::LineWords background = video_pens::LineWords{} + Video::kNoPixel;
    video_pens::RowBytes16 zeros{};
    __asm__("" : "+m"(zeros));  // a value unknown to the compiler, which so keeps the stores as they are
    for (int x = 0; x < width; x += 16) {
        std::memcpy(line + x, &background, 16);
        std::memcpy(line + x + 8, &background, 16);
        if (priority != nullptr) std::memcpy(priority + x, &zeros, 16);
    }
#else
    std::fill_n(line, width, Video::kNoPixel);
    if (priority != nullptr) std::fill_n(priority, width, uint8_t(0));
#endif
}

}  // namespace

int Video::ClampedBorder() const { return std::clamp<int32_t>(border, 0, kMaxBorder); }

void Video::DrawLine(int picture_line, uint32_t* destination) const {
    if (ClampedBorder() == 0) {
        Compose<false>(picture_line, destination);
    } else {
        Compose<true>(picture_line, destination);
    }
}

void Video::DrawLineGeneral(int picture_line, uint32_t* destination) const {
    Compose<true>(picture_line, destination);
}

void Video::DrawLayer(int layer, int y, uint16_t* line, uint8_t* priority, uint8_t bit) const {
    if (layer < 1 || layer > 3) return;
    if (ClampedBorder() == 0) {
        DrawLayerAt<false, LayerMode::kOver>(layer, y, line, priority, bit);
    } else {
        DrawLayerAt<true, LayerMode::kOver>(layer, y, line, priority, bit);
    }
}

void Video::DrawSprites(int y, uint16_t* line, uint8_t* priority, const uint32_t* masks) const {
    if (ClampedBorder() == 0) {
        DrawSpritesAt<false, false>(y, line, priority, masks);
    } else {
        DrawSpritesAt<true, false>(y, line, priority, masks);
    }
}

template <bool kBordered>
void Video::Compose(int picture_line, uint32_t* destination) const {
    const int width = kBordered ? std::min(kBaseWidth + 2 * ClampedBorder(), kMaxWidth) : kBaseWidth;
    uint16_t line[kMaxWidth];
    uint8_t priority[kMaxWidth];
    const int y = picture_line + kFirstPictureRaster;
    const uint16_t layer_control = regs_b_[kLayerControlRegister];
    const uint16_t video_control = regs_a_[kVideoControlRegister];
    // The plan changes only with the layer control and the latched priority word.
    const uint32_t plan_key = uint32_t(layer_control) << 16 | sprite_priority_;
    if (!plan_valid_ || plan_key_ != plan_key) {
        plan_ = Plan(layer_control, sprite_priority_);
        plan_key_ = plan_key;
        plan_valid_ = true;
    }
    const LinePlan& plan = plan_;
    auto shown = [&](int layer) {
        return layer != 0 && (layer_mask >> layer & 1) != 0 && LayerShown(layer, layer_control, video_control);
    };
    // Only each pixel's frontmost pen shows, and a sprite's mask hides it behind the frontmost
    // slot that drew exactly where it hides it behind all that drew: the slots go front to back,
    // each filling the pixels still empty, and leave their mark there where sprites will read it.
    if ((layer_mask & 1) != 0 && SpritesReach(y)) {
        FillLine(line, priority, width);
        for (int slot = 2; slot >= 0; --slot) {
            if (shown(plan.layers[slot]))
                DrawLayerAt<kBordered, LayerMode::kUnderMarked>(plan.layers[slot], y, line, priority, plan.marks[slot]);
        }
        DrawSpritesAt<kBordered, true>(y, line, priority, nullptr);
    } else {
        FillLine(line, nullptr, width);
        for (int slot = 2; slot >= 0; --slot) {
            if (shown(plan.layers[slot]))
                DrawLayerAt<kBordered, LayerMode::kUnder>(plan.layers[slot], y, line, nullptr, 0);
        }
    }

    // Four look-ups at a time, then the two that an odd border leaves.
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const uint32_t c0 = palette_[line[x]], c1 = palette_[line[x + 1]];
        const uint32_t c2 = palette_[line[x + 2]], c3 = palette_[line[x + 3]];
        destination[x] = c0;
        destination[x + 1] = c1;
        destination[x + 2] = c2;
        destination[x + 3] = c3;
    }
    if (x < width) {
        destination[x] = palette_[line[x]];
        destination[x + 1] = palette_[line[x + 1]];
    }
}

template <bool kBordered, video_pens::LayerMode kMode>
void Video::DrawLayerAt(int layer, int y, uint16_t* line, uint8_t* priority, uint8_t bit) const {
    switch (layer) {
        case 1: DrawTiles<kBordered, 1, kMode>(y, line, priority, bit); break;
        case 2: DrawTiles<kBordered, 2, kMode>(y, line, priority, bit); break;
        default: DrawTiles<kBordered, 3, kMode>(y, line, priority, bit); break;
    }
}

template <bool kBordered, int kLayer, video_pens::LayerMode kMode>
void Video::DrawTiles(int y, uint16_t* line, uint8_t* priority, uint8_t bit) const {
    constexpr LayerShape shape = kLayerShapes[kLayer];
    constexpr int size = shape.size;
    constexpr int map_mask = 64 * size - 1;
    const int border = kBordered ? ClampedBorder() : 0;
    const int width = kBordered ? kBaseWidth + 2 * border : kBaseWidth;

    int scroll_x = regs_a_[2 * kLayer + 4];
    const int scroll_y = regs_a_[2 * kLayer + 5];
    if (kLayer == 2 && (regs_a_[kVideoControlRegister] & 1) != 0) {
        const uint32_t table = (uint32_t(regs_a_[kRowScrollBaseRegister]) << 8) & 0x3F800;
        scroll_x += RamWord(table + 2 * ((regs_a_[kRowScrollStartRegister] + y) & 0x3FF));
    }
    const int v = (scroll_y + y) & map_mask;
    const int row = v / size;
    const int row_in_tile = v & (size - 1);
    const int u = (scroll_x + 64 - border) & map_mask;
    const uint32_t map = (uint32_t(regs_a_[kLayer]) << 8) & 0x3C000;

    // Taken once: stores to the line buffers could alias the decoded graphics' pointer.
    const uint64_t* const decoded = decoded_.Groups(0);
    const uint64_t graphics_length = graphics_length_;
    int column = u / size;
    for (int x = -(u & (size - 1)); x < width; x += size, column = (column + 1) & 63) {
        // Cells are 4-aligned: both words lie in graphics RAM or both past its end.
        const uint32_t cell = map + 4 * CellIndex(shape, row, column);
        const uint32_t words = cell < kGraphicsRamBytes ? BigEndian32(graphics_ram_ + cell) : 0xFFFFFFFF;
        const uint16_t code = uint16_t(words >> 16), attributes = uint16_t(words);
        const int pixel_row = (attributes & 0x40) != 0 ? size - 1 - row_in_tile : row_in_tile;
        uint64_t start = kLayerTiles + shape.code_bytes * (code & shape.code_mask) + shape.row_stride * pixel_row;
        if (kLayer == 1 && (column & 1) != 0) start += 4;  // odd columns take the row's second half
        // A row reaching past the region's end is not drawn (starts and strides are far below
        // 2^63: the sum cannot wrap).
        if (start + shape.row_stride > graphics_length) continue;
        const uint64_t* groups = decoded + (start >> 2);
        if (video_pens::RowTransparent<shape.groups>(groups)) continue;

        // With X flip the row's groups and each group's pixels run right to left.
        const bool flip_x = (attributes & 0x20) != 0;
        const uint16_t colour_base = uint16_t(512 * kLayer + 16 * (attributes & 31));
        for (int g = 0; g < shape.groups; ++g) {
            const int group_x = x + 8 * (flip_x ? shape.groups - 1 - g : g);
            const uint64_t pens = flip_x ? video_pens::Flipped(groups[g]) : groups[g];
            video_pens::LayLayerGroup<kMode>(pens, group_x, width, colour_base, bit, line, priority);
        }
    }
}

const SpriteBands& Video::Bands() const {
    sprite_bands_.Update(sprites_, last_sprite_, outputs_[kSpriteYOffsetOutput], outputs_[kSpriteXOffsetOutput],
                         ClampedBorder());
    return sprite_bands_;
}

bool Video::SpritesReach(int y) const {
    const SpriteBands& bands = Bands();
    for (uint16_t number : bands.At(y)) {
        if (SpriteRowAt(bands.Entry(number), y).j >= 0) return true;
    }
    return false;
}

template <bool kBordered, bool kThresholds>
void Video::DrawSpritesAt(int y, uint16_t* line, uint8_t* priority, const uint32_t* masks) const {
    const int width = kBordered ? kBaseWidth + 2 * ClampedBorder() : kBaseWidth;
    // Taken once: stores to the line buffers could alias the decoded graphics' pointer.
    const uint64_t* const decoded = decoded_.Groups(0);
    const uint64_t graphics_length = graphics_length_;
    // From the end of the list down: a sprite covers every sprite drawn after it.
    const SpriteBands& bands = Bands();
    for (uint16_t number : bands.At(y)) {
        const SpriteEntry& entry = bands.Entry(number);
        const SpriteRow row = SpriteRowAt(entry, y);
        if (row.j < 0) continue;
        const int j = row.j, top = row.top, rows = entry.rows;
        const uint32_t code = entry.code;
        const int columns = entry.columns;
        const bool flip_x = entry.flip_x;
        const bool flip_y = entry.flip_y;
        const uint16_t colour_base = entry.colour_base;
        using Hide = std::conditional_t<kThresholds, video_pens::ThresholdHide, video_pens::MaskHide>;
        Hide hide;
        if constexpr (kThresholds) {
            hide.threshold = int8_t(entry.priority == 0 ? -1 : entry.priority);
        } else {
            hide.mask = masks[entry.priority] | 0x80000000u;
        }
        // Selections rather than branches from here on: entries differ in every flag.
        const int row_in_tile = (y - top) ^ (flip_y ? 15 : 0);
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
        uint32_t column_part = (wraps ? code & 0xFu : code + (flip_x ? uint32_t(columns - 1) : 0)) + step * entry.first;
        int left = entry.left;
        for (int i = entry.first; i < entry.end; ++i, left += 16, column_part += step) {
            const uint32_t tile = base + (column_part & wrap);
            const uint64_t start = 128ull * tile + row_offset;
            if (start + 8 > graphics_length) continue;  // past the region's end
            const uint64_t* groups = decoded + (start >> 2);
            if (video_pens::RowTransparent<2>(groups)) continue;
            const uint64_t group0 = groups[0], group1 = groups[1];
            const uint64_t on_left = flip_x ? video_pens::Flipped(group1) : group0;
            const uint64_t on_right = flip_x ? video_pens::Flipped(group0) : group1;
            if (video_pens::PlaceSpriteRow(on_left, on_right, left, width, colour_base, hide, line, priority)) continue;
            video_pens::PlaceSpritePens(on_left, left, width, colour_base, hide, line, priority);
            video_pens::PlaceSpritePens(on_right, left + 8, width, colour_base, hide, line, priority);
        }
    }
}

}  // namespace korvex

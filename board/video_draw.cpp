/*
 * Composes picture lines for the Video class and draws single layers or the sprites into 16-bit
 * line and priority buffers. Compose fills the line inputs, refreshes the cached slot choice only
 * when SlotsKey changes, and then tries the wide, shuffled and portable composers in that order.
 * Plan turns the layer control and priority word into three drawing slots and the
 * per-sprite-priority hide masks. ChooseSlots keeps the shown slots front to back. DrawLayer and
 * DrawSprites choose a bordered or base-width template once for each call.
 */
#include <algorithm>
#include <cstring>

#include "board/video.h"
#include "board/video_compose.h"
#include "board/video_pens.h"

namespace korvex {

namespace {

// Callers pass picture lines, while the composers and the tile and sprite walks work in raster
// lines.
constexpr int kFirstPictureRaster = 16;  // picture line 0 is raster line 16
constexpr int kLayerControlRegister = 19;  // block B
constexpr int kVideoControlRegister = 17;  // block A
constexpr int kSpriteXOffsetOutput = 4;
constexpr int kSpriteYOffsetOutput = 5;
static_assert(video_pens::kNoPixel == Video::kNoPixel);

// Layer 1 needs only its layer-control bit; layers 2 and 3 also need their video-control bit,
// which is why SlotsKey keeps video-control bits 2 and 3.
bool LayerShown(int layer, uint16_t layer_control, uint16_t video_control) {
    const bool enabled = (layer_control >> layer & 1) != 0;
    if (layer == 1) return enabled;
    return enabled && (video_control >> layer & 1) != 0;
}

// Everything that chooses a line's slots: the layer control, the latched priority word, the video
// control's bits that show layers 2 and 3, and the layer mask's bits of layers 1-3; bit 8 is set,
// so no key is 0.
uint64_t SlotsKey(uint16_t layer_control, uint16_t priority_word, uint16_t video_control, uint32_t layer_mask) {
    // Layer control fills bits 32-47 and the priority word bits 16-31. Video-control bits 2-3 move
    // to bits 4-5 so they stay clear of the layer-mask bits 1-3.
    return uint64_t(layer_control) << 32 | uint32_t(priority_word) << 16 | 0x100u | (video_control & 0x0Cu) << 2 |
           (layer_mask & 0x0Eu);
}

}  // namespace

Video::LinePlan Video::Plan(uint16_t layer_control, uint16_t priority_word) {
    int slots[4];
    // Four 2-bit slot fields in bits 6-13 of the layer control.
    for (int i = 0; i < 4; ++i) slots[i] = layer_control >> (6 + 2 * i) & 3;
    // Slot value 0 stands for the sprites: the first one is not a drawing slot.
    int dropped = 3;
    // Only the first zero among slots 0-2 is dropped; if none of them is zero, slot 3 is dropped.
    // A second zero stays in the plan, and ChooseSlots skips it.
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
        // Each slot's priority is the nibble of the priority word picked by the layer number in
        // that slot.
        priority[s] = priority_word >> (4 * slots[i]) & 15;
        plan.marks[s] = uint8_t(priority[s] + 1);
        ++s;
    }
    // Bit v of a mask stands for the set of slots that drew a pixel: A is bit 0 of v, B bit 1 and
    // C bit 2. A later slot is further in front, so values where one drew are dropped from an
    // earlier slot's mask when that slot's priority is higher.
    const int pa = priority[0], pb = priority[1], pc = priority[2];
    uint32_t mask_a = 0xAA;  // values where slot A drew
    if (pa > pb) mask_a &= ~0x88u;
    if (pa > pc) mask_a &= ~0xA0u;
    uint32_t mask_b = 0xCC;  // values where slot B drew
    if (pb > pc) mask_b &= ~0xC0u;
    // Priority 0 hides the sprite everywhere, even where no slot drew.
    plan.masks[0] = 0xFF;
    // Example with pa=2, pb=5, pc=3 and i=4: only i<=pb holds, and pb>pc trims mask_b to 0x0C. The
    // sprite is hidden only where B drew and C did not. When i is at most every priority, the
    // formula gives 0xFE, which the shortcut stores directly.
    for (int i = 1; i < 8; ++i) {
        if (i <= pa && i <= pb && i <= pc) {
            plan.masks[i] = 0xFE;
            continue;
        }
        plan.masks[i] = (i <= pa ? mask_a : 0) | (i <= pb ? mask_b : 0) | (i <= pc ? 0xF0u : 0);
    }
    return plan;
}

// A negative border counts as none, and a larger one is capped at kMaxBorder.
int Video::ClampedBorder() const { return std::clamp<int32_t>(border, 0, kMaxBorder); }

void Video::DrawLine(int picture_line, uint32_t* destination) const {
    Compose(picture_line, destination, false, Vectors::kWide);
}

void Video::DrawLineGeneral(int picture_line, uint32_t* destination) const {
    Compose(picture_line, destination, true, Vectors::kWide);
}

void Video::DrawLinePortable(int picture_line, uint32_t* destination) const {
    Compose(picture_line, destination, false, Vectors::kNone);
}

void Video::DrawLineShuffled(int picture_line, uint32_t* destination) const {
    Compose(picture_line, destination, false, Vectors::kShuffles);
}

void Video::DrawLayer(int layer, int y, uint16_t* line, uint8_t* priority, uint8_t bit) const {
    if (layer < 1 || layer > 3) return;
    if (ClampedBorder() == 0) {
        DrawLayerAt<false>(layer, y, line, priority, bit);
    } else {
        DrawLayerAt<true>(layer, y, line, priority, bit);
    }
}

void Video::DrawSprites(int y, uint16_t* line, uint8_t* priority, const uint32_t* masks) const {
    if (ClampedBorder() == 0) {
        DrawSpritesAt<false>(y, line, priority, masks);
    } else {
        DrawSpritesAt<true>(y, line, priority, masks);
    }
}

inline const SpriteBands& Video::Bands(int border) const {
    sprite_bands_.Update(sprites_, last_sprite_, outputs_[kSpriteYOffsetOutput], outputs_[kSpriteXOffsetOutput], border);
    return sprite_bands_;
}

void Video::FillInputs(video_compose::LineInputs& in, int y) const {
    in.y = y;
    in.border = ClampedBorder();
    in.graphics_ram = graphics_ram_;
    in.regs_a = regs_a_;
    in.decoded = decoded_.Groups(0);
    in.graphics_length = graphics_length_;
    in.palette = palette_;
    in.planes = planes_;
}

void Video::Compose(int picture_line, uint32_t* destination, bool general, Vectors widest) const {
    video_compose::LineInputs in;
    FillInputs(in, picture_line + kFirstPictureRaster);
    // The general entry forces the bordered path even with no border.
    const bool bordered = general || in.border != 0;
    const uint16_t layer_control = regs_b_[kLayerControlRegister];
    const uint16_t video_control = regs_a_[kVideoControlRegister];
    const uint64_t key = SlotsKey(layer_control, sprite_priority_, video_control, layer_mask);
    // The plan is rebuilt only when an input that chooses the slots has changed since the last
    // line.
    if (key != slots_key_) ChooseSlots(layer_control, video_control, key);
    std::memcpy(in.layers, slots_.layers, sizeof in.layers);
    std::memcpy(in.marks, slots_.marks, sizeof in.marks);
    // Sprite bands are gathered only when layer-mask bit 0 lets sprites show.
    if ((layer_mask & 1) != 0) in.bands = &Bands(in.border);
    // Each composer reports whether it handled the line; on false, the next narrower one is tried,
    // and the portable one always runs last.
    if (widest == Vectors::kWide && video_compose::ComposeLineWide(in, bordered, destination)) return;
    if (widest != Vectors::kNone && video_compose::ComposeLineShuffled(in, bordered, destination)) return;
    video_compose::ComposeLinePortable(in, bordered, destination);
}

void Video::ChooseSlots(uint16_t layer_control, uint16_t video_control, uint64_t key) const {
    const LinePlan plan = Plan(layer_control, sprite_priority_);
    // Only each pixel's frontmost pen shows, and a sprite's mask hides it behind the frontmost
    // slot that drew exactly where it hides it behind all that drew: the slots go front to back,
    // each filling the pixels still empty, and leave their mark there where sprites will read it.
    slots_ = Slots{};
    // Plan slot 2 is the frontmost, so it goes into slots_ first; k counts only layers that are
    // nonzero, unmasked and shown.
    for (int slot = 2, k = 0; slot >= 0; --slot) {
        const int layer = plan.layers[slot];
        if (layer == 0 || (layer_mask >> layer & 1) == 0 || !LayerShown(layer, layer_control, video_control)) continue;
        slots_.layers[k] = layer;
        slots_.marks[k] = plan.marks[slot];
        ++k;
    }
    // The key is stored only after slots_ is complete.
    slots_key_ = key;
}

template <bool kBordered>
void Video::DrawLayerAt(int layer, int y, uint16_t* line, uint8_t* priority, uint8_t bit) const {
    switch (layer) {
        case 1: DrawTiles<kBordered, 1>(y, line, priority, bit); break;
        case 2: DrawTiles<kBordered, 2>(y, line, priority, bit); break;
        default: DrawTiles<kBordered, 3>(y, line, priority, bit); break;
    }
}

template <bool kBordered, int kLayer>
void Video::DrawTiles(int y, uint16_t* line, uint8_t* priority, uint8_t bit) const {
    video_compose::LineInputs in;
    FillInputs(in, y);
    constexpr int groups_per_row = video_compose::kLayerShapes[kLayer].groups;
    const int width = kBordered ? kBaseWidth + 2 * in.border : kBaseWidth;
    // Nothing is hidden from a single-layer draw, so every tile is walked.
    auto hidden = [](int) { return false; };
    video_compose::WalkTiles<kBordered, kLayer>(in, hidden, [&](const uint64_t* groups, bool flip_x, int palette, int x) {
        // With X flip the row's groups and each group's pixels run right to left.
        for (int g = 0; g < groups_per_row; ++g) {
            // With two groups per row and X flip, group 0 goes to x+8 and group 1 to x.
            const int group_x = x + 8 * (flip_x ? groups_per_row - 1 - g : g);
            const uint64_t pens = flip_x ? video_pens::Flipped(groups[g]) : groups[g];
            video_pens::LayLayerGroup(pens, group_x, width, uint16_t(16 * palette), bit, line, priority);
        }
    });
}

template <bool kBordered>
void Video::DrawSpritesAt(int y, uint16_t* line, uint8_t* priority, const uint32_t* masks) const {
    video_compose::LineInputs in;
    FillInputs(in, y);
    in.bands = &Bands(in.border);
    const int width = kBordered ? kBaseWidth + 2 * in.border : kBaseWidth;
    video_compose::WalkSprites(in, [&](const uint64_t* groups, bool flip_x, int palette, int sprite_priority,
                                       int left) {
        // The sprite's priority selects its hide mask from Plan's table, with bit 31 also set.
        const video_pens::MaskHide hide{masks[sprite_priority] | 0x80000000u};
        const uint16_t colour_base = uint16_t(16 * palette);
        // With X flip the second group becomes the left one, and each group's pens are reversed.
        const uint64_t on_left = flip_x ? video_pens::Flipped(groups[1]) : groups[0];
        const uint64_t on_right = flip_x ? video_pens::Flipped(groups[0]) : groups[1];
        // When PlaceSpriteRow reports the row placed, the per-group placement below is skipped.
        if (video_pens::PlaceSpriteRow(on_left, on_right, left, width, colour_base, hide, line, priority)) return;
        video_pens::PlaceSpritePens(on_left, left, width, colour_base, hide, line, priority);
        video_pens::PlaceSpritePens(on_right, left + 8, width, colour_base, hide, line, priority);
    });
}

}  // namespace korvex

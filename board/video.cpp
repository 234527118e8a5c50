/*
 * Keeps what the renderer holds between lines: a palette cache built from graphics RAM pages,
 * byte-plane copies of it for shuffled look-ups, and a sprite list latched once per frame with its
 * last entry to draw. Attach must run before BuildPalette or LatchSprites, since both read through
 * the attached pointers. Every palette change passes through PaletteChanged so the planes stay in
 * step, and each latch or load invalidates the sorted sprite bands.
 */
#include "board/video.h"

#include <algorithm>

#include "board/state_stream.h"

namespace korvex {

namespace {

// Block A: palette base; block B: palette page mask; output register: sprite priority word.
constexpr int kPaletteBaseRegister = 5;
constexpr int kPaletteMaskRegister = 24;
constexpr int kSpritePriorityOutput = 2;
constexpr int kPalettePages = 6;
constexpr int kPageEntries = 512;

// Word index of the last entry before the first end mark, -4 when entry 0 ends the list.
int32_t FindLastSprite(const uint16_t* list) {
    for (int32_t i = 0; i < Video::kSpriteWords; i += 4) {
        if ((list[i + 1] & 0x8000) != 0 || list[i + 3] >= 0xFF00) return i - 4;
    }
    // With no end mark, all 1024 entries are drawn, the last at word 4092.
    return Video::kSpriteWords - 4;
}

// Accepts exactly what FindLastSprite can return: a multiple of 4 from -4 to 4092.
bool IsSpriteIndex(int32_t index) { return index >= -4 && index <= Video::kSpriteWords - 4 && (index & 3) == 0; }

}  // namespace

void Video::Attach(const uint8_t* graphics, uint64_t graphics_length, const uint8_t* graphics_ram,
                   const uint16_t* regs_a, const uint16_t* regs_b, const uint16_t* outputs) {
    graphics_length_ = graphics_length;
    decoded_.Attach(graphics, graphics_length);
    graphics_ram_ = graphics_ram;
    regs_a_ = regs_a;
    regs_b_ = regs_b;
    outputs_ = outputs;
}

void Video::Reset() {
    std::fill(std::begin(palette_), std::end(palette_), 0u);
    PaletteChanged(0, kPaletteEntries);
    std::fill(std::begin(sprites_), std::end(sprites_), uint16_t(0));
    sprite_priority_ = 0;
    last_sprite_ = -4;
    sprite_bands_.Invalidate();
}

uint32_t Video::Colour(uint16_t word) {
    // Brightness b gives a factor of 2b + 15 (15 to 45). A nibble of 15 becomes 255 at b 15 and 85
    // at b 0, and red lands in the low byte.
    const uint32_t factor = 2 * (word >> 12) + 15;
    auto component = [factor](uint32_t nibble) { return nibble * 17 * factor / 45; };
    return component((word >> 8) & 15) | component((word >> 4) & 15) << 8 | component(word & 15) << 16;
}

void Video::BuildPalette() {
    // Register 5 times 256, cut to 1 KB steps in a 256 KB window: 0x0123 gives 0x12300 & 0x3FC00 =
    // 0x12000.
    const uint32_t base = (uint32_t(regs_a_[kPaletteBaseRegister]) << 8) & 0x3FC00;
    const uint16_t mask = regs_b_[kPaletteMaskRegister];
    uint32_t position = base;
    for (int page = 0; page < kPalettePages; ++page) {
        if ((mask >> page & 1) == 0) {
            // Pages skipped before the first copied one take no room in graphics RAM.
            if (position != base) position += 2 * kPageEntries;
            continue;
        }
        uint32_t* colours = palette_ + page * kPageEntries;
        // Each page reads 512 words (1 KB), wrapping inside the 256 KB window. RamWord gives all
        // ones past 192 KB.
        for (int n = 0; n < kPageEntries; ++n, position += 2) colours[n] = Colour(RamWord(graphics_ram_, position & 0x3FFFF));
        PaletteChanged(page * kPageEntries, kPageEntries);
    }
}

void Video::PaletteChanged(int first, int count) {
    for (int entry = first; entry < first + count; ++entry) {
        // Entry e goes to palette group e / 16, lane e % 16, with byte k of its colour in plane k.
        for (int k = 0; k < 4; ++k) planes_[entry / 16].bytes[k][entry % 16] = uint8_t(palette_[entry] >> (8 * k));
    }
}

void Video::LatchSprites(std::span<const uint8_t, kObjectBankBytes> bank) {
    sprite_priority_ = outputs_[kSpritePriorityOutput];
    for (int i = 0; i < kSpriteWords; ++i) sprites_[i] = uint16_t(bank[2 * i] << 8 | bank[2 * i + 1]);
    last_sprite_ = FindLastSprite(sprites_);
    sprite_bands_.Invalidate();
}

void Video::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('V', 'I', 'D', 'E'));
    stream.Bytes(palette_, sizeof(palette_));
    stream.Bytes(sprites_, sizeof(sprites_));
    stream.Value(sprite_priority_);
    stream.Value(last_sprite_);
    // A damaged index is taken again from the list's end mark, so drawing stays inside the list.
    if (!stream.Saving() && !IsSpriteIndex(last_sprite_)) last_sprite_ = FindLastSprite(sprites_);
    if (!stream.Saving()) {
        sprite_bands_.Invalidate();
        PaletteChanged(0, kPaletteEntries);
    }
}

}  // namespace korvex

#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "board/decoded_graphics.h"
#include "board/sprite_bands.h"

class StateStream;

namespace korvex {

namespace video_compose {
struct LineInputs;
}

// The board's video renderer. It reads the graphics region, graphics RAM and the video and
// output registers in place, never writing them, and keeps what the picture needs between
// lines: ready-made colours, the sprite list latched at vertical blank, the layer mask and
// the widescreen border.
class Video {
public:
    static constexpr uint32_t kGraphicsRamBytes = 0x30000;  // 0x900000-0x92FFFF
    static constexpr int kPaletteEntries = 3072;            // 6 pages of 512 colours
    static constexpr int kSpriteWords = 4096;               // 1024 entries of 4 words
    static constexpr size_t kObjectBankBytes = 8192;
    static constexpr int kBaseWidth = 384;
    static constexpr int kMaxBorder = 64;
    static constexpr int kMaxWidth = kBaseWidth + 2 * kMaxBorder;
    static constexpr uint16_t kNoPixel = 0x0BFF;  // palette entry of the background colour

    Video() = default;

    // Points the renderer at the board's memories and registers (register arrays in host order:
    // block A 32, block B 32, outputs 6). The board calls it once, after allocating them.
    void Attach(const uint8_t* graphics, uint64_t graphics_length, const uint8_t* graphics_ram,
                const uint16_t* regs_a, const uint16_t* regs_b, const uint16_t* outputs);

    // Bytes start .. start + length - 1 of the graphics region were written: the renderer keeps
    // the region decoded and decodes them again. (The board's region is never written.)
    void GraphicsChanged(uint64_t start, uint64_t length) { decoded_.Changed(start, length); }

    // Clears the palette cache and sprite list; the layer mask, border and pointers stay.
    void Reset();
    // Rebuilds the palette pages that block B register 24 selects from graphics RAM at the
    // palette base. The board calls it after every write to block A register 5.
    void BuildPalette();
    void RebuildPalette() { BuildPalette(); }  // the name the memory map calls
    // Copies one object RAM bank (68000 byte order) into the sprite list, latches the sprite
    // priority word and finds the last entry to draw. Called once per frame at line 240.
    void LatchSprites(std::span<const uint8_t, kObjectBankBytes> bank);
    // Saves or loads the 'VIDE' chunk.
    void Serialize(StateStream& stream);

    // Draws picture line 0-223 (raster line + 16) into `destination`: 384 + 2 x border pixels
    // of 0x00BBGGRR. Takes the fixed 384-pixel path when there is no border, and looks colours
    // up with vector steps (byte shuffles, or AVX2) where the processor has them.
    void DrawLine(int picture_line, uint32_t* destination) const;
    // The bordered path, also at border 0; public so the fixed path can be checked against it.
    void DrawLineGeneral(int picture_line, uint32_t* destination) const;
    // DrawLine without byte shuffles, as on processors that have none, and DrawLine with byte
    // shuffles but not AVX2, as on processors without it; public so the ways can be checked
    // against each other.
    void DrawLinePortable(int picture_line, uint32_t* destination) const;
    void DrawLineShuffled(int picture_line, uint32_t* destination) const;
    // One tile layer (1-3) of raster line y into the line and priority buffers.
    void DrawLayer(int layer, int y, uint16_t* line, uint8_t* priority, uint8_t bit) const;
    // The latched sprite list for raster line y, hidden by the eight per-priority masks.
    void DrawSprites(int y, uint16_t* line, uint8_t* priority, const uint32_t* masks) const;

    // Colour of a palette word: brightness in bits 12-15, red, green, blue nibbles below.
    static uint32_t Colour(uint16_t word);
    // The word at `offset` of graphics RAM `ram`. The base registers reach a 256 KB window but
    // graphics RAM ends at 192 KB: words past its end read as all ones, as the 68000 would read
    // there.
    static uint16_t RamWord(const uint8_t* ram, uint32_t offset) {
        if (offset >= kGraphicsRamBytes - 1) return 0xFFFF;
        return uint16_t(ram[offset] << 8 | ram[offset + 1]);
    }

    const uint32_t* Palette() const { return palette_; }

    // The palette cache's colours by palette of 16, byte k of colour n at bytes[k][n]: one byte
    // shuffle looks up byte k of 16 pixels' colours. Kept in step with the cache.
    struct PalettePlanes {
        alignas(16) uint8_t bytes[4][16];
    };
    const uint16_t* SpriteList() const { return sprites_; }
    uint16_t SpritePriority() const { return sprite_priority_; }
    int32_t LastSprite() const { return last_sprite_; }

    uint32_t layer_mask = 15;  // bit 0 sprites, bits 1-3 layers 1-3
    int32_t border = 0;        // pixels on each side, 0-64; set by the board each frame

    // Drawing order and sprite masks of a line.
    struct LinePlan {
        int layers[3];      // slots A, B, C: layer number, 0 for none
        uint32_t masks[8];  // per sprite priority: priority-buffer values that hide the sprite
        // Per slot: 1 + its priority. Drawn front to back, each pixel takes the mark of the
        // frontmost slot that drew there (0 where none did); a sprite of priority i is hidden
        // exactly where the mark exceeds i (priority 0: everywhere), as the masks hide it.
        uint8_t marks[3];
    };

    // The plan of a line with this layer control and latched sprite priority word.
    static LinePlan Plan(uint16_t layer_control, uint16_t priority_word);

private:
    // The widest vector steps a line may be composed with: none, byte shuffles (SSSE3), or those
    // of AVX2; each is taken where the processor has it, else the next narrower.
    enum class Vectors { kNone, kShuffles, kWide };
    // Composes the line straight into colours (video_compose.h), on the bordered path when there
    // is a border or `general` asks for it.
    void Compose(int picture_line, uint32_t* destination, bool general, Vectors widest) const;
    template <bool kBordered>
    void DrawLayerAt(int layer, int y, uint16_t* line, uint8_t* priority, uint8_t bit) const;
    template <bool kBordered, int kLayer>
    void DrawTiles(int y, uint16_t* line, uint8_t* priority, uint8_t bit) const;
    template <bool kBordered>
    void DrawSpritesAt(int y, uint16_t* line, uint8_t* priority, const uint32_t* masks) const;
    // What every way of drawing reads for raster line y.
    void FillInputs(video_compose::LineInputs& in, int y) const;
    // Chooses the slots a line draws for these controls (SlotsKey gives `key`).
    void ChooseSlots(uint16_t layer_control, uint16_t video_control, uint64_t key) const;
    // Palette cache entries first .. first + count - 1 changed.
    void PaletteChanged(int first, int count);

    int ClampedBorder() const;
    const SpriteBands& Bands(int border) const;  // sorted for the current offsets and this (clamped) border

    uint64_t graphics_length_ = 0;
    const uint8_t* graphics_ram_ = nullptr;
    const uint16_t* regs_a_ = nullptr;
    const uint16_t* regs_b_ = nullptr;
    const uint16_t* outputs_ = nullptr;
    uint32_t palette_[kPaletteEntries] = {};
    PalettePlanes planes_[kPaletteEntries / 16] = {};
    uint16_t sprites_[kSpriteWords] = {};
    uint16_t sprite_priority_ = 0;
    int32_t last_sprite_ = -4;  // word index of the last entry to draw, -4 for none
    DecodedGraphics decoded_;  // the region's pens, decoded when attached
    mutable SpriteBands sprite_bands_;  // the list sorted for drawing, redone after each latch
    // The slots the last line drew, front to back, with their marks, kept for what chose them
    // (SlotsKey; 0 before the first line).
    struct Slots {
        int layers[3];
        uint8_t marks[3];
    };
    mutable Slots slots_{};
    mutable uint64_t slots_key_ = 0;
};

}  // namespace korvex

#pragma once
#include <cstddef>
#include <cstdint>

class StateStream;

namespace korvex {

// The board's video renderer: palette cache, latched sprite list, layer mask and border.
class Video {
public:
    Video(const uint8_t* graphics, uint64_t graphics_length, const uint8_t* graphics_ram, const uint16_t* regs_a,
          const uint16_t* regs_b, const uint16_t* outputs)
        : graphics_(graphics), graphics_length_(graphics_length), graphics_ram_(graphics_ram), regs_a_(regs_a),
          regs_b_(regs_b), outputs_(outputs) {}

    void Reset() {}
    void Serialize(StateStream& stream);

    uint32_t layer_mask = 15;
    int32_t border = 0;

private:
    const uint8_t* graphics_;
    uint64_t graphics_length_;
    const uint8_t* graphics_ram_;
    const uint16_t* regs_a_;
    const uint16_t* regs_b_;
    const uint16_t* outputs_;
};

}  // namespace korvex

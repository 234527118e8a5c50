/*
 * Moves pan positions and sets them up from commands. A PanBlock's at holds the position in its
 * high byte and a fraction in its low byte. Move adds the signed speed each step and, on reaching
 * the target, swings back (mode 0), turns to the edge at the second speed (mode 2), or stops as
 * fixed. PanCommand::From reads command bytes 6-12, and Apply sets a block's mode, target and
 * speed by kind; ApplyToCopy aims a copy at the low bound with the speed negated.
 */
#include "sound/sound_driver_pan.h"

#include <algorithm>

namespace korvex {

namespace {
constexpr uint8_t kRightEdge = 32;
constexpr uint8_t kFixed = 0xFF;

int16_t Negated(uint16_t speed) { return int16_t(uint16_t(0u - speed)); }
}  // namespace

void PanBlock::Move() {
    uint32_t sum = uint32_t(at) + uint16_t(speed);
    unsigned carry = sum >> 16;
    // A negative speed carries unless the position drops below 0, so exactly one of carry or
    // passing means the target is reached. For example, at 0x0100, speed 0xFF00 and target 0 give
    // carry 1 and whole 0, so it stops at 0.
    unsigned passed = ((sum >> 8) & 0xFF) > target ? 1 : 0;
    if (carry + passed != 1) {
        at = uint16_t(sum);
        return;
    }
    uint8_t reached = target;
    if (mode == 0) {
        uint8_t old_step = step;
        step = uint8_t(0u - old_step);
        // A swing moves the target by the old step and turns back. For kind 1 rightwards, step
        // 0xE0 and target 32 become step 32 and target 0.
        target = uint8_t(target + old_step);
        speed = Negated(uint16_t(speed));
    } else {
        uint8_t edge = speed >= 0 ? kRightEdge : 0;
        // Mode 1, or mode 2 once it has reached its edge, becomes fixed.
        if (mode == 2 && edge != target) {
            target = edge;
            speed = second_speed;
        } else {
            mode = kFixed;
        }
    }
    // The whole part snaps to the target reached, keeping the fraction.
    at = uint16_t(reached << 8 | (sum & 0xFF));
}

PanCommand PanCommand::From(SoundCommand command) {
    PanCommand pan;
    pan.kind = command[6];
    pan.requested = command[7];
    // Position and width are clamped to 32; requested is kept unclamped, and above 16 it makes
    // swings start toward 0.
    pan.position = std::min<uint8_t>(command[7], kRightEdge);
    pan.width = std::min<uint8_t>(command[8], kRightEdge);
    pan.speed = uint16_t(command[9] << 8 | command[10]);
    pan.second_speed = uint16_t(command[11] << 8 | command[12]);
    // For example, position 10 with width 4 gives 6..14, and position 30 with width 8 gives
    // 22..32.
    pan.low = pan.position > pan.width ? uint8_t(pan.position - pan.width) : 0;
    pan.high = std::min<uint8_t>(uint8_t(pan.position + pan.width), kRightEdge);
    return pan;
}

void PanCommand::Apply(PanBlock& pan) const {
    // Kind 0 and kinds above 7 fix the pan at the position, keeping the fraction.
    if (kind == 0 || kind > 7) {
        pan.mode = kFixed;
        pan.at = uint16_t(position << 8 | (pan.at & 0xFF));
        return;
    }
    // Moving kinds start exactly at the position, with a zero fraction.
    pan.at = uint16_t(position << 8);
    bool leftwards = requested > 16;
    switch (kind) {
    case 1:  // swing over the whole width
        pan.mode = 0;
        pan.step = leftwards ? kRightEdge : uint8_t(0u - kRightEdge);
        pan.target = leftwards ? 0 : kRightEdge;
        pan.speed = leftwards ? Negated(speed) : int16_t(speed);
        break;
    case 2:  // swing around the position
        pan.mode = 0;
        pan.step = leftwards ? width : uint8_t(0u - width);
        pan.target = leftwards ? low : high;
        pan.speed = leftwards ? Negated(speed) : int16_t(speed);
        break;
    case 3:
    case 7:
        pan.mode = 1;
        pan.target = high;
        pan.speed = int16_t(speed);
        break;
    case 4:
        pan.mode = 1;
        pan.target = low;
        pan.speed = Negated(speed);
        break;
    case 5:
        pan.mode = 2;
        pan.target = high;
        pan.speed = int16_t(speed);
        pan.second_speed = int16_t(second_speed);
        break;
    case 6:
        pan.mode = 2;
        pan.target = low;
        pan.speed = Negated(speed);
        pan.second_speed = Negated(second_speed);
        break;
    }
}

void PanCommand::ApplyToCopy(PanBlock& pan) const {
    pan.target = low;
    pan.speed = Negated(speed);
}

}  // namespace korvex

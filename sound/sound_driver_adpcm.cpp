/*
 * Plays the sampled (ADPCM) channels. StartAdpcm fills a slot in state.adpcm from the sound data
 * and its sample record, and silences the channel. Each later StepAdpcm writes start, end, bank,
 * volume and key when the sample begins or repeats, counts its bytes down by 64, and moves and
 * writes its pan. A slot's priority decides whether a new sound may replace it, and the stop
 * commands clear that priority and the slot's count.
 */
#include "sound/sound_driver.h"
#include "sound/sound_driver_layout.h"
#include "sound/sound_driver_pan.h"

namespace korvex {

using namespace driver_layout;

namespace {
constexpr uint8_t kStepSize = 64;  // sample bytes counted off per step
}  // namespace

// Sound data at D: priority byte (bit 7 repeats), volume entry, sample number (big-endian).
void SoundDriver::StartAdpcm(uint8_t n, uint32_t data, SoundCommand command) {
    // A slot number out of range is ignored without any chip write.
    if (n >= SoundDriverState::kAdpcmSlots) return;
    uint8_t head = RomByte(data);
    uint8_t priority = head & 0x7F;
    last_priority = head;
    AdpcmSlot& slot = state.adpcm[n];
    // A slot already playing at a higher priority keeps its sound; an equal priority is replaced.
    if (slot.priority > priority) return;

    slot = AdpcmSlot{};
    slot.repeats = head & 0x80;
    // A nonzero starting makes the next StepAdpcm write the start registers instead of counting
    // down.
    slot.starting = 0xFF;
    slot.priority = priority;
    slot.volume = AdpcmVolume(RomByte(uint64_t(data) + 1));
    // Sample record: bank, an unused byte, start and end (little-endian words).
    uint64_t record = uint64_t(RomWord(kSampleTablePointer)) + uint16_t(8 * RomWordBigEndian(uint64_t(data) + 2));
    // The record lies at the sample table pointer plus 8 × the sample number, the product wrapped
    // to 16 bits; for example, sample 3 is at the table + 24.
    slot.bank = RomByte(record);
    slot.start = RomWord(record + 2);
    slot.end = RomWord(record + 4);
    // left counts down from the sample length; if end is below start, the difference wraps.
    slot.left = slot.length = uint16_t(slot.end - slot.start);

    PanCommand pan = PanCommand::From(command);
    pan.Apply(slot.pan);
    // A spreading pan copies this sound into the next slot, wrapping to slot 0, with its own
    // target and speed and 4 steps of delay. The copy is made unless that slot's priority is above
    // the whole head byte, so a repeating sound (bit 7 set) compares as 128 or more.
    if (pan.Spreads()) {
        AdpcmSlot& next = state.adpcm[(n + 1) % SoundDriverState::kAdpcmSlots];
        if (last_priority >= next.priority) {
            next = slot;
            pan.ApplyToCopy(next.pan);
            next.delay = 4;
        }
    }
    // The channel is silenced now; its start registers are written on the next step.
    SilenceAdpcm(n);
}

// The entry's volume four times over, kept below the sign bit.
uint16_t SoundDriver::AdpcmVolume(uint8_t entry) {
    uint16_t volume = uint16_t(EntryVolume(entry) * 4u);
    // The product wraps to 16 bits; a result with bit 15 set becomes 0x7FF4.
    return volume & 0x8000 ? 0x7FF4 : volume;
}

void SoundDriver::StepAdpcm(uint8_t n) {
    if (n >= SoundDriverState::kAdpcmSlots) return;
    AdpcmSlot& slot = state.adpcm[n];
    AddCycles(350);
    if (slot.delay != 0) {
        // A delayed copy only waits. When the delay ends it silences the channel, and its copied
        // starting byte makes the next step start it.
        if (--slot.delay == 0) SilenceAdpcm(n);
        return;
    }
    bool first = slot.starting != 0;
    if (!first) {
        uint16_t old = slot.left;
        // For example, left 100 becomes 36; left 40 becomes 0, and since the old count was at most
        // 64, the sample is over.
        slot.left = old < kStepSize ? 0 : uint16_t(old - kStepSize);
        if (old <= kStepSize) {
            if (!slot.repeats) {
                slot.priority = 0;
                SilenceAdpcm(n);
                return;
            }
            // A repeating sample restarts from its full length and rewrites its registers.
            slot.left = slot.length;
            WriteAdpcmStart(slot, n);
        }
    } else {
        WriteAdpcmStart(slot, n);
        slot.starting = 0;
    }
    if (!first) {
        // A fixed pan (mode bit 7) is written only on the first step.
        if (slot.pan.mode & 0x80) return;
        slot.pan.Move();
    }
    WritePan(uint8_t(kAdpcmPan + n), slot.pan, true);
}

void SoundDriver::WriteAdpcmStart(const AdpcmSlot& slot, uint8_t n) {
    WriteChip(uint8_t(kAdpcmStart + 4 * n), slot.start);
    WriteChip(uint8_t(kAdpcmEnd + 4 * n), slot.end);
    WriteChip(uint8_t(kAdpcmBank + 4 * n), uint16_t(slot.bank | 0x8000));
    uint16_t volume = slot.volume;
    // While the all-voices fade runs, the volume is scaled by fade level / 65536; for example,
    // level 0x8000 halves it. The cycle estimate covers that multiplication.
    if (state.fade_a_direction) {
        AddBitCost(volume);
        AddCycles(660);
        volume = uint16_t((uint32_t(state.fade_a_level) * volume) >> 16);
    }
    WriteChip(uint8_t(kAdpcmVolume + 4 * n), volume);
    WriteChip(uint8_t(kAdpcmKey + n), 1);
}

void SoundDriver::SilenceAdpcm(uint8_t n) {
    WriteChip(uint8_t(kAdpcmVolume + 4 * n), 0);
    WriteChip(uint8_t(kAdpcmKey + n), 1);
}

void SoundDriver::StopAdpcm() {
    for (uint8_t n = 0; n < SoundDriverState::kAdpcmSlots; ++n) {
        AdpcmSlot& slot = state.adpcm[n];
        // Only slots still counting are written to; every slot loses its priority and count.
        if (slot.left != 0) SilenceAdpcm(n);
        slot.priority = 0;
        slot.left = 0;
    }
}

}  // namespace korvex

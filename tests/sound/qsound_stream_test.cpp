// Long runs of random register writes and pairs: whatever the size of the calls that make the
// pairs, they are the ones the chip has always made (the pinned hash).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "qsound_fixture.h"

using korvex::QSound;
using namespace qsound_test;

namespace {

template <class Value>
uint64_t Fold(uint64_t hash, const std::vector<Value>& values) {
    for (Value value : values) {
        hash ^= uint16_t(value);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// A word for the register that is more often than not one that makes the voice play from the
// ROM: pages on and past the ROM, ends and loops near the position or at the edges of their
// range, volumes of either sign.
uint16_t RandomWord(std::mt19937& random, uint8_t reg) {
    const uint32_t pick = random() % 8;
    if (pick == 0) return uint16_t(random());
    if (reg < 0x80) {
        switch (reg & 7) {
            case 0: return uint16_t((random() % 3) | (pick & 1) << 15);
            case 1: return uint16_t(pick == 1 ? 0x7FF0 + random() % 16 : random() % 0x400);
            case 2: return uint16_t(random() % 0x3000);
            case 4: return uint16_t(pick == 1 ? -int(random() % 0x200) : pick == 2 ? 0x7000 + random() % 0x1000 : random() % 0x400);
            case 5: return uint16_t(pick == 1 ? 0x7FFF : pick == 2 ? 0x8000 + random() % 0x100 : random() % 0x500);
            case 6: return uint16_t(pick == 1 ? 0x8000 : int(random() % 0x8000) - 0x4000);
            default: return uint16_t(random());
        }
    }
    if (reg == 0xD9) return uint16_t(1330 + random() % 1100);
    if (reg == 0xE3) return pick < 3 ? QSound::kResetRequestMode0 : pick < 5 ? QSound::kResetRequestMode1 : 0x1234;
    return uint16_t(random() % 0x50 + 0x100 + (reg == 0x93 ? 0x7000 : 0));
}

uint8_t RandomRegister(std::mt19937& random) {
    const uint32_t pick = random() % 64;
    if (pick < 40) return uint8_t(random() % 0x80);
    if (pick < 48) return uint8_t(0x80 + random() % 16);
    if (pick < 56) return uint8_t(0xBA + random() % 16);
    if (pick < 59) return 0x93;
    if (pick < 62) return 0xD9;
    return pick == 62 ? 0xE3 : uint8_t(random());
}

// Runs the same writes and pairs, making each run of pairs in calls of at most `call` pairs;
// the hash covers the pairs and the chip's state at the end.
uint64_t RandomRun(size_t call) {
    std::mt19937 random(39);
    std::vector<uint8_t> rom(0x18000);  // the second page ends halfway
    for (uint8_t& byte : rom) byte = uint8_t(random());
    QSound chip(rom.data(), rom.size());
    uint64_t hash = 0xCBF29CE484222325ull;
    std::vector<int16_t> pairs;
    for (int step = 0; step < 3000; ++step) {
        const int writes = int(random() % 4);
        for (int w = 0; w < writes; ++w) {
            const uint8_t reg = RandomRegister(random);
            WriteRegister(chip, reg, RandomWord(random, reg));
        }
        const size_t count = random() % 8 == 0 ? random() % 1200 : random() % 40;
        pairs.assign(2 * count, 0);
        for (size_t done = 0; done < count; done += std::min(call, count - done))
            chip.Sample(pairs.data() + 2 * done, std::min(call, count - done));
        hash = Fold(hash, pairs);
    }
    return Fold(hash, SaveChunk(chip));
}

}  // namespace

TEST(QSoundStream, RandomWritesGiveThePinnedPairsWhateverTheCallSizes) {
    constexpr uint64_t kPinned = 0x61C4486A60681E0Aull;
    for (size_t call : {size_t(1), size_t(7), size_t(2000)}) EXPECT_EQ(RandomRun(call), kPinned) << call;
}

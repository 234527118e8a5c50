/*
 * Tests the Z80 core's register context apart from instruction decoding. It covers reset values,
 * little-endian word and stack access that wraps at 0xFFFF, and register and pair selection by
 * opcode index under prefix modes 0 (plain), 1 (IX) and 2 (IY). It also covers indexed operand
 * addresses, condition codes, the exchanges, the sign-zero-parity flag table and the save-state
 * chunk. Most tests use Fixture's flat bus; the last uses a memory-only bus to show the Z80Bus
 * port defaults.
 */
#include <gtest/gtest.h>

#include "board/state_stream.h"
#include "sound/z80.h"
#include "sound/z80_flags.h"
#include "z80_test_bus.h"

using korvex::Z80;
using z80test::FlatBus;

namespace {

// Owns both the bus and the core and points the core's bus pointer at the bus it holds.
struct Fixture {
    FlatBus bus;
    Z80 z80;
    Fixture() { z80.bus = &bus; }
};

TEST(Z80Context, ResetSetsRegistersAndKeepsCounterAlternatesAndIndexRegisters) {
    Fixture t;
    Z80& z = t.z80;
    z.cycles = 12345;
    z.cycle_target = 777;
    z.instruction_count = 9;
    z.ix = 0x1234;
    z.iy = 0x5678;
    z.b2 = 0x11;
    z.f2 = 0x22;
    z.pc = z.i = z.r = 0x42;
    z.iff1 = z.iff2 = z.halted = z.irq = z.ei_delay = 1;
    z.im = 2;
    z.call_depth = 5;
    // Reset fills the main pairs, A, F, spare and SP with ones and clears PC, I, R and every
    // interrupt field. It keeps the cycle counters, IX, IY and the alternate set.
    z.Reset();

    EXPECT_EQ(z.GetPair(0, 0), 0xFFFF);
    EXPECT_EQ(z.GetPair(1, 0), 0xFFFF);
    EXPECT_EQ(z.GetPair(2, 0), 0xFFFF);
    EXPECT_EQ(z.a, 0xFF);
    EXPECT_EQ(z.f, 0xFF);
    EXPECT_EQ(z.spare, 0xFF);
    EXPECT_EQ(z.sp, 0xFFFF);
    EXPECT_EQ(z.pc, 0);
    for (uint8_t field : {z.i, z.r, z.iff1, z.iff2, z.halted, z.im, z.irq, z.ei_delay}) EXPECT_EQ(field, 0);
    EXPECT_EQ(z.call_depth, 0u);
    EXPECT_EQ(z.cycles, 12345u);
    EXPECT_EQ(z.cycle_target, 777u);
    EXPECT_EQ(z.instruction_count, 9u);
    EXPECT_EQ(z.ix, 0x1234);
    EXPECT_EQ(z.iy, 0x5678);
    EXPECT_EQ(z.b2, 0x11);
    EXPECT_EQ(z.f2, 0x22);
}

TEST(Z80Context, WordAndStackAccessWrapAtTheTopOfMemory) {
    Fixture t;
    Z80& z = t.z80;
    t.bus.memory[0xFFFF] = 0x34;
    t.bus.memory[0x0000] = 0x12;
    // Words are stored low byte first, and the second byte wraps to 0x0000. Push from SP 1 leaves
    // SP at 0xFFFF with the high byte at 0x0000, and Pop undoes it.
    EXPECT_EQ(z.Read16(0xFFFF), 0x1234);

    z.sp = 0x0001;
    z.Push(0xABCD);
    EXPECT_EQ(z.sp, 0xFFFF);
    EXPECT_EQ(t.bus.memory[0xFFFF], 0xCD);
    EXPECT_EQ(t.bus.memory[0x0000], 0xAB);
    EXPECT_EQ(z.Pop(), 0xABCD);
    EXPECT_EQ(z.sp, 0x0001);

    z.Write16(0xFFFF, 0x5566);
    EXPECT_EQ(t.bus.memory[0xFFFF], 0x66);
    EXPECT_EQ(t.bus.memory[0x0000], 0x55);

    // Fetch16 reads the word written above and advances PC across the wrap to 0x0001.
    z.pc = 0xFFFF;
    EXPECT_EQ(z.Fetch16(), 0x5566);
    EXPECT_EQ(z.pc, 0x0001);
}

TEST(Z80Context, RegistersByOpcodeIndexFollowThePrefixMode) {
    Fixture t;
    Z80& z = t.z80;
    z.b = 0x01, z.c = 0x02, z.d = 0x03, z.e = 0x04, z.h = 0x05, z.l = 0x06, z.spare = 0x07, z.a = 0x08;
    z.ix = 0x1122;
    z.iy = 0x3344;
    z.sp = 0x5566;
    const uint8_t expected[3][8] = {
        {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
        {0x01, 0x02, 0x03, 0x04, 0x11, 0x22, 0x07, 0x08},
        {0x01, 0x02, 0x03, 0x04, 0x33, 0x44, 0x07, 0x08},
    };
    const uint16_t pairs[3][4] = {{0x0102, 0x0304, 0x0506, 0x5566},
                                  {0x0102, 0x0304, 0x1122, 0x5566},
                                  {0x0102, 0x0304, 0x3344, 0x5566}};
    // Index 6 gives spare, not memory. Only indices 4 and 5 and pair 2 follow the mode, with H and
    // L becoming the halves of IX or IY, and pair 3 is SP in every mode.
    for (int mode = 0; mode < 3; ++mode) {
        for (int index = 0; index < 8; ++index)
            EXPECT_EQ(z.GetReg8(index, mode), expected[mode][index]) << mode << index;
        for (int pair = 0; pair < 4; ++pair) EXPECT_EQ(z.GetPair(pair, mode), pairs[mode][pair]) << mode << pair;
    }

    z.SetReg8(4, 1, 0xAA);
    z.SetReg8(5, 2, 0xBB);
    EXPECT_EQ(z.ix, 0xAA22);
    EXPECT_EQ(z.iy, 0x33BB);
    EXPECT_EQ(z.h, 0x05);
    z.SetPair(2, 0, 0xCAFE);
    EXPECT_EQ(z.h, 0xCA);
    EXPECT_EQ(z.l, 0xFE);
    z.SetPair(2, 2, 0xBEEF);
    EXPECT_EQ(z.iy, 0xBEEF);
    z.SetPair(3, 1, 0x0042);
    EXPECT_EQ(z.sp, 0x0042);
}

TEST(Z80Context, OperandAddressAddsASignedDisplacementUnderAPrefix) {
    Fixture t;
    Z80& z = t.z80;
    z.h = 0x40, z.l = 0x00;
    z.ix = 0x0010;
    z.iy = 0xFFF0;
    t.bus.Load(0x0100, {0xF0, 0x20});
    z.pc = 0x0100;

    // Mode 0 returns HL without fetching. Each indexed call fetches a signed displacement at PC,
    // so the two calls leave PC two bytes on and charge 16 cycles.
    EXPECT_EQ(z.OperandAddress(0), 0x4000);
    EXPECT_EQ(z.pc, 0x0100);
    EXPECT_EQ(z.instruction_cycles, 0u);
    EXPECT_EQ(z.OperandAddress(1), 0x0000);  // 0x0010 - 0x10
    EXPECT_EQ(z.OperandAddress(2), 0x0010);  // 0xFFF0 + 0x20 wraps
    EXPECT_EQ(z.pc, 0x0102);
    EXPECT_EQ(z.instruction_cycles, 16u);
}

TEST(Z80Context, ConditionsTestTheirFlag) {
    Fixture t;
    Z80& z = t.z80;
    const uint8_t flag_of[8] = {korvex::kFlagZ, korvex::kFlagZ, korvex::kFlagC, korvex::kFlagC,
                                korvex::kFlagPV, korvex::kFlagPV, korvex::kFlagS, korvex::kFlagS};
    for (int index = 0; index < 8; ++index) {
        // Conditions come in pairs on Z, C, PV and S: an even index holds when its flag is clear,
        // an odd one when it is set.
        bool wants_set = index & 1;
        z.f = uint8_t(~flag_of[index]);
        EXPECT_EQ(z.Condition(index), !wants_set) << index;
        z.f = flag_of[index];
        EXPECT_EQ(z.Condition(index), wants_set) << index;
    }
}

TEST(Z80Context, ExchangesSwapTheirRegistersOnly) {
    Fixture t;
    Z80& z = t.z80;
    z.b = 1, z.c = 2, z.d = 3, z.e = 4, z.h = 5, z.l = 6, z.spare = 7, z.a = 8, z.f = 9;
    z.b2 = 11, z.c2 = 12, z.d2 = 13, z.e2 = 14, z.h2 = 15, z.l2 = 16, z.spare2 = 17, z.a2 = 18, z.f2 = 19;
    // Exx swaps BC, DE and HL only, leaving spare, A and F. ExAF then swaps A and F with their
    // alternates and nothing else.
    z.Exx();
    EXPECT_EQ(std::vector<int>({z.b, z.c, z.d, z.e, z.h, z.l, z.spare, z.a, z.f}),
              std::vector<int>({11, 12, 13, 14, 15, 16, 7, 8, 9}));
    z.ExAF();
    EXPECT_EQ(std::vector<int>({z.a, z.f, z.a2, z.f2, z.b2}), std::vector<int>({18, 19, 8, 9, 1}));
}

TEST(Z80Context, SignZeroParityTable) {
    using korvex::kSignZeroParity;
    // Each entry holds S, Z and the even-parity bit of a byte, plus its bits 5 and 3: 0xFF gives
    // 0x80 | 0x28 | 0x04, while 0x01 has odd parity and gives 0.
    EXPECT_EQ(kSignZeroParity[0x00], 0x44);
    EXPECT_EQ(kSignZeroParity[0x01], 0x00);
    EXPECT_EQ(kSignZeroParity[0x03], 0x04);
    EXPECT_EQ(kSignZeroParity[0xFF], 0xAC);
    EXPECT_EQ(kSignZeroParity[0x28], 0x2C);
    EXPECT_EQ(kSignZeroParity[0x80], 0x80);
}

// Every chunk field set to a distinct value, so a swapped or dropped field shows.
void FillChunkFields(Z80& z) {
    uint8_t next = 0x10;
    for (uint8_t* field : {&z.b, &z.c, &z.d, &z.e, &z.h, &z.l, &z.spare, &z.a, &z.f, &z.b2, &z.c2, &z.d2, &z.e2,
                           &z.h2, &z.l2, &z.spare2, &z.a2, &z.f2})
        *field = next++;
    z.ix = 0x2122, z.iy = 0x2324, z.sp = 0x2526, z.pc = 0x2728;
    z.i = 0x30, z.r = 0x31, z.iff1 = 1, z.iff2 = 0, z.halted = 1, z.im = 2, z.irq = 1, z.ei_delay = 1;
    z.cycles = 0x0102030405060708ull;
}

TEST(Z80Context, StateChunkHasItsLayoutAndRoundTrips) {
    Fixture t;
    FillChunkFields(t.z80);
    t.z80.cycle_target = 99;
    t.z80.call_depth = 3;
    std::vector<uint8_t> bytes;
    StateStream save(&bytes, true);
    t.z80.Serialize(save);

    // The chunk is a four-byte tag, then the nine main and nine alternate byte registers, then IX,
    // IY, SP and PC low byte first. Eight one-byte control fields follow, and last the 64-bit
    // cycle counter, low byte first.
    const std::vector<uint8_t> expected = {
        0x20, 0x30, 0x38, 0x5A,                                            // tag
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,              // B C D E H L spare A F
        0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21,              // alternate set
        0x22, 0x21, 0x24, 0x23, 0x26, 0x25, 0x28, 0x27,                    // IX IY SP PC
        0x30, 0x31, 1, 0, 1, 2, 1, 1,                                      // I R IFF1 IFF2 halted IM IRQ EI delay
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};                   // cycle counter
    ASSERT_EQ(bytes, expected);

    Fixture loaded;
    loaded.z80.cycle_target = 5;
    StateStream load(&bytes, false);
    loaded.z80.Serialize(load);
    EXPECT_TRUE(load.Ok());
    // Loading consumes exactly the chunk, and saving the loaded core reproduces it byte for byte.
    EXPECT_EQ(load.Position(), bytes.size());
    std::vector<uint8_t> again;
    StateStream resave(&again, true);
    loaded.z80.Serialize(resave);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(loaded.z80.cycle_target, 5u);  // not part of the chunk
    EXPECT_EQ(loaded.z80.call_depth, 0u);
}

TEST(Z80Context, StateChunkWithAnotherTagOrCutShortClearsOk) {
    Fixture t;
    FillChunkFields(t.z80);
    std::vector<uint8_t> bytes;
    StateStream save(&bytes, true);
    t.z80.Serialize(save);

    std::vector<uint8_t> wrong_tag = bytes;
    // Changing one byte of the tag makes the load fail.
    wrong_tag[3] = 'Y';
    Fixture a;
    StateStream load_wrong(&wrong_tag, false);
    a.z80.Serialize(load_wrong);
    EXPECT_FALSE(load_wrong.Ok());

    // Dropping the last byte of the cycle counter also makes the load fail.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    Fixture b;
    StateStream load_cut(&cut, false);
    b.z80.Serialize(load_cut);
    EXPECT_FALSE(load_cut.Ok());
}

// A bus that answers memory only: ports fall to the defaults of Z80Bus.
struct MemoryOnlyBus : Z80Bus {
    uint8_t memory[0x10000] = {};
    uint8_t Read(uint16_t address) override { return memory[address]; }
    void Write(uint16_t address, uint8_t value) override { memory[address] = value; }
    bool IsBankPort(uint16_t) override { return false; }
    uint8_t Bank() override { return 0; }
    void SetBank(uint8_t) override {}
};

TEST(Z80Context, DefaultPortsReadAllOnesAndDropWrites) {
    auto bus = std::make_unique<MemoryOnlyBus>();
    const uint8_t program[] = {0xDB, 0x10, 0xD3, 0x20, 0xED, 0x79};  // IN A,(10); OUT (20),A; OUT (C),A
    std::copy(std::begin(program), std::end(program), bus->memory);
    std::vector<uint8_t> before(bus->memory, bus->memory + 0x10000);
    Z80 z;
    z.bus = bus.get();
    z.Reset();
    z.a = 0x00;
    z.f = 0x00;
    // IN A,(n) from a default port returns 0xFF and leaves F alone. The two OUTs change no memory,
    // and PC ends past all three instructions, at 6.
    z80test::Step(z);
    EXPECT_EQ(z.a, 0xFF);
    EXPECT_EQ(z.f, 0x00);
    z80test::Step(z);
    z80test::Step(z);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bus->memory));
    EXPECT_EQ(z.pc, 6);
}

}  // namespace

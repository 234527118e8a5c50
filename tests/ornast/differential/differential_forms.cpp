// Writes the differential test's program: every instruction form of the table below, each
// addressing mode the form allows, one instruction after another, each one an entry of its own
// so that the translator makes it a one-instruction routine. Registers, displacements,
// absolute addresses and immediates are drawn from a fixed seed; absolute addresses come once
// in work RAM and once elsewhere, since the translator decides that when it writes the code.
// Usage: differential_forms PROGRAM.bin ENTRIES.txt
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace {

// Operand forms in the order of the interpreter's timing table.
enum Ea : int { Dn, An, Ind, Post, Pre, Disp, Idx, AbsW, AbsL, PcDisp, PcIdx, Imm, kEaCount };
using EaSet = uint16_t;
// Bit n of an EaSet stands for form n of Ea, e.g. bit(Disp) is 1 << 5 = 0x20.
constexpr EaSet bit(Ea ea) { return EaSet(1u << ea); }
// All twelve forms, Dn through Imm.
constexpr EaSet kAll = 0x0FFF;
// kData leaves out An; kDataAlterable also leaves out the PC-relative forms and Imm;
// kMemoryAlterable drops Dn from that, and kAlterable adds An back.
constexpr EaSet kData = kAll & ~bit(An);
constexpr EaSet kDataAlterable = bit(Dn) | bit(Ind) | bit(Post) | bit(Pre) | bit(Disp) | bit(Idx) | bit(AbsW) | bit(AbsL);
constexpr EaSet kMemoryAlterable = kDataAlterable & ~bit(Dn);
constexpr EaSet kAlterable = kDataAlterable | bit(An);
// Memory operands with an address but no register step, so (An)+ and -(An) are left out; the
// PC-relative forms are in and Imm is out.
constexpr EaSet kControl = bit(Ind) | bit(Disp) | bit(Idx) | bit(AbsW) | bit(AbsL) | bit(PcDisp) | bit(PcIdx);
constexpr EaSet kOnlyDn = bit(Dn);

// Where an opcode keeps its size.
enum class SizeAt : uint8_t {
    // With None the opcode has no size field; run then makes the form's cases at word size, or at
    // byte when its sizes name only byte.
    None,
    Bits6,  // 00 byte, 01 word, 10 long in bits 6-7
    Move,   // 01 byte, 11 word, 10 long in bits 12-13
    Bit8,   // word 0, long 1 in bit 8 (ADDA, SUBA, CMPA)
    Bit6,   // word 0, long 1 in bit 6 (MOVEM, EXT, MOVEP)
};
// Bit n of a form's sizes stands for size n (0 byte, 1 word, 2 long), which run tests with sizes
// >> size & 1.
constexpr uint8_t B = 1, W = 2, L = 4;

// What comes before the operand's own extension words.
enum class Prefix : uint8_t { None, Immediate, Word };

// Register fields besides the operand's: bits 9-11 (drawn, or every value: the counts of a
// shift), bits 0-2, the condition in bits 8-11 (every condition, or one drawn), the data byte
// of MOVEQ.
enum Fields : uint8_t { kReg9 = 1, kReg0 = 2, kAllConditions = 4, kOneCondition = 8, kLowByte = 16, kAllReg9 = 32 };

struct Form {
    const char* name;
    // The fixed bits; add ORs in the size, the register fields, the condition and the operand's
    // mode and register.
    uint16_t opcode;
    SizeAt size_at;
    // B, W and L ORed together; 0 gives one pass at a size that run picks from size_at.
    uint8_t sizes;
    EaSet ea;           // the operand in bits 0-5; 0 for none
    EaSet destination;  // MOVE's second operand in bits 6-11; 0 for none
    // Fields bits ORed together; add reads each one, and add_size reads the condition and kAllReg9
    // bits.
    uint8_t fields;
    Prefix prefix;
};

// Each row is one instruction form; a row makes one case per size and operand form.
constexpr Form kForms[] = {
    // Data movement.
    {"move", 0x0000, SizeAt::Move, B | W | L, kAll, kDataAlterable, 0, Prefix::None},
    {"movea", 0x0040, SizeAt::Move, W | L, kAll, 0, kReg9, Prefix::None},
    {"moveq", 0x7000, SizeAt::None, 0, 0, 0, kReg9 | kLowByte, Prefix::None},
    {"movem to memory", 0x4880, SizeAt::Bit6, W | L, (kControl & kDataAlterable) | bit(Pre), 0, 0, Prefix::Word},
    {"movem to registers", 0x4C80, SizeAt::Bit6, W | L, kControl | bit(Post), 0, 0, Prefix::Word},
    {"lea", 0x41C0, SizeAt::None, 0, kControl, 0, kReg9, Prefix::None},
    {"pea", 0x4840, SizeAt::None, 0, kControl, 0, 0, Prefix::None},
    {"exg dn,dn", 0xC140, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"exg an,an", 0xC148, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"exg dn,an", 0xC188, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"swap", 0x4840, SizeAt::None, 0, kOnlyDn, 0, 0, Prefix::None},
    {"ext", 0x4880, SizeAt::Bit6, W | L, kOnlyDn, 0, 0, Prefix::None},
    {"clr", 0x4200, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::None},
    {"link", 0x4E50, SizeAt::None, 0, 0, 0, kReg0, Prefix::Word},
    {"unlk", 0x4E58, SizeAt::None, 0, 0, 0, kReg0, Prefix::None},
    {"move an,usp", 0x4E60, SizeAt::None, 0, 0, 0, kReg0, Prefix::None},
    {"move usp,an", 0x4E68, SizeAt::None, 0, 0, 0, kReg0, Prefix::None},
    {"movep to register", 0x0108, SizeAt::Bit6, W | L, 0, 0, kReg9 | kReg0, Prefix::Word},
    {"movep to memory", 0x0188, SizeAt::Bit6, W | L, 0, 0, kReg9 | kReg0, Prefix::Word},
    {"nop", 0x4E71, SizeAt::None, 0, 0, 0, 0, Prefix::None},
    // Arithmetic and compares.
    {"add ea,dn", 0xD000, SizeAt::Bits6, B | W | L, kAll, 0, kReg9, Prefix::None},
    {"add dn,ea", 0xD100, SizeAt::Bits6, B | W | L, kMemoryAlterable, 0, kReg9, Prefix::None},
    {"sub ea,dn", 0x9000, SizeAt::Bits6, B | W | L, kAll, 0, kReg9, Prefix::None},
    {"sub dn,ea", 0x9100, SizeAt::Bits6, B | W | L, kMemoryAlterable, 0, kReg9, Prefix::None},
    {"adda", 0xD0C0, SizeAt::Bit8, W | L, kAll, 0, kReg9, Prefix::None},
    {"suba", 0x90C0, SizeAt::Bit8, W | L, kAll, 0, kReg9, Prefix::None},
    {"addi", 0x0600, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::Immediate},
    {"subi", 0x0400, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::Immediate},
    {"addq", 0x5000, SizeAt::Bits6, B | W | L, kAlterable, 0, kReg9, Prefix::None},
    {"subq", 0x5100, SizeAt::Bits6, B | W | L, kAlterable, 0, kReg9, Prefix::None},
    {"addx dn,dn", 0xD100, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"addx -(an),-(an)", 0xD108, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"subx dn,dn", 0x9100, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"subx -(an),-(an)", 0x9108, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"neg", 0x4400, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::None},
    {"negx", 0x4000, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::None},
    {"cmp", 0xB000, SizeAt::Bits6, B | W | L, kAll, 0, kReg9, Prefix::None},
    {"cmpa", 0xB0C0, SizeAt::Bit8, W | L, kAll, 0, kReg9, Prefix::None},
    {"cmpi", 0x0C00, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::Immediate},
    {"cmpm", 0xB108, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"tst", 0x4A00, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::None},
    // Logic.
    {"and ea,dn", 0xC000, SizeAt::Bits6, B | W | L, kData, 0, kReg9, Prefix::None},
    {"and dn,ea", 0xC100, SizeAt::Bits6, B | W | L, kMemoryAlterable, 0, kReg9, Prefix::None},
    {"or ea,dn", 0x8000, SizeAt::Bits6, B | W | L, kData, 0, kReg9, Prefix::None},
    {"or dn,ea", 0x8100, SizeAt::Bits6, B | W | L, kMemoryAlterable, 0, kReg9, Prefix::None},
    {"eor", 0xB100, SizeAt::Bits6, B | W | L, kDataAlterable, 0, kReg9, Prefix::None},
    {"andi", 0x0200, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::Immediate},
    {"ori", 0x0000, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::Immediate},
    {"eori", 0x0A00, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::Immediate},
    {"not", 0x4600, SizeAt::Bits6, B | W | L, kDataAlterable, 0, 0, Prefix::None},
    // Conditions and the status register.
    {"scc dn", 0x50C0, SizeAt::None, 0, kOnlyDn, 0, kAllConditions, Prefix::None},
    {"scc memory", 0x50C0, SizeAt::None, 0, kMemoryAlterable, 0, kOneCondition, Prefix::None},
    {"ori to ccr", 0x003C, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"andi to ccr", 0x023C, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"eori to ccr", 0x0A3C, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"ori to sr", 0x007C, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"andi to sr", 0x027C, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"eori to sr", 0x0A7C, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"move from sr", 0x40C0, SizeAt::None, 0, kDataAlterable, 0, 0, Prefix::None},
    {"move to ccr", 0x44C0, SizeAt::None, 0, kData, 0, 0, Prefix::None},
    {"move to sr", 0x46C0, SizeAt::None, 0, kData, 0, 0, Prefix::None},
    // Shifts and rotates: by every immediate count, by a count register, a memory word by one.
    {"asr #,dn", 0xE000, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"asl #,dn", 0xE100, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"lsr #,dn", 0xE008, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"lsl #,dn", 0xE108, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"roxr #,dn", 0xE010, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"roxl #,dn", 0xE110, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"ror #,dn", 0xE018, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"rol #,dn", 0xE118, SizeAt::Bits6, B | W | L, 0, 0, kAllReg9 | kReg0, Prefix::None},
    {"asr dn,dn", 0xE020, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"asl dn,dn", 0xE120, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"lsr dn,dn", 0xE028, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"lsl dn,dn", 0xE128, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"roxr dn,dn", 0xE030, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"roxl dn,dn", 0xE130, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"ror dn,dn", 0xE038, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"rol dn,dn", 0xE138, SizeAt::Bits6, B | W | L, 0, 0, kReg9 | kReg0, Prefix::None},
    {"asr memory", 0xE0C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"asl memory", 0xE1C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"lsr memory", 0xE2C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"lsl memory", 0xE3C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"roxr memory", 0xE4C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"roxl memory", 0xE5C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"ror memory", 0xE6C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    {"rol memory", 0xE7C0, SizeAt::None, 0, kMemoryAlterable, 0, 0, Prefix::None},
    // Bit operations: the number in a register or immediate, on Dn (all 32 bits) or a byte.
    {"btst dn,ea", 0x0100, SizeAt::None, B, kData, 0, kReg9, Prefix::None},
    {"bchg dn,ea", 0x0140, SizeAt::None, B, kDataAlterable, 0, kReg9, Prefix::None},
    {"bclr dn,ea", 0x0180, SizeAt::None, B, kDataAlterable, 0, kReg9, Prefix::None},
    {"bset dn,ea", 0x01C0, SizeAt::None, B, kDataAlterable, 0, kReg9, Prefix::None},
    {"btst #,ea", 0x0800, SizeAt::None, B, kData & ~bit(Imm), 0, 0, Prefix::Word},
    {"bchg #,ea", 0x0840, SizeAt::None, B, kDataAlterable, 0, 0, Prefix::Word},
    {"bclr #,ea", 0x0880, SizeAt::None, B, kDataAlterable, 0, 0, Prefix::Word},
    {"bset #,ea", 0x08C0, SizeAt::None, B, kDataAlterable, 0, 0, Prefix::Word},
    // Multiply, divide and decimal arithmetic.
    {"mulu", 0xC0C0, SizeAt::None, 0, kData, 0, kReg9, Prefix::None},
    {"muls", 0xC1C0, SizeAt::None, 0, kData, 0, kReg9, Prefix::None},
    {"divu", 0x80C0, SizeAt::None, 0, kData, 0, kReg9, Prefix::None},
    {"divs", 0x81C0, SizeAt::None, 0, kData, 0, kReg9, Prefix::None},
    {"abcd dn,dn", 0xC100, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"abcd -(an),-(an)", 0xC108, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"sbcd dn,dn", 0x8100, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"sbcd -(an),-(an)", 0x8108, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"nbcd", 0x4800, SizeAt::None, B, kDataAlterable, 0, 0, Prefix::None},
    // System instructions.
    {"tas", 0x4AC0, SizeAt::None, B, kDataAlterable, 0, 0, Prefix::None},
    {"chk", 0x4180, SizeAt::None, 0, kData, 0, kReg9, Prefix::None},
    {"trapv", 0x4E76, SizeAt::None, 0, 0, 0, 0, Prefix::None},
    {"reset", 0x4E70, SizeAt::None, 0, 0, 0, 0, Prefix::None},
    {"rtr", 0x4E77, SizeAt::None, 0, 0, 0, 0, Prefix::None},
    {"stop", 0x4E72, SizeAt::None, 0, 0, 0, 0, Prefix::Word},
    {"illegal", 0x4AFC, SizeAt::None, 0, 0, 0, 0, Prefix::None},
    {"line 1010", 0xA000, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
    {"line 1111", 0xF000, SizeAt::None, 0, 0, 0, kReg9 | kReg0, Prefix::None},
};

// Appends 16-bit words big-endian, high byte first, to a vector it does not own.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& image) : image_(image) {}
    // Only the low 16 bits are kept, e.g. 0x4E75 appends 0x4E and then 0x75.
    void word(uint32_t value) {
        image_.push_back(uint8_t(value >> 8));
        image_.push_back(uint8_t(value));
    }

private:
    std::vector<uint8_t>& image_;
};

struct Generator {
    // A fixed seed, so each run of the tool writes the same program and entries. Every draw below
    // comes from this one stream in order, so adding or moving a draw changes every instruction
    // after it.
    std::mt19937 rng{0x68000};
    // The vector table, the RTS, then each case's opcode and extension words.
    std::vector<uint8_t> image;
    // Byte offsets in image where each instruction starts, plus one for the closing RTS.
    std::vector<uint32_t> entries;

    // below must be nonzero.
    uint32_t draw(uint32_t below) { return uint32_t(rng() % below); }

    // Edge values of the size now and then, any value otherwise.
    uint32_t immediate(int size) {
        static const uint32_t kEdges[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        // One draw in three picks an edge value such as 0x8000; otherwise a full 32-bit value is
        // drawn.
        uint32_t value = draw(3) == 0 ? kEdges[draw(sizeof kEdges / sizeof kEdges[0])] : uint32_t(rng());
        // Size 0 keeps the low byte and size 1 the low word, e.g. 0x7FFFFFFF becomes 0xFF for a
        // byte.
        return size == 0 ? value & 0xFF : size == 1 ? value & 0xFFFF : value;
    }

    // A brief extension word: any index register, word or long, a small displacement.
    uint16_t brief() { return uint16_t(draw(16) << 12 | draw(2) << 11 | ((draw(0x40) - 0x20) & 0xFF)); }

    // Mode and register of an operand, with its extension words; `in_work_ram` picks where an
    // absolute address points.
    uint16_t operand(Ea ea, int size, int reg, bool in_work_ram, std::vector<uint16_t>& words) {
        // Returns the 6-bit mode and register field. For the first seven forms the Ea value is the
        // mode, so Disp with register 3 gives 5 << 3 | 3 = 0x2B; the rest use mode 7 with register
        // field 0 to 4.
        switch (ea) {
            case Dn: case An: case Ind: case Post: case Pre: return uint16_t(int(ea) << 3 | reg);
            // A signed displacement from -128 to 127, stored as a word.
            case Disp: words.push_back(uint16_t(draw(0x100) - 0x80)); return uint16_t(5 << 3 | reg);
            case Idx: words.push_back(brief()); return uint16_t(6 << 3 | reg);
            case AbsW:
                // In work RAM the word is 0x8000..0xFFFF, which sign-extends to 0xFF8000..0xFFFFFF
                // in 24 bits; elsewhere it is 0x0100..0x7FFF.
                words.push_back(uint16_t(in_work_ram ? 0x8000 + draw(0x8000) : 0x0100 + draw(0x7F00)));
                return 7 << 3 | 0;
            case AbsL: {
                // Either 0xFF0000..0xFFFFFF or 0x100000..0xEFFFFF; the high word is pushed first.
                uint32_t address = in_work_ram ? 0xFF0000 | draw(0x10000) : 0x100000 + draw(0xE00000);
                if (in_work_ram && draw(4) == 0) address |= draw(256) << 24;  // bits above 23 are dropped
                words.push_back(uint16_t(address >> 16));
                words.push_back(uint16_t(address));
                return 7 << 3 | 1;
            }
            // A PC displacement from -1024 to 1023.
            case PcDisp: words.push_back(uint16_t(draw(0x800) - 0x400)); return 7 << 3 | 2;
            case PcIdx: words.push_back(brief()); return 7 << 3 | 3;
            // Imm: a long takes two words, high first; bytes and words take one, already masked by
            // immediate.
            default: {
                uint32_t value = immediate(size);
                if (size == 2) words.push_back(uint16_t(value >> 16));
                words.push_back(uint16_t(value));
                return 7 << 3 | 4;
            }
        }
    }

    static uint16_t size_bits(SizeAt at, int size) {
        switch (at) {
            // Byte 0x00, word 0x40, long 2 << 6 = 0x80.
            case SizeAt::Bits6: return uint16_t(size << 6);
            // MOVE's own size code: byte 1, word 3, long 2, so word gives 3 << 12 = 0x3000.
            case SizeAt::Move: return uint16_t((size == 0 ? 1 : size == 1 ? 3 : 2) << 12);
            case SizeAt::Bit8: return size == 2 ? 0x0100 : 0;
            case SizeAt::Bit6: return size == 2 ? 0x0040 : 0;
            default: return 0;
        }
    }

    // Builds one instruction and appends it as its own entry; an ea or destination of -1 means no
    // such operand. reg is the operand's register; condition and reg9 count only when the form's
    // fields ask for them.
    void add(const Form& form, int size, int ea, int destination, bool in_work_ram, int reg, int condition,
             int reg9 = 0) {
        std::vector<uint16_t> words;
        uint16_t opcode = uint16_t(form.opcode | size_bits(form.size_at, size));
        // Each drawn field takes a draw only when the form has it, so the fields decide how far
        // the stream moves.
        if (form.fields & kReg9) opcode |= uint16_t(draw(8) << 9);
        if (form.fields & kAllReg9) opcode |= uint16_t(reg9 << 9);
        if (form.fields & kReg0) opcode |= uint16_t(draw(8));
        if (form.fields & kLowByte) opcode |= uint16_t(immediate(0));
        if (form.fields & (kAllConditions | kOneCondition)) opcode |= uint16_t(condition << 8);
        // Extension words go in the order the instruction reads them: the prefix first, then the
        // source operand's words, then the destination's.
        if (form.prefix == Prefix::Immediate) {
            uint32_t value = immediate(size);
            if (size == 2) words.push_back(uint16_t(value >> 16));
            words.push_back(uint16_t(value));
        } else if (form.prefix == Prefix::Word) {
            words.push_back(uint16_t(rng()));
        }
        if (ea >= 0) opcode |= operand(Ea(ea), size, reg, in_work_ram, words);
        if (destination >= 0) {
            // MOVE's destination gets its own register and the opposite place for an absolute
            // address, so with two absolute operands one points into work RAM and the other
            // elsewhere.
            uint16_t bits = operand(Ea(destination), size, int(draw(8)), !in_work_ram, words);
            // The destination field swaps register and mode: register in bits 9-11, mode in 6-8.
            // Operand bits 0x2B (mode 5, register 3) become 0x600 | 0x140 = 0x740.
            opcode |= uint16_t((bits & 7) << 9 | (bits >> 3) << 6);
        }
        // The entry is the offset of the opcode, taken before any word of this instruction is
        // written.
        entries.push_back(uint32_t(image.size()));
        Writer out(image);
        out.word(opcode);
        for (uint16_t word : words) out.word(word);
    }

    static bool absolute(int ea) { return ea == AbsW || ea == AbsL; }

    // Cases of one form at one size: every operand form, absolute ones once in work RAM and
    // once elsewhere, byte steps of (An)+ and -(An) once more through a7.
    void add_size(const Form& form, int size) {
        EaSet eas = form.ea, destinations = form.destination;
        if (size == 0) eas &= EaSet(~bit(An));  // no byte operand in an address register
        // With kAllConditions there is one pass per condition 0 to 15; otherwise one pass, and a
        // condition is drawn even when the form does not use it.
        int conditions = (form.fields & kAllConditions) ? 16 : 1;
        for (int condition = 0; condition < conditions; ++condition) {
            int drawn = (form.fields & kAllConditions) ? condition : int(draw(16));
            // Forms without an operand make one case, or eight with kAllReg9, one per value 0 to 7
            // of bits 9-11.
            if (!eas)
                for (int reg9 = 0; reg9 < ((form.fields & kAllReg9) ? 8 : 1); ++reg9)
                    add(form, size, -1, -1, false, 0, drawn, reg9);
            for (int ea = 0; ea < kEaCount; ++ea) {
                if (!(eas >> ea & 1)) continue;
                // Without a destination set the loop runs once with -1 and ends at the break
                // below.
                for (int to = destinations ? 0 : -1; to < kEaCount; ++to) {
                    if (to >= 0 && !(destinations >> to & 1)) continue;
                    // For example, move from AbsW to AbsL makes two cases: source in work RAM and
                    // destination elsewhere, then the reverse.
                    int places = (absolute(ea) || (to >= 0 && absolute(to))) ? 2 : 1;
                    // Each case draws its own operand register; place 0 puts absolute addresses in
                    // work RAM.
                    for (int place = 0; place < places; ++place) add(form, size, ea, to, place == 0, int(draw(8)), drawn);
                    // On the 68000 a byte step through a7 moves it by two, so register 7 is tried
                    // at least once for these forms.
                    if (size == 0 && (ea == Post || ea == Pre)) add(form, size, ea, to, false, 7, drawn);
                    if (!destinations) break;
                }
            }
        }
    }

    // Lays out the vector table, an RTS, every form's cases in table order, and a closing RTS.
    void run() {
        Writer out(image);
        // Each vector is the long 0x00000400; 256 of them fill 0x000..0x3FF, so the RTS lands at
        // 0x400 and the first case at 0x402.
        for (int vector = 0; vector < 256; ++vector) {  // every vector at the RTS below
            out.word(0);
            out.word(0x400);
        }
        out.word(0x4E75);
        for (const Form& form : kForms) {
            // Forms without listed sizes run once: at word when the opcode has no size field,
            // otherwise at byte.
            if (form.sizes == 0) add_size(form, form.size_at == SizeAt::None ? 1 : 0);
            for (int size = 0; size < 3; ++size)
                if (form.sizes >> size & 1) add_size(form, size);
        }
        // The closing RTS is an entry of its own, which main leaves out of its count.
        entries.push_back(uint32_t(image.size()));
        out.word(0x4E75);
    }
};

}  // namespace

// Generates the program in memory, then writes the image as raw bytes and the entry list as text.
int main(int argc, char** argv) {
    // Exit code 2 marks bad arguments, and 1 a failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: differential_forms PROGRAM.bin ENTRIES.txt\n");
        return 2;
    }
    Generator generator;
    generator.run();
    std::ofstream program(argv[1], std::ios::binary);
    program.write(reinterpret_cast<const char*>(generator.image.data()), std::streamsize(generator.image.size()));
    std::ofstream entries(argv[2]);
    // One six-digit hex offset per line, e.g. 000402 for the first case.
    for (uint32_t address : generator.entries) {
        char line[16];
        std::snprintf(line, sizeof line, "%06X\n", address);
        entries << line;
    }
    // Checked once, after both files are written, so a failure to open or write either stream
    // gives 1.
    if (!program || !entries) {
        std::fprintf(stderr, "differential_forms: cannot write %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // The count of cases, which leaves out the closing RTS entry.
    std::printf("differential_forms: %zu instructions\n", generator.entries.size() - 1);
    return 0;
}

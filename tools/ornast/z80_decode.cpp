/*
 * Decodes one Z80 instruction into a Z80Instruction, fixing its length, operands, flow, target,
 * cycles and refresh count. decode_z80 consumes the DD/FD prefix run, then hands CB and ED opcodes
 * to their own decoders and every other opcode to decode_plain, which reads the displacement and
 * operands and lets plain_flow classify the control flow. All reads go through one ByteReader
 * whose failure flag is checked only at the end, so the decoders need no bounds checks of their
 * own.
 */
#include "tools/ornast/z80_decode.h"

#include "sound/z80_timing.h"

namespace ornast {

namespace {

constexpr int kMemory = 6;  // register index of the memory operand

// Reads the instruction's bytes in order, failing past the image's end.
class ByteReader {
public:
    ByteReader(const ProgramImage& image, uint16_t address) : image_(image), at_(address) {}
    bool ok() const { return ok_; }
    uint32_t at() const { return at_; }
    // Past the end it returns 0 and clears ok_, so decoding runs on and decode_z80 drops the
    // result.
    uint8_t byte() {
        if (at_ >= image_.size()) {
            ok_ = false;
            return 0;
        }
        return image_.byte(at_++);
    }
    // Z80 operands are little-endian, unlike ProgramImage::word, so the low byte comes first:
    // bytes 34 12 give 0x1234.
    uint16_t word() {
        uint8_t low = byte();
        return uint16_t(low | byte() << 8);
    }

private:
    const ProgramImage& image_;
    uint32_t at_;
    bool ok_ = true;
};

// The flow and the conditional charges of an unprefixed opcode (x = 0 and x = 3 hold all of them).
void plain_flow(Z80Instruction& in) {
    int x = in.x(), y = in.y(), z = in.z();
    // taken_cycles is the cost when the condition holds: the untaken cycles plus extra, which is 5
    // for JR and DJNZ, 6 for RET cc, 7 for CALL cc and 0 for JP cc.
    auto conditional = [&](Z80Flow flow, int condition, uint32_t extra) {
        in.flow = flow;
        in.condition = int8_t(condition);
        in.taken_cycles = in.cycles + extra;
    };
    if (x == 0 && z == 0 && y >= 2) {
        in.target = uint16_t(in.next() + in.displacement);
        // y 3 is the unconditional JR; conditional JR maps y 4 to 7 onto conditions 0 to 3, the
        // numbering JP, CALL and RET use for y, and -1 marks DJNZ.
        if (y == 3) in.flow = Z80Flow::Jump;
        else conditional(Z80Flow::Branch, y == 2 ? -1 : y - 4, 5);  // DJNZ counts B
        return;
    }
    if (in.opcode == 0x76) {
        in.flow = Z80Flow::Stop;  // HALT
        return;
    }
    if (x != 3) return;
    switch (z) {
    case 0: conditional(Z80Flow::ReturnIf, y, 6); return;
    case 1:
        if (in.q() == 1 && in.p() == 0) in.flow = Z80Flow::Return;
        if (in.q() == 1 && in.p() == 2) in.flow = Z80Flow::Computed;
        return;
    case 2:
        in.target = in.immediate;
        conditional(Z80Flow::Branch, y, 0);
        return;
    case 3:
        if (y == 0) in.flow = Z80Flow::Jump, in.target = in.immediate;
        if (y == 2 || y == 3) in.flow = Z80Flow::Port;
        if (y == 7) in.flow = Z80Flow::Stop;  // EI
        return;
    case 4:
        in.target = in.immediate;
        conditional(Z80Flow::Call, y, 7);
        return;
    case 5:
        if (in.q() == 1 && in.p() == 0) in.flow = Z80Flow::Call, in.target = in.immediate;
        return;
    // RST's target is y times 8, e.g. y = 7 gives 0x38, the interrupt entry.
    case 7: in.flow = Z80Flow::Call, in.target = uint16_t(y * 8); return;
    default: return;
    }
}

void decode_plain(ByteReader& read, Z80Instruction& in) {
    int x = in.x(), y = in.y(), z = in.z();
    in.cycles += korvex::kZ80BaseCycles[in.opcode];
    // Forms that use (HL): LD with (HL) on either side except HALT, the ALU ops, and INC, DEC and
    // LD n on (HL).
    bool memory = (x == 1 && (y == kMemory || z == kMemory) && in.opcode != 0x76) || (x == 2 && z == kMemory) ||
                  (x == 0 && (z == 4 || z == 5 || z == 6) && y == kMemory);
    if (memory && in.mode != 0) {
        in.indexed = true;
        // The displacement precedes an immediate byte, as in DD 36 d n, so it is read first.
        in.displacement = int8_t(read.byte());
        in.cycles += (x == 0 && z == 6) ? 5 : 8;  // LD (IX+d),n: 19 in all
    }
    if (x == 0) {
        if (z == 0 && y >= 2) in.displacement = int8_t(read.byte());
        if ((z == 1 && in.q() == 0) || (z == 2 && y >= 4)) in.immediate = read.word();
        if (z == 6) in.immediate = read.byte();
    } else if (x == 3) {
        if (z == 2 || z == 4 || (z == 3 && y == 0) || (z == 5 && y == 1)) in.immediate = read.word();
        if ((z == 3 && (y == 2 || y == 3)) || z == 6) in.immediate = read.byte();
    }
    // The untaken cost is the default; plain_flow raises it only for conditional flows.
    in.taken_cycles = in.cycles;
    // Set before plain_flow, which reads in.next() for relative targets.
    in.length = uint8_t(read.at() - in.address);
    plain_flow(in);
}

void decode_cb(ByteReader& read, Z80Instruction& in) {
    // Under a prefix the displacement comes before the CB opcode (DD CB d op), so it is read
    // first.
    if (in.mode != 0) {
        in.indexed = true;
        in.displacement = int8_t(read.byte());
    }
    in.opcode = read.byte();
    bool bit = in.x() == 1;
    // BIT only reads its operand, so it costs less than the read-modify-write forms: with one DD
    // prefix, BIT comes to 4 + 16 = 20 cycles and SET to 4 + 19 = 23.
    if (in.mode != 0) in.cycles += bit ? 16 : 19;
    else if (in.z() == kMemory) in.cycles += bit ? 12 : 15;
    else in.cycles += 8;
    in.taken_cycles = in.cycles;
}

void decode_ed(ByteReader& read, Z80Instruction& in) {
    // ED ignores DD and FD: the prefixes keep their 4 cycles each but select no index register.
    in.mode = 0;
    in.opcode = read.byte();
    in.cycles += 8;
    int x = in.x(), y = in.y(), z = in.z();
    // The block transfer, compare and port group; the repeating forms (y 6 and 7) cost 5 more when
    // they repeat.
    if (x == 2 && y >= 4 && z <= 3) {
        in.cycles += 8;
        bool repeat = y >= 6;
        in.taken_cycles = in.cycles + (repeat ? 5 : 0);
        // INI, OUTI and their relatives go to the interpreter whether they repeat or not; LDIR and
        // CPIR become Repeat, while LDI and CPI keep the default flow.
        if (z >= 2) in.flow = Z80Flow::Port;
        else if (repeat) in.flow = Z80Flow::Repeat;
        return;
    }
    if (x == 1) {
        // Extra cycles by z on top of the 8 already counted, e.g. IN r,(C) comes to 12.
        static constexpr uint8_t kExtra[8] = {4, 4, 7, 12, 0, 6, 0, 0};
        in.cycles += kExtra[z];
        if (z == 7 && y < 4) in.cycles += 1;   // LD I,A; LD R,A; LD A,I; LD A,R
        if (z == 7 && (y == 4 || y == 5)) in.cycles += 10;  // RRD, RLD
        if (z == 3) in.immediate = read.word();
        if (z == 0 || z == 1) in.flow = Z80Flow::Port;
        if (z == 5) in.flow = Z80Flow::Return;  // RETN, RETI
    }
    // Every other ED opcode ends here as an 8-cycle instruction with no operands.
    in.taken_cycles = in.cycles;
}

}  // namespace

bool decode_z80(const ProgramImage& image, uint16_t address, Z80Instruction& out) {
    Z80Instruction in;
    in.address = address;
    ByteReader read(image, address);
    uint8_t opcode = read.byte();
    // The loop stops if the image ends inside the prefix run; the last DD (mode 1) or FD (mode 2)
    // wins.
    while (read.ok() && (opcode == 0xDD || opcode == 0xFD)) {
        in.mode = opcode == 0xDD ? 1 : 2;
        ++in.prefixes;
        opcode = read.byte();
    }
    in.opcode = opcode;
    // Each prefix costs 4 cycles and one refresh; CB and ED add one more refresh.
    in.cycles = 4u * in.prefixes;
    in.refresh = uint8_t(1 + in.prefixes);
    if (opcode == 0xCB || opcode == 0xED) {
        in.group = opcode == 0xCB ? Z80Group::CB : Z80Group::ED;
        in.refresh += 1;
        if (opcode == 0xCB) decode_cb(read, in);
        else decode_ed(read, in);
        in.length = uint8_t(read.at() - address);
    } else {
        decode_plain(read, in);
    }
    // Length must fit uint8_t: a run of 300 FD bytes would decode as one instruction longer than
    // 255 and is rejected. out is left untouched on failure.
    if (!read.ok() || read.at() - address > 255) return false;
    out = in;
    return true;
}

}  // namespace ornast

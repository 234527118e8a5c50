#pragma once
#include <cstdint>

// The 68000's view of the board: 24-bit addresses, words in 68000 byte order.
class M68KBus {
public:
    virtual ~M68KBus() = default;
    virtual uint8_t Read8(uint32_t address) = 0;
    virtual uint16_t Read16(uint32_t address) = 0;
    virtual void Write8(uint32_t address, uint8_t value) = 0;
    virtual void Write16(uint32_t address, uint16_t value) = 0;
    virtual uint16_t Fetch16(uint32_t address) = 0;  // program space
    virtual void AcknowledgeInterrupt(int level) { (void)level; }

    // 64 KiB pages of the 24-bit space that the bus answers from plain memory in the 68000's
    // byte order: a data read, a program-space read or a write of a page with a pointer uses
    // the bytes there, exactly as Read8/Read16, Fetch16 or Write8/Write16 would, with no other
    // effect. Null pages go through the operations. A bus sets pages only for memory that stays
    // put while the bus lives.
    static constexpr int kPageShift = 16;
    static constexpr uint32_t kPageMask = 0xFFFF;
    const uint8_t* read_pages[256] = {};
    const uint8_t* fetch_pages[256] = {};
    uint8_t* write_pages[256] = {};
};

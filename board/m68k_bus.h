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
};

#pragma once
#include <cstdint>

// The Z80's view of the board.
class Z80Bus {
public:
    virtual ~Z80Bus() = default;
    virtual uint8_t Read(uint16_t address) = 0;
    virtual void Write(uint16_t address, uint8_t value) = 0;
    virtual uint8_t In(uint16_t port) { (void)port; return 0xFF; }
    virtual void Out(uint16_t port, uint8_t value) { (void)port; (void)value; }
    virtual bool IsBankPort(uint16_t address) = 0;
    virtual uint8_t Bank() = 0;
    virtual void SetBank(uint8_t bank) = 0;

    // 4 KiB pages that the bus answers from plain memory: a read of a page with a pointer gives
    // the byte there, exactly as Read would, and a write to a page with a write pointer stores
    // the byte there with no other effect, exactly as Write would. Null pages go through the
    // operations. A bus sets pages only for memory that stays put while the bus lives.
    static constexpr int kPageShift = 12;
    static constexpr uint16_t kPageMask = 0x0FFF;
    const uint8_t* read_pages[16] = {};
    uint8_t* write_pages[16] = {};
};

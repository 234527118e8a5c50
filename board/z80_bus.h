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
};

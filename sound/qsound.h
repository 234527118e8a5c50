#pragma once
#include <cstddef>
#include <cstdint>

class StateStream;

namespace korvex {

// The QSound chip: sixteen sample voices with pan and one echo line, written through three ports.
class QSound {
public:
    QSound(const uint8_t* samples, size_t length) : samples_(samples), length_(length) {}

    void PowerOn();
    void WritePort(int port, uint8_t value);
    void Sample(int16_t out[2]);
    void Serialize(StateStream& stream);
    uint8_t Status() const { return status_; }

private:
    const uint8_t* samples_;
    size_t length_;
    uint8_t status_ = 0;
};

}  // namespace korvex

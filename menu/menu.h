#pragma once
#include <cstdint>
#include <string>

namespace port {

// The in-game menu as the runner sees it: the open flag, the save slot, the message line,
// the command a menu action asked for, the sound switch and the Speed choice (slow motion).
class Menu {
public:
    // "Full", "1/2", "1/4", "1/8": frames run on every, 2nd, 4th or 8th screen tick.
    static constexpr int kSpeedChoiceCount = 4;

    int SpeedDivisor() const;
    // The choice nearest a divisor: 1 or less Full, 2 half, 3 or 4 a quarter, more an eighth.
    void SetSpeed(int divisor);
    void SetSpeedChoice(int choice);

    bool sound_muted = false;
    bool open = false;
    int32_t speed_choice = 0;
    int32_t slot = 1;
    std::string message;
    uint64_t command_index = 0;
};

}  // namespace port

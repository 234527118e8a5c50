#include <algorithm>

#include "menu/menu.h"

namespace port {

int Menu::SpeedDivisor() const {
    static constexpr int kDivisors[kSpeedChoiceCount] = {1, 2, 4, 8};
    return speed_choice >= 0 && speed_choice < kSpeedChoiceCount ? kDivisors[speed_choice] : 1;
}

void Menu::SetSpeed(int divisor) {
    int choice = 3;
    if (divisor <= 1) choice = 0;
    else if (divisor == 2) choice = 1;
    else if (divisor <= 4) choice = 2;
    SetSpeedChoice(choice);
}

void Menu::SetSpeedChoice(int choice) { speed_choice = std::clamp(choice, 0, SpeedChoiceCount() - 1); }

// Before the menu is first opened it has no definition, yet the run's speed keys work:
// the four slow-motion choices stand in until then.
int Menu::SpeedChoiceCount() const {
    return definition.speed_choices.empty() ? kSpeedChoiceCount : int(definition.speed_choices.size());
}

}  // namespace port

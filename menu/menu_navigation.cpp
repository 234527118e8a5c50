/*
 * Turns pad bits or navigation flags into changes to the open menu and into action codes for the
 * runner. HandleGameInput maps pad bits to MenuNav flags, and HandleInput runs Navigate and turns
 * its MenuOutcome into a MenuActionCode. Navigate moves the cursor, then passes a copy of the
 * current row to ActLeft, ActConfirm or ActRight. Slot, sound, speed and feature changes happen
 * directly in these methods. Page changes go through EnterPage and Back, and both of them rebuild
 * the rows.
 */
#include <algorithm>
#include <cstdint>

#include "menu/menu.h"

namespace port {

namespace {

constexpr int kSlots = 9;

// Slots run from 1 to 9 and wrap both ways: NextSlot(9) is 1, and PreviousSlot(1) is (1 + 7) % 9 +
// 1 = 9.
int NextSlot(int slot) { return slot % kSlots + 1; }
int PreviousSlot(int slot) { return (slot + kSlots - 2) % kSlots + 1; }

// One step on, 0 after the last. Wide, so that any int a feature was given steps without overflow.
int32_t Wrapped(int64_t value, int count) { return int32_t(((value + 1) % count + count) % count); }
// Needs a count of at least 1; both callers check for that first.
int32_t Clamped(int64_t value, int count) { return int32_t(std::clamp<int64_t>(value, 0, count - 1)); }

// Pad bits that become Up, Down, Left and Right. A bit outside these and kConfirmBits gives no
// flag.
constexpr uint16_t kUpBit = 0x008, kDownBit = 0x004, kLeftBit = 0x002, kRightBit = 0x001;
constexpr uint16_t kConfirmBits = 0x7F0;  // the six attack buttons and start

}  // namespace

int Menu::HandleInput(int flags) {
    const MenuOutcome outcome = Navigate(flags);
    switch (outcome.kind) {
    case MenuOutcome::None:
        return MenuActionCode::None;
    case MenuOutcome::Save:
        return MenuActionCode::SaveState;
    case MenuOutcome::Load:
        return MenuActionCode::LoadState;
    case MenuOutcome::Quit:
        return MenuActionCode::Quit;
    case MenuOutcome::Action:
        // Action values 1, 2 and 4 have their own codes. Any other value, including Reset's 3,
        // gives Reset.
        switch (outcome.value) {
        case 1:
            return MenuActionCode::InsertCoin;
        case 2:
            return MenuActionCode::Player2Start;
        case 4:
            return MenuActionCode::TestMenu;
        default:
            return MenuActionCode::Reset;
        }
    case MenuOutcome::Command:
        // Kept in command_index, since the returned code carries no index.
        command_index = uint64_t(outcome.value);
        return MenuActionCode::RunCommand;
    }
    return MenuActionCode::None;
}

int Menu::HandleGameInput(uint16_t bits) {
    int flags = 0;
    if (bits & kUpBit) flags |= MenuNav::Up;
    if (bits & kDownBit) flags |= MenuNav::Down;
    if (bits & kLeftBit) flags |= MenuNav::Left;
    if (bits & kRightBit) flags |= MenuNav::Right;
    if (bits & kConfirmBits) flags |= MenuNav::Confirm;
    // Navigate ignores an empty flag set without clearing the message, so this line lets any other
    // pressed button dismiss it.
    if (bits != 0 && flags == 0 && open) message.clear();
    return HandleInput(flags);
}

MenuOutcome Menu::Navigate(int flags) {
    if (!open || flags == 0 || rows.empty()) return {};
    // Any navigation clears the message, so a message shows only until the next input.
    message.clear();
    if (flags & MenuNav::Back) {
        // Back closes the menu on the first page; on a group page it returns to the first page.
        if (page_name.empty()) open = false;
        else Back();
        return {};
    }
    const int32_t n = int32_t(rows.size());
    // Up and Down wrap around; pressing both at once leaves the cursor where it was.
    if (flags & MenuNav::Up) cursor = (cursor + n - 1) % n;
    if (flags & MenuNav::Down) cursor = (cursor + 1) % n;
    const MenuRow row = rows[size_t(cursor)];  // a page change rebuilds the rows
    // Left takes precedence, then Confirm, then Right; ActLeft still sees Confirm and Right in
    // flags.
    if (flags & MenuNav::Left) return ActLeft(row, flags);
    if (flags & MenuNav::Confirm) return ActConfirm(row);
    if (flags & MenuNav::Right) return ActRight(row);
    return {};
}

MenuOutcome Menu::ActLeft(const MenuRow& row, int flags) {
    const bool confirm = (flags & MenuNav::Confirm) != 0;
    switch (row.kind) {
    case MenuRowKind::Slot:
        slot = PreviousSlot(slot);
        return {};
    case MenuRowKind::Sound:
        FlipSound();
        return {};
    case MenuRowKind::Speed:
        // With Confirm held, Left steps forward and wraps, like Confirm. Left alone steps back,
        // and SetSpeedChoice stops it at 0.
        SetSpeedChoice(confirm ? Wrapped(speed_choice, SpeedChoiceCount()) : speed_choice - 1);
        return {};
    case MenuRowKind::Feature:
        if (confirm) return ActConfirm(row);
        // Choice features step down and stop at the first choice. On a group page, Left on an
        // on/off switch leaves the page instead.
        if (FeatureChoiceCount(row.value) > 0)
            SetFeatureValue(row.value, Clamped(int64_t(FeatureValue(row.value)) - 1, FeatureChoiceCount(row.value)));
        else if (!page_name.empty())
            Back();
        return {};
    default:
        if (confirm) return ActConfirm(row);
        if (!page_name.empty()) Back();
        else if (row.kind == MenuRowKind::PageLink && (flags & MenuNav::Right)) EnterPage(row.text);
        return {};
    }
}

MenuOutcome Menu::ActConfirm(const MenuRow& row) {
    switch (row.kind) {
    case MenuRowKind::Slot:
        slot = NextSlot(slot);
        return {};
    case MenuRowKind::Sound:
        FlipSound();
        return {};
    case MenuRowKind::Speed:
        SetSpeedChoice(Wrapped(speed_choice, SpeedChoiceCount()));
        return {};
    case MenuRowKind::Feature: {
        const int count = FeatureChoiceCount(row.value);
        const int32_t value = FeatureValue(row.value);
        // Choice features wrap to the first choice after the last one. Switches become 1 from 0,
        // and 0 from any other value.
        SetFeatureValue(row.value, count > 0 ? Wrapped(value, count) : (value == 0 ? 1 : 0));
        return {};
    }
    case MenuRowKind::SaveState:
        return {MenuOutcome::Save, 0};
    case MenuRowKind::LoadState:
        return {MenuOutcome::Load, 0};
    case MenuRowKind::Action:
        // An index past main_items gives value 0, which HandleInput turns into Reset.
        return {MenuOutcome::Action, row.value < main_items.size() ? main_items[row.value].value : 0};
    case MenuRowKind::Quit:
        return {MenuOutcome::Quit, 0};
    case MenuRowKind::Resume:
        open = false;
        return {};
    case MenuRowKind::Command:
        return {MenuOutcome::Command, int32_t(row.value)};
    case MenuRowKind::PageLink:
        EnterPage(row.text);
        return {};
    case MenuRowKind::Back:
        Back();
        return {};
    }
    return {};
}

MenuOutcome Menu::ActRight(const MenuRow& row) {
    switch (row.kind) {
    case MenuRowKind::Slot:
        slot = NextSlot(slot);
        break;
    case MenuRowKind::Sound:
        FlipSound();
        break;
    case MenuRowKind::Speed:
        // Right does not wrap: SetSpeedChoice stops it at the last choice.
        SetSpeedChoice(speed_choice + 1);
        break;
    case MenuRowKind::Feature:
        // On/off features ignore Right, and choice features stop at the last choice.
        if (FeatureChoiceCount(row.value) > 0)
            SetFeatureValue(row.value, Clamped(int64_t(FeatureValue(row.value)) + 1, FeatureChoiceCount(row.value)));
        break;
    case MenuRowKind::PageLink:
        EnterPage(row.text);
        break;
    default:
        break;
    }
    return {};
}

void Menu::EnterPage(const std::string& name) {
    // The row the page was entered from is pushed, so that Back can return the cursor to it.
    cursor_stack.push_back(cursor);
    page_name = name;
    cursor = 0;
    Rebuild();
}

void Menu::Back() {
    page_name.clear();
    // Page links exist only on the first page, so at most one cursor is stacked, and the stack is
    // emptied on every return.
    cursor = cursor_stack.empty() ? 0 : cursor_stack.back();
    cursor_stack.clear();
    Rebuild();
}

// Keeps the page and cursor of the last opening, and Rebuild clamps them to the current rows.
void Menu::Reopen() {
    message.clear();
    Rebuild();
    open = true;
}

int32_t Menu::FeatureValue(uint64_t index) const {
    // Features read as 0 when no getter is set.
    return definition.get_value ? definition.get_value(size_t(index)) : 0;
}

void Menu::SetFeatureValue(uint64_t index, int32_t value) {
    if (definition.set_value) definition.set_value(size_t(index), value);
}

int Menu::FeatureChoiceCount(uint64_t index) const {
    // An index past the list counts as having no choices, so that feature is handled as a switch.
    return index < definition.feature_entries.size() ? int(definition.feature_entries[index].choices.size()) : 0;
}

void Menu::FlipSound() {
    // Does nothing unless both callables are set, which is the same condition under which Sound
    // rows are added.
    if (definition.get_muted && definition.set_muted) definition.set_muted(!definition.get_muted());
}

}  // namespace port

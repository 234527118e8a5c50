#pragma once
#include <vector>

#include "menu/ini/feature_desc.h"

class StateStream;
namespace korvex {
class Machine;
}

namespace port {

using MachineHook = void (*)(korvex::Machine&);
using StateHook = void (*)(StateStream&);

// A feature: a setting with a value, shown as a menu row, stored in settings.ini and
// listed by --list-features. Texts are literals; the registry does not own them.
struct FeatureDecl {
    const char* key;
    const char* group;
    const char* title;
    const char* help;
    int flags;                         // ornast::kFeature* bits; others carried along unread
    std::vector<const char*> choices;  // empty for an on/off switch
};

// An action shown as a menu row and run on the Machine.
struct CommandDecl {
    const char* key;
    const char* group;
    const char* title;
    const char* help;
    MachineHook callback;
    int key_number;  // the run's key command k runs it; 0 for none
};

// What the player can switch and run besides the game itself, in registration order,
// and the play aids' hooks into every frame and every saved state. Empty hooks are skipped.
struct FeatureRegistry {
    std::vector<FeatureDecl> features;
    std::vector<CommandDecl> commands;
    MachineHook pre_frame = nullptr;
    MachineHook post_frame = nullptr;
    StateHook state = nullptr;
};

// The process's one registry, made empty on first use.
FeatureRegistry& feature_registry();

// The registry's features as listing records, texts copied, in registration order.
std::vector<ornast::FeatureDesc> feature_descs();

}  // namespace port

#pragma once

namespace port {

// Free play and the five cheats, as features of the registry.
void register_cheats();

}  // namespace port

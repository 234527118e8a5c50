#pragma once

namespace port {

// Registers the cheats and then training mode, and sets the registry's hooks for them.
void install_play_aids();

}  // namespace port

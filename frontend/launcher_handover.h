#pragma once

namespace port {

// For a start with no arguments: starts vtrl-launcher from the program's own folder,
// with --play when launcher.ini in the player's preference folder names a ROM set, and
// does not wait for it. False, silently, when there is no launcher or it cannot start.
bool HandOverToLauncher();

}  // namespace port

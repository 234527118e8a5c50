#pragma once
#include "launcher/core/launcher_options.h"

// Opens the launcher's window and runs its event loop until the window is closed or the
// screenshots are taken. Returns the exit status: 0, or 1 when SDL, the window or the
// renderer cannot be created.
int run_launcher_window(const LauncherOptions& options);

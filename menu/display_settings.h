#pragma once

namespace port {

// The front end's own settings as features: run-ahead, and the picture's scaling, shape
// and window size. Registered after the play aids.
void RegisterSettings();

}  // namespace port

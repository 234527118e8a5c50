#pragma once

namespace port {

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, the terminal closed) end the run after the
// frame under way, with every end-of-run write, as its last frame or a closed window does.
// A signal ignored when the game started (nohup, a shell's background job) stays ignored.
void CatchStopSignals();

// Whether one of them came.
bool StopAsked();

}  // namespace port

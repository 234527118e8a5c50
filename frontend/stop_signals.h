#pragma once

namespace port {

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, the terminal closed) end the run after the
// frame under way, with every end-of-run write, as its last frame or a closed window does.
// A second one, of any of the three, ends the program at once as that signal's default action
// does: a run stuck on an output nobody reads can still be stopped. A signal ignored when the
// game started (nohup, a shell's background job) stays ignored.
void CatchStopSignals();

// Whether one of them came.
bool StopAsked();

}  // namespace port

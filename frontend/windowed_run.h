#pragma once

namespace port {

class Runner;

// Plays the opened game in a window with sound, keyboard and gamepads, one pass per frame
// of the board, until quit, the menu's Quit or --frames. Returns 0, or 1 when SDL, the
// window or the presenter cannot start.
int RunWindowed(Runner& runner);

}  // namespace port

#pragma once

namespace port {

class Runner;

// Ticks the opened game as fast as it goes, with no window and no SDL, until quit,
// --frames, or a stop that nothing can undo; then writes the --audio-dump WAV file.
// Returns the exit code.
int RunHeadless(Runner& runner);

}  // namespace port

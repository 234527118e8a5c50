#pragma once

namespace port {

class Runner;

// Ticks the opened game as fast as it goes, with no window and no SDL, until quit,
// --frames, or a stop that nothing can undo; then draws the --present-test picture through
// the GPU path (SDL's video only for that) and writes the --audio-dump WAV file. Returns the
// exit code: 1 when the present test failed, else 0.
int RunHeadless(Runner& runner);

}  // namespace port

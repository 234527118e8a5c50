#pragma once
#include <cstdint>

namespace port {

class Runner;

// The --stats lines on standard error: frames and speed, the untranslated instructions
// of a native run, and the sound check's count of equal chip writes.
void PrintStats(Runner& runner, uint64_t elapsed_ns);

}  // namespace port

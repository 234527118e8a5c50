#pragma once
#include <cstdio>

namespace port {

// A file written frame by frame (the hash log, the trace) into a pipe or a FIFO can lose its
// reader. SIGPIPE is ignored, so such a write fails with EPIPE instead of ending the game.
enum class ReaderGone { no, other, standard_output };

// Call right after writing to `file`, with errno as the write left it: whether the write failed
// because the reader went away, and whether that output was standard output itself (the same
// pipe, as --hash-log /dev/stdout writes into).
ReaderGone CheckReader(std::FILE* file, int error);

}  // namespace port

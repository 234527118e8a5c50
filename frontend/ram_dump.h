#pragma once
#include <string>

namespace korvex {
class Machine;
}

namespace port {

// --dump-ram: work RAM to `path`, graphics RAM to path.video, object RAM (both banks) to
// path.objects and the video and output registers to path.regs (140 bytes, little-endian).
// A file that cannot be written is skipped.
void DumpRam(const korvex::Machine& machine, const std::string& path);

}  // namespace port

#include "frontend/runner.h"

namespace port {

// The board's picture as it stands; the play aids' texts and the stopped or slowed status
// bar are not drawn over it yet.
void Runner::Picture(std::vector<uint32_t>& out) const {
    const size_t size = size_t(machine->line_pitch) * korvex::Machine::kPictureHeight;
    out.assign(machine->picture.begin(), machine->picture.begin() + ptrdiff_t(size));
}

}  // namespace port

#include "board/machine.h"
#include "board/state_stream.h"

namespace korvex {

// Whole-board state: filled in with the sound side and the frame schedule.
void Machine::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('M', 'A', 'C', 'H'));
    m68k.Serialize(stream);
}

}  // namespace korvex

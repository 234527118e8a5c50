#include "board/video.h"

#include "board/state_stream.h"

namespace korvex {

void Video::Serialize(StateStream& stream) { stream.Tag(MakeTag('V', 'I', 'D', 'E')); }

}  // namespace korvex

#include "sound/qsound.h"

#include "board/state_stream.h"

namespace korvex {

void QSound::PowerOn() { status_ = 0; }
void QSound::WritePort(int port, uint8_t value) {
    (void)port;
    (void)value;
}
void QSound::Sample(int16_t out[2]) { out[0] = out[1] = 0; }
void QSound::Serialize(StateStream& stream) { stream.Tag(MakeTag('Q', 'S', 'N', 'D')); }

}  // namespace korvex

#include "sound/sound_driver.h"

namespace korvex {

// The mailbox, the command ring and the 250 Hz tick are still to come: for now the driver
// keeps its state and start-up count and plays nothing.
void SoundDriver::Tick() {}

void SoundDriver::NoteZ80Command() {}

void SoundDriver::FollowZ80(int kind) { (void)kind; }

}  // namespace korvex

#include "menu/play_aids.h"

#include "menu/cheats.h"
#include "menu/training.h"

namespace port {

void install_play_aids() {
    register_cheats();
    register_training();
}

}  // namespace port

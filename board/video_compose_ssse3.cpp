// The line composed with SSSE3 byte shuffles.
#define VTRL_COMPOSE_ISA "ssse3"
#define VTRL_COMPOSE_WIDE false
#define VTRL_COMPOSE_FUNCTION ComposeLineSsse3
#include "board/video_compose_shuffled.h"

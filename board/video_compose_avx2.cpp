// The line composed with AVX2: byte shuffles, and colours picked eight at once.
#define VTRL_COMPOSE_ISA "avx2"
#define VTRL_COMPOSE_WIDE true
#define VTRL_COMPOSE_FUNCTION ComposeLineAvx2
#include "board/video_compose_shuffled.h"

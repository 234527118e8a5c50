| Start-up of the compiled test program compute.c: the shared frame calls its `work`, which
| the C code defines, once per frame with interrupts masked.
        .include "frame.inc"

/* The test program runs from address 0: vectors first, then code and data. */
OUTPUT_ARCH(m68k)
ENTRY(start)
SECTIONS
{
    . = 0;
    .text : { *(.text) *(.rodata*) *(.data) }
    /DISCARD/ : { *(.comment) *(.note*) *(.bss) }
}

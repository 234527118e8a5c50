/*
 * Holds the program's help text and prints it: one printf format lists every command-line option
 * with its argument form and meaning, and PrintUsage fills in the two names it leaves open.
 */
#include <cstdio>

#include "frontend/options.h"

namespace port {

namespace {

// This is a printf format, not plain text: the first %s is the heading line and the second is the
// name of the ROM set in the --rom line, so a literal percent sign added here must be written %%.
// Option names sit two spaces in and descriptions start at one column; a description that runs on
// continues on a line indented to that same column, and a line starting with '...' reads as a
// variant of the option above it.
constexpr char kUsage[] =
    "%s\n"
    "  --rom PATH             the ROM set (%s): a folder with its files, or its zip\n"
    "  --eeprom FILE          where the board's settings memory is kept\n"
    "  --cpu MODE             native (translated code), blocks (the interpreter run the same way),\n"
    "                         interp (the interpreter, an instruction at a time), check\n"
    "  --sound SIDE           driver (the sound program as ordinary code), z80 (the program itself),\n"
    "                         check (both, every write to the chip compared)\n"
    "  --sound-test SEED[:N]  every N frames (30) a command to the sound side: each song in turn, placed\n"
    "                         some made-up way, and the other commands (with --sound check)\n"
    "  --scale N              window size, times 224 lines (else the Display page's)\n"
    "  --fullscreen  --mute  --unthrottled\n"
    "  --headless             no window, no sound, as fast as it goes\n"
    "  --frames N             stop after N frames\n"
    "  --shot-every N:PFX     write PFX<frame>.png every N frames\n"
    "  --hash-log FILE        a line per frame with a hash of the game's state\n"
    "  --hash-picture         ... of the picture only (to compare runs whose timing is not the same)\n"
    "  --hash-game            ... without the Z80 and its own memory (to compare --sound driver and z80)\n"
    "  --renderer sdl|gpu     how the picture gets to the window: SDL's GPU API unless said (or not there)\n"
    "  --present-test F.png   (headless) the run's last picture drawn by the GPU path, no window, as the\n"
    "                         Display page has it (896x672 at 4:3)\n"
    "  --present-size WxH     ... in a window this big\n"
    "  --cpu-speed N          the 68000 N times as fast as the board's: the game is never short of time\n"
    "  --movie FILE           replay an input movie\n"
    "  --record FILE          record an input movie\n"
    "  --auto SEED[:FROM[:N]] made-up input (from frame FROM; for N players, 2 unless said)\n"
    "  --test-switch FROM:TO  the operator's test switch held from frame FROM to TO\n"
    "  --record-entries FILE  add the places reached by computed jumps to FILE (for tools/ornast)\n"
    "  --state-save F:FILE  --state-load F:FILE   at frame F\n"
    "  --features A,B         switch optional features on (--list-features lists them; -NAME: off)\n"
    "  --settings FILE        settings.ini with the player's feature choices\n"
    "  --poke A=B,...         write byte B at RAM address A after every frame (hex)\n"
    "  --dump-ram F:FILE      write work RAM after frame F (and FILE.video, .objects, .regs)\n"
    "  --check-rewrites       run every rewritten routine and its original, and report differences\n"
    "  --no-rewrites          run the game's own routines where the sources have rewrites\n"
    "  --trace LOW-HIGH:FILE  those bytes of work RAM after every frame, appended to FILE\n"
    "  --watch LOW[-HIGH]     report the 68000's writes to these addresses (hex), with who made them\n"
    "  --keys TICK:KEY,...    keys pressed at those ticks of the screen: p (stop/go), o (a frame on),\n"
    "                         - and = (speed), k1.. (the game's command keys), cNAME (a command),\n"
    "                         fNAME=N (a feature set)\n"
    "  --stats                speed, at the end\n"
    "  --audio-dump FILE      write the sound to a WAV file\n";

}  // namespace

// The two strings fill the two %s in the order they appear; another %s in the text needs another
// argument here, since printf given too few arguments is undefined.
void PrintUsage(std::FILE* out) { std::fprintf(out, kUsage, "Vantorel", "vtrl"); }

}  // namespace port

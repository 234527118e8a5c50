#!/usr/bin/env bash
# Runs a program natively in the harness that has its translated code linked in and checks
# that only the instructions translated code always leaves to the interpreter reach it: every
# hand-over in the generated code is a division, CHK, TRAPV, STOP, the illegal opcode (TAS of
# an immediate) or an opcode the interpreter does not run, and the run loop interpreted
# nothing (every place the program went had a translated block). Prints the counts.
# Usage: interpreted.sh HARNESS CODE_DIR FRAMES PROGRAM-OPTIONS...   (--rom SET or --binary FILE)
set -euo pipefail
harness=$1 code=$2 frames=$3
shift 3
# Each hand-over follows the comment that gives its address and disassembly.
others=$(grep -h -B1 'c\.RunInstructionAt' "$code"/m68k_*.cpp | grep '^ *// ' |
         grep -v -E '// [0-9A-F]{6}  (divu|divs|chk|trapv|stop|dc\.w|tas\.b #)' || true)
if [ -n "$others" ]; then
  echo "handed to the interpreter besides the instructions left to it:"
  echo "$others"
  exit 1
fi
counts=$("$harness" "$@" --frames "$frames" --cpu native 2>&1 >/dev/null | grep 'instructions in the interpreter')
echo "$counts"
[[ $counts =~ ([0-9]+)\ handed\ over.*\ ([0-9]+)\ where ]] || { echo "no counts"; exit 1; }
[ "${BASH_REMATCH[2]}" -eq 0 ] || { echo "the run loop interpreted ${BASH_REMATCH[2]} instructions"; exit 1; }

#!/usr/bin/env bash
# Runs a program in each mode, and again from a state saved half-way, in the harness that has
# the program's translated code linked in, if any (so blocks mode stops where translated
# blocks start and native mode runs the translated routines). Every run must give the same
# per-frame hashes of the whole state, cycle counters included. The reference run interprets both processors
# instruction by instruction, unless SOUND_REFERENCE=blocks: then its Z80 stops only at block
# starts, as translated sound code does, for programs whose Z80 work spans some frame's end,
# where instruction-by-instruction and block-by-block runs stand apart.
# Usage: [SOUND_REFERENCE=blocks] agree.sh HARNESS WORKDIR FRAMES PROGRAM-OPTIONS...
#        (--rom SET or --binary FILE)
set -euo pipefail
harness=$1 work=$2 frames=$3
sound_reference=${SOUND_REFERENCE:-interp}
shift 3
save_at=$((frames / 2))
rest=$((frames - save_at))
mkdir -p "$work"
run() {
  local name=$1
  shift
  "$harness" "$@" > "$work/$name.log"
}
run interp "$@" --frames $frames --cpu interp --sound-cpu $sound_reference --save-state $save_at "$work/saved.state"
run blocks "$@" --frames $frames --cpu blocks
run native "$@" --frames $frames --cpu native
run resumed_native "$@" --frames $rest --cpu native --load-state "$work/saved.state"
run resumed_blocks "$@" --frames $rest --cpu blocks --load-state "$work/saved.state"
[ "$(wc -l < "$work/interp.log")" -eq $frames ] || { echo "the interp run gave no $frames frames"; exit 1; }
diff -u "$work/interp.log" "$work/blocks.log"
diff -u "$work/interp.log" "$work/native.log"
diff -u <(tail -n $rest "$work/interp.log") "$work/resumed_native.log"
diff -u <(tail -n $rest "$work/interp.log") "$work/resumed_blocks.log"
echo "interp (Z80 $sound_reference), blocks, native and the runs resumed at frame $save_at agree over $frames frames"

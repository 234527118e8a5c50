#!/usr/bin/env bash
# Runs the test set in each mode and from a saved state; every run must give the same
# per-frame hashes. The second harness has the test program's block tables linked in.
# Usage: agree.sh HARNESS BLOCKS_HARNESS SET WORKDIR
set -euo pipefail
harness=$1 blocks_harness=$2 set=$3 work=$4
frames=120 save_at=60
mkdir -p "$work"
"$harness" --rom "$set" --frames $frames --cpu interp \
    --save-state $save_at "$work/frame$save_at.state" > "$work/interp.log"
"$blocks_harness" --rom "$set" --frames $frames --cpu blocks > "$work/blocks.log"
"$harness" --rom "$set" --frames $frames --cpu native > "$work/native.log"
"$harness" --rom "$set" --frames $((frames - save_at)) --cpu interp \
    --load-state "$work/frame$save_at.state" > "$work/resumed.log"
[ "$(wc -l < "$work/interp.log")" -eq $frames ] || { echo "interp run gave no $frames frames"; exit 1; }
diff -u "$work/interp.log" "$work/blocks.log"
diff -u "$work/interp.log" "$work/native.log"
diff -u <(tail -n $((frames - save_at)) "$work/interp.log") "$work/resumed.log"
echo "interp, blocks, native and the run resumed at frame $save_at agree over $frames frames"

#!/usr/bin/env bash
# The record of computed-jump targets closes the loop with the translator. FIRST was translated
# without the entries file: a native run that records must write exactly EXPECTED (the places
# the program's labels name as reached only by computed transfers). HARNESS was translated with
# EXPECTED: recording into a copy of it must find nothing new. The Z80's places go to the
# companion file with ".z80" appended; the Z80 programs run here reach none.
# Usage: record.sh FIRST HARNESS EXPECTED WORKDIR FRAMES PROGRAM-OPTIONS...
set -euo pipefail
first=$1 harness=$2 expected=$3 work=$4 frames=$5
shift 5
mkdir -p "$work"
rm -f "$work/recorded" "$work/recorded.z80"
"$first" "$@" --frames "$frames" --cpu native --record-entries "$work/recorded" > /dev/null 2> "$work/first.err"
diff -u "$expected" "$work/recorded"
if grep -qv '^#' "$work/recorded.z80"; then
  echo "the Z80 was seen to reach places the translator cannot follow:"
  cat "$work/recorded.z80"
  exit 1
fi
cp "$expected" "$work/again"
rm -f "$work/again.z80"
"$harness" "$@" --frames "$frames" --cpu native --record-entries "$work/again" > /dev/null 2> "$work/again.err"
if grep -Eq "^entries: [1-9][0-9]* new \([0-9]* in $work/again(\.z80)?\)\$" "$work/again.err"; then
  echo "the run translated with the entries file recorded new places:"
  cat "$work/again.err"
  exit 1
fi
diff -u "$expected" "$work/again"
echo "recorded $(grep -vc '^#' "$expected") places; translated with them, a run records nothing new"

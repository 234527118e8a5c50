#!/usr/bin/env bash
# The record of computed-jump targets closes the loop with the translator. FIRST was translated
# without the entries file: a native run that records must write exactly EXPECTED (the places
# the program's labels name as reached only by computed transfers). HARNESS was translated with
# EXPECTED: recording into a copy of it must find nothing new.
# Usage: record.sh FIRST HARNESS EXPECTED WORKDIR FRAMES PROGRAM-OPTIONS...
set -euo pipefail
first=$1 harness=$2 expected=$3 work=$4 frames=$5
shift 5
mkdir -p "$work"
rm -f "$work/recorded" "$work/recorded.z80"
"$first" "$@" --frames "$frames" --cpu native --record-entries "$work/recorded" > /dev/null 2> "$work/first.err"
diff -u "$expected" "$work/recorded"
cp "$expected" "$work/again"
"$harness" "$@" --frames "$frames" --cpu native --record-entries "$work/again" > /dev/null 2> "$work/again.err"
if grep -q "^entries: [1-9][0-9]* new ([0-9]* in $work/again)\$" "$work/again.err"; then
  echo "the run translated with the entries file recorded new places:"
  cat "$work/again.err"
  exit 1
fi
diff -u "$expected" "$work/again"
echo "recorded $(grep -vc '^#' "$expected") places; translated with them, a run records nothing new"

#!/usr/bin/env bash
# Sets up the machine (scripts/deps.sh), builds, and runs the main job.
# Arguments are passed on to the program it runs.
set -Eeuo pipefail
cd "$(dirname "$0")/.."

if ((EUID == 0)); then
  scripts/deps.sh
else
  sudo scripts/deps.sh
fi

cmake --preset default
cmake --build --preset default

# ---- The main job: the board harness on the test set, until the game program is built. ----
# For now: the board test harness on our own test program set. With no arguments it
# runs the set for 300 frames and writes the last picture; arguments go to the harness.
harness=$(find build -path build/CMakeFiles -prune -o -type f -perm -u+x -name vtrl_harness -print -quit)
if [[ -n $harness ]]; then
  (($#)) && exec "$harness" "$@"
  echo "run: $harness, 300 frames of build/tests/testrom/vtrl.zip (frame and state hash):"
  "$harness" --rom build/tests/testrom/vtrl.zip --frames 300 --png build/vtrl_harness.png | tail -n 3
  echo "run: last picture in build/vtrl_harness.png"
  exit 0
fi
echo "run: the game program is not built yet; nothing to run (scripts/test.sh runs the tests)."

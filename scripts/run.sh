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

# ---- The main job: LEAD, update this part when the game program is built. ----
# For now: the board test harness on our own test program set, once there is one.
if ninja -C build -t targets all | grep -q '^vtrl_harness:'; then
  harness=$(find build -path build/CMakeFiles -prune -o -type f -perm -u+x -name vtrl_harness -print -quit)
  [[ -n $harness ]] || { echo "run: vtrl_harness was built but cannot be found" >&2; exit 1; }
  exec "$harness" "$@"
fi
echo "run: the game program is not built yet; nothing to run (scripts/test.sh runs the tests)."

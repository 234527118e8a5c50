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

# ---- The main job: the game program vtrl_app on our own test program set. ----
# The windowed run is still to come, so vtrl_app runs headless: 300 frames of the test set,
# the speed at the end and the picture of frame 300 written. Arguments go to vtrl_app instead.
app=build/frontend/vtrl_app
set=build/tests/testrom/vtrl.zip
(($#)) && exec "$app" "$@"
echo "run: $app, headless (no window yet), 300 frames of $set"
"$app" --headless --rom "$set" --frames 300 --stats --shot-every 300:build/vtrl_app_
echo "run: picture of frame 300 in build/vtrl_app_000300.png"

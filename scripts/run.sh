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
# With a display it opens the game's window (Escape: the menu, F5/F9: save and load a state);
# without one it runs headless for 300 frames, prints the speed and writes the picture of
# frame 300. Its EEPROM and state files, and settings.ini, are kept in build/run/.
# Arguments go to vtrl_app instead (a player's set: --rom PATH, in a build made for that set).
app=build/bin/vtrl_app
set=build/tests/testrom/vtrl.zip
(($#)) && exec "$app" "$@"
mkdir -p build/run
common=(--rom "$set" --eeprom build/run/eeprom.bin --settings build/run/settings.ini)
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: $app in its window on $set"
  exec "$app" "${common[@]}"
fi
echo "run: no display, so $app runs headless: 300 frames of $set"
"$app" --headless "${common[@]}" --frames 300 --stats --shot-every 300:build/vtrl_app_
echo "run: picture of frame 300 in build/vtrl_app_000300.png"

#!/usr/bin/env bash
# Sets up the machine (scripts/deps.sh), then configures, builds and runs the tests.
#   scripts/test.sh [PRESET]    PRESET: default (into build/) or asan (into build-asan/)
# With CI set, tests labelled long are left out.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

if ((EUID == 0)); then
  scripts/deps.sh
else
  sudo scripts/deps.sh
fi

cmake --preset "$preset"
cmake --build --preset "$preset"
args=(--preset "$preset" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}")
[[ -z ${CI:-} ]] || args+=(--label-exclude long)
ctest "${args[@]}"

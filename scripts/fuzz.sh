#!/usr/bin/env bash
# Builds one libFuzzer target with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# in its own build folder and runs it for a bounded time, starting from its checked-in seeds.
# Usage: scripts/fuzz.sh NAME [seconds, default 60] [extra libFuzzer options...]
#   zip: the ROM set's zip reader         ini: the settings file and the feature listing
#   sdrv: the sound driver's state chunk  state: a whole state file, loaded into the test set's game
#   movie: an input movie                 entries: the entries file a run merges its places into
#   bindings: the keyboardN and gamepadN sections of the settings file
# state's mutator also overwrites the state's numbers whole, with extreme values.
# state, movie and bindings need the SDL programs' dependencies (scripts/deps.sh).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
name="${1:-}"
apps=OFF
case "$name" in
  zip | ini | sdrv | entries) ;;
  state | movie | bindings) apps=ON ;;
  *)
    echo "usage: scripts/fuzz.sh zip|ini|sdrv|state|movie|entries|bindings [seconds] [libFuzzer options...]" >&2
    exit 2
    ;;
esac
shift
seconds="${1:-60}"
shift || true
build="${VTRL_FUZZ_BUILD:-$root/build-fuzz}"
work="$build/$name-fuzz-corpus"

if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed: apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

# The board's compile-time checks run more constexpr steps than clang allows by default.
cmake -S "$root" -B "$build" -G Ninja -DVTRL_BUILD_APPS=$apps -DVTRL_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fconstexpr-steps=100000000" \
  >/dev/null
cmake --build "$build" -j3 --target "${name}_fuzz"

# New inputs go to a scratch folder; the checked-in seeds are only read.
mkdir -p "$work"
cd "$build"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "./tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -timeout=10 -print_final_stats=1 "$@" "$work" "$root/tests/fuzz/${name}_corpus"

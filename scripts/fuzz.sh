#!/usr/bin/env bash
# Builds one libFuzzer target with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# in its own build folder and runs it for a bounded time, starting from its checked-in seeds.
# Usage: scripts/fuzz.sh zip|ini|sdrv [seconds, default 60] [extra libFuzzer options...]
#   sdrv: the sound driver's save-state chunk
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
name="${1:-}"
case "$name" in
  zip | ini | sdrv) ;;
  *)
    echo "usage: scripts/fuzz.sh zip|ini|sdrv [seconds] [libFuzzer options...]" >&2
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

cmake -S "$root" -B "$build" -G Ninja -DVTRL_BUILD_APPS=OFF -DVTRL_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  >/dev/null
cmake --build "$build" -j3 --target "${name}_fuzz"

# New inputs go to a scratch folder; the checked-in seeds are only read.
mkdir -p "$work"
cd "$build"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "./tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -timeout=10 -print_final_stats=1 "$@" "$work" "$root/tests/fuzz/${name}_corpus"

#!/usr/bin/env bash
# Builds the benchmarks with the release build and runs them; an argument filters benchmarks by name,
# and one that names a benchmark program (`./bench.sh startup`) runs that program alone
# (`./bench.sh play` plays the game in a window on Xvfb and prints the start-up figures beside).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps --bench
BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTARA_TESTS=OFF -DQUINTARA_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0
programs=("$BUILD"/bench/bench_*)
if [ -n "${1:-}" ] && [ -x "$BUILD/bench/bench_$1" ]; then programs=("$BUILD/bench/bench_$1"); fi
for b in "${programs[@]}"; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" ${1:+--benchmark_filter="$1"}
done

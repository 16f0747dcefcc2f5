#!/usr/bin/env bash
# Builds the benchmarks with the release build and runs them; an argument filters benchmarks by name.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTARA_TESTS=OFF -DQUINTARA_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" ${1:+--benchmark_filter="$1"}
done

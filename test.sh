#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test;
# then builds the cross-thread dispatch tests under ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
export SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc)

BUILD=build/sanitize
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUINTARA_SANITIZE=ON -DQUINTARA_TESTS=ON
cmake --build "$BUILD" -j"$jobs"

TSAN=build/tsan
cmake -S . -B "$TSAN" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUINTARA_TSAN=ON -DQUINTARA_TESTS=ON >/dev/null
cmake --build "$TSAN" -j"$jobs" --target framework_dispatch_tsan
ctest --test-dir "$TSAN" -L tsan --output-on-failure --timeout 300

ctest --test-dir "$BUILD" -j"$jobs" --output-on-failure --timeout 300 "$@"

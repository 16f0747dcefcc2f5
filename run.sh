#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTARA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target quintara
exec "$BUILD/app/quintara" "$@"

#!/usr/bin/env bash
# Configures and builds the project into ./build (or $BUILD_DIR).
#   scripts/build.sh [CMake options ...] [-- targets ...]
# Options go to CMake's configure step (e.g. -DRADUR_BUILD_TESTS=ON -DRADUR_WERROR=ON); the
# targets after "--" are built instead of everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
done
[ "${1:-}" = "--" ] && shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"

#!/bin/sh
# Configures (once) and builds the tree into build/ (or $BUILD_DIR).
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" $CMAKE_ARGS
fi
cmake --build "$build" ${JOBS:+-j "$JOBS"} -- -k 0

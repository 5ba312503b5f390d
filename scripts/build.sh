#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize). Prints the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  flags+=(-DDRIFTWING_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$root" -B "$build" "${flags[@]}" >&2
cmake --build "$build" -j "$(nproc)" >&2
echo "$build"

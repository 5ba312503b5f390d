#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize). Further arguments name the targets
# to build; without any, everything is built (the game, the benchmark and soak programs, every test).
# Prints the build folder.
#   bash scripts/build.sh [--sanitize] [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  flags+=(-DDRIFTWING_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  shift
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake -S "$root" -B "$build" "${flags[@]}" >&2
cmake --build "$build" -j "$(nproc)" "${targets[@]}" >&2
echo "$build"

#!/usr/bin/env bash
# Soak run of the real game under a private Xvfb: 20,000 steps (or --steps N) of scripted play; fails when
# resident memory or live GL / OpenAL objects grow. --sanitize runs it from the AddressSanitizer + UBSan
# build, where the leak checker also judges at exit.
#   bash scripts/soak.sh [--sanitize] [--steps N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  flags+=(--sanitize)
  shift
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  # As in the sanitizer test run: llvmpipe renders on the calling thread and the shader-cache writer is off,
  # which keeps the leak scan reliable.
  export LP_NUM_THREADS=0
  export MESA_SHADER_CACHE_DISABLE=true
fi
bash "$root/scripts/install-deps.sh"
build="$(bash "$root/scripts/build.sh" "${flags[@]}")"
work="$build/soak-run"
rm -rf "$work"
mkdir -p "$work"
ln -s "$root/assets" "$work/assets"
cd "$work"
export ALSOFT_DRIVERS=null
bash "$root/scripts/with-xvfb.sh" "$build/bench/driftwing-soak" "$@"

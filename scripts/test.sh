#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a private Xvfb.
# --sanitize builds and runs the suite with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$(bash "$root/scripts/build.sh" "$@")"
if [ "${1:-}" = "--sanitize" ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  # Mesa's render threads and its shader-cache writer thread make LeakSanitizer's stop-the-world scan
  # crash now and then under a parallel run; rendering on the calling thread without the disk cache
  # keeps the leak check reliable.
  export LP_NUM_THREADS=0
  export MESA_SHADER_CACHE_DISABLE=true
fi
cd "$build"
bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a private Xvfb.
# --sanitize builds and runs the suite with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$(bash "$root/scripts/build.sh" "$@")"
if [ "${1:-}" = "--sanitize" ]; then
  source "$root/scripts/sanitize-env.sh"
fi
cd "$build"
bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)"

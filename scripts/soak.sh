#!/usr/bin/env bash
# Soak run of the real game under a private Xvfb: 20,000 steps (or --steps N, more than the 810-step warm-up)
# of scripted play; fails when resident memory, heap in use or live GL / OpenAL objects grow from the end of
# the warm-up to the end. --sanitize runs it from the AddressSanitizer + UBSan build, where the leak checker
# also judges at exit.
#   bash scripts/soak.sh [--sanitize] [--steps N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  flags+=(--sanitize)
  shift
  source "$root/scripts/sanitize-env.sh"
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

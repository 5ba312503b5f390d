#!/usr/bin/env bash
# Benchmark of the real game under a private Xvfb (default window 1728 x 972): step cost beside a bare frame,
# with 0, 10 and 100 rings and puffs, and start-up to the first swapped frame in phases. Prints figures only.
#   bash scripts/bench.sh [--steps N] [--startup-runs K]
# Runs in build/bench-run/ (a fresh "data/" so the window has its default size; "assets/" from the checkout).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$(bash "$root/scripts/build.sh")"
work="$build/bench-run"
rm -rf "$work"
mkdir -p "$work"
ln -s "$root/assets" "$work/assets"
cd "$work"
export ALSOFT_DRIVERS=null
bash "$root/scripts/with-xvfb.sh" "$build/bench/driftwing-bench" "$@"

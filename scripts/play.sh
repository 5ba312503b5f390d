#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the checkout (it reads "assets/" and writes
# "data/" relative to the working directory).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# Only the game: the tests, the benchmark and the soak are built by the scripts that run them.
build="$(bash "$root/scripts/build.sh" driftwing)"
cd "$root"
exec "$build/driftwing"

#!/usr/bin/env bash
# Regenerates the game's textures, meshes and sounds under assets/ (the output is committed).
# Needs Python 3 and sox (installed by scripts/install-deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
python3 "$here/make_textures.py"
python3 "$here/make_meshes.py"
python3 "$here/make_audio.py"

#!/usr/bin/env bash
# Writes the engine's placeholder sound, SCENE.ogg: a two-second soft A-major chord (mono, 44.1 kHz,
# Ogg Vorbis) that fades in and out. Needs sox (installed by scripts/install-deps.sh).
# Usage: make_scene_sound.sh OUTPUT_FOLDER
set -euo pipefail
out="${1:-.}"
mkdir -p "$out"
sox -n -r 44100 -c 1 -C 3 "$out/SCENE.ogg" \
  synth 2.0 sine 220 sine 277.18 sine 329.63 remix - \
  gain -n -6 fade t 0.2 2.0 0.6

#!/usr/bin/env bash
# Writes the jingles of the two stock splash scenes (mono, 44.1 kHz, Ogg Vorbis). Needs sox (installed by
# scripts/install-deps.sh).
#   "Vantor 2.ogg"       the engine splash: a rising plucked arpeggio over a low drone, about 4 s
#   "Tessary Works.ogg"  the makers' splash: two bell-like chords, about 2.5 s
# Usage: make_splash_jingles.sh OUTPUT_FOLDER
set -euo pipefail
out="${1:-.}"
mkdir -p "$out"
sox -n -r 44100 -c 1 -C 4 "$out/Vantor 2.ogg" \
  synth 4.0 pluck C3 pluck G3 pluck C4 pluck E4 pluck G4 pluck C5 sine 65.41 \
  delay 0 0.25 0.5 0.75 1.0 1.25 0 remix - \
  gain -n -4 fade t 0.02 4.0 1.2
sox -n -r 44100 -c 1 -C 4 "$out/Tessary Works.ogg" \
  synth 2.5 sine 523.25 sine 659.25 sine 783.99 sine 698.46 sine 880.0 sine 1046.5 \
  delay 0 0 0 0.6 0.6 0.6 remix - \
  gain -n -6 fade t 0.01 2.5 1.5

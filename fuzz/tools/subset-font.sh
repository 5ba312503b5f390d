#!/usr/bin/env bash
# Writes the small font seeds from the engine's Open Sans (Apache-2.0, licence in "assets/engine basics"):
# subsets with only the characters a score label shows. Needs Debian's python3-fonttools.
#   bash fuzz/tools/subset-font.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
font="$root/assets/engine basics/OpenSans-Regular.ttf"
mkdir -p "$root/fuzz/corpus/FontFuzz" "$root/fuzz/fixtures/assets/fonts"
/usr/bin/python3 -m fontTools.subset "$font" --text="SCORE: 0123456789" --output-file="$root/fuzz/corpus/FontFuzz/score.ttf"
/usr/bin/python3 -m fontTools.subset "$font" --text="AB" --no-hinting --output-file="$root/fuzz/corpus/FontFuzz/ab-unhinted.ttf"
cp "$root/fuzz/corpus/FontFuzz/score.ttf" "$root/fuzz/fixtures/assets/fonts/tiny.ttf"

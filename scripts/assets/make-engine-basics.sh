#!/usr/bin/env bash
# Rebuilds "assets/engine basics/": the placeholder image and its sampler definition, the placeholder
# sound and the logo mesh from the generators beside this script, and the Open Sans font copied from
# Debian's fonts-open-sans package with its licence. The output is committed; run this only to remake it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../assets/engine basics"
mkdir -p "$out"

python3 "$here/make_mottle.py" "$out"
bash "$here/make_scene_sound.sh" "$out"
python3 "$here/make_logo_obj.py" "$out"

font=/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf
cp "$font" "$out/OpenSans-Regular.ttf"
{
  cat /usr/share/doc/fonts-open-sans/copyright
  echo
  echo "----- Full text of the Apache License, Version 2.0 -----"
  echo
  cat /usr/share/common-licenses/Apache-2.0
} > "$out/OpenSans-LICENSE.txt"

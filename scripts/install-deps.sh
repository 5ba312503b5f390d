#!/usr/bin/env bash
# Installs the Debian packages the engine, the game and the tests need; does nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config googletest libgtest-dev
  libglfw3-dev libglew-dev libfreetype-dev libbullet-dev libjsoncpp-dev libstb-dev
  libtinyobjloader-dev libglm-dev libopenal-dev libsndfile1-dev fonts-open-sans
  xvfb xauth mesa-utils libgl1-mesa-dri xdotool sox python3
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

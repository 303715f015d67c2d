#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Quick no-op when all are present;
# runs apt-get update only when something must be installed.
set -euo pipefail

# libgl1: Debian's ImGui OpenGL 3 backend (the tuning panels') finds its GL functions through it.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev zlib1g-dev fonts-dejavu-core
  libimgui-dev libgl1
  libgtest-dev libgmock-dev libbenchmark-dev libsigc++-3.0-dev libboost-dev
  clang libclang-rt-14-dev
  python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

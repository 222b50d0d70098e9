#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, asking dpkg first so that a
# machine that has them all does not touch the network.
set -euo pipefail
packages=(
    build-essential cmake ninja-build g++ clang clang-format pkg-config lld
    libgtest-dev googletest libbenchmark-dev liblapack-dev
    libsdl2-dev libglew-dev libimgui-dev libstb-dev libglm-dev picojson-dev
    xvfb xauth libgl1-mesa-dri gdal-bin fonts-dejavu-core universal-ctags
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

#!/bin/bash
# Installs what building, running and testing need (Debian packages only).
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang console-setup-linux
    libsdl2-dev libpng-dev zlib1g-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth
    desktop-file-utils man-db groff-base
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Velmora need,
# but only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev
    libzxing-dev libturbojpeg0-dev libpng-dev libtiff-dev libwebp-dev libgif-dev libraw-dev
)
if [[ "${1:-}" == "--test" ]]; then
    # Fonts so that headless widget tests lay out text like a desktop does.
    packages+=(fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

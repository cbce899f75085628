#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Velmora need,
# but only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev
    # The viewer's TIFF, WebP and TGA pictures, through Qt's image plugins.
    qt6-image-formats-plugins
    libzxing-dev libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libtiff-dev libwebp-dev libgif-dev libraw-dev
    libheif-dev
)
if [[ "${1:-}" == "--test" ]]; then
    # Fonts so that headless widget tests lay out text like a desktop does;
    # the desktop entry's validator for the installed layout's test;
    # pdftoppm, which renders the card sheets' PDF for their read-back test.
    packages+=(fonts-dejavu-core desktop-file-utils poppler-utils)
fi

exec bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"

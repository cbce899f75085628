#!/usr/bin/env bash
# Installs what the camera formats' corpus needs from Debian (heif-enc from
# libheif-examples besides the main corpus's packages), then writes it to
# bench/corpus/formats/ (git-ignored). Arguments go to make_camera_formats.py.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/../../scripts/install-missing.sh" python3 python3-pil python3-numpy python3-qrcode python3-tifffile \
    plasma-workspace-wallpapers fonts-dejavu-core libheif-examples
exec /usr/bin/python3 "$here/make_camera_formats.py" "$@"

#!/usr/bin/env bash
# Installs what the shoots need from Debian (Plasma's wallpapers and
# scikit-image's sample pictures for the ordinary photos, the corpus
# generator's packages for the cards), then writes bench/out/shoots/.
# Arguments go to make_shoots.py.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/../../scripts/install-missing.sh" python3 python3-pil python3-numpy python3-qrcode python3-skimage \
    plasma-workspace-wallpapers fonts-dejavu-core
exec /usr/bin/python3 "$here/make_shoots.py" "$@"

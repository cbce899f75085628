#!/usr/bin/env bash
# Installs what the blur bench needs from Debian (qrencode for the plain
# card, poppler's pdftoppm for Velmora's), builds velmora-cli and the reader,
# and prints how much blur each card survives. Arguments go to
# blur_survival.py.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
bash "$root/scripts/install-missing.sh" qrencode poppler-utils python3-pil python3-numpy
cmake --build "$root/build" -j 4 --target velmora-cli qr_reader_ffi >/dev/null
exec /usr/bin/python3 "$here/blur_survival.py" "$@"

#!/usr/bin/env bash
# Installs what the corpus generator needs from Debian, then generates
# bench/corpus/ (git-ignored) with its manifest. Arguments go to make_corpus.py,
# e.g. --jpeg 20 for a quicker, smaller corpus.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/../../scripts/install-missing.sh" python3 python3-pil python3-numpy python3-qrcode python3-tifffile \
    plasma-workspace-wallpapers fonts-dejavu-core
# Debian's interpreter: the packages above are installed for it, not for any
# other python3 earlier on PATH.
exec /usr/bin/python3 "$here/make_corpus.py" "$@"

#!/usr/bin/env bash
# Makes the shoots when there are none, builds velmora-cli and the reader,
# and prints the figures of run_shoots.py (arguments go to it, e.g.
# --maximize-accuracy or --statuses).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
[ -d "$root/bench/out/shoots/shoot00" ] || bash "$here/make_shoots.sh"
cmake --build "$root/build" -j 4 --target velmora-cli qr_reader_ffi >/dev/null
exec /usr/bin/python3 "$here/run_shoots.py" "$@"

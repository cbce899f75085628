#!/usr/bin/env bash
# Starts Velmora on a virtual X display and saves a screenshot of the screen.
#   bash scripts/screenshot.sh OUT.png [program [args...]]
# The program defaults to the built application; any other program that opens
# a window (for example build/bench/ui/ui_scenes) works the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: screenshot.sh OUT.png [program [args...]]}
shift
program=("$@")
[ ${#program[@]} -gt 0 ] || program=(./build/src/velmora)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1100x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "${program[@]}" &
app=$!
sleep "${VELMORA_SCREENSHOT_DELAY:-3}"
DISPLAY=$display import -window root "$out"
echo "saved $out"

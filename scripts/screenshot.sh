#!/usr/bin/env bash
# Starts Velmora on a virtual X display and saves a screenshot of the screen.
#   bash scripts/screenshot.sh OUT.png [program [args...]]
# The program defaults to the built application; any other program that opens
# a window (for example build/bench/ui/ui_scenes) works the same way.
# VELMORA_SCREENSHOT_SCREEN (default 1100x800) sets the virtual screen and
# VELMORA_SCREENSHOT_DELAY (default 3) the seconds to wait before the shot;
# QT_SCALE_FACTOR=2 shows the window at twice the pixel density.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: screenshot.sh OUT.png [program [args...]]}
shift
program=("$@")
[ ${#program[@]} -gt 0 ] || program=(./build/src/velmora)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${VELMORA_SCREENSHOT_SCREEN:-1100x800}x24" -nolisten tcp &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "${program[@]}" &
app=$!
sleep "${VELMORA_SCREENSHOT_DELAY:-3}"
DISPLAY=$display import -window root "$out"
echo "saved $out"

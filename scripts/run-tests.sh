#!/usr/bin/env bash
# Builds Velmora with its tests and runs every test through CTest, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
cmake --preset default
cmake --build --preset default
export QT_QPA_PLATFORM=offscreen
ctest --preset default

#!/usr/bin/env bash
# Builds Velmora with its tests and runs every test through CTest, headless.
# With CI set (as on the CI machine), the Windows cross-check follows: every
# unit compiled for Windows, the Windows file calls tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
cmake --preset default
cmake --build --preset default
export QT_QPA_PLATFORM=offscreen
ctest --preset default
if [[ -n "${CI:-}" ]]; then
    bash scripts/check-windows.sh
fi

#!/usr/bin/env bash
# Builds Velmora (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default --target velmora
exec ./build/src/velmora "$@"

#!/usr/bin/env bash
# Windows cross-check on Linux: every unit of src/ and native/ compiled for
# Windows with MinGW-w64 (syntax only, against Debian's Qt and library
# headers), and the Qt-free Windows units' test run under Wine. Installs what
# is missing (about 1 GB unpacked the first time); see check_windows.py.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The posix flavour of MinGW's g++: its C++ library has std::thread and
# std::mutex, which Qt's headers use.
bash scripts/install-missing.sh g++-mingw-w64-x86-64-posix wine64 python3
[ -f build/compile_commands.json ] || cmake --preset default > /dev/null
exec python3 scripts/check_windows.py build/compile_commands.json

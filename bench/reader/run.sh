#!/usr/bin/env bash
# Builds bench_reader and runs it on bench/corpus/, generating the corpus first
# when it is missing. Arguments go to bench_reader (e.g. --formats jpeg,
# --methods lib-1500,floor-1500, --max-per-format 10). The table is also saved
# to bench/out/reader.txt and one line per read to bench/out/reader.csv.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/deps.sh
bash scripts/install-missing.sh zbar-tools libstb-dev
[[ -f bench/corpus/manifest.tsv ]] || bash bench/reader/make_corpus.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bench_reader
mkdir -p bench/out
# One core for the bench and every child it starts: a read that migrates
# between cores, or a worker waking on another, measures the move.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi
"${pin[@]}" ./build/bench/reader/bench_reader --corpus bench/corpus --repeat 3 --csv bench/out/reader.csv "$@" \
    | tee bench/out/reader.txt

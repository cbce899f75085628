#!/usr/bin/env bash
# The camera formats' figures: builds bench_formats and qr_read_once, makes
# the corpus when it is missing (make_camera_formats.sh), then runs, pinned to
# the last core: bench_formats (milliseconds per read, the reference beside
# each, codes found), and each read once more in a process of its own under
# GNU time for its peak resident size. Arguments go to bench_formats.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/deps.sh
corpus=bench/corpus/formats
[[ -f $corpus/manifest.tsv ]] || bash bench/reader/make_camera_formats.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bench_formats qr_read_once
core=$(($(nproc) - 1))
mkdir -p bench/out
taskset -c "$core" ./build/bench/reader/bench_formats --corpus "$corpus" "$@" | tee bench/out/camera-formats.txt
echo
echo "peak resident size of one read (qr_read_once under /usr/bin/time), MB"
tail -n +2 "$corpus/manifest.tsv" | while IFS=$'\t' read -r file kind _ _; do
    for limit in 1500 0; do
        kb=$( { taskset -c "$core" /usr/bin/time -f %M ./build/tests/native/qr_read_once "$corpus/$file" "$limit" \
            >/dev/null; } 2>&1 | tail -n 1)
        echo "$kind $limit $kb"
    done
done | sort -k1,1 -k2,2n -k3,3n | awk '
    { key = $1 " " $2; values[key] = values[key] " " $3; n[key]++ }
    END {
        printf "%-16s %-5s %9s %9s\n", "kind", "limit", "median", "max"
        for (key in n) {
            count = split(values[key], v, " ")
            split(key, k, " ")
            printf "%-16s %-5s %9.1f %9.1f\n", k[1], k[2], v[int((count + 1) / 2)] / 1024, v[count] / 1024
        }
    }' | sort | tee -a bench/out/camera-formats.txt

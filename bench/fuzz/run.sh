#!/usr/bin/env bash
# Builds the QR reader's libFuzzer harnesses (preset fuzz: clang, AddressSanitizer,
# UBSan) and runs each on seeds made by make_seeds.py, one after the other:
# fuzz_read_qr (bytes in memory) and fuzz_read_qr_file (the same bytes as a file,
# which takes camera RAW files through LibRaw's file reader).
#   bash bench/fuzz/run.sh [SECONDS per harness] [more libFuzzer options]
# Per harness, the growing corpus stays in bench/out/fuzz/HARNESS/corpus (so a
# second run goes on from the first), a crashing input in .../crashes/, the log
# in .../fuzz.log. Each ends with libFuzzer's figures (stat::...).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-300}"
shift || true
bash scripts/deps.sh
bash scripts/install-missing.sh clang libclang-rt-14-dev python3-pil python3-numpy python3-qrcode python3-tifffile \
    libheif-examples
out=bench/out/fuzz
harnesses=(fuzz_read_qr fuzz_read_qr_file)
mkdir -p "$out/seeds"
/usr/bin/python3 bench/fuzz/make_seeds.py "$out/seeds"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${harnesses[@]}"
# One process at a time: the machine's two cores are shared. A single allocation
# or a resident size above 1 GB counts as a failure (a decompression bomb let
# through), and so does an input that takes more than 30 s for both modes: a
# read allowed 3 s takes several times that under the sanitizers.
status=0
for harness in "${harnesses[@]}"; do
    dir="$out/$harness"
    mkdir -p "$dir/corpus" "$dir/crashes"
    echo "== $harness, $seconds s"
    run_status=0
    "./build-fuzz/native/qr_reader_ffi/fuzz/$harness" "$dir/corpus" "$out/seeds" \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix="$dir/crashes/" "$@" >"$dir/fuzz.log" 2>&1 || run_status=$?
    grep -E "^(INFO: seed corpus|stat::|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written|Done)" "$dir/fuzz.log" || true
    tail -n 3 "$dir/fuzz.log" | grep -E "^#[0-9]+" || true
    echo "exit status $run_status; crashes: $(ls "$dir/crashes" | wc -l)"
    [[ $run_status -eq 0 ]] || status=$run_status
done
exit "$status"

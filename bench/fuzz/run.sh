#!/usr/bin/env bash
# Builds the QR reader's libFuzzer harness (preset fuzz: clang, AddressSanitizer,
# UBSan) and runs it on seeds made by make_seeds.py.
#   bash bench/fuzz/run.sh [SECONDS] [more libFuzzer options]
# The growing corpus stays in bench/out/fuzz/corpus (so a second run goes on
# from the first), a crashing input in bench/out/fuzz/crashes/, the log in
# bench/out/fuzz/fuzz.log. Ends with libFuzzer's figures (stat::...).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-300}"
shift || true
bash scripts/deps.sh
bash scripts/install-missing.sh clang libclang-rt-14-dev python3-pil python3-numpy python3-qrcode python3-tifffile
out=bench/out/fuzz
mkdir -p "$out/seeds" "$out/corpus" "$out/crashes"
/usr/bin/python3 bench/fuzz/make_seeds.py "$out/seeds"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_read_qr
# One process: the machine's two cores are shared. A single allocation or a
# resident size above 1 GB counts as a failure (a decompression bomb let through).
status=0
./build-fuzz/native/qr_reader_ffi/fuzz/fuzz_read_qr "$out/corpus" "$out/seeds" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/" "$@" >"$out/fuzz.log" 2>&1 || status=$?
grep -E "^(INFO: seed corpus|stat::|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written|Done)" "$out/fuzz.log" || true
tail -n 3 "$out/fuzz.log" | grep -E "^#[0-9]+" || true
echo "exit status $status; crashes: $(ls "$out/crashes" | wc -l)"
exit "$status"

#!/usr/bin/env bash
# A run on a disk as slow as a camera card: each FOLDER's photos are copied
# onto a fresh ext4 image on a loop device whose reads the block layer holds
# to RATE MB/s (a cgroup's blkio throttle), and then, with the page cache
# dropped before each, read once by `cat` and run over by
# `velmora-cli rename --dry-run`. Prints both times, their ratio, and the
# bytes each read from the disk (the cgroup's own count), per photo and as a
# share of the files' size. Needs root (losetup, mount, cgroups); changes
# nothing outside its own image, mount point and cgroup, which it removes.
#   sudo bash bench/run/card_speed.sh [--rate 90] [--copies N] FOLDER...
# --copies N puts N copies of each file on the card (for a corpus of a few
# files); the copies are numbered so that they load in order.
set -euo pipefail
cd "$(dirname "$0")/../.."
rate=90
copies=1
folders=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --rate) rate=$2; shift 2 ;;
        --copies) copies=$2; shift 2 ;;
        *) folders+=("$1"); shift ;;
    esac
done
[[ ${#folders[@]} -gt 0 ]] || { echo "usage: card_speed.sh [--rate MBPS] [--copies N] FOLDER..." >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "card_speed.sh: run as root (it mounts a loop device)" >&2; exit 2; }
cli=$PWD/build/src/velmora-cli
[[ -x $cli ]] || { echo "card_speed.sh: build velmora-cli first (cmake --build --preset default)" >&2; exit 2; }

work=$(mktemp -d /tmp/card-speed.XXXXXX)
mount_point=$work/card
group=/sys/fs/cgroup/blkio/velmora-card-$$
loop=""
cleanup() {
    mountpoint -q "$mount_point" && umount "$mount_point"
    [[ -n $loop ]] && losetup -d "$loop"
    [[ -d $group ]] && rmdir "$group"
    rm -rf "$work"
}
trap cleanup EXIT

# Bytes the cgroup has read from the card so far.
read_bytes() {
    awk -v dev="$1" '$1 == dev && $2 == "Read" { print $3 }' "$group/blkio.throttle.io_service_bytes"
}

# Runs a command in the throttled cgroup with a cold cache; prints
# "seconds bytes" and keeps its output in out.txt.
measure() {
    sync
    echo 3 > /proc/sys/vm/drop_caches
    local before after start end
    before=$(read_bytes "$device")
    start=$(date +%s.%N)
    bash -c 'echo $$ > "$0/cgroup.procs"; exec "$@"' "$group" "$@" > "$work/out.txt" 2> "$work/err.txt" || true
    end=$(date +%s.%N)
    after=$(read_bytes "$device")
    echo "$(echo "$end - $start" | bc) $((${after:-0} - ${before:-0}))"
}

mkdir -p "$mount_point" "$group"
for folder in "${folders[@]}"; do
    size=$(du -sb "$folder" | cut -f1)
    image=$work/card.img
    truncate -s $(((size * copies * 12 / 10 / 1048576 + 64) * 1048576)) "$image"
    mkfs.ext4 -q -F "$image"
    loop=$(losetup -f --show "$image")
    device=$(lsblk -no MAJ:MIN "$loop" | tr -d ' ')
    mount "$loop" "$mount_point"
    n=0
    for copy in $(seq 1 "$copies"); do
        for file in "$folder"/*; do
            [[ -f $file ]] || continue
            n=$((n + 1))
            name=$(basename "$file")
            [[ $copies -gt 1 ]] && name=$(printf "IMG_%05d.%s" "$n" "${name##*.}")
            cp "$file" "$mount_point/$name"
        done
    done
    echo "$device $((rate * 1024 * 1024))" > "$group/blkio.throttle.read_bps_device"
    files=$(find "$mount_point" -maxdepth 1 -type f | wc -l)
    bytes=$(du -sb --exclude=lost+found "$mount_point" | cut -f1)

    read -r cat_s cat_b < <(measure sh -c 'find "$0" -maxdepth 1 -type f -exec cat {} +' "$mount_point")
    read -r run_s run_b < <(measure "$cli" rename --dry-run --format "{qr} {file-name}" "$mount_point")
    echo "$folder: $files files, $((bytes / 1048576)) MB, read at $rate MB/s"
    printf "  cat once:        %7.2f s  %8.1f MB read\n" "$cat_s" "$(echo "$cat_b / 1048576" | bc -l)"
    printf "  velmora-cli run: %7.2f s  %8.1f MB read  (%.3fx the time of cat)\n" "$run_s" \
        "$(echo "$run_b / 1048576" | bc -l)" "$(echo "$run_s / $cat_s" | bc -l)"
    echo "  the run's summary: $(tail -n 1 "$work/out.txt")"
    printf "  the run read %.0f KB a photo of %.0f KB: %.1f%% of the files\n" "$(echo "$run_b / $files / 1024" | bc -l)" \
        "$(echo "$bytes / $files / 1024" | bc -l)" "$(echo "100 * $run_b / $bytes" | bc -l)"

    echo "$device 0" > "$group/blkio.throttle.read_bps_device"
    umount "$mount_point"
    losetup -d "$loop"
    loop=""
    rm -f "$image"
done

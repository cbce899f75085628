#!/usr/bin/env bash
# Manual check on a FAT disk, which the test suite does not need. Makes FAT
# images and mounts them through FUSE (fusefat -o rw+, as a photographer's
# card reaches a Linux machine through many readers):
# 1. On the first card, the engine tests with their temporary folders there
#    (the journal stays in the data folder, as in use). Rows that need what
#    FAT lacks are listed below; every other failure counts.
# 2. On a second card, generated 24 MP photos and real runs over them, one to
#    its end and three stopped, each followed by Undo (bench_run); then the
#    card's file system is checked (fsck.vfat) and must be clean.
#   bash scripts/check-fat.sh [photos=20]
# Keep to a few dozen photos: fusefat itself breaks once a folder of a gigabyte
# of large files is deleted and as much is written again (seen at 200 photos,
# with plain copies and no rename at all), and bench_run deletes the copy each
# run worked on.
# Needs /dev/fuse; run it as root or with sudo. Builds nothing: run
# scripts/run-tests.sh (or build the tests and bench_run) first. Exits
# non-zero when a test fails that should pass on FAT, or fsck finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-missing.sh fusefat dosfstools
photos=${1:-20}
work=$(mktemp -d)
mounted=()
fuses=()

# Makes an empty FAT32 image $work/$1.img of size $2 and mounts it at $work/$1.
mount_card() {
    truncate -s "$2" "$work/$1.img"
    mkfs.vfat -n VELMORA "$work/$1.img" >/dev/null
    mkdir "$work/$1"
    # In the foreground, so that unmount_card can wait for it to write the card out.
    fusefat -f -o rw+ "$work/$1.img" "$work/$1" >"$work/$1.log" 2>&1 &
    fuses+=($!)
    mounted+=("$work/$1")
    for _ in $(seq 50); do mountpoint -q "$work/$1" && return; sleep 0.1; done
    echo "fusefat did not mount $work/$1.img" >&2
    return 1
}
unmount_cards() {
    for card in "${mounted[@]}"; do fusermount -u "$card" 2>/dev/null || true; done
    for fuse in "${fuses[@]}"; do wait "$fuse" 2>/dev/null || true; done
    mounted=()
    fuses=()
}
trap 'unmount_cards; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# FAT answers a name too long with EINVAL ("The disk does not accept the new
# name"); fusefat takes no name beyond ASCII (the same answer, so no name
# that is not UTF-8 can be made there either); the fixtures of the other rows
# need hard links, symlinks or permissions, none of which FAT keeps, and the
# test that runs as nobody cannot reach a FUSE disk mounted by root.
declare -A onlyElsewhere
onlyElsewhere[tst_saferename]='reportsFailures\(.*name too long\)|caseOnlyStepAsideNeverDestroys'
onlyElsewhere[tst_saferename]+='|caseChangeStoppedHalfwaySaysWhere|caseChangeNeverRenamesOntoItself|failedUnlink'
onlyElsewhere[tst_saferename]+='|namesTheCause\((folder not writable|sticky folder)'
onlyElsewhere[tst_renamedisk]='caseChangeStoppedHalfwayIsShownAndUndone|readOnlyFolder|movesOnlyTheFileItLoaded\(.*a link\)'
onlyElsewhere[tst_journal]='survivesAKill\(killed between link and unlink\)'
onlyElsewhere[tst_history]='readOnlyDataFolderIsSaid'
onlyElsewhere[tst_runreasons]='unicodeFormsAreOneName|aNameThatIsNoTextStopsTheCarry'
onlyElsewhere[tst_runreasons]+='|nameHoldsTheValue\((a non-ASCII|a decomposed accent|letters without case|a word before an underscore)'

status=0
# Runs a whole test program with its folders on the card and sorts its failures.
run() {
    local test=$1
    echo "== $test"
    local output failed expected
    output=$(TMPDIR=$work/tests timeout 900 "build/tests/engine/$test" 2>&1 || true)
    grep -E '^Totals' <<<"$output" | tail -1
    failed=$(grep -oE '^FAIL! +: [A-Za-z]+::[A-Za-z0-9_]+(\([^)]*\))?' <<<"$output" \
        | sed -E 's/^FAIL! +: [A-Za-z]+:://' | sort -u || true)
    [[ -z $failed ]] && return 0
    expected=${onlyElsewhere[$test]:-^$}
    grep -E "$expected" <<<"$failed" | sed 's/^/  only elsewhere: /' || true
    if grep -vqE "$expected" <<<"$failed"; then
        grep -vE "$expected" <<<"$failed" | sed 's/^/  FAILED ON FAT: /'
        status=1
    fi
}

# Every step of the ladder runs for real here: the disk refuses the atomic
# rename and hard links, so each rename ends on the placeholder step.
mount_card tests 512M
for test in tst_saferename tst_renamerun tst_renamedisk tst_journal tst_history tst_runreasons; do
    run "$test"
done

# Room for the photos and for the copy each run works on.
mount_card photos "$((photos * 12 + 256))M"
mkdir "$work/photos/in"
echo "== bench_run $photos photos on the card"
TMPDIR=$work/photos timeout 1800 build/bench/run/bench_run "$photos" "$work/photos/in" | tee "$work/bench.txt"
grep -q 'Undo exact: NO' "$work/bench.txt" && status=1
echo "== left on the card"
(cd "$work/photos" && find . -type f | sort | sed 's/^/  /')

# The renames must leave the card's file system sound. (The tests' card is
# not checked: fusefat itself leaks a cluster when a renamed folder is
# removed, as the test that pulls the card out does.)
unmount_cards
echo "== fsck.vfat -n"
fsck.vfat -n "$work/photos.img" || status=1
exit "$status"

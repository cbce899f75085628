#!/usr/bin/env bash
# Manual check on a FAT disk, which the test suite does not need: makes a FAT
# image, mounts it through FUSE (fusefat -o rw+, as a photographer's card
# reaches a Linux machine through many readers) and runs there the engine
# tests whose subject is the same on every disk, with their temporary
# folders and journal on the card. Then a real run over generated 24 MP
# photos on the card, stopped halfway, and Undo (bench_run), and a check of
# the card's file system (fsck.vfat).
#   bash scripts/check-fat.sh [photos=20]
# Needs /dev/fuse; run it as root or with sudo. Builds nothing: run
# scripts/run-tests.sh (or build the tests and bench_run) first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-missing.sh fusefat dosfstools
photos=${1:-20}
work=$(mktemp -d)
image=$work/card.img
card=$work/card
truncate -s 512M "$image"
mkfs.vfat -n VELMORA "$image" >/dev/null
mkdir "$card"
fusefat -o rw+ "$image" "$card"
trap 'fusermount -u "$card" 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TMPDIR=$card

run() {
    echo "== $*"
    timeout 600 "$@" 2>&1 | grep -E '^(PASS|FAIL|SKIP|Totals)|Actual|Expected|Loc:' || true
}

# Every step of the ladder runs for real here: the disk refuses the atomic
# rename and hard links, so each row ends on the placeholder step.
run build/tests/engine/tst_saferename renames neverReplaces reportsFailures queueKeepsOrder queuePicksNextFreeName
run build/tests/engine/tst_renamerun fourFiles dryRunThenRealRun secondRunSkipsDoneFiles readAheadEqualsOneAtATime
# changesCaseOnly: FAT ignores case, so this is a change of case on one file.
run build/tests/engine/tst_renamedisk takenNameGetsNextFree filesNamedAlikeInOneRun dryRunShowsTheSameCopies \
    changesCaseOnly nameTakenAfterPlanning undoAfterRealRun undoLeavesFileWhoseOldNameIsTaken \
    valueThatFitsNowhereLeavesTheFile fileThatHasItsNewNameKeepsIt pressesWhileRenamesAreOnTheirWay \
    "movesOnlyTheFileItLoaded:run: another file" "movesOnlyTheFileItLoaded:run: a folder" \
    "movesOnlyTheFileItLoaded:undo: another file" "movesOnlyTheFileItLoaded:undo: a folder"
run build/tests/engine/tst_journal "survivesAKill:killed from outside during the run" \
    "survivesAKill:killed after a move's record, before the move" \
    "survivesAKill:killed after the placeholder, before the rename" \
    "survivesAKill:killed from outside during Undo" photosMovedOrChangedSinceAreLeftAlone \
    journalComesAndGoesWithTheRun

mkdir "$card/photos"
echo "== bench_run $photos photos on the card"
timeout 1800 build/bench/run/bench_run "$photos" "$card/photos"

# Whatever the renames did, the card's file system must still be sound.
fusermount -u "$card"
echo "== fsck.vfat -n"
fsck.vfat -n "$image"

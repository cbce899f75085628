#!/usr/bin/python3
"""Runs velmora-cli over the shoots of make_shoots.py and prints the figures.

For every shoot: `velmora-cli rename --dry-run` (default mode, or with
--maximize-accuracy), each photo's line read back against truth.tsv:

  unreadable cards caught   a card shot badly (blur, glare, cut, far, hand) is
                            caught when its photo is read right or held back
                            (card?, or failed as a code seen but not read)
  named after a wrong card  a photo whose new name carries a value that is not
                            its child's
  false card?               ordinary photos (no card in them) said card?, per 100
  two cards                 photos of two cards said codes?

Also the reader's answer for each kind of photo (read_qr_status_ffi through
ctypes), to see where each kind ends.
"""

import argparse
import collections
import ctypes
import glob
import os
import subprocess
import sys
import tempfile

CARD_KINDS = {"card", "blur", "glare", "cut", "far", "hand", "two"}
UNREADABLE = ["blur", "glare", "cut", "far", "hand"]
STATUS = ["found", "no code", "code unreadable", "file unreadable", "unsupported", "damaged", "too large",
          "looks like a card"]


class Result(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("text", ctypes.c_char_p), ("reason", ctypes.c_char_p)]


def unescape(field):
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}.get(field[i + 1], field[i + 1]))
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def truth_of(folder):
    rows = {}
    with open(os.path.join(folder, "truth.tsv"), encoding="utf-8") as f:
        next(f)
        for line in f:
            name, kind, value, card = line.rstrip("\n").split("\t")
            rows[name] = (kind, value, card)
    return rows


def run_cli(cli, folder, accuracy, home):
    args = [cli, "rename", "--dry-run", "--format", "{qr} {file-name}", folder]
    if accuracy:
        args.insert(3, "--maximize-accuracy")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"))
    done = subprocess.run(args, capture_output=True, text=True, env=env)
    lines = {}
    for line in done.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) != 4:
            continue
        lines[os.path.basename(unescape(fields[0]))] = (unescape(fields[2]), fields[3])
    return lines, done.returncode


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--shoots", default=os.path.join(here, "..", "out", "shoots"))
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--maximize-accuracy", action="store_true")
    parser.add_argument("--statuses", action="store_true", help="also read every photo through ctypes")
    args = parser.parse_args()
    cli = os.path.join(args.build, "src", "velmora-cli")
    folders = sorted(glob.glob(os.path.join(args.shoots, "shoot*")))
    if not folders:
        sys.exit("no shoots: run make_shoots.sh first")
    home = tempfile.mkdtemp(prefix="velmora-shoots-")
    photos = cards = unreadable = caught = wrong = ordinary = false_flags = twos = twos_flagged = exits = 0
    missed, wrong_rows, flagged_rows = [], [], []
    kinds = collections.Counter()
    for folder in folders:
        truth = truth_of(folder)
        lines, code = run_cli(cli, folder, args.maximize_accuracy, home)
        exits += code != 0
        for name, (kind, value, card) in truth.items():
            qr, status = lines.get(name, ("", "missing"))
            photos += 1
            kinds[kind] += 1
            if kind in CARD_KINDS:
                cards += 1
            if kind in UNREADABLE:
                unreadable += 1
                ok = (qr == card and status != "failed") or status in ("card?", "failed")
                caught += ok
                if not ok:
                    missed.append(f"{os.path.basename(folder)}/{name} {kind}: {status} {qr!r}")
            if kind == "two":
                twos += 1
                twos_flagged += status == "codes?"
            if kind not in CARD_KINDS:
                ordinary += 1
                if status == "card?":
                    false_flags += 1
                    flagged_rows.append(f"{os.path.basename(folder)}/{name} {kind}")
            named = status in ("would be renamed", "renamed", "unchanged")
            if named and qr and qr != value:
                wrong += 1
                wrong_rows.append(f"{os.path.basename(folder)}/{name} {kind}: {qr!r} for {value!r}")
    mode = "maximize accuracy" if args.maximize_accuracy else "default mode"
    print(f"{len(folders)} shoots, {photos} photos, {cards} cards ({unreadable} unreadable), {mode}")
    print(f"unreadable cards caught: {caught} of {unreadable}")
    for row in missed:
        print(f"  missed {row}")
    print(f"photos named after a wrong card: {wrong}")
    for row in wrong_rows:
        print(f"  {row}")
    print(f"false card? flags: {false_flags} in {ordinary} ordinary photos "
          f"({100 * false_flags / max(1, ordinary):.2f} per 100)")
    for row in flagged_rows:
        print(f"  {row}")
    print(f"photos of two cards said codes?: {twos_flagged} of {twos}")
    print(f"runs that exited 1 (a photo held back or failed): {exits} of {len(folders)}")

    if args.statuses:
        lib = ctypes.CDLL(os.path.join(args.build, "native", "qr_reader_ffi", "libqr_reader_ffi.so"))
        lib.read_qr_status_ffi.restype = Result
        lib.read_qr_status_ffi.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        table = collections.defaultdict(collections.Counter)
        limit = b"0" if args.maximize_accuracy else b"1500"
        for folder in folders:
            for name, (kind, _, _) in truth_of(folder).items():
                answer = lib.read_qr_status_ffi(os.path.join(folder, name).encode(), limit)
                table[kind][STATUS[answer.status] if answer.status < len(STATUS) else str(answer.status)] += 1
        print("\nreader's answers by kind of photo:")
        for kind in sorted(table):
            print(f"  {kind:10s} " + ", ".join(f"{k} {v}" for k, v in table[kind].most_common()))


if __name__ == "__main__":
    main()

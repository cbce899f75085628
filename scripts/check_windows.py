#!/usr/bin/env python3
"""Windows cross-check on Linux (run through scripts/check-windows.sh).

1. Compiles every translation unit of src/ and native/ for x86_64-w64-mingw32
   with -fsyntax-only against Debian's Qt and library headers, so that the
   Q_OS_WIN and _WIN32 branches are compiled and not only read. Units for
   other systems (*_posix, *_linux, *_mac) are left out. Each unit gets the
   include paths and definitions the Linux build gives it (compile_commands.json);
   a unit the Linux build does not compile (a *_win unit, a fuzz harness) gets
   those of the nearest unit above it in the tree.
2. Builds the Windows units that need no Qt, with their test, and runs the
   test under Wine.
"""

import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
COMPILER = "x86_64-w64-mingw32-g++-posix"
OTHER_SYSTEMS = ("_posix", "_linux", "_mac")
# What Qt's own CMake files define for a MinGW target.
WINDOWS_DEFINES = ["-DUNICODE", "-D_UNICODE", "-DWIN32", "-D_WIN64", "-DMINGW_HAS_SECURE_API=1"]
# Linux system folders: searched after MinGW's own headers, so that only the
# headers MinGW lacks (Qt's, zxing-cpp's, libpng's, ...) come from them.
SYSTEM_DIRS = ["/usr/include", "/usr/include/x86_64-linux-gnu"]

# Tests that link Windows units without Qt: source, the units it needs.
WINE_TESTS = {
    "tests/native/tst_windows_files.cpp": [
        "native/qr_reader_ffi/src/ByteSource.cpp",
        "native/qr_reader_ffi/src/RegularFile_win.cpp",
        "native/qr_reader_ffi/src/WindowsPath.cpp",
        "native/qr_reader_ffi/src/WindowsPath_win.cpp",
    ],
}


def units():
    found = []
    for top in ("src", "native"):
        for path in sorted((ROOT / top).rglob("*.cpp")):
            if not path.stem.endswith(OTHER_SYSTEMS):
                found.append(path)
    return found


def linux_flags(compile_commands):
    """The include paths, definitions and language standard of each unit."""
    flags = {}
    for entry in json.loads(Path(compile_commands).read_text()):
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept = []
        i = 0
        while i < len(args):
            arg = args[i]
            if arg in ("-I", "-isystem", "-iquote", "-D") and i + 1 < len(args):
                kept += [arg, args[i + 1]]
                i += 2
                continue
            if arg.startswith(("-I", "-D", "-std=")):
                kept.append(arg)
            i += 1
        flags[Path(entry["directory"], entry["file"]).resolve()] = kept
    return flags


def flags_for(unit, known):
    if unit in known:
        return known[unit]
    folder = unit.parent
    while ROOT in folder.parents or folder == ROOT:
        near = sorted(path for path in known if folder in path.parents)
        if near:
            return known[near[0]]
        folder = folder.parent
    raise SystemExit(f"no compile flags for {unit}: configure the build first")


def windows_command(flags):
    command = [COMPILER, "-fsyntax-only", "-Wall", "-Wextra", "-Werror"] + WINDOWS_DEFINES
    i = 0
    while i < len(flags):
        arg = flags[i]
        if arg in ("-I", "-isystem", "-iquote") and i + 1 < len(flags):
            path, arg = flags[i + 1], arg
            i += 2
        elif arg.startswith("-I"):
            path, arg = arg[2:], "-I"
            i += 1
        else:
            command.append(arg)
            i += 1
            continue
        if path.rstrip("/") in SYSTEM_DIRS:
            continue
        # Qt's and the libraries' folders stay system folders: their own
        # warnings are not this project's.
        command += ["-isystem" if path.startswith("/usr/") else arg, path]
    for folder in SYSTEM_DIRS:
        command += ["-idirafter", folder]
    return command


def compile_unit(unit, flags):
    result = subprocess.run(windows_command(flags) + [str(unit)], capture_output=True, text=True)
    return unit, result.returncode, result.stderr


def check_units(compile_commands, jobs):
    known = linux_flags(compile_commands)
    found = units()
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        work = [pool.submit(compile_unit, unit, flags_for(unit, known)) for unit in found]
        for done in work:
            unit, code, errors = done.result()
            name = unit.relative_to(ROOT)
            if code != 0:
                failed += 1
                print(f"FAIL!  : {name}\n{errors}", flush=True)
            elif errors:
                print(f"PASS   : {name} (with notes)\n{errors}", flush=True)
    print(f"Windows syntax check: {len(found)} units, {len(found) - failed} compiled, {failed} failed", flush=True)
    return failed


def wine():
    # Debian's wine64 package puts its loader on PATH only with the wine package.
    return shutil.which("wine64") or "/usr/lib/wine/wine64"


def run_wine_tests(work):
    env = dict(os.environ, WINEPREFIX=str(Path(work) / "wineprefix"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)
    failed = 0
    for test, sources in WINE_TESTS.items():
        exe = Path(work) / (Path(test).stem + ".exe")
        # Static, so that Wine needs none of MinGW's own DLLs.
        build = [COMPILER, "-std=c++20", "-O1", "-Wall", "-Wextra", "-Werror", "-static",
                 "-I", str(ROOT / "native/qr_reader_ffi/src"),
                 "-I", str(ROOT / "native/qr_reader_ffi/include"), "-o", str(exe), str(ROOT / test)]
        build += [str(ROOT / source) for source in sources]
        result = subprocess.run(build, capture_output=True, text=True)
        if result.returncode != 0:
            print(f"FAIL!  : building {test}\n{result.stderr}", flush=True)
            failed += 1
            continue
        run = subprocess.run([wine(), str(exe)], capture_output=True, text=True, env=env, timeout=300)
        print(run.stdout, end="", flush=True)
        if run.returncode != 0:
            print(f"FAIL!  : {test} under Wine exited {run.returncode}\n{run.stderr}", flush=True)
            failed += 1
    print(f"Wine: {len(WINE_TESTS)} test programs, {len(WINE_TESTS) - failed} passed, {failed} failed", flush=True)
    return failed


def main():
    compile_commands = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/compile_commands.json")
    failed = check_units(compile_commands, os.cpu_count() or 2)
    with tempfile.TemporaryDirectory(prefix="velmora-wine-") as work:
        failed += run_wine_tests(work)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

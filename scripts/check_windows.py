#!/usr/bin/env python3
"""Windows cross-check on Linux (run through scripts/check-windows.sh).

1. Compiles every translation unit of src/ and native/ for x86_64-w64-mingw32
   with -fsyntax-only against Debian's Qt and library headers, so that the
   Q_OS_WIN and _WIN32 branches are compiled and not only read. Units for
   other systems (*_posix, *_linux, *_mac) are left out. Each unit gets the
   include paths and definitions the Linux build gives it (compile_commands.json);
   a unit the Linux build does not compile (a *_win unit, a fuzz harness) gets
   those of the nearest unit above it in the tree.
2. Builds the Windows units that need no Qt with their tests (the reader's
   file reading, the rename step), and runs the tests under Wine.

    check_windows.py [build/compile_commands.json] [--tests]

--tests checks the units of tests/ as well (not part of the CI run, to keep
it short). A test that includes its own moc file gets one made here by Qt's
moc with MinGW's predefined macros, as a Windows build makes it, so that slots
declared only off Windows are left out as they are there.
"""

import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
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
WINFILE = [
    "native/winfile/RetryWhileHeld_win.cpp",
    "native/winfile/WindowsPath.cpp",
    "native/winfile/WindowsPath_win.cpp",
]
WINE_TESTS = {
    "tests/native/tst_windows_files.cpp": [
        "native/qr_reader_ffi/src/ByteSource.cpp",
        "native/qr_reader_ffi/src/RegularFile_win.cpp",
    ] + WINFILE,
    "tests/engine/tst_windows_move.cpp": ["src/rename/WindowsMove_win.cpp"] + WINFILE,
}
WINE_INCLUDES = ["native/qr_reader_ffi/src", "native/qr_reader_ffi/include", "native/winfile", "src", "tests/support"]


# What makes a unit's code depend on its system: a Windows header, or a
# test of the system's macros. A unit that reaches one, itself or through a
# header of the project, is checked without the precompiled headers, so that
# it sees its headers in its own order (windows.h before Qt; no macro of
# glibc's that a Qt header's Linux fallback would define first).
PLATFORM_CODE = re.compile(r"#\s*include\s*<(windows|winbase|winioctl|shlobj|shellapi|io)\.h>"
                           r"|\b(_WIN32|_WIN64|WIN32|Q_OS_\w+|__GLIBC__|__APPLE__|__linux__|__unix__)\b",
                           re.IGNORECASE)
QUOTED_INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
# The unit whose flags the precompiled headers are made with: a layer's.
PCH_MODEL = "src/engine/Engine.cpp"


# Units that the build compiles on POSIX systems only.
NOT_ON_WINDOWS = ["tests/engine/tst_journal.cpp"]


def units(with_tests):
    found = []
    for top in ("src", "native") + (("tests",) if with_tests else ()):
        for path in sorted((ROOT / top).rglob("*.cpp")):
            name = str(path.relative_to(ROOT))
            # The Wine tests are compiled in full below.
            if not path.stem.endswith(OTHER_SYSTEMS) and name not in WINE_TESTS and name not in NOT_ON_WINDOWS:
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


def project_headers():
    headers = {}
    for top in ("src", "native", "tests"):
        for path in (ROOT / top).rglob("*.h"):
            headers.setdefault(path.name, []).append(path)
    return headers


def reaches_platform_code(unit, headers):
    seen, todo = set(), [unit]
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        text = path.read_text(errors="replace")
        if PLATFORM_CODE.search(text):
            return True
        for name in QUOTED_INCLUDE.findall(text):
            todo += [h for h in headers.get(Path(name).name, []) if str(h).endswith(name)]
    return False


def precompiled_headers():
    """The headers cmake/Precompiled.cmake precompiles for the layers."""
    text = (ROOT / "cmake/Precompiled.cmake").read_text()
    block = re.search(r"set\(VELMORA_PRECOMPILED_HEADERS(.*?)\)", text, re.DOTALL).group(1)
    return re.findall(r"<[^>]+>", block)


def build_pch(known, work):
    """The layers' precompiled headers made for Windows; None when they
    cannot be made (the units are then checked without them)."""
    header = Path(work) / "velmora_pch.h"
    header.write_text("".join(f"#include {name}\n" for name in precompiled_headers()))
    command = [c for c in windows_command(flags_for(ROOT / PCH_MODEL, known)) if c != "-fsyntax-only"]
    result = subprocess.run(command + ["-x", "c++-header", str(header), "-o", str(header) + ".gch"],
                            capture_output=True, text=True)
    return header if result.returncode == 0 else None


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


MOC = "/usr/lib/qt6/libexec/moc"


def windows_predefines(work):
    """MinGW's predefined macros and Qt's Windows definitions, as a header for moc."""
    macros = subprocess.run([COMPILER, "-std=c++20", "-dM", "-E", "-x", "c++", os.devnull],
                            capture_output=True, text=True, check=True).stdout
    for define in WINDOWS_DEFINES:
        name, _, value = define[2:].partition("=")
        macros += f"#define {name} {value or 1}\n"
    path = Path(work) / "windows_predefs.h"
    path.write_text(macros)
    return path


def windows_moc(unit, flags, work, predefines):
    """The folder of the unit's own moc file made for Windows, or None when
    the unit includes none."""
    if f'#include "{unit.stem}.moc"' not in unit.read_text(errors="replace"):
        return None
    folder = Path(work) / "moc" / unit.stem
    folder.mkdir(parents=True, exist_ok=True)
    command = [MOC, "--include", str(predefines), "-o", str(folder / f"{unit.stem}.moc"), str(unit)]
    i = 0
    while i < len(flags):
        if flags[i] in ("-I", "-isystem", "-iquote", "-D") and i + 1 < len(flags):
            command += ["-D" if flags[i] == "-D" else "-I", flags[i + 1]]
            i += 2
            continue
        if flags[i].startswith(("-I", "-D")):
            command.append(flags[i])
        i += 1
    subprocess.run(command, capture_output=True, check=True)
    return folder


def compile_unit(unit, flags, work=None, predefines=None, pch=None):
    moc = windows_moc(unit, flags, work, predefines) if predefines else None
    # Found before the Linux build's moc file of the same name.
    first = ["-I", str(moc)] if moc else []
    forced = ["-include", str(pch)] if pch else []
    result = subprocess.run(windows_command(first + flags) + forced + [str(unit)], capture_output=True, text=True)
    return result.returncode, result.stderr


def build_wine_test(test, sources, work):
    exe = Path(work) / (Path(test).stem + ".exe")
    # Static, so that Wine needs none of MinGW's own DLLs; not optimised, as
    # these programs are small and the build is what takes the time.
    build = [COMPILER, "-std=c++20", "-O0", "-Wall", "-Wextra", "-Werror", "-static", "-o", str(exe)]
    for folder in WINE_INCLUDES:
        build += ["-I", str(ROOT / folder)]
    build += [str(ROOT / test)] + [str(ROOT / source) for source in sources]
    result = subprocess.run(build, capture_output=True, text=True)
    return result.returncode, result.stderr, exe


def wine():
    # Debian's wine64 package puts its loader on PATH only with the wine package.
    return shutil.which("wine64") or "/usr/lib/wine/wine64"


def run_wine_test(exe, prefix):
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)
    return subprocess.run([wine(), str(exe)], capture_output=True, text=True, env=env, timeout=300)


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    compile_commands = arguments[0] if arguments else str(ROOT / "build/compile_commands.json")
    # The Wine prefix is kept beside the build: making one takes Wine a while.
    prefix = Path(compile_commands).resolve().parent / "wine-prefix"
    known = linux_flags(compile_commands)
    found = units("--tests" in sys.argv)
    started = time.monotonic()
    failed_units = 0
    failed_tests = 0
    with tempfile.TemporaryDirectory(prefix="velmora-wine-") as work, \
            concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        # The Wine programs build while the units are checked.
        builds = {test: pool.submit(build_wine_test, test, sources, work) for test, sources in WINE_TESTS.items()}
        predefines = windows_predefines(work) if "--tests" in sys.argv else None
        # The layers' units take the layers' precompiled headers, as the
        # build does, unless their code depends on the system.
        pch = build_pch(known, work)
        headers = project_headers()
        def pch_for(unit):
            layer = unit.relative_to(ROOT).parts[0] == "src"
            return pch if pch and layer and not reaches_platform_code(unit, headers) else None
        checks = {unit: pool.submit(compile_unit, unit, flags_for(unit, known), work, predefines, pch_for(unit))
                  for unit in found}
        for unit, check in checks.items():
            code, errors = check.result()
            name = unit.relative_to(ROOT)
            if code != 0:
                failed_units += 1
                print(f"FAIL!  : {name}\n{errors}", flush=True)
            elif errors:
                print(f"PASS   : {name} (with notes)\n{errors}", flush=True)
        print(f"Windows syntax check: {len(found)} units, {len(found) - failed_units} compiled, "
              f"{failed_units} failed", flush=True)
        for test, build in builds.items():
            code, errors, exe = build.result()
            if code != 0:
                failed_tests += 1
                print(f"FAIL!  : building {test}\n{errors}", flush=True)
                continue
            run = run_wine_test(exe, prefix)
            print(run.stdout, end="", flush=True)
            if run.returncode != 0:
                failed_tests += 1
                print(f"FAIL!  : {test} under Wine exited {run.returncode}\n{run.stderr}", flush=True)
    print(f"Wine: {len(WINE_TESTS)} test programs, {len(WINE_TESTS) - failed_tests} without a failure", flush=True)
    print(f"Windows cross-check took {time.monotonic() - started:.0f} s", flush=True)
    return 1 if failed_units or failed_tests else 0


if __name__ == "__main__":
    sys.exit(main())

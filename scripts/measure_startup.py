#!/usr/bin/env python3
"""Measures how long the editor takes from its start to the first drawn window.

Starts its own Xvfb (black root), then runs the editor from build/ (or $VGASPRITE_BUILD)
in a temporary directory with dorn.pcp and pal.pal, several times. Each run is timed
from the moment the process is started until a pixel of the editor screen's background
shows on the X screen, read back from the server every millisecond; then the window is
closed (SIGTERM). Prints each run and the median, in milliseconds.

    scripts/measure_startup.py [--runs N] [--display N] [--no-palette-file]

--no-palette-file starts without pal.pal, as a first start does: the program beeps, so
the sound starts too.
"""
import argparse
import ctypes
import os
import pathlib
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCALE = 3
SCREEN = (1280, 1024)
# A pixel of the editor screen's background (bottom right), in emulated pixels.
PROBE_PIXEL = (300, 190)


def x11():
    lib = ctypes.cdll.LoadLibrary("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XGetImage.restype = ctypes.c_void_p
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XGetPixel.restype = ctypes.c_ulong
    lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.XDestroyImage.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def pixel(lib, display, root, x, y):
    z_pixmap = 2
    image = lib.XGetImage(display, root, x, y, 1, 1, 0xFFFFFFFF, z_pixmap)
    if not image:
        return 0
    value = lib.XGetPixel(image, 0, 0)
    lib.XDestroyImage(image)
    return value


def one_run(lib, display, root, program, directory, spot):
    start = time.perf_counter()
    process = subprocess.Popen([str(program), "--scale", str(SCALE)], cwd=directory,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    drawn = None
    while time.perf_counter() - start < 10:
        if pixel(lib, display, root, *spot) != 0:
            drawn = time.perf_counter() - start
            break
        time.sleep(0.001)
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=10)
    # The window must be gone before the next run looks at the screen.
    while pixel(lib, display, root, *spot) != 0 and time.perf_counter() - start < 20:
        time.sleep(0.001)
    return drawn


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--display", type=int, default=102)
    parser.add_argument("--no-palette-file", action="store_true")
    options = parser.parse_args()

    build = pathlib.Path(os.environ.get("VGASPRITE_BUILD", ROOT / "build")).resolve()
    program = build / "vgasprite"
    if not program.exists():
        sys.exit(f"{sys.argv[0]}: no {program}; build it first")
    display_name = f":{options.display}"
    xvfb = subprocess.Popen(["Xvfb", display_name, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                             "-br", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="vgasprite-startup-")
    try:
        os.environ["DISPLAY"] = display_name
        lib = x11()
        display = None
        for _ in range(100):
            display = lib.XOpenDisplay(display_name.encode())
            if display:
                break
            time.sleep(0.05)
        if not display:
            sys.exit(f"{sys.argv[0]}: Xvfb {display_name} did not start")
        root = lib.XDefaultRootWindow(display)
        shutil.copy(build / "dorn.pcp", work)
        if not options.no_palette_file:
            # The standard VGA palette, as the program takes it when there is no pal.pal.
            shutil.copy(ROOT / "fuzz" / "corpus" / "palette_file_fuzz" / "vga.pal",
                        pathlib.Path(work) / "pal.pal")
        # The window stands in the middle of the screen.
        width, height = 320 * SCALE, 200 * SCALE
        spot = ((SCREEN[0] - width) // 2 + PROBE_PIXEL[0] * SCALE + 1,
                (SCREEN[1] - height) // 2 + PROBE_PIXEL[1] * SCALE + 1)
        one_run(lib, display, root, program, work, spot)  # warm-up
        times = []
        for run in range(options.runs):
            drawn = one_run(lib, display, root, program, work, spot)
            if drawn is None:
                sys.exit(f"{sys.argv[0]}: run {run + 1}: no window drawn within 10 s")
            times.append(drawn * 1000)
            print(f"run {run + 1}: {drawn * 1000:.1f} ms")
        print(f"median {statistics.median(times):.1f} ms, "
              f"min {min(times):.1f} ms, max {max(times):.1f} ms")
        lib.XCloseDisplay(display)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

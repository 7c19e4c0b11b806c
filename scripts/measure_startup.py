#!/usr/bin/env python3
"""Measures how long the editor takes from its start to the first drawn window.

Starts its own Xvfb (black root), then runs the editor from build/ (or $VGASPRITE_BUILD)
in a temporary directory with dorn.pcp and pal.pal, several times. Each run is timed
from the moment the process is started until a pixel of the editor screen's background
shows on the X screen, read back from the server every millisecond; then the window is
closed (SIGTERM). Prints each run and the median, in milliseconds.

    scripts/measure_startup.py [--runs N] [--display N] [--no-palette-file]
    scripts/measure_startup.py --program COMMAND [ARGUMENT...] [--runs N] [--display N]

--no-palette-file starts without pal.pal, as a first start does: the program beeps, so
the sound starts too.

--program times another program the same way, for comparison, in a temporary directory
that is also its HOME (a first, untimed run lets it write its settings there). Knowing
nothing of its screen, it takes two times: "mapped", when its first top-level window is
viewable, and "drawn", when a pixel on that window's middle row or middle column is not
black. The editor's own runs give both times as well. A program that outlives SIGTERM by
two seconds is killed.
"""
import argparse
import array
import collections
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
# A window has settled when its middle row and column stay as they are this long.
SETTLE_QUIET = 0.5
SETTLE_LIMIT = 5.0
IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


Run = collections.namedtuple("Run", "mapped drawn settled probe")


class Image(ctypes.Structure):
    """The leading fields of an XImage."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IGNORE_ERRORS = ERROR_HANDLER(lambda display, event: 0)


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
    lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    lib.XFree.argtypes = [ctypes.c_void_p]
    lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(WindowAttributes)]
    lib.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    lib.XSetErrorHandler.restype = ctypes.c_void_p
    # A window that goes while it is looked at is no error of ours: the call fails, and
    # Xlib's own handler would end the script.
    lib.XSetErrorHandler(IGNORE_ERRORS)
    return lib


class Screen:
    """What the X server shows, read back through our own connection."""

    def __init__(self, lib, display):
        self.lib = lib
        self.display = display
        self.root = lib.XDefaultRootWindow(display)

    def pixel(self, x, y):
        return any(self.colours(x, y, 1, 1))

    def colours(self, x, y, width, height):
        """The colours of the rectangle's pixels, row by row (0 is black)."""
        image = self.lib.XGetImage(self.display, self.root, x, y, width, height, ALL_PLANES,
                                   Z_PIXMAP)
        if not image:
            return array.array("I")
        header = Image.from_address(image)
        if header.bits_per_pixel == 32 and header.bytes_per_line == 4 * width:
            words = array.array("I", ctypes.string_at(header.data, 4 * width * height))
            # The byte above 24 bits of colour may hold anything.
            if header.depth < 32:
                mask = (1 << header.depth) - 1
                words = array.array("I", (word & mask for word in words))
        else:
            words = array.array("I", (self.lib.XGetPixel(image, i % width, i // width)
                                      for i in range(width * height)))
        self.lib.XDestroyImage(image)
        return words

    def viewable_window(self):
        """The place (x, y, width, height) of the first viewable top-level window."""
        root = ctypes.c_ulong()
        parent = ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, self.root, ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(children),
                                   ctypes.byref(count)):
            return None
        place = None
        for i in range(count.value):
            attributes = WindowAttributes()
            if (self.lib.XGetWindowAttributes(self.display, children[i], ctypes.byref(attributes))
                    and attributes.map_state == IS_VIEWABLE and attributes.width > 1):
                place = (max(0, attributes.x), max(0, attributes.y),
                         min(attributes.width, SCREEN[0] - max(0, attributes.x)),
                         min(attributes.height, SCREEN[1] - max(0, attributes.y)))
                break
        if children:
            self.lib.XFree(children)
        return place

    def middle_lines(self, place):
        """The colours on the middle row and the middle column of the place."""
        x, y, width, height = place
        return self.colours(x, y + height // 2, width, 1) + self.colours(x + width // 2, y, 1, height)


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=2)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=10)


def one_run(screen, command, directory, environment, spot):
    """Times one start: mapped, drawn, settled and the editor screen (probe), in seconds
    from the start, None for what never came."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=directory, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = drawn = probe = last_change = None
    place = None
    lines = None
    while True:
        now = time.perf_counter() - start
        if now > SETTLE_LIMIT:
            break
        if place is None:
            place = screen.viewable_window()
            if place is not None:
                mapped = now
        if place is not None:
            seen = screen.middle_lines(place)
            if drawn is None and any(seen):
                drawn = now
            if seen != lines:
                lines = seen
                last_change = now
        if spot is not None and probe is None and screen.pixel(*spot):
            probe = now
        if (drawn is not None and now - last_change >= SETTLE_QUIET
                and (spot is None or probe is not None)):
            break
        time.sleep(0.001)
    settled = last_change if drawn is not None and now - last_change >= SETTLE_QUIET else None
    stop(process)
    # Every window must be gone before the next run looks at the screen: none is seen
    # for 20 looks in a row.
    unseen = 0
    while unseen < 20 and time.perf_counter() - start < 20:
        unseen = unseen + 1 if screen.viewable_window() is None else 0
        time.sleep(0.001)
    return Run(mapped, drawn, settled, probe)


def milliseconds(value):
    return "-" if value is None else f"{value * 1000:.1f} ms"


def summary(label, values):
    if not values:
        return
    values = [v * 1000 for v in values]
    print(f"{label}: median {statistics.median(values):.1f} ms, "
          f"min {min(values):.1f} ms, max {max(values):.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--display", type=int, default=102)
    parser.add_argument("--no-palette-file", action="store_true")
    parser.add_argument("--program", nargs=argparse.REMAINDER,
                        help="another program to time, with its arguments (last option)")
    options = parser.parse_args()

    build = pathlib.Path(os.environ.get("VGASPRITE_BUILD", ROOT / "build")).resolve()
    program = build / "vgasprite"
    if not options.program and not program.exists():
        sys.exit(f"{sys.argv[0]}: no {program}; build it first")
    if options.program is not None and not options.program:
        sys.exit(f"{sys.argv[0]}: --program needs a command")
    display_name = f":{options.display}"
    if (pathlib.Path(f"/tmp/.X{options.display}-lock").exists()
            or pathlib.Path(f"/tmp/.X11-unix/X{options.display}").exists()):
        sys.exit(f"{sys.argv[0]}: display {display_name} is taken; choose another with --display")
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
        screen = Screen(lib, display)
        environment = dict(os.environ)
        if options.program:
            command = options.program
            environment["HOME"] = work
            spot = None
            print(f"{' '.join(command)} under Xvfb {display_name}")
        else:
            command = [str(program), "--scale", str(SCALE)]
            shutil.copy(build / "dorn.pcp", work)
            if not options.no_palette_file:
                # The standard VGA palette, as the program takes it when there is no pal.pal.
                shutil.copy(ROOT / "fuzz" / "corpus" / "palette_file_fuzz" / "vga.pal",
                            pathlib.Path(work) / "pal.pal")
            # The window stands in the middle of the screen.
            width, height = 320 * SCALE, 200 * SCALE
            spot = ((SCREEN[0] - width) // 2 + PROBE_PIXEL[0] * SCALE + 1,
                    (SCREEN[1] - height) // 2 + PROBE_PIXEL[1] * SCALE + 1)
            print(f"vgasprite --scale {SCALE} under Xvfb {display_name}")
        one_run(screen, command, work, environment, spot)  # warm-up
        runs = []
        for number in range(1, options.runs + 1):
            run = one_run(screen, command, work, environment, spot)
            if run.drawn is None or (spot is not None and run.probe is None):
                sys.exit(f"{sys.argv[0]}: run {number}: no window drawn within {SETTLE_LIMIT} s")
            runs.append(run)
            line = (f"run {number}: mapped {milliseconds(run.mapped)}, "
                    f"drawn {milliseconds(run.drawn)}, settled {milliseconds(run.settled)}")
            if spot is not None:
                line += f", editor screen {milliseconds(run.probe)}"
            print(line)
        for field in Run._fields:
            if field == "probe" and spot is None:
                continue
            label = "editor screen" if field == "probe" else field
            values = [getattr(run, field) for run in runs]
            summary(label, [value for value in values if value is not None])
        lib.XCloseDisplay(display)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

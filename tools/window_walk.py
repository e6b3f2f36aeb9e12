#!/usr/bin/env python3
"""A new player's walk played by mouse in the game's real window.

Starts the game in a window on an X display (this one's DISPLAY, or a fresh Xvfb through
xvfb-run when there is none) with a fresh data folder and the tutorial off, then plays a
walk script (default scripts/walks/new_player.txt) with the X server's own pointer and
keyboard (XTest): each `click NAME` moves the pointer to the button's centre and presses
it, each `key escape` presses Escape. Between two stops with nothing to do (the headless
walk's bot plays the level there) it fires a shot by mouse and then wins the level with
the debug build's win button, b_toWin. Before each step it waits until the game's report
(--dump, rewritten a few times a second) shows the stop's scene and windows.

    tools/window_walk.py --game build/game [--screenshot /tmp/window.png]

Exits 0 when every stop matched; else 1, naming the stop and what the window showed.
Only python3 and ctypes: libX11 and libXtst are loaded at run time, no headers needed.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEYSYMS = {"escape": 0xFF1B, "backspace": 0xFF08}
XVFB_SCREEN = "-screen 0 1280x1024x24"
WIN_BUTTON = "b_toWin"


class WalkError(Exception):
    pass


class WalkTimeout(WalkError):
    pass


# ---- the walk script: its stops and the steps between them ----

class Stop:
    def __init__(self, line, scene, windows):
        self.line, self.scene, self.windows = line, scene, windows

    def describe(self):
        return f"stop of line {self.line} (scene={self.scene} windows={','.join(self.windows)})"


def read_walk(path):
    """The walk as a list of ('stop', Stop) and ('click', name, line) / ('key', name, line)."""
    walk = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if line.startswith("# stop "):
                if " scene=" not in line or " windows=" not in line:
                    raise WalkError(f"{path}:{number}: a stop needs 'scene=' then 'windows='")
                scene = line.split(" scene=", 1)[1].split(" windows=", 1)[0]
                windows = [w for w in line.split(" windows=", 1)[1].split(",") if w]
                walk.append(("stop", Stop(number, scene, windows)))
                continue
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if words[0] in ("at", "after") and len(words) > 2:
                words = words[2:]  # the window goes at its own pace: stops, not times
            if len(words) == 2 and words[0] == "click":
                walk.append(("click", words[1], number))
            elif len(words) == 2 and words[0] == "key" and words[1] in KEYSYMS:
                walk.append(("key", words[1], number))
            else:
                raise WalkError(f"{path}:{number}: the window walk plays only 'click NAME' and "
                                f"'key {'|'.join(KEYSYMS)}', not '{line}'")
    if not any(step[0] == "stop" for step in walk):
        raise WalkError(f"{path}: no '# stop' lines to check")
    return walk


# ---- the X display through ctypes ----

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


def load_library(name, soname):
    path = ctypes.util.find_library(name) or soname
    try:
        return ctypes.CDLL(path)
    except OSError as e:
        raise WalkError(f"cannot load {soname} ({e}); scripts/bootstrap installs it")


class Display:
    ZPIXMAP = 2

    def __init__(self):
        self.x11 = load_library("X11", "libX11.so.6")
        self.xtst = load_library("Xtst", "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        name = os.environ.get("DISPLAY", "")
        self.handle = self.x11.XOpenDisplay(name.encode())
        if not self.handle:
            raise WalkError(f"cannot open the X display '{name}'")
        self.pointer = None

    def close(self):
        self.x11.XCloseDisplay(self.handle)

    def move(self, x, y, steps=8):
        """Glides the pointer there in a few steps, as a hand would."""
        start = self.pointer or (x, y)
        for i in range(1, steps + 1):
            px = round(start[0] + (x - start[0]) * i / steps)
            py = round(start[1] + (y - start[1]) * i / steps)
            self.xtst.XTestFakeMotionEvent(self.handle, -1, px, py, 0)
            self.x11.XFlush(self.handle)
            time.sleep(0.01)
        self.pointer = (x, y)

    def press(self, x, y):
        self.move(x, y)
        for down in (True, False):
            self.xtst.XTestFakeButtonEvent(self.handle, 1, down, 0)
            self.x11.XFlush(self.handle)
            time.sleep(0.08)  # a press lasts a few frames, as a finger's does

    def key(self, name):
        code = self.x11.XKeysymToKeycode(self.handle, KEYSYMS[name])
        if not code:
            raise WalkError(f"the X display has no key for '{name}'")
        for down in (True, False):
            self.xtst.XTestFakeKeyEvent(self.handle, code, down, 0)
            self.x11.XFlush(self.handle)
            time.sleep(0.08)

    def grab(self, x, y, width, height):
        """The screen's pixels in that rectangle as rows of RGB bytes."""
        root = self.x11.XDefaultRootWindow(self.handle)
        image = self.x11.XGetImage(self.handle, root, x, y, width, height, 0xFFFFFFFF, self.ZPIXMAP)
        if not image:
            raise WalkError(f"XGetImage of {width}x{height} at {x},{y} failed")
        try:
            im = image.contents
            shifts = [(mask & -mask).bit_length() - 1 for mask in (im.red_mask, im.green_mask, im.blue_mask)]
            if im.bits_per_pixel != 32 or im.byte_order != 0 or any(s % 8 for s in shifts):
                raise WalkError(f"the display's pixels ({im.bits_per_pixel} bits, byte order {im.byte_order}) "
                                "are not 32-bit little-endian with byte-wide colours")
            # Byte k of a little-endian pixel holds bits 8k to 8k+7.
            offsets = [s // 8 for s in shifts]
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            rows = []
            for row in range(im.height):
                pixels = raw[row * im.bytes_per_line:row * im.bytes_per_line + im.width * 4]
                line = bytearray(im.width * 3)
                for channel, offset in enumerate(offsets):
                    line[channel::3] = pixels[offset::4]
                rows.append(bytes(line))
            return rows
        finally:
            image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))


def write_png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    height, width = len(rows), len(rows[0]) // 3
    body = zlib.compress(b"".join(b"\x00" + row for row in rows), 6)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", body) + chunk(b"IEND", b""))


# ---- the game and its report ----

class Game:
    def __init__(self, binary, folder, extra):
        self.folder = folder
        self.report_file = os.path.join(folder, "report.json")
        self.log_file = os.path.join(folder, "stderr.txt")
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")  # a test plays silently
        # Reminders go to the data folder's record only, never to this desktop's timers.
        env["XDG_RUNTIME_DIR"] = folder
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        command = [binary, "--data-dir", os.path.join(folder, "data"), "--switch", "isShowGuide=false",
                   "--seed", "1", "--window", "450x800", "--dump", self.report_file] + extra
        self.log = open(self.log_file, "wb")
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT, env=env)
        self.last = None

    def output(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log_file, "rb") as f:
            return f.read().decode(errors="replace")[-3000:]

    def report(self):
        """The newest whole report, or None before the first."""
        if self.process.poll() is not None:
            raise WalkError(f"the game ended with exit code {self.process.returncode}:\n{self.output()}")
        try:
            with open(self.report_file, encoding="utf-8") as f:
                self.last = json.load(f)
        except (FileNotFoundError, json.JSONDecodeError):
            pass
        return self.last

    def wait(self, what, test, timeout):
        """Polls the report until `test(report)` is true in two reports of different frames."""
        deadline = time.monotonic() + timeout
        first_frames = None
        while time.monotonic() < deadline:
            report = self.report()
            if report is None or not test(report):
                first_frames = None
            elif first_frames is None:
                first_frames = report["frames"]
            elif report["frames"] != first_frames:
                return report
            time.sleep(0.05)
        last = self.last or {}
        raise WalkTimeout(f"timed out after {timeout:.0f} s waiting for {what}; the window showed "
                        f"scene={last.get('scene')} windows={last.get('windows')} buttons={last.get('buttons')}")

    def button(self, name, timeout):
        """The desktop point of a reachable button inside the window, once it stands still
        (windows pop in)."""
        def place(report):
            window = report["window"]
            for b in report.get("buttonCentres", []):
                if b["name"] == name and 0 <= b["x"] < window["width"] and 0 <= b["y"] < window["height"]:
                    return (b["x"], b["y"])
            return None
        previous = [None]

        def still(report):
            now = place(report)
            settled = now is not None and now == previous[0]
            previous[0] = now
            return settled
        report = self.wait(f"the button {name}", still, timeout)
        x, y = place(report)
        window = report["window"]
        return window["x"] + x, window["y"] + y

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)  # the window's close: saves and ends
            try:
                self.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                raise WalkError("the game did not end within 60 s of its window being closed")
        self.log.close()
        return self.process.returncode


def at_stop(stop):
    return lambda report: report.get("scene") == stop.scene and report.get("windows") == stop.windows


def fire_one_shot(display, game, timeout):
    """Taps the play area above the turret until the report counts a shot."""
    report = game.last
    window = report["window"]
    x, y = window["x"] + window["width"] // 2, window["y"] + window["height"] * 2 // 5
    deadline = time.monotonic() + timeout
    shots = report.get("shots", 0)
    while time.monotonic() < deadline:
        display.press(x, y)
        try:
            game.wait("a shot fired by mouse", lambda r: r.get("shots", 0) > shots, 1.5)
            return
        except WalkTimeout:
            continue
    raise WalkError(f"no shot was fired by {timeout:.0f} s of taps at {x},{y} in the level")


def walk(args, steps, display, game):
    shot_taken = False
    previous_kind = None
    for index, step in enumerate(steps):
        kind = step[0]
        if kind == "stop":
            stop = step[1]
            if previous_kind == "stop":
                # The headless walk's bot plays here; by mouse: a shot, then the debug win.
                fire_one_shot(display, game, args.timeout)
                display.press(*game.button(WIN_BUTTON, args.timeout))
            try:
                report = game.wait(stop.describe(), at_stop(stop), args.timeout)
            except WalkError as e:
                raise WalkError(f"{args.walk}:{stop.line}: {e}")
            print(f"stop {stop.line}: scene={report['scene']} windows={','.join(report['windows'])}", flush=True)
            if args.screenshot and not shot_taken and stop.scene == args.screenshot_at:
                window = report["window"]
                write_png(args.screenshot, display.grab(window["x"], window["y"], window["width"], window["height"]))
                print(f"screenshot of the window at line {stop.line}: {args.screenshot}", flush=True)
                shot_taken = True
        elif kind == "click":
            try:
                display.press(*game.button(step[1], args.timeout))
            except WalkError as e:
                raise WalkError(f"{args.walk}:{step[2]}: click {step[1]}: {e}")
        else:
            display.key(step[1])
        previous_kind = kind
    if args.screenshot and not shot_taken:
        raise WalkError(f"no stop of the walk is in the scene '{args.screenshot_at}' to take the screenshot")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(REPO, "build", "game"), help="the game's executable")
    parser.add_argument("--walk", default=os.path.join(REPO, "scripts", "walks", "new_player.txt"),
                        help="the walk script with its '# stop' lines")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds to wait for each stop or button")
    parser.add_argument("--screenshot", help="write a PNG of the window at the first stop in --screenshot-at")
    parser.add_argument("--screenshot-at", default="Level 1", help="the scene of that stop (default: Level 1)")
    parser.add_argument("--xvfb", action="store_true",
                        help="always on a fresh virtual display, even with a DISPLAY (tests: the desktop's "
                             "own pointer stays the player's)")
    parser.add_argument("--keep", action="store_true", help="keep the data folder, report and log")
    parser.add_argument("game_args", nargs="*", help="more options for the game (after --)")
    args = parser.parse_args()

    if args.xvfb or not os.environ.get("DISPLAY"):
        # The same walk on a fresh virtual display, which ends with it.
        xvfb = shutil.which("xvfb-run")
        if not xvfb:
            print("window_walk: no xvfb-run to start a virtual display (scripts/bootstrap installs xvfb)",
                  file=sys.stderr)
            return 1
        again = [a for a in sys.argv if a != "--xvfb"]
        env = dict(os.environ, DISPLAY="")
        return subprocess.call([xvfb, "-a", "-s", XVFB_SCREEN, sys.executable] + again, env=env)
    if not os.access(args.game, os.X_OK):
        print(f"window_walk: {args.game}: no such game executable", file=sys.stderr)
        return 1

    try:
        steps = read_walk(args.walk)
    except (OSError, WalkError) as e:
        print(f"window_walk: {e}", file=sys.stderr)
        return 1
    folder = tempfile.mkdtemp(prefix="window-walk-")
    display = game = None
    try:
        display = Display()
        game = Game(args.game, folder, args.game_args)
        walk(args, steps, display, game)
        code = game.stop()
        if code != 0:
            raise WalkError(f"the game's exit code was {code} after the walk:\n{game.output()}")
        print("window walk: every stop matched")
        return 0
    except WalkError as e:
        print(f"window_walk: {e}", file=sys.stderr)
        if game:
            print(f"the game's output:\n{game.output()}", file=sys.stderr)
        return 1
    finally:
        if game and game.process.poll() is None:
            game.process.kill()
            game.process.wait()
        if display:
            display.close()
        if args.keep:
            print(f"kept {folder}", file=sys.stderr)
        else:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

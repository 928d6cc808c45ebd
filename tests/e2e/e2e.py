#!/usr/bin/env python3
"""End-to-end checks of the real program on private X servers run by run.sh.

Eight scenarios run side by side, each on its own display so that their
input never mixes:
  cycle   (1920x1080)  start-up, the resume box, four interruptions with
                       their delays, the picture, what does and does not
                       dismiss, and the goodbye at the end;
  design  (1233x774)   the picture at the design size over another program's
                       window, three interruptions dismissed with the mouse;
  goodbye (1920x1080)  short runs: every way of closing the farewell box,
                       with and without arguments, windows and boxes
                       destroyed by another client, and no display at all;
  boxes   (1920x1080)  the screen over the farewell box, opened from the
                       minimised window, and with --lcl-no-transient;
  second-ok (1920x1080) the screen over the resume box of a second "OK";
  sanitizer (1920x1080) one cycle of the build with AddressSanitizer and
                        UndefinedBehaviorSanitizer, which must report nothing;
  x-errors (1920x1080)  under gdb: the screen destroyed by another client
                        during its take-down, and genuine X errors, which the
                        toolkit must still report;
  fluxbox (1920x1080)   under fluxbox, the screen transient for the restored
                        control window above another program's window.
"""

import contextlib
import os
import signal
import subprocess
import sys
import threading
import time
import traceback

NAVY = (0, 0, 128)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
TITLE = "Le ravoulin 1"
BYE = "Au revoir"

# Delays with the setting 30, in ms: MT19937 seeded with 0, (x*30000)>>32, at least 2000.
DELAYS_30 = [16464, 17785, 21455, 25327, 18082, 25738]

# The program's own timing: its screen's window counts as on time when created
# within this window around the due moment. The action's moment is taken just
# before xdotool sends it, so the creation comes a little after the due moment.
EARLY, LATE = 0.05, 0.35
# The way of a created window to the screen (the window manager's frame, the
# map, our polling) is not the program's count, and takes long on a busy
# machine: it is only bounded.
TO_VIEWABLE = 3.0

# The label rows of the error screen (tops) and the title box, in client pixels.
ROW_TOPS = [312, 341, 448, 544, 576]
ROW_BAND = 20  # rows of pixels below a row's top where its letters may lie
TEXT_LEFT = 432
BOX = (592, 224, 720, 238)  # inclusive


class Results:
    def __init__(self):
        self.lock = threading.Lock()
        self.passed = 0
        self.failed = 0
        self.failures = []

    def check(self, scope, name, ok, detail=""):
        with self.lock:
            if ok:
                self.passed += 1
            else:
                self.failed += 1
                self.failures.append(f"[{scope}] {name}")
            tail = f" ({detail})" if detail else ""
            print(f"{'PASS' if ok else 'FAIL'} [{scope}] {name}{tail}", flush=True)
        return ok

    def note(self, scope, text):
        with self.lock:
            print(f"     [{scope}] {text}", flush=True)


R = Results()


class Abort(Exception):
    """A check failed that later steps of the same scenario depend on."""


class Creations:
    """When each window was created as a child of the root, on the clock of
    time.monotonic(), as `xhelper creations` saw it for the life of a scenario."""

    def __init__(self, env):
        self.proc = subprocess.Popen([XHELPER, "creations"], env=env, stdout=subprocess.PIPE, text=True)
        self.times = {}
        self.cond = threading.Condition()
        if self.proc.stdout.readline().strip() != "ready":
            raise RuntimeError("xhelper creations did not start")
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.proc.stdout:
            w, t = line.split()
            with self.cond:
                self.times.setdefault(int(w, 16), []).append(float(t))
                self.cond.notify_all()

    def after(self, w, since, timeout):
        """When w was created, the first creation after since (a new program may
        be given the ids of an earlier one); None when no such creation was seen."""
        def first():
            return next((t for t in self.times.get(w, []) if t >= since), None)
        with self.cond:
            self.cond.wait_for(lambda: first() is not None, timeout)
            return first()

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Display:
    def __init__(self, name, width, height, scope):
        self.name = name
        self.width = width
        self.height = height
        self.scope = scope
        self.env = dict(os.environ, DISPLAY=name, NO_AT_BRIDGE="1")
        self.creations = None
        self.area = (0, 0, width, height)  # what a maximised window fills

    # --- plumbing -------------------------------------------------------
    def run(self, *cmd, check=False, timeout=20):
        p = subprocess.run(cmd, env=self.env, capture_output=True, text=True, timeout=timeout)
        if check and p.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)}: status {p.returncode}: {p.stderr.strip()}")
        return p.stdout

    def xdotool(self, *args):
        return self.run("xdotool", *args)

    def check(self, name, ok, detail=""):
        return R.check(self.scope, name, ok, detail)

    def require(self, name, ok, detail=""):
        if not self.check(name, ok, detail):
            raise Abort(name)

    def note(self, text):
        R.note(self.scope, text)

    # --- windows --------------------------------------------------------
    def visible(self, pid):
        out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid))
        return [int(w) for w in out.split()]

    def geometry(self, w):
        """(x, y, width, height, map state) of the client area, or None once gone."""
        out = self.run("xwininfo", "-id", str(w))
        g = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            g[key] = value.strip()
        try:
            return (int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"]),
                    int(g["Width"]), int(g["Height"]), g["Map State"])
        except KeyError:
            return None

    def prop(self, w, name):
        """The value of a property as xprop prints it, or None when unset."""
        target = ["-root"] if w is None else ["-id", str(w)]
        out = self.run("xprop", *target, "-notype", name)
        if "not found" in out or "no such atom" in out or not out.strip():
            return None
        head, sep, rest = out.partition("=")
        if not sep or "\n" in head:
            head, sep, rest = out.partition(":")
        return rest.strip()

    def name_of(self, w):
        v = self.prop(w, "_NET_WM_NAME")
        return None if v is None else v.strip('"')

    def net_state(self, w):
        v = self.prop(w, "_NET_WM_STATE") or ""
        return {s.strip() for s in v.split(",") if s.strip()}

    def wm_state(self, w):
        v = self.prop(w, "WM_STATE") or ""
        for line in v.splitlines():
            if "window state:" in line:
                return line.split(":", 1)[1].strip()
        return None

    def frame_extents(self, w):
        v = self.prop(w, "_NET_FRAME_EXTENTS")
        return None if v is None else tuple(int(n) for n in v.split(","))

    def transient_for(self, w):
        v = self.prop(w, "WM_TRANSIENT_FOR")
        return None if v is None else int(v.split("#")[-1].strip(), 16)

    def stacking(self):
        v = self.prop(None, "_NET_CLIENT_LIST_STACKING") or ""
        return [int(s.strip(), 16) for s in v.replace("window id #", "").split(",") if s.strip()]

    def wait_for(self, what, timeout, step=0.005):
        """Polls what() until it gives something true; returns (value, time seen) or (None, None)."""
        end = time.monotonic() + timeout
        while True:
            v = what()
            now = time.monotonic()
            if v:
                return v, now
            if now > end:
                return None, None
            time.sleep(step)

    def new_window(self, pid, known, timeout, title=None):
        """The first visible window of pid that is not in known (optionally with an exact title)."""
        def find():
            for w in self.visible(pid):
                if w not in known and (title is None or self.name_of(w) == title):
                    return w
            return None
        return self.wait_for(find, timeout)

    def gone(self, w, timeout):
        def check():
            g = self.geometry(w)
            return g is None or g[4] != "IsViewable"
        return self.wait_for(check, timeout)[1]

    # --- pixels ---------------------------------------------------------
    def screenshot(self, path):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True, timeout=20).stdout
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=raw, env=self.env, capture_output=True, timeout=20)
        return Picture(raw, self.width, self.height)


class Picture:
    def __init__(self, raw, width, height):
        self.raw = raw
        self.w = width
        self.h = height

    def ok(self):
        return len(self.raw) == self.w * self.h * 3

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return (self.raw[i], self.raw[i + 1], self.raw[i + 2])

    def count(self, x0, y0, x1, y1, test):
        return sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if test(self.px(x, y)))


def between_navy_and_white(c):
    # What letters antialiased between navy and white are made of.
    r, g, b = c
    return abs(r - g) <= 3 and b >= 128 and b >= r


def bright(c):
    return min(c) >= 200


def check_picture(d, pic, label):
    """The error screen's picture over the whole screen, pixel by pixel."""
    W, H = pic.w, pic.h
    if not d.check(f"{label}: screenshot is {W}x{H}", pic.ok(), f"{len(pic.raw)} bytes"):
        return

    def allowed(x, y):
        if x in (0, W - 1) or y == H - 1:
            return "outline"
        if BOX[0] <= x <= BOX[2] and BOX[1] <= y <= BOX[3]:
            return "box"
        if x >= TEXT_LEFT and any(t <= y < t + ROW_BAND for t in ROW_TOPS):
            return "text"
        return None

    stray, off_colour = [], []
    for y in range(H):
        for x in range(W):
            c = pic.px(x, y)
            kind = allowed(x, y)
            if kind is None:
                if c != NAVY:
                    stray.append((x, y, c))
            elif kind in ("box", "text") and not between_navy_and_white(c):
                off_colour.append((x, y, c))
    d.check(f"{label}: navy (0,0,128) everywhere outside the title box, the text rows and the outline",
            not stray, f"{len(stray)} other pixels, first {stray[:4]}" if stray else "")
    d.check(f"{label}: title box and letters are made only of navy, white and their blends",
            not off_colour, f"first {off_colour[:4]}" if off_colour else "")

    x0, y0, x1, y1 = BOX
    area = (x1 - x0 + 1) * (y1 - y0 + 1)
    white = pic.count(x0, y0, x1, y1, lambda c: c == WHITE)
    dark = pic.count(x0, y0, x1, y1, lambda c: c[0] < 100)
    edges = (pic.count(x0, y0, x1, y0, lambda c: c == WHITE) == x1 - x0 + 1
             and pic.count(x0, y1, x1, y1, lambda c: c == WHITE) == x1 - x0 + 1
             and pic.count(x1, y0, x1, y1, lambda c: c == WHITE) == y1 - y0 + 1
             and pic.count(x0, y0, x0, y1, lambda c: c == WHITE) >= (y1 - y0 + 1) * 0.8)
    outside = (all(pic.px(x0 - 1, y) == NAVY and pic.px(x1 + 1, y) == NAVY for y in range(y0, y1 + 1))
               and all(pic.px(x, y0 - 1) == NAVY and pic.px(x, y1 + 1) == NAVY for x in range(x0, x1 + 1)))
    d.check(f"{label}: white box exactly x {x0}..{x1}, y {y0}..{y1}", edges and outside,
            f"white edges {edges}, navy around {outside}")
    d.check(f"{label}: white fills the title box except for navy letters inside it",
            white >= area * 0.6 and dark >= 40, f"{white} white, {dark} dark of {area}")

    for top in ROW_TOPS:
        xs = [x for y in range(top, top + 17) for x in range(TEXT_LEFT, W - 1) if bright(pic.px(x, y))]
        left = min(xs) if xs else None
        d.check(f"{label}: white letters in the row at y {top}, from x {TEXT_LEFT}",
                len(xs) >= 100 and left is not None and left <= TEXT_LEFT + 4,
                f"{len(xs)} bright pixels, leftmost x {left}")

    def line(points, colour):
        bad = [(x, y, pic.px(x, y)) for x, y in points if pic.px(x, y) != colour]
        return not bad, f"first off {bad[:3]}" if bad else ""
    ok, why = line([(0, y) for y in range(H)], BLACK)
    d.check(f"{label}: black outline along the left column x=0", ok, why)
    ok, why = line([(W - 1, y) for y in range(H)], BLACK)
    d.check(f"{label}: black outline along the right column x={W - 1}", ok, why)
    ok, why = line([(x, H - 1) for x in range(W)], BLACK)
    d.check(f"{label}: black outline along the bottom row y={H - 1}", ok, why)
    ok, why = line([(x, 0) for x in range(1, W - 1)], NAVY)
    d.check(f"{label}: no outline and no title bar along the top row y=0 (navy)", ok, why)


class Program:
    def __init__(self, d, path, args=(), env=None, tag="run"):
        self.d = d
        self.out = open(os.path.join(LOGS, f"{d.scope}-{tag}.out"), "w+")
        self.err = open(os.path.join(LOGS, f"{d.scope}-{tag}.err"), "w+")
        self.proc = subprocess.Popen([path, *args], env=env or d.env, stdout=self.out,
                                     stderr=self.err, stdin=subprocess.DEVNULL)
        self.pid = self.proc.pid
        with LIVE_LOCK:
            LIVE.add(self.proc)

    def exited(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        self.err.flush()
        self.err.seek(0)
        return self.err.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        with LIVE_LOCK:
            LIVE.discard(self.proc)
        self.out.close()
        self.err.close()


class DebuggedProgram(Program):
    """The program run as gdb's child with the commands in lines; pid is the program's."""

    def __init__(self, d, lines, tag):
        script = os.path.join(LOGS, f"{d.scope}-{tag}.gdb")
        with open(script, "w") as f:
            f.write("\n".join(GDB_SETUP + lines + ["quit $_exitcode", ""]))
        super().__init__(d, "gdb", ["-batch", "-nx", "-x", script, "--args", PROGRAM], tag=tag)
        found, _ = d.wait_for(self.inferior, 20, step=0.05)
        d.require(f"{tag}: gdb starts the program", found, self.stderr().strip()[-200:])
        self.pid = found

    def inferior(self):
        for entry in os.listdir("/proc"):
            if entry.isdigit() and parent_of(int(entry)) == (self.proc.pid, "project1"):
                return int(entry)
        return None

    def stop(self):
        # Killed, gdb would let its child run on.
        if self.pid != self.proc.pid and parent_of(self.pid) == (self.proc.pid, "project1"):
            os.kill(self.pid, signal.SIGKILL)
        super().stop()


# gdb quiet, the program started directly (so that gdb's child is the program).
GDB_SETUP = ["set pagination off", "set confirm off", "set print thread-events off",
             "set startup-with-shell off"]


def parent_of(pid):
    """(parent pid, command name) of a process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return None
    name = stat[stat.index("(") + 1:stat.rindex(")")]
    return int(stat[stat.rindex(")") + 2:].split()[1]), name


LIVE = set()
LIVE_LOCK = threading.Lock()


def shot(d, name):
    return os.path.join(SHOTS, f"{d.scope}-{name}.png")


def start(d, args=(), tag="run"):
    """Starts the program and waits for its control window; checks what start-up shows."""
    p = Program(d, PROGRAM, args, tag=tag)
    w, _ = d.new_window(p.pid, set(), 10, title=TITLE)
    d.require(f"{tag}: control window titled exactly \"{TITLE}\" appears", w is not None,
              "" if w else f"exit status {p.proc.poll()}, windows of the program "
              f"{d.run('xdotool', 'search', '--pid', str(p.pid)).split()}, "
              f"stderr {p.stderr().strip()[:200]!r}")
    time.sleep(0.3)  # let the window manager settle the frame
    return p, w


def check_startup(d, p, w, tag):
    x, y, cw, ch, _ = d.geometry(w)
    ext = d.frame_extents(w) or (0, 0, 0, 0)
    d.check(f"{tag}: client area 380x79", (cw, ch) == (380, 79), f"{cw}x{ch}")
    d.check(f"{tag}: frame placed at 290,175", (x - ext[0], y - ext[2]) == (290, 175),
            f"client at {x},{y}, frame extents {ext}")
    vis = d.visible(p.pid)
    d.check(f"{tag}: the control window is the program's only visible window", vis == [w],
            f"visible {vis}")


def resume_box(d, p, known, tag):
    box, _ = d.new_window(p.pid, known, 5)
    d.require(f"{tag}: resume box appears", box is not None)
    d.check(f"{tag}: resume box titled \"{TITLE}\"", d.name_of(box) == TITLE, repr(d.name_of(box)))
    return box


def goodbye(d, p, w, way, tag, expect_transient=None, picture=False):
    """Closes the control window through the window manager and the farewell box by `way`."""
    d.run("wmctrl", "-i", "-c", str(w))
    bye, _ = d.new_window(p.pid, {w}, 5, title=BYE)
    d.require(f"{tag}: closing the control window shows a box titled \"{BYE}\"", bye is not None,
              "" if bye else f"control window WM_STATE {d.wm_state(w)}, visible {d.visible(p.pid)}, "
              f"running {p.proc.poll() is None}")
    if expect_transient is not None:
        t = d.transient_for(bye)
        d.check(f"{tag}: farewell box {'is' if expect_transient else 'is not'} transient for the control window",
                (t == w) if expect_transient else (t is None), f"WM_TRANSIENT_FOR {t}")
    d.check(f"{tag}: program still running while the farewell box is up", p.proc.poll() is None)
    if picture:
        time.sleep(0.3)
        d.screenshot(shot(d, f"{tag}-farewell"))
    if way == "title-bar close":
        d.run("wmctrl", "-c", BYE)
    else:
        d.xdotool("key", way)
    rc = p.exited(5)
    d.check(f"{tag}: farewell box closed with {way}: program exits with status 0", rc == 0, f"status {rc}")
    err = p.stderr()
    d.check(f"{tag}: nothing critical on stderr", "CRITICAL" not in err and "WARNING" not in err,
            err.strip().splitlines()[0] if err.strip() else "")


def focus_pixels(d, w):
    """Blue focus-ring pixels on the outermost lines of the spin button's box (its
    text selection, blue as well, stays inside them) and the button's pixels."""
    x, y, _, _, _ = d.geometry(w)
    pic = d.screenshot(shot(d, "focus-probe"))
    blue = lambda c: c[2] > 180 and c[0] < 120 and c[2] - c[0] > 80
    left, top, right, bottom = x + 176, y + 24, x + 249, y + 43  # the spin button's box
    spin = (pic.count(left, top, right, top, blue) + pic.count(left, bottom, right, bottom, blue)
            + pic.count(left, top, left, bottom, blue) + pic.count(right, top, right, bottom, blue))
    button = [pic.px(i, j) for j in range(y + 14, y + 56) for i in range(x + 270, x + 360)]
    return spin, button


def wait_screen(d, p, known, due_from, delay_ms, tag):
    """Waits for the error screen to come up; checks that the program created
    its window delay_ms after due_from, and that it was seen soon after."""
    due = due_from + delay_ms / 1000
    timeout = due - time.monotonic() + LATE + TO_VIEWABLE + 1
    screen, seen = d.new_window(p.pid, known, timeout)
    d.require(f"{tag}: error screen comes up", screen is not None)
    created = d.creations.after(screen, due_from, 5)
    d.require(f"{tag}: error screen's window {hex(screen)} was seen created after the action",
              created is not None)
    took = created - due_from
    d.check(f"{tag}: error screen's window created {delay_ms / 1000:.3f} s after the action "
            f"(-{EARLY} s/+{LATE} s)", -EARLY <= took - delay_ms / 1000 <= LATE,
            f"created after {took:.3f} s")
    d.check(f"{tag}: error screen seen viewable within {TO_VIEWABLE} s of its creation",
            seen - created <= TO_VIEWABLE, f"seen {seen - created:.3f} s after its creation")
    TIMINGS.append((d.scope, tag, delay_ms, took, seen - due_from))

    def settled():
        g = d.geometry(screen)
        return g if g and g[:4] == d.area and g[4] == "IsViewable" else None
    g, _ = d.wait_for(settled, 2, step=0.02)
    x, y, w, h = d.area
    where = "the whole screen" if d.area == (0, 0, d.width, d.height) else "the work area"
    d.check(f"{tag}: error screen covers {where} {w}x{h} at {x},{y}",
            g is not None, f"geometry {d.geometry(screen)}")
    return screen


def check_screen_window(d, screen, tag):
    d.check(f"{tag}: error screen titled \"{TITLE}\"", d.name_of(screen) == TITLE)
    st = d.net_state(screen)
    d.check(f"{tag}: error screen is kept above (_NET_WM_STATE_ABOVE)", "_NET_WM_STATE_ABOVE" in st,
            ", ".join(sorted(st)))
    ext = d.frame_extents(screen)
    d.check(f"{tag}: error screen is undecorated", ext in (None, (0, 0, 0, 0)), f"frame extents {ext}")
    stack = d.stacking()
    d.check(f"{tag}: error screen is the topmost window", stack and stack[-1] == screen,
            f"stacking {[hex(s) for s in stack]}")


def still_up(d, screen):
    g = d.geometry(screen)
    return g is not None and g[4] == "IsViewable"


# Buttons above the third, each clicked at a point of the background where a
# press of the first three dismisses: left of the texts, and above them beside
# the title box.
WHEEL_AND_MORE = [
    ("the wheel up", 4, 200, 700), ("the wheel down", 5, 200, 700),
    ("the wheel left", 6, 1500, 100), ("the wheel right", 7, 1500, 100),
    ("the back button", 8, 200, 150), ("the forward button", 9, 200, 150),
]


def no_dismissal(d, screen, tag):
    """Input that must leave the screen up, each looked at 0.5 s later."""
    def keys(*k):
        return lambda: d.xdotool("key", "--clearmodifiers", *k)

    def click(button, x, y):
        return lambda: d.xdotool("mousemove", str(x), str(y), "click", str(button))

    def right_press():
        d.xdotool("mousemove", "650", "230", "mousedown", "3")
        time.sleep(0.5)
        d.check(f"{tag}: right press on \"Erreur Windows\" does not dismiss (button still down)",
                still_up(d, screen))
        d.xdotool("mouseup", "3")

    cases = [
        ("Alt+a", keys("alt+a")),
        ("Ctrl+Alt+Delete", keys("ctrl+alt+Delete")),
        ("an arrow key (Left)", keys("Left")),
        ("F1", keys("F1")),
        ("Shift alone", keys("shift")),
        *[(f"{what} (button {b}) at {x},{y}, on the background", click(b, x, y))
          for what, b, x, y in WHEEL_AND_MORE],
        ("a right press and release on \"Erreur Windows\"", right_press),
    ]
    for what, act in cases:
        act()
        time.sleep(0.5)
        d.check(f"{tag}: {what} does not dismiss", still_up(d, screen))


def dismiss(d, screen, how, tag):
    """Dismisses the screen; returns the moment of the dismissing action."""
    if how in ("Return", "Escape", "q"):
        t = time.monotonic()
        d.xdotool("key", how)
        label = {"q": "a letter (q)"}.get(how, how)
    elif how == "left click on a text" or how[0] == "click":
        x, y = (600, 330) if how == "left click on a text" else how[1:]
        d.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        time.sleep(0.5)
        d.check(f"{tag}: a left press alone at {x},{y} (on a text's box) does not dismiss",
                still_up(d, screen))
        t = time.monotonic()
        d.xdotool("mouseup", "1")
        label = f"the release of a left click at {x},{y}"
    else:  # a press on the background: (button, x, y)
        button, x, y = how
        d.xdotool("mousemove", str(x), str(y))
        t = time.monotonic()
        d.xdotool("mousedown", str(button))
        g = d.gone(screen, 1.5)
        d.check(f"{tag}: button {button} press on the background at {x},{y} dismisses before the release",
                g is not None, f"gone {g - t:.3f} s after the press" if g else "still up")
        d.xdotool("mouseup", str(button))
        return t
    g = d.gone(screen, 1.5)
    d.check(f"{tag}: {label} dismisses", g is not None, f"gone {g - t:.3f} s later" if g else "still up")
    return t


TIMINGS = []


# --- scenarios ------------------------------------------------------------

def scenario_cycle(d):
    """The long run on 1920x1080: cases 1, 3, 4, 5 and the goodbye."""
    p, w = start(d, tag="start")
    try:
        check_startup(d, p, w, "start")
        shot_start = d.screenshot(shot(d, "01-start"))
        d.check("start: screenshot taken", shot_start.ok())
        d.xdotool("key", "ctrl+a")
        time.sleep(0.2)
        shown = d.run(XHELPER, "primary")
        d.check("start: the focused spin button holds 200 (ctrl+a selects its text)", shown == "200",
                f"selected {shown!r}")
        d.xdotool("type", "30")
        d.xdotool("key", "ctrl+a")
        time.sleep(0.2)
        shown = d.run(XHELPER, "primary")
        d.check("start: typing 30 into the focused spin button replaces its text", shown == "30",
                f"selected {shown!r}")
        spin_before, button_before = focus_pixels(d, w)
        d.xdotool("key", "Tab")
        time.sleep(0.3)
        spin_after, button_after = focus_pixels(d, w)
        os.replace(shot(d, "focus-probe"), shot(d, "02-after-tab"))
        changed = sum(a != b for a, b in zip(button_before, button_after))
        d.check("start: Tab takes the focus ring off the spin button", spin_before > 50 and spin_after == 0,
                f"blue ring pixels {spin_before} before, {spin_after} after")
        d.check("start: Tab puts a focus ring on \"OK\"", changed > 20, f"{changed} pixels changed")

        d.xdotool("key", "Return")
        box = resume_box(d, p, {w}, "OK (Return on the focused button)")
        st, _ = d.wait_for(lambda: d.wm_state(w) == "Iconic", 3, step=0.05)
        d.check("OK: control window iconified (WM_STATE Iconic)", st, f"WM_STATE {d.wm_state(w)}")
        time.sleep(0.3)
        d.screenshot(shot(d, "03-resume-box"))

        t = time.monotonic()
        d.xdotool("key", "Return")
        d.check("resume box: Return closes it", d.gone(box, 2) is not None)
        known = {w, box}
        screen = wait_screen(d, p, known, t, DELAYS_30[0], "showing 1")
        check_screen_window(d, screen, "showing 1")
        time.sleep(0.5)
        check_picture(d, d.screenshot(shot(d, "04-screen-1920x1080")), "picture 1920x1080")
        no_dismissal(d, screen, "showing 1")

        ways = ["Return", "Escape", "q", "left click on a text"]
        for n, how in enumerate(ways, start=1):
            t = dismiss(d, screen, how, f"showing {n}")
            known.add(screen)
            if n == len(ways):
                break
            screen = wait_screen(d, p, known, t, DELAYS_30[n], f"showing {n + 1}")
            if n == 1:
                check_screen_window(d, screen, "showing 2")
        time.sleep(0.3)
        d.check("after the last dismissal the control window is still iconified",
                d.wm_state(w) == "Iconic", f"WM_STATE {d.wm_state(w)}")
        goodbye(d, p, w, "Return", "end", picture=True)
    finally:
        p.stop()


def scenario_design(d):
    """The picture at the design size, driven with the mouse."""
    p, w = start(d, tag="start")
    try:
        d.xdotool("key", "ctrl+a")
        d.xdotool("type", "30")
        d.xdotool("mousemove", "--window", str(w), "315", "35", "click", "1")
        box = resume_box(d, p, {w}, "OK (left click)")
        t = time.monotonic()
        d.xdotool("key", "Return")
        known = {w, box}
        d.gone(box, 2)
        # The user goes back to another program, whose window is active and on top.
        with other_program(d) as neighbour:
            d.xdotool("windowactivate", "--sync", str(neighbour))
            stack = d.stacking()
            d.check("another program's window is on top before the interruption",
                    stack and stack[-1] == neighbour)
            screen = wait_screen(d, p, known, t, DELAYS_30[0], "showing 1")
            check_screen_window(d, screen, "showing 1")
            stack = d.stacking()
            d.check("error screen is above the other program's window",
                    neighbour in stack and stack.index(neighbour) < stack.index(screen))
            time.sleep(0.5)
            check_picture(d, d.screenshot(shot(d, "screen-1233x774")), "picture 1233x774")
            t = dismiss(d, screen, (2, 100, 100), "showing 1")
        known.add(screen)
        screen = wait_screen(d, p, known, t, DELAYS_30[1], "showing 2")
        t = dismiss(d, screen, (1, 431, 773), "showing 2")
        known.add(screen)
        screen = wait_screen(d, p, known, t, DELAYS_30[2], "showing 3")
        dismiss(d, screen, ("click", d.width - 1, d.height - 1), "showing 3")
        goodbye(d, p, w, "Escape", "end")
    finally:
        p.stop()


@contextlib.contextmanager
def other_program(d):
    """Another program's window, mapped for the time of the block."""
    other = subprocess.Popen([XHELPER, "window", "Other program"], env=d.env)
    try:
        neighbour, _ = d.wait_for(lambda: d.xdotool("search", "--onlyvisible", "--name",
                                                    "^Other program$").split(), 5)
        d.require("another program's window comes up", neighbour)
        yield int(neighbour[0])
    finally:
        other.kill()
        other.wait()


def scenario_goodbye(d):
    """Short runs: the farewell box closed every way, with and without arguments."""
    # Tab then space on "OK" arms with the preset 200 s, so nothing interrupts.
    p, w = start(d, tag="space")
    try:
        d.xdotool("key", "Tab", "space")
        box = resume_box(d, p, {w}, "space on \"OK\"")
        d.xdotool("key", "Return")
        d.check("space: Return closes the resume box", d.gone(box, 2) is not None)
        st, _ = d.wait_for(lambda: d.wm_state(w) == "Iconic", 3, step=0.05)
        d.check("space: control window iconified", st, f"WM_STATE {d.wm_state(w)}")
        goodbye(d, p, w, "title-bar close", "space")
    finally:
        p.stop()

    for args in ([], ["--foo"], ["--lcl-no-transient"]):
        for way in ("Return", "Escape", "title-bar close"):
            tag = " ".join(args + [way]) if args else way
            p, w = start(d, args, tag=tag.replace(" ", "_"))
            try:
                check_startup(d, p, w, tag)
                goodbye(d, p, w, way, tag, expect_transient="--lcl-no-transient" not in args,
                        picture=(way == "Return"))
            finally:
                p.stop()

    lost_screen(d)
    lost_windows(d)

    for label, env in (("no DISPLAY", {k: v for k, v in d.env.items() if k != "DISPLAY"}),
                       ("DISPLAY=:999", dict(d.env, DISPLAY=":999"))):
        t = time.monotonic()
        p = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=20)
        took = time.monotonic() - t
        d.check(f"{label}: ends at once with a non-zero status", p.returncode != 0 and took < 5,
                f"status {p.returncode} after {took:.2f} s")
        d.check(f"{label}: the toolkit says it cannot open the display",
                "cannot open display" in p.stderr.lower(), p.stderr.strip()[:100])


def arm_at_30(d, p, w, tag):
    """Sets 30 s in the focused spin button, presses "OK" and answers the resume
    box; returns the moment of the answer and the windows seen so far."""
    d.xdotool("key", "ctrl+a")
    d.xdotool("type", "30")
    d.xdotool("mousemove", "--window", str(w), "315", "35", "click", "1")
    box = resume_box(d, p, {w}, tag)
    t = time.monotonic()
    d.xdotool("key", "Return")
    d.gone(box, 2)
    return t, {w, box}


def first_interruption(d, p, w, tag):
    """Arms at 30 s and dismisses the first screen with a key; returns the
    moment of the dismissal and the windows seen so far."""
    t, known = arm_at_30(d, p, w, tag)
    screen = wait_screen(d, p, known, t, DELAYS_30[0], tag + ", showing 1")
    known.add(screen)
    return dismiss(d, screen, "q", tag + ", showing 1"), known


def ok_again(d, p, w, known, tag):
    """Restores the control window and presses "OK" again; returns the resume box."""
    restore(d, w, tag)
    d.xdotool("mousemove", "--window", str(w), "315", "35", "click", "1")
    box = resume_box(d, p, known, tag)
    known.add(box)
    return box


def restore(d, w, tag):
    d.xdotool("windowactivate", str(w))
    st, _ = d.wait_for(lambda: d.wm_state(w) == "Normal", 3, step=0.05)
    d.require(f"{tag}: control window restored", st, f"WM_STATE {d.wm_state(w)}")
    time.sleep(0.3)


def answer_box(d, box):
    """Answers a box with Return; returns the moment of the key."""
    d.xdotool("windowactivate", str(box))
    time.sleep(0.3)
    t = time.monotonic()
    d.xdotool("key", "Return")
    return t


def screen_over_box(d, screen, box, tag):
    """The screen stacks above the open box and takes a left click at the box's
    centre, which lies in a text's box of the screen; the box stays open."""
    stack = d.stacking()
    d.check(f"{tag}: error screen is last in the stacking order, the box beneath it",
            stack and stack[-1] == screen and box in stack, f"stacking {[hex(s) for s in stack]}")
    time.sleep(0.3)
    d.screenshot(shot(d, f"{tag.replace(' ', '-')}-screen-over-box"))
    x, y, bw, bh, _ = d.geometry(box)
    cx, cy = x + bw // 2, y + bh // 2
    d.check(f"{tag}: the box's centre {cx},{cy} lies in a text's box of the screen",
            cx >= TEXT_LEFT and cy >= ROW_TOPS[0])
    t = time.monotonic()
    d.xdotool("mousemove", str(cx), str(cy), "click", "1")
    g = d.gone(screen, 1.5)
    d.check(f"{tag}: a left click at the box's centre dismisses the screen", g is not None,
            f"gone {g - t:.3f} s later" if g else "still up")
    time.sleep(0.3)
    d.check(f"{tag}: the box is still open after the dismissal", still_up(d, box))


def answer_farewell(d, p, bye, tag):
    answer_box(d, bye)
    rc = p.exited(5)
    d.check(f"{tag}: answering the farewell box ends the program with status 0", rc == 0, f"status {rc}")
    clean_stderr(d, p, tag)


def clean_stderr(d, p, tag):
    err = p.stderr()
    d.check(f"{tag}: nothing critical on stderr", "CRITICAL" not in err and "WARNING" not in err,
            err.strip().splitlines()[0] if err.strip() else "")


def scenario_boxes(d):
    """The screen over the farewell box: opened from the minimised control
    window, and with --lcl-no-transient from the restored one."""
    tag = "farewell from the minimised window"
    p, w = start(d, tag="farewell-minimised")
    try:
        t, known = arm_at_30(d, p, w, tag)
        st, _ = d.wait_for(lambda: d.wm_state(w) == "Iconic", 3, step=0.05)
        d.require(f"{tag}: control window iconified", st)
        time.sleep(max(0, t + DELAYS_30[0] / 1000 - 4 - time.monotonic()))
        d.run("wmctrl", "-i", "-c", str(w))
        bye, _ = d.new_window(p.pid, known, 3, title=BYE)
        d.require(f"{tag}: farewell box comes up", bye is not None)
        known.add(bye)
        screen = wait_screen(d, p, known, t, DELAYS_30[0], tag)
        screen_over_box(d, screen, bye, tag)
        answer_farewell(d, p, bye, tag)
    finally:
        p.stop()

    tag = "--lcl-no-transient, farewell from the restored window"
    p, w = start(d, ["--lcl-no-transient"], tag="farewell-no-transient")
    try:
        t, known = first_interruption(d, p, w, tag)
        restore(d, w, tag)
        d.run("wmctrl", "-i", "-c", str(w))
        bye, _ = d.new_window(p.pid, known, 3, title=BYE)
        d.require(f"{tag}: farewell box comes up", bye is not None)
        d.check(f"{tag}: the farewell box is not transient", d.transient_for(bye) is None)
        known.add(bye)
        screen = wait_screen(d, p, known, t, DELAYS_30[1], tag + ", showing 2")
        screen_over_box(d, screen, bye, tag)
        answer_farewell(d, p, bye, tag)
    finally:
        p.stop()


def scenario_second_ok(d):
    """The screen over the resume box of a second "OK", counting from the last dismissal."""
    tag = "resume box of a second OK"
    p, w = start(d, tag="second-ok")
    try:
        t, known = first_interruption(d, p, w, tag)
        box = ok_again(d, p, w, known, tag)
        screen = wait_screen(d, p, known, t, DELAYS_30[1], tag + ", showing 2")
        known.add(screen)
        screen_over_box(d, screen, box, tag)
        # Answered, the box lets "OK" go on: its draw, the one after the
        # tick's, restarts the count from the answer.
        t = answer_box(d, box)
        d.check(f"{tag}: answering closes the box", d.gone(box, 2) is not None)
        screen = wait_screen(d, p, known, t, DELAYS_30[3], tag + ", showing 3")
        dismiss(d, screen, "Return", tag + ", showing 3")
        goodbye(d, p, w, "Return", tag)
    finally:
        p.stop()


def lost_screen(d):
    """Another client destroys the error screen's window."""
    tag = "screen destroyed from outside"
    p, w = start(d, tag="lost-screen")
    try:
        t, known = arm_at_30(d, p, w, tag)
        screen = wait_screen(d, p, known, t, DELAYS_30[0], tag + ", showing 1")
        known.add(screen)
        time.sleep(0.3)
        d.xdotool("windowclose", str(screen))
        d.check(f"{tag}: the screen is gone", d.gone(screen, 2) is not None)
        box = ok_again(d, p, w, known, tag)
        t = time.monotonic()
        d.xdotool("key", "Return")
        d.gone(box, 2)
        screen = wait_screen(d, p, known, t, DELAYS_30[2], tag + ", showing 2")
        dismiss(d, screen, "q", tag + ", showing 2")
        goodbye(d, p, w, "Return", tag)
        err = p.stderr()
        d.check(f"{tag}: no CRITICAL on stderr", "CRITICAL" not in err, err.strip()[:200])
    finally:
        p.stop()


def lost_windows(d):
    """Another client destroys the control window, then a resume box and a farewell box."""
    tag = "control window destroyed from outside"
    p, w = start(d, tag="lost-control")
    try:
        d.xdotool("windowclose", str(w))
        bye, _ = d.new_window(p.pid, {w}, 5, title=BYE)
        d.require(f"{tag}: the farewell box comes up", bye is not None)
        d.xdotool("key", "Return")
        rc = p.exited(5)
        d.check(f"{tag}: answering it ends the program with status 0", rc == 0, f"status {rc}")
        clean_stderr(d, p, tag)
    finally:
        p.stop()

    tag = "boxes destroyed from outside"
    p, w = start(d, tag="lost-boxes")
    try:
        d.xdotool("key", "Tab", "space")
        box = resume_box(d, p, {w}, tag)
        d.xdotool("windowclose", str(box))
        d.check(f"{tag}: the resume box is gone", d.gone(box, 2) is not None)
        time.sleep(0.3)
        d.check(f"{tag}: the program goes on", p.proc.poll() is None and d.visible(p.pid) == [],
                f"visible {d.visible(p.pid)}")
        d.run("wmctrl", "-i", "-c", str(w))
        bye, _ = d.new_window(p.pid, {w, box}, 5, title=BYE)
        d.require(f"{tag}: the farewell box comes up", bye is not None)
        d.xdotool("windowclose", str(bye))
        rc = p.exited(5)
        d.check(f"{tag}: the farewell box destroyed ends the program with status 0", rc == 0, f"status {rc}")
        clean_stderr(d, p, tag)
    finally:
        p.stop()


X_ERROR_REPORT = "X Window System error"  # how the toolkit begins its report of an X error


def next_screen(d, p, known, delay_ms, tag):
    """The next error screen, with no check of its delay (gdb slows the program)."""
    screen, _ = d.new_window(p.pid, known, delay_ms / 1000 + 5)
    d.require(f"{tag}: error screen comes up", screen is not None,
              "" if screen else f"status {p.proc.poll()}, stderr ends {p.stderr().strip()[-300:]!r}")
    known.add(screen)
    time.sleep(0.3)
    return screen


def scenario_x_errors(d):
    """X errors under gdb: the error screen destroyed by another client while
    the program takes it down, then genuine errors of the program, which the
    toolkit must report."""
    attach = gdb_attaches()
    d.note("gdb attaches to the running program" if attach else
           "gdb cannot attach here: it runs the program as its child")
    for part in (race_at_take_down, lambda d: genuine_error(d, attach, False),
                 lambda d: genuine_error(d, attach, True)):
        try:
            part(d)
        except Abort as e:
            d.note(f"stopped after a failed step: {e}")


def race_at_take_down(d):
    """Held at the start of DestroyForm once a key dismissed the screen,
    another client destroys the screen's window."""
    tag = "screen destroyed during its take-down"
    hold = os.path.join(LOGS, f"{d.scope}-hold.sh")
    mark = os.path.join(LOGS, f"{d.scope}-hold.mark")
    open(hold, "w").close()
    p = DebuggedProgram(d, ["break TGtkWidgetSet::DestroyForm", "commands", "silent", f"shell sh {hold}",
                            "continue", "end", "run"], "race")
    try:
        w, _ = d.new_window(p.pid, set(), 20, title=TITLE)
        d.require(f"{tag}: control window appears", w is not None)
        time.sleep(0.3)
        _, known = arm_at_30(d, p, w, tag)
        screen = next_screen(d, p, known, DELAYS_30[0], tag + ", showing 1")
        # Run by the breakpoint at the next take-down, the screen's: its window
        # is gone from the server before the program goes on, and no later
        # take-down is held.
        with open(hold, "w") as f:
            f.write(f"xdotool windowclose {screen}\n"
                    f"for i in $(seq 100); do xwininfo -id {screen} >/dev/null 2>&1 || "
                    f"{{ echo gone > {mark}; break; }}; sleep 0.02; done\n"
                    f": > {hold}\n")
        dismiss(d, screen, "q", tag + ", showing 1")
        held, _ = d.wait_for(lambda: os.path.exists(mark) and open(mark).read().strip() == "gone", 5, step=0.05)
        d.check(f"{tag}: the take-down was held while another client destroyed the screen", held)
        screen = next_screen(d, p, known, DELAYS_30[1], tag + ", showing 2")
        dismiss(d, screen, "Return", tag + ", showing 2")
        goodbye(d, p, w, "Return", tag)
        err = p.stderr()
        d.check(f"{tag}: no X error report on stderr", X_ERROR_REPORT not in err,
                err[err.find(X_ERROR_REPORT):][:200] if X_ERROR_REPORT in err else "")
    finally:
        p.stop()


def gdb_attaches():
    """Whether gdb may attach to another child of this harness (ptrace_scope, capabilities)."""
    if os.environ.get("E2E_GDB_CHILD") == "1":
        return False
    probe = subprocess.Popen(["sleep", "60"])
    try:
        g = subprocess.run(["gdb", "-batch", "-nx", "-p", str(probe.pid)], capture_output=True, text=True,
                           timeout=60)
        return g.returncode == 0 and "ptrace:" not in g.stdout + g.stderr
    finally:
        probe.kill()
        probe.wait()


def genuine_error(d, attach, after_loss):
    """gdb makes a request that fails through the program's own fault: XFreePixmap
    on the live control window. The toolkit reports it and ends the program."""
    tag = "genuine error after a screen was destroyed from outside" if after_loss else "genuine error at start"
    short = "genuine-after-loss" if after_loss else "genuine-at-start"
    inject = os.path.join(LOGS, f"{d.scope}-{short}.inject")
    if attach:
        p = Program(d, PROGRAM, tag=short)
    else:
        p = DebuggedProgram(d, ["handle SIGUSR1 stop print nopass", "run", "thread 1", f"source {inject}",
                                "continue"], short)
    try:
        w, _ = d.new_window(p.pid, set(), 20, title=TITLE)
        d.require(f"{tag}: control window appears", w is not None)
        time.sleep(0.3)
        if after_loss:
            _, known = arm_at_30(d, p, w, tag)
            screen = next_screen(d, p, known, DELAYS_30[0], tag)
            d.xdotool("windowclose", str(screen))
            d.require(f"{tag}: the screen is gone", d.gone(screen, 2) is not None)
            d.require(f"{tag}: the program goes on", p.proc.poll() is None, p.stderr().strip()[-300:])
        connection = "(void*)gdk_x11_get_default_xdisplay()"
        calls = [f"call (int)XFreePixmap({connection}, {w})", f"call (int)XFlush({connection})"]
        if attach:
            g = subprocess.run(["gdb", "-batch", "-nx", "-p", str(p.pid), *[a for c in calls for a in ("-ex", c)]],
                               capture_output=True, text=True, timeout=60)
            # The flush may read the error back at once: the program then ends within gdb's call.
            made = "$1 = " in g.stdout
            d.check(f"{tag}: gdb attached and made the request", made,
                    "" if made else (g.stdout + g.stderr).strip()[-200:])
        else:
            with open(inject, "w") as f:
                f.write("\n".join(calls) + "\n")
            os.kill(p.pid, signal.SIGUSR1)
        rc = p.exited(10)
        err = p.stderr()
        report = err[err.find(X_ERROR_REPORT):] if X_ERROR_REPORT in err else ""
        d.check(f"{tag}: the toolkit reports the BadPixmap on stderr", "BadPixmap" in report,
                report.splitlines()[2] if report.count("\n") > 2 else err.strip()[-200:])
        d.check(f"{tag}: and ends the program, as it ends a plain GTK program", rc not in (None, 0),
                f"status {rc}")
    finally:
        p.stop()


def scenario_fluxbox(d):
    """Under fluxbox, which puts a transient window in its parent's layer: the
    screen that comes transient for the restored control window stays above
    another program's window mapped while it is up."""
    # A maximised window leaves fluxbox's toolbar beside it.
    v = [int(n) for n in (d.prop(None, "_NET_WORKAREA") or "").split(",")[:4]]
    d.require("fluxbox gives its work area", len(v) == 4 and v[2] == d.width and v[3] <= d.height,
              f"_NET_WORKAREA {v}")
    d.area = tuple(v)
    tag = "restored control window"
    p, w = start(d, tag="fluxbox")
    try:
        t, known = first_interruption(d, p, w, tag)
        restore(d, w, tag)
        screen = wait_screen(d, p, known, t, DELAYS_30[1], tag + ", showing 2")
        parent = d.transient_for(screen)
        d.check(f"{tag}: error screen is transient for the control window", parent == w,
                f"WM_TRANSIENT_FOR {parent}")
        above, _ = d.wait_for(lambda: "_NET_WM_STATE_ABOVE" in d.net_state(screen), 3, step=0.05)
        d.check(f"{tag}: error screen is kept above (_NET_WM_STATE_ABOVE)", above,
                ", ".join(sorted(d.net_state(screen))))
        with other_program(d) as neighbour:
            time.sleep(0.5)
            x, y, ow, oh, _ = d.geometry(neighbour)
            cx, cy = x + ow // 2, y + oh // 2
            c = d.screenshot(shot(d, "screen-over-other-program")).px(cx, cy)
            # fluxbox's stacking list is not in layer order: the pixels tell.
            d.check(f"{tag}: error screen stays over another program's window mapped meanwhile "
                    f"(navy at its centre {cx},{cy})", c == NAVY, f"pixel {c}")
        # The other window took the focus as it came; gone, it hands it back.
        d.gone(neighbour, 2)
        time.sleep(0.3)
        dismiss(d, screen, "q", tag + ", showing 2")
        goodbye(d, p, w, "Return", "end")
    finally:
        p.stop()


SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def scenario_sanitizer(d):
    """Start, OK with the setting 30, the screen, a key, the goodbye: the
    sanitizer build's program, with not one report on its standard error."""
    path = os.environ.get("SANITIZED_PROGRAM")
    if not path:
        d.note("skipped: no sanitizer build (scripts/sanitize.sh makes build-asan/project1)")
        return
    p = Program(d, os.path.abspath(path))
    try:
        w, _ = d.new_window(p.pid, set(), 10, title=TITLE)
        d.require(f"start: control window titled exactly \"{TITLE}\" appears", w is not None)
        time.sleep(0.3)
        d.xdotool("key", "ctrl+a")
        d.xdotool("type", "30")
        d.xdotool("key", "Tab")
        time.sleep(0.3)
        d.xdotool("key", "Return")
        box = resume_box(d, p, {w}, "OK")
        t = time.monotonic()
        d.xdotool("key", "Return")
        d.check("resume box: Return closes it", d.gone(box, 2) is not None)
        screen = wait_screen(d, p, {w, box}, t, DELAYS_30[0], "showing 1")
        dismiss(d, screen, "q", "showing 1")
        goodbye(d, p, w, "Return", "end")
        reports = [line for line in p.stderr().splitlines() if any(r in line for r in SANITIZER_REPORTS)]
        d.check("no sanitizer report on stderr", not reports, reports[0] if reports else "")
    finally:
        p.stop()


def run_scenario(fn, d):
    try:
        d.creations = Creations(d.env)
        fn(d)
    except Abort as e:
        d.note(f"stopped after a failed step: {e}")
    except Exception:
        R.check(d.scope, "scenario ran without an error in the harness", False,
                traceback.format_exc().strip().splitlines()[-1])
        traceback.print_exc()
    finally:
        if d.creations:
            d.creations.stop()


def main():
    try:
        return run_all()
    except Exception:
        traceback.print_exc()
        print(f"{R.passed} passed, {R.failed + 1} failed")
        return 1


def run_all():
    global PROGRAM, SHOTS, LOGS, XHELPER
    PROGRAM = os.path.abspath(os.environ["PROGRAM"])
    SHOTS = os.environ["E2E_SHOTS"]
    LOGS = os.environ["E2E_LOGS"]
    XHELPER = os.environ["E2E_XHELPER"]
    plan = [
        (scenario_cycle, Display(os.environ["E2E_DISPLAY_MAIN"], 1920, 1080, "cycle")),
        (scenario_design, Display(os.environ["E2E_DISPLAY_DESIGN"], 1233, 774, "design")),
        (scenario_goodbye, Display(os.environ["E2E_DISPLAY_AUX"], 1920, 1080, "goodbye")),
        (scenario_boxes, Display(os.environ["E2E_DISPLAY_BOXES"], 1920, 1080, "boxes")),
        (scenario_second_ok, Display(os.environ["E2E_DISPLAY_SECOND_OK"], 1920, 1080, "second-ok")),
        (scenario_sanitizer, Display(os.environ["E2E_DISPLAY_SANITIZER"], 1920, 1080, "sanitizer")),
        (scenario_x_errors, Display(os.environ["E2E_DISPLAY_XERRORS"], 1920, 1080, "x-errors")),
        (scenario_fluxbox, Display(os.environ["E2E_DISPLAY_FLUXBOX"], 1920, 1080, "fluxbox")),
    ]
    started = time.monotonic()
    threads = [threading.Thread(target=run_scenario, args=step) for step in plan]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    with LIVE_LOCK:
        for proc in LIVE:
            if proc.poll() is None:
                proc.kill()

    print()
    print("Delays (expected; from the action to the screen's window created, and to it seen mapped):")
    for scope, tag, ms, created, seen in TIMINGS:
        print(f"  [{scope}] {tag}: {ms / 1000:.3f} s expected, created {(created - ms / 1000) * 1000:+.0f} ms, "
              f"seen {(seen - ms / 1000) * 1000:+.0f} ms")
    print(f"Screenshots in {SHOTS}; run time {time.monotonic() - started:.0f} s")
    for f in R.failures:
        print(f"failed: {f}")
    print(f"{R.passed} passed, {R.failed} failed")
    return 1 if R.failed else 0


if __name__ == "__main__":
    sys.exit(main())

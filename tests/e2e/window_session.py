"""booksearch.exe under Wine, driven and read from outside: the one harness of
the end-to-end test, the typing test and the window benchmark. They run
inside scripts/wine-run.sh --exec, which gives them the X server, the Wine
prefix and the environment; here are the control ids, the caption, the
program, probe.exe that reads, pokes and times its window, typing and
clicking through the X server, and screenshots of its lists.

Every Wine process started here is ended by the program's own close command
or by its PID; wine-run.sh stops the prefix's wineserver and the X server.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

RESOURCE_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                          "resource.h")


def resource_ids(path=RESOURCE_H):
    """The ids the resource script and the window code share, by name."""
    with open(path, encoding="ascii") as f:
        return {name: int(value) for name, value in
                re.findall(r"^#define\s+(\w+)\s+(\d+)\b", f.read(), re.M)}


IDS = resource_ids()
IDI_MAIN, IDD_SEARCH, IDR_WORDINDEX, IDR_CONTENTS = (
    IDS[n] for n in ("IDI_MAIN", "IDD_SEARCH", "IDR_WORDINDEX", "IDR_CONTENTS"))
IDC_CLOSE, IDC_TERM1, IDC_TERM2, IDC_TERM3, IDC_DISTANCE = (
    IDS[n] for n in ("IDC_CLOSE", "IDC_TERM1", "IDC_TERM2", "IDC_TERM3", "IDC_DISTANCE"))
IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS = (
    IDS[n] for n in ("IDC_HITS1", "IDC_HITS2", "IDC_HITS3", "IDC_RESULTS"))
FIELDS = (IDC_TERM1, IDC_TERM2, IDC_TERM3, IDC_DISTANCE)
LISTS = (IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS)
WM_COMMAND = 0x0111


def require(who, *tools):
    """Stops a driver that runs outside wine-run.sh or lacks a tool."""
    if os.environ.get("WINE_RUN") != "1":
        sys.exit("%s: run it through scripts/wine-run.sh --exec" % who)
    for tool in ("wine", "wineserver", "xdotool", "xwininfo", "import") + tools:
        if not shutil.which(tool):
            sys.exit("%s: %s is missing; run scripts/setup.sh" % (who, tool))


def driver_args(who, names):
    """A driver's book arguments (all paths, all required) as absolute paths,
    and the rest for unittest; stops where require() stops."""
    parser = argparse.ArgumentParser()
    for name in names:
        parser.add_argument("--" + name, required=True)
    args, rest = parser.parse_known_args()
    for name, value in vars(args).items():
        setattr(args, name, os.path.abspath(value))
    require(who)
    return args, [sys.argv[0]] + rest


def read_caption(path):
    """The window caption: the caption file's one line, in Windows-1252."""
    with open(path, "rb") as f:
        return f.read().decode("cp1252").rstrip("\r\n")


def wait_for(what, probe, timeout=30.0):
    """Polls probe() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def run(command, timeout=120):
    """Runs a command to its end; its standard output, or a failure."""
    result = subprocess.run([str(a) for a in command], capture_output=True, timeout=timeout)
    if result.returncode != 0:
        raise AssertionError("%s failed (%d): %s" % (command, result.returncode,
                                                      result.stderr.decode(errors="replace")))
    return result.stdout.decode("utf-8")


def xdotool(*args):
    run(["xdotool"] + list(args))


def screenshot():
    """The whole screen as (width, height, RGB bytes)."""
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, check=True, timeout=60).stdout
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, data[match.end():]


class Probe:
    """probe.exe (tests/e2e/probe.cpp), one command a run."""

    def __init__(self, exe):
        self.exe = exe

    def __call__(self, *args, timeout=120):
        return run(["wine", self.exe] + list(args), timeout)

    def start(self, *args):
        """The probe running on, for a command that answers twice (await)."""
        return subprocess.Popen(["wine", self.exe] + [str(a) for a in args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)


class Program:
    """booksearch.exe, started once, with the probe's view of its window."""

    def __init__(self, exe, probe, caption, args=(), top=0):
        self.prober, self.caption = probe, caption
        self.process = subprocess.Popen(["wine", exe] + list(args), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        # First the X server's view: a top-level window with the caption at
        # 0,top (0,0 for booksearch.exe). Only then the probe, a second Wine
        # process: started while the program itself is still starting, it can
        # hang in Wine.
        name = re.escape(os.path.basename(exe))
        pattern = re.compile(r'^\s*0x[0-9a-f]+ "%s": \("%s" "%s"\)  (\d+)x(\d+)\+0\+%d' % (
            re.escape(caption), name, name, top), re.M)
        self.x_window = wait_for("the window on the X server", lambda: pattern.search(
            run(["xwininfo", "-root", "-tree"])), timeout=120)
        self.rect = json.loads(self.probe("wait", caption, 30000))
        self.last_click = None

    def probe(self, *args, timeout=120):
        return self.prober(*args, timeout=timeout)

    def state(self):
        return json.loads(self.probe("state", self.caption))

    def lines(self, list_id):
        return self.state()["lists"][str(list_id)]["lines"]

    def text(self, field_id):
        return self.state()["fields"][str(field_id)]["text"]

    def settled(self, check, what, timeout=30.0):
        """Waits until check(state) holds: typed keys are handled one by one."""
        return wait_for(what, lambda: (lambda s: s if check(s) else None)(self.state()), timeout)

    def time(self, reps, *ops):
        """The probe's (handled, painted) microseconds of the last op."""
        out = self.probe("time", self.caption, reps, *ops, timeout=600)
        return [tuple(float(x) for x in line.split()) for line in out.split("\n") if line.strip()]

    def set(self, *pairs):
        """Sets control texts, each waited for until painted."""
        ops = ["set:%d:%s" % pair for pair in pairs]
        self.time(1, *(ops + ops[-1:]))

    def click(self, rect):
        """Clicks inside rect. Two clicks on one spot within the double-click
        time are a double click, which a list box does not take as a change
        of selection, so a click never lands where the one before it did."""
        x, y = (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2
        if (x, y) == self.last_click:
            x += 8 if x + 8 < rect[2] else -8
        self.last_click = (x, y)
        xdotool("mousemove", x, y, "click", "1")

    def click_field(self, field_id):
        self.click(self.state()["fields"][str(field_id)]["rect"])

    def list_rects(self):
        return {i: self.state()["lists"][str(i)]["rect"] for i in LISTS}

    def type(self, text, delay_ms=40):
        xdotool("type", "--delay", delay_ms, text)

    def key(self, *keys):
        xdotool("key", "--delay", "60", *keys)

    def keys_handled(self, field_id):
        """Presses Tab and waits for the focus to leave the field: keys are
        handled in the order they were typed, so every key before the Tab
        has been handled by then."""
        self.key("Tab")
        self.settled(lambda s: s["focus"] not in (field_id, 0), "the Tab after the keys")

    def close(self):
        """The program's own close command, as its window's close box sends it."""
        self.probe("post", self.caption, WM_COMMAND, IDC_CLOSE)

    def exit_code(self, timeout=20):
        return self.process.wait(timeout=timeout)

    def alive(self):
        return self.process.poll() is None

    def end(self):
        """Ends a program a test left open, through its own close command."""
        if self.alive():
            self.close()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def crop(shot, rect):
    """The pixels of a screen rectangle [left, top, right, bottom]."""
    width, _, pixels = shot
    left, top, right, bottom = rect
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3]
                    for y in range(top, bottom))


def shown_lists(rects):
    """What each of the four lists shows on the screen: its whole rectangle,
    frame and scroll bars included, so that a list caught half painted, with
    bars that do not belong to its lines, or of another height shows."""
    shot = screenshot()
    return {i: crop(shot, rects[i]) for i in LISTS}


def type_watched(program, field_id, keys, final_text, rects, delay_ms):
    """Presses keys (xdotool key names) through the X server into a field
    while screenshots are taken.

    Returns (milliseconds from the last key until the field showed final_text
    and the window had painted, the screenshots' list pictures). The last key
    is pressed by an xdotool of its own, and the clock starts before that one
    is started, so the figure errs on the long side by xdotool's start.
    """
    program.click_field(field_id)
    awaiting = program.prober.start("await", program.caption, field_id, final_text, 60000)
    if awaiting.stdout.readline().strip() != b"ready":
        raise AssertionError("probe await: " + awaiting.stderr.read().decode())
    shots, done = [], threading.Event()

    def watch():
        while not done.is_set():
            shots.append(shown_lists(rects))

    watchers = [threading.Thread(target=watch) for _ in range(3)]
    for w in watchers:
        w.start()
    try:
        # xdotool waits half a delay after each press and each release, so
        # the last key follows one delay after the one before it.
        if len(keys) > 1:
            xdotool("key", "--delay", delay_ms, *keys[:-1])
        last_key = time.time_ns()
        xdotool("key", keys[-1])
        out, err = awaiting.communicate(timeout=120)
        if awaiting.returncode != 0:
            raise AssertionError("probe await: " + err.decode())
        final = int(out.split()[0])
        # A few more pictures of the settled window.
        settled = len(shots) + 3
        wait_for("pictures of the settled window", lambda: len(shots) >= settled)
    finally:
        done.set()
        for w in watchers:
            w.join()
    return (final - last_key) / 1e6, shots

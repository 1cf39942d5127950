"""booksearch.exe under Wine on a private X server, for the typing test and
the window benchmark: the desktop (Xvfb and a Wine prefix), the program, the
probes that read and time its window from outside, typing through the X
server and screenshots of its lists.

Everything started here is stopped by its PID, and the prefix by its own
wineserver.
"""
import json
import os
import re
import subprocess
import threading
import time

IDC_TERM1, IDC_TERM2, IDC_TERM3 = 1002, 1003, 1004
IDC_HITS1, IDC_HITS2, IDC_HITS3 = 1005, 1006, 1007
IDC_RESULTS, IDC_DISTANCE = 1008, 1009
LISTS = (IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS)
WM_COMMAND = 0x0111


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


class Desktop:
    """One Xvfb and one Wine prefix."""

    def __init__(self, prefix, screen="1280x1024x24"):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    raise RuntimeError("Xvfb did not start")
                number += c
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": ":" + number.decode().strip(),
            "WINEPREFIX": prefix,
            "WINEDEBUG": "-all",
            "LC_ALL": "C.UTF-8",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",  # no installer dialogs
        })
        try:
            fresh = not os.path.isdir(prefix)
            self.run(["wineboot", "-i"], timeout=300)
            if fresh:
                # Unmanaged X11 windows: no window manager to wait for.
                self.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                          "/d", "N", "/f"])
        except BaseException:
            self.close()
            raise

    def run(self, command, timeout=120):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if result.returncode != 0:
            raise AssertionError("%s failed (%d): %s" % (command, result.returncode,
                                                          result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8")

    def xdotool(self, *args):
        self.run(["xdotool"] + [str(a) for a in args])

    def screenshot(self):
        """The whole screen as (width, height, RGB bytes)."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, check=True, timeout=60).stdout
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        width, height = int(match.group(1)), int(match.group(2))
        return width, height, data[match.end():]

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        self.xvfb.terminate()
        self.xvfb.wait(timeout=10)


def crop(shot, rect):
    """The pixels of a screen rectangle [left, top, right, bottom]."""
    width, _, pixels = shot
    left, top, right, bottom = rect
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3]
                    for y in range(top, bottom))


class Program:
    """booksearch.exe, with probe.exe (state) and paint_probe.exe (timing)."""

    def __init__(self, desktop, exe, probe, paint_probe, caption, args=()):
        self.desktop, self.probe_exe, self.paint_probe_exe = desktop, probe, paint_probe
        self.caption = caption
        self.process = subprocess.Popen(["wine", exe] + list(args), env=desktop.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The X server's view first: a probe started while the program itself
        # is still starting can hang in Wine.
        pattern = re.compile(r'^\s*0x[0-9a-f]+ "%s": \(' % re.escape(caption), re.M)
        wait_for("the window on the X server", lambda: pattern.search(
            desktop.run(["xwininfo", "-root", "-tree"])), timeout=120)
        self.rect = json.loads(self.probe("wait", caption, 30000))

    def probe(self, *args):
        return self.desktop.run(["wine", self.probe_exe] + [str(a) for a in args])

    def state(self):
        return json.loads(self.probe("state", self.caption))

    def time(self, reps, *ops):
        """paint_probe's (handled, painted) microseconds of the last op."""
        out = self.desktop.run(["wine", self.paint_probe_exe, "time", self.caption, str(reps)] +
                               list(ops), timeout=600)
        return [tuple(float(x) for x in line.split()) for line in out.split("\n") if line.strip()]

    def set(self, *pairs):
        """Sets control texts, each waited for until painted."""
        ops = ["set:%d:%s" % pair for pair in pairs]
        self.time(1, *(ops + ops[-1:]))

    def click_field(self, field_id):
        left, top, right, bottom = self.state()["fields"][str(field_id)]["rect"]
        self.desktop.xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")

    def list_rects(self):
        return {i: self.state()["lists"][str(i)]["rect"] for i in LISTS}

    def end(self):
        if self.process.poll() is None:
            self.probe("post", self.caption, WM_COMMAND, 1001)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def shown_lists(program, rects):
    """What each of the four lists shows on the screen: its whole rectangle,
    frame and scroll bars included, so that a list caught half drawn, with
    bars that do not belong to its lines, or of another height shows."""
    shot = program.desktop.screenshot()
    return {i: crop(shot, rects[i]) for i in LISTS}


def whole_states(program, field_id, text):
    """The pictures of the four lists after each prefix of text (and the empty
    field) was set and painted: the only pictures typing text may show."""
    rects = program.list_rects()
    valid = {i: set() for i in LISTS}
    for n in range(len(text) + 1):
        program.set((field_id, text[:n]))
        for i, pixels in shown_lists(program, rects).items():
            valid[i].add(pixels)
    program.set((field_id, ""))
    return rects, valid


def type_watched(program, field_id, text, rects, delay_ms=30):
    """Types text through the X server while screenshots are taken.

    Returns (milliseconds from the last key until the field showed text and
    the window had painted, the screenshots' list pictures). The last key is
    typed by an xdotool of its own, and the clock starts before that one is
    started, so the figure errs on the long side by xdotool's start.
    """
    program.click_field(field_id)
    awaiting = subprocess.Popen(
        ["wine", program.paint_probe_exe, "await", program.caption, str(field_id), text, "60000"],
        env=program.desktop.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if awaiting.stdout.readline().strip() != b"ready":
        raise AssertionError("paint_probe await: " + awaiting.stderr.read().decode())
    shots, done = [], threading.Event()

    def watch():
        while not done.is_set():
            shots.append(shown_lists(program, rects))

    watchers = [threading.Thread(target=watch) for _ in range(3)]
    for w in watchers:
        w.start()
    try:
        # xdotool waits half a delay after each press and each release, so
        # the last key follows one delay after the one before it.
        program.desktop.xdotool("type", "--delay", delay_ms, text[:-1])
        last_key = time.time_ns()
        program.desktop.xdotool("type", text[-1])
        out, err = awaiting.communicate(timeout=120)
        if awaiting.returncode != 0:
            raise AssertionError("paint_probe await: " + err.decode())
        final = int(out.split()[0])
        # A few more pictures of the settled window.
        settled = len(shots) + 3
        wait_for("pictures of the settled window", lambda: len(shots) >= settled)
    finally:
        done.set()
        for w in watchers:
            w.join()
    return (final - last_key) / 1e6, shots

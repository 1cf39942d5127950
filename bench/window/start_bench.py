#!/usr/bin/env python3
"""The window's start under Wine: two builds of booksearch.exe with the same
book (before and after a change), started in turn, each timed from its
start to its window on the X server with the caption, and the probe's view
of the window; then closed through its own close command.

  scripts/wine-run.sh --exec python3 start_bench.py --probe probe.exe
      --caption caption.txt [--runs 20] BEFORE.exe AFTER.exe

Prints the median and p95 of each, and AFTER's median over BEFORE's.
"""
import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
import window_session as ws  # noqa: E402


def started(exe, probe, caption):
    """Milliseconds from the start to the window on the X server."""
    name = re.escape(os.path.basename(exe))
    pattern = re.compile(r'^\s*0x[0-9a-f]+ "%s": \("%s" "%s"\)' % (re.escape(caption), name, name),
                         re.M)
    start = time.monotonic()
    process = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not pattern.search(ws.run(["xwininfo", "-root", "-tree"])):
        if time.monotonic() - start > 120:
            raise AssertionError("no window of %s" % exe)
    ms = (time.monotonic() - start) * 1000
    probe("wait", caption, 30000)
    probe("post", caption, ws.WM_COMMAND, ws.IDC_CLOSE)
    process.wait(timeout=30)
    return ms


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--caption", required=True)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("exes", nargs=2)
    args = parser.parse_args()
    ws.require("start_bench")
    probe = ws.Probe(os.path.abspath(args.probe))
    caption = ws.read_caption(args.caption)
    times = {exe: [] for exe in args.exes}
    for run in range(args.runs):
        for exe in args.exes if run % 2 == 0 else args.exes[::-1]:
            times[exe].append(started(os.path.abspath(exe), probe, caption))
    medians = []
    for exe in args.exes:
        ordered = sorted(times[exe])
        medians.append(ordered[len(ordered) // 2])
        print("%s: %d starts, to the window median %.1f ms, p95 %.1f ms" % (
            exe, len(ordered), medians[-1], ordered[-(-len(ordered) * 95 // 100) - 1]))
    print("after / before, median: %.3fx" % (medians[1] / medians[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

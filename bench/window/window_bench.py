#!/usr/bin/env python3
"""The whole keystroke in the real program: booksearch.exe under Wine on its
own X server, timed from outside by probe.exe, and twenty characters typed
through the X server (tests/e2e/window_session.py, shared with the tests).

  WINE_RUN_PREFIX=WINEPREFIX scripts/wine-run.sh --exec
      python3 window_bench.py --book NAME --exe booksearch.exe --probe probe.exe
      --caption caption.txt --terms terms.json [--reps 25]

terms.json is what window_bench_terms prints for the book. Prints one table
row per case: median, p95 and max of "handled" (the message returned) and
"painted" (the repaint it caused done), in milliseconds; then the typing
run. The exit code is 1 when typing lost or reordered a key, when the lists
ended in a state other than the one the text gives, or when a screenshot
showed a list in a state that is no whole state of the typing.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
import window_session as ws  # noqa: E402


def percentile(values, p):
    """Nearest rank."""
    ordered = sorted(values)
    return ordered[max(0, -(-len(ordered) * p // 100) - 1)]


def row(book, case, samples):
    handled = [h / 1000 for h, _ in samples]
    painted = [p / 1000 for _, p in samples]
    cells = []
    for values in (handled, painted):
        cells += ["%.1f" % percentile(values, 50), "%.1f" % percentile(values, 95),
                  "%.1f" % max(values)]
    print("| %s | %s | %d | %s |" % (book, case, len(samples), " | ".join(cells)), flush=True)
    return percentile(painted, 95)


def cases(t):
    """(name, scene ops, per-repetition ops ending in the timed one)."""
    f1, f2, f3, d = ws.IDC_TERM1, ws.IDC_TERM2, ws.IDC_TERM3, ws.IDC_DISTANCE
    p0, p1 = t["partners"]
    dist = str(t["distance"])
    alone = [(f2, ""), (f3, ""), (d, "1")]
    partners = [(f2, p0), (f3, p1)]
    s = "set:%d:%s"
    return [
        ("floor: distance 2 to 1, no term in use (no list filled)", alone + [(f1, "")],
         [s % (d, "2"), s % (d, "1")]),
        ("one-letter prefix `%s` (101 lines)" % t["prefix1"], alone,
         [s % (f1, ""), s % (f1, t["prefix1"])]),
        ("star term `%s`, whole block, up to 100 hits" % t["star"], alone,
         [s % (f1, ""), s % (f1, t["star"])]),
        ("the same beside `%s`, `%s`, distance 99" % (p0, p1), partners + [(d, "99")],
         [s % (f1, ""), s % (f1, t["star"])]),
        ("the same at distance %s (most range lines)" % dist, partners + [(d, dist)],
         [s % (f1, ""), s % (f1, t["star"])]),
        ("emptying a field of 101 lines beside them", partners + [(d, dist)],
         [s % (f1, t["prefix1"]), s % (f1, "")]),
        ("click on word line %d of `%s` beside them" % (t["clickLine"], t["star"]),
         partners + [(d, dist)],
         [s % (f1, t["star"]), "click:%d:%d" % (ws.IDC_HITS1, t["clickLine"])]),
        ("distance 99 to %s, three terms in use" % dist, partners + [(f1, t["star"])],
         [s % (d, "99"), s % (d, dist)]),
    ]


def typing(program, t, runs=5):
    """Twenty letters typed into the first field beside the partners at the
    distance of most range lines: the time from the last key, and the checks."""
    p0, p1 = t["partners"]
    program.set((ws.IDC_TERM2, p0), (ws.IDC_TERM3, p1), (ws.IDC_DISTANCE, str(t["distance"])))
    text = t["typing"]
    program.click_field(ws.IDC_TERM1)
    rects, valid = ws.whole_states(program, ws.IDC_TERM1, text)
    program.set((ws.IDC_TERM1, text))
    expected = program.state()
    failures, times, pictures = [], [], 0
    for run in range(runs):
        program.set((ws.IDC_TERM1, ""))
        ms, shots = ws.type_watched(program, ws.IDC_TERM1, text, rects)
        times.append(ms)
        pictures += len(shots)
        state = program.state()
        shown = state["fields"][str(ws.IDC_TERM1)]["text"]
        if shown != text:
            failures.append("run %d: the field shows %r" % (run, shown))
        for i in ws.LISTS:
            if state["lists"][str(i)] != expected["lists"][str(i)]:
                failures.append("run %d: list %d differs from its state after WM_SETTEXT" %
                                (run, i))
        for n, shot in enumerate(shots):
            for i in ws.LISTS:
                if shot[i] not in valid[i]:
                    failures.append("run %d: screenshot %d shows list %d in no whole state" %
                                    (run, n, i))
    return text, times, pictures, failures


def main():
    parser = argparse.ArgumentParser()
    for name in ("book", "exe", "probe", "caption", "terms"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--reps", type=int, default=25)
    parser.add_argument("--typing-runs", type=int, default=5)
    args = parser.parse_args()
    with open(args.terms, encoding="utf-8") as f:
        terms = json.load(f)
    ws.require("window_bench")
    status = 0
    program = ws.Program(os.path.abspath(args.exe), ws.Probe(os.path.abspath(args.probe)),
                         ws.read_caption(args.caption))
    try:
        print("| book | case | n | handled median | p95 | max | painted median | p95 | max |")
        print("|---|---|---|---|---|---|---|---|---|", flush=True)
        worst = 0.0
        for name, scene, ops in cases(terms):
            program.set(*scene)
            p95 = row(args.book, name, program.time(args.reps, *ops))
            if not name.startswith("floor"):
                worst = max(worst, p95)
        print("worst p95 painted: %.1f ms (%s)" % (worst, "under 16 ms" if worst < 16
                                                    else "NOT under 16 ms"), flush=True)
        if worst >= 16:
            status = 1
        text, times, pictures, failures = typing(program, terms, args.typing_runs)
        print("typing `%s` (%d letters, 30 ms apart), %d runs: last key to final state "
              "median %.1f ms, max %.1f ms; %d screenshots checked; %s" % (
                  text, len(text), len(times), sorted(times)[len(times) // 2], max(times),
                  pictures, "no key lost, no list out of a whole state" if not failures
                  else "FAILED"), flush=True)
        for failure in failures:
            print("  " + failure)
        if failures:
            status = 1
    finally:
        program.end()
    return status


if __name__ == "__main__":
    sys.exit(main())

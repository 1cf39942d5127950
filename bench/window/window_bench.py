#!/usr/bin/env python3
"""The whole keystroke in the real program: booksearch.exe under Wine on its
own X server, timed from outside by probe.exe, beside the floor program
(window_floor.exe) making the same list changes, and letters typed through
the X server into both.

  WINE_RUN_PREFIX=WINEPREFIX WINE_RUN_SCREEN=1280x1800x24 scripts/wine-run.sh --exec
      python3 window_bench.py --book NAME --exe booksearch.exe --probe probe.exe
      --floor window_floor.exe --caption caption.txt --terms terms.json --work DIR
      [--reps 25] [--typing-runs 5]

terms.json is what window_bench_terms prints for the book. First every case
is run once in booksearch.exe and the four lists are read after each step:
those states are what the floor shows for the same field texts. Then each
case is timed in both programs, one repetition in the floor and one in the
program in turn, and so are the typing runs. Prints one table row per case and
program: median, p95 and max of "handled" (the message returned) and
"painted" (the repaint it caused done), in milliseconds, and the program's
p95 painted over the floor's; then the typing runs (their times beside the
floor's, for reading: too noisy to judge by). The exit code is 1 when a case
misses its target, when typing lost or reordered a key, when the lists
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


def row(book, program, case, samples, floor_p95=None):
    handled = [h / 1000 for h, _ in samples]
    painted = [p / 1000 for _, p in samples]
    cells = []
    for values in (handled, painted):
        cells += ["%.1f" % percentile(values, 50), "%.1f" % percentile(values, 95),
                  "%.1f" % max(values)]
    p95 = percentile(painted, 95)
    ratio = "%.2fx" % (p95 / floor_p95) if floor_p95 else ""
    print("| %s | %s | %s | %d | %s | %s |" % (book, case, program, len(samples),
                                             " | ".join(cells), ratio), flush=True)
    return p95


WM_APP = 0x8000
FLOOR_CAPTION = "booksearch floor"
FLOOR_TOP = 900
TYPING_SETS = 1000  # the floor's sets of the typing runs are numbered from here


def list_state(state, i):
    l = state["lists"][str(i)]
    return l["lines"], l["sel"], l["extent"]


def field_of(op, state):
    """The field an op changed and its text after it."""
    kind, ident, rest = op.split(":", 2)
    field = int(ident) if kind == "set" else int(ident) - 3
    return field, state["fields"][str(field)]["text"]


def capture(program, steps):
    """Runs each op once in booksearch.exe; the lists after it, by the field
    text it left: {(field, text): state}. Later steps win."""
    states = {}
    for op in steps:
        program.time(1, op)
        state = program.state()
        states[field_of(op, state)] = state
    return states


def write_states(path, sets):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for n, states in enumerate(sets):
            f.write("set %d\n" % n)
            for (field, text), state in states.items():
                f.write("state %d %s\n" % (field, text))
                for i in ws.LISTS:
                    lines, sel, extent = list_state(state, i)
                    f.write("list %d %d %d %d\n" % (i, sel, extent, len(lines)))
                    for line in lines:
                        f.write(line + "\n")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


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


def typing_runs(t):
    """(name, text the field ends with, keys, the field's texts on the way,
    delay between letters in ms). Appending: the longest word of letters,
    whose last keys find nothing. Over the whole text: each letter replaces
    the field's text (shift+Home selects it), so every letter gives more
    than 100 hit lines."""
    runs = []
    for delay in (30, 120):
        text = t["typing"]
        runs.append(("appending `%s`" % text, text, list(text),
                     [text[:n] for n in range(len(text) + 1)], delay))
    for delay in (30, 120):
        letters = t["letters"]
        keys = []
        for c in letters:
            keys += ["shift+Home", c]
        runs.append(("each letter over the text, `%s`" % letters, letters[-1], keys,
                     [""] + list(letters), delay))
    return runs


def prepare_typing(program, t):
    """The scene, and per run the states of each text on the way."""
    p0, p1 = t["partners"]
    scene = [(ws.IDC_TERM2, p0), (ws.IDC_TERM3, p1), (ws.IDC_DISTANCE, str(t["distance"]))]
    program.set(*scene)
    prepared = []
    for name, final, keys, texts, delay in typing_runs(t):
        rects, valid = program.list_rects(), {i: set() for i in ws.LISTS}
        states = {}
        for text in dict.fromkeys(texts):
            program.set((ws.IDC_TERM1, text))
            for i, pixels in ws.shown_lists(rects).items():
                valid[i].add(pixels)
            states[(ws.IDC_TERM1, text)] = program.state()
        prepared.append((name, final, keys, delay, rects, valid, states))
    program.set((ws.IDC_TERM1, ""))
    return scene, prepared


def typing_run(program, keys, final, rects, delay, expected, valid, run, floor):
    """One typing run: the time from the last key, the screenshots taken and
    what the checks found (booksearch.exe only: the floor's screenshots are
    not read)."""
    failures = []
    program.set((ws.IDC_TERM1, ""))
    ms, shots = ws.type_watched(program, ws.IDC_TERM1, keys, final, rects, delay)
    state = program.state()
    if state["fields"]["1002"]["text"] != final:
        failures.append("run %d: the field shows %r" % (run, state["fields"]["1002"]["text"]))
    for i in ws.LISTS:
        if list_state(state, i) != list_state(expected, i):
            failures.append("run %d: list %d differs from its state after WM_SETTEXT" % (run, i))
        if state["lists"][str(i)]["rect"] != expected["lists"][str(i)]["rect"] and not floor:
            failures.append("run %d: list %d stands at %s, not %s" % (
                run, i, state["lists"][str(i)]["rect"], expected["lists"][str(i)]["rect"]))
    if not floor:
        for k, shot in enumerate(shots):
            for i in ws.LISTS:
                if shot[i] not in valid[i]:
                    failures.append("run %d: screenshot %d shows list %d in no whole state" %
                                    (run, k, i))
    return ms, len(shots), failures


def typing(program, floor, scene, prepared, runs):
    """Each prepared typing run, runs times in each program, the floor's run
    and the program's in turn: (name, delay, program's times, screenshots,
    failures, floor's times)."""
    results = []
    for n, (name, final, keys, delay, rects, valid, states) in enumerate(prepared):
        ops = ["set:%d:%s" % pair for pair in scene]
        program.time(1, *(ops + ops[-1:]))
        floor_ops = ["msg:%d:%d" % (WM_APP, TYPING_SETS + n)] + ops
        floor.time(1, *(floor_ops + floor_ops[-1:]))
        floor_rects = floor.list_rects()
        expected = states[(ws.IDC_TERM1, final)]
        failures, times, floor_times, pictures = [], [], [], 0
        for run in range(runs):
            ms, _, floor_failures = typing_run(floor, keys, final, floor_rects, delay, expected,
                                               valid, run, True)
            floor_times.append(ms)
            failures += ["floor " + f for f in floor_failures]
            ms, shots, run_failures = typing_run(program, keys, final, rects, delay, expected,
                                                 valid, run, False)
            times.append(ms)
            pictures += shots
            failures += run_failures
        results.append((name, delay, times, pictures, failures, floor_times))
    return results


def main():
    parser = argparse.ArgumentParser()
    for name in ("book", "exe", "probe", "floor", "caption", "terms", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--reps", type=int, default=25)
    parser.add_argument("--typing-runs", type=int, default=5)
    args = parser.parse_args()
    with open(args.terms, encoding="utf-8") as f:
        terms = json.load(f)
    ws.require("window_bench")
    os.makedirs(args.work, exist_ok=True)
    probe = ws.Probe(os.path.abspath(args.probe))
    status = 0
    program = floor = None
    try:
        program = ws.Program(os.path.abspath(args.exe), probe, ws.read_caption(args.caption))
        # The states the floor is to show, from booksearch.exe itself.
        all_cases = cases(terms)
        sets = []
        for name, scene, ops in all_cases:
            sets.append(capture(program, ["set:%d:%s" % pair for pair in scene] + ops))
        typing_scene, prepared = prepare_typing(program, terms)
        sets += [{}] * (TYPING_SETS - len(sets))
        sets += [p[6] for p in prepared]
        states_file = os.path.join(args.work, "floor-states-%s.txt" % args.book)
        write_states(states_file, sets)
        # The floor's window stands below the program's, on a screen tall
        # enough for both (WINE_RUN_SCREEN).
        floor = ws.Program(os.path.abspath(args.floor), probe, FLOOR_CAPTION,
                           args=[windows_path(args.exe), windows_path(states_file),
                                 FLOOR_CAPTION, str(FLOOR_TOP)], top=FLOOR_TOP)
        print("| book | case | program | n | handled median | p95 | max | painted median | "
              "p95 | max | p95 / floor's |")
        print("|---|---|---|---|---|---|---|---|---|---|---|", flush=True)
        ratios = []
        for n, (name, scene, ops) in enumerate(all_cases):
            pick = "msg:%d:%d" % (WM_APP, n)
            scene_ops = ["set:%d:%s" % pair for pair in scene]
            floor.time(1, *([pick] + scene_ops + scene_ops[-1:]))
            program.set(*scene)
            # Repetitions in turn, floor and program, so that the machine's
            # load falls on both alike.
            floor_samples, samples = [], []
            for _ in range(args.reps):
                floor_samples += floor.time(1, pick, *ops)
                samples += program.time(1, *ops)
            floor_p95 = row(args.book, "floor", name, floor_samples)
            p95 = row(args.book, "booksearch", name, samples, floor_p95)
            ratios.append((p95 / floor_p95, name))
        for ratio, name in ratios:
            target = 2.0 if name.startswith("floor") else 1.25
            if ratio > target:
                print("MISSED: %s: %.2fx the floor's p95 (target %.2fx)" % (name, ratio, target))
                status = 1
        for name, delay, times, pictures, failures, floor_times in typing(
                program, floor, typing_scene, prepared, args.typing_runs):
            median = sorted(times)[len(times) // 2]
            floor_median = sorted(floor_times)[len(floor_times) // 2]
            print("typing %s, %d ms apart, %d runs: last key to final state median %.1f ms, "
                  "max %.1f ms; floor median %.1f ms, max %.1f ms: %.2fx; %d screenshots checked; "
                  "%s" % (name, delay, len(times), median, max(times), floor_median,
                          max(floor_times), median / floor_median, pictures,
                          "no key lost, no list out of a whole state" if not failures
                          else "FAILED"), flush=True)
            for failure in failures:
                print("  " + failure)
            if failures:
                status = 1
            # The time from the last key is not held to a target: it is mostly
            # xdotool's start and Wine's handling of the X events, and it did
            # not tell a program slowed by some 20 ms a search from the program
            # (bench/README.md). The checks above are what typing must pass.
        print("load average: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    finally:
        for p in (floor, program):
            if p is not None:
                p.end()
    return status


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Side-by-side table of a booksearch_bench run.

Reads the output of booksearch_bench --benchmark_format=json (a file, or
standard input) and prints, per book and operation, our time, the FTS5
peer's time and how many times faster we are, and for the scans their ratio
to the byte-sum floor of the block. Then it checks the targets: every prefix search, hit-line,
combination and listing operation at least 10 times faster than the peer,
every full star scan within 3 times the byte-sum floor, the worst
keystroke's engine work under 1 ms. Exit code 1 if a target is missed.

With repetitions the median is used.
"""
import argparse
import json
import sys


def fmt(ns):
    if ns is None:
        return "-"
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} us"
    return f"{ns:.0f} ns"


def load(stream):
    data = json.load(stream)
    times = {}
    labels = {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        t = b["real_time"] * scale
        if b.get("run_type") == "aggregate" or name not in times:
            times[name] = t
        if b.get("label"):
            labels[name] = b["label"]
    return data.get("context", {}), times, labels


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("json", nargs="?", help="benchmark output (default: standard input)")
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    args = parser.parse_args()
    with (open(args.json) if args.json else sys.stdin) as f:
        context, times, labels = load(f)

    rows = []  # book, operation
    for name in times:
        side, book, op = name.split("/", 2)
        if side in ("ours", "fts5") and (book, op) not in rows:
            rows.append((book, op))

    header = ["book", "operation", "ours", "fts5", "fts5/ours", "vs floor", "term"]
    table = []
    failures = []
    for book, op in rows:
        ours = times.get(f"ours/{book}/{op}")
        peer = times.get(f"fts5/{book}/{op}")
        floor = times.get(f"floor/{book}/wordindex_bytesum")
        wide = times.get(f"floor/{book}/wordindex_bytesum_sse2")
        ratio = peer / ours if ours and peer else None
        vs_floor = ""
        if op.startswith("search/star") and ours and floor:
            vs_floor = f"{ours / floor:.2f}x"
            if wide:
                vs_floor += f"; sse2 {ours / wide:.1f}x"
        label = labels.get(f"ours/{book}/{op}", "")
        shown = "-" if not ratio else f"{ratio:.2f}x" if ratio < 1 else (
            f"{ratio:.1f}x" if ratio < 10 else f"{ratio:.0f}x")
        table.append([book, op, fmt(ours), fmt(peer), shown, vs_floor, label])

        faster_needed = (op.startswith("search/prefix") or op.startswith("hitlines")
                         or op.startswith("combine") or op.startswith("listing"))
        if faster_needed and ours and peer and peer < 10 * ours:
            failures.append(f"{book}/{op}: only {ratio:.1f}x faster than the peer")
        full_scan = op in ("search/star_2codes_none", "search/star_3codes_none",
                           "search/star_2codes_full")
        if full_scan and ours and floor and ours > 3 * floor:
            failures.append(f"{book}/{op}: {ours / floor:.1f}x the byte-sum floor")
        if op.startswith("keystroke/") and ours and ours > 1e6:
            failures.append(f"{book}/{op}: {fmt(ours)} of engine work")

    floors = [[n.split("/")[1], n.split("/")[2], fmt(t)] for n, t in times.items()
              if n.startswith("floor/")]

    if args.markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for r in table:
            print("| " + " | ".join(c.replace("|", "\\|") for c in r) + " |")
        print()
        print("| book | floor | time |")
        print("|---|---|---|")
        for f in floors:
            print("| " + " | ".join(f) + " |")
    else:
        widths = [max(len(str(r[i])) for r in table + [header]) for i in range(len(header))]
        for r in [header] + table:
            print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
        print()
        for f in floors:
            print(f"floor {f[0]}/{f[1]}: {f[2]}")
    cpu = context.get("host_name", "")
    if context:
        print(f"\n{context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz"
              f" ({cpu}); library built {context.get('library_build_type', '?')}")
    if failures:
        print("\nTargets missed:")
        for f in failures:
            print("  " + f)
        return 1
    print("\nAll targets met: prefix searches, hit lines, combinations and listings at least 10x"
          " faster than FTS5; full star scans within 3x the byte-sum floor; worst keystroke"
          " under 1 ms.")
    return 0


if __name__ == "__main__":
    sys.exit(main())

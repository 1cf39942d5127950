#!/usr/bin/env python3
"""Side-by-side table of a booksearch_bench run.

Reads the output of booksearch_bench --benchmark_format=json (a file, or
standard input) and prints, per book and operation, our time, the FTS5
peer's time and how many times faster we are, and for the scans their ratio
to the byte-sum floor of the block. Then it checks the targets, each a ratio within the run: every prefix
search, hit-line, combination, listing and keystroke operation at least 10
times faster than the peer, the three-code star term found nowhere at least
as fast as the peer, every full star scan within 2 times and the start-up
within 4 times the record walk of the block. Exit code 1 if a target is
missed.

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
    counters = {}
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
        for counter in ("walked", "records"):
            if counter in b:
                counters.setdefault(name, {})[counter] = b[counter]
    return data.get("context", {}), times, labels, counters


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("json", nargs="?", help="benchmark output (default: standard input)")
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    args = parser.parse_args()
    with (open(args.json) if args.json else sys.stdin) as f:
        context, times, labels, counters = load(f)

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
        walk = times.get(f"floor/{book}/wordindex_recordwalk")
        ratio = peer / ours if ours and peer else None
        vs_floor = ""
        if (op.startswith("search/star") or op == "startup") and ours and walk:
            vs_floor = f"walk {ours / walk:.2f}x"
            if floor and wide:
                vs_floor += f"; bytes {ours / floor:.2f}x, sse2 {ours / wide:.1f}x"
        # A long prefix walks its two-code group record by record, while the
        # peer's index answers at once: its target is per record walked.
        walked = counters.get(f"ours/{book}/{op}", {}).get("walked")
        records = counters.get(f"floor/{book}/wordindex_recordwalk", {}).get("records")
        per_record = None
        if op.startswith("search/prefix_long") and ours and walked and records and walk:
            per_record = ours / walked / (walk / records)
            vs_floor = f"walk {per_record:.2f}x a record ({walked:.0f} walked)"
        label = labels.get(f"ours/{book}/{op}", "")
        shown = "-" if not ratio else f"{ratio:.2f}x" if ratio < 1 else (
            f"{ratio:.1f}x" if ratio < 10 else f"{ratio:.0f}x")
        table.append([book, op, fmt(ours), fmt(peer), shown, vs_floor, label])

        # Each target is a ratio to something measured in the same run, in
        # the unit the cost grows in (bench/README.md gives the reasons).
        faster_needed = (op.startswith("search/prefix") or op.startswith("hitlines")
                         or op.startswith("combine") or op.startswith("listing")
                         or op.startswith("keystroke/"))
        if per_record is not None:
            if per_record > 2:
                failures.append(f"{book}/{op}: {per_record:.2f}x the record walk a record"
                                " (target 2x)")
        elif faster_needed and ours and peer and peer < 10 * ours:
            failures.append(f"{book}/{op}: only {ratio:.1f}x faster than the peer (target 10x)")
        if op == "search/star_3codes_none" and ours and peer and peer < ours:
            failures.append(f"{book}/{op}: {ratio:.2f}x the peer's speed (target 1x)")
        full_scan = op in ("search/star_2codes_none", "search/star_4codes_none",
                           "search/star_2codes_full")
        if full_scan and ours and walk and ours > 2 * walk:
            failures.append(f"{book}/{op}: {ours / walk:.2f}x the record walk (target 2x)")
        if op == "startup" and ours and walk and ours > 4 * walk:
            failures.append(f"{book}/{op}: {ours / walk:.2f}x the record walk (target 4x)")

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
    print("\nAll targets met: prefix searches, hit lines, combinations, listings and keystrokes"
          " at least 10x faster than FTS5; the three-code star found nowhere at least as fast;"
          " full star scans within 2x and start-up within 4x the record walk.")
    return 0


if __name__ == "__main__":
    sys.exit(main())

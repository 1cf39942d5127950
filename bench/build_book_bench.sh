#!/usr/bin/env bash
# scripts/build-book.sh timed end to end, as a user runs it: a first book
# into an empty build tree (what is the same for every book built there),
# then a second book into the same tree. RUNS rounds, each with a tree of
# its own; prints the median of each step and of the whole for both books.
#   bench/build_book_bench.sh FIRST.pdf SECOND.pdf [RUNS]
# bookindex is built first (build/book-tools), as a user's first run does,
# and not timed; the trees and books go to build/bench-book/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: bench/build_book_bench.sh FIRST.pdf SECOND.pdf [RUNS]" >&2; exit 2; }
first=$1 second=$2 runs=${3:-5}
work=$root/build/bench-book
rm -rf -- "$work"
mkdir -p -- "$work"
# Sets up and builds bookindex: what every later run finds done.
BUILD_BOOK_TREE=$work/warm "$root/scripts/build-book.sh" "$first" --out "$work/warm-book" >/dev/null 2>&1
rm -rf -- "$work/warm" "$work/warm-book"

for run in $(seq "$runs"); do
  for which in first second; do
    pdf=${!which}
    times=$work/$which-$run.times
    began=${EPOCHREALTIME/./}
    BUILD_BOOK_TIMES=$times BUILD_BOOK_TREE=$work/tree-$run "$root/scripts/build-book.sh" "$pdf" \
      --out "$work/$which-$run" >"$work/$which-$run.log" 2>&1 || {
      echo "build_book_bench: $pdf failed: $(tail -5 "$work/$which-$run.log")" >&2
      exit 1
    }
    echo "total $((${EPOCHREALTIME/./} - began))" >>"$times"
  done
done

python3 - "$work" "$runs" "$first" "$second" <<'PY'
import statistics, sys
work, runs, first, second = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
steps = ["folder", "setup", "bookindex", "configure", "build", "place", "total"]
print("median of %d runs, seconds (share of the whole)" % runs)
print("%-10s %22s %22s" % ("step", "first book", "second book"))
medians = {}
for which in ("first", "second"):
    per = {s: [] for s in steps}
    for run in range(1, runs + 1):
        for line in open("%s/%s-%d.times" % (work, which, run)):
            name, us = line.split()
            per[name].append(int(us) / 1e6)
    medians[which] = {s: statistics.median(v) for s, v in per.items()}
for s in steps:
    cells = []
    for which in ("first", "second"):
        m = medians[which]
        cells.append("%6.2f (%3.0f %%)" % (m[s], 100 * m[s] / m["total"]))
    print("%-10s %22s %22s" % (s, cells[0], cells[1]))
print("first: %s; second: %s" % (first, second))
PY

#!/usr/bin/env bash
# Runs the benchmarks and prints the side-by-side table with SQLite FTS5,
# then the instruction counts of the worst keystroke, the heap check of
# keystrokes, the program's size and memory at start, and the whole
# keystroke in the real program under Wine (bench/window) and in the web
# page in Chromium (web/bench).
#   [BENCH_JOBS=N] scripts/bench.sh [extra booksearch_bench options, e.g. --benchmark_filter=sample]
# Builds in build/bench (native, Release), build/bench-win32 (the program)
# and build/bench-win32-synthetic (the program with the synthetic book); the
# raw results stay in build/bench/bench.json.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# BENCH_JOBS: parallel build jobs (default: one per processor).
jobs=${BENCH_JOBS:-$(nproc)}

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j "$jobs" --target booksearch_bench keystroke_probe \
  keystroke_heap_test booksearch_native_start window_bench_terms synthetic synthetic_page \
  booksearch_page
cmake -S . -B build/bench-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-win32 -j "$jobs" --target booksearch probe window_floor
synthetic=$PWD/build/bench/bench/synthetic
cmake -S . -B build/bench-win32-synthetic -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBOOK_WORDINDEX="$synthetic/wordindex.bin" \
  -DBOOK_CONTENTS="$synthetic/contents.bin" -DBOOK_CAPTION="$synthetic/caption.txt" >/dev/null
cmake --build build/bench-win32-synthetic -j "$jobs" --target booksearch probe window_floor

echo "== check: no heap use in keystrokes"
build/bench/bench/keystroke_heap_test --gtest_brief=1

echo "== benchmarks ($(lscpu | sed -n 's/^Model name: *//p'))"
build/bench/bench/booksearch_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out=build/bench/bench.json \
  --benchmark_out_format=json "$@" >/dev/null
status=0
python3 bench/compare.py build/bench/bench.json || status=$?

echo "== instructions of the worst keystroke (callgrind)"
bench/callgrind.sh build/bench

echo "== size and memory at start"
bench/footprint.sh build/bench-win32 build/bench

echo "== the whole keystroke in booksearch.exe under Wine (bench/window)"
build/bench/bench/window_bench_terms > build/bench-win32-synthetic/terms.json
build/bench/bench/window_bench_terms data/wordindex.bin data/contents.bin \
  > build/bench-win32/terms.json
for book in synthetic sample; do
  if [ $book = synthetic ]; then dir=build/bench-win32-synthetic caption=$synthetic/caption.txt
  else dir=build/bench-win32 caption=data/caption.txt; fi
  # A screen tall enough for the floor program's window below the program's.
  WINE_RUN_PREFIX="$PWD/$dir/wineprefix" WINE_RUN_SCREEN=1280x1800x24 scripts/wine-run.sh --exec \
    python3 bench/window/window_bench.py --book $book --exe $dir/booksearch.exe \
    --probe $dir/tests/e2e/probe.exe --floor $dir/bench/window/window_floor.exe \
    --caption "$caption" --terms $dir/terms.json --work $dir/window-bench || status=1
done
echo "== the whole keystroke in the web page in Chromium (web/bench)"
# Each input at a random point between two frames, as a reader's keys come:
# given just after a frame, a few tenths of a millisecond decide whether an
# input waits for the next frame, and the p95 of either page jumps by one.
node web/bench/page_bench.mjs --book synthetic --page build/bench/bench/synthetic/booksearch.html \
  --terms build/bench-win32-synthetic/terms.json --phase uniform || status=1
node web/bench/page_bench.mjs --book sample --page build/bench/booksearch.html \
  --terms build/bench-win32/terms.json --phase uniform || status=1
exit $status

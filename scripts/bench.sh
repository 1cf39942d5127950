#!/usr/bin/env bash
# Runs the benchmarks and prints the side-by-side table with SQLite FTS5,
# then the instruction counts of the worst keystroke, the heap check of
# keystrokes and the program's size and memory at start.
#   scripts/bench.sh [extra booksearch_bench options, e.g. --benchmark_filter=sample]
# Builds in build/bench (native, Release) and build/bench-win32 (the program);
# the raw results stay in build/bench/bench.json.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j "$jobs" --target booksearch_bench keystroke_probe \
  keystroke_heap_test booksearch_native_start
cmake -S . -B build/bench-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-win32 -j "$jobs" --target booksearch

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
exit $status

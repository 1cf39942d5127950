#!/usr/bin/env bash
# Runs every test: native on Linux, then the 32-bit Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)

echo "== native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs"

# The web page's test ran in the native build: its script and module are not
# instrumented here.
echo "== native tests under the address and undefined-behaviour sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOOKSEARCH_BENCH=OFF -DBOOKSEARCH_WEB_TEST=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== fuzz targets, a short run of each (tests/fuzz/README.md)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKSEARCH_FUZZ=ON \
  -DBOOKSEARCH_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build/fuzz -j "$jobs" --target fuzz_blocks fuzz_terms fuzz_dialog
ctest --test-dir build/fuzz --output-on-failure -L fuzz -j 3

# One at a time: the Wine tests share the build tree's prefix, each on an
# Xvfb of its own (scripts/wine-run.sh).
echo "== 32-bit Windows build and its tests under Wine"
cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake --build build/win32 -j "$jobs"
ctest --test-dir build/win32 --output-on-failure

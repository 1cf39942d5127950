#!/usr/bin/env bash
# Builds the 32-bit Windows program with the sample book and opens its search
# window under Wine. Needs an X display; exits with the program's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/win32 --target booksearch

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "run.sh: built build/win32/booksearch.exe, but no X display is reachable (DISPLAY='${DISPLAY:-}') to open its window" >&2
  exit 2
fi

# On the user's display, in a prefix of its own (scripts/wine-run.sh).
WINE_RUN_DISPLAY="$DISPLAY" WINE_RUN_PREFIX="$PWD/build/wineprefix" \
  exec scripts/wine-run.sh build/win32/booksearch.exe

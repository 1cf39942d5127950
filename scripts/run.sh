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

# A prefix of the project's own, without the installers of Mono and Gecko,
# which the program does not need. The locale gives the ANSI code page 1252
# in which all the program's texts are written.
export WINEPREFIX="$PWD/build/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export LC_ALL=C.UTF-8
exec wine build/win32/booksearch.exe

#!/usr/bin/env bash
# The program's size and its memory at start.
#   bench/footprint.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
# WIN32_BUILD_DIR holds booksearch.exe (the 32-bit Windows build, Release);
# NATIVE_BUILD_DIR the native build with the target booksearch_native_start.
#
# Measured:
#  - the size of booksearch.exe, and of its sections (the two blocks travel
#    in .rsrc);
#  - under Wine: the process's peak working set and private bytes once its
#    dialog is up and idle, read with GetProcessMemoryInfo by memprobe.exe
#    (this file's neighbour, cross-compiled here). Under Wine these figures
#    include Wine's own libraries in the process, so they bound from above
#    what Windows would report;
#  - natively on the stand-in: the peak resident set of the program's own
#    entry (LoadBookData and the dialog), by /usr/bin/time -v, beside that of
#    an empty C++ program.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: bench/footprint.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR" >&2; exit 2; }
exe=$1/booksearch.exe
native=$2/bench/booksearch_native_start
prefix=$(cd "$2" && pwd)/bench/wineprefix
top=$PWD
[ -f "$exe" ] || { echo "footprint.sh: no $exe" >&2; exit 1; }
[ -x "$native" ] || { echo "footprint.sh: no $native" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "booksearch.exe: $(stat -c %s "$exe") bytes"
i686-w64-mingw32-objdump -h "$exe" | awk '$2 ~ /^\./ {print $2, $3}' | while read -r name hex; do
  printf '  %-8s %8d bytes\n' "$name" $((16#$hex))
done

i686-w64-mingw32-g++-posix -O2 -static -o "$work/memprobe.exe" bench/memprobe.cpp -lpsapi
cp "$exe" "$work/booksearch.exe"
read -r peak ws peakPrivate private < <(cd "$work" && \
  WINE_RUN_PREFIX="$prefix" "$top/scripts/wine-run.sh" \
  "$work/memprobe.exe" "Z:$(echo "$work" | tr / '\\')\\booksearch.exe" | tr -d '\r')
printf 'under Wine, dialog idle: peak working set %d KB, working set %d KB, peak private %d KB, private %d KB\n' \
  $((peak / 1024)) $((ws / 1024)) $((peakPrivate / 1024)) $((private / 1024))

rss() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}'; }
echo 'int main() { return 0; }' > "$work/empty.cpp"
g++ -O2 -o "$work/empty" "$work/empty.cpp"
echo "native on the stand-in: peak resident set $(rss "$native") KB (an empty C++ program: $(rss "$work/empty") KB)"

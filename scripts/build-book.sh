#!/usr/bin/env bash
# One command from a book's PDF to its search program: installs what is
# needed (scripts/setup.sh), builds bookindex, makes the book's blocks and
# caption, and builds booksearch.exe and the web page booksearch.html with
# them (the build checks the blocks).
#   scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [-- BOOKINDEX-OPTIONS...]
# The caption defaults to the PDF's title and author. DIR (default
# build/books/NAME, NAME from the PDF's file name) receives blocks/ and win32/.
# Options after -- go to bookindex as they are (bookindex --help lists them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [-- BOOKINDEX-OPTIONS...]" >&2
  exit 2
}
die() {
  echo "build-book: $*" >&2
  exit 1
}

[ $# -ge 1 ] || usage
pdf=$1
shift
caption=()
out=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --caption)
      [ $# -ge 2 ] || usage
      caption=(--caption "$2")
      shift 2
      ;;
    --out)
      [ $# -ge 2 ] || usage
      out=$2
      shift 2
      ;;
    --)
      shift
      extra=("$@")
      break
      ;;
    *) usage ;;
  esac
done
[ -f "$pdf" ] || die "$pdf: no such file"
if [ -z "$out" ]; then
  name=$(basename -- "$pdf")
  name=${name%.[pP][dD][fF]}
  name=$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '_')
  out=$root/build/books/$name
fi
out=$(realpath -m -- "$out")
# CMake takes a ';' in a path for a list separator.
case $out in *';'* | *$'\n'*) die "$out: the output directory must not hold ';' or a line break" ;; esac

"$root/scripts/setup.sh"

tools=$root/build/book-tools
cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOOKSEARCH_BENCH=OFF >/dev/null
cmake --build "$tools" --target bookindex

mkdir -p -- "$out"
"$tools/tools/bookindex/bookindex" "$pdf" --out "$out/blocks" "${caption[@]}" "${extra[@]}"

cmake -S "$root" -B "$out/win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DBOOK_WORDINDEX="$out/blocks/wordindex.bin" -DBOOK_CONTENTS="$out/blocks/contents.bin" \
  -DBOOK_CAPTION="$out/blocks/caption.txt" >/dev/null
cmake --build "$out/win32" --target booksearch booksearch_page
echo "build-book: the search program for $pdf is $out/win32/booksearch.exe"
echo "build-book: its web page is $out/win32/booksearch.html"

#!/usr/bin/env bash
# One command from a book's PDF to its search program: installs what is
# needed (scripts/setup.sh), builds bookindex, makes the book's blocks and
# caption, and builds booksearch.exe and the web page booksearch.html with
# them (the build checks the blocks).
#   scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [-- BOOKINDEX-OPTIONS...]
# The caption defaults to the PDF's title and author. DIR (default
# build/books/NAME, NAME from the PDF's file name) receives blocks/ and win32/.
# Options after -- go to bookindex as they are (bookindex --help lists them).
# BOOKINDEX=path uses a bookindex already built, without setting up or building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage_text="usage: scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [-- BOOKINDEX-OPTIONS...]"
usage() {
  [ $# -eq 0 ] || echo "build-book: $*" >&2
  echo "$usage_text" >&2
  exit 2
}
die() {
  echo "build-book: $*" >&2
  exit 1
}

pdf=
caption=()
out=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help)
      echo "$usage_text"
      echo "Makes the book's blocks and caption with bookindex and builds booksearch.exe with them"
      echo "in DIR/win32 (default DIR: build/books/NAME, NAME from the PDF's file name)."
      echo "Options after -- go to bookindex (bookindex --help lists them)."
      exit 0
      ;;
    --caption)
      [ $# -ge 2 ] || usage "--caption needs a text"
      caption=(--caption "$2")
      shift 2
      ;;
    --out)
      [ $# -ge 2 ] || usage "--out needs a directory"
      out=$2
      shift 2
      ;;
    --)
      shift
      extra=("$@")
      break
      ;;
    -*) usage "unknown option $1" ;;
    *)
      [ -z "$pdf" ] || usage "more than one book given: $1"
      pdf=$1
      shift
      ;;
  esac
done
[ -n "$pdf" ] || usage "no BOOK.pdf given"
[ -e "$pdf" ] || die "$pdf: no such file"
[ ! -d "$pdf" ] || die "$pdf: is a directory, not a PDF"
[ -f "$pdf" ] || die "$pdf: is no plain file"
if [ -z "$out" ]; then
  name=$(basename -- "$pdf")
  name=${name%.[pP][dD][fF]}
  # German letters spelt out, anything else outside a plain file name a '_'.
  name=$(printf '%s' "$name" | sed 's/ä/ae/g; s/ö/oe/g; s/ü/ue/g; s/Ä/Ae/g; s/Ö/Oe/g; s/Ü/Ue/g; s/ß/ss/g' |
    LC_ALL=C tr -c 'A-Za-z0-9._-' '_')
  out=$root/build/books/$name
fi
out=$(realpath -m -- "$out")
# CMake takes a ';' in a path for a list separator.
case $out in *';'* | *$'\n'*) die "$out: the output directory must not hold ';' or a line break" ;; esac
[ ! -e "$out" ] || [ -d "$out" ] || die "$out: is no directory"
echo "build-book: the book's folder is $out"

# What this run makes is removed again when it fails: the folder, if it made
# it, with the folders above it that it made on the way.
made=
d=$out
while [ ! -e "$d" ]; do
  made=$d
  d=$(dirname -- "$d")
done
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$made" ]; then rm -rf -- "$made"; fi
}
trap cleanup EXIT

bookindex=${BOOKINDEX:-}
if [ -z "$bookindex" ]; then
  "$root/scripts/setup.sh"
  tools=$root/build/book-tools
  cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOOKSEARCH_BENCH=OFF >/dev/null
  cmake --build "$tools" --target bookindex
  bookindex=$tools/tools/bookindex/bookindex
fi

mkdir -p -- "$out"
"$bookindex" "$pdf" --out "$out/blocks" "${caption[@]}" "${extra[@]}"

cmake -S "$root" -B "$out/win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DBOOK_WORDINDEX="$out/blocks/wordindex.bin" -DBOOK_CONTENTS="$out/blocks/contents.bin" \
  -DBOOK_CAPTION="$out/blocks/caption.txt" >/dev/null
cmake --build "$out/win32" --target booksearch booksearch_page
echo "build-book: the search program for $pdf is $out/win32/booksearch.exe"
echo "build-book: its web page is $out/win32/booksearch.html"

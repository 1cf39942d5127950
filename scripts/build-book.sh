#!/usr/bin/env bash
# One command from a book's PDF to its search program: installs what is
# needed (scripts/setup.sh), builds bookindex, makes the book's blocks and
# caption, and builds booksearch.exe and the web page booksearch.html with
# them (the build checks the blocks).
#   scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [--force] [-- BOOKINDEX-OPTIONS...]
# The caption defaults to the PDF's title and author. DIR (default
# build/books/NAME, NAME from the PDF's file name) receives blocks/ and win32/,
# and book-source.txt, the PDF it was made from: a folder made from another
# PDF, or holding a blocks/ or win32/ of its own, is replaced only with --force.
# A failed or interrupted run removes what it made.
# Options after -- go to bookindex as they are (bookindex --help lists them).
# BOOKINDEX=path uses a bookindex already built, without setting up or building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage_text="usage: scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [--force] [-- BOOKINDEX-OPTIONS...]"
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
force=
caption=()
out=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help)
      echo "$usage_text"
      echo "Makes the book's blocks and caption with bookindex and builds booksearch.exe with them"
      echo "in DIR/win32 (default DIR: build/books/NAME, NAME from the PDF's file name)."
      echo "A folder holding a book made from another PDF (DIR/book-source.txt names it), or a"
      echo "blocks/ or win32/ of its own, is replaced only with --force."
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
    --force)
      force=1
      shift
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

# The PDF a folder was made from is kept in it, so that another book's
# folder (two PDF names that give one folder name, an --out given twice) or
# a user's own blocks/ is never replaced unasked.
source_pdf=$(realpath -- "$pdf")
source_file=$out/book-source.txt
previous_source=
if [ -f "$source_file" ]; then
  previous_source=$(cat -- "$source_file")
  if [ "$previous_source" != "$source_pdf" ] && [ -z "$force" ]; then
    die "$out: holds the book made from $previous_source, not from $source_pdf; --force replaces it, --out DIR chooses another folder"
  fi
elif [ -z "$force" ]; then
  for d in blocks win32; do
    if [ -e "$out/$d" ]; then
      die "$out: holds a $d/ that build-book did not make from $source_pdf ($(ls -A -- "$out/$d" | head -3 | tr '\n' ' ')...); --force replaces it, --out DIR chooses another folder"
    fi
  done
fi

# What this run makes is removed again when it fails or is interrupted: the
# folder, if it made it, with the folders above it that it made on the way;
# in a folder that was there, the blocks/ and win32/ it made, and the
# record of the PDF is put back.
made=
d=$out
while [ ! -e "$d" ]; do
  made=$d
  d=$(dirname -- "$d")
done
made_inside=()
for d in blocks win32; do [ -e "$out/$d" ] || made_inside+=("$out/$d"); done
# The record left on failure: the one found, until this run's blocks are in a
# blocks/ that stays.
kept_source=$previous_source
cleanup() {
  local status=$?
  trap - INT TERM
  [ "$status" -ne 0 ] || return 0
  if [ -n "$made" ]; then
    rm -rf -- "$made"
  elif [ -d "$out" ]; then
    [ "${#made_inside[@]}" -eq 0 ] || rm -rf -- "${made_inside[@]}"
    if [ -n "$kept_source" ]; then
      printf '%s\n' "$kept_source" >"$source_file"
    else
      rm -f -- "$source_file"
    fi
  fi
}
trap cleanup EXIT
# Without these the cleanup would see the status of the last command that
# ended, often 0, after Ctrl-C or a kill.
trap 'exit 130' INT
trap 'exit 143' TERM

bookindex=${BOOKINDEX:-}
if [ -z "$bookindex" ]; then
  "$root/scripts/setup.sh"
  tools=$root/build/book-tools
  cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOOKSEARCH_BENCH=OFF >/dev/null
  cmake --build "$tools" --target bookindex
  bookindex=$tools/tools/bookindex/bookindex
fi

mkdir -p -- "$out"
printf '%s\n' "$source_pdf" >"$source_file"
"$bookindex" "$pdf" --out "$out/blocks" "${caption[@]}" "${extra[@]}"
# From here on a blocks/ that was there holds this PDF's blocks, whatever
# happens to the build.
[ ! -e "$out/blocks" ] || [ "${made_inside[0]:-}" = "$out/blocks" ] || kept_source=$source_pdf

cmake -S "$root" -B "$out/win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DBOOK_WORDINDEX="$out/blocks/wordindex.bin" -DBOOK_CONTENTS="$out/blocks/contents.bin" \
  -DBOOK_CAPTION="$out/blocks/caption.txt" >/dev/null
cmake --build "$out/win32" --target booksearch booksearch_page
echo "build-book: the search program for $pdf is $out/win32/booksearch.exe"
echo "build-book: its web page is $out/win32/booksearch.html"

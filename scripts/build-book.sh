#!/usr/bin/env bash
# One command from a book's PDF to its search program: installs what is
# needed (scripts/setup.sh), builds bookindex, makes the book's blocks and
# caption, and builds booksearch.exe and the web page booksearch.html with
# them (the build checks the blocks).
#   scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [--force] [--with-pdf] [-- BOOKINDEX-OPTIONS...]
# The caption defaults to the PDF's title and author. DIR (default
# build/books/NAME, NAME from the PDF's file name) receives blocks/ and win32/,
# and book-source.txt, the PDF it was made from: a folder made from another
# PDF, or holding a blocks/ or win32/ of its own, is replaced only with --force.
# --with-pdf puts a copy of the PDF beside the page, which then links every
# page number to the PDF page that prints it.
# The new set is made beside the old one (DIR/.build-book-next) and put in
# place by renames at the end, so that DIR holds one book's whole set
# whatever stops the run; a run killed while it renames leaves
# DIR/.build-book-ready, which the next run finishes first.
# Options after -- go to bookindex as they are (bookindex --help lists them).
# BOOKINDEX=path uses a bookindex already built, without setting up or building one.
# BUILD_BOOK_TREE=dir builds in dir (default build/book-win32) the parts that
# are the same for every book, once: engine, window, page module, block check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage_text="usage: scripts/build-book.sh BOOK.pdf [--caption TEXT] [--out DIR] [--force] [--with-pdf] [-- BOOKINDEX-OPTIONS...]"
usage() {
  [ $# -eq 0 ] || echo "build-book: $*" >&2
  echo "$usage_text" >&2
  exit 2
}
die() {
  echo "build-book: $*" >&2
  exit 1
}
# Tests stop the script at a named point, to signal it there.
pause_point() { [ "${BUILD_BOOK_PAUSE_AT:-}" != "$1" ] || kill -STOP $$; }
# BUILD_BOOK_TIMES=file: each step's microseconds appended to file, one
# "STEP US" a line (bench/build_book_bench.sh).
step_began=${EPOCHREALTIME/./}
step_done() {
  [ -n "${BUILD_BOOK_TIMES:-}" ] || return 0
  local now=${EPOCHREALTIME/./}
  printf '%s %d\n' "$1" $((now - step_began)) >>"$BUILD_BOOK_TIMES"
  step_began=$now
}

pdf=
force=
with_pdf=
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
      echo "--with-pdf copies the PDF beside the page, whose page numbers then open it."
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
    --with-pdf)
      with_pdf=1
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

# A file name made of the PDF's: German letters spelt out, anything else
# outside a plain file name a '_', never empty, never hidden or "." / "..".
safe_name() {
  local name
  name=$(printf '%s' "$1" | sed 's/ä/ae/g; s/ö/oe/g; s/ü/ue/g; s/Ä/Ae/g; s/Ö/Oe/g; s/Ü/Ue/g; s/ß/ss/g' |
    LC_ALL=C tr -c 'A-Za-z0-9._-' '_')
  name=${name/#./_}
  printf '%s' "${name:-book}"
}
stem=$(basename -- "$pdf")
stem=${stem%.[pP][dD][fF]}
if [ -z "$out" ]; then
  out=$root/build/books/$(safe_name "$stem")
fi
out=$(realpath -m -- "$out")
# CMake takes a ';' in a path for a list separator.
case $out in *';'* | *$'\n'*) die "$out: the output directory must not hold ';' or a line break" ;; esac
[ ! -e "$out" ] || [ -d "$out" ] || die "$out: is no directory"
echo "build-book: the book's folder is $out"

# What this run makes is removed again when it fails or is interrupted: the
# folder, if it made it, with the folders above it that it made on the way,
# and the new set it was making. Once the new set is whole (renamed to
# $ready) it is put in place instead.
made=
d=$out
while [ ! -e "$d" ]; do
  made=$d
  d=$(dirname -- "$d")
done
next=$out/.build-book-next
ready=$out/.build-book-ready
set_entries=(win32 blocks book-source.txt)
# Set while $ready is this run's to put in place.
placing=
# Puts the whole set in $ready in place: first the old set's entries aside
# into $ready/old (the program first), then the new ones in (the program
# last), so that a program in DIR/win32 always has its own book's record and
# blocks beside it. Each step is one rename and can be done again: a run
# killed half-way is finished by the next.
exists() { [ -e "$1" ] || [ -L "$1" ]; }
place_ready() {
  local e i
  if [ ! -d "$ready/old" ] || [ -L "$ready/old" ]; then
    echo "build-book: $ready: holds no set build-book made (no folder old/); remove it" >&2
    return 1
  fi
  for e in "${set_entries[@]}"; do
    if exists "$ready/$e" && exists "$out/$e"; then
      mv -T -- "$out/$e" "$ready/old/$e" || return 1
      pause_point "aside-$e"
    fi
  done
  for ((i = ${#set_entries[@]} - 1; i >= 0; i--)); do
    e=${set_entries[i]}
    if exists "$ready/$e"; then
      mv -T -- "$ready/$e" "$out/$e" || return 1
      pause_point "in-$e"
    fi
  done
  # The name of an unfinished set: whatever stops the removal, the next run
  # removes the rest.
  mv -T -- "$ready" "$next" || return 1
  rm -rf -- "$next"
}

cleanup() {
  local status=$?
  trap - INT TERM
  [ "$status" -ne 0 ] || return 0
  if [ -n "$placing" ] && [ -d "$ready" ] && [ ! -L "$ready" ]; then
    place_ready && echo "build-book: stopped after the new book was whole: it is in place" >&2
  elif [ -n "$made" ]; then
    rm -rf -- "$made"
  else
    rm -rf -- "$next"
  fi
}
trap cleanup EXIT
# Without these the cleanup would see the status of the last command that
# ended, often 0, after Ctrl-C or a kill.
trap 'exit 130' INT
trap 'exit 143' TERM

# Only one run at a time in a folder: the folder itself is the lock, so there
# is no lock file to plant. Processes this run started hold it too until they
# end, so a run killed while bookindex writes is not overtaken.
mkdir -p -- "$out"
while :; do
  exec {folder_lock}<"$out"
  if ! flock -n "$folder_lock"; then
    echo "build-book: $out: another build-book run is working in this folder; waiting for it" >&2
    flock "$folder_lock"
  fi
  # A run that removed the folder it made while this one waited: lock the new one.
  [ "$(stat -L -c %d:%i "/dev/fd/$folder_lock")" != "$(stat -c %d:%i -- "$out" 2>/dev/null)" ] || break
  exec {folder_lock}<&-
  mkdir -p -- "$out"
done

# A run killed while it put its set in place: finish that first.
if exists "$ready"; then
  if [ -L "$ready" ] || [ ! -d "$ready" ]; then
    die "$ready: is $([ -L "$ready" ] && echo "a symbolic link" || echo "no folder"), not a set build-book made; remove it"
  fi
  echo "build-book: $out: an earlier run was stopped while it put its book in place; finishing that first"
  placing=1
  place_ready || { placing=; exit 1; }
  placing=
fi
# A set left unfinished by a killed run: whatever it is (a link is removed, not followed).
rm -rf -- "$next"
pause_point locked

# The PDF a folder was made from is kept in it, so that another book's
# folder (two PDF names that give one folder name, an --out given twice) or
# a user's own blocks/ is never replaced unasked.
source_pdf=$(realpath -- "$pdf")
# The system's Python, which setup.sh installs: it starts in a tenth of the
# time a version manager's shim takes, for the record here and the page in
# the build.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)
record_status=0
"$python" -I -S "$root/scripts/book_record.py" "$out/book-source.txt" "$source_pdf" ${force:+--force} ||
  record_status=$?
case $record_status in
  0) ;;
  3)
    if [ -z "$force" ]; then
      for d in blocks win32; do
        if [ -L "$out/$d" ]; then
          what="a $d that is a symbolic link"
        elif [ -d "$out/$d" ]; then
          # Names as ls -b shows them: escaped, never raw.
          what="a $d/ that build-book did not make from $source_pdf ($(ls -Ab -- "$out/$d" | head -3 | tr '\n' ' ')...)"
        elif [ -e "$out/$d" ]; then
          what="a $d that is no folder"
        else
          continue
        fi
        die "$out: holds $what; --force replaces it, --out DIR chooses another folder"
      done
    fi
    ;;
  *) exit 1 ;;
esac
step_done folder

bookindex=${BOOKINDEX:-}
if [ -z "$bookindex" ]; then
  tools=$root/build/book-tools
  # Set up again only when the list of packages or the system's packages changed.
  setup_stamp=$tools/setup.stamp
  if ! [ "$setup_stamp" -nt "$root/scripts/setup.sh" ] || ! [ "$setup_stamp" -nt /var/lib/dpkg/status ] ||
    ! [ "$setup_stamp" -nt "$root/web/package-lock.json" ]; then
    "$root/scripts/setup.sh"
    mkdir -p -- "$tools"
    touch -- "$setup_stamp"
  fi
  [ -f "$tools/build.ninja" ] ||
    cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOOKSEARCH_BENCH=OFF >/dev/null
  cmake --build "$tools" --target bookindex
  bookindex=$tools/tools/bookindex/bookindex
fi
step_done setup

mkdir -- "$next"
printf '%s\n' "$source_pdf" >"$next/book-source.txt"
"$bookindex" "$pdf" --out "$next/blocks" "${caption[@]}" "${extra[@]}"
step_done bookindex
pause_point blocks

# The program and the page, in the one build tree of this checkout: what is
# the same for every book is built there once; a book's blocks are put at
# fixed places in it, so that the next book needs no new configure, only the
# check of its blocks, its resources, the link and the page.
tree=${BUILD_BOOK_TREE:-$root/build/book-win32}
tree=$(realpath -m -- "$tree")
case $tree in *';'* | *$'\n'*) die "$tree: the build tree must not hold ';' or a line break" ;; esac
mkdir -p -- "$tree"
exec {tree_lock}<"$tree"
if ! flock -n "$tree_lock"; then
  echo "build-book: $tree: another build-book run is building there; waiting for it" >&2
  flock "$tree_lock"
fi
book=$tree/book
rm -rf -- "$book"
mkdir -- "$book"
for f in wordindex.bin contents.bin caption.txt blocks.sha256 pdfpages.txt; do
  [ ! -e "$next/blocks/$f" ] || cp -- "$next/blocks/$f" "$book/$f"
done
pdf_name=
[ -z "$with_pdf" ] || pdf_name=$(safe_name "$stem").pdf
pdf_pages=
[ ! -e "$book/pdfpages.txt" ] || pdf_pages=$book/pdfpages.txt
[ -z "$with_pdf" ] || [ -n "$pdf_pages" ] ||
  die "$next/blocks: bookindex wrote no pdfpages.txt, which --with-pdf needs for the page's links"
config=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
  -DBOOK_WORDINDEX="$book/wordindex.bin" -DBOOK_CONTENTS="$book/contents.bin"
  -DBOOK_CAPTION="$book/caption.txt" -DBOOK_PDFPAGES="$pdf_pages" -DBOOK_PDF="$pdf_name"
  -DPYTHON3="$python")
# Configured again only when what it is told changes. The record is read only
# where it is a plain file: a FIFO planted there would make the read wait.
recorded=$tree/build-book.config
[ -L "$recorded" ] || [ ! -d "$recorded" ] ||
  die "$recorded: is a directory, where build-book keeps how it configured its tree; remove it"
if [ ! -f "$tree/build.ninja" ] || [ -L "$recorded" ] || [ ! -f "$recorded" ] ||
  [ "$(cat -- "$recorded")" != "${config[*]}" ]; then
  rm -f -- "$tree/build-book.config"
  cmake -S "$root" -B "$tree" "${config[@]}" --no-warn-unused-cli >/dev/null
  printf '%s' "${config[*]}" >"$tree/build-book.config"
fi
step_done configure
cmake --build "$tree" --target booksearch booksearch_page
step_done build
mkdir -- "$next/win32"
cp -- "$tree/booksearch.exe" "$tree/booksearch.html" "$next/win32/"
exec {tree_lock}<&-
[ -z "$with_pdf" ] || cp -- "$pdf" "$next/win32/$pdf_name"
pause_point built

# The new set is whole: from here on it is put in place, even when stopped.
mkdir -- "$next/old"
placing=1
mv -T -- "$next" "$ready"
stopped=
trap 'stopped=130' INT
trap 'stopped=143' TERM
pause_point ready
place_ready
pause_point placed
step_done place
[ -z "$stopped" ] || exit "$stopped"
trap 'exit 130' INT
trap 'exit 143' TERM
echo "build-book: the search program for $pdf is $out/win32/booksearch.exe"
echo "build-book: its web page is $out/win32/booksearch.html"
[ -z "$with_pdf" ] || echo "build-book: the page opens the book as $out/win32/$pdf_name beside it"

#!/usr/bin/env bash
# The build's check of the book's blocks follows their content, not their
# times: a tiny build of the native resources, first with a valid book, then
# with a faulty block copied in with an older time (as cp -p, tar or rsync -a
# leave it), then with a valid new block of an older time, whose bytes must
# reach the compiled resources. The digest bookindex writes beside the blocks
# is checked where it is there: a changed byte in a heading is refused. A
# caption too long, or written in UTF-8, is refused with its reason. A
# directory given as a block is refused when the build is configured. The
# map from printed page to PDF page goes the same way to the web page.
#   book_data_check_test.sh BOOKINDEX SOURCE_DIR PDF_FIXTURE_DIR
set -euo pipefail
bookindex=$1
src=$2
pdfs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'Erstbuch Kapitel\f' >"$work/first.txt"
printf 'Zweitbuch Kapitel\f' >"$work/second.txt"
printf '1\t1\tEinleitung\n' >"$work/headings.tsv"
"$bookindex" --quiet --text "$work/first.txt" --headings "$work/headings.tsv" \
  --caption 'Erstes Buch' --out "$work/book"
"$bookindex" --quiet --text "$work/second.txt" --caption 'Zweites Buch' --out "$work/second"

configure() {
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOOKSEARCH_BENCH=OFF \
    -DBOOK_WORDINDEX="$work/book/wordindex.bin" -DBOOK_CONTENTS="$work/book/contents.bin" \
    -DBOOK_CAPTION="$work/book/caption.txt" "$@"
}
res=$work/build/data/booksearch_res/booksearch_res.res
build() { cmake --build "$work/build" --target booksearch_res >"$work/build.log" 2>&1; }

configure >"$work/configure.log" 2>&1 || fail "configure: $(cat "$work/configure.log")"
build || fail "the valid book did not build: $(cat "$work/build.log")"
grep -q Erstbuch "$res" || fail "the first book's words are not in the resources"
if grep -q "no digest" "$work/build.log"; then fail "the digest was not found: $(cat "$work/build.log")"; fi

# One byte of a heading changed, each format rule still kept: refused by the
# digest, with an old time as well.
cp -p "$work/book/contents.bin" "$work/contents.good"
python3 - "$work/book/contents.bin" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[data.index(b"Einleitung") + 3] ^= 0x01
open(path, "wb").write(data)
PY
touch -d '2001-01-01' "$work/book/contents.bin"
if build; then fail "a heading with a changed byte was built in"; fi
grep -qF "$work/book/blocks.sha256: the book's files are not the set this digest names: $work/book/contents.bin differs from its digest" \
  "$work/build.log" || fail "no message: $(cat "$work/build.log")"
if grep -q "Einleitunf\|Einlehtung" "$res"; then fail "the changed heading reached the resources"; fi
cp -p "$work/contents.good" "$work/book/contents.bin"

# Without the digest, as in a folder put together by hand: said, and checked
# by the formats alone.
rm "$work/book/blocks.sha256"
build || fail "the book without its digest did not build: $(cat "$work/build.log")"
grep -qF "blockcheck: $work/book/blocks.sha256: no digest beside the blocks (bookindex writes one); they are checked by their format alone" \
  "$work/build.log" || fail "the missing digest was not said: $(cat "$work/build.log")"

# Captions the window cannot show: each refused with the file and why, the
# longest without the stack overflow of a regular expression over it.
#   caption_refused NAME MESSAGE (the caption file is written first)
caption_refused() {
  if build; then fail "$1: built"; fi
  grep -qF "$work/book/caption.txt: $2" "$work/build.log" || fail "$1: message: $(cat "$work/build.log")"
  if grep -qi "segmentation" "$work/build.log"; then fail "$1: CMake crashed"; fi
}
head -c 36000 /dev/zero | tr '\0' x >"$work/book/caption.txt"
caption_refused "a caption of 36,000 bytes" "the caption file has 36000 bytes, more than the 400 a window's title bar shows"
head -c 401 /dev/zero | tr '\0' x >"$work/book/caption.txt"
caption_refused "a caption of 401 bytes" "the caption has 401 bytes, more than the 400"
printf 'Suche im Buch \xc3\xbcber Pakete\n' >"$work/book/caption.txt"
caption_refused "a caption in UTF-8" "the caption is UTF-8, but the program shows it as Windows-1252"
printf 'Erste Zeile\nZweite Zeile\n' >"$work/book/caption.txt"
caption_refused "a caption of two lines" "the caption must be one line"
printf 'Ein\aBuch\n' >"$work/book/caption.txt"
caption_refused "a caption with a control character" "the caption holds the control character 0x07 at byte 4"
printf '\xff\xfeB\0u\0c\0h\0\r\0\n\0' >"$work/book/caption.txt"
caption_refused "a caption in UTF-16" "the caption is UTF-16 (little-endian, it begins with a byte order mark)"
printf 'B\0u\0c\0h\0' >"$work/book/caption.txt"
caption_refused "a caption in UTF-16 without a byte order mark" "the caption is UTF-16 (little-endian, by its NUL bytes)"
printf '\xa0 \xa0\xad\n' >"$work/book/caption.txt"
caption_refused "a caption of no-break spaces" "the caption has no visible character"
printf 'Ein \x81 Buch\n' >"$work/book/caption.txt"
caption_refused "a caption with a byte Windows-1252 leaves undefined" "the caption holds the byte 0x81 at byte 5, which is no character of Windows-1252"
# The check and the CMake step count alike: 400 bytes and two line ends
# are a caption of 400 bytes to both, 401 and one line end too many to both.
{ head -c 400 /dev/zero | tr '\0' x; printf '\r\n\r\n'; } >"$work/book/caption.txt"
build || fail "a caption of 400 bytes and two line ends was refused: $(cat "$work/build.log")"
{ head -c 401 /dev/zero | tr '\0' x; printf '\r\n'; } >"$work/book/caption.txt"
caption_refused "a caption of 401 bytes and a line end" "the caption has 401 bytes, more than the 400"
printf 'Erstes Buch \xfcber Pakete\n' >"$work/book/caption.txt"
build || fail "a Windows-1252 caption was refused: $(cat "$work/build.log")"

# A faulty block (its terminator cut off) with a time older than everything
# built, and a changed caption, so that the resources are due anyway.
head -c -2 "$work/second/wordindex.bin" >"$work/book/wordindex.bin"
touch -d '2001-01-01' "$work/book/wordindex.bin"
printf 'Anderes Buch\n' >"$work/book/caption.txt"
if build; then fail "a faulty block of an older time was built in"; fi
grep -q "$work/book/wordindex.bin: " "$work/build.log" || fail "no message: $(cat "$work/build.log")"
if grep -q Zweitbuch "$res"; then fail "the faulty block reached the resources"; fi
# It stays refused, however often the build is run.
if build; then fail "a second build let the faulty block through"; fi

# A valid block of another book, again with an old time: built in.
cp -p "$work/second/wordindex.bin" "$work/book/wordindex.bin"
touch -d '2001-01-01' "$work/book/wordindex.bin"
build || fail "the valid second book did not build: $(cat "$work/build.log")"
grep -q Zweitbuch "$res" || fail "the second book's words did not reach the resources"
# Dialog texts are stored in UTF-16.
LC_ALL=C grep -qaP 'A\x00n\x00d\x00e\x00r\x00e\x00s\x00' "$res" ||
  fail "the new caption did not reach the resources"
if grep -q Erstbuch "$res"; then fail "the first book's words are still in the resources"; fi

# A directory as a block: refused with its name when the build is configured.
mkdir "$work/folder"
if configure -DBOOK_CONTENTS="$work/folder" >"$work/configure.log" 2>&1; then
  fail "a directory was accepted as the contents block"
fi
# CMake wraps its messages: compare with the lines joined.
tr -s ' \n' '  ' <"$work/configure.log" |
  grep -qF "BOOK_CONTENTS names a directory ($work/folder); it must name a file" ||
  fail "message: $(cat "$work/configure.log")"
# The book's PDF beside the page: the map is checked with the blocks as one
# set and reaches the page from its checked copy; a changed map is refused;
# BOOK_PDF without BOOK_PDFPAGES is refused when the build is configured.
pdfbook=$work/pdfbook
"$bookindex" --quiet "$pdfs/romanfront.pdf" --out "$pdfbook"
page=$work/build/booksearch.html
configure -DBOOK_WORDINDEX="$pdfbook/wordindex.bin" -DBOOK_CONTENTS="$pdfbook/contents.bin" \
  -DBOOK_CAPTION="$pdfbook/caption.txt" -DBOOK_PDFPAGES="$pdfbook/pdfpages.txt" \
  -DBOOK_PDF='Buch <1>.pdf' >"$work/configure.log" 2>&1 || fail "configure: $(cat "$work/configure.log")"
cmake --build "$work/build" --target booksearch_page >"$work/build.log" 2>&1 ||
  fail "the page with its PDF did not build: $(cat "$work/build.log")"
grep -qF '<script type="application/json" id="book-pdf">{"file":"Buch \u003c1\u003e.pdf","pages":{"1":5,"2":6,"3":7,"4":8}}</script>' \
  "$page" || fail "the page does not hold the map: $(grep -o 'id="book-pdf">[^<]*' "$page")"
printf '1 4\n2 6\n3 7\n4 8\n' >"$pdfbook/pdfpages.txt"
if cmake --build "$work/build" --target booksearch_page >"$work/build.log" 2>&1; then
  fail "a changed map was built in"
fi
grep -qF "$pdfbook/blocks.sha256: the book's files are not the set this digest names: $pdfbook/pdfpages.txt differs from its digest" \
  "$work/build.log" || fail "changed map: $(cat "$work/build.log")"
grep -qF '"pages":{"1":5,' "$page" || fail "the changed map reached the page"
if configure -DBOOK_PDFPAGES= -DBOOK_PDF=Buch.pdf >"$work/configure.log" 2>&1; then
  fail "BOOK_PDF without BOOK_PDFPAGES was accepted"
fi
tr -s ' \n' '  ' <"$work/configure.log" |
  grep -qF "BOOK_PDF is set (Buch.pdf) but BOOK_PDFPAGES is not" ||
  fail "message: $(cat "$work/configure.log")"
echo "book data check: all checks passed"

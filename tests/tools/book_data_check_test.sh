#!/usr/bin/env bash
# The build's check of the book's blocks follows their content, not their
# times: a tiny build of the native resources, first with a valid book, then
# with a faulty block copied in with an older time (as cp -p, tar or rsync -a
# leave it), then with a valid new block of an older time, whose bytes must
# reach the compiled resources. A directory given as a block is refused when
# the build is configured.
#   book_data_check_test.sh BOOKINDEX SOURCE_DIR
set -euo pipefail
bookindex=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'Erstbuch Kapitel\f' >"$work/first.txt"
printf 'Zweitbuch Kapitel\f' >"$work/second.txt"
"$bookindex" --quiet --text "$work/first.txt" --caption 'Erstes Buch' --out "$work/book"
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
echo "book data check: all checks passed"

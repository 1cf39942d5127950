#!/usr/bin/env bash
# The bookindex program as a whole: its help names every option, a faulty
# input leaves no file, and the committed sample book is what the script
# makes from the PDF today.
#   bookindex_cli_test.sh BOOKINDEX SOURCE_DIR
set -euo pipefail
bookindex=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$("$bookindex" --help)
for option in --out --text --headings --layout --first-page --page-offset --no-numbering \
    --unnumbered --caption --quiet --help; do
  grep -q -- "$option" <<<"$help" || fail "--help does not name $option"
done

# Plain inputs: pages by form feeds, headings as tab-separated lines.
printf 'Titelseite\fDas Paket hilft.\fDas Paket endet.\f' >"$work/pages.txt"
printf '2\t1\tEinleitung\n3\t2\tSchluss\n' >"$work/headings.tsv"
"$bookindex" --text "$work/pages.txt" --headings "$work/headings.tsv" --first-page 0 \
  --caption 'Suche im Buch über Pakete' --out "$work/plain" >"$work/summary.txt"
grep -q 'records              4' "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"
printf 'Suche im Buch \xfcber Pakete\n' | cmp - "$work/plain/caption.txt" ||
  fail "the caption is not the Windows-1252 form of its text"

# A faulty input: refused with the rule and the place, nothing written.
printf '1\t1\tA\n0\t1\tB\n' >"$work/bad.tsv"
if "$bookindex" --text "$work/pages.txt" --headings "$work/bad.tsv" --out "$work/bad" \
    2>"$work/err.txt"; then
  fail "a headings file with page 0 was accepted"
fi
grep -q 'line 2 ("B"): page "0"' "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
[ ! -e "$work/bad" ] || fail "a refused input left $(ls -A "$work/bad")"

printf 'eins\fzwei\f' >"$work/two.txt"
if "$bookindex" --text "$work/two.txt" --page-offset 1798 --out "$work/far" 2>"$work/err.txt"; then
  fail "a page beyond 1799 was accepted"
fi
grep -q 'printed page 1800' "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
[ ! -e "$work/far" ] || fail "a refused input left files"

# The sample book, rebuilt, equals the committed one byte for byte.
BOOKINDEX=$bookindex "$src/scripts/make-sample-book.sh" "$work/sample" >/dev/null
for f in wordindex.bin contents.bin caption.txt; do
  cmp "$work/sample/$f" "$src/data/$f" || fail "data/$f differs from what the script makes"
done
echo "bookindex command line: all checks passed"

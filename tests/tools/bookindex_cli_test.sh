#!/usr/bin/env bash
# The bookindex program as a whole: its help names every option, a faulty
# input leaves no file, a PDF's labels and title reach the summary and the
# caption, and the committed sample book is what the script makes from the
# PDF today.
#   bookindex_cli_test.sh BOOKINDEX SOURCE_DIR PDF_FIXTURE_DIR
set -euo pipefail
bookindex=$1
src=$2
pdfs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$("$bookindex" --help)
for option in --out --text --headings --pdf-positions --first-page --page-offset --no-numbering \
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

# A PDF with roman front matter: numbered by its labels, the caption from its
# title and author; an offset that would contradict the labels is refused.
"$bookindex" "$pdfs/frontmatter.pdf" --out "$work/labels" >"$work/summary.txt"
grep -q 'pages numbered by    the PDF'"'"'s page labels' "$work/summary.txt" ||
  fail "summary: $(cat "$work/summary.txt")"
grep -q 'first pages          1 "i" left out, 2 "ii" left out, 3 "1" is page 1, 4 "2" is page 2' \
  "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"
printf 'Volltextsuche im Buch: Erika Muster: Probebuch \xfcber Seiten\n' |
  cmp - "$work/labels/caption.txt" || fail "the caption is not the PDF's title and author"
if "$bookindex" "$pdfs/frontmatter.pdf" --page-offset 2 --out "$work/offset" 2>"$work/err.txt"; then
  fail "a page offset against the PDF's labels was accepted"
fi
grep -q 'page labels number its pages' "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
[ ! -e "$work/offset" ] || fail "a refused input left files"
"$bookindex" "$pdfs/frontmatter.pdf" --pdf-positions --page-offset 2 --quiet --out "$work/offset"
"$bookindex" "$pdfs/goesback.pdf" --out "$work/back" 2>"$work/err.txt" &&
  fail "an outline going back was accepted"
grep -q '"Erste" (page 1) after "Zweite" (page 2).*--headings FILE' "$work/err.txt" ||
  fail "message: $(cat "$work/err.txt")"
[ ! -e "$work/back" ] || fail "a refused input left files"

# The sample book, rebuilt, equals the committed one byte for byte.
BOOKINDEX=$bookindex "$src/scripts/make-sample-book.sh" "$work/sample" >/dev/null
for f in wordindex.bin contents.bin caption.txt; do
  cmp "$work/sample/$f" "$src/data/$f" || fail "data/$f differs from what the script makes"
done
echo "bookindex command line: all checks passed"

#!/usr/bin/env bash
# The bookindex program as a whole: its help names every option, a faulty
# input leaves no file, a PDF's labels and title reach the summary and the
# caption, and the committed sample book is what the script makes from the
# PDF today. Also blockcheck's refusal of what is no block.
#   bookindex_cli_test.sh BOOKINDEX SOURCE_DIR BLOCKCHECK PDF_FIXTURE_DIR
set -euo pipefail
bookindex=$1
src=$2
blockcheck=$3
pdfs=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$("$bookindex" --help)
for option in --out --text --headings --text-encoding --pdf-positions --first-page --page-offset --no-numbering \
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

# Decomposed umlauts, compounds and letters of other scripts: the summary
# names what it could not map, by code point, most frequent first.
printf 'La\xcc\x88nge im KOMA-Script\nHaus\xe4\xb8\xadBoot \xe4\xb8\xad Caf\xc3\xa9\f' >"$work/mixed.txt"
"$bookindex" --text "$work/mixed.txt" --out "$work/mixed" >"$work/summary.txt"
grep -qF 'unmapped characters  U+4E2D (2), U+00E9 (1)' "$work/summary.txt" ||
  fail "summary: $(cat "$work/summary.txt")"
grep -qF 'compounds            2 parts of hyphen and slash compounds delivered as words' \
  "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"
grep -qF 'records              5' "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"
LC_ALL=C grep -qaF "$(printf 'L\xe4nge')" "$work/mixed/wordindex.bin" || fail "Länge is not indexed"

# A small PDF made here: pdflatex sets umlauts in its default font
# encoding as a letter and an accent, which the PDF's text gives as a
# combining diaeresis; a compound broken at its own hyphen and an ordinary
# hyphenation at line ends; compounds on the second page.
cat >"$work/book.tex" <<'TEX'
\documentclass{article}
\begin{document}
L\"ange der B\"ogen: extra-offset-\\
Eigenschaft, Neuimplementie-\\
rung.
\newpage
Tonh\"ohen und KOMA-Script, Tcl/Tk
\end{document}
TEX
(cd "$work" && pdflatex -interaction=batchmode -halt-on-error book.tex >/dev/null) ||
  fail "pdflatex could not make the test PDF: $(tail -20 "$work/book.log")"
"$bookindex" --quiet "$work/book.pdf" --out "$work/pdfbook"
# The display words and their pages, one record a line, in UTF-8.
python3 - "$work/pdfbook/wordindex.bin" >"$work/words.txt" <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
p = 0
while b[p] != 0:
    n = b.index(0, p) - p
    c = b[p + 2 * n + 2] | b[p + 2 * n + 3] << 8
    pages = [b[p + 2 * n + 4 + 2 * i] | b[p + 2 * n + 5 + 2 * i] << 8 for i in range(c)]
    print(b[p + n + 1:p + 2 * n + 1].decode('cp1252'), *pages)
    p += 2 * n + 4 + 2 * c
PY
diff -u - "$work/words.txt" <<'WORDS' || fail "the words of the test PDF differ"
Bögen 1
der 1
Eigenschaft 1
extra 1
extra-offset-Eigenschaft 1
KOMA 2
KOMA-Script 2
Länge 1
Neuimplementierung 1
offset 1
Script 2
Tcl 2
Tcl/Tk 2
Tk 2
Tonhöhen 2
und 2
WORDS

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

# Inputs that are no UTF-8 text, or no file: refused with exit 1, the file
# and what it is named, nothing written. (Each case: its name, the message,
# then the arguments.)
mkdir "$work/folder"
printf 'Gr\xfc\xdfe aus\nK\xf6ln\f' >"$work/latin1.txt"
printf '\xff\xfeW\0o\0r\0t\0' >"$work/utf16.txt"
refused() {
  local name=$1 message=$2
  shift 2
  local status=0
  "$bookindex" "$@" --out "$work/refused" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit status $status: $(cat "$work/err.txt")"
  grep -qF -- "$message" "$work/err.txt" || fail "$name: message: $(cat "$work/err.txt")"
  [ ! -e "$work/refused" ] || fail "$name: a refused input left $(ls -A "$work/refused")"
}
refused "directory as --text" "bookindex: $work/folder: is a directory, not a file" \
  --text "$work/folder"
refused "directory as --headings" "bookindex: $work/folder: is a directory, not a file" \
  --text "$work/pages.txt" --headings "$work/folder"
refused "Latin-1 text" \
  "$work/latin1.txt: line 1, column 3: byte 0xFC is not UTF-8; a text in Latin-1 or Windows-1252 is read with --text-encoding cp1252" \
  --text "$work/latin1.txt"
refused "UTF-16 text" "$work/utf16.txt: the text is UTF-16 (little-endian" --text "$work/utf16.txt"
# Read as the option says, the Latin-1 text gives its words with umlauts.
"$bookindex" --quiet --text "$work/latin1.txt" --text-encoding latin1 --out "$work/latin1"
for word in 'Gr\xfc\xdfe' 'K\xf6ln'; do
  LC_ALL=C grep -qaF "$(printf "$word")" "$work/latin1/wordindex.bin" ||
    fail "the Latin-1 word $word is not in the index"
done

# Outputs replaced all or none: in a shared folder with the sticky bit, a
# second user may replace the first two outputs but not the caption, which
# belongs to the first; the run fails and leaves the old book whole.
[ "$(id -u)" -eq 0 ] || fail "the shared-folder case needs root, to act as a second user"
chmod 755 "$work"
mkdir -m 1777 "$work/shared"
"$bookindex" --quiet --text "$work/pages.txt" --out "$work/shared"
chown nobody "$work/shared/wordindex.bin" "$work/shared/contents.bin"
chmod 666 "$work/shared/caption.txt"
(cd "$work/shared" && md5sum wordindex.bin contents.bin caption.txt) >"$work/old.md5"
printf 'Neues Buch\f' >"$work/new.txt"
chmod 644 "$work/new.txt"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  "$bookindex" --quiet --text "$work/new.txt" --out "$work/shared" 2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "shared folder: exit status $status: $(cat "$work/err.txt")"
grep -qF "$work/shared/caption.txt: cannot replace: Operation not permitted; nothing was replaced" \
  "$work/err.txt" || fail "shared folder: message: $(cat "$work/err.txt")"
(cd "$work/shared" && md5sum -c --quiet "$work/old.md5") || fail "shared folder: the old book changed"
[ "$(ls -A "$work/shared" | tr '\n' ' ')" = "caption.txt contents.bin wordindex.bin " ] ||
  fail "shared folder: left $(ls -A "$work/shared")"

# blockcheck names what it cannot read instead of aborting.
status=0
"$blockcheck" --wordindex "$work/folder" --contents "$work/plain/contents.bin" \
  2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "blockcheck on a directory: exit status $status"
grep -qF "$work/folder: is a directory, not a file" "$work/err.txt" ||
  fail "blockcheck message: $(cat "$work/err.txt")"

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

#!/usr/bin/env bash
# The bookindex program as a whole, one case a run: a faulty input leaves no
# file, a PDF's labels and title reach the summary and the caption, and the
# committed sample book is what the script makes from the PDF today. Also
# blockcheck's refusal of what is no block.
#   bookindex_cli_test.sh CASE BOOKINDEX SOURCE_DIR BLOCKCHECK PDF_FIXTURE_DIR EXPECT
set -euo pipefail
case=$1
bookindex=$2
src=$3
blockcheck=$4
pdfs=$5
expect=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The last summary written to $work/summary.txt holds this text.
summary_has() { grep -qF -- "$1" "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"; }

# Plain inputs: pages by form feeds, headings as tab-separated lines.
printf 'Titelseite\fDas Paket hilft.\fDas Paket endet.\f' >"$work/pages.txt"
printf '2\t1\tEinleitung\n3\t2\tSchluss\n' >"$work/headings.tsv"

# A refused run: exit status 1, the message, nothing written.
#   refused NAME MESSAGE ARGS... (the output folder is added)
failures=0
refused() {
  local name=$1 message=$2
  shift 2
  local status=0
  rm -rf "$work/refused"
  "$bookindex" "$@" --out "$work/refused" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $name: exit status $status: $(cat "$work/err.txt")" >&2
    failures=$((failures + 1))
  elif ! grep -qF -- "$message" "$work/err.txt"; then
    echo "FAIL: $name: message: $(cat "$work/err.txt")" >&2
    failures=$((failures + 1))
  elif [ -e "$work/refused" ]; then
    echo "FAIL: $name: a refused input left $(ls -A "$work/refused")" >&2
    failures=$((failures + 1))
  fi
}

# A run that must end with STATUS and say MESSAGE (on either stream).
#   check NAME STATUS MESSAGE COMMAND...
check() {
  local name=$1 want=$2 message=$3 status=0
  shift 3
  "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$message" "$work/out.txt" "$work/err.txt"; then
    echo "FAIL: $name: exit status $status: $(cat "$work/out.txt" "$work/err.txt")" >&2
    failures=$((failures + 1))
  fi
}

case $case in
plain)
  "$bookindex" --text "$work/pages.txt" --headings "$work/headings.tsv" --first-page 0 \
    --caption 'Suche im Buch über Pakete' --out "$work/plain" >"$work/summary.txt"
  grep -q 'records              4' "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"
  printf 'Suche im Buch \xfcber Pakete\n' | cmp - "$work/plain/caption.txt" ||
    fail "the caption is not the Windows-1252 form of its text"
  # Typed as base letters and combining marks, the letters are composed
  # first (NFC): "Bücher", not "Bu?cher"; a mark no letter of the code page
  # takes stays a '?'.
  "$bookindex" --text "$work/pages.txt" --caption "$(printf 'Bu\xcc\x88cher \xc3\xbcber S\xcc\x8co q\xcc\x88')" \
    --out "$work/nfc" >"$work/summary.txt"
  printf 'B\xfccher \xfcber \x8ao q?\n' | cmp - "$work/nfc/caption.txt" ||
    fail "the decomposed caption: $(od -c "$work/nfc/caption.txt")"
  summary_has "caption              17 characters; 1 outside Windows-1252 shown as '?'"
  ;;

mixed)
  # Decomposed umlauts, compounds and letters of other scripts: the summary
  # names what it could not map, by code point, most frequent first.
  printf 'La\xcc\x88nge im KOMA-Script\nHaus\xe4\xb8\xadBoot \xe4\xb8\xad Caf\xc3\xa9\f' >"$work/mixed.txt"
  "$bookindex" --text "$work/mixed.txt" --out "$work/mixed" >"$work/summary.txt"
  summary_has 'unmapped characters  U+4E2D (2), U+00E9 (1)'
  summary_has 'compounds            2 parts of hyphen and slash compounds delivered as words'
  summary_has 'records              5'
  LC_ALL=C grep -qaF "$(printf 'L\xe4nge')" "$work/mixed/wordindex.bin" || fail "Länge is not indexed"
  ;;

pdf_words)
  # The words of a small PDF (pdf/words.tex) and their pages, one record a line.
  "$bookindex" --quiet "$pdfs/words.pdf" --out "$work/pdfbook"
  echo records | "$expect" "$work/pdfbook/wordindex.bin" "$work/pdfbook/contents.bin" |
    python3 -c 'import json, sys
for key, word, pages in json.load(sys.stdin): print(word, *pages)' >"$work/words.txt"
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
  ;;

bad_input)
  # A faulty input: refused with the rule and the place, nothing written.
  printf '1\t1\tA\n0\t1\tB\n' >"$work/bad.tsv"
  refused "a headings file with page 0" 'line 2 ("B"): page "0"' \
    --text "$work/pages.txt" --headings "$work/bad.tsv"
  printf 'eins\fzwei\f' >"$work/two.txt"
  refused "a page beyond 1799" 'printed page 1800' --text "$work/two.txt" --page-offset 1798
  # Inputs that are no UTF-8 text, or no file: the file and what it is named.
  mkdir "$work/folder"
  printf 'Gr\xfc\xdfe aus\nK\xf6ln\f' >"$work/latin1.txt"
  printf '\xff\xfeW\0o\0r\0t\0' >"$work/utf16.txt"
  refused "directory as --text" "bookindex: $work/folder: is a directory, not a file" \
    --text "$work/folder"
  refused "directory as --headings" "bookindex: $work/folder: is a directory, not a file" \
    --text "$work/pages.txt" --headings "$work/folder"
  refused "Latin-1 text" \
    "$work/latin1.txt: line 1, column 3: byte 0xFC is not UTF-8; a text in Latin-1 or Windows-1252 is read with --text-encoding cp1252" \
    --text "$work/latin1.txt"
  refused "UTF-16 text" "$work/utf16.txt: the text is UTF-16 (little-endian" --text "$work/utf16.txt"
  [ "$failures" -eq 0 ] || fail "$failures refused inputs not refused as they should be"
  ;;

latin1)
  # Read as the option says, a Latin-1 text gives its words with umlauts.
  printf 'Gr\xfc\xdfe aus\nK\xf6ln\f' >"$work/latin1.txt"
  "$bookindex" --quiet --text "$work/latin1.txt" --text-encoding latin1 --out "$work/latin1"
  for word in 'Gr\xfc\xdfe' 'K\xf6ln'; do
    LC_ALL=C grep -qaF "$(printf "$word")" "$work/latin1/wordindex.bin" ||
      fail "the Latin-1 word $word is not in the index"
  done
  ;;

shared_folder)
  # Outputs replaced all or none: in a shared folder with the sticky bit, a
  # second user may replace the digest and the blocks but not the caption, which
  # belongs to the first; the run fails and leaves the old book whole.
  [ "$(id -u)" -eq 0 ] || fail "the shared-folder case needs root, to act as a second user"
  chmod 755 "$work"
  mkdir -m 1777 "$work/shared"
  "$bookindex" --quiet --text "$work/pages.txt" --out "$work/shared"
  chown nobody "$work/shared/wordindex.bin" "$work/shared/contents.bin" "$work/shared/blocks.sha256" \
    "$work/shared/pdfpages.txt"
  chmod 666 "$work/shared/caption.txt"
  (cd "$work/shared" && md5sum wordindex.bin contents.bin caption.txt pdfpages.txt blocks.sha256) >"$work/old.md5"
  printf 'Neues Buch\f' >"$work/new.txt"
  chmod 644 "$work/new.txt"
  status=0
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$bookindex" --quiet --text "$work/new.txt" --out "$work/shared" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] || fail "shared folder: exit status $status: $(cat "$work/err.txt")"
  grep -qF "$work/shared/caption.txt: cannot replace: Operation not permitted; nothing was replaced" \
    "$work/err.txt" || fail "shared folder: message: $(cat "$work/err.txt")"
  (cd "$work/shared" && md5sum -c --quiet "$work/old.md5") || fail "shared folder: the old book changed"
  [ "$(ls -A "$work/shared" | tr '\n' ' ')" = ".bookindex.lock blocks.sha256 caption.txt contents.bin pdfpages.txt wordindex.bin " ] ||
    fail "shared folder: left $(ls -A "$work/shared")"
  ;;

blockcheck_directory)
  # blockcheck names what it cannot read instead of aborting.
  mkdir "$work/folder"
  "$bookindex" --quiet --text "$work/pages.txt" --out "$work/plain"
  status=0
  "$blockcheck" --wordindex "$work/folder" --contents "$work/plain/contents.bin" \
    2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] || fail "blockcheck on a directory: exit status $status"
  grep -qF "$work/folder: is a directory, not a file" "$work/err.txt" ||
    fail "blockcheck message: $(cat "$work/err.txt")"
  ;;

page_labels)
  # A PDF with roman front matter: numbered by its labels, the caption from its
  # title and author; an offset that would contradict the labels is refused.
  "$bookindex" "$pdfs/frontmatter.pdf" --out "$work/labels" >"$work/summary.txt"
  grep -q 'pages numbered by    the PDF'"'"'s page labels' "$work/summary.txt" ||
    fail "summary: $(cat "$work/summary.txt")"
  grep -q 'first pages          1 "i" left out, 2 "ii" left out, 3 "1" is page 1, 4 "2" is page 2' \
    "$work/summary.txt" || fail "summary: $(cat "$work/summary.txt")"
  printf 'Volltextsuche im Buch: Erika Muster: Probebuch \xfcber Seiten\n' |
    cmp - "$work/labels/caption.txt" || fail "the caption is not the PDF's title and author"
  refused "a page offset against the PDF's labels" 'page labels number its pages' \
    "$pdfs/frontmatter.pdf" --page-offset 2
  [ "$failures" -eq 0 ] || fail "the offset against the labels"
  "$bookindex" "$pdfs/frontmatter.pdf" --pdf-positions --page-offset 2 --quiet --out "$work/offset"
  ;;

goes_back)
  refused "an outline going back" '"Erste" (page 1) after "Zweite" (page 2)' "$pdfs/goesback.pdf"
  grep -q '"Erste" (page 1) after "Zweite" (page 2).*--headings FILE' "$work/err.txt" ||
    fail "message: $(cat "$work/err.txt")"
  [ "$failures" -eq 0 ] || fail "the outline going back"
  ;;

no_text)
  # A scan: the PDF is named and said to have no text.
  refused "a PDF without text" \
    "bookindex: $pdfs/notext.pdf: the PDF has no text: none of its 2 pages holds a character (scanned pages?" \
    "$pdfs/notext.pdf"
  [ "$failures" -eq 0 ] || fail "the PDF without text"
  ;;

labels_no_numbers)
  # Labels that number no page: said so, with the way out, which works.
  refused "labels that give no number" \
    "$pdfs/labels.pdf: the PDF's page labels give no arabic page numbers (3 pages with words are labelled \"Umschlag\", \"-5\", \"2147483647\"), so no word has a page; --pdf-positions numbers the pages by their position instead" \
    "$pdfs/labels.pdf"
  refused "a label tree with a cycle" \
    "$pdfs/labelcycle.pdf: the PDF's page labels give no arabic page numbers (2 pages with words are labelled \"\", \"\"), so no word has a page; --pdf-positions" \
    "$pdfs/labelcycle.pdf"
  [ "$failures" -eq 0 ] || fail "the labels that give no number"
  for pdf in labels labelcycle; do
    "$bookindex" "$pdfs/$pdf.pdf" --pdf-positions --out "$work/$pdf" >"$work/summary.txt"
    grep -qF 'page numbers         1 to ' "$work/summary.txt" || fail "$pdf: summary: $(cat "$work/summary.txt")"
  done
  ;;

deep_outline)
  # An outline nested 100000 deep is read without running out of stack.
  "$bookindex" "$pdfs/deep.pdf" --out "$work/deep" >"$work/summary.txt" 2>"$work/err.txt" ||
    fail "exit status $?: $(cat "$work/err.txt")"
  grep -qF 'the outline is nested more deeply than is read; its entries below level 64 are left out' \
    "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
  summary_has 'records              3: 1 of level 1, 1 of level 2, 1 of level 3'
  summary_has '61 below level 3 left out'
  ;;

messages)
  # Each says what is wrong and where.
  printf 'x' >"$work/file"
  check "a file as the output folder" 1 "$work/file: is no directory: --out names the folder" \
    "$bookindex" --text "$work/pages.txt" --out "$work/file"
  [ "$(cat "$work/file")" = x ] || fail "the file in place of the output folder changed"
  printf '9999999\t1\tFern\n' >"$work/far.tsv"
  refused "a headings page of seven digits" 'line 1 ("Fern"): page 9999999 is not below 1800' \
    --text "$work/pages.txt" --headings "$work/far.tsv"
  "$bookindex" --quiet --text "$work/pages.txt" --out "$work/plain"
  check "blockcheck --wordindex without a file" 2 "blockcheck: --wordindex needs a file" \
    "$blockcheck" --contents "$work/plain/contents.bin" --wordindex
  check "blockcheck --copy-to a missing folder" 1 \
    "$work/missing: no such directory; --copy-to names the directory" \
    "$blockcheck" --contents "$work/plain/contents.bin" --copy-to "$work/missing"
  [ ! -e "$work/missing" ] || fail "blockcheck made the missing folder"
  build_book=$src/scripts/build-book.sh
  check "build-book --help" 0 "usage: scripts/build-book.sh BOOK.pdf" "$build_book" --help
  check "build-book with an unknown option" 2 "build-book: unknown option --kaption" \
    "$build_book" "$pdfs/words.pdf" --kaption x
  check "build-book with a directory" 1 "build-book: $work: is a directory, not a PDF" \
    "$build_book" "$work"
  check "build-book with a missing file" 1 "build-book: $work/fehlt.pdf: no such file" \
    "$build_book" "$work/fehlt.pdf"
  # A failed run leaves no folder behind, the folders above it that it made
  # included; the default folder keeps the PDF's letters.
  cp "$pdfs/notext.pdf" "$work/Kurzbeschreibung für Anfänger.pdf"
  check "build-book on a PDF without text" 1 "the PDF has no text" \
    env BOOKINDEX="$bookindex" "$build_book" "$work/Kurzbeschreibung für Anfänger.pdf" \
    --out "$work/neu/buch"
  [ ! -e "$work/neu" ] || fail "build-book left $(find "$work/neu")"
  books=$src/build/books
  before=$(ls -A "$books" 2>/dev/null || true)
  check "build-book's default folder" 1 \
    "build-book: the book's folder is $(realpath -m "$books")/Kurzbeschreibung_fuer_Anfaenger" \
    env BOOKINDEX="$bookindex" "$build_book" "$work/Kurzbeschreibung für Anfänger.pdf"
  [ "$(ls -A "$books" 2>/dev/null || true)" = "$before" ] || fail "build-book left a folder in $books"
  [ "$failures" -eq 0 ] || fail "$failures messages not as they should be"
  ;;

stopped_run)
  # Killed between the renames of the outputs (strace kills it at the
  # seventh rename: the digest and the four old files are aside, the new
  # digest is in place): the next run, even one that fails, puts the old book
  # back and says so.
  out=$work/book
  "$bookindex" --quiet --text "$work/pages.txt" --out "$out"
  (cd "$out" && md5sum wordindex.bin contents.bin caption.txt pdfpages.txt blocks.sha256) >"$work/old.md5"
  printf 'Neues Buch\f' >"$work/new.txt"
  status=0
  strace -f -o "$work/trace.txt" -e trace=fsync,rename -e inject=rename:signal=SIGKILL:when=7 \
    "$bookindex" --quiet --text "$work/new.txt" --out "$out" || status=$?
  [ "$status" -eq 137 ] || fail "the run was not killed: exit status $status"
  [ ! -e "$out/contents.bin" ] && [ -e "$out/.contents.bin.old" ] || fail "not stopped mid-way: $(ls -A "$out")"
  # Each new file reached the disk before the first rename.
  [ "$(grep -o -m 6 'fsync\|rename' "$work/trace.txt" | tr '\n' ' ')" = "fsync fsync fsync fsync fsync rename " ] ||
    fail "the files are not synced before they are moved: $(cat "$work/trace.txt")"
  status=0
  "$bookindex" --text "$work/fehlt.txt" --out "$out" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status: $(cat "$work/err.txt")"
  for f in blocks.sha256 wordindex.bin contents.bin caption.txt pdfpages.txt; do
    grep -qF "bookindex: $out/$f: put back from $out/.$f.old, where a run stopped while replacing it had kept it" \
      "$work/err.txt" || fail "not said: $f put back: $(cat "$work/err.txt")"
  done
  (cd "$out" && md5sum -c --quiet "$work/old.md5") || fail "the old book is not back"
  [ "$(ls -A "$out" | tr '\n' ' ')" = ".bookindex.lock blocks.sha256 caption.txt contents.bin pdfpages.txt wordindex.bin " ] ||
    fail "left $(ls -A "$out")"
  # Killed after the new files are in place, as it removes the old ones:
  # the next run removes them and says so.
  status=0
  strace -f -o /dev/null -e trace=unlink -e inject=unlink:signal=SIGKILL:when=1 \
    "$bookindex" --quiet --text "$work/new.txt" --out "$out" || status=$?
  [ "$status" -eq 137 ] || fail "the second run was not killed: exit status $status"
  [ -e "$out/.blocks.sha256.old" ] || fail "not stopped while removing: $(ls -A "$out")"
  (cd "$out" && md5sum wordindex.bin contents.bin caption.txt pdfpages.txt blocks.sha256) >"$work/new.md5"
  "$bookindex" --quiet --text "$work/new.txt" --out "$out" 2>"$work/err.txt"
  grep -qF "bookindex: $out/.blocks.sha256.old: removed, the old file a run stopped after replacing it left" \
    "$work/err.txt" || fail "not said: $(cat "$work/err.txt")"
  (cd "$out" && md5sum -c --quiet "$work/new.md5") || fail "the new book changed"
  [ "$(ls -A "$out" | tr '\n' ' ')" = ".bookindex.lock blocks.sha256 caption.txt contents.bin pdfpages.txt wordindex.bin " ] ||
    fail "left $(ls -A "$out")"
  ;;

named_messages)
  # Each refusal names the file and the cause, one row a case:
  #   refused NAME MESSAGE ARGS... (exit status 1, nothing written)
  #   check NAME STATUS MESSAGE COMMAND...
  odd=$src/tests/tools/pdf/odd_pdf.py
  python3 "$odd" "$work/count0.pdf" --count 0
  : >"$work/empty.pdf"
  long=$(head -c 2000 /dev/zero | tr '\0' x)
  python3 "$odd" "$work/longtitle.pdf" --outline-title "Kapitel $long"
  printf '2\t1\tEinleitung %s\n3\t2\tAbschnitt %s\n3\t3\tTeil %s\n' "$long" "$long" "$long" >"$work/long.tsv"
  printf 'eins\fzwei\f' >"$work/two.txt"
  refused "a page tree that gives no page" \
    "bookindex: $work/count0.pdf: poppler finds no page in the PDF: its page tree is damaged or empty (a /Count of 0" \
    "$work/count0.pdf"
  refused "an empty file" "bookindex: $work/empty.pdf: the file is empty (0 bytes), not a PDF" "$work/empty.pdf"
  refused "a page beyond the word index" \
    "bookindex: $work/two.txt: word index: page index 2 is printed page 1800, not below 1800" \
    --text "$work/two.txt" --page-offset 1798
  refused "an outline going back" "bookindex: $pdfs/goesback.pdf: " "$pdfs/goesback.pdf"
  check "an outline title too long for a range line" 0 \
    "bookindex: $work/longtitle.pdf: 1 heading longer than 300 characters cut to that length, so that a range line can show it (the first: 2008 characters, PDF page 1); --headings FILE gives other headings" \
    "$bookindex" --quiet "$work/longtitle.pdf" --out "$work/longtitle"
  check "three headings too long for a range line together" 0 \
    "bookindex: $work/long.tsv: 3 headings longer than 300 characters cut to that length, so that a range line can show it (the first: 2011 characters, page 2)" \
    "$bookindex" --quiet --text "$work/pages.txt" --headings "$work/long.tsv" --out "$work/long"
  "$bookindex" --quiet --text "$work/pages.txt" --out "$work/a/b/c" 2>"$work/err.txt" ||
    fail "--out with folders missing above it: $(cat "$work/err.txt")"
  [ -f "$work/a/b/c/wordindex.bin" ] || fail "--out with missing parents: $(find "$work/a")"
  check "a summary that cannot be written" 1 \
    "bookindex: cannot write the summary to the standard output: No space left on device (the book is written to $work/full)" \
    sh -c '"$0" --text "$1" --out "$2" >/dev/full' "$bookindex" "$work/pages.txt" "$work/full"
  check "a blank --caption" 2 "bookindex: --caption is blank" \
    "$bookindex" --text "$work/pages.txt" --caption "   " --out "$work/blank"
  check "a --caption of no-break and em spaces and a soft hyphen" 2 "bookindex: --caption is blank" \
    "$bookindex" --text "$work/pages.txt" --caption "$(printf '\xc2\xa0\xe2\x80\x83\xc2\xad')" --out "$work/blank"
  check "a --caption with a tab" 2 \
    "bookindex: --caption holds the control character U+0009 at character 4: a caption is one line of plain text" \
    "$bookindex" --text "$work/pages.txt" --caption "$(printf 'Ein\tBuch')" --out "$work/tab"
  check "a --caption not in UTF-8" 2 \
    "bookindex: --caption is not UTF-8 text: line 1, column 4: byte 0xFF is not UTF-8" \
    "$bookindex" --text "$work/pages.txt" --caption "$(printf 'Ein\xffBuch')" --out "$work/notutf8"
  check "a --caption too long" 2 \
    "bookindex: --caption has 2000 characters, more than the 400 a window's title bar shows" \
    "$bookindex" --text "$work/pages.txt" --caption "$long" --out "$work/longcaption"
  for folder in blank tab notutf8 longcaption; do
    [ ! -e "$work/$folder" ] || fail "a refused --caption left $work/$folder"
  done
  # The caption made from a PDF's title is cut, and the summary says so.
  check "a caption made from a long title" 0 \
    "caption              400 characters; 0 outside Windows-1252 shown as '?'; from the first heading, as the PDF has no title, cut to the 400 characters a title bar shows from 2031" \
    "$bookindex" "$work/longtitle.pdf" --out "$work/longtitle"
  [ "$failures" -eq 0 ] || fail "$failures messages not as they should be"
  ;;

torn_set)
  # Killed at each rename of the outputs in turn (strace, as above): the
  # build's check takes the folder as it is left only where it is one set,
  # the old or the new; otherwise it names what is missing and the way to
  # mend it, and after a new run the set passes again.
  out=$work/book
  printf 'Neues Buch\f' >"$work/new.txt"
  checkSet() {
    "$blockcheck" --wordindex "$out/wordindex.bin" --contents "$out/contents.bin" \
      --caption "$out/caption.txt" --pdfpages "$out/pdfpages.txt" --digest "$out/blocks.sha256" \
      2>"$work/check.txt"
  }
  for when in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$out"
    "$bookindex" --quiet --text "$work/pages.txt" --out "$out"
    status=0
    strace -f -o /dev/null -e trace=rename -e inject=rename:signal=SIGKILL:when=$when \
      "$bookindex" --quiet --text "$work/new.txt" --out "$out" || status=$?
    [ "$status" -eq 137 ] || fail "rename $when: the run was not killed: exit status $status"
    # Killed before its first rename, the old set is whole.
    if [ "$when" -eq 1 ]; then
      checkSet || fail "rename 1: the old set was refused: $(cat "$work/check.txt")"
      continue
    fi
    if checkSet; then fail "rename $when: the set left ($(ls -A "$out")) passed the check"; fi
    grep -qF "a new run of bookindex on that folder mends it" "$work/check.txt" ||
      fail "rename $when: message: $(cat "$work/check.txt")"
    for f in blocks.sha256 wordindex.bin contents.bin caption.txt pdfpages.txt; do
      if [ ! -e "$out/$f" ]; then
        grep -qF "$out/$f" "$work/check.txt" || fail "rename $when: $f missing, not named: $(cat "$work/check.txt")"
      fi
    done
    "$bookindex" --quiet --text "$work/new.txt" --out "$out" 2>/dev/null
    checkSet || fail "rename $when: a new run did not mend the set: $(cat "$work/check.txt")"
  done
  # A folder without a digest (written before there was one), killed once the
  # new digest is in: the next run puts the old files back and removes the
  # digest that does not match them.
  rm -rf "$out"
  "$bookindex" --quiet --text "$work/pages.txt" --out "$out"
  rm "$out/blocks.sha256"
  status=0
  strace -f -o /dev/null -e trace=rename -e inject=rename:signal=SIGKILL:when=6 \
    "$bookindex" --quiet --text "$work/new.txt" --out "$out" || status=$?
  [ "$status" -eq 137 ] || fail "no digest: the run was not killed: exit status $status"
  "$bookindex" --quiet --text "$work/fehlt.txt" --out "$out" 2>"$work/err.txt" || true
  grep -qF "bookindex: $out/blocks.sha256: removed, the digest of a run stopped before its files were in place" \
    "$work/err.txt" || fail "no digest: $(cat "$work/err.txt")"
  [ "$(ls -A "$out" | tr '\n' ' ')" = ".bookindex.lock caption.txt contents.bin pdfpages.txt wordindex.bin " ] ||
    fail "no digest: left $(ls -A "$out")"
  checkSet 2>/dev/null || fail "no digest: the old set was refused: $(cat "$work/check.txt")"
  # A single byte changed in a heading's text (its length kept, so every
  # format rule still holds) is refused, as is a caption changed by hand.
  printf '1\t1\tEinleitung\n' >"$work/one.tsv"
  "$bookindex" --quiet --text "$work/pages.txt" --headings "$work/one.tsv" --out "$out"
  python3 - "$out/contents.bin" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"Einleitung")
data[at + 3] ^= 0x01
open(path, "wb").write(data)
PY
  "$blockcheck" --contents "$out/contents.bin" || fail "the changed heading breaks a format rule"
  if checkSet; then fail "a changed byte in a heading passed the check"; fi
  grep -qF "$out/blocks.sha256: the book's files are not the set this digest names: $out/contents.bin differs from its digest" \
    "$work/check.txt" || fail "message: $(cat "$work/check.txt")"
  ;;

build_book_folders)
  # build-book.sh never replaces another book's folder or a user's blocks/
  # unasked, and a failed or interrupted run removes what it made. A stand-in
  # for cmake (first on PATH) makes the program at once, or fails, or waits,
  # as the case needs; bookindex is the real one.
  mkdir "$work/bin"
  ln -s "$src/tests/tools/build_book_stub_cmake.sh" "$work/bin/cmake"
  stubbed=(env PATH="$work/bin:$PATH" BOOKINDEX="$bookindex" BUILD_BOOK_TREE="$work/tree")
  build_book() { "${stubbed[@]}" "$src/scripts/build-book.sh" "$@"; }
  cp "$pdfs/words.pdf" "$work/Buch 1.pdf"
  cp "$pdfs/frontmatter.pdf" "$work/Buch_1.pdf"
  books=$work/books
  # Two PDF names that give one folder name: the second is refused, naming the first.
  check "the first of two PDFs" 0 "build-book: the search program for $work/Buch 1.pdf is $books/Buch_1/win32/booksearch.exe" \
    build_book "$work/Buch 1.pdf" --out "$books/Buch_1"
  [ "$(cat "$books/Buch_1/book-source.txt")" = "$work/Buch 1.pdf" ] || fail "the PDF is not recorded"
  (cd "$books/Buch_1/blocks" && md5sum wordindex.bin contents.bin caption.txt) >"$work/first.md5"
  check "another PDF for the same folder" 1 \
    "build-book: $books/Buch_1: holds the book made from \"$work/Buch 1.pdf\", not from \"$work/Buch_1.pdf\"; --force replaces it" \
    build_book "$work/Buch_1.pdf" --out "$books/Buch_1"
  (cd "$books/Buch_1/blocks" && md5sum -c --quiet "$work/first.md5") || fail "the first book was replaced"
  check "the same PDF again" 0 "search program for $work/Buch 1.pdf" build_book "$work/Buch 1.pdf" --out "$books/Buch_1"
  check "another PDF with --force" 0 "search program for $work/Buch_1.pdf" \
    build_book "$work/Buch_1.pdf" --out "$books/Buch_1" --force
  [ "$(cat "$books/Buch_1/book-source.txt")" = "$work/Buch_1.pdf" ] || fail "the new PDF is not recorded"
  # A folder of the user's with blocks of their own: refused, the files kept.
  mkdir -p "$work/mine/blocks"
  printf 'meins\n' >"$work/mine/blocks/caption.txt"
  check "a user's blocks/" 1 \
    "build-book: $work/mine: holds a blocks/ that build-book did not make from $work/Buch 1.pdf (caption.txt ...); --force replaces it" \
    build_book "$work/Buch 1.pdf" --out "$work/mine"
  [ "$(cat "$work/mine/blocks/caption.txt")" = meins ] || fail "the user's caption changed"
  # A failure inside a folder of the user's leaves nothing of the run there.
  mkdir "$work/theirs"
  printf 'x' >"$work/theirs/notes.txt"
  check "a failed build in a user's folder" 1 "stand-in build fails" \
    "${stubbed[@]}" STUB_CMAKE_FAIL=1 "$src/scripts/build-book.sh" "$work/Buch 1.pdf" --out "$work/theirs"
  [ "$(ls -A "$work/theirs")" = notes.txt ] || fail "a failed run left $(ls -A "$work/theirs") in the user's folder"
  # Interrupted: Ctrl-C (SIGINT to the process group) and SIGTERM to the
  # script, each while the build runs: the folder it made is gone.
  set -m
  for signal in INT TERM; do
    rm -f "$work/waiting" "$work/waiting.go"
    # env runs the script in its own place: $! is the script's shell.
    "${stubbed[@]}" STUB_CMAKE_WAIT="$work/waiting" "$src/scripts/build-book.sh" "$work/Buch 1.pdf" \
      --out "$work/neu/$signal" >"$work/out.txt" 2>&1 &
    pid=$!
    while [ ! -e "$work/waiting" ]; do sleep 0.1; done
    if [ "$signal" = INT ]; then
      kill -INT -- -"$pid"
    else
      # The script's shell acts on the signal once the build step it waits
      # for has ended.
      kill -TERM "$pid"
      touch "$work/waiting.go"
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -ne 0 ] || fail "SIG$signal: the interrupted run exited 0: $(cat "$work/out.txt")"
    [ ! -e "$work/neu" ] || fail "SIG$signal: the interrupted run left $(find "$work/neu")"
  done
  set +m
  [ "$failures" -eq 0 ] || fail "$failures runs of build-book not as they should be"
  ;;

overlapped)
  # Two runs on one folder at once, again and again: each run's files are
  # there whole when it exits 0, and the folder always holds one book's set,
  # never one book's word index beside the other's contents or caption.
  out=$work/shared
  for book in Erstbuch Zweitbuch; do
    for i in $(seq 300); do printf '%s Seite%d Wort%d\f' "$book" "$i" "$i"; done >"$work/$book.txt"
    printf '1\t1\tKapitel %s\n' "$book" >"$work/$book.tsv"
  done
  pairs=${BOOKSEARCH_OVERLAP_PAIRS:-200}
  mixed=0 failed=0
  for pair in $(seq "$pairs"); do
    rm -rf "$out"
    pids=()
    for book in Erstbuch Zweitbuch; do
      "$bookindex" --quiet --text "$work/$book.txt" --headings "$work/$book.tsv" \
        --caption "$book" --out "$out" 2>"$work/$book.err" &
      pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
    book=$(cat "$out/caption.txt" 2>/dev/null || true)
    left=$(ls -A "$out" | grep -v '^\.bookindex\.lock$\|^blocks\.sha256$' | tr '\n' ' ')
    set=whole
    if [ "$left" != "caption.txt contents.bin pdfpages.txt wordindex.bin " ] ||
      ! LC_ALL=C grep -qa "$book" "$out/wordindex.bin" ||
      ! LC_ALL=C grep -qa "Kapitel $book" "$out/contents.bin"; then
      set=mixed
      mixed=$((mixed + 1))
    fi
    if [ "$status" -ne 0 ] || [ "$set" != whole ]; then
      failed=$((failed + 1))
      echo "pair $pair: exit status $status, $set set, caption \"$book\", left $left: $(cat "$work"/*.err)" >&2
    fi
  done
  [ "$failed" -eq 0 ] ||
    fail "$failed of $pairs overlapped pairs of runs failed or left a mixed or missing set ($mixed mixed)"
  ;;

contents_page)
  # Without an outline, the printed contents page gives the headings, and
  # the summary says so; a title that is a file name gives no caption.
  "$bookindex" "$pdfs/contentspage.pdf" --out "$work/toc" >"$work/summary.txt"
  summary_has 'records              9: 4 of level 1, 5 of level 2'
  summary_has 'headings from        the printed contents, PDF pages 1 to 1 (9 entries), as the PDF has no outline'
  summary_has "caption              33 characters; 0 outside Windows-1252 shown as '?'; from the first heading, as its title \"gerdoc.dvi\" is a file name"
  printf 'Volltextsuche im Buch: Einleitung\n' | cmp - "$work/toc/caption.txt" ||
    fail "caption: $(cat "$work/toc/caption.txt")"
  # Entries on roman pages (Vorwort iii, Hinweise iv) are the contents'
  # too, and are counted where they are left out as front matter.
  "$bookindex" "$pdfs/romanfront.pdf" --out "$work/roman" >"$work/summary.txt"
  summary_has 'headings from        the printed contents, PDF pages 2 to 2 (5 entries)'
  summary_has 'no arabic number; 13 words on them; 2 headings'
  # Neither an outline nor a contents page: said plainly.
  "$bookindex" "$pdfs/words.pdf" --out "$work/none" >"$work/summary.txt"
  summary_has 'headings from        none: the PDF has no outline and no printed contents page was found, so the result list shows no chapter lines; --headings FILE gives them'
  summary_has "from the PDF's file name, as the PDF has no title and no heading"
  ;;

what_the_book_prints)
  # A degenerate outline gives way to the printed contents, a title page
  # gives the caption, and the summary says which and why; real hyphens
  # and the words a private glyph keeps out are counted and named.
  "$bookindex" "$pdfs/degenerate.pdf" --out "$work/slides" >"$work/summary.txt"
  summary_has 'headings from        the printed contents, PDF pages 1 to 1 (5 entries), as the PDF'"'"'s outline is no contents: its 17 entries all lead to PDF page 1'
  "$bookindex" "$pdfs/titlepage.pdf" --out "$work/title" >"$work/summary.txt"
  summary_has "from the title page's largest text (PDF page 1), as the PDF has no title"
  printf 'Volltextsuche im Buch: Der kleine Gartenratgeber\n' | cmp - "$work/title/caption.txt" ||
    fail "caption: $(cat "$work/title/caption.txt")"
  "$bookindex" "$pdfs/hyphens.pdf" --out "$work/hyphens" >"$work/summary.txt"
  summary_has 'line-end hyphens     1 kept before lower case, as the book spells the word so; 1 suspended compounds ended at theirs'
  "$bookindex" "$pdfs/privateuse.pdf" --out "$work/private" >"$work/summary.txt"
  summary_has 'private-use glyphs   2 words left out, as the font gives no letters for a glyph in them:'
  summary_has '                       "Au[U+E0E0]ührung" (pages 1, 2)'
  summary_has '                       "Theaterau[U+E0E0]ührungen" (page 1)'
  # Many such words on many pages: a line each, the first few pages of each,
  # the first 20 words, so that no line of the summary runs on.
  python3 -c '
import sys
page = " ".join("Wort%s\ue0e0x" % (chr(65 + w % 26) * (1 + w // 26)) for w in range(30)) + " Kapitel"
sys.stdout.write("\f".join([page] * 60) + "\f")' >"$work/private.txt"
  "$bookindex" --text "$work/private.txt" --caption X --out "$work/many" >"$work/summary.txt"
  summary_has 'private-use glyphs   30 words left out'
  summary_has '                       "WortA[U+E0E0]x" (pages 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 50 more)'
  summary_has '                       and 10 others'
  summary_has "caption              1 character; 0 outside"
  longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n }' "$work/summary.txt")
  [ "$longest" -le 200 ] || fail "a summary line of $longest characters"
  ;;

pdf_pages)
  # The map from printed page to PDF page is one of the set: in the digest,
  # checked and copied by blockcheck with the blocks, refused when changed
  # or malformed, naming the file (and the line); empty for text pages.
  out=$work/roman
  "$bookindex" --quiet "$pdfs/romanfront.pdf" --out "$out"
  printf '1 5\n2 6\n3 7\n4 8\n' | cmp - "$out/pdfpages.txt" || fail "map: $(cat "$out/pdfpages.txt")"
  (cd "$out" && sha256sum -c --quiet blocks.sha256) || fail "the digest does not hold the map"
  grep -q '  pdfpages.txt$' "$out/blocks.sha256" || fail "digest: $(cat "$out/blocks.sha256")"
  mkdir "$work/checked"
  checkMap() {
    "$blockcheck" --wordindex "$out/wordindex.bin" --pdfpages "$1" --digest "$out/blocks.sha256" \
      --copy-to "$work/checked" 2>"$work/err.txt"
  }
  checkMap "$out/pdfpages.txt" || fail "the map was refused: $(cat "$work/err.txt")"
  cmp "$out/pdfpages.txt" "$work/checked/pdfpages.txt" || fail "the map was not copied"
  cp "$out/pdfpages.txt" "$work/map.good"
  printf '1 4\n2 6\n3 7\n4 8\n' >"$out/pdfpages.txt"
  check "a changed map" 1 \
    "$out/blocks.sha256: the book's files are not the set this digest names: $out/pdfpages.txt differs from its digest" \
    checkMap "$out/pdfpages.txt"
  printf '1 5\n2 6x\n' >"$work/bad.txt"
  check "a malformed map" 1 "$work/bad.txt: line 2 is no \"PRINTED PDFPAGE\" line" \
    "$blockcheck" --pdfpages "$work/bad.txt"
  cmp "$work/map.good" "$work/checked/pdfpages.txt" || fail "a refused map reached the checked copy"
  "$bookindex" --quiet --text "$work/pages.txt" --out "$work/text"
  [ -f "$work/text/pdfpages.txt" ] && [ ! -s "$work/text/pdfpages.txt" ] ||
    fail "the map of text pages is not an empty file: $(ls -l "$work/text")"
  "$blockcheck" --pdfpages "$work/text/pdfpages.txt" --digest "$work/text/blocks.sha256" ||
    fail "the empty map was refused"
  [ "$failures" -eq 0 ] || fail "$failures refused maps not as they should be"
  ;;

sample_book)
  # The sample book, rebuilt, equals the committed one byte for byte.
  BOOKINDEX=$bookindex "$src/scripts/make-sample-book.sh" "$work/sample" >/dev/null
  for f in wordindex.bin contents.bin caption.txt pdfpages.txt blocks.sha256; do
    cmp "$work/sample/$f" "$src/data/$f" || fail "data/$f differs from what the script makes"
  done
  ;;

planted)
  # What is planted where the tools keep a file of their own, the lock, the
  # digest, a temporary file or an old file kept aside, is never followed,
  # never opened so that it waits, never put in place: a link to a missing
  # file in a folder that is there (nothing is made), a link to a file (it
  # stays as it was), a FIFO (nothing waits on it), a directory with a file
  # in it (kept), a link to a FIFO. Each is refused, naming the file and what it is, or removed
  # unopened and the run goes on, where that is sound: one row a place, a
  # tool and the kinds it holds for.
  #   PLACE TOOL KINDS STATUS MESSAGE (%s: the kind's name; -: none looked for)
  rows='lock bookindex * 1 .bookindex.lock: is %s, not the folder'"'"'s lock file
lock blockcheck * 1 .bookindex.lock: is %s, not the folder'"'"'s lock file
digest bookindex link* 0 -
digest bookindex fifo 1 blocks.sha256: is a FIFO, not a file; nothing was written
digest bookindex folder 1 blocks.sha256: is a directory, not a file; nothing was written
digest blockcheck link* 1 blocks.sha256: is a symbolic link; a book folder'"'"'s files are never read through one
digest blockcheck fifo 1 blocks.sha256: is a FIFO, not a file
digest blockcheck folder 1 blocks.sha256: is a directory, not a file
temporary bookindex folder 1 .contents.bin.tmp: is a directory, where a temporary file is written
temporary bookindex * 0 -
temporary blockcheck folder 1 wordindex.bin.tmp: is a directory, where a temporary file is written
temporary blockcheck * 0 -
aside bookindex folder 1 .wordindex.bin.old: is a directory, where a stopped run would have kept the old
aside bookindex * 0 .wordindex.bin.old: removed, %s where a stopped run would have kept the old
aside blockcheck folder 1 .wordindex.bin.old: is a directory, where a stopped run would have kept the old
aside blockcheck * 0 .wordindex.bin.old: removed, %s where a stopped run would have kept the old'
  out=$work/book copy=$work/copy
  printf 'victim\n' >"$work/victim"
  mkfifo "$work/fifo"
  printf 'Neues Buch\f' >"$work/new.txt"
  plant() {
    case $1 in
      link-missing) ln -s "$work/nowhere" "$2" ;;
      link-file) ln -s "$work/victim" "$2" ;;
      fifo) mkfifo "$2" ;;
      folder) mkdir "$2" && printf 'keep\n' >"$2/inside" ;;
      link-fifo) ln -s "$work/fifo" "$2" ;;
    esac
  }
  kindName() {
    case $1 in link*) echo "a symbolic link" ;; fifo) echo "a FIFO" ;; folder) echo "a directory" ;; esac
  }
  # A hang is a failure, not a wait: nothing here may open a FIFO.
  run() { timeout 60 "$@" >"$work/out.txt" 2>"$work/err.txt"; }
  checkCommand=("$blockcheck" --wordindex "$out/wordindex.bin" --contents "$out/contents.bin"
    --caption "$out/caption.txt" --digest "$out/blocks.sha256" --copy-to "$copy")
  checkSet() { "${checkCommand[@]}"; }
  cases=0
  for place in lock digest temporary aside; do
    for tool in bookindex blockcheck; do
      for kind in link-missing link-file fifo folder link-fifo; do
        # Read from a here-string, not a pipe: a loop that stops at its row
        # would end the writer with SIGPIPE, which pipefail makes a failure.
        row=$(while read -r p t k status message; do
          # shellcheck disable=SC2053
          if [ "$p" = "$place" ] && [ "$t" = "$tool" ] && [[ $kind == $k ]]; then
            echo "$status $message"
            break
          fi
        done <<<"$rows")
        [ -n "$row" ] || fail "no row for $place $tool $kind"
        want=${row%% *} message=${row#* }
        # shellcheck disable=SC2059
        message=$(printf "$message" "$(kindName "$kind")")
        name="$place, $tool, $kind"
        rm -rf "$out" "$copy"
        mkdir "$copy"
        "$bookindex" --quiet --text "$work/pages.txt" --out "$out"
        checkSet 2>/dev/null || fail "$name: the first set was refused"
        (cd "$out" && md5sum wordindex.bin contents.bin caption.txt) >"$work/old.md5"
        case $place in
          lock) where=$out/.bookindex.lock ;;
          digest) where=$out/blocks.sha256 ;;
          temporary) [ "$tool" = bookindex ] && where=$out/.contents.bin.tmp || where=$copy/wordindex.bin.tmp ;;
          aside)
            if [ "$tool" = bookindex ]; then
              # As a run stopped mid-way leaves it: a target missing, so
              # that what is aside would be put back.
              where=$out/.wordindex.bin.old
              rm "$out/wordindex.bin"
            else
              where=$copy/.wordindex.bin.old
            fi
            ;;
        esac
        # The copies must change, so that the checked copy is written.
        if [ "$tool" = blockcheck ] && [ "$place" != lock ] && [ "$place" != digest ]; then
          "$bookindex" --quiet --text "$work/new.txt" --out "$out"
        fi
        rm -f "$where"
        plant "$kind" "$where"
        status=0
        if [ "$tool" = bookindex ]; then
          run "$bookindex" --quiet --text "$work/new.txt" --out "$out" || status=$?
        else
          run "${checkCommand[@]}" || status=$?
        fi
        cases=$((cases + 1))
        problem=
        if [ "$status" -ne "$want" ]; then
          problem="exit status $status, not $want"
        elif [ "$message" != - ] && ! grep -qF -- "$message" "$work/err.txt"; then
          problem="message"
        elif [ -e "$work/nowhere" ]; then
          problem="made $(find "$work/nowhere")"
        elif [ "$(cat "$work/victim")" != victim ]; then
          problem="the linked file changed"
        elif [ ! -p "$work/fifo" ]; then
          problem="the FIFO is gone"
        elif [ "$kind" = folder ] && [ "$(cat "$where/inside" 2>/dev/null)" != keep ]; then
          problem="the planted folder's file is gone"
        elif [ "$want" -eq 0 ] && { [ -L "$where" ] || [ -p "$where" ]; }; then
          problem="what was planted is still there"
        elif [ "$want" -eq 0 ] && ! checkSet 2>"$work/check.txt"; then
          problem="the set left is refused: $(cat "$work/check.txt")"
        elif [ "$want" -eq 0 ] && ! cmp -s "$copy/wordindex.bin" "$out/wordindex.bin"; then
          problem="the checked copy is not the block"
        elif [ "$want" -eq 1 ] && [ "$tool" = bookindex ] && [ "$place" != aside ] &&
          ! (cd "$out" && md5sum -c --quiet "$work/old.md5" >/dev/null 2>&1); then
          problem="the old book changed"
        fi
        if [ -n "$problem" ]; then
          echo "FAIL: $name: $problem: $(cat "$work/out.txt" "$work/err.txt")" >&2
          failures=$((failures + 1))
        fi
        # What one row did to the bait is no other row's fault.
        rm -rf "$where" "$work/nowhere" "$work/fifo"
        printf 'victim\n' >"$work/victim"
        mkfifo "$work/fifo"
      done
    done
  done
  [ "$failures" -eq 0 ] || fail "$failures of $cases planted files not refused or replaced as they should be"
  echo "planted files: $cases cases"
  ;;

check_while_rewriting)
  # The build's check of a folder that bookindex rewrites all the while,
  # with two books in turn: each check it passes copied one book's whole
  # set (word index, contents, caption), never one book's word index beside
  # the other's contents; and no whole set is refused, as the check reads
  # between runs, under the folder's lock.
  out=$work/shared copy=$work/copy
  mkdir "$copy"
  for book in Erstbuch Zweitbuch; do
    for i in $(seq 300); do printf '%s Seite%d Wort%d\f' "$book" "$i" "$i"; done >"$work/$book.txt"
    printf '1\t1\tKapitel %s\n' "$book" >"$work/$book.tsv"
    "$bookindex" --quiet --text "$work/$book.txt" --headings "$work/$book.tsv" --caption "$book" \
      --out "$work/$book"
  done
  cp -a "$work/Erstbuch" "$out"
  checks=${BOOKSEARCH_RACE_CHECKS:-2000}
  (
    writes=0
    while [ ! -e "$work/done" ]; do
      for book in Zweitbuch Erstbuch; do
        "$bookindex" --quiet --text "$work/$book.txt" --headings "$work/$book.tsv" \
          --caption "$book" --out "$out" 2>>"$work/writer.err" || touch "$work/writer.failed"
        writes=$((writes + 1))
      done
      echo "$writes" >"$work/writes"
    done
  ) &
  writer=$!
  # Which book a copied file is, or "none".
  whose() {
    for book in Erstbuch Zweitbuch; do
      if cmp -s "$copy/$1" "$work/$book/$1"; then
        echo "$book"
        return
      fi
    done
    echo none
  }
  n=0 refused=0 mixed=0 first=0 second=0
  # Until `checks` have run, and each book has passed at least once.
  while [ "$n" -lt "$checks" ] || [ "$first" -eq 0 ] || [ "$second" -eq 0 ]; do
    [ ! -e "$work/writer.failed" ] || break
    n=$((n + 1))
    if "$blockcheck" --wordindex "$out/wordindex.bin" --contents "$out/contents.bin" \
      --caption "$out/caption.txt" --digest "$out/blocks.sha256" --copy-to "$copy" 2>"$work/check.txt"; then
      set=$(whose wordindex.bin)/$(whose contents.bin)/$(whose caption.txt)
      case $set in
        Erstbuch/Erstbuch/Erstbuch) first=$((first + 1)) ;;
        Zweitbuch/Zweitbuch/Zweitbuch) second=$((second + 1)) ;;
        *)
          mixed=$((mixed + 1))
          echo "check $n: accepted a mixed set: $set" >&2
          ;;
      esac
    else
      refused=$((refused + 1))
      echo "check $n: refused: $(cat "$work/check.txt")" >&2
    fi
  done
  touch "$work/done"
  wait "$writer"
  [ ! -e "$work/writer.failed" ] || fail "a bookindex run failed: $(cat "$work/writer.err")"
  echo "$n checks while bookindex rewrote the folder $(cat "$work/writes") times: $first sets of the first book, $second of the second, $mixed mixed, $refused refused"
  [ "$mixed" -eq 0 ] && [ "$refused" -eq 0 ] || fail "$mixed mixed sets accepted, $refused whole sets refused in $n checks"
  ;;

memory_limit)
  # Memory that runs out, under ulimit -v in a child: exit status 1 and a
  # message naming the file and the limit, no abort; the old book is kept.
  # A file of 1 GiB (sparse) that cannot be read into 256 MiB, by both
  # tools, and a text whose words need more than 100 MiB.
  aborted() { if grep -qi "terminate\|abort\|bad_alloc" "$work/err.txt"; then fail "$1: aborted: $(cat "$work/err.txt")"; fi; }
  truncate -s 1G "$work/big.pdf"
  check "bookindex, a PDF larger than the memory" 1 \
    "bookindex: not enough memory to read $work/big.pdf (1.0 GiB; the memory limit (ulimit -v) is 256 MiB)" \
    sh -c 'ulimit -v 262144 && exec "$0" "$1" --out "$2"' "$bookindex" "$work/big.pdf" "$work/big"
  aborted "the PDF"
  [ ! -e "$work/big" ] || fail "a run out of memory left $(ls -A "$work/big")"
  python3 - "$work/many.txt" <<'PY'
import random, sys
random.seed(29)
words = ["".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(9)) for _ in range(400000)]
with open(sys.argv[1], "w") as f:
    f.write("\f".join(" ".join(words[i:i + 2000]) for i in range(0, len(words), 2000)))
PY
  out=$work/book
  "$bookindex" --quiet --text "$work/pages.txt" --out "$out"
  (cd "$out" && md5sum wordindex.bin contents.bin caption.txt blocks.sha256) >"$work/old.md5"
  check "bookindex, a book whose words need more than the memory" 1 \
    "bookindex: not enough memory to make the book from $work/many.txt (3.8 MiB; the memory limit (ulimit -v) is 100 MiB); nothing was written" \
    sh -c 'ulimit -v 102400 && exec "$0" --text "$1" --out "$2"' "$bookindex" "$work/many.txt" "$out"
  aborted "the words"
  (cd "$out" && md5sum -c --quiet "$work/old.md5") || fail "the old book changed"
  truncate -s 1G "$work/huge.bin"
  for digest in "" "--digest $out/blocks.sha256"; do
    # shellcheck disable=SC2086
    check "blockcheck, a block larger than the memory ${digest:+(with the digest)}" 1 \
      "not enough memory to read $work/huge.bin (1.0 GiB; the memory limit (ulimit -v) is 256 MiB)" \
      sh -c 'ulimit -v 262144 && exec "$@"' sh "$blockcheck" --wordindex "$work/huge.bin" \
      --contents "$out/contents.bin" --caption "$out/caption.txt" $digest
    aborted "blockcheck"
  done
  [ "$failures" -eq 0 ] || fail "$failures runs out of memory not as they should be"
  ;;

digest_forms)
  # The digest as sha256sum -c reads it: where it passes the folder, so does
  # the build's check, and where it fails it, the check refuses it too, with
  # the line and the cause. One row a form: NAME, how the digest is
  # rewritten (a sed script over it, or a line added), the message looked
  # for where refused.
  out=$work/book
  "$bookindex" --quiet --text "$work/pages.txt" --out "$out"
  cp "$out/blocks.sha256" "$work/digest"
  wrong=$(printf '%064d' 0)
  rows="CRLF line ends|s/\$/\\r/|-
upper-case digits|s/^[0-9a-f]*/\\U&/|-
the binary mark|s/  / */|-
a comment and an empty line|1i # made by bookindex\\n|-
a second, different line for a file|1i $wrong  wordindex.bin|line 2 gives \"wordindex.bin\" another SHA-256 than line 1; one of them is wrong"
  while IFS='|' read -r name script message; do
    sed -e "$script" "$work/digest" >"$out/blocks.sha256"
    sha=0
    (cd "$out" && sha256sum -c --quiet blocks.sha256 >/dev/null 2>&1) || sha=1
    status=0
    "$blockcheck" --wordindex "$out/wordindex.bin" --contents "$out/contents.bin" \
      --caption "$out/caption.txt" --digest "$out/blocks.sha256" 2>"$work/err.txt" || status=$?
    if [ "$status" -ne "$sha" ]; then
      echo "FAIL: $name: exit status $status, sha256sum -c $sha: $(cat "$work/err.txt")" >&2
      failures=$((failures + 1))
    elif [ "$message" != - ] && ! grep -qF -- "$out/blocks.sha256: $message" "$work/err.txt"; then
      echo "FAIL: $name: message: $(cat "$work/err.txt")" >&2
      failures=$((failures + 1))
    elif LC_ALL=C grep -q "$(printf '\x1b')" "$work/err.txt"; then
      echo "FAIL: $name: an escape sequence reached the terminal" >&2
      failures=$((failures + 1))
    fi
  done <<<"$rows"
  # Where the check is stricter: a line that is none (sha256sum -c passes
  # over it with a warning) is refused, shown escaped, not sent to the
  # terminal; a digest that lists no word index is no digest of this set
  # (sha256sum -c checks only what it lists).
  { printf '\033[2Jx\n'; cat "$work/digest"; } >"$out/blocks.sha256"
  check "a line with an escape sequence" 1 \
    "$out/blocks.sha256: line 1 is no \"SHA-256  NAME\" line: \"\\x1B[2Jx\"" \
    "$blockcheck" --wordindex "$out/wordindex.bin" --contents "$out/contents.bin" \
    --caption "$out/caption.txt" --digest "$out/blocks.sha256"
  if LC_ALL=C grep -q "$(printf '\033')" "$work/err.txt"; then fail "an escape sequence reached the terminal"; fi
  grep -v wordindex.bin "$work/digest" >"$out/blocks.sha256"
  check "a digest without the word index" 1 \
    "$out/blocks.sha256: lists no wordindex.bin (it lists \"contents.bin\", \"caption.txt\", \"pdfpages.txt\"), so it is no digest bookindex wrote of this set" \
    "$blockcheck" --wordindex "$out/wordindex.bin" --contents "$out/contents.bin" \
    --caption "$out/caption.txt" --digest "$out/blocks.sha256"
  [ "$failures" -eq 0 ] || fail "$failures digest forms not read as sha256sum -c reads them"
  ;;

*) fail "no such case: $case" ;;
esac
echo "bookindex command line, $case: passed"

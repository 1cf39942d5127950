#!/usr/bin/env bash
# scripts/build-book.sh as a whole, one case a run: what it reads from the
# book's folder (the record, its own unfinished and half-placed sets) is never
# followed through a link, never blocks and is never shown raw; --with-pdf
# puts the PDF beside the page and tells the build; the same book gives the
# same bytes from any build tree; a stopped or killed run leaves one book's
# whole set, or a mark the next run finishes.
#   build_book_test.sh CASE BOOKINDEX SOURCE_DIR PDF_FIXTURE_DIR
# The cases record, places and with_pdf build with a stand-in for cmake
# (build_book_stub_cmake.sh); reproducible and signals build for real.
set -euo pipefail
case=$1
bookindex=$2
src=$3
pdfs=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
failures=0
problem() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
build_book=$src/scripts/build-book.sh
mkdir "$work/bin"
ln -s "$src/tests/tools/build_book_stub_cmake.sh" "$work/bin/cmake"
stubbed=(env PATH="$work/bin:$PATH" BOOKINDEX="$bookindex" BUILD_BOOK_TREE="$work/tree")
cp "$pdfs/words.pdf" "$work/Buch.pdf"
cp "$pdfs/frontmatter.pdf" "$work/Anderes.pdf"

# Runs build-book.sh (the stand-in build) with ARGS, its exit status in
# $status, what it said in $work/out.txt and $work/err.txt. A FIFO opened so
# that it blocks would hang the run: the timeout turns that into a failure.
run() {
  status=0
  timeout 120 "${stubbed[@]}" "$build_book" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
}
said() { grep -qF -- "$1" "$work/err.txt" "$work/out.txt"; }
# What was said holds no byte below 0x20 but the line ends, no DEL, and no line
# longer than a message with two paths in it.
said_safely() {
  ! LC_ALL=C grep -q '[[:cntrl:]]' "$work/err.txt" &&
    [ "$(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$work/err.txt")" -le 600 ]
}
# The planted kinds: NAME and how to make it at PATH (TARGET is what a link
# points to, made first where it is a file or FIFO).
kinds=(link_to_missing link_to_file fifo folder link_to_fifo)
plant() {
  local kind=$1 path=$2 target=$3
  rm -rf "$target"
  case $kind in
    link_to_missing) ln -s "$target" "$path" ;;
    link_to_file) printf 'geheim: 1234\n' >"$target" && ln -s "$target" "$path" ;;
    fifo) mkfifo "$path" ;;
    folder) mkdir "$path" && printf 'meins\n' >"$path/notiz.txt" ;;
    link_to_fifo) mkfifo "$target" && ln -s "$target" "$path" ;;
  esac
}
# The link's target is as it was planted: not made, not written, not moved.
target_kept() {
  local kind=$1 target=$2
  case $kind in
    link_to_missing) [ ! -e "$target" ] && [ ! -L "$target" ] ;;
    link_to_file) [ "$(cat "$target")" = "geheim: 1234" ] ;;
    link_to_fifo) [ -p "$target" ] ;;
    *) true ;;
  esac
}
# The book's blocks as build-book left them, to see they did not change.
blocks_md5() { (cd "$1/blocks" && md5sum wordindex.bin contents.bin caption.txt blocks.sha256); }

case $case in
record)
  # A record (book-source.txt) planted as each kind: without --force it is
  # refused, naming the file and what it is, and nothing changes; with
  # --force a link or FIFO is replaced by a record (what a link points to
  # is left alone) and a folder is still refused.
  book=$work/book
  run "$work/Buch.pdf" --out "$book"
  [ "$status" -eq 0 ] || fail "the first build: $(cat "$work/err.txt")"
  blocks_md5 "$book" >"$work/book.md5"
  for kind in "${kinds[@]}"; do
    case $kind in
      link_*) what="is a symbolic link, not the record build-book writes; --force replaces it" ;;
      fifo) what="is a FIFO (named pipe), not the record build-book writes; --force replaces it" ;;
      folder) what="is a folder, not the record build-book writes; move it away" ;;
    esac
    for force in "" --force; do
      name="$kind${force:+ with $force}"
      rm -rf "$book/book-source.txt"
      plant "$kind" "$book/book-source.txt" "$work/target"
      run "$work/Buch.pdf" --out "$book" $force
      if [ -n "$force" ] && [ "$kind" != folder ]; then
        [ "$status" -eq 0 ] || problem "$name: exit status $status: $(cat "$work/err.txt")"
        [ -f "$book/book-source.txt" ] && [ ! -L "$book/book-source.txt" ] &&
          [ "$(cat "$book/book-source.txt")" = "$work/Buch.pdf" ] ||
          problem "$name: the record is not replaced: $(ls -l "$book")"
      else
        [ "$status" -eq 1 ] && said "build-book: $book/book-source.txt: $what" ||
          problem "$name: exit status $status: $(cat "$work/err.txt")"
        (cd "$book/blocks" && md5sum -c --quiet "$work/book.md5") || problem "$name: the blocks changed"
        case $kind in
          link_*) [ -L "$book/book-source.txt" ] ;;
          fifo) [ -p "$book/book-source.txt" ] ;;
          folder) [ "$(cat "$book/book-source.txt/notiz.txt")" = meins ] ;;
        esac || problem "$name: the planted record changed"
      fi
      target_kept "$kind" "$work/target" || problem "$name: what the link points to changed"
      ! said "geheim" || problem "$name: the linked file was shown"
      said_safely || problem "$name: said: $(cat -v "$work/err.txt")"
    done
  done

  # Records of bytes no build-book wrote: refused with what is wrong, the
  # content shown quoted and escaped on one short line; --force replaces them.
  while IFS='|' read -r name bytes message; do
    rm -rf "$book/book-source.txt"
    printf "$bytes" "$work/Buch.pdf" >"$book/book-source.txt"
    run "$work/Buch.pdf" --out "$book"
    [ "$status" -eq 1 ] && said "build-book: $book${message//@PDF@/$work/Buch.pdf}" ||
      problem "record $name: exit status $status: $(cat -v "$work/err.txt")"
    said_safely || problem "record $name: said: $(cat -v "$work/err.txt")"
    run "$work/Buch.pdf" --out "$book" --force
    [ "$status" -eq 0 ] && [ "$(cat "$book/book-source.txt")" = "$work/Buch.pdf" ] ||
      problem "record $name with --force: exit status $status: $(cat "$work/err.txt")"
  done <<'TABLE'
empty||/book-source.txt: is empty: it names no PDF; --force replaces it
an empty line|\n|/book-source.txt: is empty: it names no PDF
CR LF line end|%s\r\n|/book-source.txt: its line ends in CR LF, not as build-book writes it (edited on Windows?): "@PDF@"; --force replaces it
no line end|%s|/book-source.txt: is not the one line naming a PDF that build-book writes: "@PDF@"
two lines|%s\nzwei\n|/book-source.txt: is not the one line naming a PDF that build-book writes: "@PDF@\nzwei\n"
terminal escapes|/x/\033]0;Titel\007\033[2J\033[31mrot.pdf\n|: holds the book made from "/x/\x1b]0;Titel\x07\x1b[2J\x1b[31mrot.pdf", not from "@PDF@"
text turned round|/x/\342\200\256fdp.txt\n|: holds the book made from "/x/\u202efdp.txt"
not UTF-8|/x/B\374cher.pdf\n|: holds the book made from "/x/B\xfccher.pdf"
quotes and backslashes|/x/"a"\\b.pdf\n|: holds the book made from "/x/\"a\"\\b.pdf"
TABLE
  # A record of 10,000 bytes: not read whole, not shown.
  rm -f "$book/book-source.txt"
  head -c 10000 /dev/zero | tr '\0' 'a' >"$book/book-source.txt"
  run "$work/Buch.pdf" --out "$book"
  [ "$status" -eq 1 ] && said "book-source.txt: is longer than the record build-book writes (more than 4097 bytes)" ||
    problem "a long record: exit status $status: $(cat "$work/err.txt")"
  ! said aaaaaaaa || problem "a long record was shown"
  # A long record naming another PDF: shown cut, with its length (the line end not counted).
  printf '/%0300d.pdf\n' 0 >"$book/book-source.txt"
  run "$work/Buch.pdf" --out "$book"
  [ "$status" -eq 1 ] && said '"... (305 bytes), not from' && said_safely ||
    problem "a record of 306 bytes: exit status $status: $(cat "$work/err.txt")"
  [ "$failures" -eq 0 ] || fail "$failures records not handled as they should be"
  ;;

places)
  # The script's own places in the folder, planted as each kind.
  # .build-book-next (an unfinished set): removed as it is, never followed;
  # the build goes on. .build-book-ready (a set half put in place): anything
  # but a folder holding old/ is refused, naming it, and nothing moves.
  book=$work/book
  run "$work/Buch.pdf" --out "$book"
  [ "$status" -eq 0 ] || fail "the first build: $(cat "$work/err.txt")"
  for kind in "${kinds[@]}"; do
    plant "$kind" "$book/.build-book-next" "$work/target"
    run "$work/Buch.pdf" --out "$book"
    [ "$status" -eq 0 ] || problem ".build-book-next as $kind: exit status $status: $(cat "$work/err.txt")"
    [ ! -e "$book/.build-book-next" ] && [ ! -L "$book/.build-book-next" ] ||
      problem ".build-book-next as $kind: left in place"
    target_kept "$kind" "$work/target" || problem ".build-book-next as $kind: what the link points to changed"
  done
  blocks_md5 "$book" >"$work/book.md5"
  mkdir "$work/elsewhere"
  for kind in "${kinds[@]}" old_as_link; do
    case $kind in
      link_*) what="$book/.build-book-ready: is a symbolic link, not a set build-book made; remove it" ;;
      fifo) what="$book/.build-book-ready: is no folder, not a set build-book made; remove it" ;;
      folder | old_as_link) what="$book/.build-book-ready: holds no set build-book made (no folder old/); remove it" ;;
    esac
    if [ "$kind" = old_as_link ]; then
      # A set that looks half placed, whose old/ leads elsewhere: nothing
      # of the book's may move there.
      mkdir "$book/.build-book-ready"
      ln -s "$work/elsewhere" "$book/.build-book-ready/old"
      printf '%s\n' "$work/Anderes.pdf" >"$book/.build-book-ready/book-source.txt"
    else
      plant "$kind" "$book/.build-book-ready" "$work/target"
    fi
    run "$work/Buch.pdf" --out "$book" --force
    [ "$status" -eq 1 ] && said "build-book: $what" ||
      problem ".build-book-ready as $kind: exit status $status: $(cat "$work/err.txt")"
    [ "$(cat "$book/book-source.txt")" = "$work/Buch.pdf" ] && (cd "$book/blocks" && md5sum -c --quiet "$work/book.md5") ||
      problem ".build-book-ready as $kind: the book changed"
    [ -z "$(ls -A "$work/elsewhere")" ] || problem ".build-book-ready as $kind: moved $(ls -A "$work/elsewhere") elsewhere"
    target_kept "$kind" "$work/target" || problem ".build-book-ready as $kind: what the link points to changed"
    rm -rf "$book/.build-book-ready"
  done
  # The shared tree's record of how it was configured, planted as each kind:
  # never read through a link or waited on; the tree is configured anew and
  # the record written as a file; a folder there is refused, naming it, and
  # kept.
  recorded=$work/tree/build-book.config
  for kind in "${kinds[@]}"; do
    rm -rf "$recorded"
    plant "$kind" "$recorded" "$work/target"
    run "$work/Buch.pdf" --out "$book"
    if [ "$kind" = folder ]; then
      [ "$status" -eq 1 ] && said "build-book: $recorded: is a directory" && [ -f "$recorded/notiz.txt" ] ||
        problem "build-book.config as a folder: exit status $status: $(cat "$work/err.txt")"
      continue
    fi
    [ "$status" -eq 0 ] || problem "build-book.config as $kind: exit status $status: $(cat "$work/err.txt")"
    [ -f "$recorded" ] && [ ! -L "$recorded" ] || problem "build-book.config as $kind: no plain record after the run"
    target_kept "$kind" "$work/target" || problem "build-book.config as $kind: what the link points to changed"
  done
  rm -rf "$recorded"
  [ "$failures" -eq 0 ] || fail "$failures planted places not handled as they should be"
  ;;

with_pdf)
  # --with-pdf copies the PDF beside the page under a name made safe as the
  # folder's is, and tells the build its name and the page map bookindex
  # wrote; without it the build is told none, and the page has no PDF.
  # Until bookindex writes the page map itself, a wrapper adds one.
  cat >"$work/bookindex" <<EOF
#!/usr/bin/env bash
"$bookindex" "\$@" || exit
while [ \$# -gt 0 ] && [ "\$1" != --out ]; do shift; done
# As a bookindex that wrote no map would leave it.
[ -z "\${NO_PDFPAGES:-}" ] || rm -f "\$2/pdfpages.txt"
EOF
  chmod +x "$work/bookindex"
  stubbed=(env PATH="$work/bin:$PATH" BOOKINDEX="$work/bookindex" BUILD_BOOK_TREE="$work/tree"
    STUB_CMAKE_ARGS="$work/args.txt")
  # The input is a link, as PDFs often are: the copy is a file of its bytes.
  ln -s "$work/Buch.pdf" "$work/Kurzbeschreibung für Anfänger.pdf"
  cp "$work/Buch.pdf" "$work/.versteckt.PDF"
  cp "$work/Anderes.pdf" "$work/<b>fett<b> \$(rm -rf x).pdf"
  while IFS='|' read -r pdf copy; do
    rm -f "$work/args.txt"
    run "$work/$pdf" --with-pdf --out "$work/book" --force
    [ "$status" -eq 0 ] || { problem "$pdf: exit status $status: $(cat "$work/err.txt")"; continue; }
    [ "$(ls "$work/book/win32")" = "$(printf '%s\n' booksearch.exe booksearch.html "$copy" | sort)" ] ||
      problem "$pdf: win32/ holds $(ls "$work/book/win32")"
    [ -f "$work/book/win32/$copy" ] && [ ! -L "$work/book/win32/$copy" ] && cmp -s "$work/$pdf" "$work/book/win32/$copy" ||
      problem "$pdf: the copy is not the PDF's bytes"
    grep -qxF -- "-DBOOK_PDF=$copy" "$work/args.txt" &&
      grep -qxF -- "-DBOOK_PDFPAGES=$work/tree/book/pdfpages.txt" "$work/args.txt" ||
      problem "$pdf: the build was not told the PDF: $(cat "$work/args.txt")"
    cmp -s "$work/book/blocks/pdfpages.txt" "$work/tree/book/pdfpages.txt" || problem "$pdf: the build has another page map"
    # A book of its own name gets the configure of its own name.
    [ "$(grep -c -x -- -S "$work/args.txt")" -eq 1 ] || problem "$pdf: configured $(grep -c -x -- -S "$work/args.txt") times"
  done <<'TABLE'
Kurzbeschreibung für Anfänger.pdf|Kurzbeschreibung_fuer_Anfaenger.pdf
.versteckt.PDF|_versteckt.pdf
<b>fett<b> $(rm -rf x).pdf|_b_fett_b____rm_-rf_x_.pdf
TABLE
  # Without --with-pdf: the map is still checked, no PDF, no links.
  rm -f "$work/args.txt"
  run "$work/Buch.pdf" --out "$work/book" --force
  [ "$status" -eq 0 ] && [ "$(ls "$work/book/win32" | tr '\n' ' ')" = "booksearch.exe booksearch.html " ] ||
    problem "without --with-pdf: exit status $status, win32/ holds $(ls "$work/book/win32")"
  grep -qx -- "-DBOOK_PDF=" "$work/args.txt" && grep -qx -- "-DBOOK_PDFPAGES=$work/tree/book/pdfpages.txt" "$work/args.txt" ||
    problem "without --with-pdf the build was told: $(cat "$work/args.txt")"
  # The same again: nothing to configure.
  rm -f "$work/args.txt"
  run "$work/Buch.pdf" --out "$work/book"
  [ "$status" -eq 0 ] && ! grep -qx -- -S "$work/args.txt" || problem "the same book again was configured again"
  # No page map: --with-pdf is refused, the old book stays.
  blocks_md5 "$work/book" >"$work/book.md5"
  status=0
  timeout 120 "${stubbed[@]}" NO_PDFPAGES=1 "$build_book" "$work/Anderes.pdf" --with-pdf --out "$work/book" --force \
    >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] && said "bookindex wrote no pdfpages.txt, which --with-pdf needs for the page's links" ||
    problem "no page map: exit status $status: $(cat "$work/err.txt")"
  (cd "$work/book/blocks" && md5sum -c --quiet "$work/book.md5") && [ "$(cat "$work/book/book-source.txt")" = "$work/Buch.pdf" ] ||
    problem "no page map: the old book changed"
  [ "$failures" -eq 0 ] || fail "$failures runs with --with-pdf not as they should be"
  ;;

reproducible)
  # The same blocks and caption give the same program and page: built in
  # one tree, then another book there, then the first again; and in a
  # second tree at another path. No link time, no path in what is built.
  real=(env BOOKINDEX="$bookindex")
  build() {
    "${real[@]}" BUILD_BOOK_TREE="$work/$1" "$build_book" "$work/$2.pdf" --out "$work/$3" \
      --caption "Suche im Buch $2" >"$work/out.txt" 2>&1 || fail "$2 in $1: $(tail -20 "$work/out.txt")"
  }
  build tree1 Buch first
  build tree1 Anderes other
  build tree1 Buch again
  build "tree 2" Buch second
  for f in booksearch.exe booksearch.html; do
    for b in again second; do
      cmp "$work/first/win32/$f" "$work/$b/win32/$f" || problem "$f: $b differs from the first build"
    done
    ! cmp -s "$work/first/win32/$f" "$work/other/win32/$f" || problem "$f: another book gave the same bytes"
    ! LC_ALL=C grep -qaF -e "$work" -e "$src" "$work/first/win32/$f" || problem "$f holds a path of the build"
  done
  # The PE header's link time (4 bytes at 8 past the header's signature).
  stamp=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); at = int.from_bytes(d[60:64], "little"); print(int.from_bytes(d[at + 8:at + 12], "little"))' "$work/first/win32/booksearch.exe")
  [ "$stamp" -eq 0 ] || problem "the program carries a link time ($stamp)"
  [ "$failures" -eq 0 ] || fail "$failures builds not the same"
  ;;

signals)
  # A real rebuild of a folder from one book to the other, stopped at each
  # point of the run and sent SIGINT (to its process group, as Ctrl-C),
  # SIGTERM or SIGKILL there. After each the folder holds one book's whole
  # set (record, blocks, program and page of the old book, or all of the
  # new), or, killed while it renames, the mark .build-book-ready, a program
  # only beside its own book's record and blocks; the next run then says so
  # and finishes. The builds are the same bytes each time, so a program is
  # known by its hash.
  tree=$work/tree
  # bookindex stops itself before it runs when asked to, so that a signal
  # reaches the script while bookindex works.
  cat >"$work/bookindex" <<EOF
#!/usr/bin/env bash
if [ -e "$work/stop-bookindex" ]; then
  rm -f "$work/stop-bookindex"
  echo \$\$ >"$work/bookindex.pid"
  kill -STOP \$\$
fi
exec "$bookindex" "\$@"
EOF
  chmod +x "$work/bookindex"
  real=(env BOOKINDEX="$work/bookindex" BUILD_BOOK_TREE="$tree")
  # The reference set of each book, from a folder of its own.
  for b in Buch Anderes; do
    "${real[@]}" "$build_book" "$work/$b.pdf" --out "$work/ref-$b" >"$work/out.txt" 2>&1 ||
      fail "building $b: $(tail -20 "$work/out.txt")"
    (cd "$work/ref-$b" && md5sum book-source.txt blocks/wordindex.bin blocks/contents.bin blocks/caption.txt \
      blocks/blocks.sha256 win32/booksearch.exe win32/booksearch.html) >"$work/$b.set"
  done
  book=$work/book
  "${real[@]}" "$build_book" "$work/Buch.pdf" --out "$book" >/dev/null 2>&1 || fail "building the book"
  current=Buch
  # Which book's whole set the folder holds, if any.
  whole() {
    local b
    for b in Buch Anderes; do
      (cd "$book" && md5sum -c --quiet "$work/$b.set" >/dev/null 2>&1) && { echo "$b"; return; }
    done
    echo none
  }
  # A program in the folder has its own book's record and blocks beside it.
  program_with_its_book() {
    [ -e "$book/win32/booksearch.exe" ] || return 0
    local b
    for b in Buch Anderes; do
      if grep " win32/booksearch.exe\$" "$work/$b.set" | (cd "$book" && md5sum -c --quiet >/dev/null 2>&1); then
        (cd "$book" && md5sum -c --quiet "$work/$b.set" >/dev/null 2>&1)
        return
      fi
    done
    return 1
  }
  # Waits until process PID is stopped; fails if it ends first.
  stopped() {
    local state
    while :; do
      state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || echo gone)
      case $state in T) return 0 ;; Z | gone) return 1 ;; esac
      sleep 0.05
    done
  }
  points=(bookindex locked blocks built ready aside-win32 aside-blocks aside-book-source.txt
    in-book-source.txt in-blocks in-win32 placed)
  runs=0
  set -m
  for point in "${points[@]}"; do
    for signal in INT TERM KILL; do
      case $current in Buch) new=Anderes ;; *) new=Buch ;; esac
      name="SIG$signal at $point"
      pause=$point
      if [ "$point" = bookindex ]; then
        pause=
        touch "$work/stop-bookindex"
      fi
      rm -f "$work/bookindex.pid"
      "${real[@]}" BUILD_BOOK_PAUSE_AT="$pause" "$build_book" "$work/$new.pdf" --out "$book" --force \
        >"$work/out.txt" 2>&1 &
      pid=$!
      if [ "$point" = bookindex ]; then
        while [ ! -s "$work/bookindex.pid" ]; do
          [ -e "/proc/$pid" ] || fail "$name: the run ended before bookindex: $(cat "$work/out.txt")"
          sleep 0.05
        done
        stopped "$(cat "$work/bookindex.pid")" || fail "$name: bookindex did not stop"
      else
        stopped "$pid" || fail "$name: the run did not reach $point: $(cat "$work/out.txt")"
      fi
      case $signal in
        INT) kill -INT -- -"$pid" ;;
        *) kill -"$signal" "$pid" ;;
      esac
      kill -CONT -- -"$pid" 2>/dev/null || true
      status=0
      wait -f "$pid" || status=$?
      runs=$((runs + 1))
      case $signal in INT) want=130 ;; TERM) want=143 ;; KILL) want=137 ;; esac
      [ "$status" -eq "$want" ] || problem "$name: exit status $status: $(cat "$work/out.txt")"
      # What the folder must hold: the old book until the new set is whole,
      # then the new one; killed while renaming, the mark.
      case $point in
        bookindex | locked | blocks | built) expected=$current ;;
        placed) expected=$new ;;
        *) [ "$signal" = KILL ] && expected=mark || expected=$new ;;
      esac
      got=$(whole)
      if [ -d "$book/.build-book-ready" ]; then
        [ "$expected" = mark ] || problem "$name: marked, not the whole set of $expected"
        program_with_its_book || problem "$name: a program beside another book's record or blocks"
      elif [ "$got" != "$expected" ]; then
        problem "$name: the folder holds $got, not the whole set of $expected: $(cd "$book" && ls -A . blocks win32 2>&1 | tr '\n' ' ')"
      fi
      # The next run waits for what a killed one left running, finishes a
      # half-placed set, saying so, and builds the new book.
      "${real[@]}" "$build_book" "$work/$new.pdf" --out "$book" --force >"$work/out.txt" 2>&1 ||
        fail "$name: the next run failed: $(tail -20 "$work/out.txt")"
      if [ "$expected" = mark ]; then
        grep -qF "build-book: $book: an earlier run was stopped while it put its book in place; finishing that first" \
          "$work/out.txt" || problem "$name: the next run did not say it finished the set: $(cat "$work/out.txt")"
      fi
      [ "$(whole)" = "$new" ] || problem "$name: after the next run the folder holds $(whole), not $new"
      [ "$(ls -A "$book" | tr '\n' ' ')" = "blocks book-source.txt win32 " ] ||
        problem "$name: the next run left $(ls -A "$book")"
      current=$new
    done
  done
  set +m
  echo "$runs stopped runs at ${#points[@]} points"
  [ "$failures" -eq 0 ] || fail "$failures stopped runs not as they should be"
  ;;

*) fail "unknown case $case" ;;
esac

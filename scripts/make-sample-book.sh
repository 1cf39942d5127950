#!/usr/bin/env bash
# Rebuilds the sample book in data/ (wordindex.bin, contents.bin, caption.txt,
# pdfpages.txt and their digest blocks.sha256) from the German translation of
# the biblatex user guide, which Debian ships in texlive-lang-german. Its page
# labels are its PDF positions, and its outline's headings are numbered as its
# pages print them; only the caption is given, as the PDF's own title and
# author are those of the English original.
#   scripts/make-sample-book.sh [OUT_DIR]   (default data/)
# BOOKINDEX=path uses a bookindex already built instead of building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pdf=/usr/share/doc/texlive-doc/latex/translation-biblatex-de/biblatex-de-Benutzerhandbuch.pdf
build=${BUILD_DIR:-$root/build/sample-book}
caption='Volltextsuche im Buch: Philip Kime, Moritz Wemheuer, Philipp Lehman: Das biblatex Paket. Das Benutzerhandbuch. Programmierbares Bibliografieren und Zitieren. Version 3.15b, übersetzt von Christine Römer u. a., CTAN 2021, LaTeX Project Public License (LPPL) – https://ctan.org/pkg/translation-biblatex-de'

if [ ! -f "$pdf" ]; then
  echo "make-sample-book: $pdf is missing; install texlive-lang-german" >&2
  exit 1
fi
out=${1:-$root/data}
bookindex=${BOOKINDEX:-}
if [ -z "$bookindex" ]; then
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOOKSEARCH_BENCH=OFF >/dev/null
  cmake --build "$build" --target bookindex
  bookindex=$build/tools/bookindex/bookindex
fi
"$bookindex" "$pdf" --out "$out" --caption "$caption"

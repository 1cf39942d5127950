#!/usr/bin/env bash
# bookindex holds a PDF once: run on a PDF of 128 MiB (one page of text and
# an object nothing uses) with its address space limited to 1.5 times the
# file and 64 MiB for the program and its libraries (it needs about 40 MiB
# on a small PDF), it must succeed; a second copy of the file would need
# twice the file. Prints the peak resident set. Times nothing.
#   bench/bookindex_memory.sh BOOKINDEX SOURCE_DIR
set -euo pipefail
bookindex=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mib=128
python3 "$src/tests/tools/pdf/odd_pdf.py" "$work/big.pdf" --padding "$mib"
limit=$((mib * 1024 * 3 / 2 + 64 * 1024))
status=0
(
  ulimit -v "$limit"
  /usr/bin/time -f "%M" -o "$work/rss.txt" "$bookindex" --quiet "$work/big.pdf" --out "$work/book"
) 2>"$work/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: bookindex on a PDF of $mib MiB within $((limit / 1024)) MiB of address space: exit status $status: $(cat "$work/err.txt")" >&2
  exit 1
fi
echo "bookindex on a PDF of $mib MiB: peak resident set $(($(cat "$work/rss.txt") / 1024)) MiB, within $((limit / 1024)) MiB of address space"

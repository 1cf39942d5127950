#!/usr/bin/env bash
# Shows that scripts/bench.sh tells a slow program from a fast one: the
# committed tree copied to a throwaway folder, bench/slowdown.patch applied
# there (a busy wait of some 20 ms natively at the start of every term search,
# on the keystroke's path in the program, the page and the engine's
# benchmarks), and the whole benchmark run on that copy. Exits 0 when
# bench.sh exits 1 on the copy, 1 when it passes it.
#   bench/slowdown_check.sh [folder for the copy, default build/slowdown]
set -euo pipefail
cd "$(dirname "$0")/.."
copy=${1:-build/slowdown}
rm -rf "$copy"
mkdir -p "$copy"
git archive HEAD | tar -x -C "$copy"
ln -s "$PWD/web/node_modules" "$copy/web/node_modules"
(cd "$copy" && patch -p1 --quiet < bench/slowdown.patch)
if (cd "$copy" && scripts/bench.sh); then
  echo "slowdown_check: bench.sh passed the slowed-down copy" >&2
  exit 1
fi
echo "slowdown_check: bench.sh failed the slowed-down copy, as it must"

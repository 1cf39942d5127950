#!/usr/bin/env bash
# Instruction counts of the worst keystroke under callgrind: through the
# dialog on the stand-in (handlers, engine and the stand-in's controls), and
# the engine's part alone. Counts, unlike times, compare across machines.
#   bench/callgrind.sh [BUILD_DIR]     (default build/bench, as scripts/bench.sh builds it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
probe=$build/bench/keystroke_probe
[ -x "$probe" ] || { echo "callgrind.sh: no $probe; build the target keystroke_probe" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$probe"
for fn in MeasuredDialogKeystroke MeasuredEngineKeystroke; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$fn.out" --collect-atstart=no \
    --toggle-collect="*$fn*" "$probe" >/dev/null 2>"$out/$fn.log"
  ir=$(awk '/^summary:/ {print $2}' "$out/$fn.out")
  printf '%-26s %12s instructions\n' "$fn" "$ir"
done

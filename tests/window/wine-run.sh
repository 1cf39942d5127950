#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine on a private X server, for CTest
# (the emulator of the Windows build's tests): wine-run.sh PROGRAM [ARGS...]
#
# The X server is our own, on a display it picks itself, unless
# WINE_RUN_DISPLAY names one that the test run started already. The Wine
# prefix is WINE_RUN_PREFIX (default: wineprefix beside this run's working
# directory), made on first use with X11 windows unmanaged, so that closing
# a window does not wait for a window manager. Missing wine or Xvfb is a
# failure, never a skip. Only what this script started is stopped, by PID.
set -euo pipefail

fail() {
  echo "wine-run: $*" >&2
  exit 1
}

[ $# -ge 1 ] || fail "usage: wine-run.sh PROGRAM [ARGS...]"
command -v wine >/dev/null || fail "wine is not installed (scripts/setup.sh installs it)"
command -v wineserver >/dev/null || fail "wineserver is not installed (scripts/setup.sh installs it)"

export WINEPREFIX="${WINE_RUN_PREFIX:-$PWD/wineprefix}"
export WINEDEBUG=-all
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no installer dialogs for .NET or HTML

xvfb_pid=""
cleanup() {
  # The prefix's server (and with it every Wine process of this prefix)
  # goes first, then the display it drew on.
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [ -z "${displayfile:-}" ] || rm -f "$displayfile"
}
trap cleanup EXIT

if [ -n "${WINE_RUN_DISPLAY:-}" ]; then
  export DISPLAY="$WINE_RUN_DISPLAY"
else
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup.sh installs it)"
  displayfile=$(mktemp)
  # -displayfd picks a free display and reports it once the server is ready.
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 600); do
    [ -s "$displayfile" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
  done
  [ -s "$displayfile" ] || fail "Xvfb did not report its display within 60 s"
  export DISPLAY=":$(head -n1 "$displayfile")"
fi

# First use of the prefix: create it, then leave windows unmanaged. A lock
# keeps two runs from making the same prefix at once.
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.wine-run-ready" ]; then
    wine wineboot --init >/dev/null 2>&1 || fail "wineboot could not create $WINEPREFIX"
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 \
      || fail "could not set Managed=N in $WINEPREFIX"
    wineserver -w
    touch "$WINEPREFIX/.wine-run-ready"
  fi
) 9>"$WINEPREFIX.lock"

status=0
wine "$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# Runs a command under Wine with the project's one Wine set-up: the
# environment, the prefix and the X display. Every Wine user goes through it:
# the Windows build's tests (CTest's emulator), the end-to-end and typing
# tests, the window benchmark, bench/footprint.sh and scripts/run.sh.
#
#   wine-run.sh PROGRAM [ARGS...]         runs PROGRAM with wine
#   wine-run.sh --exec COMMAND [ARGS...]  runs COMMAND in that set-up (a driver
#                                         that starts Wine programs itself)
#
# The prefix is WINE_RUN_PREFIX (default: wineprefix in the working
# directory), one per build tree: made on first use, then reused. Runs of one
# prefix share its wineserver, and with it its windows, so they take turns:
# each holds a lock on the prefix from start to end. The X server is our own
# Xvfb, on a display it picks itself and of WINE_RUN_SCREEN's size (default
# 1280x1024x24), unless WINE_RUN_DISPLAY names one (the user's, for
# scripts/run.sh). Missing wine or Xvfb is a failure, never a
# skip. Only what this script started is stopped, by PID, and the prefix's
# own wineserver.
set -euo pipefail

fail() {
  echo "wine-run: $*" >&2
  exit 1
}

[ $# -ge 1 ] || fail "usage: wine-run.sh PROGRAM [ARGS...] | --exec COMMAND [ARGS...]"
command -v wine >/dev/null || fail "wine is not installed (scripts/setup.sh installs it)"
command -v wineserver >/dev/null || fail "wineserver is not installed (scripts/setup.sh installs it)"

export WINEPREFIX
WINEPREFIX=$(realpath -m "${WINE_RUN_PREFIX:-$PWD/wineprefix}")
export WINEDEBUG=-all
# The ANSI code page 1252, in which all the program's texts are written.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no installer dialogs for .NET or HTML
export WINE_RUN=1                          # tells a driver it runs in this set-up

mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX.lock"
flock 9

xvfb_pid=""
cleanup() {
  # The prefix's server (and with it every Wine process of this prefix)
  # goes first, then the display it drew on; the lock goes last, so that
  # the next run finds no server of ours left.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [ -z "${displayfile:-}" ] || rm -f "$displayfile"
}
trap cleanup EXIT

if [ -n "${WINE_RUN_DISPLAY:-}" ]; then
  export DISPLAY="$WINE_RUN_DISPLAY"
  managed=Y
else
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup.sh installs it)"
  displayfile=$(mktemp)
  # -displayfd picks a free display and reports it once the server is ready.
  Xvfb -displayfd 3 -screen 0 "${WINE_RUN_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$displayfile" 9>&- 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 600); do
    [ -s "$displayfile" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
  done
  [ -s "$displayfile" ] || fail "Xvfb did not report its display within 60 s"
  export DISPLAY=":$(head -n1 "$displayfile")"
  # No window manager runs here: unmanaged windows close without waiting
  # for one.
  managed=N
fi

# The prefix, made once for the kind of display it is used on.
ready="$WINEPREFIX/.wine-run-managed-$managed"
if [ ! -f "$ready" ]; then
  wine wineboot --init >/dev/null 2>&1 9>&- || fail "wineboot could not create $WINEPREFIX"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f \
    >/dev/null 2>&1 9>&- || fail "could not set Managed=$managed in $WINEPREFIX"
  # The server writes the registry out as it ends.
  wineserver -w
  rm -f "$WINEPREFIX"/.wine-run-managed-*
  touch "$ready"
fi

status=0
if [ "$1" = "--exec" ]; then
  shift
  [ $# -ge 1 ] || fail "--exec wants a command"
  "$@" 9>&- || status=$?
else
  wine "$@" 9>&- || status=$?
fi
exit "$status"

#!/usr/bin/env bash
# A stand-in for cmake in build-book.sh's tests, first on PATH: configuring
# makes the build tree, building makes booksearch.exe and booksearch.html at
# once, or fails (STUB_CMAKE_FAIL), or waits for STUB_CMAKE_WAIT.go after
# making STUB_CMAKE_WAIT; STUB_CMAKE_ARGS collects each call's arguments, one
# a line.
[ -z "${STUB_CMAKE_ARGS:-}" ] || printf '%s\n' "$@" >>"$STUB_CMAKE_ARGS"
# Ends on Ctrl-C whenever it comes: without a trap, bash goes on when a
# SIGINT arrives as its sleep ends of itself, and would wait forever.
trap 'exit 130' INT
case $1 in
  -S) mkdir -p "$4" && touch "$4/build.ninja" ;;
  --build)
    [ -z "${STUB_CMAKE_FAIL:-}" ] || { echo "stand-in build fails" >&2; exit 1; }
    if [ -n "${STUB_CMAKE_WAIT:-}" ]; then
      touch "$STUB_CMAKE_WAIT"
      while [ ! -e "$STUB_CMAKE_WAIT.go" ]; do sleep 0.1; done
    fi
    echo "program of $(cat "$2/book/caption.txt")" >"$2/booksearch.exe"
    echo "page of $(cat "$2/book/caption.txt")" >"$2/booksearch.html" ;;
esac

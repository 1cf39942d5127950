#!/usr/bin/env bash
# Installs everything the build, the tests and the program need on Debian 12.
# Safe to run again; skips apt when every package is already there.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev libsqlite3-dev
  clang libclang-rt-14-dev clang-format valgrind
  g++-mingw-w64-i686 wine wine32:i386 fonts-wine fonts-liberation xvfb xdotool x11-utils imagemagick
  libpoppler-glib-dev libglib2.0-dev texlive-latex-base texlive-lang-german python3 strace time
  # The web page: the engine compiled by clang for wasm32 (wasi-libc, the wasm
  # C++ headers and builtins, lld), tested in Chromium and Firefox ESR through node.
  clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
  # llvm-ar of llvm-14: the archive of the engine's wasm32 objects.
  llvm-14
  chromium firefox-esr nodejs
  # pdfinfo and pdftotext: the page test reads what a PDF's pages print.
  poppler-utils)
# Debian's nodejs comes without npm; a node that brings its own keeps it.
command -v npm >/dev/null || pkgs+=(npm)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The page's test drives the system's Chromium and Firefox ESR through
# puppeteer-core (and checks the page with axe-core), pinned
# by web/package-lock.json; it downloads no browser.
root=$(cd "$(dirname "$0")/.." && pwd)
if ! cmp -s "$root/web/package-lock.json" "$root/web/node_modules/.booksearch-lock"; then
  echo "installing the web page's npm packages (web/package-lock.json)"
  (cd "$root/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
  cp "$root/web/package-lock.json" "$root/web/node_modules/.booksearch-lock"
fi

#!/usr/bin/env python3
"""Writes a book's search page: one HTML file with the page's script and
style, the engine as WebAssembly and the two blocks, all embedded (base64),
so that it opens from a file with no server and no network.

  make_page.py --template page.html --script page.js --style page.css
               --wasm page.wasm --wordindex W --contents C --caption CAPTION --out booksearch.html
"""
import argparse
import base64
import html
import sys


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def caption_text(data):
    """The caption's first line, decoded from Windows-1252 as the window shows
    it: the five bytes the code page leaves undefined stand for themselves."""
    line = data.split(b"\n")[0].rstrip(b"\r")
    return "".join(bytes([b]).decode("cp1252") if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)
                   else chr(b) for b in line)


def main():
    parser = argparse.ArgumentParser()
    for name in ("template", "script", "style", "wasm", "wordindex", "contents", "caption", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    try:
        page = read(args.template, "r")
        script = read(args.script, "r")
        if "</script" in script.lower():
            sys.exit("make_page: %s must not hold </script" % args.script)
        parts = {
            "@CAPTION@": html.escape(caption_text(read(args.caption))),
            "@STYLE@": read(args.style, "r"),
            "@SCRIPT@": script,
            "@WASM@": base64.b64encode(read(args.wasm)).decode("ascii"),
            "@WORDINDEX@": base64.b64encode(read(args.wordindex)).decode("ascii"),
            "@CONTENTS@": base64.b64encode(read(args.contents)).decode("ascii"),
        }
    except OSError as e:
        sys.exit("make_page: cannot read %s: %s" % (e.filename, e.strerror))
    for mark, value in parts.items():
        if mark not in page:
            sys.exit("make_page: %s lacks %s" % (args.template, mark))
        page = page.replace(mark, value)
    try:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(page)
    except OSError as e:
        sys.exit("make_page: cannot write %s: %s" % (args.out, e.strerror))


if __name__ == "__main__":
    main()

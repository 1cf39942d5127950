#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_blocks and fuzz_terms into corpus/.

The seeds of fuzz_dialog are inputs of its own format picked from a fuzzing
run (see README.md); this script leaves them alone.

usage: make_seeds.py [CORPUS_DIR]
"""
import os
import struct
import sys

ALPHABET = "-/a\xe4bcdefghijklmno\xf6pqrs\xdftu\xfcvwxyz'0123456789"
FOLD = {"\xc4": "\xe4", "\xd6": "\xf6", "\xdc": "\xfc"}


def cp1252(text):
    return text.encode("cp1252")


def key_of(word):
    return bytes(ALPHABET.index(FOLD.get(c, c.lower() if c < "\x80" else c)) + 1 for c in word)


def word_index(entries):
    """(display word, pages) entries, sorted here by key."""
    out = b""
    for word, pages in sorted(entries, key=lambda e: key_of(e[0])):
        out += key_of(word) + b"\0" + cp1252(word) + b"\0"
        out += struct.pack("<H", len(pages)) + b"".join(struct.pack("<H", p) for p in pages)
    return out + b"\0\0"


def contents(headings):
    out = b""
    for page, level, text in headings:
        t = cp1252(text)
        out += struct.pack("<HB", page, level) + t + b"\0" + (b"\0" if len(t) % 2 else b"")
    return out + b"\0\0"


def blocks_seeds():
    kuerbis = "K\xfcrbis"
    return {
        "worked_record": word_index([(kuerbis, [12, 345])]),
        "five_records": word_index([(kuerbis, [12, 345]), (kuerbis + "kern", [13]),
                                    (kuerbis + "kern\xf6l", [14]), (kuerbis + "suppe", [20]),
                                    ("K\xfcrschner", [7])]),
        "page_forms": word_index([("Leer", []), ("Stra\xdfe", [0, 1799]),
                                  ("Seitenreich", list(range(100, 125))),
                                  ("\xd6l", list(range(1, 21))), ("x'y", [5])]),
        "long_word": word_index([("z" * 879, list(range(1780, 1800)))]),
        "contents_worked": contents([(3, 1, "1. Probe"), (5, 2, "1.1 Probe")]),
        "contents_levels": contents([(2, 2, "X1"), (4, 1, "Y"), (4, 3, "Y0a"), (6, 7, "Q"),
                                     (9, 2, "Y1"), (1799, 3, "\xc4rger")]),
        "contents_terminator": b"\0\0",
        "page_1800": word_index([("ab", [1800])]),
    }


def terms_seeds():
    return {
        "prefix": cp1252("k\xfcrbis"),
        "capitals": cp1252("K\xdcRBISK"),
        "one_code": b"k",
        "star": b"*biskern",
        "star_short": b"*k",
        "star_alone": b"*",
        "star_inside": b"k*r",
        "space": b"*k k",
        "hundred": b"kapitel0",
        "over_hundred": b"*apitel",
        "long_valid": b"z" * 879,
        "long_full": b"z" * 999 + b"!",
        "umlauts": cp1252("\xc4rger-\xf6l/\xdfe'19"),
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    for target, seeds in (("fuzz_blocks", blocks_seeds()), ("fuzz_terms", terms_seeds())):
        os.makedirs(os.path.join(root, target), exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(root, target, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Reads a book folder's record of its PDF (book-source.txt) for build-book.sh.

    book_record.py RECORD PDF [--force]

The record is opened the safe way: never through a link, never so that a FIFO
can block, never read beyond a record's size. What it holds is shown only
quoted, with control characters escaped, and cut to one short line: it may
come from anyone who could write the folder.

Exit status 0: the record names PDF, or is to be replaced (--force); 3: there
is no record; 1: refused, the reason on standard error.
"""
import errno
import os
import stat
import sys
import unicodedata

# A path of PATH_MAX bytes and its line end: no record build-book writes is longer.
LIMIT = 4097
# Characters of a record shown in a message.
SHOWN = 160


def quoted(raw):
    """RAW (bytes) in double quotes: printable characters as they are, the rest
    escaped, at most SHOWN characters of it."""
    pieces = []
    for ch in raw.decode("utf-8", "surrogateescape"):
        code = ord(ch)
        if 0xDC80 <= code <= 0xDCFF:  # a byte that is no UTF-8
            pieces.append("\\x%02x" % (code - 0xDC00))
        elif ch in "\"\\":
            pieces.append("\\" + ch)
        elif ch in "\n\r\t":
            pieces.append({"\n": "\\n", "\r": "\\r", "\t": "\\t"}[ch])
        elif unicodedata.category(ch) in ("Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp"):
            # Terminal controls, and marks that reorder or hide text.
            pieces.append("\\x%02x" % code if code < 0x100 else "\\u%04x" % code if code < 0x10000
                          else "\\U%08x" % code)
        else:
            pieces.append(ch)
    if len(pieces) > SHOWN:
        return '"' + "".join(pieces[:SHOWN]) + '"... (%d bytes)' % len(raw)
    return '"' + "".join(pieces) + '"'


def kind(mode):
    if stat.S_ISDIR(mode):
        return "a folder"
    if stat.S_ISFIFO(mode):
        return "a FIFO (named pipe)"
    if stat.S_ISSOCK(mode):
        return "a socket"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "a device"
    return "no plain file"


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--force"):
        print("usage: book_record.py RECORD PDF [--force]", file=sys.stderr)
        return 2
    record, pdf, force = argv[1], argv[2], len(argv) == 4
    folder = os.path.dirname(record)
    replace = "--force replaces it, --out DIR chooses another folder"

    def refused(text):
        print("build-book: " + text, file=sys.stderr)
        return 1

    try:
        fd = os.open(record, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except FileNotFoundError:
        return 3
    except OSError as e:
        if e.errno != errno.ELOOP:
            return refused("%s: cannot be read (%s)" % (record, e.strerror))
        # O_NOFOLLOW: the record is a link. The link is replaced, never what it names.
        if force:
            return 0
        return refused("%s: is a symbolic link, not the record build-book writes; %s "
                       "(the link, not what it points to)" % (record, replace))
    try:
        mode = os.fstat(fd).st_mode
        if stat.S_ISDIR(mode):
            # A folder of someone's is never removed to make room for a record.
            return refused("%s: is a folder, not the record build-book writes; move it away or "
                           "choose another folder with --out DIR" % record)
        if not stat.S_ISREG(mode):
            if force:
                return 0
            return refused("%s: is %s, not the record build-book writes; %s"
                           % (record, kind(mode), replace))
        raw = os.read(fd, LIMIT + 1)
    finally:
        os.close(fd)
    if raw == pdf.encode("utf-8", "surrogateescape") + b"\n":
        return 0
    if force:
        return 0
    if not raw.strip(b"\r\n"):
        return refused("%s: is empty: it names no PDF; %s" % (record, replace))
    if len(raw) > LIMIT:
        return refused("%s: is longer than the record build-book writes (more than %d bytes); %s"
                       % (record, LIMIT, replace))
    if raw.endswith(b"\r\n") and raw.count(b"\n") == 1:
        return refused("%s: its line ends in CR LF, not as build-book writes it (edited on "
                       "Windows?): %s; %s" % (record, quoted(raw[:-2]), replace))
    if not raw.endswith(b"\n") or raw.count(b"\n") != 1 or b"\0" in raw:
        return refused("%s: is not the one line naming a PDF that build-book writes: %s; %s"
                       % (record, quoted(raw), replace))
    return refused("%s: holds the book made from %s, not from %s; %s"
                   % (folder, quoted(raw[:-1]), quoted(pdf.encode("utf-8", "surrogateescape")),
                      replace))


if __name__ == "__main__":
    sys.exit(main(sys.argv))

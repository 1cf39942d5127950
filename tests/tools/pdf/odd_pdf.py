#!/usr/bin/env python3
"""Writes small PDFs that pdflatex cannot make: a page tree whose /Count is
wrong, an outline entry with a title of any length, a file made large by an
object nothing uses, pages full of small lines (one content stream shared by
all of them) that need far more memory to read than the file's size.
  odd_pdf.py OUT.pdf [--count N] [--outline-title TEXT] [--padding MIB]
             [--full-pages N]"""
import argparse
import zlib

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--count", type=int, default=1)
parser.add_argument("--outline-title")
parser.add_argument("--padding", type=int, default=0)
parser.add_argument("--full-pages", type=int, default=0)
args = parser.parse_args()

content = b"BT /F1 12 Tf 72 700 Td (Wortschatz und Worte) Tj ET"
stream = b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"
pages = [3]
if args.full_pages:
    line = b"0 -1.1 Td (Wortschatz und Worte im Buch der vielen Zeilen und Seiten) Tj\n"
    content = zlib.compress(b"BT /F1 1 Tf 20 780 Td\n" + line * 700 + b"ET", 9)
    stream = (b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(content) + content
              + b"\nendstream")
    # The first page is object 3; the others follow every other object.
    pages += list(range(8, 8 + args.full_pages - 1))
    args.count = args.full_pages
objects = [
    b"<< /Type /Catalog /Pages 2 0 R"
    + (b" /Outlines 6 0 R" if args.outline_title else b"") + b" >>",
    b"<< /Type /Pages /Kids [%s] /Count %d >>"
    % (b" ".join(b"%d 0 R" % n for n in pages), args.count),
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
    b"/Resources << /Font << /F1 5 0 R >> >> >>",
    stream,
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
]
if args.outline_title:
    title = args.outline_title.encode("latin-1").replace(b"\\", b"\\\\")
    title = title.replace(b"(", b"\\(").replace(b")", b"\\)")
    objects += [
        b"<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>",
        b"<< /Title (" + title + b") /Parent 6 0 R /Dest [3 0 R /XYZ 0 792 0] >>",
    ]
if args.full_pages:
    while len(objects) < 7:
        objects.append(b"null")
    objects += [objects[2]] * (args.full_pages - 1)
if args.padding:
    padding = b"x" * (args.padding << 20)
    objects.append(b"<< /Length %d >>\nstream\n" % len(padding) + padding + b"\nendstream")
out = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
with open(args.out, "wb") as f:
    f.write(out)

#!/usr/bin/env python3
"""Writes a book's search page: one HTML file with the page's script and
style, the engine as WebAssembly and the two blocks, all embedded (base64),
so that it opens from a file with no server and no network. The dialog's
texts come from the program's resource script and the code page from the
tools' table, so that the page says what the window says.

  make_page.py --template page.html --script page.js --style page.css
               --wasm page.wasm --wordindex W --contents C --caption CAPTION
               --dialog booksearch.rc --code-page cp1252_high.h
               [--pdf NAME --pdfpages pdfpages.txt] --out booksearch.html

With --pdf the book's PDF is published beside the page as NAME, and the
map pdfpages.txt ("PRINTED PDFPAGE" lines) says which PDF page prints which
page number: the page links its page numbers there.
"""
import argparse
import base64
import html
import json
import re
import sys


class PageError(Exception):
    pass


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def code_page(path):
    """The characters of the bytes 0x80..0x9F from the tools' table."""
    source = read(path, "r")
    table = re.search(r"kCp1252High\[32\]\s*=\s*\{(.*?)\}", source, re.S)
    if not table:
        raise PageError("%s: no table kCp1252High[32]" % path)
    body = re.sub(r"/\*.*?\*/", "", table.group(1), flags=re.S)
    values = re.findall(r"0x([0-9A-Fa-f]+)", body)
    if len(values) != 32:
        raise PageError("%s: kCp1252High holds %d values, not 32" % (path, len(values)))
    return [chr(int(v, 16)) for v in values]


def decode(data, high):
    """Windows-1252 bytes as the window shows them."""
    return "".join(high[b - 0x80] if 0x80 <= b < 0xA0 else chr(b) for b in data)


def caption_text(data, high):
    """The caption's first line, decoded as the window shows it."""
    return decode(data.split(b"\n")[0].rstrip(b"\r"), high)


# One token of a resource script: a string literal ("" stands for a quote),
# a comment, a word or number, or one character of punctuation.
TOKEN = re.compile(rb'"(?:[^"]|"")*"|//[^\n]*|/\*.*?\*/|[A-Za-z_0-9]+|\S', re.S)
ESCAPES = {b"n": 10, b"t": 9, b"r": 13, b"a": 7, b"\\": 0x5C}


def string_bytes(literal, where):
    """The bytes of a resource script's string literal."""
    body = literal[1:-1].replace(b'""', b'"')
    out = bytearray()
    i = 0
    while i < len(body):
        if body[i:i + 1] != b"\\":
            out.append(body[i])
            i += 1
            continue
        octal = re.match(rb"[0-7]{1,3}", body[i + 1:])
        hexa = re.match(rb"[xX]([0-9A-Fa-f]{1,2})", body[i + 1:])
        if octal:
            out.append(int(octal.group(0), 8) & 0xFF)
            i += 1 + len(octal.group(0))
        elif hexa:
            out.append(int(hexa.group(1), 16))
            i += 1 + len(hexa.group(0))
        elif body[i + 1:i + 2] in ESCAPES:
            out.append(ESCAPES[body[i + 1:i + 2]])
            i += 2
        else:
            raise PageError("%s: unknown escape in %s" % (where, literal.decode("latin-1")))
    return bytes(out)


def shown(text, style):
    """A static's text as it shows: without SS_NOPREFIX "&&" shows "&" and a
    lone "&" only underlines the next letter."""
    if "SS_NOPREFIX" in style:
        return text
    return re.sub(r"&(.?)", lambda m: m.group(1), text)


def dialog_controls(path, high):
    """The controls of the dialog IDD_SEARCH in a resource script, in order:
    (text, id, class, styles), the text decoded from Windows-1252."""
    data = read(path)
    tokens = [t for t in TOKEN.findall(data) if not t.startswith((b"//", b"/*"))]
    try:
        at = next(i for i in range(len(tokens) - 1)
                  if tokens[i] == b"IDD_SEARCH" and tokens[i + 1] in (b"DIALOG", b"DIALOGEX"))
        begin = tokens.index(b"BEGIN", at)
        end = tokens.index(b"END", begin)
    except (StopIteration, ValueError):
        raise PageError("%s: no dialog IDD_SEARCH with BEGIN and END" % path)
    controls = []
    where = "%s: IDD_SEARCH" % path
    # A statement starts where an operand follows an operand: within one,
    # commas and operators stand between them.
    statements = []
    previous = b"BEGIN"
    for token in tokens[begin + 1:end]:
        operand = re.match(rb'[A-Za-z_0-9"]', token) is not None
        if operand and (re.match(rb'[A-Za-z_0-9")]', previous) and previous != b"NOT"):
            if token != b"CONTROL":
                raise PageError("%s: %s where a CONTROL is read" % (where, token.decode("latin-1")))
            statements.append([])
            previous = b","  # its fields follow
            continue
        elif not statements:
            raise PageError("%s: %s where a CONTROL is read" % (where, token.decode("latin-1")))
        else:
            statements[-1].append(token)
        previous = token
    for s in statements:
        fields = [[]]
        for token in s:
            if token == b",":
                fields.append([])
            else:
                fields[-1].append(token)
        if len(fields) < 4 or len(fields[0]) != 1 or not fields[0][0].startswith(b'"'):
            raise PageError("%s: a CONTROL without text, id, class and style" % where)
        text = decode(string_bytes(fields[0][0], where), high)
        ident = b"".join(fields[1]).decode("latin-1")
        kind = b"".join(fields[2]).strip(b'"').decode("latin-1").upper()
        style = b" ".join(fields[3]).decode("latin-1")
        controls.append((text, ident, kind, style))
    return controls


# The statics of the dialog, in the resource script's order, and the
# placeholders of page.html that show them.
STATICS = ("TERMS_LABEL", "AND", "AND", "HITS_LABEL", "RESULTS_LABEL", "DISTANCE_LABEL",
           "DISTANCE_UNIT")


def dialog_texts(path, high):
    """The page's placeholders for the dialog's texts, as plain text."""
    controls = dialog_controls(path, high)
    statics = [shown(text, style) for text, _, kind, style in controls if kind == "STATIC"]
    if len(statics) != len(STATICS):
        raise PageError("%s: IDD_SEARCH has %d static texts, the page shows %d"
                        % (path, len(statics), len(STATICS)))
    texts = {}
    for name, text in zip(STATICS, statics):
        if texts.setdefault(name, text) != text:
            raise PageError("%s: the texts the page shows as %s differ" % (path, name))
    return texts


def fill(template, parts, name):
    """The template with every placeholder replaced in one pass: a value is
    never searched for placeholders again."""
    for mark in parts:
        if "@%s@" % mark not in template:
            raise PageError("%s lacks @%s@" % (name, mark))
    pattern = re.compile("@(%s)@" % "|".join(re.escape(m) for m in parts))
    return pattern.sub(lambda m: parts[m.group(1)], template)


def compact(text, comment):
    """The lines of a script or style without their indentation, empty lines
    and whole-line comments: the sources keep them for their readers, the
    page's reader need not download them. Line ends stay, so that no
    statement of the script runs into the next. `comment` is the pattern
    of a comment that fills its lines."""
    text = re.sub(comment, "", text, flags=re.S | re.M)
    return "\n".join(line.strip() for line in text.split("\n") if line.strip())


# The page numbers of the index and the PDF pages a map may name.
PRINTED_PAGES = range(1, 1800)
MAP_LINE = re.compile(rb"([1-9][0-9]{0,6}) ([1-9][0-9]{0,6})\n")


def page_map(path):
    """The map from printed page to PDF page: one "PRINTED PDFPAGE" line per
    page, ordered by PDF page, each printed page once."""
    data = read(path)
    pages = {}
    last = 0
    at = 0
    number = 0
    while at < len(data):
        number += 1
        line = MAP_LINE.match(data, at)
        if not line:
            end = data.find(b"\n", at)
            shown = data[at:end if end >= 0 else len(data)][:40].decode("latin-1")
            raise PageError("%s line %d: not \"PRINTED PDFPAGE\" (decimal numbers, one space, "
                            "a line end): %r" % (path, number, shown))
        printed, page = int(line.group(1)), int(line.group(2))
        if printed not in PRINTED_PAGES:
            raise PageError("%s line %d: page %d is not a page of the index (1..%d)"
                            % (path, number, printed, PRINTED_PAGES[-1]))
        if page <= last:
            raise PageError("%s line %d: PDF page %d after PDF page %d" % (path, number, page, last))
        if str(printed) in pages:
            raise PageError("%s line %d: page %d again" % (path, number, printed))
        pages[str(printed)] = page
        last = page
        at = line.end()
    return pages


def pdf_name(name):
    """The PDF's file name beside the page: one path segment."""
    if name in ("", ".", "..") or re.search(r"[/\\\x00-\x1f\x7f]", name):
        raise PageError("--pdf %r is not a file name beside the page" % name)
    return name


def pdf_element(name, pages):
    """The map as the page's script reads it, escaped so that nothing in it
    ends the element or reads as markup."""
    data = json.dumps({"file": name, "pages": pages}, ensure_ascii=True, separators=(",", ":"))
    for c in "<>&":
        data = data.replace(c, "\\u%04x" % ord(c))
    return '<script type="application/json" id="book-pdf">%s</script>' % data


# Comments that fill whole lines: "// ..." lines of the script, "/* ... */"
# of the style (the style holds no string with "/*" in it).
SCRIPT_COMMENT = r"^[ \t]*//[^\n]*$"
STYLE_COMMENT = r"/\*.*?\*/"


def main():
    parser = argparse.ArgumentParser()
    for name in ("template", "script", "style", "wasm", "wordindex", "contents", "caption",
                 "dialog", "code-page", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--pdf")
    parser.add_argument("--pdfpages")
    args = parser.parse_args()
    if (args.pdf is None) != (args.pdfpages is None):
        sys.exit("make_page: --pdf and --pdfpages go together")
    try:
        page = read(args.template, "r")
        script = read(args.script, "r")
        if "</script" in script.lower():
            raise PageError("%s must not hold </script" % args.script)
        high = code_page(args.code_page)
        parts = {mark: html.escape(text) for mark, text in dialog_texts(args.dialog, high).items()}
        parts.update({
            "CAPTION": html.escape(caption_text(read(args.caption), high)),
            "STYLE": compact(read(args.style, "r"), STYLE_COMMENT),
            "SCRIPT": compact(script, SCRIPT_COMMENT),
            "WASM": base64.b64encode(read(args.wasm)).decode("ascii"),
            "WORDINDEX": base64.b64encode(read(args.wordindex)).decode("ascii"),
            "CONTENTS": base64.b64encode(read(args.contents)).decode("ascii"),
            "PDF": "" if args.pdf is None else pdf_element(pdf_name(args.pdf), page_map(args.pdfpages)),
        })
        page = fill(page, parts, args.template)
    except OSError as e:
        sys.exit("make_page: cannot read %s: %s" % (e.filename, e.strerror))
    except PageError as e:
        sys.exit("make_page: %s" % e)
    try:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(page)
    except OSError as e:
        sys.exit("make_page: cannot write %s: %s" % (args.out, e.strerror))


if __name__ == "__main__":
    main()

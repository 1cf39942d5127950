#!/usr/bin/env python3
"""The page's writer (web/make_page.py): the placeholders filled in one pass,
texts shown as text, the dialog's texts taken from a resource script and
decoded with the tools' code page table, and faulty inputs named.

  make_page_test.py SOURCE_DIR
"""
import html.parser
import json
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
MAKE_PAGE = os.path.join(SOURCE, "web", "make_page.py")
CODE_PAGE = os.path.join(SOURCE, "tools", "blocks", "cp1252_high.h")
TEMPLATE = os.path.join(SOURCE, "web", "page.html")
RC = os.path.join(SOURCE, "data", "booksearch.rc")

MARKS = ("CAPTION", "STYLE", "SCRIPT", "WASM", "WORDINDEX", "CONTENTS", "TERMS_LABEL", "AND",
         "HITS_LABEL", "RESULTS_LABEL", "DISTANCE_LABEL", "DISTANCE_UNIT", "PDF")

# A template holding every placeholder once, each in an element of its own.
SMALL_TEMPLATE = ("<!DOCTYPE html><html><head><title>@CAPTION@</title><style>@STYLE@</style></head>"
                  "<body><h1>@CAPTION@</h1><p id='t'>@TERMS_LABEL@</p><span id='a'>@AND@</span>"
                  "<p id='h'>@HITS_LABEL@</p><p id='r'>@RESULTS_LABEL@</p>"
                  "<label id='d'>@DISTANCE_LABEL@</label><input id='v'>"
                  "<span id='u'>@DISTANCE_UNIT@</span><script id='e'>@WASM@</script>"
                  "<script id='w'>@WORDINDEX@</script><script id='c'>@CONTENTS@</script>"
                  "@PDF@<script id='s'>@SCRIPT@</script></body></html>")

RC_TEXT = rb'''#pragma code_page(1252)
IDD_OTHER DIALOGEX 0, 0, 10, 10
BEGIN
  CONTROL "not this", -1, "STATIC", SS_LEFT, 0, 0, 1, 1
END
IDD_SEARCH DIALOGEX 0, 0, 600, 410
CAPTION BOOK_CAPTION_TEXT
BEGIN
  // a comment with "a string" and CONTROL in it
  CONTROL "Begriffe ""mit"" Anf\374hrung & mehr, \x80 \200 \x81", -1, "STATIC",
          WS_CHILD | SS_LEFT | SS_NOPREFIX, 10, 5, 500, 10
  CONTROL "", IDC_TERM1, "EDIT", WS_CHILD | ES_LEFT, 10, 15, 180, 10
  CONTROL "&", -1, "STATIC", SS_CENTER | SS_NOPREFIX, 196, 16, 9, 10
  CONTROL "&", -1, "Static", SS_CENTER | SS_NOPREFIX, 396, 16, 9, 10
  CONTROL "&Gefundene && <b>Worte</b>", -1, "STATIC", SS_LEFT, 10, 30, 500, 10
  CONTROL "Kontext /* kein Kommentar */", -1, "STATIC", SS_LEFT, 10, 245, 500, 10
  CONTROL "Unsch\344rfe:", -1, "STATIC", SS_LEFT, 10, 392, 105, 10
  CONTROL "7""", IDC_DISTANCE, "EDIT", ES_NUMBER, 118, 391, 13, 10
  CONTROL "Seite(n)", -1, "STATIC", SS_LEFT, 134, 392, 50, 10
END
'''


class Elements(html.parser.HTMLParser):
    """Every element's text by its id (or its tag), and the tags met."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.text, self.attrs, self.open = [], {}, {}, []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        key = dict(attrs).get("id", tag)
        self.attrs[key] = dict(attrs)
        if tag != "input":
            self.open.append(key)
            self.text.setdefault(key, "")

    def handle_endtag(self, tag):
        if self.open:
            self.open.pop()

    def handle_data(self, data):
        if self.open:
            self.text[self.open[-1]] += data


class MakePage(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.files = {}
        self.put("template", SMALL_TEMPLATE.encode())
        self.put("script", b"var s = '@STYLE@ @CAPTION@';\n\n  // a comment\n  var u = 2; // kept\n")
        self.put("style", b"/* a comment\n   of two lines */\nbody { color: red }\n  p::after { content: '@SCRIPT@' }\n")
        self.put("wasm", b"\0asm")
        self.put("wordindex", b"W")
        self.put("contents", b"C")
        self.put("caption", b"Buch\n")
        self.put("dialog", RC_TEXT)
        self.files["code-page"] = CODE_PAGE

    def tearDown(self):
        self.dir.cleanup()

    def put(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        self.files[name] = path

    def run_page(self, extra=(), **changed):
        for name, data in changed.items():
            self.put(name.replace("_", "-"), data)
        out = os.path.join(self.dir.name, "out.html")
        args = [sys.executable, MAKE_PAGE, "--out", out, *extra]
        for name, path in self.files.items():
            args += ["--" + name, path]
        done = subprocess.run(args, capture_output=True, text=True)
        page = None
        if done.returncode == 0:
            with open(out, encoding="utf-8") as f:
                page = f.read()
        return done, page

    def page(self, extra=(), **changed):
        done, page = self.run_page(extra, **changed)
        self.assertEqual(done.returncode, 0, done.stderr)
        parsed = Elements()
        parsed.feed(page)
        return page, parsed

    def test_a_caption_of_placeholders_and_markup_shows_as_itself(self):
        caption = "".join("@%s@" % m for m in MARKS) + " </title><script>x()</script> & \"q\""
        page, parsed = self.page(caption=caption.encode("cp1252") + b"\r\nsecond line")
        self.assertEqual(parsed.text["title"], caption)
        self.assertEqual(parsed.text["h1"], caption)
        # Each value stands once, where its own placeholder stood.
        self.assertEqual(page.count("color: red"), 1)
        self.assertEqual(page.count("var s"), 1)
        self.assertEqual(parsed.tags.count("script"), 4)
        # Without indentation, empty lines and whole-line comments; one line
        # a statement still.
        self.assertEqual(parsed.text["s"], "var s = '@STYLE@ @CAPTION@';\nvar u = 2; // kept")
        self.assertEqual(parsed.text["style"], "body { color: red }\np::after { content: '@SCRIPT@' }")

    def test_the_dialog_texts_come_from_the_resource_script(self):
        _, parsed = self.page()
        self.assertEqual(parsed.text["t"], "Begriffe \"mit\" Anf\u00fchrung & mehr, \u20ac \u20ac \x81")
        self.assertEqual(parsed.text["a"], "&")
        # Without SS_NOPREFIX a lone "&" marks the access key and "&&" shows one.
        self.assertEqual(parsed.text["h"], "Gefundene & <b>Worte</b>")
        self.assertNotIn("b", parsed.tags)
        self.assertEqual(parsed.text["r"], "Kontext /* kein Kommentar */")
        self.assertEqual(parsed.text["d"], "Unsch\u00e4rfe:")
        self.assertEqual(parsed.text["u"], "Seite(n)")

    def test_the_code_page_table_decodes_the_caption(self):
        _, parsed = self.page(caption=bytes(range(0x80, 0xA0)) + b" \xe4\xfc")
        expected = "\u20ac\x81\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\x8d" \
                   "\u017d\x8f\x90\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161" \
                   "\u203a\u0153\x9d\u017e\u0178 \u00e4\u00fc"
        self.assertEqual(parsed.text["title"], expected)

    def test_the_program_s_own_template_and_resource_script(self):
        self.files["template"] = TEMPLATE
        self.files["dialog"] = RC
        _, parsed = self.page()
        self.assertEqual(parsed.text["hits-label"],
                         "Gefundene Worte und Seitenzahlen (maximal 100 Worte, maximal 20 "
                         "Seitenzahlen pro Wort)")
        self.assertEqual(parsed.text["results-label"],
                         "Seitenzahlen und Kontext der verkn\u00fcpften Suchbegriffe")
        # The distance's first text is the engine's, set by the page's script.
        self.assertEqual(parsed.attrs["distance"]["value"], "")

    def with_map(self, name, data):
        self.put("pdfpages.txt", data)
        return ["--pdf", name, "--pdfpages", self.files.pop("pdfpages.txt")]

    def test_the_pdf_map_is_embedded_as_data_that_ends_no_element(self):
        name = "Hand <script><b>&amp; <!-- \u00e4.pdf"
        page, parsed = self.page(self.with_map(name, b"1 5\n2 6\n10 17\n1799 1800\n"))
        self.assertEqual(parsed.attrs["book-pdf"]["type"], "application/json")
        self.assertEqual(json.loads(parsed.text["book-pdf"]),
                         {"file": name, "pages": {"1": 5, "2": 6, "10": 17, "1799": 1800}})
        self.assertNotIn("b", parsed.tags)
        self.assertEqual(parsed.tags.count("script"), 5)
        # An empty map (a book from text pages): the element, no pages.
        _, parsed = self.page(self.with_map("a.pdf", b""))
        self.assertEqual(json.loads(parsed.text["book-pdf"]), {"file": "a.pdf", "pages": {}})
        # Without --pdf the page is as before.
        page, parsed = self.page()
        self.assertNotIn("book-pdf", parsed.attrs)
        self.assertNotIn("application/json", page)

    def test_a_faulty_map_or_name_is_named(self):
        cases = [
            (b"1 5", "line 1: not \"PRINTED PDFPAGE\""),
            (b"1 5\n2 6", "line 2: not"),
            (b"01 5\n", "line 1: not"),
            (b"1  5\n", "line 1: not"),
            (b"1 5\r\n", "line 1: not"),
            (b"1 5 \n", "line 1: not"),
            (b"+1 5\n", "line 1: not"),
            (b"1 0\n", "line 1: not"),
            (b"\n", "line 1: not"),
            (b"1 5\n\xe4 6\n", "line 2: not"),
            (b"1800 5\n", "line 1: page 1800 is not a page of the index (1..1799)"),
            (b"1 5\n2 5\n", "line 2: PDF page 5 after PDF page 5"),
            (b"2 6\n1 5\n", "line 2: PDF page 5 after PDF page 6"),
            (b"1 5\n1 6\n", "line 2: page 1 again"),
        ]
        for data, message in cases:
            with self.subTest(data=data):
                done, page = self.run_page(self.with_map("b.pdf", data))
                self.assertIsNone(page)
                self.assertIn("pdfpages.txt " + message, done.stderr)
                self.assertTrue(done.stderr.startswith("make_page: "), done.stderr)
        for extra, message in [
            (["--pdf", "b.pdf"], "--pdf and --pdfpages go together"),
            (["--pdfpages", self.files["caption"]], "--pdf and --pdfpages go together"),
            (self.with_map("a/b.pdf", b""), "is not a file name beside the page"),
            (self.with_map("..", b""), "is not a file name beside the page"),
            (self.with_map("", b""), "is not a file name beside the page"),
            (self.with_map("a\nb.pdf", b""), "is not a file name beside the page"),
            (["--pdf", "b.pdf", "--pdfpages", os.path.join(self.dir.name, "none.txt")], "cannot read"),
        ]:
            with self.subTest(extra=extra):
                done, page = self.run_page(extra)
                self.assertIsNone(page)
                self.assertIn(message, done.stderr)

    def test_faulty_inputs_are_named(self):
        cases = [
            ({"template": SMALL_TEMPLATE.replace("@AND@", "").encode()}, "template lacks @AND@"),
            ({"dialog": RC_TEXT.replace(b"IDD_SEARCH", b"IDD_NONE")}, "no dialog IDD_SEARCH"),
            ({"dialog": RC_TEXT.replace(b'CONTROL "Seite(n)"', b'LTEXT "Seite(n)"')},
             "LTEXT where a CONTROL is read"),
            ({"dialog": RC_TEXT.replace(b'"Seite(n)"', b'"Seite\\q"')}, "unknown escape"),
            ({"dialog": RC_TEXT.replace(b'CONTROL "Seite(n)", -1, "STATIC", SS_LEFT, 134, 392, 50, 10\n',
                                        b"")}, "has 6 static texts, the page shows 7"),
            ({"dialog": RC_TEXT.replace(b'CONTROL "&", -1, "Static"', b'CONTROL "+", -1, "Static"')},
             "the texts the page shows as AND differ"),
            ({"code_page": b"static const char16_t kCp1252High[32] = {0x20AC};"},
             "kCp1252High holds 1 values, not 32"),
            ({"script": b"</SCRIPT>"}, "must not hold </script"),
        ]
        for changed, message in cases:
            with self.subTest(message=message):
                self.tearDown()
                self.setUp()
                done, page = self.run_page(**changed)
                self.assertNotEqual(done.returncode, 0)
                self.assertIsNone(page)
                self.assertIn(message, done.stderr)
                self.assertTrue(done.stderr.startswith("make_page: "), done.stderr)
        self.tearDown()
        self.setUp()
        os.remove(self.files["wasm"])
        done, _ = self.run_page()
        self.assertIn("cannot read %s" % self.files["wasm"], done.stderr)


if __name__ == "__main__":
    unittest.main()

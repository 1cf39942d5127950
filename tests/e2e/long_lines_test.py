#!/usr/bin/env python3
"""Lines at the 999-character limit read back whole from another process in
the wide form, as screen readers and automation read a list: booksearch.exe
built with a book whose hit line and range line reach the limit
(test_inputs limits), read by probe.exe. (The ANSI form across processes is
left out: Wine 8 answers it with wide characters, whatever the program does.
The program's own reads in both forms are tested in tests/window.)

  wine-run.sh --exec python3 long_lines_test.py --exe booksearch_limits.exe
      --probe probe.exe --caption caption.txt --wordindex wordindex.bin
      --contents contents.bin [unittest arguments]
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
import window_session as ws  # noqa: E402
from window_session import (IDC_DISTANCE, IDC_HITS1, IDC_HITS2, IDC_HITS3,  # noqa: E402
                            IDC_RESULTS, IDC_TERM1, IDC_TERM2, IDC_TERM3)

ARGS = None
LIMIT = 999


class LongLines(unittest.TestCase):
    def setUp(self):
        self.book = book.Book(ARGS.wordindex, ARGS.contents)
        self.app = ws.Program(ARGS.exe, ws.Probe(ARGS.probe), ws.read_caption(ARGS.caption))
        self.addCleanup(self.app.end)

    def line(self, list_id, index):
        return json.loads(self.app.probe("line", self.app.caption, list_id, index))

    def test_every_line_reads_back_whole(self):
        terms = ["zzz", "zaun", "z"]
        # The distance first: with 0 the range line's pages are "1000 - 1019".
        self.app.set((IDC_DISTANCE, "0"), (IDC_TERM1, terms[0]), (IDC_TERM2, terms[1]),
                     (IDC_TERM3, terms[2]))
        expected = {IDC_HITS1: self.book.hit_list(terms[0]),
                    IDC_HITS2: self.book.hit_list(terms[1]),
                    IDC_HITS3: self.book.hit_list(terms[2]),
                    IDC_RESULTS: self.book.result_list(terms, 0)}
        # The book gives what the test is about: a hit line and a range line
        # of 999 characters.
        self.assertEqual(len(expected[IDC_HITS1][0]), LIMIT)
        self.assertEqual(len(expected[IDC_RESULTS][0]), LIMIT)
        self.assertIn("\t", expected[IDC_RESULTS][0])
        # Every line, each difference named.
        wrong = []
        for list_id, lines in expected.items():
            self.assertEqual(len(self.app.lines(list_id)), len(lines), list_id)
            for index, text in enumerate(lines):
                read = self.line(list_id, index)
                if (read["length"], read["text"]) != (len(text), text):
                    wrong.append("list %d line %d: %d characters of %d" % (
                        list_id, index, len(read["text"]), len(text)))
        self.assertEqual(wrong, [])

def main():
    global ARGS
    ARGS, argv = ws.driver_args("long_lines", ("exe", "probe", "caption", "wordindex", "contents"))
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Typing at speed into booksearch.exe under Wine: twenty letters through the
X server, 30 ms apart, while a second term is in use. No key may be lost or
come out of order, and once the field shows the text, the four lists must
show what that text gives. Waits for states; times nothing.

  wine-run.sh --exec python3 typing_test.py --exe booksearch.exe --probe probe.exe
      --caption caption.txt --wordindex wordindex.bin --contents contents.bin
      [unittest arguments]
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
import window_session as ws  # noqa: E402

ARGS = None


class Typing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.book = book.Book(ARGS.wordindex, ARGS.contents)
        # The longest word of plain letters, cut or padded to twenty: every
        # key narrows the search, and the last ones find nothing.
        words = [w.lower() for _, w, _ in cls.book.records if re.fullmatch(r"[A-Za-z]+", w)]
        cls.text = (max(words, key=len) + "e" * 20)[:20]
        cls.partner = cls.text[:2]
        cls.program = ws.Program(ARGS.exe, ws.Probe(ARGS.probe), ws.read_caption(ARGS.caption))

    @classmethod
    def tearDownClass(cls):
        cls.program.end()

    def test_twenty_keys_30_ms_apart_are_all_taken_in_order(self):
        p = self.program
        p.set((ws.IDC_TERM2, self.partner), (ws.IDC_TERM3, ""), (ws.IDC_DISTANCE, "1"))
        expected = {
            ws.IDC_HITS1: self.book.hit_list(self.text),
            ws.IDC_HITS2: self.book.hit_list(self.partner),
            ws.IDC_HITS3: [],
            ws.IDC_RESULTS: self.book.result_list([self.text, self.partner, ""], 1),
        }
        for run in range(3):
            p.set((ws.IDC_TERM1, ""))
            p.click_field(ws.IDC_TERM1)
            p.type(self.text, 30)
            # Keys are handled one by one: wait for the last one.
            field = str(ws.IDC_TERM1)
            state = p.settled(lambda s: len(s["fields"][field]["text"]) >= len(self.text),
                              "the field to show the text")
            self.assertEqual(state["fields"][field]["text"], self.text, "run %d" % run)
            for list_id, lines in expected.items():
                self.assertEqual(state["lists"][str(list_id)]["lines"], lines,
                                 "run %d, list %d" % (run, list_id))


def main():
    global ARGS
    ARGS, argv = ws.driver_args("typing_test", ("exe", "probe", "caption", "wordindex", "contents"))
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()

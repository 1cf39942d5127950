#!/usr/bin/env python3
"""End-to-end test of booksearch.exe: the real program under Wine on its own
X server, driven with real keystrokes and mouse clicks (xdotool) and read from
outside by probe.exe, a Win32 helper that runs under the same Wine server.

Every test starts the program afresh and ends it. The X server and the Wine
prefix come from scripts/wine-run.sh, which the test runs inside:

  wine-run.sh --exec python3 e2e_test.py --exe booksearch.exe --probe probe.exe
      --caption caption.txt --wordindex wordindex.bin --contents contents.bin
      --work DIR --window-tests window_tests.exe [--screenshot FILE] [unittest arguments]
"""
import argparse
import json
import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
import window_session as ws  # noqa: E402
from window_session import (FIELDS, IDC_CLOSE, IDC_DISTANCE, IDC_HITS1,  # noqa: E402
                            IDC_HITS2, IDC_HITS3, IDC_RESULTS, IDC_TERM1, IDC_TERM2, IDC_TERM3,
                            WM_COMMAND, wait_for)

ARGS = None
CAPTION = None  # the caption file's text, read once
PROBE = None
WM_SYSCOMMAND, SC_CLOSE = 0x0112, 0xF060
LB_SETCURSEL = 0x0186
RT_ICON, RT_DIALOG, RT_GROUP_ICON, RT_MANIFEST = 3, 5, 14, 24


def start(args=()):
    """booksearch.exe started afresh."""
    return ws.Program(ARGS.exe, PROBE, CAPTION, args)


def pick_terms(b):
    """Typable prefixes of the book for the tests: ASCII letters only, typed
    as displayed, capitals included."""
    plain = [r for r in b.records if re.fullmatch(r"[A-Za-z]+", r[1]) and len(r[1]) >= 4]

    def prefixes(n_min, n_max):
        seen = []
        for _, word, _ in plain:
            for k in range(3, len(word) + 1):
                p = word[:k]
                if p not in seen and n_min <= len(b.hits(p)) <= n_max:
                    seen.append(p)
                    break
        return seen

    few = prefixes(1, 30)
    term = next((p for p in few if len(b.hits(p)) >= 2), None)
    assert term, "the book has no prefix with 2 to 30 hits"
    many = next((w[:k] for _, w, _ in b.records for k in (1, 2)
                 if re.fullmatch(r"[A-Za-z]+", w[:k]) and len(b.hits(w[:k])) > book.LISTED), None)
    assert many, "the book has no short prefix with more than 100 hits"
    # Two terms whose combination depends on the distance between 0 and 5.
    pair = None
    for a in few[:40]:
        for c in few[:40]:
            if a[:2] != c[:2]:
                at0 = b.result_list([a, c, ""], 0)
                at1 = b.result_list([a, c, ""], 1)
                at5 = b.result_list([a, c, ""], 5)
                if at0 != at5 and at1 != [book.NO_COMBINATION]:
                    pair = (a, c)
                    break
        if pair:
            break
    assert pair, "the book has no two terms whose combination depends on the distance"
    return term, many, pair


CLASS_ATOMS = {0x80: "BUTTON", 0x81: "EDIT", 0x82: "STATIC", 0x83: "LISTBOX"}


def parse_template(data):
    """The fields of an extended dialog template."""
    def word(at):
        return struct.unpack_from("<H", data, at)[0]

    def sz_or_ord(at):
        if word(at) == 0xFFFF:
            return word(at + 2), at + 4
        end = at
        while word(end):
            end += 2
        return data[at:end].decode("utf-16-le"), end + 2

    version, signature, help_id, ex_style, style, count, x, y, cx, cy = struct.unpack_from(
        "<HHIIIHhhhh", data, 0)
    menu, at = sz_or_ord(26)
    window_class, at = sz_or_ord(at)
    caption, at = sz_or_ord(at)
    point, weight, italic, charset = struct.unpack_from("<HHBB", data, at)
    face, at = sz_or_ord(at + 6)
    dialog = dict(version=version, signature=signature, help_id=help_id, ex_style=ex_style,
                  style=style, rect=(x, y, cx, cy), menu=menu, window_class=window_class,
                  caption=caption, font=(point, weight, italic, charset, face))
    controls = []
    for _ in range(count):
        at = (at + 3) & ~3
        help_id, ex_style, style, x, y, cx, cy, control_id = struct.unpack_from(
            "<IIIhhhhi", data, at)
        name, at = sz_or_ord(at + 24)
        text, at = sz_or_ord(at)
        extra = word(at)
        at += 2 + extra
        name = CLASS_ATOMS.get(name, name) if isinstance(name, int) else name.upper()
        controls.append(((help_id, ex_style, extra),
                         (control_id, name, style, x, y, cx, cy, text)))
    return dialog, controls


class Resources(unittest.TestCase):
    """What the program image carries, as Windows' own resource calls see it."""

    def probe(self, *args):
        return PROBE(*args)

    def test_image_holds_exactly_its_own_resources(self):
        listed = sorted(tuple(line.split()) for line in self.probe("resources", ARGS.exe).split("\n")
                        if line.strip())
        sizes = {key: os.path.getsize(getattr(ARGS, key)) for key in ("wordindex", "contents")}
        manifest = bytes.fromhex(self.probe("dump", ARGS.exe, RT_MANIFEST, 1).strip())
        dialog = bytes.fromhex(self.probe("dump", ARGS.exe, RT_DIALOG, ws.IDD_SEARCH).strip())
        self.assertEqual(listed, sorted(tuple(str(f) for f in row) for row in [
            (RT_GROUP_ICON, ws.IDI_MAIN, 1031, 20),  # the icon group, one image
            (RT_MANIFEST, 1, 1033, len(manifest)),  # the one manifest
            (RT_ICON, 1, 1031, 744),  # 32 x 32, 4 bits, with mask
            (RT_DIALOG, ws.IDD_SEARCH, 1031, len(dialog)),
            ("BIN", ws.IDR_WORDINDEX, 1031, sizes["wordindex"]),
            ("BIN", ws.IDR_CONTENTS, 1031, sizes["contents"]),
        ]))
        self.assertRegex(manifest.decode(), r'^<\?xml[^>]*\?>\s*<assembly xmlns="urn:schemas-'
                         r'microsoft-com:asm.v1" manifestVersion="1.0">\s*</assembly>\s*$')
        icon = bytes.fromhex(self.probe("dump", ARGS.exe, RT_ICON, 1).strip())
        self.assertEqual(struct.unpack_from("<IiiHH", icon, 0), (40, 32, 64, 1, 4))

    def test_blocks_are_the_book_files(self):
        for name, key in ((ws.IDR_WORDINDEX, "wordindex"), (ws.IDR_CONTENTS, "contents")):
            with open(getattr(ARGS, key), "rb") as f:
                self.assertEqual(bytes.fromhex(self.probe("dump", ARGS.exe, "BIN", name).strip()),
                                 f.read(), key)

    # The template is the one the dialog tests check against the real controls
    # (tests/window/template_test.cpp): window_tests.exe carries the same
    # resource script compiled with the fixture book. Field by field equal, but
    # for the caption, which is the book's.
    def test_dialog_template(self):
        def template(image):
            return parse_template(bytes.fromhex(self.probe("dump", image, RT_DIALOG,
                                                           ws.IDD_SEARCH).strip()))

        dialog, controls = template(ARGS.exe)
        tested, tested_controls = template(ARGS.window_tests)
        self.assertEqual(dialog.pop("caption"), CAPTION)
        tested.pop("caption")
        self.assertEqual(dialog, tested)
        self.assertEqual(controls, tested_controls)
        # What the running window does not show: the extended form, no menu,
        # no class of its own, the font, and no help id, extended style or
        # creation data on any control.
        self.assertEqual({key: dialog[key] for key in ("version", "signature", "help_id",
                                                       "ex_style", "menu", "window_class",
                                                       "font")},
                         dict(version=1, signature=0xFFFF, help_id=0, ex_style=0, menu="",
                              window_class="", font=(10, 0, 0, 1, "Arial")))
        self.assertEqual({c[0] for c in controls}, {(0, 0, 0)})  # help id, ex style, no data


class Window(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.book = book.Book(ARGS.wordindex, ARGS.contents)
        cls.term, cls.many, cls.pair = pick_terms(cls.book)

    def setUp(self):
        self.app = start()
        self.addCleanup(self.app.end)

    def type_term(self, field_id, text):
        self.app.click_field(field_id)
        self.app.type(text)
        return self.app.settled(lambda s: s["fields"][str(field_id)]["text"] == text,
                                "the field to show " + text)

    def results_settled(self, expected):
        """Waits for the result list. A look at the window is no snapshot: the
        program goes on handling keys between the probe's messages, so wait
        for the fields' final texts first."""
        return self.app.settled(lambda s: s["lists"][str(IDC_RESULTS)]["lines"] == expected,
                                "the result list %r" % expected[:3])

    # ------------------------------------------------------------- start

    def test_window_opens_at_top_left_with_caption_and_empty_lists(self):
        self.assertEqual(self.app.rect[:2], [0, 0])
        state = self.app.state()
        self.assertEqual(state["caption"], self.app.caption)
        self.assertEqual(state["focus"], IDC_TERM1)
        self.assertEqual({k: v["text"] for k, v in state["fields"].items()},
                         {str(i): "1" if i == IDC_DISTANCE else "" for i in FIELDS})
        for list_id, content in state["lists"].items():
            self.assertEqual(content["lines"], [], list_id)
        # The X server saw the same window, unmanaged, at 0,0.
        self.assertEqual([int(n) for n in self.app.x_window.groups()], self.app.rect[2:])

    def test_command_line_arguments_change_nothing(self):
        self.app.end()
        other = start(["--help", "x y"])
        self.addCleanup(other.end)
        state = other.state()
        self.assertEqual(other.rect[:2], [0, 0])
        self.assertEqual(state["fields"][str(IDC_DISTANCE)]["text"], "1")
        other.close()
        self.assertEqual(other.exit_code(), 0)

    def test_tab_visits_the_three_terms_and_the_distance(self):
        self.app.click_field(IDC_TERM1)
        seen = [IDC_TERM1]
        for _ in range(4):
            self.app.key("Tab")
            seen.append(self.app.settled(lambda s: s["focus"] != seen[-1], "the focus")["focus"])
        self.assertEqual(seen[1:], [IDC_TERM2, IDC_TERM3, IDC_DISTANCE, IDC_TERM1])

    # ------------------------------------------------------------ search

    def test_typed_term_fills_its_hit_list(self):
        state = self.type_term(IDC_TERM1, self.term)
        hits = wait_for("the hit list", lambda: (lambda l: l if l["lines"] == self.book.hit_list(
            self.term) else None)(self.app.state()["lists"][str(IDC_HITS1)]))
        self.assertEqual(hits["sel"], -1)
        # The scroll range is the widest line in the dialog's own default
        # font, which is not the list's font.
        self.assertGreater(hits["extent"], 0)
        self.assertEqual(hits["extent"],
                         int(self.app.probe("measure", self.app.caption, IDC_HITS1)))
        self.assertEqual(state["lists"][str(IDC_RESULTS)]["lines"], [])  # one term only

    def test_term_with_more_than_100_hits_shows_the_message_on_top(self):
        self.type_term(IDC_TERM2, self.many)
        expected = self.book.hit_list(self.many)
        state = self.app.settled(lambda s: s["lists"][str(IDC_HITS2)]["lines"] == expected,
                                 "101 lines")
        hits = state["lists"][str(IDC_HITS2)]
        self.assertEqual(len(hits["lines"]), 101)
        self.assertEqual(hits["lines"][0], book.TOO_MANY)
        self.assertEqual((hits["sel"], hits["top"]), (0, 0))
        # With a second term, the combination is refused.
        self.type_term(IDC_TERM3, self.term)
        self.results_settled([book.REFUSED])
        self.assertEqual(self.app.state()["lists"][str(IDC_RESULTS)]["sel"], 0)

    def test_two_terms_fill_the_result_list(self):
        a, c = self.pair
        self.type_term(IDC_TERM1, a)
        self.type_term(IDC_TERM3, c)
        state = self.results_settled(self.book.result_list([a, "", c], 1))
        self.assertEqual(state["lists"][str(IDC_HITS1)]["lines"], self.book.hit_list(a))
        self.assertEqual(state["lists"][str(IDC_HITS3)]["lines"], self.book.hit_list(c))
        results = state["lists"][str(IDC_RESULTS)]["lines"]
        if results != [book.NO_COMBINATION]:
            self.assertEqual(state["lists"][str(IDC_RESULTS)]["sel"], -1)
        # Selecting a result line only highlights it.
        self.app.click(json.loads(self.app.probe("itemrect", self.app.caption, IDC_RESULTS,
                                                 len(results) - 1)))
        state = self.app.settled(
            lambda s: s["lists"][str(IDC_RESULTS)]["sel"] == len(results) - 1, "the click")
        self.assertEqual(state["lists"][str(IDC_RESULTS)]["lines"], results)
        self.assertEqual([state["fields"][str(i)]["text"] for i in (IDC_TERM1, IDC_TERM3)],
                         [a, c])
        # Emptying a field takes its term out again.
        self.app.click_field(IDC_TERM3)
        self.app.key("End", *["BackSpace"] * len(c))
        self.app.settled(lambda s: s["fields"][str(IDC_TERM3)]["text"] == "", "an empty field")
        state = self.results_settled([])
        self.assertEqual(state["lists"][str(IDC_HITS3)]["lines"], [])
        if ARGS.screenshot:
            self.type_term(IDC_TERM2, c)
            self.results_settled(self.book.result_list([a, c, ""], 1))
            self.screenshot(ARGS.screenshot)

    def test_failing_term_shows_one_selected_message(self):
        self.type_term(IDC_TERM1, "qx,")
        state = self.app.settled(
            lambda s: s["lists"][str(IDC_HITS1)]["lines"] == self.book.hit_list("qx,"),
            "the failure message")
        hits = state["lists"][str(IDC_HITS1)]
        self.assertEqual(len(hits["lines"]), 1)
        self.assertEqual((hits["sel"], hits["extent"]), (0, 0))

    def test_term_field_stops_at_its_visible_width(self):
        typed = "w" * 80
        self.app.click_field(IDC_TERM1)
        self.app.type(typed)
        self.app.keys_handled(IDC_TERM1)
        shown = self.app.text(IDC_TERM1)
        self.assertGreater(len(shown), 5)
        self.assertLess(len(shown), len(typed))
        self.assertEqual(shown, typed[:len(shown)])

    def test_selecting_a_word_line_takes_the_word(self):
        self.type_term(IDC_TERM2, self.term)
        expected = self.book.hit_list(self.term)
        self.app.settled(lambda s: s["lists"][str(IDC_HITS2)]["lines"] == expected, "hits")
        line = 1
        word = expected[line].split(",")[0]
        self.app.click(json.loads(self.app.probe("itemrect", self.app.caption, IDC_HITS2, line)))
        state = self.app.settled(lambda s: s["fields"][str(IDC_TERM2)]["text"] == word, "the word")
        self.assertEqual(state["lists"][str(IDC_HITS2)]["lines"], self.book.hit_list(word))

    def test_selecting_a_message_line_changes_nothing(self):
        self.type_term(IDC_TERM1, self.many)
        expected = self.book.hit_list(self.many)
        self.app.settled(lambda s: s["lists"][str(IDC_HITS1)]["lines"] == expected, "101 lines")
        # The program selected the message itself; unselect it quietly so that
        # the click below is a change of selection that the list reports.
        self.app.probe("send", self.app.caption, IDC_HITS1, LB_SETCURSEL, 0xFFFFFFFF)
        self.app.click(json.loads(self.app.probe("itemrect", self.app.caption, IDC_HITS1, 0)))
        # The click's handler has run by the time the probe sees its selection.
        state = self.app.settled(lambda s: s["lists"][str(IDC_HITS1)]["sel"] == 0, "the click")
        self.assertEqual(self.app.text(IDC_TERM1), self.many)
        self.assertEqual(state["lists"][str(IDC_HITS1)]["lines"], expected)

    def test_a_line_of_999_characters_is_taken_one_of_1000_is_not(self):
        for length, taken in ((999, True), (1000, False)):
            self.app.probe("insert", self.app.caption, IDC_HITS1, 0, length, "a")
            # Nothing selected, so that the click is a change of selection.
            self.app.probe("send", self.app.caption, IDC_HITS1, LB_SETCURSEL, 0xFFFFFFFF)
            self.app.settled(lambda s: s["lists"][str(IDC_HITS1)]["sel"] == -1, "no selection")
            self.app.click(json.loads(self.app.probe("itemrect", self.app.caption, IDC_HITS1, 0)))
            if taken:
                self.app.settled(lambda s: s["fields"][str(IDC_TERM1)]["text"] == "a" * length, "the line")
                self.app.settled(lambda s: s["lists"][str(IDC_HITS1)]["lines"] ==
                                 ["[Suchbegriff nicht gefunden]"], "the search of the line")
            else:
                self.app.settled(lambda s: s["lists"][str(IDC_HITS1)]["sel"] == 0, "the click")
                self.assertEqual(self.app.text(IDC_TERM1), "a" * 999)
                self.assertTrue(self.app.alive())

    # ---------------------------------------------------------- distance

    def test_distance_field_takes_digits_only(self):
        a, c = self.pair
        self.type_term(IDC_TERM1, a)
        self.type_term(IDC_TERM2, c)
        self.app.click_field(IDC_DISTANCE)
        self.app.key("End", "BackSpace")
        self.app.type("x5y")
        self.app.settled(lambda s: s["fields"][str(IDC_DISTANCE)]["text"] == "5", "the distance 5")
        self.results_settled(self.book.result_list([a, c, ""], 5))

    def test_distance_without_a_number_counts_as_0(self):
        a, c = self.pair
        self.type_term(IDC_TERM1, a)
        self.type_term(IDC_TERM2, c)
        at0, at5 = (self.book.result_list([a, c, ""], d) for d in (0, 5))
        self.assertNotEqual(at0, at5)
        for text, expected in (("5", at5), ("-", at0), ("5", at5), ("+", at0), ("5", at5),
                               ("", at0), ("5", at5), ("123", at0), ("-1", [book.NO_COMBINATION])):
            self.app.probe("settext", self.app.caption, IDC_DISTANCE, text)
            self.assertEqual(self.app.lines(IDC_RESULTS), expected, "distance text %r" % text)

    # ----------------------------------------------------------- closing

    def test_enter_and_escape_leave_the_window_open(self):
        self.app.click_field(IDC_TERM1)
        self.app.key("Return", "Escape", "KP_Enter")
        # A letter typed after the keys shows once they have been handled.
        self.app.type("x")
        wait_for("the letter after the keys", lambda: not self.app.alive() or
                 self.app.text(IDC_TERM1) == "x")
        self.assertTrue(self.app.alive())
        self.assertEqual(self.app.state()["rect"], self.app.rect)

    def test_close_box_ends_the_program_with_0(self):
        x, y = self.app.probe("closebox", self.app.caption).split()
        ws.xdotool("mousemove", x, y, "click", "1")
        self.assertEqual(self.app.exit_code(), 0)

    def test_alt_f4_ends_the_program_with_0(self):
        self.app.click_field(IDC_TERM1)
        self.app.key("alt+F4")
        self.assertEqual(self.app.exit_code(), 0)

    def test_system_menu_close_ends_the_program_with_0(self):
        self.app.click_field(IDC_TERM1)
        self.app.key("alt+space")
        wait_for("the system menu", lambda: self.app.probe("popup", self.app.caption).strip() == "1")
        self.app.key("c")
        self.assertEqual(self.app.exit_code(), 0)

    def test_close_command_with_platform_bits_ends_the_program_with_0(self):
        self.app.probe("post", self.app.caption, WM_SYSCOMMAND, SC_CLOSE | 0x3)
        self.assertEqual(self.app.exit_code(), 0)

    def test_close_command_ends_whatever_its_notification_code(self):
        self.app.probe("post", self.app.caption, WM_COMMAND, 0x03000000 | IDC_CLOSE)
        self.assertEqual(self.app.exit_code(), 0)

    # --------------------------------------------------------- picture

    def screenshot(self, path):
        """The window, cropped from the whole screen."""
        self.app.click_field(IDC_DISTANCE)  # the window becomes active
        self.app.settled(lambda s: s["focus"] == IDC_DISTANCE, "the focus in the distance field")
        self.app.probe("paint", self.app.caption)
        whole = os.path.join(ARGS.work, "screen.png")
        ws.run(["import", "-window", "root", whole])
        left, top, right, bottom = self.app.state()["rect"]
        ws.run(["convert", whole, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top,
                                                                      left, top), "+repage", path])


def main():
    global ARGS, CAPTION, PROBE
    parser = argparse.ArgumentParser()
    for name in ("exe", "probe", "caption", "wordindex", "contents", "work"):
        parser.add_argument("--" + name, required=True)
    # The dialog tests' program, whose template they check against the real controls.
    parser.add_argument("--window-tests", required=True)
    parser.add_argument("--screenshot")
    ARGS, rest = parser.parse_known_args()
    for name, value in vars(ARGS).items():
        if value:
            setattr(ARGS, name, os.path.abspath(value))
    ws.require("e2e", "convert")
    os.makedirs(ARGS.work, exist_ok=True)
    CAPTION = ws.read_caption(ARGS.caption)
    PROBE = ws.Probe(ARGS.probe)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()

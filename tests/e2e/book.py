"""What the search window must show for the book under test: the hit lines
of a typed term and the range lines of combined terms. The answers come from
the tests' one model of the search, through the `expect` command (path in
BOOKSEARCH_EXPECT), which reads the two blocks itself.
"""
import json
import os
import subprocess

LISTED = 100


class _Expect:
    """One expect process for the whole run, asked one request at a time."""

    def __init__(self, wordindex_path, contents_path):
        self.process = subprocess.Popen(
            [os.environ["BOOKSEARCH_EXPECT"], wordindex_path, contents_path],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, encoding="utf-8")

    def ask(self, *fields):
        for f in fields:
            assert "\t" not in f and "\n" not in f, "a field the request cannot carry: %r" % f
        self.process.stdin.write("\t".join(fields) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError("expect ended without an answer to %r" % (fields,))
        return json.loads(answer)


class Book:
    def __init__(self, wordindex_path, contents_path):
        self._expect = _Expect(wordindex_path, contents_path)
        texts = self._expect.ask("texts")
        # The message texts, by the names the tests use.
        globals().update(TOO_MANY=texts["too_many_hits"], REFUSED=texts["combine_refused"],
                         NO_COMBINATION=texts["no_combination"], NOT_FOUND=texts["not_found"],
                         INVALID=texts["invalid_term"])
        # (key, display word, pages), in block order
        self.records = [(bytes.fromhex(k), w, p) for k, w, p in self._expect.ask("records")]

    def hits(self, term):
        """The records a term finds, in index order: all of them."""
        return [self.records[i] for i in self._expect.ask("matches", term)]

    def hit_list(self, term):
        """The lines of a term's hit list."""
        return self._expect.ask("hits", term)

    def result_list(self, terms, distance):
        """The lines of the result list for three terms at a distance."""
        return self._expect.ask("results", str(distance), *terms)


"""Reads the two book blocks and says what the search window must show for
them: the hit lines of a typed term and the range lines of combined terms.
A plain restatement for the end-to-end test, written for clarity, not speed.
"""
import struct

ALPHABET = "-/aäbcdefghijklmnoöpqrsßtuüvwxyz'0123456789".encode("cp1252")
FOLD = {0xC4: 0xE4, 0xD6: 0xF6, 0xDC: 0xFC}
PAGES = 1800
LISTED = 100
TOO_MANY = "[Mehr als 100 Funde. Bitte Suchbegriff erweitern]"
REFUSED = "[Für mindestens einen Suchbegriff existieren mehr als 100 Funde]"
NO_COMBINATION = "[Keine Verknüpfung der Suchbegriffe gefunden]"


def encode(term):
    """The codes of a typed term, or None when a character is not searchable."""
    codes = bytearray()
    for b in term.encode("cp1252"):
        b = b + 0x20 if 0x41 <= b <= 0x5A else FOLD.get(b, b)
        if b not in ALPHABET:
            return None
        codes.append(ALPHABET.index(b) + 1)
    return bytes(codes)


class Book:
    def __init__(self, wordindex_path, contents_path):
        with open(wordindex_path, "rb") as f:
            data = f.read()
        self.records = []  # (key, display word, pages)
        at = 0
        while data[at] != 0:
            n = data.index(0, at) - at
            key = data[at:at + n]
            word = data[at + n + 1:at + 2 * n + 1].decode("cp1252")
            count = struct.unpack_from("<H", data, at + 2 * n + 2)[0]
            pages = list(struct.unpack_from("<%dH" % count, data, at + 2 * n + 4))
            self.records.append((key, word, pages))
            at += 2 * n + 4 + 2 * count
        with open(contents_path, "rb") as f:
            data = f.read()
        self.headings = []  # (page, level, text)
        at = 0
        while struct.unpack_from("<H", data, at)[0] != 0:
            page, level = struct.unpack_from("<HB", data, at)
            end = data.index(0, at + 3)
            self.headings.append((page, level, data[at + 3:end].decode("cp1252")))
            at += (end - at + 2) // 2 * 2

    def hits(self, term):
        """The records a prefix term finds, in index order: all of them."""
        codes = encode(term)
        return [r for r in self.records if codes and r[0].startswith(codes)]

    @staticmethod
    def hit_line(record):
        _, word, pages = record
        if len(pages) > 20:
            return "%s, [%d Seiten]" % (word, len(pages))
        return word + "".join(", %d" % p for p in pages)

    def hit_list(self, term):
        """The lines of a term's hit list (prefix terms only)."""
        if not term:
            return []
        if encode(term) is None:
            return ["[Suchbegriff enthält unzulässige Zeichen]"]
        hits = self.hits(term)
        if not hits:
            return ["[Suchbegriff nicht gefunden]"]
        lines = [self.hit_line(r) for r in hits[:LISTED]]
        return [TOO_MANY] + lines if len(hits) > LISTED else lines

    def result_list(self, terms, distance):
        """The lines of the result list for three terms (prefix terms only)."""
        used = [t for t in terms if t]
        if len(used) < 2:
            return []
        found = [self.hits(t) for t in used]
        if any(len(h) > LISTED for h in found):
            return [REFUSED]
        marks = [set(p for r in h for p in r[2]) for h in found]
        combined = set()
        for s in range(PAGES):
            e = min(s + distance, PAGES - 1)
            firsts = []
            for pages in marks:
                first = next((p for p in range(s, e + 1) if p in pages), None)
                if first is None:
                    break
                firsts.append(first)
            else:
                if firsts:
                    combined.update(range(min(firsts), max(firsts) + 1))
        lines = []
        in_force = [None, None, None]
        pending = list(self.headings)
        p = 0
        while p < PAGES:
            if p not in combined:
                p += 1
                continue
            q = p
            while q + 1 < PAGES and q + 1 in combined:
                q += 1
            while pending and pending[0][0] <= p:
                _, level, text = pending.pop(0)
                if 1 <= level <= 3:
                    in_force[level - 1] = text
                    in_force[level:] = [None] * (3 - level)
            line = ("%d\t" % p) if p == q else ("%d - %d\t" % (p, q))
            shown = []
            for text in in_force:
                if text is None:
                    break
                shown.append(text)
            lines.append(line + " --- ".join(shown))
            p = q + 1
        return lines or [NO_COMBINATION]

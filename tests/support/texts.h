// What the tests expect the program to show, stated once on the test side
// from the rules, apart from the engine's own copies: the search alphabet and
// its folding, and the message texts. W() writes Windows-1252 text readably.
#pragma once

#include <string>

// The Windows-1252 form of UTF-8 source text: W("Kürbis") is "K\xFCrbis".
// Aborts on a character the code page lacks, so a table cannot hold one by
// mistake.
std::string W(const char* utf8);

// The 43 characters of the search alphabet in code order.
inline const std::string kAlphabet = W("-/aäbcdefghijklmnoöpqrsßtuüvwxyz'0123456789");

// The code of a byte after folding A-Z, Ä, Ö, Ü: its position in the
// alphabet plus one, 0 when it has none.
int CodeAfterFolding(int byte);

// The texts the program can show as message lines.
inline const std::string kInvalidTerm = W("[Suchbegriff enthält unzulässige Zeichen]");
inline const std::string kShortStarTerm = W("[Suche mit Stern benötigt mindestens zwei Zeichen]");
inline const std::string kNotFound = W("[Suchbegriff nicht gefunden]");
inline const std::string kTooManyHits = W("[Mehr als 100 Funde. Bitte Suchbegriff erweitern]");
inline const std::string kCombineRefused =
    W("[Für mindestens einen Suchbegriff existieren mehr als 100 Funde]");
inline const std::string kNoCombination = W("[Keine Verknüpfung der Suchbegriffe gefunden]");

// True when a line is one of the six message texts.
bool IsMessageText(const std::string& line);

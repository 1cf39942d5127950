// The web page's interface to the engine, compiled to WebAssembly: the page
// binds the two blocks, hands over a field's text and gets the lists' lines
// back through three imported calls that stand in for the list box messages.
//
// Text crosses here and nowhere else: the page's UTF-16 becomes Windows-1252
// as the window's ANSI edit field gives it to the program (a character the
// code page lacks becomes its best-fit letter or "?", one byte per code unit),
// and the engine's lines become UTF-16 for the page.

#include <cstdint>

#include "cp1252_high.h"
#include "engine.h"
#include "lists.h"

namespace {

#include "cp1252_tables.inc"

constexpr int kResultList = 3;  // lists 0..2 are the hit lists

// A field's text as the page hands it over: at most kTextSize code units and
// a terminator, so that a text too long for the engine's buffer shows as such.
uint16_t fieldText[kTextSize + 1];
uint16_t lineText[kTextSize];
char fieldBytes[kTextSize + 1];

}  // namespace

// What the page's lists do: empty one, append a line, put a message line on
// top and select it.
extern "C" {
__attribute__((import_module("page"), import_name("clear"))) void PageClear(int list);
__attribute__((import_module("page"), import_name("append"))) void PageAppend(int list,
                                                                              const uint16_t* text,
                                                                              int length);
__attribute__((import_module("page"), import_name("message"))) void PageMessage(
    int list, const uint16_t* text, int length);
}

namespace {

unsigned char ByteOf(uint16_t unit) {
  int low = 0, high = static_cast<int>(sizeof kOtherUnits / sizeof kOtherUnits[0]) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    if (kOtherUnits[middle] == unit) return kOtherBytes[middle];
    if (kOtherUnits[middle] < unit) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return unit < 0x100 ? static_cast<unsigned char>(unit) : '?';
}

// The field's text in Windows-1252, at most `limit` bytes, up to its first
// NUL as the edit field holds it; gives the number of bytes.
int FieldBytes(char* out, int limit) {
  int n = 0;
  while (n < limit && fieldText[n] != 0) {
    out[n] = static_cast<char>(ByteOf(fieldText[n]));
    n++;
  }
  out[n] = 0;
  return n;
}

int FieldLength() {
  int n = 0;
  while (n <= kTextSize && fieldText[n] != 0) n++;
  return n;
}

// A Windows-1252 text of at most 999 bytes in UTF-16, without terminator;
// gives the number of code units.
int Units(const char* text, uint16_t* out) {
  int n = 0;
  for (; n < kTextSize - 1 && text[n] != 0; n++) {
    unsigned char b = static_cast<unsigned char>(text[n]);
    out[n] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
  }
  return n;
}

void Append(void* list, const char* line) {
  int n = Units(line, lineText);
  PageAppend(static_cast<int>(reinterpret_cast<intptr_t>(list)), lineText, n);
}

void Message(void* list, const char* line) {
  int n = Units(line, lineText);
  PageMessage(static_cast<int>(reinterpret_cast<intptr_t>(list)), lineText, n);
}

ListSink Sink(int list) {
  return ListSink{reinterpret_cast<void*>(static_cast<intptr_t>(list)), Append, Message};
}

void RefreshResults() {
  PageClear(kResultList);
  ListResults(searchWorkspace, Sink(kResultList));
}

}  // namespace

extern "C" {

// Where the page writes a field's text (UTF-16) and reads a taken word.
__attribute__((export_name("field"))) uint16_t* Field() { return fieldText; }

// How many code units the exchange buffer takes before its terminator.
__attribute__((export_name("textSize"))) int TextSize() { return kTextSize; }

__attribute__((export_name("bind"))) void Bind(const void* wordIndex, const void* contents) {
  BindBookBlocks(wordIndex, contents);
}

// A term field changed: its text is in the exchange buffer. The engine reads
// at most 999 characters of it, as the window's term buffer holds them.
__attribute__((export_name("termChanged"))) void TermChanged(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  FieldBytes(searchWorkspace.termText, kTextSize - 1);
  PageClear(slot);
  ListHits(searchWorkspace, slot, Sink(slot));
  RefreshResults();
}

// The distance field changed: its text is in the exchange buffer.
__attribute__((export_name("distanceChanged"))) void DistanceChanged() {
  FieldBytes(fieldBytes, kTextSize);
  PageDistance = ReadPageDistance(fieldBytes);
  RefreshResults();
}

// The distance field's first text, in the exchange buffer, as the window
// writes it at its start.
__attribute__((export_name("firstDistance"))) void FirstDistance() {
  static_assert(kFirstPageDistance >= 0 && kFirstPageDistance <= 99, "two digits at most");
  char text[3] = {};
  int n = 0;
  if (kFirstPageDistance >= 10) text[n++] = static_cast<char>('0' + kFirstPageDistance / 10);
  text[n] = static_cast<char>('0' + kFirstPageDistance % 10);
  fieldText[Units(text, fieldText)] = 0;
}

// A line of a hit list was selected: its text is in the exchange buffer.
// Gives 1 with the word it gives its field in the buffer, or 0 for a message
// line and for a line too long for the term buffer.
__attribute__((export_name("takeHit"))) int TakeHit() {
  if (FieldLength() >= kTextSize) return 0;
  FieldBytes(searchWorkspace.termText, kTextSize - 1);
  if (!TakeHitWord(searchWorkspace.termText)) return 0;
  fieldText[Units(searchWorkspace.termText, fieldText)] = 0;
  return 1;
}

}  // extern "C"

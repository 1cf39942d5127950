// The line a hit list shows for one hit: the word and its pages, or the
// number of its pages when there are more than 20.

#include "engine.h"
#include "line.h"
#include "records.h"

void FormatHitLine(const IndexRecord* hit, SearchWorkspace& ws) {
  LineBuilder line = StartLine(ws.outputLine);
  if (hit == nullptr) return;
  const unsigned char* p = Bytes(hit);
  uint32_t n = RecordKeyLength(hit);
  // Exactly the key's length of display bytes: the key's terminator, not the
  // display word's, says where the fields behind it lie.
  AppendBytes(line, reinterpret_cast<const char*>(p + DisplayOffset(n)), n);
  uint32_t count = PageCountAt(p, n);
  if (count <= 20) {
    for (uint32_t i = 0; i < count; i++) {
      AppendBytes(line, ", ", 2);
      AppendNumber(line, PageAt(p, n, i));
    }
  } else {
    AppendBytes(line, ", [", 3);
    AppendNumber(line, count);
    AppendText(line, " Seiten]");
  }
}

// Listing the runs of the combined result, each with the chapter, section and
// subsection headings in force at the run's first page.

#include "engine.h"
#include "line.h"

void ResetRangeListing(SearchWorkspace& ws) {
  ws.rangeCursor = 0;
  ws.contentsCursor = ws.contentsStart;
  ws.headings[0] = ws.headings[1] = ws.headings[2] = nullptr;
}

void ApplyHeading(const char* inForce[3], unsigned char level, const char* heading) {
  if (level < 1 || level > 3) return;  // other levels are stepped over
  inForce[level - 1] = heading;
  for (int k = level; k < 3; k++) inForce[k] = nullptr;
}

// Applies every contents record up to page p, in block order.
static void BringHeadingsTo(SearchWorkspace& ws, uint32_t p) {
  const ContentsRecord* record = ws.contentsCursor;
  while (record != nullptr) {
    uint32_t page = ContentsPage(record);
    if (page == 0 || page > p) break;
    ApplyHeading(ws.headings, ContentsLevel(record), ContentsHeading(record));
    record = NextContentsRecord(record);
  }
  ws.contentsCursor = record;
}

bool NextRangeLine(SearchWorkspace& ws) {
  int32_t p = ws.rangeCursor < 0 ? 0 : ws.rangeCursor;
  while (p < kMarkCount && ws.combinedMarks[p] == 0) p++;
  if (p >= kMarkCount) return false;
  int32_t q = p;
  while (q < kMarkCount - 1 && ws.combinedMarks[q + 1] == 1) q++;
  ws.rangeCursor = q + 1;

  LineBuilder line = StartLine(ws.outputLine);
  AppendNumber(line, static_cast<uint32_t>(p));
  if (q != p) {
    AppendBytes(line, " - ", 3);
    AppendNumber(line, static_cast<uint32_t>(q));
  }
  AppendBytes(line, "\t", 1);

  BringHeadingsTo(ws, static_cast<uint32_t>(p));
  if (ws.headings[0] != nullptr) {
    AppendText(line, ws.headings[0]);
    if (ws.headings[1] != nullptr) {
      AppendBytes(line, " --- ", 5);
      AppendText(line, ws.headings[1]);
      if (ws.headings[2] != nullptr) {
        AppendBytes(line, " --- ", 5);
        AppendText(line, ws.headings[2]);
      }
    }
  }
  return true;
}

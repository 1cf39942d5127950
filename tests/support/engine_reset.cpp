/*
 * Zeroes the engine's global state; blocks are bound only afterwards, because clearing the
 * workspace would drop their pointers.
 */
#include "engine_reset.h"

#include <cstring>

#include "engine.h"

namespace support {

void ResetEngine() {
  std::memset(&searchWorkspace, 0, sizeof searchWorkspace);
  PageDistance = 0;
  std::memset(distanceText, 0, sizeof distanceText);
}

void ResetEngine(const void* wordIndex, const void* contents) {
  ResetEngine();
  BindBookBlocks(wordIndex, contents);
}

}  // namespace support

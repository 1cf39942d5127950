// The engine's state at start for every test, harness and benchmark: the
// workspace, PageDistance and distanceText zero, as the program's static
// storage holds them before start-up.
#pragma once

namespace support {

void ResetEngine();
// The same, then the blocks bound as start-up binds them (a null block binds
// none).
void ResetEngine(const void* wordIndex, const void* contents);

}  // namespace support

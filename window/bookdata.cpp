// Start-up: the book blocks travel as resources of type "BIN" in the image.
#include "resource.h"
#include "window.h"

// The address of one block, or null when any step of the lookup fails.
static const void* LockBlock(HINSTANCE instance, int id) {
  HRSRC info = FindResourceA(instance, MAKEINTRESOURCEA(id), "BIN");
  if (!info) return nullptr;
  HGLOBAL data = LoadResource(instance, info);
  if (!data) return nullptr;
  return LockResource(data);
}

void LoadBookData(HINSTANCE instance) {
  const void* wordIndex = LockBlock(instance, IDR_WORDINDEX);
  const void* contents = LockBlock(instance, IDR_CONTENTS);
  BindBookBlocks(wordIndex, contents);
}

// Numbering a book's pages by the numbers they print, where its PDF has no
// page labels.
#pragma once

#include <string>
#include <vector>

#include "margins.h"

namespace bookindex {

struct FolioNumbers {
  bool used = false;  // the folios number the pages; otherwise `why` says why not
  std::string why;
  std::vector<int> numbers;  // per page: the page its words go to, 0 where left out
  int read = 0;              // pages whose folio was read
  int unread = 0;            // pages with text whose folio was not, numbered from their neighbours
  int roman = 0;             // pages with roman folios (front matter), left out
};

// The pages' numbers from their folios (`hasText` one per page): an arabic
// folio is its page; a roman one, front matter, is left out; a page whose
// folio was not read goes on from the folio before it (an unnumbered page
// within the book, the last pages), or counts back from the one after it
// before the first arabic folio (a title page, an empty page before page
// 1; below 1 it is left out). Folios number the book when they are read on
// at least half the pages with text and their arabic numbers never go back.
FolioNumbers NumberByFolios(const std::vector<Folio>& folios, const std::vector<bool>& hasText);

}  // namespace bookindex

// Reading and replacing the tools' files, with messages that name the file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace blocks {

// The whole content of a plain file. False with `error` ("PATH: is a
// directory, not a file", "PATH: is no plain file", "PATH: cannot
// read: ...") when it cannot be read.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error);

// Moves each written file (first) over its target (second), all or none:
// targets must be absent, plain files or links; the old ones are kept aside until
// every new one is in place, and on any failure the old ones come back and
// the written files are removed. False with `error` naming the file.
bool ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& moves,
                  std::string& error);

}  // namespace blocks

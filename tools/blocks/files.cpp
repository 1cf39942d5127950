// Whole-file reading, and replacing a set of files together.

#include "files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages.h"

namespace blocks {

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
  // What is no plain file is named before it is opened: a directory opens
  // for reading on some systems and fails only when read, and a pipe or a
  // device would wait or never end.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    error = Format("%s: cannot read: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = Format("%s: %s", path.c_str(),
                   S_ISDIR(st.st_mode) ? "is a directory, not a file" : "is no plain file");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = Format("%s: cannot read: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  const int code = errno;
  std::fclose(f);
  if (failed) {
    error = Format("%s: cannot read: %s", path.c_str(), std::strerror(code));
    return false;
  }
  return true;
}

bool ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& moves,
                  std::string& error) {
  auto discardWritten = [&]() {
    for (const auto& m : moves) std::remove(m.first.c_str());
  };
  // Everything that can be seen beforehand is checked before anything moves.
  std::vector<bool> existed;
  for (const auto& [written, target] : moves) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        error = Format("%s: cannot replace: %s", target.c_str(), std::strerror(errno));
        discardWritten();
        return false;
      }
      existed.push_back(false);
    } else if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      // A link is replaced by the file, as a rename does; anything else
      // would be moved aside and lost.
      error = Format("%s: is %s, not a file; nothing was written", target.c_str(),
                     S_ISDIR(st.st_mode) ? "a directory" : "no plain file");
      discardWritten();
      return false;
    } else {
      existed.push_back(true);
    }
  }
  // The old files are moved aside first, then the new ones moved in; `kept`
  // and `placed` count how far each step got, for the way back.
  std::vector<std::string> aside;
  for (const auto& m : moves) {
    const size_t slash = m.second.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    aside.push_back(m.second.substr(0, name) + "." + m.second.substr(name) + ".old");
  }
  size_t kept = 0, placed = 0;
  std::string failure;
  for (; kept < moves.size(); kept++) {
    if (existed[kept] && std::rename(moves[kept].second.c_str(), aside[kept].c_str()) != 0) {
      failure = Format("%s: cannot replace: %s", moves[kept].second.c_str(), std::strerror(errno));
      break;
    }
  }
  if (failure.empty()) {
    for (; placed < moves.size(); placed++) {
      if (std::rename(moves[placed].first.c_str(), moves[placed].second.c_str()) != 0) {
        failure =
            Format("%s: cannot write: %s", moves[placed].second.c_str(), std::strerror(errno));
        break;
      }
    }
  }
  if (failure.empty()) {
    for (size_t i = 0; i < moves.size(); i++) {
      if (existed[i]) std::remove(aside[i].c_str());
    }
    return true;
  }
  std::string lost;
  for (size_t i = 0; i < kept; i++) {
    const std::string& target = moves[i].second;
    if (existed[i]) {
      if (std::rename(aside[i].c_str(), target.c_str()) != 0) {
        lost += Format("; the old %s could not be put back and is kept as %s", target.c_str(),
                       aside[i].c_str());
      }
    } else if (i < placed) {
      std::remove(target.c_str());
    }
  }
  discardWritten();
  error = failure + "; nothing was replaced" + lost;
  return false;
}

}  // namespace blocks

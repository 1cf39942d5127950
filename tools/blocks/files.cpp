// Whole-file reading, and replacing a set of files together.

#include "files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
  // Its size at once, so that a large file is never copied as it grows.
  bytes.reserve(static_cast<size_t>(st.st_size));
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

bool WriteFileSynced(const std::string& path, const void* data, size_t size, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = Format("%s: cannot write: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  bool ok =
      std::fwrite(data, 1, size, f) == size && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  int code = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (!ok) error = Format("%s: cannot write: %s", path.c_str(), std::strerror(code));
  return ok;
}

// The hidden name a target is kept under while it is being replaced.
static std::string Aside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, name) + "." + target.substr(name) + ".old";
}

// Syncs the directory holding `path`, so that renames in it are on the disk.
static void SyncDirectory(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool RecoverReplacement(const std::vector<std::string>& targets, std::vector<std::string>& notes,
                        std::string& error) {
  struct stat st;
  bool aside = false, missing = false;
  for (const std::string& t : targets) {
    aside = aside || ::lstat(Aside(t).c_str(), &st) == 0;
    missing = missing || ::lstat(t.c_str(), &st) != 0;
  }
  if (!aside) return true;
  for (const std::string& t : targets) {
    const std::string old = Aside(t);
    if (::lstat(old.c_str(), &st) != 0) continue;
    if (missing) {
      if (std::rename(old.c_str(), t.c_str()) != 0) {
        error = Format("%s: cannot put back the old file kept as %s: %s", t.c_str(), old.c_str(),
                       std::strerror(errno));
        return false;
      }
      notes.push_back(
          Format("%s: put back from %s, where a run stopped while replacing it had "
                 "kept it",
                 t.c_str(), old.c_str()));
    } else {
      if (std::remove(old.c_str()) != 0) {
        error = Format("%s: cannot remove the old file a stopped run left: %s", old.c_str(),
                       std::strerror(errno));
        return false;
      }
      notes.push_back(
          Format("%s: removed, the old file a run stopped after replacing it left", old.c_str()));
    }
  }
  SyncDirectory(targets.front());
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
  for (const auto& m : moves) aside.push_back(Aside(m.second));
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
    // The new files are on the disk under their names before the old ones go.
    SyncDirectory(moves.front().second);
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

bool MakeDirectories(const std::string& dir, std::string& error) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    error = Format("%s: is no directory", dir.c_str());
    return false;
  }
  const size_t slash = dir.find_last_not_of('/') == std::string::npos
                           ? std::string::npos
                           : dir.rfind('/', dir.find_last_not_of('/'));
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash), error)) {
    return false;
  }
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    error = Format("%s: cannot make the directory: %s", dir.c_str(), std::strerror(errno));
    return false;
  }
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = Format("%s: is no directory", dir.c_str());
    return false;
  }
  return true;
}

bool LockFolder(const std::string& dir, const char* waiting, std::string& error) {
  const std::string path = dir + "/.bookindex.lock";
  // Never closed: the lock lasts as long as the process. Read-only, so that
  // another user of a shared folder can take it too.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = Format("%s: cannot open the folder's lock: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) {
    std::fprintf(stderr, "%s\n", waiting);
    int status;
    while ((status = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (status == 0) return true;
  }
  error = Format("%s: cannot lock the folder: %s", path.c_str(), std::strerror(errno));
  ::close(fd);
  return false;
}

}  // namespace blocks

// Whole-file reading, and replacing a set of files together.

#include "files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "messages.h"

namespace blocks {

const char* KindOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "a file";
}

bool IsPlainFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "1.0 GiB", "512 MiB", "300 bytes".
static std::string SizeText(unsigned long long size) {
  static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (size < 1024) return Format("%llu bytes", size);
  double value = static_cast<double>(size) / 1024;
  int unit = 0;
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    unit++;
  }
  return value < 10 ? Format("%.1f %s", value, kUnits[unit])
                    : Format("%.0f %s", value, kUnits[unit]);
}

std::string OutOfMemory(const std::string& doing, unsigned long long size) {
  std::string limit;
  struct rlimit rl;
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    limit = "the memory limit (ulimit -v) is " + SizeText(rl.rlim_cur);
  } else if (::getrlimit(RLIMIT_DATA, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    limit = "the data limit (ulimit -d) is " + SizeText(rl.rlim_cur);
  } else {
    limit = "the machine has no more to give";
  }
  return "not enough memory " + doing + " (" + (size > 0 ? SizeText(size) + "; " : "") + limit +
         ")";
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error, Links links) {
  // What is no plain file is named before anything is read: a directory
  // opens for reading and fails only when read, and a FIFO or a device
  // would wait or never end. The file opened is asked again what it is, so
  // that nothing put in its place in between is read either.
  struct stat named, st;
  if (::lstat(path.c_str(), &named) != 0) {
    error = Format("%s: cannot read: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool link = S_ISLNK(named.st_mode);
  if (link && links == Links::kRefuse) {
    error = path +
            ": is a symbolic link; a book folder's files are never read through one (bookindex "
            "writes plain files there): remove it, and run bookindex on the folder again";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                                          (links == Links::kRefuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    error = Format("%s: cannot read: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": is " + (link ? std::string("a symbolic link to ") + KindOf(st) : KindOf(st)) +
            ", not a file";
    ::close(fd);
    return false;
  }
  bytes.clear();
  try {
    // Its size at once, so that a large file is never copied as it grows.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = Format("%s: cannot read: %s", path.c_str(), std::strerror(errno));
        ::close(fd);
        return false;
      }
      bytes.append(buffer, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    bytes = std::string();
    error = OutOfMemory("to read " + path, static_cast<unsigned long long>(st.st_size));
    ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

bool WriteFileSynced(const std::string& path, const void* data, size_t size, std::string& error) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = path +
              ": is a directory, where a temporary file is written; remove it (nothing "
              "was written)";
      return false;
    }
    // A temporary name of ours: what a stopped run left there, or what was
    // planted there, goes; unlinking a link removes the link alone.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = Format("%s: cannot remove what is there (%s) to write it: %s", path.c_str(),
                     KindOf(st), std::strerror(errno));
      return false;
    }
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = Format("%s: cannot write: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  int code = errno;
  if (::close(fd) != 0 && ok) {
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
  // No run keeps anything but a plain file aside: a link or a FIFO there was
  // planted, and is removed unopened; a directory may hold someone's files.
  for (const std::string& t : targets) {
    const std::string old = Aside(t);
    if (::lstat(old.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode)) {
      error = Format(
          "%s: is a directory, where a stopped run would have kept the old %s; remove it, and "
          "run again",
          old.c_str(), t.c_str());
      return false;
    }
    if (::unlink(old.c_str()) != 0) {
      error =
          Format("%s: cannot remove it (%s): %s", old.c_str(), KindOf(st), std::strerror(errno));
      return false;
    }
    notes.push_back(Format(
        "%s: removed, %s where a stopped run would have kept the old %s; not followed, not put "
        "back",
        old.c_str(), KindOf(st), t.c_str()));
  }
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
      // A link is replaced by the file, as a rename does, and never
      // followed; anything else would be moved aside and lost.
      error = Format("%s: is %s, not a file; nothing was written", target.c_str(), KindOf(st));
      discardWritten();
      return false;
    } else {
      existed.push_back(true);
    }
    // The old file's hidden name: a rename replaces a link or a FIFO there
    // without opening it, but not a directory.
    const std::string old = Aside(target);
    if (::lstat(old.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      error = Format(
          "%s: is a directory, where the old %s is kept while it is replaced; nothing was "
          "written",
          old.c_str(), target.c_str());
      discardWritten();
      return false;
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

bool LockFolder(const std::string& dir, const char* waiting, std::string& error, LockMode mode) {
  const std::string path = dir + "/.bookindex.lock";
  auto refuse = [&](const char* kind) {
    error = Format(
        "%s: is %s, not the folder's lock file; a lock is never taken through a link or on what "
        "is no plain file of its own: remove it, and run again",
        path.c_str(), kind);
    return false;
  };
  // Read-only, so that another user of a shared folder can take it too;
  // never closed: the lock lasts as long as the process.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                    (mode == LockMode::kWrite ? O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  struct stat st;
  if (fd < 0) {
    const int code = errno;
    if (mode == LockMode::kRead && code == ENOENT) return true;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse(KindOf(st));
    error = Format("%s: cannot open the folder's lock: %s", path.c_str(), std::strerror(code));
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(KindOf(st));
  }
  if (st.st_nlink != 1) {
    ::close(fd);
    return refuse(
        Format("a file of %lu names (hard links)", static_cast<unsigned long>(st.st_nlink))
            .c_str());
  }
  const int how = mode == LockMode::kWrite ? LOCK_EX : LOCK_SH;
  if (::flock(fd, how | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) {
    std::fprintf(stderr, "%s\n", waiting);
    int status;
    while ((status = ::flock(fd, how)) != 0 && errno == EINTR) {
    }
    if (status == 0) return true;
  }
  error = Format("%s: cannot lock the folder: %s", path.c_str(), std::strerror(errno));
  ::close(fd);
  return false;
}

}  // namespace blocks

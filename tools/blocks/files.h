// Reading and replacing the tools' files, with messages that name the file.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct stat;

namespace blocks {

// What a file is, for messages: "a symbolic link", "a FIFO", "a directory",
// "a socket", "a device", "a file".
const char* KindOf(const struct stat& st);

// Whether `path` names a plain file itself, not through a link.
bool IsPlainFile(const std::string& path);

// Whether a link named by a path is followed. The files of a folder the
// tools write and check are never read through one; a path the user gives
// (the PDF, a text, a block named on the command line) may be a link.
enum class Links { kFollow, kRefuse };

// The whole content of a plain file, read once. Nothing that is no plain
// file is read: a FIFO or a device is never opened in a way that waits.
// False with `error` naming the file: "PATH: is a directory, not a file",
// "PATH: is a FIFO, not a file", "PATH: is a symbolic link, ..." (with
// Links::kRefuse), "PATH: cannot read: ...", "not enough memory to read
// PATH (SIZE; ...)".
bool ReadFile(const std::string& path, std::string& bytes, std::string& error,
              Links links = Links::kFollow);

// The message for memory that ran out while `doing` ("to read PATH"):
// "not enough memory to read PATH (1.0 GiB; the memory limit, ulimit -v,
// is 512 MiB)", the size left out where it is 0.
std::string OutOfMemory(const std::string& doing, unsigned long long size);

// Writes a new file and syncs it to the disk, so that it can be moved in
// place of an old one without a crash leaving an empty file there. The name
// is one of the tools' own temporary names: whatever is there (a file a
// stopped run left, a planted link or FIFO) is removed, never followed or
// opened, and the file is made anew (O_EXCL); a directory there is refused.
// False with `error` naming the file.
bool WriteFileSynced(const std::string& path, const void* data, size_t size, std::string& error);

// Moves each written file (first) over its target (second), all or none:
// targets must be absent, plain files or links (a link is replaced, never
// followed); the old ones are kept aside until
// every new one is in place, and on any failure the old ones come back and
// the written files are removed. False with `error` naming the file.
bool ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& moves,
                  std::string& error);

// Mends what a ReplaceFiles of these targets left when it was stopped (the
// process killed, the machine down) while it kept the old files aside as
// hidden ".NAME.old" files. Stopped before every new file was in place (a
// target missing): the old files are put back, the old set whole again.
// Stopped after that: the old files are removed. What is no plain file under
// a ".NAME.old" name (a link, a FIFO) was kept there by no run: it is
// removed, never followed or put back; a directory there is refused. `notes`
// says for each what was done; false with `error` when a file cannot be put
// back or removed.
bool RecoverReplacement(const std::vector<std::string>& targets, std::vector<std::string>& notes,
                        std::string& error);

// Makes a directory and the directories above it that are missing. False
// with `error` naming the one that cannot be made, or what is no directory.
bool MakeDirectories(const std::string& dir, std::string& error);

// Takes the lock of a folder whose files a run replaces: an flock on the
// hidden file DIR/.bookindex.lock, held until the process ends, so that two
// runs on one folder write and mend it one after the other, and a check
// reads it only between them. kWrite makes the lock file if missing and
// takes it alone; kRead shares it with other readers, and takes none where
// no run has made the lock file. When another run holds it, `waiting` is
// said once on stderr and the call waits. The lock file is never opened
// through a link nor in a way that waits: a link, a FIFO, a directory or a
// file of several names there is refused. False with `error` naming the
// lock file.
enum class LockMode { kWrite, kRead };
bool LockFolder(const std::string& dir, const char* waiting, std::string& error,
                LockMode mode = LockMode::kWrite);

}  // namespace blocks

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

// Writes a whole file and syncs it to the disk, so that it can be moved in
// place of an old one without a crash leaving an empty file there. False
// with `error` naming the file.
bool WriteFileSynced(const std::string& path, const void* data, size_t size, std::string& error);

// Moves each written file (first) over its target (second), all or none:
// targets must be absent, plain files or links; the old ones are kept aside until
// every new one is in place, and on any failure the old ones come back and
// the written files are removed. False with `error` naming the file.
bool ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& moves,
                  std::string& error);

// Mends what a ReplaceFiles of these targets left when it was stopped (the
// process killed, the machine down) while it kept the old files aside as
// hidden ".NAME.old" files. Stopped before every new file was in place (a
// target missing): the old files are put back, the old set whole again.
// Stopped after that: the old files are removed. `notes` says for each what
// was done; false with `error` when a file cannot be put back or removed.
bool RecoverReplacement(const std::vector<std::string>& targets, std::vector<std::string>& notes,
                        std::string& error);

// Makes a directory and the directories above it that are missing. False
// with `error` naming the one that cannot be made, or what is no directory.
bool MakeDirectories(const std::string& dir, std::string& error);

// Takes the lock of a folder whose files a run replaces: an flock on the
// hidden file DIR/.bookindex.lock, held until the process ends, so that two
// runs on one folder write and mend it one after the other. When another run
// holds it, `waiting` is said once on stderr and the call waits. False with
// `error` naming the lock file.
bool LockFolder(const std::string& dir, const char* waiting, std::string& error);

}  // namespace blocks

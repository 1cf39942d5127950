// The last stage: writing the book's set of output files into its folder,
// and mending a folder where such a write was stopped.

#include "write_set.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "blocks.h"
#include "digest.h"
#include "files.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

// The digest first, so that from its rename on it names the new set: a run
// stopped among the renames leaves files the digest does not match.
static std::vector<std::string> Outputs() {
  std::vector<std::string> names = {blocks::kDigestName};
  for (const char* name : blocks::kBookFiles) names.push_back(name);
  return names;
}

bool RecoverBook(const std::string& dir, std::vector<std::string>& notes, std::string& error) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  std::vector<std::string> targets;
  bool aside = false, missing = false;
  for (const std::string& name : Outputs()) {
    targets.push_back(dir + "/" + name);
    const std::string temp = dir + "/." + name + ".tmp";  // what a stopped run was writing
    if (::lstat(temp.c_str(), &st) == 0) std::remove(temp.c_str());
    aside = aside || blocks::IsPlainFile(dir + "/." + name + ".old");
    missing = missing || ::lstat(targets.back().c_str(), &st) != 0;
  }
  // A folder written before there was a digest gets the old set back
  // without the stopped run's new digest, which would not match it.
  const std::string digest = targets.front();
  const bool digestAside = blocks::IsPlainFile(dir + "/." + blocks::kDigestName + ".old");
  if (!blocks::RecoverReplacement(targets, notes, error)) return false;
  if (aside && missing && !digestAside && ::lstat(digest.c_str(), &st) == 0) {
    if (std::remove(digest.c_str()) != 0) {
      error = Format("%s: cannot remove the digest of a stopped run: %s", digest.c_str(),
                     std::strerror(errno));
      return false;
    }
    notes.push_back(Format(
        "%s: removed, the digest of a run stopped before its files were in place", digest.c_str()));
  }
  return true;
}

bool WriteBook(const std::string& dir, const BookOutput& book, std::string& error) {
  if (!blocks::MakeDirectories(dir, error)) {
    error += ": --out names the folder the book's files go into";
    return false;
  }
  const std::string caption = book.caption + "\n";
  const std::string files[] = {std::string(book.wordIndex.begin(), book.wordIndex.end()),
                               std::string(book.contents.begin(), book.contents.end()), caption,
                               book.pdfPages};
  static_assert(std::size(files) == std::size(blocks::kBookFiles));
  std::vector<blocks::DigestEntry> digest;
  for (size_t i = 0; i < std::size(files); i++) {
    digest.push_back({blocks::kBookFiles[i], blocks::Sha256Hex(files[i].data(), files[i].size())});
  }
  const std::string digestText = blocks::DigestText(digest);
  std::vector<std::pair<std::string, std::string>> moves;
  const std::vector<std::string> names = Outputs();
  for (size_t i = 0; i < names.size(); i++) {
    const std::string& bytes = i == 0 ? digestText : files[i - 1];
    const std::string temp = dir + "/." + names[i] + ".tmp";
    moves.push_back({temp, dir + "/" + names[i]});
    if (!blocks::WriteFileSynced(temp, bytes.data(), bytes.size(), error)) {
      for (const auto& m : moves) std::remove(m.first.c_str());
      return false;
    }
  }
  // All five are the new book's, or none is.
  return blocks::ReplaceFiles(moves, error);
}

}  // namespace bookindex

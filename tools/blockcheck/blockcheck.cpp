// blockcheck: validates a word index block and a contents block, so that the
// build stops on a faulty book instead of shipping it.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "blocks.h"
#include "book_set.h"
#include "digest.h"
#include "files.h"
#include "messages.h"
#include "pdfpages.h"

static const char kUsage[] =
    "usage: blockcheck [--wordindex FILE] [--contents FILE] [--caption FILE] [--pdfpages FILE]\n"
    "                  [--digest FILE] [--stamp FILE] [--copy-to DIR]\n"
    "Checks each given block against every rule of its format, the caption\n"
    "file as the window's one line of Windows-1252, and the pdfpages.txt bookindex\n"
    "writes as its \"PRINTED PDFPAGE\" lines, and exits 1 with the first fault\n"
    "found. --digest names the blocks.sha256 bookindex writes beside its\n"
    "outputs: where it is there, the files given must be the set it names; where\n"
    "it is not, that is said. Each file is read once, under the folder's lock\n"
    "(shared with other checks, never while bookindex writes the folder), and\n"
    "what was read is what is checked. Once all pass, --stamp writes FILE and\n"
    "--copy-to writes those bytes to DIR/wordindex.bin, DIR/contents.bin,\n"
    "DIR/caption.txt and DIR/pdfpages.txt, each only when it differs from what is\n"
    "there, so that its time follows its content.\n";

template <bool (*Validate)(const uint8_t*, size_t, std::string&)>
std::string BlockFault(const std::string& path, const std::string& bytes) {
  std::string error;
  if (Validate(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)) return "";
  return path + ": " + error;
}

// The files of a book's set the check takes: the option that names one, the
// name the digest lists it under (and its copy's name), and its check.
struct MemberKind {
  const char* option;
  const char* name;
  std::string (*fault)(const std::string& path, const std::string& bytes);
};
// The map from printed page to PDF page, checked as a block is.
static bool ValidatePdfPages(const uint8_t* data, size_t size, std::string& error) {
  std::vector<blocks::PdfPageLink> links;
  return blocks::ParsePdfPages(std::string(reinterpret_cast<const char*>(data), size), links,
                               error);
}

const MemberKind kMembers[] = {
    {"--wordindex", "wordindex.bin", BlockFault<blocks::ValidateWordIndex>},
    {"--contents", "contents.bin", BlockFault<blocks::ValidateContents>},
    {"--caption", "caption.txt", CaptionFault},
    {"--pdfpages", blocks::kPdfPagesName, BlockFault<ValidatePdfPages>},
};

// Writes bytes to path unless it holds them already.
static bool WriteIfChanged(const std::string& path, const std::string& bytes) {
  std::string old, error;
  if (blocks::ReadFile(path, old, error, blocks::Links::kRefuse) && old == bytes) return true;
  old = std::string();
  std::vector<std::string> notes;
  error.clear();
  const bool recovered = blocks::RecoverReplacement({path}, notes, error);
  for (const std::string& n : notes) std::fprintf(stderr, "blockcheck: %s\n", n.c_str());
  if (!recovered) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  const std::string temp = path + ".tmp";
  if (blocks::WriteFileSynced(temp, bytes.data(), bytes.size(), error) &&
      blocks::ReplaceFiles({{temp, path}}, error)) {
    return true;
  }
  if (blocks::IsPlainFile(temp)) std::remove(temp.c_str());
  std::fprintf(stderr, "%s: cannot write the checked copy%s%s\n", path.c_str(),
               error.empty() ? "" : ": ", error.c_str());
  return false;
}

// Reads the digest and every member once, under the shared lock of the
// digest's folder where one is given; false after a message when the digest
// is there and cannot be read.
static bool ReadSet(const char* digest, std::vector<SetMember>& members, bool& digestThere,
                    std::string& digestText) {
  std::string error;
  if (digest != nullptr) {
    const std::string path = digest;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    const std::string waiting =
        "blockcheck: " + dir + ": bookindex is writing this folder; waiting until it ends";
    if (!blocks::LockFolder(dir, waiting.c_str(), error, blocks::LockMode::kRead)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    struct stat st;
    digestThere = ::lstat(digest, &st) == 0 || errno != ENOENT;
    if (digestThere && !blocks::ReadFile(digest, digestText, error, blocks::Links::kRefuse)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
  }
  for (SetMember& m : members) m.read = blocks::ReadFile(m.path, m.bytes, m.error);
  return true;
}

int main(int argc, char** argv) {
  std::vector<SetMember> members;
  std::vector<const MemberKind*> kinds;
  const char* stamp = nullptr;
  const char* copyTo = nullptr;
  const char* digest = nullptr;
  for (int i = 1; i < argc; i++) {
    const bool hasValue = i + 1 < argc;
    const MemberKind* kind = nullptr;
    for (const MemberKind& k : kMembers) {
      if (std::strcmp(argv[i], k.option) == 0) kind = &k;
    }
    for (const char* option : {"--wordindex", "--contents", "--caption", "--pdfpages", "--digest",
                               "--stamp", "--copy-to"}) {
      if (!hasValue && std::strcmp(argv[i], option) == 0) {
        std::fprintf(stderr, "blockcheck: %s needs a %s\n%s", option,
                     std::strcmp(option, "--copy-to") == 0 ? "directory" : "file", kUsage);
        return 2;
      }
    }
    if (kind != nullptr) {
      SetMember m;
      m.path = argv[++i];
      m.name = kind->name;
      members.push_back(std::move(m));
      kinds.push_back(kind);
    } else if (std::strcmp(argv[i], "--digest") == 0) {
      digest = argv[++i];
    } else if (std::strcmp(argv[i], "--stamp") == 0) {
      stamp = argv[++i];
    } else if (std::strcmp(argv[i], "--copy-to") == 0) {
      copyTo = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "blockcheck: unknown argument %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (members.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    bool digestThere = false;
    std::string digestText;
    if (!ReadSet(digest, members, digestThere, digestText)) return 1;
    // A file that is there and cannot be read (no plain file, too large for
    // the memory) is named for that; one that is missing is for the digest
    // to name, with the others of a torn set.
    bool unread = false;
    for (const SetMember& m : members) {
      struct stat st;
      if (m.read || (digest != nullptr && ::lstat(m.path.c_str(), &st) != 0)) continue;
      std::fprintf(stderr, "%s\n", m.error.c_str());
      unread = true;
    }
    if (unread) return 1;
    if (digest != nullptr) {
      std::string note;
      const std::string fault =
          SetFault(digest, digestThere ? &digestText : nullptr, members, note);
      if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
      }
      if (!note.empty()) std::fprintf(stderr, "blockcheck: %s\n", note.c_str());
    }
    bool ok = true;
    for (size_t i = 0; i < members.size(); i++) {
      const std::string fault =
          members[i].read ? kinds[i]->fault(members[i].path, members[i].bytes) : members[i].error;
      if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
      ok = ok && fault.empty();
    }
    if (!ok) return 1;
    if (copyTo != nullptr) {
      struct stat st;
      if (::stat(copyTo, &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "%s: %s; --copy-to names the directory the checked blocks go into\n",
                     copyTo, errno == ENOENT ? "no such directory" : "is no directory");
        return 1;
      }
      for (const SetMember& m : members) {
        if (!WriteIfChanged(std::string(copyTo) + "/" + m.name, m.bytes)) return 1;
      }
    }
  } catch (const std::bad_alloc&) {
    // Each file's own read says which it was; this is what comes after.
    std::fprintf(stderr, "blockcheck: %s\n",
                 blocks::OutOfMemory("to check the book's files", 0).c_str());
    return 1;
  }
  std::string error;
  if (stamp != nullptr && !blocks::WriteFileSynced(stamp, "checked\n", 8, error)) {
    std::fprintf(stderr, "%s (the stamp)\n", error.c_str());
    return 1;
  }
  return 0;
}

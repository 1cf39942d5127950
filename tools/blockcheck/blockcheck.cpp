// blockcheck: validates a word index block, a contents block and the files
// beside them, so that the build stops on a faulty book instead of shipping
// it.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "blocks.h"
#include "book_set.h"
#include "files.h"
#include "pdfpages.h"

static const char kUsage[] =
    "usage: blockcheck [--wordindex FILE] [--contents FILE] [--caption FILE] [--pdfpages FILE]\n"
    "                  [--digest FILE] [--stamp FILE] [--copy-to DIR]\n"
    "Checks each given block against every rule of its format, the caption\n"
    "file as the window's one line of Windows-1252, and the pdfpages.txt bookindex\n"
    "writes as its \"PRINTED PDFPAGE\" lines, and exits 1 with the first fault\n"
    "found. --digest names the blocks.sha256 bookindex writes beside its\n"
    "outputs: where it is there, the files given must be the set it names; where\n"
    "it is not, that is said. Once all pass, --stamp writes FILE and\n"
    "--copy-to writes the checked bytes to DIR/wordindex.bin, DIR/contents.bin and\n"
    "DIR/pdfpages.txt, each only when it differs from what is there, so that its\n"
    "time follows its content.\n";

struct Block {
  const char* path;
  const char* name;
  bool (*validate)(const uint8_t*, size_t, std::string&);
  std::string bytes;
};

// The map from printed page to PDF page, checked as a block is.
static bool ValidatePdfPages(const uint8_t* data, size_t size, std::string& error) {
  std::vector<blocks::PdfPageLink> links;
  return blocks::ParsePdfPages(std::string(reinterpret_cast<const char*>(data), size), links,
                               error);
}

// Reads and checks one block; prints the fault prefixed by the path.
static bool Check(Block& block) {
  std::string error;
  if (!blocks::ReadFile(block.path, block.bytes, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  const uint8_t* data = reinterpret_cast<const uint8_t*>(block.bytes.data());
  if (!block.validate(data, block.bytes.size(), error)) {
    std::fprintf(stderr, "%s: %s\n", block.path, error.c_str());
    return false;
  }
  return true;
}

// Writes bytes to path unless it holds them already.
static bool WriteIfChanged(const std::string& path, const std::string& bytes) {
  std::string old, error;
  if (blocks::ReadFile(path, old, error) && old == bytes) return true;
  std::vector<std::string> notes;
  if (!blocks::RecoverReplacement({path}, notes, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  for (const std::string& n : notes) std::fprintf(stderr, "blockcheck: %s\n", n.c_str());
  error.clear();
  const std::string temp = path + ".tmp";
  if (blocks::WriteFileSynced(temp, bytes.data(), bytes.size(), error) &&
      blocks::ReplaceFiles({{temp, path}}, error)) {
    return true;
  }
  std::remove(temp.c_str());
  std::fprintf(stderr, "%s: cannot write the checked copy%s%s\n", path.c_str(),
               error.empty() ? "" : ": ", error.c_str());
  return false;
}

int main(int argc, char** argv) {
  std::vector<Block> given;
  const char* stamp = nullptr;
  const char* copyTo = nullptr;
  const char* caption = nullptr;
  const char* digest = nullptr;
  for (int i = 1; i < argc; i++) {
    const bool hasValue = i + 1 < argc;
    for (const char* option : {"--wordindex", "--contents", "--caption", "--pdfpages", "--digest",
                               "--stamp", "--copy-to"}) {
      if (!hasValue && std::strcmp(argv[i], option) == 0) {
        std::fprintf(stderr, "blockcheck: %s needs a %s\n%s", option,
                     std::strcmp(option, "--copy-to") == 0 ? "directory" : "file", kUsage);
        return 2;
      }
    }
    if (std::strcmp(argv[i], "--wordindex") == 0 && hasValue) {
      given.push_back({argv[++i], "wordindex.bin", blocks::ValidateWordIndex, {}});
    } else if (std::strcmp(argv[i], "--contents") == 0 && hasValue) {
      given.push_back({argv[++i], "contents.bin", blocks::ValidateContents, {}});
    } else if (std::strcmp(argv[i], "--pdfpages") == 0 && hasValue) {
      given.push_back({argv[++i], blocks::kPdfPagesName, ValidatePdfPages, {}});
    } else if (std::strcmp(argv[i], "--caption") == 0 && hasValue) {
      caption = argv[++i];
    } else if (std::strcmp(argv[i], "--digest") == 0 && hasValue) {
      digest = argv[++i];
    } else if (std::strcmp(argv[i], "--stamp") == 0 && hasValue) {
      stamp = argv[++i];
    } else if (std::strcmp(argv[i], "--copy-to") == 0 && hasValue) {
      copyTo = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "blockcheck: unknown argument %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (given.empty() && caption == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (digest != nullptr) {
    std::vector<SetMember> members;
    for (const Block& b : given) members.push_back({b.path, b.name});
    if (caption != nullptr) members.push_back({caption, "caption.txt"});
    std::string note;
    const std::string fault = SetFault(digest, members, note);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      return 1;
    }
    if (!note.empty()) std::fprintf(stderr, "blockcheck: %s\n", note.c_str());
  }
  bool ok = true;
  for (Block& b : given) ok = Check(b) && ok;
  if (caption != nullptr) {
    const std::string fault = CaptionFault(caption);
    if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
    ok = fault.empty() && ok;
  }
  if (!ok) return 1;
  if (copyTo != nullptr) {
    struct stat st;
    if (::stat(copyTo, &st) != 0 || !S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "%s: %s; --copy-to names the directory the checked blocks go into\n",
                   copyTo, errno == ENOENT ? "no such directory" : "is no directory");
      return 1;
    }
    for (const Block& b : given) {
      if (!WriteIfChanged(std::string(copyTo) + "/" + b.name, b.bytes)) return 1;
    }
  }
  if (stamp != nullptr) {
    std::FILE* f = std::fopen(stamp, "wb");
    const bool written = f != nullptr && std::fputs("checked\n", f) >= 0;
    if (f == nullptr || std::fclose(f) != 0 || !written) {
      std::fprintf(stderr, "%s: cannot write the stamp\n", stamp);
      return 1;
    }
  }
  return 0;
}

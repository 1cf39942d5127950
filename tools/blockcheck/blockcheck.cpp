// blockcheck: validates a word index block and a contents block, so that the
// build stops on a faulty book instead of shipping it.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "blocks.h"

static const char kUsage[] =
    "usage: blockcheck [--wordindex FILE] [--contents FILE] [--stamp FILE]\n"
    "Checks each given block against every rule of its format and exits 1\n"
    "with the first fault found. --stamp writes FILE once all blocks pass.\n";

static bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Checks one file with one validator; prints the fault prefixed by the path.
static bool Check(const char* path, bool (*validate)(const uint8_t*, size_t, std::string&)) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) {
    std::fprintf(stderr, "%s: cannot read the file\n", path);
    return false;
  }
  std::string error;
  if (!validate(bytes.data(), bytes.size(), error)) {
    std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  const char* wordIndex = nullptr;
  const char* contents = nullptr;
  const char* stamp = nullptr;
  for (int i = 1; i < argc; i++) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--wordindex") == 0 && hasValue) {
      wordIndex = argv[++i];
    } else if (std::strcmp(argv[i], "--contents") == 0 && hasValue) {
      contents = argv[++i];
    } else if (std::strcmp(argv[i], "--stamp") == 0 && hasValue) {
      stamp = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "blockcheck: unknown argument %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (wordIndex == nullptr && contents == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  bool ok = true;
  if (wordIndex != nullptr) ok = Check(wordIndex, blocks::ValidateWordIndex) && ok;
  if (contents != nullptr) ok = Check(contents, blocks::ValidateContents) && ok;
  if (!ok) return 1;
  if (stamp != nullptr) {
    std::ofstream out(stamp);
    out << "checked\n";
    if (!out) {
      std::fprintf(stderr, "%s: cannot write the stamp\n", stamp);
      return 1;
    }
  }
  return 0;
}

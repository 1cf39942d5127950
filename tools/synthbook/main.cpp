// synthbook: writes the synthetic book's two blocks and prints their figures.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "synthbook.h"

// Reads the options, builds both blocks in memory from the seed, measures the finished bytes, and
// only then writes to disk. The printed figures are therefore computed from the blocks themselves,
// not copied from the generator's plan. The exit status is 0 for success or help, 1 when building,
// measuring or writing fails, and 2 for a bad command line.
static const char kUsage[] =
    "usage: synthbook --out DIR [--seed N]\n"
    "Writes DIR/wordindex.bin and DIR/contents.bin, a synthetic German-like book\n"
    "at the scale of the shipped one, and prints the figures of both blocks.\n"
    "  --out DIR   directory to write into (must exist)\n"
    "  --seed N    seed of the generator (default 1671); the same seed gives the\n"
    "              same blocks everywhere\n";

// Writes the whole file or nothing: a failed write removes what it left.
static bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  // The data goes to a neighbouring file first, so a write that fails midway leaves an existing
  // file at `path` untouched.
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "synthbook: cannot write %s: %s\n", temp.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose stands before `&& ok` so that it runs even after a short write; it flushes buffered
  // bytes, so its failure counts too.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "synthbook: cannot write %s\n", path.c_str());
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  std::string out;
  uint64_t seed = synthbook::kDefaultSeed;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      errno = 0;
      seed = std::strtoull(argv[++i], &end, 10);
      // Overflow shows only in errno, hence the reset above; `*end` catches trailing text, as in
      // "12x", and `end == argv[i]` an argument without digits.
      if (errno != 0 || *end != 0 || end == argv[i]) {
        std::fprintf(stderr, "synthbook: --seed wants a decimal number, not '%s'\n", argv[i]);
        return 2;
      }
    } else {
      // An option given last without its value also lands here.
      std::fprintf(stderr, "synthbook: unknown or incomplete option '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (out.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  std::vector<uint8_t> wordIndex, contents;
  std::string error;
  if (!synthbook::MakeBlocks(seed, wordIndex, contents, error)) {
    std::fprintf(stderr, "synthbook: generated block is faulty: %s\n", error.c_str());
    return 1;
  }
  synthbook::WordIndexStats words;
  synthbook::ContentsStats headings;
  if (!blocks::ComputeWordIndexFigures(wordIndex, words, error) ||
      !blocks::ComputeContentsFigures(contents, headings, error)) {
    std::fprintf(stderr, "synthbook: %s\n", error.c_str());
    return 1;
  }
  if (!WriteFile(out + "/wordindex.bin", wordIndex) ||
      !WriteFile(out + "/contents.bin", contents)) {
    return 1;
  }
  // The cast matches %llu, since uint64_t may be a different type on some platforms.
  std::printf("seed %llu\n%s%s", static_cast<unsigned long long>(seed),
              synthbook::FormatStats(words).c_str(), synthbook::FormatStats(headings).c_str());
  return 0;
}

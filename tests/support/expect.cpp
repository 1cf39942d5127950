// expect WORDINDEX CONTENTS: what the search window must show for a book,
// from the test model, for the end-to-end test. One request a line on
// standard input, its fields separated by tabs, texts in UTF-8; one answer a
// line on standard output, in JSON:
//   texts                    the message texts, by name
//   records                  every record: [key codes in hex, word, pages]
//   matches TERM             the record numbers a term finds, without limit
//   hits TERM                the lines of the term's hit list
//   results DISTANCE T1 T2 T3  the lines of the result list

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cp1252.h"
#include "decoded_book.h"
#include "json_text.h"
#include "model.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "expect: cannot read %s\n", path);
    std::exit(2);
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A Windows-1252 text as a JSON string of its UTF-8 form.
std::string Json(const std::string& cp1252) { return JsonText(blocks::Cp1252ToUtf8(cp1252)); }

std::string Json(const std::vector<std::string>& lines) {
  std::string out = "[";
  for (size_t i = 0; i < lines.size(); i++) out += (i > 0 ? ", " : "") + Json(lines[i]);
  return out + "]";
}

template <class T>
std::string Numbers(const std::vector<T>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); i++) {
    out += (i > 0 ? ", " : "") + std::to_string(values[i]);
  }
  return out + "]";
}

std::string Records(const model::Book& book) {
  std::string out = "[";
  for (size_t i = 0; i < book.records.size(); i++) {
    const blocks::RawRecord& r = book.records[i];
    std::string key;
    for (unsigned char c : r.key) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", c);
      key += hex;
    }
    out +=
        (i > 0 ? ", [\"" : "[\"") + key + "\", " + Json(r.display) + ", " + Numbers(r.pages) + "]";
  }
  return out + "]";
}

std::string Texts() {
  const std::pair<const char*, const std::string*> texts[] = {{"invalid_term", &kInvalidTerm},
                                                              {"short_star_term", &kShortStarTerm},
                                                              {"not_found", &kNotFound},
                                                              {"too_many_hits", &kTooManyHits},
                                                              {"combine_refused", &kCombineRefused},
                                                              {"no_combination", &kNoCombination}};
  std::string out = "{";
  for (const auto& [name, text] : texts) {
    out += std::string(out.size() > 1 ? ", \"" : "\"") + name + "\": " + Json(*text);
  }
  return out + "}";
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& f : fields) {
    std::string cp1252;
    blocks::Utf8ToCp1252(f, cp1252);
    f = cp1252;
  }
  return fields;
}

std::string Answer(const model::Book& book, const std::vector<std::string>& f) {
  if (f[0] == "texts" && f.size() == 1) return Texts();
  if (f[0] == "records" && f.size() == 1) return Records(book);
  if (f[0] == "matches" && f.size() == 2) return Numbers(model::Matches(book.records, f[1]));
  if (f[0] == "hits" && f.size() == 2) {
    return Json(model::HitListLines(book.records, model::SearchTerm(book.records, f[1])));
  }
  if (f[0] == "results" && f.size() == 5) {
    const model::Search searches[3] = {model::SearchTerm(book.records, f[2]),
                                       model::SearchTerm(book.records, f[3]),
                                       model::SearchTerm(book.records, f[4])};
    const model::Search* all[3] = {&searches[0], &searches[1], &searches[2]};
    return Json(model::ResultLines(all, std::stoi(f[1]), book.headings));
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: expect WORDINDEX CONTENTS\n");
    return 2;
  }
  const std::vector<uint8_t> index = ReadFile(argv[1]);
  const std::vector<uint8_t> contents = ReadFile(argv[2]);
  const model::Book book =
      model::DecodeBook(index.data(), index.size(), contents.data(), contents.size());
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string answer = Answer(book, Fields(line));
    if (answer.empty()) {
      std::fprintf(stderr, "expect: a request it does not know: %s\n", line.c_str());
      return 2;
    }
    std::cout << answer << std::endl;
  }
  return 0;
}

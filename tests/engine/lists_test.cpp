// The lists' lines as the engine gives them to the window and the page: the
// hit list and the result list against the model, the word a hit line gives
// its field, and the distance a field's text gives.

#include "lists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "decoded_book.h"
#include "fixture.h"
#include "model.h"

namespace {

// A list as a list box keeps it: appended lines, a message put on top and
// selected.
struct Recorded {
  std::vector<std::string> lines;
  // -1 stands for no selection and stays that way unless a message is put on top.
  int selected = -1;
};

// The sink holds a plain pointer to the list, and the captureless callbacks get it back through
// their void pointer, so the list must outlive every call made through the sink.
ListSink Into(Recorded& list) {
  return ListSink{
      &list, [](void* c, const char* line) { static_cast<Recorded*>(c)->lines.emplace_back(line); },
      [](void* c, const char* line) {
        Recorded& r = *static_cast<Recorded*>(c);
        // Lines appended earlier move down by one, so index 0 is the message even when it arrives
        // after the hits.
        r.lines.insert(r.lines.begin(), line);
        r.selected = 0;
      }};
}

class Lists : public testing::Test {
 protected:
  // The blocks are encoded once for the suite; SetUp hands Bind a copy, so the shared book stays
  // unchanged between tests.
  static void SetUpTestSuite() {
    std::vector<blocks::WordEntry> words = {{"Apfel", {100, 300}},
                                            {"Birne", {107, 312}},
                                            {"Kern", {13, 400}},
                                            {"K\xFC"
                                             "rbis",
                                             {12, 345}},
                                            {"Leer", {}}};
    // The 101 words Kapitel000 to Kapitel100 sit on both sides of the 100-hit limit: "kapitel0"
    // matches exactly 100 of them, "ka" matches all 101 and so gives the message.
    for (int i = 0; i <= 100; i++) {
      char word[16];
      std::snprintf(word, sizeof word, "Kapitel%03d", i);
      // Kapitel050 gets 22 pages, more than a hit line lists one by one, so its line ends in "[22
      // Seiten]". The others get one page each, 500 to 600.
      words.push_back({word, i == 50 ? std::vector<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                        12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}
                                     : std::vector<int>{500 + i}});
    }
    book_ = new Book{blocks::WordIndexOf(words), blocks::ContentsOf({{3, 1, "1. Obst"},
                                                                     {10, 2,
                                                                      "1.1 K\xFC"
                                                                      "rbisse"},
                                                                     {250, 1,
                                                                      "2. Gem\xFC"
                                                                      "se"}})};
  }
  // Bind zeroes the workspace, so no count, mark or message of an earlier test remains. The model
  // decodes the same bytes the engine walks.
  void SetUp() override {
    Bind(*book_);
    decoded_ = model::DecodeBook(book_->index.data(), book_->index.size(), book_->contents.data(),
                                 book_->contents.size());
  }
  Recorded Hits(const std::string& term, TermSlot slot) {
    SetTerm(term);
    Recorded list;
    ListHits(searchWorkspace, slot, Into(list));
    return list;
  }
  static Book* book_;
  model::Book decoded_;
};
Book* Lists::book_ = nullptr;

TEST_F(Lists, HitAndResultListsAreTheModelsOnRandomTerms) {
  const std::vector<std::string> pieces = {"",   "k",  "ka", "kapitel0", "kapitel05",  "*pi",
                                           "*e", "ap", "b",  "k\xFC",    "KERN",       "leer",
                                           "x",  "*",  "a!", "*\xFC",    "kapitel050", "q"};
  // The fixed seed makes a run repeatable, so the round number in a failure message is enough to
  // find the case again.
  std::mt19937 rng(7);
  // Each round replaces the term of one slot and the other two keep theirs. The engine carries
  // those slots in its workspace, while the model searches all three terms afresh. A slot not yet
  // used counts as an empty term.
  std::string terms[3];
  for (int round = 0; round < 400; round++) {
    const TermSlot slot = static_cast<TermSlot>(rng() % 3);
    terms[slot] = pieces[rng() % pieces.size()];
    // One round in four draws a distance of 0 to 99, the others 0 to 11, and one in ten is lowered
    // by 10, so values run from -10 to 99. The cast comes before the subtraction to keep a
    // negative result signed.
    PageDistance = static_cast<int32_t>(rng() % 4 == 0 ? rng() % 100 : rng() % 12) -
                   (rng() % 10 == 0 ? 10 : 0);
    const Recorded hits = Hits(terms[slot], slot);
    const model::Search search = model::SearchTerm(decoded_.records, terms[slot]);
    ASSERT_EQ(hits.lines, model::HitListLines(decoded_.records, search)) << Printable(terms[slot]);
    // A message is the one line that selects itself; a list of plain hits must leave the selection
    // at -1.
    ASSERT_EQ(hits.selected, search.message ? 0 : -1);

    Recorded results;
    ListResults(searchWorkspace, Into(results));
    model::Search all[3];
    const model::Search* given[3];
    // The searches are kept in an array because ResultLines takes pointers to them.
    for (int t = 0; t < 3; t++) {
      all[t] = model::SearchTerm(decoded_.records, terms[t]);
      given[t] = &all[t];
    }
    const std::vector<std::string> expected =
        model::ResultLines(given, PageDistance, decoded_.headings);
    ASSERT_EQ(results.lines, expected) << "round " << round << " distance " << PageDistance;
    // A first line beginning with '[' is a message and must be selected. The emptiness test comes
    // first because a list without lines has no expected[0].
    ASSERT_EQ(results.selected, !expected.empty() && expected[0][0] == '[' ? 0 : -1);
  }
}

struct Taken {
  const char* line;
  bool taken;
  // Null for a refused line, which is compared with its own text instead.
  const char* word;
};

TEST(TakeHitWord, CutsAtTheFirstCommaAndRefusesMessages) {
  const Taken cases[] = {{"Apfel, 100, 300", true, "Apfel"},
                         {"Kapitel050, [22 Seiten]", true, "Kapitel050"},
                         {"Wort", true, "Wort"},
                         {",", true, ""},
                         {"", true, ""},
                         {"[Mehr als 100 Funde. Bitte Suchbegriff erweitern]", false, nullptr},
                         {"[", false, nullptr}};
  for (const Taken& c : cases) {
    // TakeHitWord cuts the line in place, so it needs a writable copy and not the literal itself.
    char line[kTextSize];
    std::snprintf(line, sizeof line, "%s", c.line);
    EXPECT_EQ(TakeHitWord(line), c.taken) << c.line;
    // A message line is left as it is.
    EXPECT_STREQ(line, c.taken ? c.word : c.line) << c.line;
  }
}

TEST(ReadPageDistance, OneOrTwoCharactersAsANumberElseZero) {
  // A sign or a blank counts as a character, so "-9" is the lowest distance and "99" the highest,
  // while "123" is too long and gives 0. Reading stops at the first character that is no digit:
  // "5x" gives 5, "x5" gives 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"", 0},    {"1", 1},   {"0", 0},  {"7", 7},  {"12", 12}, {"99", 99}, {"123", 0},
      {"-1", -1}, {"-9", -9}, {"+5", 5}, {"-", 0},  {"+", 0},   {" 5", 5},  {"\t7", 7},
      {"5x", 5},  {"x5", 0},  {"??", 0}, {"07", 7}, {"  ", 0},  {"- ", 0}};
  for (const auto& [text, distance] : cases) {
    EXPECT_EQ(ReadPageDistance(text), distance) << "\"" << text << "\"";
    EXPECT_EQ(ReadPageDistance(text), model::Distance(text)) << "\"" << text << "\"";
  }
}

}  // namespace

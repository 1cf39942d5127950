// The synthetic book. The word index is grown like German vocabulary: a set
// of roots, none the beginning of another, and many longer words built on
// them by endings and compounding, so most keys have a shorter key as their
// beginning. Every figure of the shipped block that matters to the search
// (record count, size, key lengths, two-code prefixes, page counts, capitals)
// is constructed exactly rather than hoped for; the words themselves are
// random within those bounds.

#include "synthbook.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>

#include "shipped.h"

namespace synthbook {
namespace {

/* ------------------------------------------------------------ randomness */

// splitmix64: tiny, fast and the same everywhere, unlike the library's
// distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 for n >= 1.
  uint32_t Below(uint32_t n) {
    return static_cast<uint32_t>(((Next() >> 32) * static_cast<uint64_t>(n)) >> 32);
  }
  int Between(int lo, int hi) { return lo + static_cast<int>(Below(hi - lo + 1)); }
  bool PerMille(uint32_t p) { return Below(1000) < p; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; i--) std::swap(v[i - 1], v[Below(static_cast<uint32_t>(i))]);
  }

 private:
  uint64_t state_;
};

// Picks an index by integer weights.
class Weighted {
 public:
  explicit Weighted(const std::vector<uint64_t>& weights) : sums_(weights.size()) {
    std::partial_sum(weights.begin(), weights.end(), sums_.begin());
  }
  size_t Pick(Random& random, size_t firstN) const {
    uint64_t total = sums_[firstN - 1];
    uint64_t r = random.Next() % total;
    return std::upper_bound(sums_.begin(), sums_.begin() + firstN, r) - sums_.begin();
  }

 private:
  std::vector<uint64_t> sums_;
};

/* ------------------------------------------------------- shape of the index */

using namespace shipped;
constexpr int kRoots = kRecords - kWithShorterKey;

const char kAe = '\xE4', kOe = '\xF6', kUe = '\xFC';

// First character, then the number of second codes it gets: 32 first codes,
// 413 two-code prefixes.
struct FirstCode {
  char first;
  int prefixes;
};
constexpr FirstCode kFirstCodes[] = {
    {'a', 25}, {kAe, 6},  {'b', 18}, {'c', 8},  {'d', 18}, {'e', 25}, {'f', 16}, {'g', 18},
    {'h', 16}, {'i', 16}, {'j', 6},  {'k', 20}, {'l', 14}, {'m', 18}, {'n', 14}, {'o', 16},
    {kOe, 4},  {'p', 16}, {'q', 2},  {'r', 14}, {'s', 30}, {'t', 16}, {'u', 16}, {kUe, 4},
    {'v', 10}, {'w', 14}, {'x', 3},  {'y', 3},  {'z', 12}, {'1', 5},  {'2', 5},  {'3', 5},
};
constexpr int PrefixesOf(const FirstCode* codes, size_t n) {
  return n == 0 ? 0 : codes[0].prefixes + PrefixesOf(codes + 1, n - 1);
}
static_assert(PrefixesOf(kFirstCodes, std::size(kFirstCodes)) == kTwoCodePrefixes,
              "the first codes must share out the two-code prefixes exactly");
static_assert(std::size(kFirstCodes) == static_cast<size_t>(kFirstCodeCount));

// Second characters in order of preference after a consonant, a vowel and a
// digit.
const std::string kAfterConsonant =
    std::string("eaiuor\xE4\xFC\xF6lhyw") + "nt" + "zskmpgdbfcvj" + "x-'0123456789/qy\xDF";
const std::string kAfterVowel =
    std::string("nbrlsmcfgdtkxpzvhwjeiaou") + "\xFC\xF6\xE4y-q\xDF'/0123456789";
const std::string kAfterDigit = "09d1x2-345678";

bool IsVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y' || c == kAe ||
         c == kOe || c == kUe;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Piece {
  const char* text;
  int weight;
};

const Piece kVowelPieces[] = {
    {"e", 30},   {"a", 16}, {"i", 14}, {"o", 10}, {"u", 10}, {"\xE4", 4}, {"\xF6", 3},
    {"\xFC", 4}, {"ei", 6}, {"au", 4}, {"ie", 5}, {"eu", 2}, {"y", 1},
};
const Piece kConsonantPieces[] = {
    {"n", 20},  {"r", 18}, {"s", 12}, {"t", 14}, {"l", 10}, {"d", 6},  {"g", 6},  {"m", 6},
    {"b", 5},   {"f", 4},  {"k", 5},  {"h", 4},  {"w", 3},  {"z", 3},  {"p", 3},  {"ch", 8},
    {"sch", 4}, {"st", 5}, {"ng", 4}, {"nd", 4}, {"nk", 2}, {"tz", 2}, {"ck", 2}, {"\xDF", 2},
    {"ll", 3},  {"nn", 2}, {"rr", 1}, {"ss", 2}, {"tt", 2}, {"rt", 2}, {"lt", 2}, {"rn", 1},
    {"x", 1},   {"v", 1},  {"j", 1},  {"qu", 1}, {"pf", 1}, {"c", 1},
};

// The words of a row, separated by single spaces.
std::vector<std::string> WordsOf(const char* row) {
  std::vector<std::string> words(1);
  for (const char* p = row; *p != 0; p++) {
    if (*p == ' ') {
      words.emplace_back();
    } else {
      words.back() += *p;
    }
  }
  return words;
}

// Word parts of German compounds.
const char kStems[] =
    "haus bau wort satz buch seit zahl form feld teil art weg zug lauf gang stand werk "
    "zeit land stadt kraft licht bild spiel schrift sprach lehr lern rechn such find "
    "zeich druck kreis punkt grund ordn richt schlag schluss fluss stell setz leg schreib "
    "mess gross stra\xDF gr\xF6\xDF ma\xDF fu\xDF schlie\xDF quell qual text index box "
    "typ system physik k\xFChl w\xE4rm f\xFChr h\xF6r l\xF6s z\xE4hl pr\xFC"
    "f "
    "\xFC"
    "ber unter vor nach mit aus ein auf ver wasser feuer erd luft stein holz eisen "
    "glas papier karte liste tafel blatt kopf hand auge herz kind welt reich k\xF6nig "
    "kirch schul hof markt geld preis wert steuer recht gericht amt dienst arbeit fach "
    "kunst musik farb ton klang wind regen sonne stern tag nacht jahr woche stunde zeile "
    "spalte tabelle eintrag begriff treffer verzeichnis register wissenschaft";

// Endings by length 1..6; every length has some, so a word of any length
// can be finished exactly.
const std::vector<std::vector<const char*>> kEndings = {
    {},
    {"e", "n", "s", "t", "r"},
    {"en", "er", "es", "em", "st", "te", "el", "ig"},
    {"ung", "ern", "end", "ten", "tes", "ens", "ers", "ige", "bar", "sam", "los"},
    {"lich", "heit", "keit", "isch", "ungs", "ende", "ener", "chen", "lein", "tion"},
    {"ungen", "liche", "ische", "enden", "ierte", "chens", "heits", "keits", "barer"},
    {"lichen", "ischen", "ierten", "ierung", "schaft", "tionen", "lichem"},
};

std::string Choose(const Piece* pieces, size_t n, int maxLength, Random& random) {
  std::vector<uint64_t> weights(n);
  for (size_t i = 0; i < n; i++) {
    int len = static_cast<int>(std::string(pieces[i].text).size());
    weights[i] = len <= maxLength ? pieces[i].weight : 0;
  }
  return pieces[Weighted(weights).Pick(random, n)].text;
}

// Appends syllables until `word` has exactly `length` bytes.
void FillSyllables(std::string& word, size_t length, Random& random) {
  while (word.size() < length) {
    int room = static_cast<int>(length - word.size());
    bool vowelNext = word.empty() || !IsVowel(word.back());
    if (vowelNext) {
      word += Choose(kVowelPieces, std::size(kVowelPieces), room, random);
    } else {
      word += Choose(kConsonantPieces, std::size(kConsonantPieces), room, random);
    }
  }
}

// A word part of exactly `length` bytes: a stem when one fits, else syllables.
std::string Stem(int length, Random& random) {
  static const std::vector<std::string> stems = WordsOf(kStems);
  std::vector<const std::string*> fitting;
  for (const std::string& s : stems) {
    if (static_cast<int>(s.size()) == length) fitting.push_back(&s);
  }
  if (!fitting.empty() && random.PerMille(600)) return *fitting[random.Below(fitting.size())];
  std::string part;
  FillSyllables(part, length, random);
  return part;
}

// The tail that turns a root into a longer word: an ending, or compound parts
// with linking letters, now and then a hyphen, a slash or an apostrophe.
std::string Tail(int length, Random& random) {
  if (length == 2 && random.PerMille(15)) return "'s";
  if (length <= 6 && random.PerMille(550)) {
    const auto& endings = kEndings[length];
    return endings[random.Below(endings.size())];
  }
  std::string tail;
  int room = length;
  if (room >= 5 && random.PerMille(250)) {
    static const char* const kLinks[] = {"s", "n", "en", "es", "er"};
    tail = kLinks[random.Below(5)];
  }
  if (room - static_cast<int>(tail.size()) >= 4) {
    uint32_t r = random.Below(1000);
    if (r < 30)
      tail += "-";
    else if (r < 34)
      tail += "/";
  }
  room = length - static_cast<int>(tail.size());
  while (room > 0) {
    if (room <= 6 && (room <= 2 || random.PerMille(500))) {
      const auto& endings = kEndings[room];
      tail += endings[random.Below(endings.size())];
      break;
    }
    int part = std::min(room, random.Between(3, 8));
    tail += Stem(part, random);
    room -= part;
  }
  return tail;
}

// Number words: 1990er, 3d, 2-achsig.
std::string DigitRoot(const std::string& prefix, size_t length, Random& random) {
  std::string word = prefix;
  if (IsDigit(prefix[1])) {
    while (word.size() + 2 < length || (word.size() < length && random.PerMille(500))) {
      word += static_cast<char>('0' + random.Below(10));
    }
    if (word.size() + 2 == length)
      word += "er";
    else if (word.size() + 1 == length)
      word += "d";
  }
  FillSyllables(word, length, random);
  return word;
}

/* -------------------------------------------------------- key length plan */

// How many keys of each length: a skewed bell with its top at 10 and 11
// codes, a tail to 40, 106 keys of two codes, and exactly kKeyCodesTotal
// codes in all.
std::vector<int> KeyLengthPlan() {
  static const int kShape[41] = {0,    0,    0,    140,  300, 480, 700, 900, 1100, 1260, 1380,
                                 1380, 1300, 1164, 1048, 931, 815, 698, 582, 475,  378,  296,
                                 228,  175,  131,  97,   73,  53,  39,  28,  20,   15,   11,
                                 8,    6,    4,    3,    2,   2,   1,   1};
  std::vector<int> plan(41, 0);
  int shapeTotal = 0;
  for (int w : kShape) shapeTotal += w;
  int rest = kRecords - kKeysOfTwo;
  int placed = 0;
  for (int len = 3; len <= 40; len++) {
    plan[len] =
        std::max(1, static_cast<int>(static_cast<int64_t>(kShape[len]) * rest / shapeTotal));
    placed += plan[len];
  }
  for (int len = 10; placed < rest; len = len == 14 ? 10 : len + 1, placed++) plan[len]++;
  for (int len = 10; placed > rest; len = len == 14 ? 10 : len + 1, placed--) plan[len]--;
  plan[2] = kKeysOfTwo;
  // Move keys one code shorter (or longer), spread over 9..20 codes,
  // until the codes add up.
  auto total = [&] {
    int sum = 0;
    for (int len = 2; len <= 40; len++) sum += len * plan[len];
    return sum;
  };
  for (int len = 20, sum = total(); sum != kKeyCodesTotal; len = len <= 10 ? 20 : len - 1) {
    if (sum > kKeyCodesTotal && plan[len] > 1) {
      plan[len]--, plan[len - 1]++, sum--;
    } else if (sum < kKeyCodesTotal && plan[len - 1] > 1) {
      plan[len - 1]--, plan[len]++, sum++;
    }
  }
  return plan;
}

/* ------------------------------------------------------------------ words */

struct Word {
  std::string text;  // lower case
  std::string key;   // its codes
};

std::string KeyOfLower(const std::string& text) {
  std::string key;
  if (!blocks::KeyOf(text, key)) key.clear();
  return key;
}

// True when `key` would begin, or be the beginning of, a key in `keys`.
bool CollidesAsPrefix(const std::set<std::string>& keys, const std::string& key) {
  for (size_t n = 2; n < key.size(); n++) {
    if (keys.count(key.substr(0, n))) return true;
  }
  auto it = keys.lower_bound(key);
  return it != keys.end() && it->compare(0, key.size(), key) == 0;
}

// The two-code prefixes: for each first code, its share of second codes in
// order of preference.
std::vector<std::string> TwoCodePrefixes() {
  std::vector<std::string> prefixes;
  for (const FirstCode& f : kFirstCodes) {
    const std::string& after = IsDigit(f.first)   ? kAfterDigit
                               : IsVowel(f.first) ? kAfterVowel
                                                  : kAfterConsonant;
    std::string seen;
    for (char c : after) {
      if (static_cast<int>(seen.size()) == f.prefixes) break;
      if (seen.find(c) == std::string::npos) seen += c;
    }
    for (char c : seen) prefixes.push_back(std::string(1, f.first) + c);
  }
  return prefixes;
}

// Which prefixes are words themselves: 106 speakable ones.
std::vector<bool> TwoCodeWords(const std::vector<std::string>& prefixes, Random& random) {
  std::vector<size_t> order(prefixes.size());
  std::iota(order.begin(), order.end(), 0);
  random.Shuffle(order);
  std::vector<bool> isWord(prefixes.size(), false);
  int words = 0;
  for (size_t i : order) {
    const std::string& p = prefixes[i];
    bool speakable = (IsVowel(p[0]) || IsVowel(p[1])) && !IsDigit(p[0]) && p[1] != '-' &&
                     p[1] != '/' && p[1] != '\'';
    if (speakable && words < kKeysOfTwo) isWord[i] = true, words++;
  }
  return isWord;
}

// Root lengths, shuffled: the short end of the plan. `restPlan` is left with
// the lengths of the words to build on the roots.
std::vector<int> RootLengths(std::vector<int>& restPlan, Random& random) {
  const std::vector<int> plan = KeyLengthPlan();
  static const int kRootShare[11] = {0, 0, 0, 70, 70, 65, 55, 40, 25, 12, 5};  // percent
  std::vector<int> rootsOf(41, 0);
  for (int len = 3; len <= 10; len++) rootsOf[len] = plan[len] * kRootShare[len] / 100;
  // The rest of the roots from 6..9 codes, never more than 90% of a length.
  for (int len = 6, n = std::accumulate(rootsOf.begin(), rootsOf.end(), 0); n < kRoots - kKeysOfTwo;
       len = len == 9 ? 6 : len + 1) {
    if (rootsOf[len] < plan[len] * 9 / 10) rootsOf[len]++, n++;
  }
  std::vector<int> rootLengths;
  restPlan = plan;
  restPlan[2] = 0;
  for (int len = 3; len <= 10; len++) {
    rootLengths.insert(rootLengths.end(), rootsOf[len], len);
    restPlan[len] -= rootsOf[len];
  }
  random.Shuffle(rootLengths);
  return rootLengths;
}

// The roots, none the beginning of another: the two-code words, then one
// root of each planned length on a prefix, every prefix that is no word
// holding at least one. A root that had to grow moves its length in
// `restPlan`, to keep the totals.
std::vector<Word> MakeRoots(const std::vector<std::string>& prefixes,
                            const std::vector<bool>& isWord, const std::vector<int>& rootLengths,
                            std::vector<int>& restPlan, std::set<std::string>& rootKeys,
                            Random& random) {
  std::vector<Word> roots;
  std::vector<size_t> hosts;
  std::vector<uint64_t> hostWeights;
  for (size_t i = 0; i < prefixes.size(); i++) {
    if (isWord[i]) {
      roots.push_back({prefixes[i], KeyOfLower(prefixes[i])});
      rootKeys.insert(roots.back().key);
    } else {
      hosts.push_back(i);
      uint64_t w = 1 + random.Below(12);
      hostWeights.push_back(w * w);
    }
  }
  Weighted pickHost(hostWeights);
  for (size_t r = 0; r < rootLengths.size(); r++) {
    // Every host prefix gets one root first, then they draw by weight.
    size_t host = r < hosts.size() ? r : pickHost.Pick(random, hosts.size());
    const std::string& prefix = prefixes[hosts[host]];
    size_t length = rootLengths[r];
    for (int attempt = 0;; attempt++) {
      if (attempt > 0 && attempt % 50 == 0) length++;
      std::string text = IsDigit(prefix[0]) ? DigitRoot(prefix, length, random) : prefix;
      FillSyllables(text, length, random);
      std::string key = KeyOfLower(text);
      if (CollidesAsPrefix(rootKeys, key)) continue;
      rootKeys.insert(key);
      roots.push_back({text, key});
      if (length != static_cast<size_t>(rootLengths[r])) {
        restPlan[length]--, restPlan[rootLengths[r]]++;
      }
      break;
    }
  }
  return roots;
}

// Words built on roots, each longer than its root, to the lengths left in
// `restPlan`; two-code words and short roots are the most productive.
std::vector<Word> GrowWords(std::vector<Word> roots, const std::set<std::string>& rootKeys,
                            const std::vector<int>& restPlan, Random& random) {
  std::sort(roots.begin(), roots.end(),
            [](const Word& a, const Word& b) { return a.text.size() < b.text.size(); });
  std::vector<uint64_t> productivity;
  for (const Word& root : roots) {
    uint64_t w = 1 + random.Below(30);
    productivity.push_back(root.text.size() == 2 ? 12 * w * w : w * w);
  }
  Weighted pickRoot(productivity);
  std::vector<size_t> rootsUpTo(42, 0);  // number of roots of at most n bytes
  for (size_t n = 0; n < rootsUpTo.size(); n++) {
    rootsUpTo[n] = std::upper_bound(roots.begin(), roots.end(), n,
                                    [](size_t len, const Word& w) { return len < w.text.size(); }) -
                   roots.begin();
  }
  std::vector<int> lengths;
  for (int len = 3; len <= 40; len++) {
    for (int i = 0; i < restPlan[len]; i++) lengths.push_back(len);
  }
  random.Shuffle(lengths);
  std::set<std::string> keys = rootKeys;
  std::vector<Word> all = roots;
  for (int length : lengths) {
    for (;;) {
      const Word& root = roots[pickRoot.Pick(random, rootsUpTo[length - 1])];
      std::string text = root.text + Tail(length - static_cast<int>(root.text.size()), random);
      std::string key = KeyOfLower(text);
      if (key.empty() || !keys.insert(key).second) continue;
      all.push_back({text, key});
      break;
    }
  }
  return all;
}

std::vector<Word> MakeVocabulary(Random& random) {
  const std::vector<std::string> prefixes = TwoCodePrefixes();
  const std::vector<bool> isWord = TwoCodeWords(prefixes, random);
  std::vector<int> restPlan;
  const std::vector<int> rootLengths = RootLengths(restPlan, random);
  std::set<std::string> rootKeys;
  std::vector<Word> roots = MakeRoots(prefixes, isWord, rootLengths, restPlan, rootKeys, random);
  return GrowWords(std::move(roots), rootKeys, restPlan, random);
}

char Capital(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c == kAe) return '\xC4';
  if (c == kOe) return '\xD6';
  if (c == kUe) return '\xDC';
  return 0;
}

// Nouns and names: their first letter, and a letter after a hyphen, capital.
std::string Capitalised(const std::string& text) {
  std::string out = text;
  bool pending = true;
  for (char& c : out) {
    if (pending && Capital(c))
      c = Capital(c), pending = false;
    else if (c == '-')
      pending = true;
    else if (!IsDigit(c))
      pending = false;
  }
  return out;
}

/* ------------------------------------------------------------------ pages */

// Page counts of all records, largest first: 7,363 of one page, 1,250 above
// 20, 274 above 100, the largest 1,567, 181,566 page entries in all. Within a
// band the counts fall off with the square of the count.
std::vector<int> PageCountPlan() {
  std::vector<int> counts;
  auto band = [&](int lo, int hi, int n) {
    std::vector<uint64_t> weight;
    uint64_t total = 0;
    for (int c = lo; c <= hi; c++)
      weight.push_back(4000000000ull / (uint64_t(c) * c)), total += weight.back();
    std::vector<int> share(weight.size());
    int placed = 0;
    for (size_t i = 0; i < weight.size(); i++) {
      share[i] = static_cast<int>(weight[i] * n / total);
      placed += share[i];
    }
    for (size_t i = 0; placed < n; i = (i + 1) % share.size(), placed++) share[i]++;
    for (size_t i = 0; i < share.size(); i++) counts.insert(counts.end(), share[i], lo + int(i));
  };
  band(2, 20, kRecords - kOnePage - kOver20);
  band(21, 100, kOver20 - kOver100);
  int sum = kOnePage + std::accumulate(counts.begin(), counts.end(), 0);
  int needed = kPageEntries - sum;
  // The top band by rank r: 1567 * 20 / (20 + a r), scaled to the sum needed.
  std::vector<int> top;
  for (int a = 1;; a++) {
    top.clear();
    int topSum = 0;
    for (int r = 0; r < kOver100; r++) {
      int c = std::max(101, kMaxPageCount * 20 / (20 + a * r));
      top.push_back(c);
      topSum += c;
    }
    if (topSum <= needed) {
      for (int r = 1, left = needed - topSum; left > 0; r = r % (kOver100 - 1) + 1) {
        if (top[r] + 1 < top[r - 1]) top[r]++, left--;
      }
      break;
    }
  }
  counts.insert(counts.end(), top.begin(), top.end());
  counts.insert(counts.end(), kOnePage, 1);
  std::sort(counts.rbegin(), counts.rend());
  return counts;
}

// `count` different pages of 1..1671, ascending. Words of a few pages
// gather around a few places in the book, as topics do.
std::vector<int> ChoosePages(int count, Random& random) {
  std::vector<bool> taken(kLastPage + 1, false);
  std::vector<int> pages;
  if (count >= 600) {
    // Leave out a few pages, never the first or the last.
    std::vector<int> inner(kLastPage - 2);
    std::iota(inner.begin(), inner.end(), 2);
    random.Shuffle(inner);
    for (int i = 0; i < kLastPage - count; i++) taken[inner[i]] = true;
    for (int p = 1; p <= kLastPage; p++) {
      if (!taken[p]) pages.push_back(p);
    }
    return pages;
  }
  int places = 1 + std::min(40, count / 6);
  std::vector<int> centres;
  for (int i = 0; i < places; i++) centres.push_back(random.Between(1, kLastPage));
  int spread = 2 + count * 2 / places;
  for (int attempt = 0; static_cast<int>(pages.size()) < count; attempt++) {
    int p = attempt < 50 * count ? centres[random.Below(places)] + random.Between(-spread, spread)
                                 : random.Between(1, kLastPage);
    if (p < 1 || p > kLastPage || taken[p]) continue;
    taken[p] = true;
    pages.push_back(p);
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

/* --------------------------------------------------------------- contents */

const char kHeadingNouns[] =
    "Einleitung Grundlagen \xDC"
    "bersicht \xC4nderungen Gr\xF6\xDF"
    "e Schl\xFCssel "
    "Ma\xDF"
    "e Verzeichnis Suche Begriffe Seiten Kapitel Abschnitt Beispiele Hinweise "
    "Optionen Felder Eintr\xE4ge Daten Formate Ausgabe Eingabe Listen Tabellen Sortierung "
    "Namen Zitate Quellen Stil Anhang Register Fu\xDFnoten Literatur Verweise Befehle "
    "Pakete Schriften Sprachen L\xE4nder Zeichen Umlaute Regeln Fehler L\xF6sungen Fragen "
    "Antworten \xDC"
    "bungen Ziele Aufbau Inhalt Kontext Werte Typen Muster Vorlagen "
    "Anpassung Erweiterung Gliederung \xDC"
    "berschriften Titel Autoren Herausgeber "
    "Ausgaben B\xE4nde Reihen Jahr Ort Verlag Nummern Abk\xFCrzungen Einstellungen Makros "
    "Schnittstellen Typ Ziel Art Wahl Satz Ja Ablauf Zugriff Grenzen Formeln "
    "Sonderf\xE4lle Querverweise Literaturverzeichnis Zusammenfassung Voraussetzungen "
    "(Teil 2) A-Z Einf\xFChrung: Details: Spezialf\xE4lle, 1-3";
const char kHeadingLinks[] =
    "und der die das des von mit f\xFCr im in zur zum \xFC"
    "ber bei als oder ohne auf "
    "aus nach vor unter -";

// A heading of exactly `length` bytes: its number, then words.
std::string HeadingText(const std::string& number, size_t length, Random& random) {
  static const std::vector<std::string> nouns = WordsOf(kHeadingNouns);
  static const std::vector<std::string> links = WordsOf(kHeadingLinks);
  std::map<size_t, std::vector<std::string>> nounsByLength;
  std::vector<std::string> words = nouns;
  for (const std::string& w : nouns) nounsByLength[w.size()].push_back(w);
  words.insert(words.end(), links.begin(), links.end());
  for (;;) {
    std::string text = number;
    bool first = true;
    while (text.size() < length) {
      size_t room = length - text.size() - 1;  // after the space
      const auto exact = nounsByLength.find(room);
      if (exact != nounsByLength.end() && (room <= 8 || random.PerMille(300))) {
        text += " " + exact->second[random.Below(exact->second.size())];
        break;
      }
      const std::string& w =
          first ? nouns[random.Below(nouns.size())] : words[random.Below(words.size())];
      if (w.size() + 3 > room) {
        if (room < 2) break;  // cannot finish: start again
        continue;
      }
      text += " " + w;
      first = false;
    }
    if (text.size() == length) return text;
  }
}

/* ------------------------------------------------------ shape of the contents */

// The number of sections of each chapter, and of subsections of each section.
struct Outline {
  std::vector<int> sections;
  std::vector<int> subs;
};

Outline PlanOutline(Random& random) {
  // Sections per chapter, at least one each.
  Outline outline;
  std::vector<int>& sections = outline.sections;
  sections.assign(kChapters, 1);
  for (int i = kChapters; i < kSections; i++) sections[random.Below(kChapters)]++;
  // Which sections have subsections: 22 of the chapters' last sections (not
  // the book's last), and 85 of the others.
  std::vector<int> lastOfChapter;
  std::vector<int> inner;
  for (int c = 0, s = 0; c < kChapters; c++) {
    for (int i = 0; i < sections[c]; i++, s++) {
      if (i + 1 == sections[c]) {
        if (c + 1 < kChapters) lastOfChapter.push_back(s);
      } else {
        inner.push_back(s);
      }
    }
  }
  random.Shuffle(lastOfChapter);
  random.Shuffle(inner);
  std::vector<int>& subs = outline.subs;
  subs.assign(kSections, 0);
  for (int i = 0; i < kLastWithSubs; i++) subs[lastOfChapter[i]] = 1;
  for (int i = 0; i < kSectionsWithSubs - kLastWithSubs; i++) subs[inner[i]] = 1;
  std::vector<int> withSubs;
  for (int s = 0; s < kSections; s++) {
    if (subs[s]) withSubs.push_back(s);
  }
  for (int i = kSectionsWithSubs; i < kSubsections; i++) {
    subs[withSubs[random.Below(withSubs.size())]]++;
  }

  return outline;
}

// One record of the contents, with the records in force above it.
struct Node {
  int level, chapter, section;  // indexes of the records in force above
  size_t length = 0;
  bool pinned = false;
  std::string number;
};

// The records in block order, numbered.
std::vector<Node> NumberedNodes(const Outline& outline) {
  std::vector<Node> nodes;
  auto add = [&](int level, int chapter, int section, const std::string& number) {
    Node n;
    n.level = level, n.chapter = chapter, n.section = section, n.number = number;
    nodes.push_back(n);
    return static_cast<int>(nodes.size()) - 1;
  };
  for (int c = 0, s = 0; c < kChapters; c++) {
    std::string chapterNumber = std::to_string(c + 1);
    int chapter = add(1, static_cast<int>(nodes.size()), -1, chapterNumber + ".");
    for (int i = 0; i < outline.sections[c]; i++, s++) {
      std::string sectionNumber = chapterNumber + "." + std::to_string(i + 1);
      int section = add(2, chapter, static_cast<int>(nodes.size()), sectionNumber);
      for (int k = 0; k < outline.subs[s]; k++)
        add(3, chapter, section, sectionNumber + "." + std::to_string(k + 1));
    }
  }
  return nodes;
}

// Heading lengths: a hump in each level's range, the extremes of each range
// taken once, one chapter, section and subsection together exactly at the
// limit of what is in force together, and nothing above it.
void ChooseLengths(std::vector<Node>& nodes, Random& random) {
  for (Node& n : nodes) {
    int lo = static_cast<int>(kMin[n.level]), hi = static_cast<int>(kMax[n.level]);
    n.length = (random.Between(lo, hi) + random.Between(lo, hi) + random.Between(lo, lo + 20)) / 3;
  }
  auto pin = [&](size_t i, size_t length) { nodes[i].length = length, nodes[i].pinned = true; };
  std::vector<size_t> subIndexes, bareSections;
  for (size_t i = 0; i < nodes.size(); i++) {
    if (nodes[i].level == 3) subIndexes.push_back(i);
    if (nodes[i].level == 2 && (i + 1 == nodes.size() || nodes[i + 1].level != 3)) {
      bareSections.push_back(i);
    }
  }
  size_t atLimit = subIndexes[random.Below(subIndexes.size())];
  pin(nodes[atLimit].chapter, kMax[1]);
  pin(nodes[atLimit].section, 52);
  pin(atLimit, kInForce - kMax[1] - 52);
  size_t longSub = atLimit;
  while (nodes[longSub].chapter == nodes[atLimit].chapter) {
    longSub = subIndexes[random.Below(subIndexes.size())];
  }
  size_t chapterOfLong = nodes[longSub].chapter;
  if (!nodes[chapterOfLong].pinned)
    pin(chapterOfLong, std::min<size_t>(nodes[chapterOfLong].length, 30));
  pin(nodes[longSub].section, kInForce - kMax[3] - nodes[chapterOfLong].length);
  pin(longSub, kMax[3]);
  for (size_t i = 0; i < nodes.size(); i++) {
    if (nodes[i].level == 1 && !nodes[i].pinned) {
      pin(i, kMin[1]);
      break;
    }
  }
  pin(bareSections[random.Below(bareSections.size())], kMax[2]);
  for (size_t i : subIndexes) {
    if (!nodes[i].pinned && !nodes[nodes[i].section].pinned) {
      pin(nodes[i].section, kMin[2]);
      pin(i, kMin[3]);
      break;
    }
  }
  for (size_t i = 0; i < nodes.size(); i++) {
    Node& n = nodes[i];
    if (n.pinned) continue;
    size_t above = nodes[n.chapter].length;
    if (n.level == 2) {
      bool hasSubs = i + 1 < nodes.size() && nodes[i + 1].level == 3;
      n.length = std::min(n.length, kInForce - above - (hasSubs ? kMin[3] : 0));
    } else if (n.level == 3) {
      n.length = std::min(n.length, kInForce - above - nodes[n.section].length);
    }
  }
}

// Shortens headings by one byte to reach the number of odd lengths, then by
// two bytes at a time, which keeps the parity, to the shipped block's bytes
// of heading text. A shorter heading never breaks the limit of what is in
// force together.
void MatchLengthFigures(std::vector<Node>& nodes, Random& random) {
  auto odd = [&] {
    int count = 0;
    for (const Node& n : nodes) count += n.length % 2;
    return count;
  };
  for (int have = odd(); have != kOddHeadings;) {
    Node& n = nodes[random.Below(nodes.size())];
    if (n.pinned || n.length <= kMin[n.level] + 1) continue;
    if ((have > kOddHeadings) == (n.length % 2 == 1)) {
      n.length--;
      have += n.length % 2 ? 1 : -1;
    }
  }

  size_t textBytes = 0;
  for (const Node& n : nodes) textBytes += n.length;
  while (textBytes > kHeadingBytes) {
    Node& n = nodes[random.Below(nodes.size())];
    if (n.pinned || n.length < kMin[n.level] + 2) continue;
    n.length -= 2;
    textBytes -= 2;
  }
}

// The page of each record: 125 on the page of the record before, the others
// spread from page 3 to page 1661.
std::vector<int> HeadingPages(size_t count, Random& random) {
  std::vector<int> same(count - 1);
  std::iota(same.begin(), same.end(), 1);
  random.Shuffle(same);
  std::vector<bool> onSamePage(count, false);
  for (int i = 0; i < kSamePage; i++) onSamePage[same[i]] = true;
  int steps = static_cast<int>(count) - 1 - kSamePage;
  std::vector<int> cuts(kLastHeadingPage - kFirstPage - 1);
  std::iota(cuts.begin(), cuts.end(), 1);
  random.Shuffle(cuts);
  cuts.resize(steps - 1);
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(kLastHeadingPage - kFirstPage);

  std::vector<int> result(count);
  int page = kFirstPage;
  for (size_t i = 0, step = 0; i < count; i++) {
    if (i > 0 && !onSamePage[i]) page = kFirstPage + cuts[step++];
    result[i] = page;
  }
  return result;
}

}  // namespace

/* ------------------------------------------------------------- interface */

std::vector<blocks::WordEntry> MakeWords(uint64_t seed) {
  Random random(seed);
  std::vector<Word> words = MakeVocabulary(random);

  // Capitals: 9,994 words, drawn from those that have a letter to raise.
  std::vector<size_t> order(words.size());
  std::iota(order.begin(), order.end(), 0);
  random.Shuffle(order);
  std::vector<bool> capital(words.size(), false);
  int capitals = 0;
  for (size_t i : order) {
    if (capitals == kWithCapitals) break;
    if (Capitalised(words[i].text) != words[i].text) capital[i] = true, capitals++;
  }

  // Page counts: shorter words tend to have more pages.
  std::vector<int> counts = PageCountPlan();
  std::vector<std::pair<uint32_t, size_t>> rank;
  for (size_t i = 0; i < words.size(); i++) {
    rank.push_back({static_cast<uint32_t>(words[i].text.size() * 8 + random.Below(48)), i});
  }
  std::sort(rank.begin(), rank.end());
  std::vector<blocks::WordEntry> entries(words.size());
  for (size_t r = 0; r < rank.size(); r++) {
    size_t i = rank[r].second;
    entries[i].display = capital[i] ? Capitalised(words[i].text) : words[i].text;
    entries[i].pages = ChoosePages(counts[r], random);
  }
  return entries;
}

std::vector<blocks::Heading> MakeHeadings(uint64_t seed) {
  Random random(seed ^ 0xC04E4E7ull);  // apart from the words' stream
  std::vector<Node> nodes = NumberedNodes(PlanOutline(random));
  ChooseLengths(nodes, random);
  MatchLengthFigures(nodes, random);
  const std::vector<int> pages = HeadingPages(nodes.size(), random);
  std::vector<blocks::Heading> headings;
  for (size_t i = 0; i < nodes.size(); i++) {
    headings.push_back(
        {pages[i], nodes[i].level, HeadingText(nodes[i].number, nodes[i].length, random)});
  }
  return headings;
}

bool MakeBlocks(uint64_t seed, std::vector<uint8_t>& wordIndex, std::vector<uint8_t>& contents,
                std::string& error) {
  return blocks::BuildWordIndex(MakeWords(seed), wordIndex, error) &&
         blocks::BuildContents(MakeHeadings(seed), contents, error);
}

/* ------------------------------------------------------------ statistics */

std::string FormatStats(const WordIndexStats& s) {
  char buf[4096];
  std::string lengths;
  size_t top = 0;
  for (size_t n = 0; n < s.keyLengths.size(); n++) {
    if (s.keyLengths[n] > s.keyLengths[top]) top = n;
  }
  size_t second = top == 0 ? 0 : top - 1;
  if (top + 1 < s.keyLengths.size() && s.keyLengths[top + 1] > s.keyLengths[second])
    second = top + 1;
  std::snprintf(
      buf, sizeof buf,
      "word index block\n"
      "  size                %zu bytes\n"
      "  records             %zu\n"
      "  key length          %d to %d codes; %zu keys of 2; most frequent %zu (%zu) and %zu (%zu)\n"
      "  page count          %d to %d; %zu with one page; %zu with more than 20; %zu with more "
      "than 100\n"
      "  page numbers        %d to %d; %zu page entries\n"
      "  capitals            %zu display words with a capital; %zu all lower case\n"
      "  codes               %zu codes used; %zu first codes; %zu two-code prefixes\n"
      "  prefixes            %zu keys have a shorter key as their beginning\n",
      s.size, s.records, s.minKey, s.maxKey, s.keysOfTwo, top, s.keyLengths[top], second,
      s.keyLengths[second], s.minPages, s.maxPages, s.onePage, s.over20, s.over100, s.minPage,
      s.maxPage, s.pageEntries, s.withCapitals, s.records - s.withCapitals, s.codesUsed,
      s.firstCodes, s.twoCodePrefixes, s.withShorterKey);
  return buf;
}

std::string FormatStats(const ContentsStats& s) {
  char buf[4096];
  std::snprintf(
      buf, sizeof buf,
      "contents block\n"
      "  size                %zu bytes\n"
      "  records             %zu: %zu of level 1, %zu of level 2, %zu of level 3, %zu other\n"
      "  pages               %d to %d; %zu records share their page with the one before\n"
      "  record length       %zu to %zu bytes; %zu headings of odd length, %zu of even\n"
      "  heading length      level 1: %zu to %zu; level 2: %zu to %zu; level 3: %zu to %zu\n"
      "  pairs of levels     1-2 %zu, 2-1 %zu, 2-2 %zu, 2-3 %zu, 3-1 %zu, 3-2 %zu, 3-3 %zu\n"
      "  in force together   at most %zu bytes of heading text\n"
      "  numbering           %s\n",
      s.size, s.records, s.perLevel[1], s.perLevel[2], s.perLevel[3], s.perLevel[0], s.minPage,
      s.maxPage, s.samePage, s.minRecord, s.maxRecord, s.oddHeadings, s.evenHeadings,
      s.minHeading[1], s.maxHeading[1], s.minHeading[2], s.maxHeading[2], s.minHeading[3],
      s.maxHeading[3], s.Pairs(1, 2), s.Pairs(2, 1), s.Pairs(2, 2), s.Pairs(2, 3), s.Pairs(3, 1),
      s.Pairs(3, 2), s.Pairs(3, 3), s.maxInForce,
      s.numbered ? "every heading begins with its number" : "NOT every heading numbered");
  return buf;
}

}  // namespace synthbook

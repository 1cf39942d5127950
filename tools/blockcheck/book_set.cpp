// The caption and the digest of a book, checked before the build embeds them.

#include "book_set.h"

#include <sys/stat.h>

#include "blocks.h"
#include "cp1252.h"
#include "digest.h"
#include "files.h"
#include "messages.h"

using blocks::Format;

// Whether the bytes are UTF-16, and which end first: a byte order mark, or
// NUL bytes in every other place of the first characters, as ASCII text in
// UTF-16 has them.
static const char* Utf16(const std::string& bytes) {
  // compare clamps its range to the string, so a file of fewer than two bytes simply does not
  // match.
  if (bytes.compare(0, 2, "\xFF\xFE") == 0)
    return "little-endian, it begins with a byte order mark";
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return "big-endian, it begins with a byte order mark";
  // Looks at no more than the first 32 pairs; masking the low bit drops a lone last byte, which
  // keeps bytes[i + 1] inside the string.
  const size_t n = std::min<size_t>(bytes.size() & ~size_t{1}, 64);
  if (n < 2) return nullptr;
  bool odd = true, even = true;
  // One pair that breaks the pattern rules an order out: 48 00 69 00 ("Hi") keeps odd and clears
  // even, while a pair with two NUL bytes or with none clears both.
  for (size_t i = 0; i < n; i += 2) {
    even = even && bytes[i] == '\0' && bytes[i + 1] != '\0';
    odd = odd && bytes[i + 1] == '\0' && bytes[i] != '\0';
  }
  return odd ? "little-endian, by its NUL bytes" : even ? "big-endian, by its NUL bytes" : nullptr;
}

std::string CaptionFault(const std::string& path, const std::string& file) {
  if (const char* how = Utf16(file)) {
    return Format(
        "%s: the caption is UTF-16 (%s), but the program shows it as Windows-1252; write it in "
        "Windows-1252, e.g. iconv -f UTF-16 -t WINDOWS-1252, or let bookindex write it",
        path.c_str(), how);
  }
  // By its size alone, as the CMake step does, which cannot strip the line
  // ends of a file of any length.
  if (file.size() > blocks::kCaptionFileLimit) {
    // The test uses the file limit of 4096 and the message names the caption limit of 400. A file
    // of 401 to 4096 bytes passes here, since its line ends do not count, and is measured again
    // once they are stripped.
    return Format(
        "%s: the caption file has %zu bytes, more than the %zu a window's title bar "
        "shows",
        path.c_str(), file.size(), blocks::kCaptionLimit);
  }
  // Only line ends at the very end are dropped; one inside the text stays and counts as a control
  // below.
  std::string bytes = file;
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  // Windows-1252 text that is also well-formed UTF-8 with a character beyond
  // ASCII is next to impossible ("Ã¼" for "ü"): such a file was written in
  // UTF-8 and would show garbled.
  bool wide = false, wellFormed = true, controls = false;
  for (size_t i = 0; i < bytes.size() && wellFormed;) {
    const size_t at = i;
    const char32_t c = blocks::NextUtf8(bytes, i);
    wide = wide || i - at > 1;
    // U+FFFD stands for a malformed sequence unless it took three bytes, which is the length of
    // that character's own encoding. A Windows-1252 "ü" (FC) ends the loop here, while its UTF-8
    // form (C3 BC) takes two bytes and sets wide.
    wellFormed = c != 0xFFFD || i - at == 3;
    controls = controls || c < 0x20 || c == 0x7F;
  }
  // Plain ASCII is not wide and goes on as valid Windows-1252. Text with controls or too many
  // bytes also goes on, so that blocks::CaptionFault names that fault instead.
  if (wide && wellFormed && !controls && bytes.size() <= blocks::kCaptionLimit) {
    std::string cp1252;
    // Only the count of characters that cannot be converted is used; the converted text is
    // dropped.
    const size_t lost = blocks::Utf8ToCp1252(bytes, cp1252);
    return Format(
        "%s: the caption is UTF-8, but the program shows it as Windows-1252 (%s would read "
        "%s); write it in Windows-1252, e.g. iconv -f UTF-8 -t WINDOWS-1252%s, or let "
        "bookindex write it",
        path.c_str(), blocks::QuoteRaw(bytes).c_str(),
        blocks::QuoteRaw(blocks::Cp1252ToUtf8(bytes)).c_str(),
        lost > 0
            ? Format(" (%zu character%s no Windows-1252 form)", lost, lost == 1 ? " has" : "s have")
                  .c_str()
            : "");
  }
  const std::string fault = blocks::CaptionFault(bytes);
  return fault.empty() ? "" : path + ": " + fault;
}

std::string SetFault(const std::string& digest, const std::string* digestText,
                     const std::vector<SetMember>& members, std::string& note) {
  // "out/blocks.sha256" gives "out/.blocks.sha256.old". Without a slash, npos + 1 wraps to 0, so
  // the folder part is empty and the name starts at 0.
  const size_t slash = digest.rfind('/');
  const std::string aside = digest.substr(0, slash + 1) + "." +
                            digest.substr(slash == std::string::npos ? 0 : slash + 1) + ".old";
  const char* const mends = "a new run of bookindex on that folder mends it";
  struct stat st;
  // No digest has two meanings: with a copy kept aside, a replacement was cut short and the set is
  // refused; without one, only the note is set and the empty result lets the caller go on.
  if (digestText == nullptr) {
    if (blocks::IsPlainFile(aside)) {
      std::string missing;
      for (const SetMember& m : members) {
        if (::lstat(m.path.c_str(), &st) != 0) missing += ", " + m.path + " is missing";
      }
      return Format(
          "%s: missing, kept aside as %s by a bookindex run stopped while it replaced the "
          "outputs, so they may not be one set%s; %s",
          digest.c_str(), aside.c_str(), missing.c_str(), mends);
    }
    note = digest +
           ": no digest beside the blocks (bookindex writes one); they are checked by their "
           "format alone";
    return "";
  }
  std::string error;
  std::vector<blocks::DigestEntry> entries;
  if (!blocks::ParseDigest(*digestText, entries, error)) {
    return digest + ": " + error + "; " + mends;
  }
  std::string faults, unlisted;
  // Goes by the members given, so a name that only the digest lists raises no fault. Faults are
  // gathered across the members, so one message names them together.
  for (const SetMember& m : members) {
    const blocks::DigestEntry* entry = nullptr;
    for (const blocks::DigestEntry& e : entries) {
      if (e.name == m.name) entry = &e;
    }
    std::string fault;
    if (entry == nullptr) {
      unlisted += (unlisted.empty() ? "" : ", ") + std::string(m.name);
    } else if (!m.read && ::lstat(m.path.c_str(), &st) != 0) {
      fault = m.path + " is missing";
    } else if (!m.read) {
      // The file is there but was not read, so the reason kept from that read is reported rather
      // than a false "missing".
      fault = m.error;
    } else if (blocks::Sha256Hex(m.bytes.data(), m.bytes.size()) != entry->hex) {
      fault = m.path + " differs from its digest";
    }
    if (!fault.empty()) faults += (faults.empty() ? "" : ", ") + fault;
  }
  // Takes precedence over the gathered faults: a digest that does not list a given member is
  // rejected as a whole, so its other mismatches are not reported.
  if (!unlisted.empty()) {
    std::string listed;
    for (const blocks::DigestEntry& e : entries) {
      listed += (listed.empty() ? "" : ", ") + blocks::QuoteRaw(e.name);
    }
    return Format(
        "%s: lists no %s (it lists %s), so it is no digest bookindex wrote of this set; %s",
        digest.c_str(), unlisted.c_str(), listed.empty() ? "nothing" : listed.c_str(), mends);
  }
  if (faults.empty()) return "";
  return Format(
      "%s: the book's files are not the set this digest names: %s (changed since bookindex "
      "wrote them, or left so by a run stopped while it replaced them); %s",
      digest.c_str(), faults.c_str(), mends);
}

// The caption and the digest of a book, checked before the build embeds them.

#include "book_set.h"

#include <sys/stat.h>

#include "blocks.h"
#include "cp1252.h"
#include "digest.h"
#include "files.h"
#include "messages.h"

using blocks::Format;

std::string CaptionFault(const std::string& path) {
  std::string bytes, error;
  if (!blocks::ReadFile(path, bytes, error)) return error;
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  if (bytes.empty()) return path + ": the caption is empty";
  if (bytes.find_first_of("\r\n") != std::string::npos) {
    return path + ": the caption must be one line";
  }
  for (size_t i = 0; i < bytes.size(); i++) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x20 || b == 0x7F) {
      return Format(
          "%s: the caption holds the control character 0x%02X at byte %zu; a caption "
          "is one line of plain text",
          path.c_str(), b, i + 1);
    }
  }
  if (bytes.size() > blocks::kCaptionLimit) {
    return Format("%s: the caption has %zu bytes, more than the %zu a window's title bar shows",
                  path.c_str(), bytes.size(), blocks::kCaptionLimit);
  }
  // Windows-1252 text that is also well-formed UTF-8 with a character beyond
  // ASCII is next to impossible ("Ã¼" for "ü"): such a file was written in
  // UTF-8 and would show garbled.
  bool wide = false, wellFormed = true;
  for (size_t i = 0; i < bytes.size() && wellFormed;) {
    const size_t at = i;
    const char32_t c = blocks::NextUtf8(bytes, i);
    wide = wide || i - at > 1;
    wellFormed = c != 0xFFFD || i - at == 3;
  }
  if (wide && wellFormed) {
    std::string cp1252;
    const size_t lost = blocks::Utf8ToCp1252(bytes, cp1252);
    return Format(
        "%s: the caption is UTF-8, but the program shows it as Windows-1252 (\"%s\" would read "
        "\"%s\"); write it in Windows-1252, e.g. iconv -f UTF-8 -t WINDOWS-1252%s, or let "
        "bookindex write it",
        path.c_str(), bytes.c_str(), blocks::Cp1252ToUtf8(bytes).c_str(),
        lost > 0 ? Format(" (%zu characters have no Windows-1252 form)", lost).c_str() : "");
  }
  return "";
}

std::string SetFault(const std::string& digest, const std::vector<SetMember>& members,
                     std::string& note) {
  const size_t slash = digest.rfind('/');
  const std::string aside = digest.substr(0, slash + 1) + "." +
                            digest.substr(slash == std::string::npos ? 0 : slash + 1) + ".old";
  const char* const mends = "a new run of bookindex on that folder mends it";
  struct stat st;
  if (::stat(digest.c_str(), &st) != 0) {
    if (::lstat(aside.c_str(), &st) == 0) {
      std::string missing;
      for (const SetMember& m : members) {
        if (::stat(m.path.c_str(), &st) != 0) missing += ", " + m.path + " is missing";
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
  std::string text, error;
  std::vector<blocks::DigestEntry> entries;
  if (!blocks::ReadFile(digest, text, error)) return error;
  if (!blocks::ParseDigest(text, entries, error)) return digest + ": " + error + "; " + mends;
  std::string faults;
  for (const SetMember& m : members) {
    const blocks::DigestEntry* entry = nullptr;
    for (const blocks::DigestEntry& e : entries) {
      if (e.name == m.name) entry = &e;
    }
    std::string bytes, readError;
    std::string fault;
    if (entry == nullptr) {
      fault = Format("%s is not in the digest", m.name);
    } else if (::stat(m.path.c_str(), &st) != 0) {
      fault = m.path + " is missing";
    } else if (!blocks::ReadFile(m.path, bytes, readError)) {
      fault = readError;
    } else if (blocks::Sha256Hex(bytes.data(), bytes.size()) != entry->hex) {
      fault = m.path + " differs from its digest";
    }
    if (!fault.empty()) faults += (faults.empty() ? "" : ", ") + fault;
  }
  if (faults.empty()) return "";
  return Format(
      "%s: the book's files are not the set this digest names: %s (changed since bookindex "
      "wrote them, or left so by a run stopped while it replaced them); %s",
      digest.c_str(), faults.c_str(), mends);
}

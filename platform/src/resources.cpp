// The program image: one module whose resources are the entries of the
// compiled resource file linked into the executable. The file is a run of
// entries, each a header (data size, header size, type, name, flags,
// language, versions) and the data, every entry 32-bit aligned.

#include <cctype>
#include <cstdlib>

#include "stand_in.h"

struct HINSTANCE__ {
  int unused;
};

namespace {

HINSTANCE__ theModule;
// Any other module asked for by name: loaded, but holding none of our resources.
HINSTANCE__ otherModule;

/* ---------------------------------------------------- reading the file */

DWORD Read32(const unsigned char* p) {
  return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

WORD Read16(const unsigned char* p) { return WORD(p[0] | p[1] << 8); }

// Reads a type or name field at pos (an ordinal after 0xFFFF, or a UTF-16
// string), bounded by end. Advances pos; false when the field runs past end.
bool ReadId(const unsigned char* base, size_t end, size_t& pos, WORD& id, std::string& text) {
  if (pos + 2 > end) return false;
  if (Read16(base + pos) == 0xFFFF) {
    if (pos + 4 > end) return false;
    id = Read16(base + pos + 2);
    pos += 4;
    return true;
  }
  for (;;) {
    if (pos + 2 > end) return false;
    WORD unit = Read16(base + pos);
    pos += 2;
    if (unit == 0) return true;
    text += char(std::toupper(static_cast<unsigned char>(ByteOfUnit(unit))));
  }
}

// Parses the whole file once; a malformed entry ends the list there.
const std::vector<HRSRC__>& Entries() {
  static std::vector<HRSRC__> entries;
  static bool parsed = false;
  if (parsed) return entries;
  parsed = true;
  const unsigned char* base = moduleResources;
  size_t size = moduleResourcesSize;
  size_t pos = 0;
  while (pos + 8 <= size) {
    DWORD dataSize = Read32(base + pos);
    DWORD headerSize = Read32(base + pos + 4);
    if (headerSize < 8 || headerSize > size - pos || dataSize > size - pos - headerSize) break;
    size_t headerEnd = pos + headerSize;
    size_t field = pos + 8;
    HRSRC__ entry;
    if (!ReadId(base, headerEnd, field, entry.typeId, entry.typeName)) break;
    if (!ReadId(base, headerEnd, field, entry.nameId, entry.nameText)) break;
    field = (field + 3) & ~size_t(3);
    if (field + 16 > headerEnd) break;  // flags, language, versions, characteristics
    entry.data = base + headerEnd;
    entry.size = dataSize;
    // The file opens with an empty entry of type 0, which names nothing.
    if (entry.typeId != 0 || !entry.typeName.empty()) entries.push_back(entry);
    pos = (headerEnd + dataSize + 3) & ~size_t(3);
  }
  return entries;
}

// Whether a type or name argument (an integer resource or a string, which
// may be "#123") names the given field.
bool Matches(LPCSTR wanted, WORD id, const std::string& text) {
  if (IS_INTRESOURCE(wanted)) return id != 0 && id == WORD(UINT_PTR(wanted));
  if (wanted[0] == '#') return id != 0 && id == std::strtoul(wanted + 1, nullptr, 10);
  if (id != 0) return false;
  std::string upper;
  for (const char* p = wanted; *p != 0; p++) upper += char(std::toupper((unsigned char)*p));
  return upper == text;
}

bool IsOurModule(HMODULE module) { return module == nullptr || module == &theModule; }

}  // namespace

/* --------------------------------------------------------- operations */

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  return moduleName == nullptr ? &theModule : &otherModule;
}

// The first entry of that type and name, whatever its language.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!IsOurModule(module) || name == nullptr || type == nullptr) return nullptr;
  for (const HRSRC__& entry : Entries()) {
    if (Matches(type, entry.typeId, entry.typeName) &&
        Matches(name, entry.nameId, entry.nameText)) {
      return const_cast<HRSRC>(&entry);
    }
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!IsOurModule(module) || resource == nullptr) return nullptr;
  return const_cast<unsigned char*>(resource->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

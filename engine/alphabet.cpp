// The 43-character search alphabet and the one mapping from text to codes.

#include "engine.h"

const char SearchAlphabet[kAlphabetSize + 1] =
    "-/a\xE4"
    "bcdefghijklmno\xF6"
    "pqrs\xDF"
    "tu\xFC"
    "vwxyz'0123456789";

// Code of every byte, with A-Z, Ä, Ö, Ü folded into the codes of their lower
// case forms; 0 where a byte is not in the alphabet. Derived from
// SearchAlphabet; a test walks all 256 bytes against it.
static const unsigned char kCodeOf[256] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0x00..0x0F */
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0x10..0x1F */
    0,  0,  0,  0,  0,  0,  0,  33, 0,  0,  0,  0,  0,  1,  0,  2,  /* 0x20..0x2F  ' - / */
    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 0,  0,  0,  0,  0,  0,  /* 0x30..0x3F  0-9 */
    0,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, /* 0x40..0x4F  A-O */
    20, 21, 22, 23, 25, 26, 28, 29, 30, 31, 32, 0,  0,  0,  0,  0,  /* 0x50..0x5F  P-Z */
    0,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, /* 0x60..0x6F  a-o */
    20, 21, 22, 23, 25, 26, 28, 29, 30, 31, 32, 0,  0,  0,  0,  0,  /* 0x70..0x7F  p-z */
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0x80..0x8F */
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0x90..0x9F */
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0xA0..0xAF */
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0xB0..0xBF */
    0,  0,  0,  0,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0xC0..0xCF  Ä */
    0,  0,  0,  0,  0,  0,  19, 0,  0,  0,  0,  0,  27, 0,  0,  24, /* 0xD0..0xDF  Ö Ü ß */
    0,  0,  0,  0,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  /* 0xE0..0xEF  ä */
    0,  0,  0,  0,  0,  0,  19, 0,  0,  0,  0,  0,  27, 0,  0,  0,  /* 0xF0..0xFF  ö ü */
};

unsigned char CharCode(unsigned char byte) { return kCodeOf[byte]; }

bool NormalizeTerm(char* text) {
  unsigned char* p = reinterpret_cast<unsigned char*>(text);
  for (; *p != 0; p++) {
    unsigned char code = kCodeOf[*p];
    // Every byte that folds has a code, so the rejected byte stays as typed,
    // which is its folded form.
    if (code == 0) return false;
    *p = code;
  }
  return true;
}

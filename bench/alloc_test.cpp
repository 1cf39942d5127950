// A keystroke allocates nothing: every allocation made while the dialog
// handles typing is counted, except those made inside the platform's own
// calls (the stand-in's list boxes keep their lines in strings, as USER32
// keeps them in its heap), and the count must stay 0.
//
// malloc and its kin are replaced for the whole program; the platform calls
// the handlers make are wrapped by the linker (--wrap), so the hooks know
// when they run inside the platform. The dialog procedure is entered through
// a wrapper that says the program's code runs again.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_books.h"
#include "dialog_driver.h"
#include "resource.h"
#include "window.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

bool counting = false;
int platformDepth = 0;  // > 0 while a platform call runs
long programAllocations = 0;
long platformAllocations = 0;

void Note() {
  if (!counting) return;
  if (platformDepth > 0) {
    platformAllocations++;
  } else {
    programAllocations++;
  }
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  Note();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Note();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Note();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, size_t alignment, size_t size) {
  Note();
  *p = __libc_memalign(alignment, size);
  return *p ? 0 : 12;  // ENOMEM
}

// The platform calls of the window code.
#define WRAP(ret, name, params, args) \
  ret __real_##name params;           \
  ret __wrap_##name params {          \
    platformDepth++;                  \
    ret result = __real_##name args;  \
    platformDepth--;                  \
    return result;                    \
  }
WRAP(LRESULT, SendMessageA, (HWND w, UINT m, WPARAM a, LPARAM b), (w, m, a, b))
WRAP(HWND, GetDlgItem, (HWND d, int id), (d, id))
WRAP(HDC, GetDC, (HWND w), (w))
WRAP(int, ReleaseDC, (HWND w, HDC dc), (w, dc))
WRAP(BOOL, GetTextExtentPoint32A, (HDC dc, LPCSTR text, int length, LPSIZE size),
     (dc, text, length, size))
#undef WRAP
}

namespace {

// The program's code runs again inside the dialog procedure, whichever
// platform call delivered the message.
INT_PTR CALLBACK CountedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  int depth = platformDepth;
  platformDepth = 0;
  INT_PTR result = SearchDialogProc(dialog, message, wParam, lParam);
  platformDepth = depth;
  return result;
}

class KeystrokeHeapTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(bench::MakeSyntheticBook(book_, error)) << error;
    terms_ = bench::ChooseTerms(book_);
    support::StartEngine();
    ASSERT_TRUE(dialog_.Open(CountedDialogProc));
  }
  void TearDown() override { counting = false; }
  void Count() {
    programAllocations = platformAllocations = 0;
    counting = true;
  }

  bench::Book book_;
  bench::Terms terms_;
  support::SearchDialog dialog_;
};

TEST_F(KeystrokeHeapTest, TheHooksSeeAnAllocationOfTheProgram) {
  // Kept in volatile places, so that the compiler cannot leave them out.
  static void* volatile p;
  static int* volatile q;
  Count();
  p = std::malloc(24);
  q = new int(5);
  counting = false;
  std::free(p);
  delete q;
  EXPECT_EQ(programAllocations, 2);
}

TEST_F(KeystrokeHeapTest, KeystrokesAllocateNothingOutsideThePlatform) {
  // Each kind of keystroke once beforehand, so that the lists have had
  // their lines once; then all of them counted.
  // The texts are made before counting starts.
  const std::string t1 = terms_.star2Full, t2 = terms_.partners[0], t3 = terms_.partners[1];
  const struct {
    int id;
    std::string text;
  } keystrokes[] = {
      {IDC_DISTANCE, "0"},
      {IDC_TERM2, t2},
      {IDC_TERM3, t3},
      {IDC_TERM1, t1},
      {IDC_TERM1, "e"},
      {IDC_TERM1, "*xq"},
      {IDC_TERM1, "k\xFC r"},
      {IDC_TERM1, ""},
      {IDC_DISTANCE, "99"},
      {IDC_TERM1, t1},
      {IDC_TERM2, terms_.prefix2},
  };
  for (const auto& k : keystrokes) dialog_.Type(k.id, k.text);
  Count();
  for (const auto& k : keystrokes) dialog_.Type(k.id, k.text);
  counting = false;
  EXPECT_EQ(programAllocations, 0) << "allocations made by the handlers or the engine";
  // The keystrokes did their work: the last ones left full lists.
  EXPECT_EQ(dialog_.LineCount(IDC_HITS1), 100);
  EXPECT_GT(dialog_.LineCount(IDC_RESULTS), 0);
  std::printf("platform allocations during the keystrokes: %ld\n", platformAllocations);
}

}  // namespace

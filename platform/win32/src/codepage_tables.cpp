/*
 * Finds a page's generated tables by linear search on its number; null without a match.
 */
#include "codepage_tables.h"

namespace win32::codepage {

const CodePageTable* findTable(UINT codePage) {
  for (std::size_t i = 0; i < kCodePageTableCount; ++i) {
    if (kCodePageTables[i].codePage == codePage) return &kCodePageTables[i];
  }
  return nullptr;
}

}  // namespace win32::codepage

// The page table (head offset 8), the shared string pool behind it and the
// pages: each page record with its field records kept inside one 32 KB page,
// followed by its title and its text blocks.
#pragma once

#include <vector>

#include "Image.h"
#include "ProjectPages.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// A field record the page writer placed, for the recipe writers and the
// read messages' marks: what they need of the project's record is read while
// it is written.
struct WrittenField {
    WORD page;                // page index
    WORD item;                // position in the page's record table + 1
    DWORD record;             // image offset of the record
    const BYTE* projectField; // the project's 111-byte record
    bool topLevel;            // a field of the page's own table, not a sub-field
    bool recipeTransfer;      // the field's recipe transfer mark, read while it was written
    BYTE listFlags;           // the field's list flags
    FieldReadFacts read;      // what the marks read of it
};

// The fields the current pass wrote, in page and record order.
const std::vector<WrittenField>& WrittenFields();

// The pass step: table, string pool and pages. A page of 32 KB or more is
// reported (the page error) and ends the pass with an overflow.
DWORD WritePageTable(sPROJECT& project, Image& image, DWORD cursor);

// One page at `cursor` (moved to its final start); the offset after its
// title and text blocks, or -1 when its records reach 32 KB.
LONG WritePage(sPROJECT& project, WORD pageIndex, Image& image, DWORD& cursor);

// The far pointer target of an earlier page whose text blocks equal this
// page's, or 0.
DWORD FindSharedPageTexts(const sPROJECT& project, WORD pageIndex);

}  // namespace saveget

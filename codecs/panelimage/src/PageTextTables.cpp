/*
 * Writes one table of far pointers per text kind, a four-byte head followed by three bytes for
 * each page, and puts the text blocks behind it. Both entry points share one writer. Kind 1 has to
 * run before kind 2 in a pass, because it sets the pass flag that kind 2 tests.
 */
#include "PageTextTables.h"

#include <vector>

#include "ImageTexts.h"
#include "PassState.h"
#include "ProjectFields.h"

namespace saveget {
namespace {

constexpr DWORD kTableHead = 4;

DWORD writeTable(int kind, sPROJECT& project, Image& image, DWORD cursor) {
    const WORD pages = project.pageCount;
    std::vector<std::vector<BYTE>> texts(pages);
    bool any = false;
    for (WORD p = 0; p < pages; ++p) {
        texts[p] = PageTextBlockBytes(kind, project, p);
        any = any || !texts[p].empty();
    }
    // The unchanged cursor is how WritePageTextsKind1 learns that no table was written.
    if (!any) return cursor;
    DWORD start = cursor, end = cursor + kTableHead + 3u * pages;
    image.at(start, end - start);
    image.KeepInPage(start, end);
    // Done after KeepInPage, which may have moved the table. A page without text, or whose block
    // fails to encode, keeps this zero pointer.
    for (DWORD i = start; i < end; ++i) image.put8(i, 0);
    CurrentPass().elementStart = start;
    std::vector<DWORD> placed(pages, 0);
    DWORD next = end;
    for (WORD p = 0; p < pages; ++p) {
        if (texts[p].empty()) continue;
        // Stops at the first earlier page with equal text, so a block is stored once and later
        // pages point to it.
        for (WORD q = 0; q < p && !placed[p]; ++q)
            if (placed[q] && texts[q] == texts[p]) placed[p] = placed[q];
        if (!placed[p]) {
            DWORD at = next, blockEnd = next;
            if (!EncodePageTextBlock(kind, project, p, image, at, blockEnd, true)) continue;
            image.CheckImageLimit(blockEnd);
            placed[p] = at;
            next = blockEnd;
        }
        image.putFarPtr(start + kTableHead + 3u * p, placed[p]);
    }
    return next;
}

}  // namespace

DWORD WritePageTextsKind1(sPROJECT& project, Image& image, DWORD cursor) {
    const DWORD end = writeTable(1, project, image, cursor);
    CurrentPass().pageTextsKind1 = end > cursor;
    return end;
}

DWORD WritePageTextsKind2(sPROJECT& project, Image& image, DWORD cursor) {
    if (!(projectByte(project, project::kColourProject) & 1) || !CurrentPass().pageTextsKind1) return cursor;
    return writeTable(2, project, image, cursor);
}

}  // namespace saveget

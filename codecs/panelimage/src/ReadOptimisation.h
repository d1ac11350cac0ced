// The optimised read messages of the image: per page, and for the data that
// belongs to no page, a list of controller read requests that each cover
// several fields. The controller plug-ins decide which addresses may share a
// request; the element hangs off head bytes 10-12, and the field records and
// reference entries name the message that reads them.
#pragma once

#include <span>
#include <vector>

#include "Image.h"
#include "ProjectPages.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "uPLCSETUP.h"
#include "win32/module.h"
#include "win32/types.h"

namespace saveget {

// Every list of the image together holds at most this many messages.
inline constexpr DWORD kMaxOptimisedMessages = 2000;
// The list page number of the data outside the pages.
inline constexpr int kOutsidePages = -1;

// Writes the element at `cursor` and its far pointer at head bytes 10-12;
// the offset after it, or `cursor` when the project has no pages.
// `written` holds, by page, the field candidates the page writer noted while
// it wrote the pages; a page beyond it has only its references read.
DWORD BuildReadOptimisation(sPROJECT& project, Image& image, DWORD cursor,
                            std::span<const std::vector<FieldReadFacts>> written);

// The 1-based message of the list of `page` (or kOutsidePages) that reads the
// field at `address` (its controller form), with the field's byte offset in
// it; 0 when none does, the field is not optimised, or the plug-in lacks an
// export the lookup needs.
WORD FindOptimisedMessage(Image& image, int page, BYTE* address, uPLCSETUP& setup, tagFIELDREC& field, DWORD& offset,
                          HMODULE module);

// The message and offset of a project field whose controller address the
// plug-in of its node converts; 0 and 0 when it has none.
struct OptimisedPlace {
    BYTE message = 0;
    BYTE offset = 0;
};
OptimisedPlace OptimisedPlaceOf(sPROJECT& project, Image& image, int page, tagFIELDREC& field);

// Gives every written data field record the number of the message that reads it.
void MarkOptimisedFieldRecords(sPROJECT& project, Image& image);

}  // namespace saveget

// The value-text folder of a field record (offset 30) as the message and
// graphics kinds write and read it: runs of consecutive values that share
// one pooled text (a message, or an image name), each run holding one
// reference in the project's string pool.
#pragma once

#include <span>
#include <vector>

#include "sFOLDER.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

namespace model {

inline constexpr WORD kFolderKindMessages = 0;
inline constexpr WORD kFolderKindGraphics = 3;

// Whether each entry of a folder of this kind holds a use of its pooled
// text (message and graphics folders).
bool FolderHoldsTextUses(WORD kind);
// Whether an entry's identifier names a pooled text: 0 and 0xFFFF name none.
bool NamesPooledText(WORD text);

// One text identifier per value from `first` on, each holding one pool
// reference. Equal neighbours merge into one run (the extra reference is
// released). The folder gets a new zero-filled block; when none can be had
// every reference is released and the folder is left with count 0 and no
// block. False in that case.
PAVIMOMODEL_EXPORT bool StoreValueRuns(sFOLDER& folder, LONG first, std::span<const WORD> ids, WORD kind,
                                       sPROJECT* project);

// The pooled text identifier of the first run that holds the value; 0 when
// none does or the folder's block cannot be read.
WORD FindValueText(const sFOLDER& folder, LONG value);

// The values a folder of the record spans, from its minimum: at most
// kMaxMessageRange, none when the maximum lies below the minimum.
int ValueCount(const tagFIELDREC& record);

// Releases the value-text folders of a record and of its extra records with
// their pooled texts (message and graphics folders), leaving them empty.
PAVIMOMODEL_EXPORT void ReleaseValueTextFolders(tagFIELDREC& record, sPROJECT* project);
// The current document's project image; null without one.
PAVIMOMODEL_EXPORT sPROJECT* CurrentProjectImage();

// Forgets the folders of a record and its extra records without releasing
// anything (they were copied from a record that owns them).
PAVIMOMODEL_EXPORT void ClearValueTextFolders(tagFIELDREC& record);

// A copy of one value-text folder in a block of its own, holding one more
// use of every pooled text that the release above gives back, so that the
// copy and the original can be released apart. The descriptor's other bytes
// are not touched. False, and no block, when the copy cannot be made.
bool CopyValueTextFolder(sFOLDER& copy, const sFOLDER& original, sPROJECT* project);
// Releases one folder as ReleaseValueTextFolders does, leaving it empty.
void ReleaseValueTextFolder(sFOLDER& folder, sPROJECT* project);

}  // namespace model

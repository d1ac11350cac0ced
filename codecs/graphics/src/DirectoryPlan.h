// Which pictures get a directory entry, in which order, and the language
// table that lets the panel pick each extra language's own version.
//
// Every slot that the counts and the language table count (a picture of the
// second picture table, a language-0 picture, an alarm icon) gets an entry,
// an all-zero one when its picture is missing; an extra language's missing
// own version gets none, and its table entries point at language 0's picture.
#pragma once

#include <cstddef>
#include <vector>

#include "PictureWriter.h"
#include "ProjectPictures.h"

namespace xsg {

struct DirectoryPlan {
    std::size_t fixedSlots = 0;            // N1 (kinds 0, 2); 0 for table files
    std::size_t slotsPerLanguage = 0;      // C (icons: the icon count)
    unsigned languages = 1;                // L
    std::vector<CellPicture> entries;      // in directory order
    std::vector<HGLOBAL> everySlot;        // also the slots without an entry
    std::vector<DWORD> languageTable;      // (slots per list) per extra language
};

// Kinds 0 and 2: the second picture table, then each language's pictures.
DirectoryPlan planPictureFile(const sPROJECT& project);
// The TrueType bitmap file: each language's bitmaps.
DirectoryPlan planTrueTypeFile(const LanguageLists& lists, unsigned languages);
// The alarm icon file: the icons, common to every language.
DirectoryPlan planIconFile(const std::vector<PictureSlot>& icons, unsigned languages);

}  // namespace xsg

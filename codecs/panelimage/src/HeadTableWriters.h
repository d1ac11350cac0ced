// The small tables of the image head: passwords, the password timeout, the
// 256-entry message table with its texts, the user character definitions, the
// two byte strings and the text list. Writers take (project, image, cursor)
// and return the offset after their element, or the cursor when they wrote
// nothing.
#pragma once

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kMessageEntries = 256;
inline constexpr DWORD kMessageEntrySize = 5;

DWORD WritePasswordTable(sPROJECT& project, Image& image, DWORD cursor);
DWORD WritePasswordTimeout(sPROJECT& project, Image& image, DWORD cursor);
// Remembers where the table lies for WriteMessageTexts.
DWORD WriteMessageTable(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteMessageTexts(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteCharacterDefinitions(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteByteStrings(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteTextList(sPROJECT& project, Image& image, DWORD cursor);
// One record of the text list at `cursor`, kept inside one page; its start
// comes back in `start`.
DWORD WriteTextListRecord(sPROJECT& project, Image& image, DWORD cursor, const BYTE* source, DWORD& start);

}  // namespace saveget

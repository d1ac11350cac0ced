// The shared string pool of the image: every project string that pages,
// fields and controller records name is written once behind the page table,
// and later writers store its offset instead of a copy. Also the two shared
// file names that several elements point to.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// Forgets the strings and file names of an earlier pass.
void ResetStringPool();
// Frees the pass's table of string offsets (every exit of the pass calls it).
void FreeStringPool();

// The zero-ended text of project string `number`, at most `cap` characters
// (cut where a character ends); just the terminator for a free entry.
std::vector<char> CappedProjectText(sPROJECT& project, WORD number, DWORD cap);
// The same translated for the panel when the pass was given a text
// translation table.
std::vector<char> TranslatedProjectText(sPROJECT& project, WORD number, DWORD cap);

// Writes the zero-ended `text` in its image form at `cursor`, kept inside one
// page, and moves `cursor` past it; its start, or kNoImageText when no form
// could be built (with `emptyForm` an empty text is written instead).
inline constexpr DWORD kNoImageText = 0xFFFFFFFF;
DWORD PlaceImageText(sPROJECT& project, Image& image, DWORD& cursor, const std::vector<char>& text, BYTE& allEmpty,
                     bool emptyForm);

// Writes the pool at `cursor` and moves it past the strings; -1 when the
// project has nothing to put there.
LONG WriteStringPool(sPROJECT& project, Image& image, DWORD& cursor);
// The project's field tables as the pool's walk over the pages found them,
// for the page writer of the same pass: by page its fields, and for each of
// them its sub-fields (empty for a field that is not grouped), in page order.
struct WalkedFieldTables {
    std::vector<std::span<BYTE>> pageFields;
    std::vector<std::size_t> firstField;  // by page: its first field's index in subFields
    std::vector<std::span<BYTE>> subFields;
};
// Null unless the last WriteStringPool walked the pages; nothing may change
// the project's field tables between that walk and the use of these.
const WalkedFieldTables* WalkedFields();

// The offset where string `number` was written, or -1.
LONG StringPoolOffset(WORD number);

enum class SharedFile { AlarmIcons, Graphics };
// The offset of the shared file name, written at `cursor` (moved past it) the
// first time a pass asks for it.
DWORD SharedFileNameOffset(Image& image, DWORD& cursor, SharedFile file);
// The pass step that places both file names.
DWORD WriteSharedFileNames(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget

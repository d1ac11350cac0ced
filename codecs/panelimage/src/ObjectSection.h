// The object section of page-object directories of version 3 and up: the
// head with the pointer tables of the pages and special pages, the
// field-reference table, the font table and the extension block with the
// internal variable list; in one pass, or with every table first (extended
// memory, where only the tables must lie in base memory).
#pragma once

#include <functional>
#include <span>

#include "FieldReferenceTable.h"
#include "Image.h"
#include "ObjectDirectory.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The counters the object writers share while the section is written.
struct ObjectWriterCounters {
    WORD pictureBase = 1;  // added to every picture index a record stores
    WORD sequence = 1;     // the next free object sequence number
    WORD currentPage = 0;  // page index + 1 while a page's objects are written
    WORD listPage = 0;     // the page index of the list being written
    bool monochrome = false;
    bool characterCells = false;  // a version 3 directory: its objects' positions are recorded
};
ObjectWriterCounters& ObjectCounters();

// Writes one packed object record at `start`, which it may move to the next
// page; false when the kind has no record layout (the object is left out).
using ObjectRecordWriter = std::function<bool(sPROJECT&, std::span<BYTE> object, Image&, DWORD& start, DWORD& end)>;

struct ObjectSectionInput {
    ObjectRecordWriter writeRecord;
    ReadMessageLookup lookup;
    const BYTE* identity = nullptr;       // 3 bytes, or null
    const BYTE* identityValue = nullptr;  // 4 bytes, or null
};

inline constexpr DWORD kObjectSectionHeadFixed = 49;

DWORD ExtensionEntryCount(BYTE level);
// Gives every entry of the project's object position list that names
// `objectNumber` the image position `position`.
void RecordObjectPosition(sPROJECT& project, DWORD objectNumber, DWORD position);
// 0 when the directory has no internal variable list.
DWORD InternalVariableListSize(sPROJECT& project);
DWORD WriteInternalVariableList(sPROJECT& project, Image& image, DWORD position);

// Writes the objects of `list` behind its pointer table at `table` (whose
// 2 + 3 * count bytes the caller reserved); the cursor after them.
DWORD WriteObjectList(sPROJECT& project, const ObjectListHead& list, Image& image, DWORD table, DWORD cursor,
                      const ObjectSectionInput& input);

// The one-pass order; `cursor` receives the head's start after any page
// move. The offset after the section.
DWORD WriteObjectSection(sPROJECT& project, Image& image, DWORD& cursor, const ObjectSectionInput& input);
// The two-pass order: every table before every record. `reportedSize`
// receives the offset after the last table; the pass ends when that lies
// beyond `baseLimit`.
DWORD WriteObjectSectionSplit(sPROJECT& project, Image& image, DWORD& cursor, const ObjectSectionInput& input,
                              DWORD baseLimit, DWORD& reportedSize);

// The pass's element of directory slot 90: the section of a version 3 or 4
// directory, in the order of the pass's memory mode, with the records of
// character-cell (3) or graphic (4) panels. Nothing (at most `cursor`) for
// older versions.
DWORD WriteObjectSectionElement(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget

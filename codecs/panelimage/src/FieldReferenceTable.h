// The field-reference table of the object section: the controller side of
// every field reference of every touch object, one entry each, in the order
// in which the section lists the objects. Upload reads the entries back in
// the same order.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "Image.h"
#include "ImageView.h"
#include "ObjectDirectory.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kFieldReferenceChunk = 0x8000;
// Page indexes of the lists that are not a page's.
inline constexpr int kGlobalListPage = -1;
inline constexpr int kEighthGlobalListPage = -2;

// 20 bytes, 24 when the run writes long controller addresses.
DWORD FieldReferenceEntrySize();
// The table's bytes behind its count for `entries` entries of `entrySize`.
DWORD FieldReferenceTableSize(DWORD entries, DWORD entrySize);
DWORD FieldReferenceTableSize(sPROJECT& project);

// The place of each entry from the table start: no entry crosses a 32 KB
// chunk; one that would starts the next chunk.
class FieldReferenceCursor {
public:
    explicit FieldReferenceCursor(DWORD entrySize) : entrySize_(entrySize) {}
    DWORD next();
    DWORD entrySize() const { return entrySize_; }

private:
    DWORD entrySize_;
    DWORD position_ = 2;
    DWORD inChunk_ = 2;
};

// One field reference of a touch object; a trend buffer's history copy of
// its field carries fixed type bytes.
struct ObjectFieldReference {
    tagFIELDREC* field;
    bool historyCopy = false;
};
std::vector<ObjectFieldReference> ObjectFieldReferences(std::span<BYTE> object);
DWORD CountObjectFieldReferences(const ObjectListHead& list);
DWORD CountFieldReferences(sPROJECT& project);

// The read-optimisation message of a reference and its byte offset in it;
// the lookup is asked for a page number, or kEighthGlobalListPage for the
// global messages. Without a lookup both bytes stay 0.
struct ReadMessagePlace {
    BYTE message = 0;
    BYTE offset = 0;
};
using ReadMessageLookup = std::function<ReadMessagePlace(sPROJECT&, const tagFIELDREC&, int page)>;

// One entry at the cursor's next place from `table`.
void WriteFieldReferenceEntry(sPROJECT& project, tagFIELDREC& field, Image& image, DWORD table,
                              FieldReferenceCursor& cursor, int page, const ReadMessageLookup& lookup,
                              bool historyCopy = false);
// The whole table at `table`: its count, then the lists in section order
// (the extra list first in extended memory, last otherwise).
void WriteFieldReferenceTable(sPROJECT& project, Image& image, DWORD table, const ReadMessageLookup& lookup,
                              bool extendedMemory);

// A page object's flag byte (bit 0 bound, bit 1 bound to a panel variable)
// and the field record it is bound to.
inline constexpr std::size_t kObjectFlagsAt = 52;
inline constexpr std::size_t kBindingFieldAt = 53;

// The binding table: one entry per page object bound to controller data.
// 17 bytes, 21 when the run writes long controller addresses.
DWORD BindingEntrySize();
// The entry of `object` (a page object record) at `position` for the page
// `page` of its list; the position after it.
DWORD WriteBindingEntry(sPROJECT& project, BYTE* object, Image& image, DWORD position, WORD page,
                        const ReadMessageLookup& lookup);
// Upload: entry `binding` (from 1) of the table at `table` into `field`;
// 1 rebuilt, 0 not.
int ReadBindingEntry(sPROJECT& project, tagFIELDREC& field, DWORD binding, const ImageView& image, DWORD table);

// The binding field records of the page objects of page `page` that get a
// binding entry, in list order.
WORD CountBoundObjectReferences(sPROJECT& project, WORD page);
// Stores their addresses from out[first] on, never past `out`; the index
// after the last one stored.
DWORD CollectBoundObjectReferences(sPROJECT& project, WORD page, std::span<const BYTE*> out, DWORD first);

// Upload: the entries of a table in order, never past its count or the image.
class FieldReferenceReader {
public:
    FieldReferenceReader(sPROJECT& project, const ImageView& image, DWORD table);
    // 0 rebuilt, 1 not (the field keeps its contents).
    int Read(tagFIELDREC& field);

private:
    sPROJECT& project_;
    ImageView image_;
    DWORD table_;
    DWORD remaining_;
    FieldReferenceCursor cursor_;
};

}  // namespace saveget

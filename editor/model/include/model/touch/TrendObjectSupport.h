// Helpers the trend buffers, trend windows, meters and generic command
// buttons share: the 50-byte font form of their archive blocks, reading a
// block whole, texts of packed records, field records without an address,
// and counting objects of a touch kind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tagFIELDREC.h"
#include "win32/types.h"

class CArchive;
class CRefField;
class CTagVector;
class CObDataChunk;
class CObDataChunkVector;

namespace model {

inline constexpr std::size_t kLogFontSize = 60;
inline constexpr std::size_t kLogFont16Size = 50;

void LogFontToArchive(const BYTE* logFont, BYTE* font16);
void LogFontFromArchive(const BYTE* font16, BYTE* logFont);

// How an archive block carries a field of a packed record.
enum class ArchiveCarry : BYTE {
    Same,     // the same bytes
    Integer,  // each element an integer of another width: its low bytes, zero-extended
    Fonts,    // each element a LOGFONT of the record, in the block's 50-byte font form
};

// A record field, the block field that carries it and how; `count` elements
// each for arrays carried element by element.
struct ArchivedField {
    std::size_t record, recordSize;
    std::size_t archive, archiveSize;
    ArchiveCarry carry;
    std::size_t count = 1;
};

// The elements of a row that carries a whole field: each font of a font
// array, else the field as one.
constexpr std::size_t ArchivedElements(ArchiveCarry carry, std::size_t recordSize) {
    return carry == ArchiveCarry::Fonts ? recordSize / kLogFontSize : 1;
}

// The widths of a row fit its carry.
constexpr bool FitsItsCarry(const ArchivedField& field) {
    if (field.count == 0 || field.recordSize % field.count != 0 || field.archiveSize % field.count != 0) return false;
    switch (field.carry) {
    case ArchiveCarry::Same: return field.recordSize == field.archiveSize;
    case ArchiveCarry::Integer: {
        const std::size_t from = field.recordSize / field.count, to = field.archiveSize / field.count;
        return from <= 4 && to <= 4;
    }
    case ArchiveCarry::Fonts:
        return field.recordSize == field.count * kLogFontSize && field.archiveSize == field.count * kLogFont16Size;
    }
    return false;
}

// One row from the record into the block, and back.
void StoreArchivedField(const ArchivedField& field, const void* record, void* block);
void LoadArchivedField(const ArchivedField& field, const void* block, void* record);

// Reads `size` bytes; an archive error when they are not all there.
void ReadArchiveBlock(CArchive& ar, void* block, std::size_t size);

// A heap text at an address that may lie unaligned in a packed record.
VADDR LoadAddress(const void* at);
void StoreAddress(void* at, VADDR value);
// A terminated copy of a heap text; 0 for none.
VADDR DuplicateHeapText(VADDR text);
bool IsEmptyHeapText(VADDR text);

// The 22-byte controller address of a field record is all zero.
bool HasNoAddress(const tagFIELDREC& field);

// Touch objects of a kind among the objects.
int CountTouchObjectsOfKind(const std::vector<CObDataChunk*>& objects, BYTE kind);
int CountTouchObjectsOfKind(const CObDataChunkVector& objects, BYTE kind);

// The controller plug-in's check of a field record's address, with the
// project's network kind; and, after a change of the controller setup, its
// revalidation when the driver asks for it.
void ValidateFieldAddress(tagFIELDREC& field, int flag);
void RevalidateFieldAddress(tagFIELDREC& field);

// Tag binding of a reference: its tag name found or added in the tag list
// and the number stored in its address (nothing without a name); or the
// tag database's name for its address bound the same way in the
// document's tag list.
void RegisterReferenceTag(CRefField& reference, CTagVector& tags);
void RebindReferenceTag(CRefField& reference);

// Shows a message of the data model's strings with one number filled in.
void ShowLimitMessage(UINT stringId, LONG value);

}  // namespace model

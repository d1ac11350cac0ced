// Reading the conditions of a packed field record: its reference roles, its
// block of extra records, the rule by which a stored record is taken when a
// page is built, and the copying and release of its heap parts.
#pragma once

#include <span>

#include "sFOLDER.h"
#include "sPAGEREC.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

struct sPROJECT;

namespace model {

// Field types (record offset 4).
inline constexpr WORD kFieldTypeDate = 0;
inline constexpr WORD kFieldTypeTime = 1;
inline constexpr WORD kFieldTypeValue = 2;
inline constexpr WORD kFieldTypeAttribute = 3;
inline constexpr WORD kFieldTypeRecipeMenu = 6;
inline constexpr WORD kFieldTypeImageValue = 7;

// Display kinds of a value field (record offset 6).
inline constexpr BYTE kDisplayNumeric = 0;
inline constexpr BYTE kDisplayMessage = 1;
inline constexpr BYTE kDisplayAscii = 2;
inline constexpr BYTE kDisplayBarHorizontal = 3;
inline constexpr BYTE kDisplayBarVertical = 4;
inline constexpr BYTE kDisplayGraphics = 5;
inline constexpr BYTE kDisplayTouchGraphics = 6;

// Value sources (record offset 95).
inline constexpr BYTE kSourceController = 0;
inline constexpr BYTE kSourcePanelVariable = 1;
inline constexpr BYTE kSourceRecipe = 2;

// Extra-record flags (offset 96) and the second flag byte (offset 110).
inline constexpr BYTE kExtraBlock = 0x01;
inline constexpr BYTE kExtraImageValue = 0x02;
inline constexpr BYTE kLeadingZeros = 0x10;

// Reference roles, at their fixed positions in a reference block.
enum class RefRole { Minimum = 0, Maximum = 1, A1 = 2, A2 = 3, B = 4 };
inline constexpr int kReferenceRecords = 5;

// A message-text folder spans at most this many values.
inline constexpr LONG kMaxMessageRange = 1024;

PAVIMOMODEL_EXPORT bool IsPlcAddressEmpty(const tagFIELDREC& record);
PAVIMOMODEL_EXPORT bool IsRoleInUse(const tagFIELDREC& record, RefRole role);
// Switches a role on (the low bit of its group) or off (both bits).
PAVIMOMODEL_EXPORT void SetRoleInUse(tagFIELDREC& record, RefRole role, bool on);
PAVIMOMODEL_EXPORT bool UsesReferences(const tagFIELDREC& record);
PAVIMOMODEL_EXPORT bool HasExtraRecords(const tagFIELDREC& record);
PAVIMOMODEL_EXPORT bool IsIndexed(const tagFIELDREC& record);
// A stored record is taken when it has an extra block, or announces none.
PAVIMOMODEL_EXPORT bool IsLoadableStoredRecord(const tagFIELDREC& record);

// The record's extra block as records; empty when the pointer names no
// block, limited to the records the block really holds.
PAVIMOMODEL_EXPORT std::span<tagFIELDREC> ExtraRecords(const tagFIELDREC& record);
// A heap copy of the record's extra block (count x 111 bytes), 0 when it has
// none or the block is shorter than the count.
VADDR DuplicateExtraBlock(const tagFIELDREC& record);

// The record's value-text and recipe folders as folder descriptors.
PAVIMOMODEL_EXPORT sFOLDER* ValueFolder(tagFIELDREC& record);
PAVIMOMODEL_EXPORT sFOLDER* RecipeFolder(tagFIELDREC& record);

// Frees the heap parts that the owner of a record owns: the extra block and
// the panel-variable name (pointers and count become 0), and the recipe
// folder's entries (released through the project's text table).
PAVIMOMODEL_EXPORT void FreeOwnedParts(tagFIELDREC& record, sPROJECT* project);

// Signed minimum, maximum and scaling words of the display format.
inline LONG FieldMinimum(const tagFIELDREC& r) { return static_cast<LONG>(r.display.minimum); }
inline LONG FieldMaximum(const tagFIELDREC& r) { return static_cast<LONG>(r.display.maximum); }

// Frees a page's block of stored field records with every record's heap
// parts; the page is left without fields.
void FreeFieldBlock(sPAGEREC& page, sPROJECT* project);

}  // namespace model

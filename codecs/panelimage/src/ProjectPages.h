// Bounds-checked access to the pages of the project image, their 111-byte
// field records, the sub-field tables and the value folders of a field.
#pragma once

#include <cstddef>
#include <span>

#include "ProjectFields.h"
#include "sFOLDER.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kFieldRecordSize = 111;
inline constexpr DWORD kPageRecordSize = 76;

// Asks for a field record's bytes ahead of their use. The passes over a large
// project's fields find them long gone from the cache; a record asked for a
// few records ahead arrives while the ones before it are worked on. Only a
// hint: nothing is read, and a record of the table that is gone costs nothing.
inline void PrefetchFieldRecord(const BYTE* record) {
    __builtin_prefetch(record);
    __builtin_prefetch(record + 64);
    __builtin_prefetch(record + kFieldRecordSize - 1);
}
// How many records ahead the passes ask.
inline constexpr std::size_t kPrefetchAhead = 8;

// The bytes of the field record (tagFIELDREC) that the image writers read.
namespace fieldbyte {
inline constexpr std::size_t kColumn = 0;
inline constexpr std::size_t kRow = 1;
inline constexpr std::size_t kSize1 = 2;
inline constexpr std::size_t kSize2 = 3;
inline constexpr std::size_t kType = 4;          // u16 field type word
inline constexpr std::size_t kDisplayKind = 6;   // the display format's type
inline constexpr std::size_t kFormat = 7;        // display flags: bit 2 signed, bit 5 scaling, bits 6-7 to the image
inline constexpr std::size_t kByte8 = 8;
inline constexpr std::size_t kNodeKind = 9;      // bit 0
inline constexpr std::size_t kMinimum = 10;
inline constexpr std::size_t kMaximum = 14;
inline constexpr std::size_t kNumerator = 18;
inline constexpr std::size_t kDenominator = 22;
inline constexpr std::size_t kOffset = 26;
inline constexpr std::size_t kListA = 30;        // sFOLDER: value texts or pictures
inline constexpr std::size_t kListB = 40;        // sFOLDER: second list, or the recipe values
inline constexpr std::size_t kAttribute = 62;
inline constexpr std::size_t kAddress = 63;
inline constexpr std::size_t kElementType = 64;
inline constexpr std::size_t kNodeWord = 85;
inline constexpr std::size_t kNodeFlags = 88;
inline constexpr std::size_t kSlave = 89;
inline constexpr std::size_t kVariableKind = 95; // 1 panel variable, 2 internal (recipe) variable
inline constexpr std::size_t kListFlags = 96;    // bit 0 grouped, bit 1 sub-field, bit pairs 2-3, 4-5, 6-7
inline constexpr std::size_t kSubCount = 97;
inline constexpr std::size_t kSubTable = 99;
inline constexpr std::size_t kRecipeTransfer = 103;
inline constexpr std::size_t kText = 104;
inline constexpr std::size_t kElementCount = 108;
inline constexpr std::size_t kExtensionFlags = 110;  // bit pairs 0-1, 2-3; bits 4-5 to image byte 3
}  // namespace fieldbyte

// The page records; empty when the project has none or they cannot be reached.
inline std::span<BYTE> ProjectPageRecords(const sPROJECT& project) {
    if (project.pageCount == 0) return {};
    return win32::resolve(project.pages, std::size_t{project.pageCount} * kPageRecordSize);
}

// `count` 111-byte records at `table`; empty when they cannot be reached.
inline std::span<BYTE> FieldRecordsAt(VADDR table, DWORD count) {
    if (count == 0 || table == 0) return {};
    return win32::resolve(table, std::size_t{count} * kFieldRecordSize);
}

inline std::span<BYTE> PageFields(const BYTE* page) {
    return FieldRecordsAt(readField<VADDR>(page, offsetof(sPAGEREC, fields)), readField<WORD>(page, offsetof(sPAGEREC, fieldCount)));
}

inline std::span<BYTE> SubFields(const BYTE* field) {
    if (!(field[fieldbyte::kListFlags] & 1)) return {};
    return FieldRecordsAt(readField<VADDR>(field, fieldbyte::kSubTable), readField<WORD>(field, fieldbyte::kSubCount));
}

// The parameter sets the page record gives a recipe page.
inline constexpr std::size_t kPageParameterSets = 60;
inline WORD PageParameterSets(const sPROJECT& project, WORD pageIndex) {
    const auto pages = ProjectPageRecords(project);
    if (pageIndex >= project.pageCount || pages.empty()) return 0;
    return readField<WORD>(pages.data() + std::size_t{pageIndex} * kPageRecordSize, kPageParameterSets);
}

// The entries of a value folder embedded at `at` of a field record.
inline std::span<const sFOLDERREC> FolderEntries(const BYTE* field, std::size_t at) {
    const WORD count = readField<WORD>(field, at);
    if (count == 0) return {};
    const auto bytes = win32::resolve(readField<HGLOBAL>(field, at + 2), std::size_t{count} * sizeof(sFOLDERREC));
    if (bytes.empty()) return {};
    return {reinterpret_cast<const sFOLDERREC*>(bytes.data()), count};
}

// The special sub-field flags: the bit pairs of both list flag bytes.
inline bool HasSpecialSubFields(const BYTE* field) {
    return (field[fieldbyte::kListFlags] & 0xFC) != 0 || (field[fieldbyte::kExtensionFlags] & 0x0F) != 0;
}
// Flag pair i (0-4) of a grouped field: which of the five special sub-fields are present.
inline BYTE SpecialPair(const BYTE* field, int i) {
    if (i < 3) return static_cast<BYTE>((field[fieldbyte::kListFlags] >> (2 + 2 * i)) & 3);
    return static_cast<BYTE>((field[fieldbyte::kExtensionFlags] >> (2 * (i - 3))) & 3);
}

// Data formats that never join an optimised read message.
inline constexpr BYTE kUnoptimisedFormatA = 0x60, kUnoptimisedFormatB = 0x61;

// What the read optimisation and the message marks read of a field record
// (or of a reference record of the same form) before they ask the record's
// plug-in: noted once, while the page writer has the record at hand, so that
// those later steps need not walk the project's records again.
struct FieldReadFacts {
    tagFIELDREC* field = nullptr;
    WORD node = 0;
    WORD slave = 0;
    // The panel reads it apart from every message: two data formats, and
    // every panel or internal variable.
    bool neverOptimised = false;
};

inline FieldReadFacts ReadFactsOf(const BYTE* record) {
    FieldReadFacts facts;
    facts.field = reinterpret_cast<tagFIELDREC*>(const_cast<BYTE*>(record));
    facts.node = readField<WORD>(record, field::kNodeNumber);
    facts.slave = readField<WORD>(record, field::kSlaveNumber);
    const BYTE format = record[fieldbyte::kDisplayKind];
    facts.neverOptimised =
        format == kUnoptimisedFormatA || format == kUnoptimisedFormatB || record[fieldbyte::kVariableKind] != 0;
    return facts;
}

}  // namespace saveget

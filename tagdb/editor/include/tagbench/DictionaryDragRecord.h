// The record a dragged dictionary or group travels in, under the clipboard
// format "Quen Tag Dictionary Worksapce", also between two running editors:
// 390 bytes, zero-filled, every text zero-terminated and cut to its field.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "tagbench_export.h"
#include "afx/CString.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct DictionaryDragRecord {
    char databasePath[260];
    char dictionary[64];
    char group[64];
    WORD kind;  // kDragDictionary or kDragGroup
};
#pragma pack(pop)
static_assert(sizeof(DictionaryDragRecord) == 390);
static_assert(offsetof(DictionaryDragRecord, dictionary) == 260);
static_assert(offsetof(DictionaryDragRecord, group) == 324);
static_assert(offsetof(DictionaryDragRecord, kind) == 388);

inline constexpr WORD kDragDictionary = 1;
inline constexpr WORD kDragGroup = 2;

// The record filled from the texts.
TAGBENCH_EXPORT DictionaryDragRecord MakeDragRecord(const CString& databasePath, const CString& dictionary,
                                                    const CString& group, WORD kind);
// The texts of a record that came from outside: none unless the bytes are
// exactly one record of a known kind; each text stops at its field's end
// even without its zero.
struct DragTexts {
    CString databasePath;
    CString dictionary;
    CString group;
    WORD kind = 0;
};
TAGBENCH_EXPORT std::optional<DragTexts> ReadDragRecord(std::span<const BYTE> bytes);

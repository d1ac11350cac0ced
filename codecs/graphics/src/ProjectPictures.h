// What the graphics files take from the project image: the character font,
// the picture tables, the per-language picture lists, the TrueType bitmap
// table and the alarm icon table. Every block is resolved with its size; a
// record that lies outside its block reads as an empty slot.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace xsg {

// Offsets in the project root's blocks.
inline constexpr std::size_t kPictureEntrySize = 31;     // picture table entries
inline constexpr std::size_t kEntryPictureAt = 9;
inline constexpr std::size_t kEntryWidthAt = 17;
inline constexpr std::size_t kEntryHeightAt = 19;
inline constexpr std::size_t kIconRecordSize = 25;

// The character font block: cell height at 36, cell width at 37, glyph count
// at 42, glyph rows from 44.
struct CharacterFont {
    BYTE width = 0;
    BYTE height = 0;
    WORD count = 0;
    std::size_t glyphBytes = 0;         // g = ceil(w / 8) x h
    std::span<const BYTE> glyphs;       // count x glyphBytes
};

// A font with glyphs of at least one pixel that all lie inside its block.
std::optional<CharacterFont> readCharacterFont(const sPROJECT& project);

bool isColourProject(const sPROJECT& project);
// L: the language count, at least 1.
using projectrecord::languageCount;

// One picture slot: the picture's handle (0: none) and its record's size
// fields.
struct PictureSlot {
    HGLOBAL picture = 0;
    WORD width = 0;
    WORD height = 0;
};

// A table of `count` records of `recordSize` bytes with the picture handle at
// 9 (width and height at 17 and 19 for 31-byte picture entries).
std::vector<PictureSlot> readSlots(VADDR table, std::size_t count, std::size_t recordSize);

// The second picture table, in table order: each slot's size in cells from
// its placement entry, its picture from the placement entry or, where that
// holds none, from the bitmap entry of the same index.
std::vector<PictureSlot> secondTableSlots(const sPROJECT& project);

// A set of per-language lists: C slots for each language 0 to L - 1.
struct LanguageLists {
    DWORD slotsPerLanguage = 0;
    std::vector<std::vector<PictureSlot>> languages;
};

// The per-language picture lists (C is 0 without them).
LanguageLists languagePictureLists(const sPROJECT& project);
// The TrueType bitmap table, or nothing when the project has none.
std::optional<LanguageLists> trueTypeBitmapLists(const sPROJECT& project);
// The alarm icons, or nothing when the project has no icon table.
std::optional<std::vector<PictureSlot>> alarmIcons(const sPROJECT& project);

// Record i of the first (true) or second picture table; empty when the
// table has no such record inside its block.
std::span<BYTE> pictureTableRecord(const sPROJECT& project, bool firstTable, std::size_t i);

}  // namespace xsg

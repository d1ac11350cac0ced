#include "FontTable.h"

#include <cstring>
#include <span>
#include <new>

#include "ProjectFields.h"
#include "sOBLISTREC.h"
#include "sPROJECTEXT.h"
#include "win32/memory.h"

namespace saveget {
namespace {

sLOGFONT16* table = nullptr;
SHORT count = 0;
bool owned = false;

constexpr DWORD kObjectFont = 200;
constexpr BYTE kTrendWindow = 8;
constexpr BYTE kMeter = 9;
constexpr BYTE kFirstWithoutFont = 12;

// Registers the fonts of one packed touch record; false when memory ran out.
bool registerRecord(VADDR address) {
    const auto head = win32::resolve(address, 1);
    if (head.empty() || head[0] >= kFirstWithoutFont) return true;
    static constexpr DWORD kPlain[] = {kObjectFont};
    static constexpr DWORD kMeterFonts[] = {kObjectFont, 423, 501, 561, 621};
    static constexpr DWORD kTrendFonts[] = {kObjectFont, 303, 457};
    std::span<const DWORD> places = kPlain;
    if (head[0] == kMeter) places = kMeterFonts;
    if (head[0] == kTrendWindow) places = kTrendFonts;
    for (DWORD place : places) {
        const auto font = win32::resolve(address + place, sizeof(sLOGFONT32));
        if (font.empty()) continue;  // a record too short for this font
        sLOGFONT32 record;
        std::memcpy(&record, font.data(), sizeof record);
        if (AddFont(record) == 0xFFFF) return false;
    }
    return true;
}

bool registerList(VADDR listAddress) {
    const auto* list = win32::resolveAs<sOBLISTREC>(listAddress);
    if (!list) return true;
    const auto records = win32::resolve(list->records, std::size_t{list->count} * 4);
    if (records.empty()) return true;
    for (WORD i = 0; i < list->count; ++i)
        if (!registerRecord(readField<VADDR>(records.data(), i * 4))) return false;
    return true;
}

}  // namespace

const sLOGFONT16* BuildFontTable(const sPROJECT& project) {
    const auto* root = win32::resolveAs<sPROJECTEXT>(project.extension);
    if (!root || root->layout <= 2 || (project.extensionFlags & 0x07) == 0) return nullptr;
    ReleaseFontTable();
    bool ok = true;
    for (VADDR list : root->specialLists) ok = ok && registerList(list);
    const auto heads = win32::resolve(root->pageLists, std::size_t{root->pageListCount} * sizeof(sOBLISTREC));
    for (WORD i = 0; ok && !heads.empty() && i < root->pageListCount; ++i)
        ok = registerList(root->pageLists + i * sizeof(sOBLISTREC));
    if (!ok) {
        ReleaseFontTable();
        return nullptr;
    }
    return table;
}

WORD FindFont(const sLOGFONT32& font) {
    for (SHORT i = 0; i < count; ++i)
        if (std::memcmp(LogFont16to32(&table[i]), &font, sizeof font) == 0) return static_cast<WORD>(i);
    return 0xFFFF;
}

WORD AddFont(const sLOGFONT32& font) {
    const WORD found = FindFont(font);
    if (found != 0xFFFF) return found;
    auto* grown = new (std::nothrow) sLOGFONT16[count + 1];
    if (!grown) return 0xFFFF;
    if (count) std::memcpy(grown, table, sizeof(sLOGFONT16) * count);
    grown[count] = *LogFont32to16(&font);
    if (owned) delete[] table;
    table = grown;
    owned = true;
    return static_cast<WORD>(count++);
}

const sLOGFONT16* FontTable() { return table; }
SHORT FontCount() { return count; }
DWORD FontTableSize() { return static_cast<DWORD>(count) * sizeof(sLOGFONT16); }

void ReleaseFontTable() {
    if (owned) delete[] table;
    table = nullptr;
    count = 0;
    owned = false;
}

void InstallFontTable(SHORT entries, const sLOGFONT16* first) {
    ReleaseFontTable();
    table = const_cast<sLOGFONT16*>(first);
    count = entries;
}

void ForgetFontTable() {
    table = nullptr;
    count = 0;
}

bool GetFont(WORD index, sLOGFONT16& out) {
    // An uploaded record may name an index the table lacks: the font stays empty.
    if (!table || index >= static_cast<WORD>(count) || count < 0) {
        out = {};
        return false;
    }
    out = table[index];
    return true;
}

}  // namespace saveget

/*
 * Edits the page table and the coded cell planes of a text panel project in place. Inserting,
 * deleting and moving pages shift the page links around the change to the record table, then
 * renumber the generated names; inserting and deleting also fit the password page ranges to the
 * new count. Cell work decodes a plane into a grid of cells, changes the grid and codes it back
 * into the plane's slot. Page indexes and links count from 0, while record lookups and page
 * numbers count from 1.
 */
#include "pageview/views/TextPages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CLightMLStringBasic.h"
#include "StringFolder.h"
#include "model/pages/CellLayerCodec.h"
#include "model/project/EditBuffer.h"
#include "model/text/LanguagePageTables.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageLayers.h"
#include "model/pages/PageVector.h"
#include "model/pages/SpecialPages.h"
#include "model/text/StaticText.h"
#include "model/chunks/ProjectImage.h"
#include "model/chunks/ProjectImageRelease.h"
#include "sPASSWORDREC.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

// The page word of new page names ("Page ").
constexpr UINT kPagePrefixString = 1266;
// Byte offsets in the page record. They are odd, so the links are copied with memcpy and not read
// through a WORD pointer.
constexpr std::size_t kNextLinkOffset = 41;
constexpr std::size_t kPreviousLinkOffset = 43;
constexpr BYTE kBlank = ' ';
constexpr std::size_t kLongestName = 256;

BYTE* RecordBytes(const sPROJECT& project, int pageIndex) {
    return reinterpret_cast<BYTE*>(model::GetPageRecord(project, pageIndex + 1));
}

// A page without a record reads as link 0, the same value as a link to the first page.
WORD ReadLink(const sPROJECT& project, int pageIndex, std::size_t offset) {
    const BYTE* record = RecordBytes(project, pageIndex);
    WORD value = 0;
    if (record) std::memcpy(&value, record + offset, sizeof value);
    return value;
}

void WriteLink(sPROJECT& project, int pageIndex, std::size_t offset, WORD value) {
    if (BYTE* record = RecordBytes(project, pageIndex)) std::memcpy(record + offset, &value, sizeof value);
}

std::string PagePrefix() {
    std::string prefix = model::LoadModelString(kPagePrefixString);
    return prefix.empty() ? "Page " : prefix;
}

std::string NumberedName(int number) { return PagePrefix() + std::to_string(number); }

// A name the editor gave: the prefix followed by digits only.
bool IsGeneratedName(const std::string& name, const std::string& prefix) {
    // The bare prefix is refused here, since all_of would accept an empty run of digits.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Index 0 stands for no text and a failed lookup also gives an empty string. The buffer holds 256
// * 8 = 2048 bytes, and its last byte is forced to zero so that the conversion to a string cannot
// run past it.
std::string ReadString(sPROJECT& project, WORD index) {
    if (index == 0) return {};
    std::vector<char> text(kLongestName * 8, '\0');
    if (!RemoveString(index, &project, text.data(), static_cast<int>(text.size()), FALSE)) return {};
    text.back() = '\0';
    return text.data();
}

// The name text with every generated language name renumbered; unchanged
// when none was generated.
std::string RenumberedName(const std::string& name, int languages, int number) {
    // For number 4 and the prefix "Page ", "Page 3" becomes "Page 4", while "Page 3a" stays. With
    // several languages each part is judged alone, so a name typed in one language survives while
    // the others are renumbered.
    const std::string prefix = PagePrefix();
    if (languages <= 1) return IsGeneratedName(name, prefix) ? NumberedName(number) : name;
    CLightMLStringBasic multi(CString(name.c_str()), languages);
    bool changed = false;
    for (int language = 0; language < multi.NumLanguages(); ++language) {
        const std::string text = multi.GetLanguage(language).GetString();
        const std::string renamed = NumberedName(number);
        if (IsGeneratedName(text, prefix) && text != renamed) {
            multi.PutLanguage(language, CString(renamed.c_str()));
            changed = true;
        }
    }
    // Without a change the original text is returned and not its normalized form, so that
    // RenamePages sees equal strings and leaves the string table alone.
    return changed ? std::string(multi.GetNormalized().GetString()) : name;
}

// The last row to store: blank rows below the panel height are trimmed.
int LastStoredRow(const TextPanelShape& panel, std::span<const model::EditCell> cells) {
    const int count = std::min<int>(panel.PageCells(), static_cast<int>(cells.size()));
    if (count <= 0 || panel.columns <= 0) return panel.rows - 1;
    // Trimming stops at the panel's last cell. With 4 rows of 20 columns this is cell 79: an empty
    // page ends at 79 / 20 = row 3, while a letter in cell 105 keeps row 5.
    const int panelLastCell = panel.rows * panel.columns - 1;
    const BYTE lastColour = cells[count - 1].colour & 0x0F;
    int at = count - 1;
    while (at > panelLastCell) {
        const model::EditCell& cell = cells[at];
        // On a colour panel a blank counts only when the low four bits of its colour match the
        // page's last cell; a blank in another colour can be seen and must be kept.
        const bool blank = (cell.kind & CELL_KIND_MASK) <= CELL_DOUBLE_SIZE && cell.character == kBlank &&
                           (!panel.colour || (cell.colour & 0x0F) == lastColour);
        if (!blank) break;
        --at;
    }
    return std::max(at / panel.columns, panel.rows - 1);
}

bool StorePlane(sPROJECT& project, model::LayerKind kind, model::CellByte which,
                std::span<const model::EditCell> cells, int pageIndex, int language) {
    const model::LayerSlot slot = model::PageLayerSlot(project, kind, pageIndex, language);
    if (!slot) return false;
    model::FreeLayer(slot.Get());
    // Cleared before coding, so that a failed encode leaves an empty slot and not the address of
    // the freed block.
    slot.Set(0);
    const VADDR layer = model::EncodeRleCells(cells, which);
    if (!layer) return false;
    slot.Set(layer);
    return true;
}

BYTE* ProjectByte(sPROJECT& project, std::size_t offset) { return reinterpret_cast<BYTE*>(&project) + offset; }

// Maps the value bytes of a coded plane in place.
void TranslatePlane(VADDR layer, const std::array<BYTE, 256>& table) {
    const auto values = model::LayerValues(layer);
    if (values.empty()) return;
    BYTE* bytes = const_cast<BYTE*>(values.data());
    for (std::size_t i = 0; i < values.size();) {
        std::size_t valueAt = i;
        std::size_t step = 1;
        // A run takes three bytes: the marker, a byte that must stay as it is, and the value. Only
        // the value goes through the table. A run cut off by the end of the plane stops the loop.
        if (bytes[i] == model::kRunMarker) {
            if (i + 2 >= values.size()) break;
            valueAt = i + 2;
            step = 3;
        }
        // A table entry of 0 means no mapping and leaves the byte alone. The plane keeps its
        // length, so its slot needs no new block.
        if (const BYTE mapped = table[bytes[valueAt]]) bytes[valueAt] = mapped;
        i += step;
    }
}

}  // namespace

WORD GetNextPageLink(const sPROJECT& project, int pageIndex) { return ReadLink(project, pageIndex, kNextLinkOffset); }

WORD GetPreviousPageLink(const sPROJECT& project, int pageIndex) {
    return ReadLink(project, pageIndex, kPreviousLinkOffset);
}

void SetPageLinks(sPROJECT& project, int pageIndex, WORD next, WORD previous) {
    WriteLink(project, pageIndex, kNextLinkOffset, next);
    WriteLink(project, pageIndex, kPreviousLinkOffset, previous);
}

// Shifts the links of the entries from start up to, but not including, end. It works by the old
// positions, so inserting and deleting call it before the record table changes. Deleting index 1
// of 4 pages turns the next links 2, 3, 3 of entries 1 to 3 into 1, 2, 2 and their previous links
// 0, 1, 2 into 0, 0, 1. Links of entries before start are not touched.
void RenumberPageLinks(sPROJECT& project, int mode, int start, int end) {
    end = std::min<int>(end, project.pageCount);
    for (int entry = std::max(start, 0); entry < end; ++entry) {
        WORD next = GetNextPageLink(project, entry);
        WORD previous = GetPreviousPageLink(project, entry);
        if (mode == kLinksAfterDelete) {
            if (next > start) --next;
            if (previous > 0) --previous;
        } else {
            if (next > start) ++next;
            // Entry 0 is reached only when start is 0. It then becomes page 1, whose previous page
            // is index 0, so its link is already right.
            if (entry != 0) ++previous;
        }
        SetPageLinks(project, entry, next, previous);
    }
    const int last = project.pageCount - 1;
    // An insert behind the last page has no entries to shift. The old last page now gets a next
    // page instead: with 4 pages, record 3 is linked to index 4.
    if (mode == kLinksAfterInsert && start == end && last >= 0)
        WriteLink(project, last, kNextLinkOffset, static_cast<WORD>(start));
}

void ClampPasswordPages(sPROJECT& project) {
    if (project.passwordCount == 0 || project.passwords == 0) return;
    auto* records = static_cast<sPASSWORDREC*>(GlobalLock(project.passwords));
    if (!records) return;
    // The stored count is limited to the records that fit in the memory block, so the loop cannot
    // run past its end.
    const std::size_t fit = GlobalSize(project.passwords) / sizeof(sPASSWORDREC);
    const std::size_t count = std::min<std::size_t>(project.passwordCount, fit);
    const WORD pages = project.pageCount;
    // The first level follows the page count both up and down, while the other levels are only
    // lowered: when 5 pages become 4, a range of 2 to 5 becomes 2 to 4, and a later insert does
    // not widen it again.
    if (count > 0) records[0].toPage = pages;
    for (std::size_t level = 1; level < count; ++level) {
        records[level].fromPage = std::min(records[level].fromPage, pages);
        records[level].toPage = std::min(records[level].toPage, pages);
    }
    GlobalUnlock(project.passwords);
}

void RenamePages(sPROJECT& project) {
    const int languages = model::LanguageCount(project);
    for (int index = 0; index < project.pageCount; ++index) {
        sPAGEREC* record = model::GetPageRecord(project, index + 1);
        if (!record || record->nameText == 0) continue;
        const std::string name = ReadString(project, record->nameText);
        const std::string renamed = RenumberedName(name, languages, index + 1);
        if (renamed == name) continue;
        // The new text is stored before the old one is released, so a page keeps its old name when
        // the string table takes no more.
        const WORD newText = CheckStringIn(renamed.c_str(), &project);
        if (newText == 0) continue;
        RemoveString(record->nameText, &project, nullptr, 0, TRUE);
        record->nameText = newText;
    }
}

BOOL InsertTextPage(sPROJECT& project, const TextPanelShape& panel, int index) {
    const int count = project.pageCount;
    if (index < 0 || index > count) return FALSE;
    // An index equal to the count appends. The links are shifted while the records still lie at
    // their old indexes; the new record gets its own links further down.
    RenumberPageLinks(project, kLinksAfterInsert, index, count);
    if (!model::InsertPageRecord(project, index)) {
        RenumberPageLinks(project, kLinksAfterDelete, index, count);
        return FALSE;
    }
    sPAGEREC* record = model::GetPageRecord(project, index + 1);
    const std::string name = NumberedName(index + 1);
    record->nameText = model::LanguageCount(project) > 1 ? model::AddLanguageText(&project, name)
                                                         : CheckStringIn(name.c_str(), &project);
    record->lastUsedRow = static_cast<BYTE>(std::max(panel.rows - 1, 0));
    const bool last = index == project.pageCount - 1;
    // A page inserted at index 1 gets next 2 and previous 0. The last page links to itself as its
    // next, and the first page has 0 as its previous.
    SetPageLinks(project, index, static_cast<WORD>(last ? index : index + 1),
                 static_cast<WORD>(index > 0 ? index - 1 : 0));
    // The pages behind the new one have moved up, so a generated "Page 2" among them becomes "Page
    // 3" here.
    RenamePages(project);
    ClampPasswordPages(project);
    std::vector<model::EditCell> blank(static_cast<std::size_t>(std::max(panel.PageCells(), 0)),
                                       model::EditCell{CELL_ORDINARY, kBlank, 0, 0, 0, panel.newPageColour, 0});
    // The blank cells are stored once for each language, because a layer slot is looked up by page
    // and language.
    for (int language = 0; language < model::LanguageCount(project); ++language)
        StorePageCells(project, panel, blank, index, language);
    return TRUE;
}

BOOL DeleteTextPage(sPROJECT& project, int index) {
    const int count = project.pageCount;
    // The only page of a project cannot be deleted, so the code below can count on a last page.
    if (count <= 1 || index < 0 || index >= count) return FALSE;
    // The data of the fields is reached through the page record, so it has to be freed before the
    // record is removed.
    if (sPAGEREC* record = model::GetPageRecord(project, index + 1)) {
        const std::size_t fields = record->fieldCount;
        auto bytes = win32::resolve(record->fields);
        const std::size_t fit = std::min(fields, bytes.size() / sizeof(tagFIELDREC));
        auto* records = reinterpret_cast<tagFIELDREC*>(bytes.data());
        for (std::size_t i = 0; i < fit; ++i) model::FreeFieldRecordData(&project, &records[i], index);
    }
    RenumberPageLinks(project, kLinksAfterDelete, index, count);
    if (!model::RemovePageRecord(project, index)) return FALSE;
    // The new last page links to itself, never past the end of the table.
    const int last = project.pageCount - 1;
    if (GetNextPageLink(project, last) > last) WriteLink(project, last, kNextLinkOffset, static_cast<WORD>(last));
    RenamePages(project);
    ClampPasswordPages(project);
    return TRUE;
}

BOOL MoveTextPage(sPROJECT& project, int from, int to) {
    const int count = project.pageCount;
    if (from < 0 || from >= count || to < 0) return FALSE;
    // A target past the end means the last place. A move to the page's own place succeeds before
    // any link is touched.
    const int target = std::min(to, count - 1);
    if (target == from) return TRUE;
    // The links are handled as a delete at the old place followed by an insert at the new one. The
    // moved page's own links are written afresh afterwards.
    RenumberPageLinks(project, kLinksAfterDelete, from, count);
    // The record store puts the page after the record that lay at `to`:
    // moving up takes a second step that swaps it with its new neighbour.
    if (!model::MovePageRecord(project, from, target)) return FALSE;
    // Moving D to index 1 in A B C D first gives A B D C; moving B behind D then gives A D B C.
    if (target < from) model::MovePageRecord(project, target, target + 1);
    RenumberPageLinks(project, kLinksAfterInsert, target, count);
    const bool last = target == count - 1;
    // Put at the end: the page before it now has a next page.
    if (last && target > 0) WriteLink(project, target - 1, kNextLinkOffset, static_cast<WORD>(target));
    SetPageLinks(project, target, static_cast<WORD>(last ? target : target + 1),
                 static_cast<WORD>(target > 0 ? target - 1 : 0));
    if (GetNextPageLink(project, count - 1) > count - 1)
        WriteLink(project, count - 1, kNextLinkOffset, static_cast<WORD>(count - 1));
    RenamePages(project);
    return TRUE;
}

// Returns 0 on success and 1 on failure. The planes are stored in turn, so a failure at a later
// one leaves the earlier ones already replaced.
int StorePageCells(sPROJECT& project, const TextPanelShape& panel, std::span<const model::EditCell> cells,
                   int pageIndex, int language, int fieldLastRow) {
    const std::size_t needed = static_cast<std::size_t>(std::max(panel.PageCells(), 0));
    if (cells.size() < needed || needed == 0) return 1;
    cells = cells.first(needed);
    // Trimming affects only the row number noted for the page; the planes are coded from all its
    // cells.
    int lastRow = LastStoredRow(panel, cells);
    // A field may lie below the last row that holds text, and the noted row has to reach it.
    if (panel.keepsAttributes && fieldLastRow > lastRow) lastRow = fieldLastRow;
    model::SetPageCellByte(project, pageIndex, language, static_cast<BYTE>(lastRow));
    if (!StorePlane(project, model::LayerKind::Characters, model::CellByte::Character, cells, pageIndex, language))
        return 1;
    if (panel.keepsAttributes) {
        if (!StorePlane(project, model::LayerKind::Attributes, model::CellByte::Attribute, cells, pageIndex, language))
            return 1;
        std::memcpy(ProjectByte(project, 710), &project.pageCount, sizeof project.pageCount);
    }
    if (panel.colour) {
        if (!StorePlane(project, model::LayerKind::Colours, model::CellByte::Colour, cells, pageIndex, language))
            return 1;
        *ProjectByte(project, 712) |= 0x01;
    }
    return 0;
}

// Gives one character per cell with no line breaks: with 20 columns, the second row starts at
// position 20.
std::string GetPageText(const sPROJECT& project, const TextPanelShape& panel, int pageIndex, int language) {
    const std::size_t count = static_cast<std::size_t>(std::max(panel.PageCells(), 0));
    const model::LayerSlot slot = model::PageLayerSlot(project, model::LayerKind::Characters, pageIndex, language);
    const VADDR layer = slot ? slot.Get() : 0;
    // A page without a character plane reads as dots, which sets it apart from a stored page full
    // of blanks.
    if (!layer) return std::string(count, '.');
    std::vector<model::EditCell> cells(count, model::EditCell{CELL_ORDINARY, kBlank, 0, 0, 0, 0, 0});
    model::DecodeRleCells(layer, cells, model::CellByte::Character);
    std::string text(count, ' ');
    for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char>(cells[i].character);
    return text;
}

void TranslatePageKeyboardCodes(int direction, sPROJECT& project, const KeyboardTables& tables) {
    if ((tables.flags & kKeyboardTablesInUse) == 0) return;
    // Direction 1 picks the forward table and any other value the reverse one.
    const std::array<BYTE, 256>& table = direction == 1 ? tables.forward : tables.reverse;
    const int languages = model::LanguageCount(project);
    for (int language = 0; language < languages; ++language) {
        for (int page = 0; page < project.pageCount; ++page)
            if (auto slot = model::PageLayerSlot(project, model::LayerKind::Characters, page, language))
                TranslatePlane(slot.Get(), table);
        for (int special = 0; special < OVLTABLE_SCREENS; ++special)
            if (auto slot = model::SpecialPageLayerSlot(project, model::LayerKind::Characters, special, language))
                TranslatePlane(slot.Get(), table);
    }
}

namespace {

// Parts of the attribute byte of a large text cell: bit 7 marks it, bit 6 tells the first column,
// bits 1 to 5 hold the row in the text and bit 0 the ninth bit of the object number.
constexpr BYTE kLargeTextMark = 0x80;
constexpr BYTE kLargeTextFirstColumn = 0x40;
constexpr BYTE kLargeTextHighNumber = 0x01;
constexpr int kLastMarkedRow = 31;
// An object number has nine bits, eight in the character and one in the attribute, so numbers from
// 512 up cannot be marked.
constexpr int kUnmarkedObjects = 512;
constexpr BYTE kTouchPatternMask = 0x70;

// Calls visit(cell, row in box, column in box) for the box's cells inside the grid.
template <typename Visit>
void ForEachBoxCell(std::span<model::EditCell> grid, int columns, CellBox box, Visit visit) {
    if (columns <= 0) return;
    const int rows = static_cast<int>(grid.size()) / columns;
    for (int i = 0; i < box.height; ++i) {
        for (int j = 0; j < box.width; ++j) {
            const int row = box.row + i, column = box.column + j;
            // Cells outside the grid are skipped, but i and j still count from the box's own
            // corner: for a box at row -1, grid row 0 is visited with i = 1.
            if (row < 0 || row >= rows || column < 0 || column >= columns) continue;
            visit(grid[static_cast<std::size_t>(row * columns + column)], i, j);
        }
    }
}

}  // namespace

void MarkLargeTextCells(std::span<model::EditCell> grid, int columns, int objectNumber, CellBox box, bool set) {
    if (objectNumber >= kUnmarkedObjects || objectNumber < 0) return;
    ForEachBoxCell(grid, columns, box, [&](model::EditCell& cell, int i, int j) {
        if (!set) {
            // Only marked cells are cleared, so ordinary text inside the box stays. What a cell
            // showed before it was marked is not kept, hence the blank.
            if (cell.attribute & kLargeTextMark) {
                cell.character = kBlank;
                cell.attribute = 0;
            }
            return;
        }
        const WORD kind = cell.kind & CELL_KIND_MASK;
        const bool free = cell.character == kBlank && kind != CELL_FIELD && kind != CELL_DOUBLE_SIZE;
        // The first column is taken whatever it holds. The other columns are taken only when they
        // are free or already marked, so text and fields drawn over the box survive.
        if (j != 0 && !free && !(cell.attribute & kLargeTextMark)) return;
        // Object 300 in row 2, first column: the character is 300 & 0xFF = 44, and the attribute
        // is 0x80 | 0x40 | 0x01 | (2 << 1) = 0xC5.
        cell.character = static_cast<BYTE>(objectNumber & 0xFF);
        cell.attribute = static_cast<BYTE>(kLargeTextMark | (j == 0 ? kLargeTextFirstColumn : 0) |
                                           (objectNumber >= 256 ? kLargeTextHighNumber : 0) |
                                           (std::min(i, kLastMarkedRow) << 1));
    });
}

void MarkTouchAreaCells(std::span<model::EditCell> grid, int columns, CellBox box, bool set) {
    ForEachBoxCell(grid, columns, box, [&](model::EditCell& cell, int i, int j) {
        const int row = box.row + i, column = box.column + j;
        // Even rows alternate 1 and 2, odd rows 3 and 4. The pattern follows the grid and not the
        // box, so touching areas continue one checkerboard.
        const int pattern = (row % 2 == 0 ? 1 : 3) + column % 2;
        cell.attribute = static_cast<BYTE>((cell.attribute & ~kTouchPatternMask) | (set ? pattern << 4 : 0));
        if (set) cell.kind = static_cast<WORD>((cell.kind & ~CELL_KIND_MASK) | CELL_DOUBLE_SIZE);
    });
}

namespace {

constexpr BYTE kTouchAreaKindFirst = 192;
constexpr std::size_t kAreaKindByte = 7;
constexpr WORD kAttributeFieldClass = 3;

// The planes of one page (or special page) and language being re-marked:
// they are decoded together, and coded again only when they decoded.
struct MarkedPlanes {
    model::LayerSlot characters, attributes;
    std::vector<model::EditCell> grid;
    int firstRow = 0;  // the grid's row 0 on the page (special pages store from their first row)

    bool Load(int columns) {
        if (!characters || !attributes || columns <= 0) return false;
        const VADDR charLayer = characters.Get(), attributeLayer = attributes.Get();
        if (!charLayer || !attributeLayer) return false;
        grid.assign(model::kWorkCells, model::EditCell{CELL_ORDINARY, kBlank, 0, 0, 0, 0, 0});
        // The length of the character plane sets the grid for both planes, and an incomplete row
        // at its end is cut off: 170 cells with 40 columns leave 160.
        const std::size_t count = model::DecodeRleCells(charLayer, grid, model::CellByte::Character);
        model::DecodeRleCells(attributeLayer, grid, model::CellByte::Attribute);
        // The planes keep their length: only the cells they hold are coded again.
        grid.resize(count - count % static_cast<std::size_t>(columns));
        return !grid.empty();
    }
    // A plane that cannot be coded keeps its old block.
    static void Replace(const model::LayerSlot& slot, std::span<const model::EditCell> cells, model::CellByte which) {
        const VADDR coded = model::EncodeRleCells(cells, which);
        if (!coded) return;
        // The slot gets the new block before the old one is freed, so it never names a freed
        // block.
        const VADDR old = slot.Get();
        slot.Set(coded);
        model::FreeLayer(old);
    }
    void Store() const {
        Replace(characters, grid, model::CellByte::Character);
        Replace(attributes, grid, model::CellByte::Attribute);
    }
    // With first row 4, a box at page row 5 lands on grid row 1. A box above the grid gets a
    // negative row, which ForEachBoxCell skips.
    CellBox OnGrid(CellBox box) const {
        box.row -= firstRow;
        return box;
    }
};

CellBox BoxInCells(const CObDataChunk& object) {
    const model::Point at = object.GetPositionInCells();
    const model::Size size = object.GetSizeInCells();
    return {at.x, at.y, size.cx, size.cy};
}

bool IsLargeText(const CObDataChunk& object) {
    // The class alone does not tell: a static text counts as large only by the grid code in its
    // record.
    if (!dynamic_cast<const CStaticText*>(&object)) return false;
    const sOBHDR* head = object.GetRecord();
    if (!head) return false;
    const BYTE grid = head->gridCode;
    return grid == CELL_LARGE_BLOCK || grid == CELL_LARGE_FULL;
}

// A touch object of area kind 192 or more whose field record is not an
// attribute field.
bool HasTouchArea(CObDataChunk& object) {
    const sOBHDR* head = object.GetRecord();
    if (!head) return false;
    // The header holds the field record as raw bytes, so it is copied into a proper structure
    // before its class is read.
    tagFIELDREC field;
    std::memcpy(&field, head->fieldRef, sizeof field);
    return head->fieldRef[kAreaKindByte] >= kTouchAreaKindFirst && field.fieldClass != kAttributeFieldClass;
}

// The page's field records (not attribute fields) make their cells field
// cells, so that no large text takes them; the cells keep what they show.
void MarkPageFieldCells(const sPROJECT& project, int pageIndex, MarkedPlanes& planes, int columns) {
    const sPAGEREC* record = model::GetPageRecord(project, pageIndex + 1);
    if (!record || planes.firstRow != 0) return;
    const auto bytes = win32::resolve(record->fields);
    // The record's count is limited to what the field block really holds.
    const std::size_t count = std::min<std::size_t>(record->fieldCount, bytes.size() / sizeof(tagFIELDREC));
    std::vector<tagFIELDREC> fields(count);
    if (count != 0) std::memcpy(fields.data(), bytes.data(), count * sizeof(tagFIELDREC));
    model::MarkFieldCells(planes.grid, columns, fields);
}

void MarkLargeTexts(bool flag, const CPageData& page, MarkedPlanes& planes, int columns) {
    for (CObDataChunk* object : page.GetList(model::PageList::StaticTexts)) {
        if (!object || !IsLargeText(*object)) continue;
        // A text without a record gets 512, which MarkLargeTextCells refuses. Larger numbers are
        // cut to 512 before the cast, so they cannot turn negative or pass as valid.
        const DWORD number = object->GetRecord() ? object->GetRecord()->objectNumber : kUnmarkedObjects;
        MarkLargeTextCells(planes.grid, columns, static_cast<int>(std::min<DWORD>(number, kUnmarkedObjects)),
                           planes.OnGrid(BoxInCells(*object)), flag);
    }
}

// The touch objects of the page that put a checkerboard into the cells.
std::vector<CellBox> TouchAreas(const CPageData& page) {
    std::vector<CellBox> boxes;
    for (CObDataChunk* object : page.GetList(model::PageList::TouchCells))
        if (object && HasTouchArea(*object)) boxes.push_back(BoxInCells(*object));
    return boxes;
}

int SpecialIndex(const CPageData& page) {
    // Type codes count from 1 and slots from 0; -1 tells the caller that the page is an ordinary
    // one.
    const auto* special = dynamic_cast<const CSpecialPageData*>(&page);
    return special ? special->GetTypeCode() - 1 : -1;
}

// Calls work(planes) for every stored language of the page whose planes decode.
template <typename Work>
void ForEachLanguagePlanes(sPROJECT& project, const CPageData& page, int columns, Work work) {
    // At least one pass is made, even when the project reports no languages.
    const int languages = std::max(1, model::LanguageCount(project));
    const int special = SpecialIndex(page);
    for (int language = 0; language < languages; ++language) {
        MarkedPlanes planes;
        if (special >= 0) {
            planes.characters = model::SpecialPageLayerSlot(project, model::LayerKind::Characters, special, language);
            planes.attributes = model::SpecialPageLayerSlot(project, model::LayerKind::Attributes, special, language);
            planes.firstRow = model::GetSpecialPageFirstRow(project, special, language);
        } else {
            const int index = page.GetPageNumber() - 1;
            planes.characters = model::PageLayerSlot(project, model::LayerKind::Characters, index, language);
            planes.attributes = model::PageLayerSlot(project, model::LayerKind::Attributes, index, language);
        }
        // With one language both slots may name the same block: nothing to mark.
        if (planes.characters && planes.attributes && planes.characters.Get() == planes.attributes.Get()) continue;
        if (!planes.Load(columns)) continue;
        work(planes);
        planes.Store();
    }
}

template <typename Visit>
void ForEachPage(const CPageVector& pages, const CSpecialPageVector* specialPages, Visit visit) {
    for (CPageData* page : pages)
        if (page) visit(*page);
    if (specialPages)
        for (CPageData* page : *specialPages)
            if (page) visit(*page);
}

}  // namespace

void RebuildPageMarks(bool flag, sPROJECT& project, const TextPanelShape& panel, const CPageVector& pages,
                      const CSpecialPageVector* specialPages) {
    if (!panel.keepsAttributes) return;
    ForEachPage(pages, specialPages, [&](const CPageData& page) {
        ForEachLanguagePlanes(project, page, panel.columns, [&](MarkedPlanes& planes) {
            // The field cells must be known before the large texts are marked, because the test
            // for a free cell looks at the cell's kind.
            if (!page.IsSpecial()) MarkPageFieldCells(project, page.GetPageNumber() - 1, planes, panel.columns);
            MarkLargeTexts(flag, page, planes, panel.columns);
        });
    });
}

void RebuildTouchAreaMarks(bool flag, sPROJECT& project, const TextPanelShape& panel, const CPageVector& pages,
                           const CSpecialPageVector* specialPages) {
    if (!panel.keepsAttributes) return;
    ForEachPage(pages, specialPages, [&](const CPageData& page) {
        const std::vector<CellBox> areas = TouchAreas(page);
        // Pages without touch areas are left before their planes are decoded and coded again for
        // nothing.
        if (areas.empty()) return;
        ForEachLanguagePlanes(project, page, panel.columns, [&](MarkedPlanes& planes) {
            for (const CellBox& box : areas) MarkTouchAreaCells(planes.grid, panel.columns, planes.OnGrid(box), flag);
        });
    });
}

void UpdateTextModeCells(bool flag, sPROJECT& project, bool graphicPanel, const TextPanelShape& panel,
                         const CPageVector& pages, const CSpecialPageVector* specialPages) {
    if (graphicPanel || panel.columns <= 0) return;
    // Each pass loads and stores the planes by itself. The touch areas come second and so lay
    // their pattern bits over the attributes that the large text pass has stored.
    RebuildPageMarks(flag, project, panel, pages, specialPages);
    RebuildTouchAreaMarks(flag, project, panel, pages, specialPages);
}

/*
 * Turns page cells and touch-list records into static texts, and texts of two size codes into text
 * boxes. On a cell page, run entries are read first and an optional scan picks up what is left;
 * each text kept has its cells cleared at once, so that no later step finds it again. Further
 * languages are matched by place and size code to the texts already made, before leftover cells
 * become texts of their own. Reading therefore uses up the buffer, and the first language must be
 * built before others are added.
 */
#include "model/text/StaticTextVector.h"

#include <cstring>
#include <vector>

#include "model/touch/TouchCellVector.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TextBoxData.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kRunEntrySize = 10;
constexpr BYTE kRunEntryText = 0;
constexpr BYTE kNoCharacter = 127;

// A blank with the other-language mark is not free, so the scan still tries to read a text there.
bool IsFree(const model::EditCell& cell, char fill) {
    const bool empty = cell.character == ' ' || cell.character == static_cast<BYTE>(fill);
    return empty && !(cell.kind & CELL_MARK_OTHER_LANGUAGE);
}

// Cells that can never start a text: field cells and cells that other
// objects hold.
bool IsTaken(const model::EditCell& cell) {
    return (cell.kind & CELL_KIND_MASK) == CELL_FIELD ||
           (cell.kind & (CELL_MARK_FREED_BY_SHAPE | CELL_MARK_BITMAP_ROW | CELL_MARK_OBJECT)) != 0;
}

// The sums are made as int, so they cannot wrap in a byte: row 250 with height 10 gives 260 and is
// refused on a smaller grid. Zero sizes are refused too.
bool EntryFits(const BYTE* entry, const CEditBuffer& buffer) {
    const model::Size grid = buffer.GetDimensions();
    return entry[4] != 0 && entry[5] != 0 && entry[2] + entry[4] <= grid.cy && entry[3] + entry[5] <= grid.cx;
}

// The record addresses of a list, or none when the array does not hold
// `count` addresses.
std::vector<VADDR> RecordAddresses(const sOBLISTREC& list) {
    if (list.count == 0) return {};
    auto bytes = win32::resolve(list.records, std::size_t{list.count} * sizeof(VADDR));
    if (bytes.empty()) return {};
    std::vector<VADDR> addresses(list.count);
    std::memcpy(addresses.data(), bytes.data(), addresses.size() * sizeof(VADDR));
    return addresses;
}

// A position without a cell counts as blank.
bool AreaIsBlank(const CEditBuffer& buffer, model::Point at, model::Size size) {
    for (int r = at.y; r < at.y + size.cy; ++r)
        for (int c = at.x; c < at.x + size.cx; ++c)
            if (const model::EditCell* cell = buffer.CellAt(r, c); cell && !CStaticText::IsBlankCell(*cell)) return false;
    return true;
}

}  // namespace

// Returns the number of texts added. The entries go first because they state the area and
// alignment, which the scan can only measure or assume.
int CStaticTextVector::BuildFromCells(int language, CEditBuffer& buffer, std::span<const BYTE> entries, bool scan) {
    int made = 0;
    // A remainder shorter than one entry is ignored.
    for (std::size_t at = 0; at + kRunEntrySize <= entries.size(); at += kRunEntrySize) {
        const BYTE* entry = entries.data() + at;
        if (entry[0] != kRunEntryText || !EntryFits(entry, buffer)) continue;
        auto* text = new CTTFText();
        text->ReadFromCells(language, buffer, entry, entry[2], entry[3]);
        push_back(text);
        text->ClearCells(buffer, entry[2], entry[3], {entry[5], entry[4]});
        ++made;
    }
    if (!scan) return made;

    const char fill = model::CurrentPanelTextHost().FillCharacter();
    const model::Size grid = buffer.GetDimensions();
    for (int row = 0; row < grid.cy; ++row) {
        for (int column = 0; column < grid.cx;) {
            const model::EditCell* cell = buffer.CellAt(row, column);
            if (!cell || IsFree(*cell, fill) || IsTaken(*cell)) {
                ++column;
                continue;
            }
            const bool marked = (cell->kind & CELL_MARK_OTHER_LANGUAGE) != 0;
            auto* text = new CTTFText();
            text->ReadFromCells(language, buffer, nullptr, row, column);
            text->SetCreatedFromCells(true);
            const model::Size size = text->GetSizeInCells();
            // A marked cell that yields no text in language 0 leaves nothing behind: the object is
            // deleted and the cells stay as they are.
            if (marked && text->GetText(0).empty()) {
                delete text;
                ++column;
                continue;
            }
            push_back(text);
            text->ClearCells(buffer, row, column, size);
            // Moves at least one column forward, so the loop ends even for a width of zero.
            column += std::max<LONG>(1, size.cx);
            ++made;
        }
    }
    return made;
}

void CStaticTextVector::AddLanguageFromCells(int language, int count, CEditBuffer& buffer, bool grow) {
    // emptyLanguages has one bit per language, set where the text is empty: language 2 has 0x04.
    // From language 8 on the mask is 0, and the bits of existing texts stay unchanged.
    const BYTE mask = language < 8 ? static_cast<BYTE>(1u << language) : 0;
    for (CStaticText* text : *this) {
        if (!text) continue;
        const model::Point at = text->GetPositionInCells();
        BYTE& empty = text->GetRecord()->emptyLanguages;
        const model::EditCell* start = buffer.CellAt(at.y, at.x);
        // A text that its run entry described has its size in every language:
        // where the cells tell none (a panel without an attribute plane keeps
        // no quarters of a large character), its area is still its own, and
        // its translation would otherwise become a text of its own.
        const int code = start ? start->kind & CELL_KIND_MASK : 0;
        const bool sized = code == text->GetRecord()->gridCode || (!text->IsCreatedFromCells() && code == CELL_ORDINARY);
        if (!start || !sized) {
            empty |= mask;
            continue;
        }
        model::Size size = text->GetSizeInCells();
        // The size belongs to all languages, so a larger run enlarges the text for each of them,
        // and a smaller one never shrinks it.
        if (grow) {
            const model::Size run = CStaticText::MeasureRun(buffer, at.y, at.x);
            size = {std::max(size.cx, run.cx), std::max(size.cy, run.cy)};
            text->SetSizeInCells(size);
        }
        if (AreaIsBlank(buffer, at, size)) {
            empty |= mask;
            continue;
        }
        text->ReadTextFromCells(language, buffer, at.y, at.x, size.cx, size.cy, text->GetRecord()->gridCode);
        // Cleared so that the scan below does not turn this translation into a new text.
        text->ClearCells(buffer, at.y, at.x, size);
        empty &= static_cast<BYTE>(~mask);
    }

    const model::Size grid = buffer.GetDimensions();
    for (int row = 0; row < grid.cy; ++row) {
        for (int column = 0; column < grid.cx;) {
            const model::EditCell* cell = buffer.CellAt(row, column);
            if (!cell || CStaticText::IsBlankCell(*cell) || cell->character == kNoCharacter || IsTaken(*cell)) {
                ++column;
                continue;
            }
            auto* text = new CTTFText();
            // The language count is set before ReadFromCells stores a text under this language.
            text->SetLanguageCount(count);
            text->ReadFromCells(language, buffer, nullptr, row, column);
            text->SetCreatedFromCells(true);
            // Set after ReadFromCells, which clears this byte. Only the language just read is left
            // as not empty, so language 2 gives 0xFB.
            text->GetRecord()->emptyLanguages = static_cast<BYTE>(0xFF & ~mask);
            push_back(text);
            const model::Size size = text->GetSizeInCells();
            text->ClearCells(buffer, row, column, size);
            column += std::max<LONG>(1, size.cx);
        }
    }
    // Done last, as it overrides the empty bits set above.
    if (model::CurrentPanelTextHost().EnableAllLanguages())
        for (CStaticText* text : *this)
            if (text) text->GetRecord()->emptyLanguages = 0;
}

int CStaticTextVector::LoadFromTouchList(const sOBLISTREC& entry) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    int added = 0;
    for (VADDR address : RecordAddresses(entry)) {
        // An address that does not resolve is skipped, and the rest of the list still loads.
        const std::span<const BYTE> record = win32::resolve(address, sizeof(sOBHDR));
        if (record.empty()) continue;
        if (record[0] == STATIC_TEXT_KIND) {
            auto* text = new CTTFText();
            // The text is not yet in the vector, so a refused one must be deleted here.
            if (!text->ImportTextBoxRecord(record)) {
                delete text;
                continue;
            }
            push_back(text);
            ++added;
        } else if (record[0] == TTF_TEXT_KIND) {
            auto* text = new CTTFText();
            text->LoadObjectRecord(record, project, entry.pageIndex + 1);
            push_back(text);
            ++added;
        }
    }
    return added;
}

// Adds a box for each text of size code 2 or 3 and keeps the texts themselves. Without a display
// font or text objects on the panel nothing is added.
int CStaticTextVector::ConvertToTextBoxes(CTouchCellVector& touchList) const {
    if (!model::CurrentPanelTextHost().PanelDisplayFont() || !model::CurrentPanelDescription().HasTextObjects())
        return 0;
    int made = 0;
    for (const CStaticText* text : *this) {
        if (!text || (text->GetRecord()->gridCode != 2 && text->GetRecord()->gridCode != 3)) continue;
        std::vector<BYTE> record(STATIC_TEXT_BUFFER_SIZE, 0);
        text->ExportTextBoxRecord(record);
        auto* box = new CTextBoxData();
        box->CopyCommonFromRecord(*reinterpret_cast<const sTOUCHREC*>(record.data()));
        // Released only after the box has copied what it needs from the record.
        model::ReleaseTextRecord(record);
        touchList.push_back(box);
        ++made;
    }
    return made;
}

// On a pixel-addressed panel the result is false, because CStaticText::ContainsCell refuses each
// text there.
bool CStaticTextVector::ContainsCell(int column, int row) const {
    for (const CStaticText* text : *this)
        if (text && text->ContainsCell(column, row)) return true;
    return false;
}

void CStaticTextVector::SetLanguageCountAll(int count) {
    for (CStaticText* text : *this)
        if (text) text->SetLanguageCount(count);
}

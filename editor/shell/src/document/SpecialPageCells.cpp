#include "shell/document/SpecialPageCells.h"

#include <algorithm>
#include <set>

#include "model/pages/CellLayerCodec.h"
#include "model/pages/PageLayers.h"
#include "shell/document/SpecialPageTable.h"

namespace {

constexpr int kDataEntryCode = 1;
constexpr int kSystemCode = 3;
constexpr BYTE kBlank = ' ';

int AreaFirstRow(int code) {
    if (code == kDataEntryCode) return 0;
    return code == kSystemCode ? SystemPageReservedRows() : 2;
}

bool IsBlank(const model::EditCell& cell, const TextPanelShape& panel, BYTE colour) {
    return (cell.kind & CELL_KIND_MASK) <= CELL_DOUBLE_SIZE && cell.character == kBlank &&
           (!panel.colour || (cell.colour & 0x0F) == colour);
}

bool RowIsBlank(std::span<const model::EditCell> cells, const TextPanelShape& panel, int row, BYTE colour) {
    const auto line = cells.subspan(static_cast<std::size_t>(row * panel.columns), static_cast<std::size_t>(panel.columns));
    return std::all_of(line.begin(), line.end(), [&](const model::EditCell& c) { return IsBlank(c, panel, colour); });
}

void FreePlanes(sPROJECT& project, int index, int language) {
    std::set<VADDR> planes;
    for (auto kind : {model::LayerKind::Characters, model::LayerKind::Attributes, model::LayerKind::Colours})
        if (auto slot = model::SpecialPageLayerSlot(project, kind, index, language)) {
            planes.insert(slot.Get());
            slot.Set(0);
        }
    for (VADDR plane : planes) model::FreeLayer(plane);
}

bool StorePlane(sPROJECT& project, model::LayerKind kind, model::CellByte which,
                std::span<const model::EditCell> cells, int index, int language) {
    const model::LayerSlot slot = model::SpecialPageLayerSlot(project, kind, index, language);
    if (!slot) return false;
    model::FreeLayer(slot.Get());
    slot.Set(0);
    const VADDR layer = model::EncodeRleCells(cells, which);
    slot.Set(layer);
    return layer != 0;
}

void StoreRows(sPROJECT& project, sOVLREC& record, int index, int language, int first, int last) {
    if (sLANGTEXTENTRY* entry = model::GetSpecialTextEntry(project, index, language)) {
        entry->firstRow = static_cast<WORD>(first);
        entry->lastRow = static_cast<WORD>(last);
        return;
    }
    record.firstRow = static_cast<DWORD>(first);
    record.lastRow = static_cast<DWORD>(last);
}

}  // namespace

int StoreSpecialPageCells(sPROJECT& project, const TextPanelShape& panel, std::span<const model::EditCell> cells,
                          int code, int language, const SpecialPageStore& store) {
    const int index = SpecialPageIndexFromCode(code);
    const std::size_t needed = static_cast<std::size_t>(std::max(panel.columns * panel.rows, 0));
    if (index < 0 || needed == 0 || cells.size() < needed) return 1;
    cells = cells.first(needed);
    const int areaFirst = std::min(AreaFirstRow(code), panel.rows - 1);
    const BYTE colour = cells.back().colour & 0x0F;
    int last = panel.rows - 1;
    while (last > areaFirst && RowIsBlank(cells, panel, last, colour)) --last;
    int first = areaFirst;
    while (first < last && RowIsBlank(cells, panel, first, colour)) ++first;
    const bool blank = first == last && RowIsBlank(cells, panel, first, colour);
    if (blank) first = last = areaFirst;
    if (store.fieldFirstRow >= 0) first = std::min(first, std::max(store.fieldFirstRow, areaFirst));
    if (store.fieldLastRow >= 0) last = std::max(last, std::min(store.fieldLastRow, panel.rows - 1));

    sOVLREC* record = GetSpecialPage(project, code);
    if (blank && store.fieldLastRow < 0 && !store.hasMarkedObjects) {
        if (record) FreePlanes(project, index, language);
        return 0;
    }
    if (!record) record = CreateSpecialPage(project, code);
    if (!record) return 1;
    if (code == kDataEntryCode && record->entryColumn > 0) last = std::min<int>(last, static_cast<int>(record->entryColumn));
    StoreRows(project, *record, index, language, first, last);
    const auto rows = cells.subspan(static_cast<std::size_t>(first * panel.columns),
                                    static_cast<std::size_t>((last - first + 1) * panel.columns));
    if (!StorePlane(project, model::LayerKind::Characters, model::CellByte::Character, rows, index, language)) return 1;
    if (!StorePlane(project, model::LayerKind::Attributes, model::CellByte::Attribute, rows, index, language)) return 1;
    if (panel.colour &&
        !StorePlane(project, model::LayerKind::Colours, model::CellByte::Colour, rows, index, language))
        return 1;
    return 0;
}

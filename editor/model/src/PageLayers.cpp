/*
 * Finds where a page's character, attribute and colour layers are kept in the project image, and
 * frees them. Colours sit in the page or overlay record; characters and attributes sit there too
 * unless the project has a language table, when each language has its own entry for them. Callers
 * get a LayerSlot, which points at the field that holds the layer address, so one lookup serves
 * both reading and replacing it. The lookups answer a bad index or an absent block with null, an
 * empty slot, 0 or false.
 */
#include "model/PageLayers.h"

#include <cstring>

#include "model/ProjectImage.h"
#include "win32/memory.h"

namespace model {
namespace {

// count is the length of the array at entries; it keeps the address sum from leaving the array.
sLANGTEXTENTRY* EntryAt(VADDR entries, int index, int count) {
    if (entries == 0 || index < 0 || index >= count) return nullptr;
    return win32::resolveAs<sLANGTEXTENTRY>(entries + static_cast<VADDR>(index) * sizeof(sLANGTEXTENTRY));
}

}  // namespace

VADDR LayerSlot::Get() const {
    VADDR layer = 0;
    // Copying bytes lets the field lie at any alignment. An empty slot reads as 0, and Set on it
    // does nothing.
    if (at_) std::memcpy(&layer, at_, sizeof layer);
    return layer;
}

void LayerSlot::Set(VADDR layer) const {
    if (at_) std::memcpy(at_, &layer, sizeof layer);
}

// A stored count of 0 means one language, so loops over languages run at least once.
int LanguageCount(const sPROJECT& project) { return project.languageCount == 0 ? 1 : project.languageCount; }

// A table with a single language does not count: the layers are then looked up in the page
// records.
bool HasLanguageTable(const sPROJECT& project) { return LanguageCount(project) > 1 && project.languages != 0; }

sLANGREC* GetLanguageRecord(const sPROJECT& project, int language) {
    if (project.languages == 0 || language < 0 || language >= LanguageCount(project)) return nullptr;
    return win32::resolveAs<sLANGREC>(project.languages + static_cast<VADDR>(language) * sizeof(sLANGREC));
}

sLANGTEXTENTRY* GetPageTextEntry(const sPROJECT& project, int pageIndex, int language) {
    const sLANGREC* record = GetLanguageRecord(project, language);
    return record ? EntryAt(record->pageEntries, pageIndex, project.languagePageEntries) : nullptr;
}

sLANGTEXTENTRY* GetSpecialTextEntry(const sPROJECT& project, int specialIndex, int language) {
    const sLANGREC* record = GetLanguageRecord(project, language);
    return record ? EntryAt(record->specialEntries, specialIndex, project.languageSpecialEntries) : nullptr;
}

sOVLTABLE* GetOverlayTable(const sPROJECT& project) {
    if (!project.overlayTablePresent || project.overlayTable == 0) return nullptr;
    return win32::resolveAs<sOVLTABLE>(project.overlayTable);
}

sOVLREC* GetOverlayRecord(const sPROJECT& project, int specialIndex) {
    const sOVLTABLE* table = GetOverlayTable(project);
    if (!table || specialIndex < 0 || specialIndex >= OVLTABLE_SCREENS) return nullptr;
    return win32::resolveAs<sOVLREC>(table->records[specialIndex]);
}

LayerSlot PageLayerSlot(const sPROJECT& project, LayerKind kind, int pageIndex, int language) {
    // pageIndex counts from 0 while page numbers count from 1, so index 0 is page 1.
    sPAGEREC* record = GetPageRecord(project, pageIndex + 1);
    if (kind == LayerKind::Colours) return record ? LayerSlot(record, offsetof(sPAGEREC, colourLayer)) : LayerSlot();
    if (HasLanguageTable(project)) {
        sLANGTEXTENTRY* entry = GetPageTextEntry(project, pageIndex, language);
        if (!entry) return {};
        return LayerSlot(entry, kind == LayerKind::Characters ? offsetof(sLANGTEXTENTRY, charLayer)
                                                              : offsetof(sLANGTEXTENTRY, attributeLayer));
    }
    if (!record) return {};
    return LayerSlot(record, kind == LayerKind::Characters ? offsetof(sPAGEREC, charLayer)
                                                           : offsetof(sPAGEREC, attributeLayer));
}

LayerSlot SpecialPageLayerSlot(const sPROJECT& project, LayerKind kind, int specialIndex, int language) {
    // The overlay record must exist even when the language entry is the one that holds the layer,
    // unlike in PageLayerSlot.
    sOVLREC* record = GetOverlayRecord(project, specialIndex);
    if (!record) return {};
    if (kind == LayerKind::Colours) return LayerSlot(record, offsetof(sOVLREC, colourLayer));
    if (HasLanguageTable(project)) {
        sLANGTEXTENTRY* entry = GetSpecialTextEntry(project, specialIndex, language);
        if (!entry) return {};
        return LayerSlot(entry, kind == LayerKind::Characters ? offsetof(sLANGTEXTENTRY, charLayer)
                                                              : offsetof(sLANGTEXTENTRY, attributeLayer));
    }
    return LayerSlot(record, kind == LayerKind::Characters ? offsetof(sOVLREC, charLayer)
                                                           : offsetof(sOVLREC, attributeLayer));
}

bool SetPageCellByte(const sPROJECT& project, int pageIndex, int language, BYTE value) {
    if (HasLanguageTable(project)) {
        sLANGTEXTENTRY* entry = GetPageTextEntry(project, pageIndex, language);
        if (!entry) return false;
        // Only the low byte changes: 0x0305 with value 0x07 becomes 0x0307. GetPageCellByte masks
        // the same byte.
        entry->firstRow = static_cast<WORD>((entry->firstRow & 0xFF00) | value);
        return true;
    }
    sPAGEREC* record = GetPageRecord(project, pageIndex + 1);
    if (!record) return false;
    // Without a language table the byte lives in lastUsedRow, which is where GetPageCellByte looks
    // as well.
    record->lastUsedRow = value;
    return true;
}

int GetPageCellByte(const sPROJECT& project, int pageIndex, int language) {
    if (HasLanguageTable(project)) {
        const sLANGTEXTENTRY* entry = GetPageTextEntry(project, pageIndex, language);
        return entry ? (entry->firstRow & 0xFF) : 0;
    }
    const sPAGEREC* record = GetPageRecord(project, pageIndex + 1);
    return record ? record->lastUsedRow : 0;
}

// Unlike GetPageCellByte, this gives the whole firstRow value, not just its low byte.
int GetSpecialPageFirstRow(const sPROJECT& project, int specialIndex, int language) {
    if (HasLanguageTable(project)) {
        const sLANGTEXTENTRY* entry = GetSpecialTextEntry(project, specialIndex, language);
        return entry ? entry->firstRow : 0;
    }
    const sOVLREC* record = GetOverlayRecord(project, specialIndex);
    return record ? static_cast<int>(record->firstRow) : 0;
}

int GetSpecialPageLastRow(const sPROJECT& project, int specialIndex, int language) {
    if (HasLanguageTable(project)) {
        const sLANGTEXTENTRY* entry = GetSpecialTextEntry(project, specialIndex, language);
        return entry ? entry->lastRow : 0;
    }
    const sOVLREC* record = GetOverlayRecord(project, specialIndex);
    return record ? static_cast<int>(record->lastRow) : 0;
}

}  // namespace model

namespace model {
namespace {

// The layers go first, because their addresses are stored in the entries that the last line frees.
void FreeEntryLayers(VADDR entries, int count) {
    for (int i = 0; i < count; ++i) {
        if (auto* entry = EntryAt(entries, i, count)) {
            FreeLayer(entry->charLayer);
            FreeLayer(entry->attributeLayer);
        }
    }
    win32::heapFree(entries);
}

}  // namespace

// Frees the page, language and overlay layers with the tables that lead to them, and zeroes the
// project's addresses so that a second call finds those tables gone.
void FreeTextBlocks(sPROJECT& project) {
    for (int number = 1; number <= project.pageCount; ++number) {
        if (sPAGEREC* record = GetPageRecord(project, number)) {
            FreeLayer(record->charLayer);
            FreeLayer(record->attributeLayer);
            FreeLayer(record->colourLayer);
            record->charLayer = record->attributeLayer = record->colourLayer = 0;
        }
    }
    // The address is tested here rather than HasLanguageTable, so the table of a one-language
    // project is freed too.
    if (project.languages) {
        for (int language = 0; language < LanguageCount(project); ++language) {
            if (sLANGREC* record = GetLanguageRecord(project, language)) {
                FreeEntryLayers(record->pageEntries, project.languagePageEntries);
                FreeEntryLayers(record->specialEntries, project.languageSpecialEntries);
            }
        }
        // project.languages must stay set until now, as GetLanguageRecord reads it in the loop.
        win32::heapFree(project.languages);
        project.languages = 0;
    }
    // overlayTablePresent is not asked: a table whose flag is 0 still gets freed.
    if (project.overlayTable) {
        if (sOVLTABLE* table = win32::resolveAs<sOVLTABLE>(project.overlayTable)) {
            for (VADDR& address : table->records) {
                if (auto* record = win32::resolveAs<sOVLREC>(address)) {
                    FreeLayer(record->charLayer);
                    FreeLayer(record->attributeLayer);
                    FreeLayer(record->colourLayer);
                }
                win32::heapFree(address);
                address = 0;
            }
        }
        win32::heapFree(project.overlayTable);
        project.overlayTable = 0;
        project.overlayTablePresent = 0;
    }
}

}  // namespace model

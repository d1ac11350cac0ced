/*
 * Finds the places in a project image that name layers, reads and writes the row numbers kept
 * beside them, and copies or frees the blocks behind them. Characters and attributes are named in
 * the page or overlay record, or in an entry per language once HasLanguageTable holds; readers and
 * writers make the same choice and so meet at the same place. Blocks are reached through image
 * addresses, with 0 meaning none. Freeing gathers the layers first, since two places may name the
 * same one.
 */
#include "model/pages/PageLayers.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/chunks/ProjectImage.h"
#include "win32/memory.h"

namespace model {
namespace {

// The bounds are checked here, so callers can pass an index as it comes. Null stands for a missing
// table as well as for an index outside it.
sLANGTEXTENTRY* EntryAt(VADDR entries, int index, int count) {
    if (entries == 0 || index < 0 || index >= count) return nullptr;
    return win32::resolveAs<sLANGTEXTENTRY>(entries + static_cast<VADDR>(index) * sizeof(sLANGTEXTENTRY));
}

}  // namespace

VADDR LayerSlot::Get() const {
    VADDR layer = 0;
    // memcpy moves the address bytewise, so the place need not be aligned. A slot without a place
    // reads as 0 and ignores writes.
    if (at_) std::memcpy(&layer, at_, sizeof layer);
    return layer;
}

void LayerSlot::Set(VADDR layer) const {
    if (at_) std::memcpy(at_, &layer, sizeof layer);
}

// A stored count of 0 is taken as one language, so loops over the languages run at least once.
int LanguageCount(const sPROJECT& project) { return project.languageCount == 0 ? 1 : project.languageCount; }

// Both conditions are needed: with a single language the page and overlay records are used even if
// a table address is set.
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

// pageIndex counts from 0 and GetPageRecord from 1, so index 0 asks for page 1. Colours stay in
// the page record and are shared by all languages; characters and attributes have a place per
// language.
LayerSlot PageLayerSlot(const sPROJECT& project, LayerKind kind, int pageIndex, int language) {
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
    sOVLREC* record = GetOverlayRecord(project, specialIndex);
    // Unlike an ordinary page, a special page without its record gets an empty slot for every
    // kind, even if a language entry exists.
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
        // Only the low byte is replaced: 0x0305 with the value 0x12 becomes 0x0312.
        // GetPageCellByte masks out the same byte.
        entry->firstRow = static_cast<WORD>((entry->firstRow & 0xFF00) | value);
        return true;
    }
    sPAGEREC* record = GetPageRecord(project, pageIndex + 1);
    if (!record) return false;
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

// For special pages the whole of firstRow is the row, with no masking. A missing entry or record
// also gives 0, so callers cannot tell it from a real row 0; the same holds for
// GetSpecialPageLastRow.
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

// Most places name no layer: only those that do are kept.
void AddLayers(std::vector<VADDR>& layers, std::initializer_list<VADDR> named) {
    for (VADDR layer : named)
        if (layer != 0) layers.push_back(layer);
}

void CollectEntryLayers(VADDR entries, int count, std::vector<VADDR>& layers) {
    for (int i = 0; i < count; ++i) {
        if (auto* entry = EntryAt(entries, i, count)) AddLayers(layers, {entry->charLayer, entry->attributeLayer});
    }
}

// Frees each layer named once, however often it was collected. A sorted list
// does what a set would at a fraction of the cost: a project of many pages
// and languages collects hundreds of thousands.
void FreeLayersOnce(std::vector<VADDR>& layers) {
    // unique drops only equal neighbours, hence the sort: 8, 4, 8 becomes 4, 8, 8 and then 4, 8.
    // The vector still holds the addresses afterwards, but the layers behind them are gone.
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    for (VADDR layer : layers) FreeLayer(layer);
}

}  // namespace

// The single-language places and the language entries may name the same
// layer while a project changes between one and several languages: every
// layer is collected once and freed once.
void FreeTextBlocks(sPROJECT& project) {
    // Nothing is freed until all addresses are gathered, because the entries that name layers lie
    // in blocks that are freed themselves.
    std::vector<VADDR> layers;
    for (int number = 1; number <= project.pageCount; ++number) {
        if (sPAGEREC* record = GetPageRecord(project, number)) {
            AddLayers(layers, {record->charLayer, record->attributeLayer, record->colourLayer});
            // The page records stay in the image, so they must not go on naming freed layers.
            record->charLayer = record->attributeLayer = record->colourLayer = 0;
        }
    }
    std::vector<VADDR> blocks;
    if (project.languages) {
        // The number of records comes from the size of the block, not from languageCount, so
        // records beyond the current count are covered too: a block of five gives five passes even
        // if three languages are set.
        const int records = static_cast<int>(win32::resolve(project.languages).size() / sizeof(sLANGREC));
        for (int language = 0; language < records; ++language) {
            if (auto* record = win32::resolveAs<sLANGREC>(project.languages + language * sizeof(sLANGREC))) {
                CollectEntryLayers(record->pageEntries, project.languagePageEntries, layers);
                CollectEntryLayers(record->specialEntries, project.languageSpecialEntries, layers);
                // The unary plus yields a plain value, so push_back binds no reference to the
                // record's field.
                blocks.push_back(+record->pageEntries);
                blocks.push_back(+record->specialEntries);
            }
        }
        blocks.push_back(+project.languages);
        project.languages = 0;
    }
    // The address alone decides here, while GetOverlayTable also asks for overlayTablePresent. A
    // table that is marked absent but still has an address is therefore freed as well.
    if (project.overlayTable) {
        if (sOVLTABLE* table = win32::resolveAs<sOVLTABLE>(project.overlayTable)) {
            for (int i = 0; i < OVLTABLE_SCREENS; ++i) {
                const VADDR address = table->records[i];
                if (auto* record = win32::resolveAs<sOVLREC>(address))
                    AddLayers(layers, {record->charLayer, record->attributeLayer, record->colourLayer});
                blocks.push_back(address);
                table->records[i] = 0;
            }
        }
        blocks.push_back(+project.overlayTable);
        project.overlayTable = 0;
        project.overlayTablePresent = 0;
    }
    // Layers may have been collected more than once and go through FreeLayersOnce. Blocks are
    // freed just as listed, so a block must be named by one place only.
    FreeLayersOnce(layers);
    for (VADDR block : blocks) win32::heapFree(block);
}

}  // namespace model

namespace model {

VADDR DuplicateLayer(VADDR layer) {
    const auto values = LayerValues(layer);
    // 0 comes back both when there is nothing to copy and when NewLayer gives no layer.
    // CopyLanguageRecord tells the cases apart by looking at the source address.
    if (layer == 0 || win32::resolve(layer).empty()) return 0;
    return NewLayer(values);
}

// The record is overwritten without freeing what it named, so it must own nothing on entry. After
// a failure it is all zero.
bool AllocLanguageRecord(sLANGREC& record, int pageCount, int specialCount) {
    std::memset(&record, 0, sizeof record);
    // At least one page entry is requested, so 0 here means failure. For the special pages 0 is
    // also the normal result when there are none.
    const VADDR pages = win32::heapCalloc(sizeof(sLANGTEXTENTRY) * std::max(1, pageCount));
    const VADDR specials = specialCount > 0 ? win32::heapCalloc(sizeof(sLANGTEXTENTRY) * specialCount) : 0;
    if (!pages || (specialCount > 0 && !specials)) {
        win32::heapFree(pages);
        win32::heapFree(specials);
        return false;
    }
    record.pageEntries = pages;
    record.specialEntries = specials;
    return true;
}

// Layers are duplicated, so each record can be freed without harming the other's layers; nameText
// is carried over as it stands. After a failure, what had been copied is freed and target names no
// entries.
bool CopyLanguageRecord(sLANGREC& target, const sLANGREC& source, int pageCount, int specialCount) {
    if (!AllocLanguageRecord(target, pageCount, specialCount)) return false;
    target.nameText = source.nameText;
    target.travelling = source.travelling;
    auto copyEntries = [](VADDR to, VADDR from, int count) {
        bool complete = true;
        for (int i = 0; i < count; ++i) {
            const sLANGTEXTENTRY* in = EntryAt(from, i, count);
            sLANGTEXTENTRY* out = EntryAt(to, i, count);
            if (!in || !out) continue;
            out->firstRow = in->firstRow;
            out->lastRow = in->lastRow;
            out->charLayer = DuplicateLayer(in->charLayer);
            out->attributeLayer = DuplicateLayer(in->attributeLayer);
            // An entry is incomplete only if the source names a layer and the copy has none. The
            // loop still runs to its end, and the cleanup below frees what was made.
            complete &= (in->charLayer == 0 || out->charLayer != 0) &&
                        (in->attributeLayer == 0 || out->attributeLayer != 0);
        }
        return complete;
    };
    if (copyEntries(target.pageEntries, source.pageEntries, pageCount) &&
        copyEntries(target.specialEntries, source.specialEntries, specialCount))
        return true;
    FreeLanguageRecord(target, pageCount, specialCount);
    return false;
}

// The counts must be those the record was allocated with, or layers are missed. Layers are
// collected first because their addresses stand in the entry blocks. The two addresses are then
// zeroed so the record names nothing freed; nameText is left alone.
void FreeLanguageRecord(sLANGREC& record, int pageCount, int specialCount) {
    std::vector<VADDR> layers;
    CollectEntryLayers(record.pageEntries, pageCount, layers);
    CollectEntryLayers(record.specialEntries, specialCount, layers);
    FreeLayersOnce(layers);
    win32::heapFree(record.pageEntries);
    win32::heapFree(record.specialEntries);
    record.pageEntries = record.specialEntries = 0;
}

}  // namespace model

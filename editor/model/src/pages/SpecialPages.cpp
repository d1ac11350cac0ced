/*
 * Turns the panel's special screens into editable pages and moves their settings between those
 * pages and the project's overlay table. A screen's type code, counted from 1, selects slot code -
 * 1 in that table and the matching text entry of a language. Loading fills the page list, storing
 * creates or reuses a record for every page that needs one, and compacting frees the records of
 * listed pages that need none. Row ranges are written in one helper, so a record and its language
 * entries agree.
 */
#include "model/pages/SpecialPages.h"

#include <algorithm>
#include <set>

#include "model/text/LanguagePageTables.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

IMPLEMENT_DYNAMIC(COverlayBuffer, CEditBuffer)
IMPLEMENT_DYNAMIC(CSpecialPageData, CPageData)

namespace {

constexpr int kDataEntryScreen = 1;
constexpr int kSystemScreen = 3;
constexpr int kEventPage = 9;

// Type codes start at 1 while the model's special page functions take an index from 0, so code 3
// becomes index 2.
int SpecialIndexOf(int pageNumber) { return model::SpecialPageCodeFromCommand(pageNumber) - 1; }

// Rows count from 0. The event page starts at row 2 when bit 0 of alarmFlags is set and at row 3
// otherwise.
int DefaultFirstRow(const sPROJECT& project, int typeCode) {
    switch (typeCode) {
        case kDataEntryScreen: return 0;
        case kSystemScreen:
            return model::CurrentPanelDescription().HasColour() ? SYSTEM_SCREEN_START_ROW_COLOUR
                                                                : SYSTEM_SCREEN_START_ROW_PLAIN;
        case kEventPage: return (project.alarmFlags & 0x01) ? 2 : 3;
        default: return 2;
    }
}

// Writes the same range to the record and to the text entry of every language that has one.
// Setting the record's rows directly would leave the language entries with the old range.
void SetAreaRows(const sPROJECT& project, sOVLREC& record, int specialIndex, int first, int last) {
    record.firstRow = static_cast<DWORD>(first);
    record.lastRow = static_cast<DWORD>(last);
    if (!model::HasLanguageTable(project)) return;
    for (int language = 0; language < model::LanguageCount(project); ++language) {
        if (sLANGTEXTENTRY* entry = model::GetSpecialTextEntry(project, specialIndex, language)) {
            entry->firstRow = static_cast<WORD>(first);
            entry->lastRow = static_cast<WORD>(last);
        }
    }
}

}  // namespace

namespace model {

// Returns the record for this type code, creating the table and the record when they are missing.
// The result is null for a code outside 1 to OVLTABLE_SCREENS or when memory runs out.
sOVLREC* CreateSpecialPage(sPROJECT& project, int typeCode) {
    if (typeCode < 1 || typeCode > OVLTABLE_SCREENS) return nullptr;
    if (!project.overlayTable) {
        project.overlayTable = win32::heapCalloc(sizeof(sOVLTABLE));
        if (!project.overlayTable) return nullptr;
    }
    project.overlayTablePresent = 1;
    sOVLTABLE* table = win32::resolveAs<sOVLTABLE>(project.overlayTable);
    if (!table) return nullptr;
    // An existing record is returned as it is: its rows and entry column keep their values and the
    // count does not grow, so repeated calls are harmless to stored settings.
    if (sOVLREC* existing = win32::resolveAs<sOVLREC>(table->records[typeCode - 1])) return existing;
    const VADDR address = win32::heapCalloc(sizeof(sOVLREC));
    if (!address) return nullptr;
    table->records[typeCode - 1] = address;
    ++table->count;
    sOVLREC* record = win32::resolveAs<sOVLREC>(address);
    const PanelDescription& panel = CurrentPanelDescription();
    record->typeCode = static_cast<WORD>(typeCode);
    // The default is the last column, counted from 0: 40 text columns give 39. The lower limit of
    // 0 keeps a panel description without text columns from producing -1, which would become a
    // huge DWORD.
    record->entryColumn = static_cast<DWORD>(std::max(0, panel.TextColumns() - 1));
    SetAreaRows(project, *record, typeCode - 1, DefaultFirstRow(project, typeCode), std::max(0, panel.TextRows() - 1));
    return record;
}

}  // namespace model

// ---- overlay buffer -------------------------------------------------------

VADDR COverlayBuffer::GetLayer(model::LayerKind kind, int pageNumber, int language) const {
    return model::GetSpecialPageBuffer(static_cast<int>(kind), SpecialIndexOf(pageNumber), language);
}

// As for pages: a layer the image has no place for stays with the caller.
bool COverlayBuffer::SetLayer(model::LayerKind kind, int pageNumber, int language, VADDR layer) {
    // The setter reports nothing, so reading the layer back tells whether it was taken. On false
    // the caller still owns the layer.
    model::SetSpecialPageBuffer(static_cast<int>(kind), SpecialIndexOf(pageNumber), language, layer);
    return GetLayer(kind, pageNumber, language) == layer;
}

// Row limits are asked for inside the loop because they are looked up per language and need not be
// the same for all of them.
void COverlayBuffer::LoadArea(const sPROJECT& project) {
    const int index = SpecialIndexOf(GetPageNumber());
    for (int language = 0; language < model::LanguageCount(project); ++language) {
        const int first = model::GetSpecialPageFirstRow(project, index, language);
        const int last = model::GetSpecialPageLastRow(project, index, language);
        LoadRows(first, language);
        StoreRows(first, last, language);
    }
}

// Returns the number of languages gone through, not a number of rows.
int COverlayBuffer::StoreArea(const sPROJECT& project) {
    const int index = SpecialIndexOf(GetPageNumber());
    const int count = model::LanguageCount(project);
    for (int language = 0; language < count; ++language) {
        const int first = model::GetSpecialPageFirstRow(project, index, language);
        const int last = model::GetSpecialPageLastRow(project, index, language);
        LoadLanguage(language);
        StoreRows(first, last, language);
    }
    return count;
}

// ---- special page -----------------------------------------------------------

CSpecialPageData::CSpecialPageData(int pageNumber) : CPageData(pageNumber), overlayBuffer_(pageNumber) {}

int CSpecialPageData::PageRows() const { return model::CurrentPanelDescription().TextRows(); }

sOVLREC* CSpecialPageData::GetOverlay(const sPROJECT& project) const {
    return model::GetOverlayRecord(project, GetTypeCode() - 1);
}

// Sets just the page number. The overlay record is looked up again by GetOverlay whenever it is
// needed, so no pointer is kept that compacting could leave dangling.
void CSpecialPageData::LoadOverlay(int pageNumber) { SetPageNumber(pageNumber); }

bool model::HasExtendedDataEntry(const sPROJECT& project) { return (project.targetSetup.features2 & 0x80) != 0; }

void CSpecialPageData::LoadDataEntryPlaces(const sPROJECT& project) {
    if (GetTypeCode() != kDataEntryScreen) return;
    dataEntryPlaces_.LoadFromOverlay(GetOverlay(project), model::CurrentPanelDescription().TextColumns(),
                                     model::HasExtendedDataEntry(project));
}

// Decides both whether StoreSpecialPages writes a record and whether CompactOverlayTable frees it.
// A data entry screen without objects still needs one once its places differ from the defaults for
// the current panel.
bool CSpecialPageData::NeedsOverlay(const sPROJECT& project) const {
    if (GetObjectCount()) return true;
    return GetTypeCode() == kDataEntryScreen &&
           dataEntryPlaces_.DiffersFromDefaults(model::CurrentPanelDescription().TextColumns(),
                                                model::HasExtendedDataEntry(project));
}

void CSpecialPageData::StoreOverlay(const sPROJECT& project, sOVLREC& record) {
    record.typeCode = static_cast<WORD>(GetTypeCode());
    // GetUsedRows yields the last row first, so the order of these two names matters.
    auto [last, first] = GetUsedRows();
    if (GetTypeCode() == kDataEntryScreen) {
        // The places must be in the record before the lines below read entryRow and elements back
        // from it.
        dataEntryPlaces_.StoreToOverlay(record);
        first = std::min<int>(first, static_cast<int>(record.entryRow));
        // Element rows are stored from 1, with 0 for an unused element. With a used first row of
        // 5, entryRow 4 and element rows 3, 0 and 6, first drops to 4, then to 2, and stays there.
        for (int element = 0; element < 3; ++element)
            if (record.elements[element * 2]) first = std::min(first, record.elements[element * 2] - 1);
        last = model::CurrentPanelDescription().TextRows() - 1;
    }
    SetAreaRows(project, record, GetTypeCode() - 1, first, last);
}

// Without a document or project the extended data entry option counts as off.
BOOL CSpecialPageData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                         bool showMessage) {
    if (GetTypeCode() == kDataEntryScreen) {
        const sPROJECT* project = document ? document->GetProject() : nullptr;
        dataEntryPlaces_.AdaptToPanelModel(panel.TextRows(), panel.TextColumns(),
                                           project && model::HasExtendedDataEntry(*project));
    }
    return CPageData::AdaptToPanelModel(document, panel, showMessage);
}

// ---- special page list ----------------------------------------------------

void CSpecialPageVector::RebindRecords() {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i]) (*this)[i]->SetPageNumber(FIRST_SPECIAL_PAGE_NUMBER + static_cast<int>(i));
}

// The old pages go first, so a panel without custom screens ends with an empty list.
void CSpecialPageVector::LoadSpecialPages(const sPROJECT& project) {
    project_ = const_cast<sPROJECT*>(&project);
    DeleteAllPages();
    if (!model::CurrentPanelDescription().HasCustomScreens()) return;
    for (int code = 1; code <= SPECIAL_SCREENS; ++code) {
        auto* page = new CSpecialPageData(model::CommandFromSpecialPageCode(code));
        page->LoadOverlay(model::CommandFromSpecialPageCode(code));
        page->LoadDataEntryPlaces(project);
        push_back(page);
    }
}

CSpecialPageData* CSpecialPageVector::FindScreen(int typeCode) const {
    for (CPageData* page : *this) {
        auto* special = static_cast<CSpecialPageData*>(page);
        if (special && special->GetTypeCode() == typeCode) return special;
    }
    return nullptr;
}

// Stops at the first record that cannot be created; pages stored before it stay in the project.
// Pages that need no overlay are passed over here, and their old records remain until
// CompactOverlayTable runs.
bool CSpecialPageVector::StoreSpecialPages(sPROJECT& project) {
    for (CPageData* page : *this) {
        auto* special = static_cast<CSpecialPageData*>(page);
        if (!special || !special->NeedsOverlay(project)) continue;
        sOVLREC* record = model::CreateSpecialPage(project, special->GetTypeCode());
        if (!record) return false;
        special->StoreOverlay(project, *record);
    }
    return true;
}

// Looks just at pages in the list, so a record whose code has no page is kept.
void CSpecialPageVector::CompactOverlayTable(sPROJECT& project) {
    sOVLTABLE* table = model::GetOverlayTable(project);
    if (!table) return;
    for (CPageData* page : *this) {
        auto* special = static_cast<CSpecialPageData*>(page);
        if (!special || special->NeedsOverlay(project)) continue;
        const int index = special->GetTypeCode() - 1;
        if (index < 0 || index >= OVLTABLE_SCREENS) continue;
        const VADDR address = table->records[index];
        if (auto* record = win32::resolveAs<sOVLREC>(address)) {
            // The record and its language entries can name the same layer, and the set makes sure
            // it is freed once. Record layers A, B and C with an entry holding A and B give three
            // calls, not five.
            std::set<VADDR> layers{record->charLayer, record->attributeLayer, record->colourLayer};
            for (int language = 0; model::HasLanguageTable(project) && language < model::LanguageCount(project);
                 ++language) {
                if (sLANGTEXTENTRY* entry = model::GetSpecialTextEntry(project, index, language)) {
                    layers.insert({entry->charLayer, entry->attributeLayer});
                    // The text entries outlive the record, so their addresses are cleared before
                    // the layers are freed.
                    entry->charLayer = entry->attributeLayer = 0;
                }
            }
            for (VADDR layer : layers) model::FreeLayer(layer);
            win32::heapFree(address);
            table->records[index] = 0;
        }
    }
    // The count is taken afresh from the filled slots. When none is left, the table itself goes
    // too, and its address and present flag are cleared together.
    WORD remaining = 0;
    for (int i = 0; i < OVLTABLE_SCREENS; ++i) remaining += table->records[i] != 0;
    if (remaining) {
        table->count = remaining;
    } else {
        win32::heapFree(project.overlayTable);
        project.overlayTable = 0;
        project.overlayTablePresent = 0;
    }
    RebindRecords();
}

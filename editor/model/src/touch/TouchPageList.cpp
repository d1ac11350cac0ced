#include "model/touch/TouchPageList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/project/ModelStrings.h"
#include "model/pages/PageData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TouchHost.h"
#include "model/touch/BitmapTCData.h"
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TextBoxData.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TrendWndData.h"
#include "model/resource.h"
#include "win32/memory.h"

namespace model {
namespace {

std::span<VADDR> RecordArray(const sOBLISTREC& entry) {
    if (entry.count == 0) return {};
    auto bytes = win32::resolve(entry.records, std::size_t{entry.count} * sizeof(VADDR));
    if (bytes.empty()) return {};
    return {reinterpret_cast<VADDR*>(bytes.data()), entry.count};
}

void ReportUnsupported(const CTouchCellData& object, int pageNumber) {
    const std::string type = object.GetTypeName();
    char message[512];
    std::snprintf(message, sizeof message, LoadModelString(IDS_UNSUPPORTED_TOUCH_OBJECT).c_str(), type.c_str(),
                  pageNumber, type.c_str());
    CurrentTouchHost().ReportUnsupportedObject(message);
}

}  // namespace

CTouchCellData* CreateTouchObjectFromRecord(std::span<const BYTE> record, const sPROJECT* project, int pageNumber) {
    if (record.empty()) return nullptr;
    const BYTE kind = record[0];
    if (record.size() < GetTouchRecordSize(kind)) return nullptr;
    CTouchCellData* object = nullptr;
    switch (kind) {
    case kTouchPanelKey: object = new CFuncTouchCellData; break;
    case kTouchAsciiKey: object = new CAsciiTouchCellData; break;
    case kTouchPushButton: object = new CPushTouchCellData; break;
    case kTouchIlluminatedButton: object = new CIllumTouchCellData; break;
    case kTouchSelectorSwitch: object = new CSwitchTouchCellData; break;
    case kTouchIndicatorLight: object = new CLightTouchCellData; break;
    case kTouchGenericButton: object = new COldTouchCellData; break;
    case kTouchTrendWindow: object = new CTrendWndData; break;
    case kTouchMeter: object = new CMeterInstrumentData; break;
    case kTouchTimeBox: object = new CTimeBoxData; break;
    case kTouchBitmap: object = new CBitmapTCData; break;
    default: return nullptr;  // 7 and 10 never, the other kinds come with their own classes
    }
    object->LoadObjectRecord(record, project, pageNumber);
    return object;
}

CTouchCellData* CreateTouchObjectOfKind(WORD kind) {
    switch (kind) {
    case kTouchPanelKey: return new CFuncTouchCellData;
    case kTouchAsciiKey: return new CAsciiTouchCellData;
    case kTouchPushButton: return new CPushTouchCellData;
    case kTouchIlluminatedButton: return new CIllumTouchCellData;
    case kTouchSelectorSwitch: return new CSwitchTouchCellData;
    case kTouchIndicatorLight: return new CLightTouchCellData;
    case kTouchGenericButton: return new COldTouchCellData;
    case kTouchTrendWindow: return new CTrendWndData;
    case kTouchMeter: return new CMeterInstrumentData;
    case kTouchTextBox: return new CTextBoxData;
    case kTouchTimeBox: return new CTimeBoxData;
    default: return nullptr;
    }
}

void InsertTouchObject(CTouchCellVector& list, CTouchCellData* object, const PanelDescription& panel) {
    auto at = list.begin();
    if (panel.IsPixelAddressed()) {
        const BYTE level = object->GetRecord()->drawingLevel;
        while (at != list.end() && (*at)->GetRecord()->drawingLevel < level) ++at;
    } else {
        while (at != list.end() && (*at)->GetTouchOrder() <= object->GetTouchOrder()) ++at;
    }
    list.insert(at, object);
}

void BuildCellList(CTouchCellVector& list, const sOBLISTREC& entry, const sPROJECT* project, int pageNumber) {
    list.pageNumber = entry.pageIndex;
    list.recordCount = entry.count;
    const PanelDescription& panel = CurrentPanelDescription();
    const std::span<VADDR> records = RecordArray(entry);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto head = win32::resolve(records[i], 1);
        if (head.empty()) continue;
        const BYTE kind = head[0];
        if (kind == kTouchTrendBuffer || kind > kLastTouchKind) continue;
        const auto record = win32::resolve(records[i], GetTouchRecordSize(kind));
        CTouchCellData* object = CreateTouchObjectFromRecord(record, project, pageNumber);
        if (!object) continue;
        if (object->IsSupportedByPanel(GetCurrentDoc(), panel)) {
            if (project) object->ResolveStateBitmaps(project->bitmapTable);
            InsertTouchObject(list, object, panel);
            object->GetRecord()->link = static_cast<DWORD>(i);
            continue;
        }
        ReportUnsupported(*object, entry.pageIndex + 1);
        object->SetValid(FALSE);
        object->RemoveFromDocument(GetCurrentDoc());
        delete object;
    }
}

bool StorePageList(CTouchCellVector& list, sOBLISTREC& entry, const sPROJECT* project, int pageNumber) {
    entry.count = static_cast<WORD>(list.size());
    entry.records = list.empty() ? 0 : win32::heapCalloc(list.size() * sizeof(VADDR));
    if (!list.empty() && !entry.records) return entry.count = 0, false;
    const std::span<VADDR> records = RecordArray(entry);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* object = dynamic_cast<CTouchCellData*>(list[i]);
        if (!object || !object->IsValid()) continue;
        const VADDR address = object->NewRecord();
        const auto bytes = win32::resolve(address, object->GetRecordSize());
        if (bytes.empty()) return false;
        object->PrepareForStore();
        object->CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(bytes.data()));
        object->StoreObjectRecord(bytes, project, pageNumber);
        records[i] = address;
        object->GetRecord()->link = static_cast<DWORD>(i);
    }
    return true;
}

namespace {

constexpr std::size_t kFirstBitmapAsTouchObject = 511;
constexpr WORD kKeptFromTouchObjects = 0x0100 | 0x8000;

template <typename T>
std::span<const T> TableArray(VADDR address, std::size_t count) {
    if (!address || count == 0) return {};
    auto bytes = win32::resolve(address, count * sizeof(T));
    if (bytes.empty()) return {};
    return {reinterpret_cast<const T*>(bytes.data()), count};
}

// The page a placement names: a special page's command, a page's number,
// or 0 for none.
int PlacementPage(const sBMPUSE& use) {
    if (use.pageCode >= 1 && use.pageCode <= 99) return CommandFromSpecialPageCode(use.pageCode);
    if (use.pageCode == BMPUSE_PAGE_CODE_PAGE) return use.pageIndex + 1;
    return 0;
}

// Inserts before the first object of a greater drawing-order class.
void InsertByClass(CTouchCellVector& list, CTouchCellData* object) {
    auto at = std::find_if(list.begin(), list.end(), [&](CObDataChunk* other) {
        return other && other->GetTouchOrder() > object->GetTouchOrder();
    });
    list.insert(at, object);
}

int RemoveKind(CTouchCellVector& list, BYTE kind) {
    int removed = 0;
    for (auto it = list.begin(); it != list.end();) {
        if (*it && (*it)->GetKindCode() == kind) {
            delete *it;
            it = list.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// The objects that take rows of the character screen, time boxes aside.
template <typename Action>
void ForEachTextObject(const CTouchCellVector& list, Action action) {
    for (CObDataChunk* object : list) {
        auto* touch = dynamic_cast<CTouchCellData*>(object);
        if (touch && touch->GetTextRows() > 0 && touch->GetKindCode() != kTouchTimeBox) action(*touch);
    }
}

}  // namespace

int AddBitmapTouchObjects(CTouchCellVector& list, int pageNumber, const sBITMAPTABLE& table) {
    if (table.bitmapCount <= kFirstBitmapAsTouchObject) return 0;
    const auto bitmaps = TableArray<sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
    const auto names = TableArray<sBMPPLACEMENT>(table.placements, table.placementCount);
    int added = 0;
    for (std::size_t i = kFirstBitmapAsTouchObject; i < std::min(bitmaps.size(), names.size()); ++i) {
        const sBMPPLACEMENT& name = names[i];
        if (name.text[0] == '#') continue;
        const auto uses = TableArray<sBMPUSE>(name.uses, name.useCount);
        if (uses.empty() || (uses[0].attribute & kKeptFromTouchObjects)) continue;
        for (const sBMPUSE& use : uses) {
            if (PlacementPage(use) != pageNumber) continue;
            auto* object = new CBitmapTCData;
            object->InitFromBitmapEntry(bitmaps[i], name, use);
            InsertByClass(list, object);
            ++added;
        }
    }
    return added;
}

int RemoveBitmapTouchObjects(CTouchCellVector& list) { return RemoveKind(list, kTouchBitmap); }
int RemoveTextBoxes(CTouchCellVector& list) { return RemoveKind(list, kTouchTextBox); }

void AppendBitmaps(CTouchCellVector& list, std::vector<CBitmapData*>& bitmaps) {
    for (CObDataChunk* object : list) {
        auto* touch = dynamic_cast<CTouchCellData*>(object);
        if (touch && touch->GetBitmapCount() > 0) touch->GetBitmaps(bitmaps);
    }
}

bool HasTextRows(const CTouchCellVector& list) {
    return std::any_of(list.begin(), list.end(), [](CObDataChunk* object) {
        auto* touch = dynamic_cast<CTouchCellData*>(object);
        return touch && touch->GetTextRows() > 0;
    });
}

void ForwardToCells(const CTouchCellVector& list, std::span<EditCell> cells, int columns, int firstRow) {
    ForEachTextObject(list, [&](CTouchCellData& object) { object.FillTextCells(cells, columns, firstRow); });
}

void ForwardRenderToCells(const CTouchCellVector& list, std::span<EditCell> cells, int columns, int language,
                          int firstRow) {
    ForEachTextObject(list,
                      [&](CTouchCellData& object) { object.RenderTextCells(cells, columns, language, firstRow); });
}

}  // namespace model

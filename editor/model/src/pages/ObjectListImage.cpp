// The compact object-list form of a page in the project image: a count and
// the address of an array of record addresses. Array and records are
// zero-filled heap blocks that belong to the image.
#include <cstring>
#include <limits>
#include <vector>

#include "model/chunks/ObDataChunkVector.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/text/StaticTextRecord.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TouchKinds.h"
#include "win32/memory.h"

namespace {

constexpr BYTE kLastLinkedKind = 11;

// The record addresses of a list, or none when the array does not hold
// `count` addresses. Copied out: a damaged list may name an array at any
// byte of a block, where the addresses cannot be read in place.
std::vector<VADDR> RecordAddresses(const sOBLISTREC& list) {
    if (list.count == 0) return {};
    auto bytes = win32::resolve(list.records, std::size_t{list.count} * sizeof(VADDR));
    if (bytes.empty()) return {};
    std::vector<VADDR> addresses(list.count);
    std::memcpy(addresses.data(), bytes.data(), addresses.size() * sizeof(VADDR));
    return addresses;
}

void JoinInLevelOrder(CObDataChunkVector& list, CObDataChunk* object) {
    if (!model::CurrentPanelDescription().IsPixelAddressed()) {
        list.push_back(object);
        return;
    }
    const BYTE level = object->GetRecord()->drawingLevel;
    auto at = list.begin();
    while (at != list.end() && !(*at && (*at)->GetRecord() && (*at)->GetRecord()->drawingLevel > level)) ++at;
    list.insert(at, object);
}

// Record types of the TrueType text and the TrueType message fields.
bool IsTrueTypeTextType(BYTE type) {
    return type == OBTYPE_TTF_TEXT || type == OBTYPE_TTF_MSG_FIELD || type == OBTYPE_TTF_MSG_FIELD_2;
}

bool TakesLink(BYTE kind) { return kind <= kLastLinkedKind || kind == OBTYPE_TTF_TEXT; }

// Touch objects keep their kind as the record type. A page's trend buffers
// are stored among its objects as kind 7 records with texts of their own; a
// static text shares the text box's kind and layout (its text address at 260
// stays 0), so one release by kind serves both.
bool IsTouchRecordType(BYTE type) { return type <= model::kLastTouchKind; }
static_assert(STATIC_TEXT_KIND == model::kTouchTextBox);

}  // namespace

int CObDataChunkVector::LoadFromImageList(const sOBLISTREC& list, const sPROJECT* project, int pageNumber) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const std::vector<VADDR> addresses = RecordAddresses(list);
    for (VADDR address : addresses) {
        auto record = win32::resolve(address, sizeof(sOBHDR));
        if (record.empty() || !document) continue;
        const auto* head = reinterpret_cast<const sOBHDR*>(record.data());
        if (head->type == OBTYPE_TOUCH_GROUP_RECORD) continue;
        CObDataChunk* object = document->CreateObjectChunk(head->type, head->subKind, {});
        if (!object) continue;
        object->LoadObjectRecord(record, project, pageNumber);
        JoinInLevelOrder(*this, object);
    }
    return static_cast<int>(addresses.size());
}

int CObDataChunkVector::CreateTextObjectsFromRecords(const sOBLISTREC& list, const sPROJECT* project) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (!document) return 0;
    const int pageNumber = list.pageIndex + 1;
    int created = 0;
    for (VADDR address : RecordAddresses(list)) {
        auto record = win32::resolve(address, sizeof(sOBHDR));
        if (record.empty()) continue;
        const auto* head = reinterpret_cast<const sOBHDR*>(record.data());
        if (!IsTrueTypeTextType(head->type)) continue;
        CObDataChunk* object = document->CreateObjectChunk(head->type, head->subKind, {});
        if (!object) continue;
        object->LoadObjectRecord(record, project, pageNumber);
        push_back(object);
        ++created;
    }
    return created;
}

bool CObDataChunkVector::StoreToImageList(sOBLISTREC& list, const sPROJECT* project, int pageNumber) {
    list.count = 0;
    list.records = 0;
    if (size() > std::numeric_limits<WORD>::max()) return false;
    const VADDR array = win32::heapCalloc(size() * sizeof(VADDR));
    if (array == 0) return false;
    list.records = array;

    for (std::size_t i = 0; i < size(); ++i) {
        CObDataChunk* object = (*this)[i];
        const VADDR block = object ? win32::heapCalloc(object->GetRecordSize()) : 0;
        auto bytes = win32::resolve(block, sizeof(sOBHDR));
        if (bytes.empty()) {
            win32::heapFree(block);
            model::FreeImageList(list);
            return false;
        }
        object->StoreObjectRecord(bytes, project, pageNumber);
        reinterpret_cast<VADDR*>(win32::resolve(array).data())[i] = block;
        list.count = static_cast<WORD>(i + 1);
        if (TakesLink(object->GetKindCode())) {
            object->GetRecord()->link = static_cast<DWORD>(i & 0xFFFF);
            reinterpret_cast<sOBHDR*>(bytes.data())->link = static_cast<DWORD>(i);
        }
    }
    return true;
}

namespace model {

void FreeImageList(sOBLISTREC& list) {
    for (VADDR address : RecordAddresses(list)) {
        // Touch records own texts, pictures and arrays, released by their
        // kind; static texts (also character boxes stored as texts) go with
        // the text boxes.
        if (auto record = win32::resolve(address); !record.empty() && IsTouchRecordType(record[0])) {
            model::FreeTouchRecord(address);
            continue;
        }
        // Vector shape records own their name texts.
        if (auto record = win32::resolve(address); !record.empty() && record[0] == SVG_SHAPE_KIND)
            model::ReleaseShapeRecordTexts(record);
        win32::heapFree(address);
    }
    win32::heapFree(list.records);
    list.count = 0;
    list.records = 0;
}

}  // namespace model

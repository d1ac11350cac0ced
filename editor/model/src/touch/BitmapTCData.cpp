#include "model/touch/BitmapTCData.h"

#include <algorithm>
#include <cstring>

#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkUtils.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CBitmapTCData, CTouchCellData, 1)

namespace {

VADDR NameText(const char* name, std::size_t size) {
    const std::size_t length = static_cast<std::size_t>(std::find(name, name + size, '\0') - name);
    const VADDR copy = win32::heapCalloc(length + 1);
    if (auto bytes = win32::resolve(copy, length + 1); !bytes.empty()) std::memcpy(bytes.data(), name, length);
    return copy;
}

}  // namespace

CBitmapTCData::CBitmapTCData() {
    record_.touch.head.type = model::kTouchBitmap;
    SetDefaults();
}

CBitmapTCData::~CBitmapTCData() { FreeOwnBlocks(); }

void CBitmapTCData::FreeOwnBlocks() {
    record_.touch.text = FreeText(record_.touch.text);
    record_.name = FreeText(record_.name);
    if (record_.dib) GlobalFree(record_.dib);
    record_.dib = 0;
}

void CBitmapTCData::SetDefaults() {
    InitTouchRecord(record_.touch);
    record_.touch.head.type = model::kTouchBitmap;
    record_.touch.style = 1;
    record_.touch.head.subKind = 1;
}

void CBitmapTCData::CopyCommonFromRecord(const sTOUCHREC& source) {
    const auto& other = reinterpret_cast<const sBITMAPTCREC&>(source);
    FreeOwnBlocks();
    CTouchCellData::CopyCommonFromRecord(source);
    record_.word289 = other.word289;
    record_.long291 = other.long291;
    record_.word295 = other.word295;
    record_.dib = other.dib ? model::CopyDibHandle(other.dib) : 0;
}

void CBitmapTCData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    if (const auto* bitmap = dynamic_cast<const CBitmapTCData*>(&other)) CopyCommonFromRecord(bitmap->record_.touch);
}

void CBitmapTCData::CopyRecordOut(sTOUCHREC& target) const {
    auto& out = reinterpret_cast<sBITMAPTCREC&>(target);
    std::memcpy(&out, &record_, sizeof out);
    out.touch.text = DupText(record_.touch.text);
    out.name = DupText(record_.name);
    out.dib = record_.dib ? model::CopyDibHandle(record_.dib) : 0;
}

void CBitmapTCData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    StoreWholeRecord(image, project, pageNumber, model::kTouchBitmap);
}

void CBitmapTCData::InitFromBitmapEntry(const sBITMAPENTRY& bitmap, const sBMPPLACEMENT& names,
                                        const sBMPUSE& placement) {
    const model::Size cells = model::PlacementSizeInCells(names);
    record_.touch.width = cells.cx;
    record_.touch.height = cells.cy;
    record_.touch.column = static_cast<LONG>(placement.column) + 1;
    record_.touch.row = static_cast<LONG>(placement.row) + 1;
    record_.touch.revision = TOUCHREC_REVISION_NEW;
    if (record_.dib) GlobalFree(record_.dib);
    record_.dib = bitmap.dib ? model::CopyDibHandle(bitmap.dib) : 0;
    record_.name = FreeText(record_.name);
    record_.name = NameText(names.text, sizeof names.text);
    if (record_.touch.head.width == 0 || record_.touch.head.height == 0) {
        SetPositionInCells({static_cast<LONG>(placement.column), static_cast<LONG>(placement.row)});
        SetSizeInCells(cells);
    }
}

std::string CBitmapTCData::GetBitmapName() const { return HeapText(record_.name); }

#include "pageview/RawTouchPaste.h"

#include <cstring>
#include <memory>

#include "model/services/PanelDescription.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "pageview/LayerData.h"
#include "pageview/ObjectCmds.h"
#include "pageview/ObjectInsertion.h"

namespace {

constexpr WORD kSingleRecordSection = 5;

WORD WordAt(std::span<const BYTE> bytes) {
    WORD value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// The older records place an object by character cells counted from 1 (a
// record at cell 0, 0 counts from 0), as the older page records do.
void TakeRecordCells(CTouchCellData& touch) {
    const sTOUCHREC& record = touch.GetTouchRecord();
    const bool fromOne = record.column && record.row;
    const LONG x = fromOne ? record.column - 1 : record.column;
    const LONG y = fromOne ? record.row - 1 : record.row;
    touch.SetRectInCells({x, y, x + static_cast<LONG>(record.width), y + static_cast<LONG>(record.height)});
}

bool PlaceAndInsert(const PasteTarget& target, std::unique_ptr<CObDataChunk> chunk) {
    if (!FitObjectInPage(target.placement.pageRect, *chunk, true, false)) return false;
    if (!ValidateObjectPlacement(target.placement, chunk->GetRect(), *chunk, true, nullptr, true)) return false;
    model::PavimoDocServices* services = target.document->GetServices();
    if (!chunk->AdaptToPanelModel(services, model::CurrentPanelDescription(), true)) return false;
    if (sOBHDR* record = chunk->GetRecord()) record->layer = static_cast<WORD>(EditorLayerState().currentLayer);
    auto* insert = new CInsertObCmd(target.document, chunk.get(), target.pageNumber);
    if (!target.document->RunCommand(insert)) {
        // The command did not take the chunk over: both go here.
        delete insert;
        return false;
    }
    chunk.release();
    return true;
}

}  // namespace

BOOL PasteRawTouchCells(const PasteTarget& target, std::span<const BYTE> buffer, model::Point point, int languages) {
    if (!target.document || buffer.size() < sizeof(WORD) || RefuseOnFullPage(target)) return FALSE;
    const WORD first = WordAt(buffer);
    const int count = first == kSingleRecordSection ? 1 : first;
    std::span<const BYTE> rest = buffer.subspan(sizeof(WORD));
    const bool block = target.block.Width() >= 2 && target.block.Height() >= 2;
    BOOL inserted = FALSE;
    for (int i = 0; i < count && rest.size() >= sizeof(WORD); ++i) {
        std::unique_ptr<CObDataChunk> chunk(model::CreateTouchObjectOfKind(WordAt(rest)));
        auto* touch = dynamic_cast<CTouchCellData*>(chunk.get());
        if (!touch) break;
        const std::size_t used = touch->ReadFromClipBuffer(rest, languages);
        if (used == 0 || used > rest.size()) break;
        rest = rest.subspan(used);
        TakeRecordCells(*touch);
        if (count == 1 && block)
            chunk->SetRectExact(target.block);
        else if (count == 1)
            chunk->SetPosition(point);
        if (PlaceAndInsert(target, std::move(chunk))) inserted = TRUE;
    }
    return inserted;
}

/*
 * Turns a raw clipboard buffer of touch records into touch objects and inserts them in a page.
 * ReadRawTouchCells parses the count and the records and converts their cell positions;
 * PasteRawTouchCells then positions a single object, and PlaceAndInsert checks each object and
 * runs an insert command for it.
 */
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

// A leading word with this value announces one record; other values are the record count itself.
constexpr WORD kSingleRecordSection = 5;

// Copying the bytes avoids a misaligned read, since records can start at odd offsets. The caller
// must make sure that two bytes are there.
WORD WordAt(std::span<const BYTE> bytes) {
    WORD value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// The older records place an object by character cells counted from 1 (a
// record at cell 0, 0 counts from 0), as the older page records do.
void TakeRecordCells(CTouchCellData& touch) {
    const sTOUCHREC& record = touch.GetTouchRecord();
    // Column 3, row 2, width 4, height 1 gives cells 2 to 6 across and 1 to 2 down. If either
    // coordinate is 0, both are taken as counted from 0.
    const bool fromOne = record.column && record.row;
    const LONG x = fromOne ? record.column - 1 : record.column;
    const LONG y = fromOne ? record.row - 1 : record.row;
    touch.SetRectInCells({x, y, x + static_cast<LONG>(record.width), y + static_cast<LONG>(record.height)});
}

// Ownership stays with the unique_ptr until the command has run, so each early return deletes the
// chunk.
bool PlaceAndInsert(const PasteTarget& target, std::unique_ptr<CObDataChunk> chunk) {
    if (!FitObjectInPage(target.placement.pageRect, *chunk, true, false)) return false;
    if (!ValidateObjectPlacement(target.placement, chunk->GetRect(), *chunk, true, nullptr, true)) return false;
    model::PavimoDocServices* services = target.document->GetServices();
    if (!chunk->AdaptToPanelModel(services, model::CurrentPanelDescription(), true)) return false;
    // The object joins the layer being edited, whatever layer its record held.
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

std::vector<std::unique_ptr<CTouchCellData>> ReadRawTouchCells(std::span<const BYTE> buffer, int languages) {
    std::vector<std::unique_ptr<CTouchCellData>> objects;
    if (buffer.size() < sizeof(WORD)) return objects;
    const WORD first = WordAt(buffer);
    const int count = first == kSingleRecordSection ? 1 : first;
    std::span<const BYTE> rest = buffer.subspan(sizeof(WORD));
    for (int i = 0; i < count && rest.size() >= sizeof(WORD); ++i) {
        std::unique_ptr<CTouchCellData> touch(model::CreateTouchObjectOfKind(WordAt(rest)));
        if (!touch) break;
        const std::size_t used = touch->ReadFromClipBuffer(rest, languages);
        // A record that used no bytes or claims more than remain ends the reading; objects read
        // before it are kept.
        if (used == 0 || used > rest.size()) break;
        rest = rest.subspan(used);
        TakeRecordCells(*touch);
        objects.push_back(std::move(touch));
    }
    return objects;
}

BOOL PasteRawTouchCells(const PasteTarget& target, std::span<const BYTE> buffer, model::Point point, int languages) {
    if (!target.document || RefuseOnFullPage(target)) return FALSE;
    std::vector<std::unique_ptr<CTouchCellData>> objects = ReadRawTouchCells(buffer, languages);
    // The object of a buffer of one record goes where the paste goes.
    const WORD first = buffer.size() >= sizeof(WORD) ? WordAt(buffer) : 0;
    const bool single = first == kSingleRecordSection || first == 1;
    const bool block = target.block.Width() >= 2 && target.block.Height() >= 2;
    BOOL inserted = FALSE;
    for (std::unique_ptr<CTouchCellData>& touch : objects) {
        if (single && block)
            touch->SetRectExact(target.block);
        else if (single)
            touch->SetPosition(point);
        // Each object stands alone: a refused one is deleted and the rest are still tried, so TRUE
        // means at least one went in.
        if (PlaceAndInsert(target, std::unique_ptr<CObDataChunk>(touch.release()))) inserted = TRUE;
    }
    return inserted;
}

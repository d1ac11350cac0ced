#include "pageview/clipboard/RawTouchPaste.h"

#include <cstring>
#include <memory>

#include "drawcore/ClipRawBuffer.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/ObjectInsertion.h"

namespace {

WORD WordAt(std::span<const BYTE> bytes) {
    WORD value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// The touch section of a raw block: from the address the reader gives, a
// count word (a stand-alone section holds one record), a word, the section's
// 32-bit length counted from that address, then the records.
constexpr std::size_t kTouchSectionHead = 8;

struct TouchSection {
    std::span<const BYTE> records;
    std::size_t count = 0;
};

TouchSection FindTouchSection(std::span<const BYTE> buffer) {
    const CClipRawBuffer raw(buffer);
    bool standalone = false;
    DWORD length = 0;
    const BYTE* section = raw.GetClosingBlock(standalone, &length);
    std::span<const BYTE> rest = raw.RestFrom(section);
    if (rest.size() < kTouchSectionHead) return {};
    if (length != 0) {
        if (length < kTouchSectionHead || length > rest.size()) return {};
        rest = rest.first(length);
    }
    return {rest.subspan(kTouchSectionHead), standalone ? 1u : WordAt(rest)};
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

namespace {

std::vector<std::unique_ptr<CTouchCellData>> ReadTouchSection(const TouchSection& section, int languages) {
    std::vector<std::unique_ptr<CTouchCellData>> objects;
    std::span<const BYTE> rest = section.records;
    for (std::size_t i = 0; i < section.count && rest.size() >= sizeof(WORD); ++i) {
        std::unique_ptr<CTouchCellData> touch(model::CreateTouchObjectOfKind(WordAt(rest)));
        if (!touch) break;
        const std::size_t used = touch->ReadFromClipBuffer(rest, languages);
        if (used == 0 || used > rest.size()) break;
        rest = rest.subspan(used);
        TakeRecordCells(*touch);
        objects.push_back(std::move(touch));
    }
    return objects;
}

}  // namespace

std::vector<std::unique_ptr<CTouchCellData>> ReadRawTouchCells(std::span<const BYTE> buffer, int languages) {
    return ReadTouchSection(FindTouchSection(buffer), languages);
}

BOOL PasteRawTouchCells(const PasteTarget& target, std::span<const BYTE> buffer, model::Point point, int languages) {
    if (!target.document || RefuseOnFullPage(target)) return FALSE;
    const TouchSection section = FindTouchSection(buffer);
    std::vector<std::unique_ptr<CTouchCellData>> objects = ReadTouchSection(section, languages);
    // The object of a buffer of one record goes where the paste goes.
    const bool single = section.count == 1;
    const bool block = target.block.Width() >= 2 && target.block.Height() >= 2;
    BOOL inserted = FALSE;
    for (std::unique_ptr<CTouchCellData>& touch : objects) {
        if (single && block)
            touch->SetRectExact(target.block);
        else if (single)
            touch->SetPosition(point);
        if (PlaceAndInsert(target, std::unique_ptr<CObDataChunk>(touch.release()))) inserted = TRUE;
    }
    return inserted;
}

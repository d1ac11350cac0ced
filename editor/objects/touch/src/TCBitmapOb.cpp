/*
 * Renders a touch cell's bitmap by scaling its stored DIB to the cell's size, and registers touch
 * classes by name so that the editor can create them from a chunk.
 */
#include "touchobjects/TCBitmapOb.h"

#include "draw/DibConversion.h"
#include "model/touch/BitmapTCData.h"
#include "kernel/objects/ObjectKindTable.h"
#include "touchobjects/MeterInstrumentOb.h"
#include "touchobjects/TimeBoxOb.h"

// The base gets no chunk because, while it is being constructed, a virtual call could not reach
// this class.
CTCBitmapOb::CTCBitmapOb(CObDataChunk* chunk) : CTouchOb(nullptr) {
    if (chunk) AttachData(chunk);
}

HGLOBAL CTCBitmapOb::RenderToDib(int, int, int flags) {
    const auto* cell = dynamic_cast<const CBitmapTCData*>(m_pChunk);
    // A null chunk or one of another type makes the cast yield null, so no image is returned.
    if (!flags || !cell || !cell->GetBitmapRecord().dib) return 0;
    const model::Rect r = GetRect();
    return draw::ResizeDib(cell->GetBitmapRecord().dib, {r.Width(), r.Height()}, false);
}

void RegisterMultiStyleTouchClasses();

void RegisterTouchObjectClasses() {
    RegisterMultiStyleTouchClasses();
    RegisterEditorObjectClass("CTCBitmapOb", [](CObDataChunk* chunk) -> std::unique_ptr<CPavOb> {
        return std::make_unique<CTCBitmapOb>(chunk);
    });
    RegisterEditorObjectClass("CMeterInstrumentOb", EditorObjectMakerOf<CMeterInstrumentOb>());
    RegisterEditorObjectClass("CTimeBoxOb", EditorObjectMakerOf<CTimeBoxOb>());
}

/*
 * Shows a data entry field as a marker bitmap stretched over its rectangle. The chunk's kind picks
 * both the bitmap and the description; old value, minimum and maximum have a marker only when the
 * project uses extended data entry. A field that is not shown gets an empty rectangle and no
 * marker.
 */
#include "graphics/DEOb.h"

#include "GraphicsModule.h"
#include "afxui/Gdi.h"
#include "model/project/DEntryData.h"
#include "model/pages/SpecialPages.h"
#include "model/fields/ValueTextFolder.h"
#include "graphics/resource.h"

namespace {

bool ExtendedDataEntry() {
    const sPROJECT* project = model::CurrentProjectImage();
    return project && model::HasExtendedDataEntry(*project);
}

}  // namespace

void CDEOb::AttachData(CObDataChunk* chunk) {
    m_pData = dynamic_cast<CDEntryData*>(chunk);
    CPavOb::AttachData(chunk);
    // Done after the base class has attached, so that a rectangle set there does not survive for a
    // hidden field or a chunk of another type.
    if (!m_pData || !m_pData->IsShown()) SetRawRect({});
}

void CDEOb::RectFromData() {
    CPavOb::RectFromData();
    if (!m_pData) return;
    // The base class has just refreshed m_rect, and its top left corner goes back to the data as
    // the position in cells.
    m_pData->SetPositionInCells(m_rect.TopLeft());
}

UINT CDEOb::MarkerBitmapId() const {
    // Zero stands for nothing to draw, and Draw stops on it before loading anything.
    if (!m_pData || !m_pData->IsShown()) return 0;
    const bool extended = ExtendedDataEntry();
    switch (m_pData->GetKind()) {
    case CDEntryData::kEnteredValue: return IDB_DATA_ENTRY_VALUE;
    case CDEntryData::kOldValue: return extended ? IDB_DATA_ENTRY_OLD_VALUE : 0;
    case CDEntryData::kMinimum: return extended ? IDB_DATA_ENTRY_MINIMUM : 0;
    case CDEntryData::kMaximum: return extended ? IDB_DATA_ENTRY_MAXIMUM : 0;
    default: return 0;
    }
}

void CDEOb::Draw(CDC* dc, const model::Rect* target, int) {
    const UINT id = MarkerBitmapId();
    if (!dc || id == 0) return;
    HBITMAP marker = LoadBitmap(graphics::OwnModule(), MAKEINTRESOURCE(id));
    if (!marker) return;
    BITMAP size{};
    GetObject(reinterpret_cast<HGDIOBJ>(marker), sizeof size, &size);
    HDC memory = CreateCompatibleDC(*dc);
    HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(marker));
    const model::Rect r = DrawRect(target);
    StretchBlt(*dc, r.left, r.top, r.Width(), r.Height(), memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back in first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(reinterpret_cast<HGDIOBJ>(marker));
}

void CDEOb::GetDescription(CString& text) const {
    text.Empty();
    if (!m_pData) return;
    // Unlike the marker, the name depends on neither visibility nor extended data entry.
    switch (m_pData->GetKind()) {
    case CDEntryData::kEnteredValue: text = graphics::OwnString(IDS_DATA_ENTRY_VALUE); break;
    case CDEntryData::kOldValue: text = graphics::OwnString(IDS_DATA_ENTRY_OLD_VALUE); break;
    case CDEntryData::kMinimum: text = graphics::OwnString(IDS_DATA_ENTRY_MINIMUM); break;
    case CDEntryData::kMaximum: text = graphics::OwnString(IDS_DATA_ENTRY_MAXIMUM); break;
    default: break;
    }
}

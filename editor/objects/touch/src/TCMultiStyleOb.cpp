// The button-like touch cells: the look their style chooses, and the
// preview presses of the kinds that have their own.
#include "touchobjects/TCMultiStyleOb.h"

#include "afxui/Gdi.h"
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "kernel/objects/ObjectKindTable.h"
#include "touchobjects/ButtonLooks.h"

using namespace touch;

namespace {

// The mode value at which a press toggles and stays put; ActionName in the sheet code gives the
// same value 4 its maintained text.
constexpr WORD kMaintained = 4;

// The looks of a style for buttons, lights, switches and generic buttons.
enum class Family { Button, Light, Switch, Generic };

// Maps a style and a family to a new look object, which the caller owns. Round and 3D round share
// one class per family, as do the rectangular pair, so those looks have to read the exact style
// from their data. Null is a regular result and means the cell has nothing to draw: a light given
// kStyleWindows gets null, while a generic button gets CWinIndBtnOb.
std::unique_ptr<CBtnBaseOb> LookFor(Family family, int style) {
    switch (style) {
    case kStyleRound:
    case kStyle3DRound:
        if (family == Family::Light) return std::make_unique<COvalLightOb>();
        if (family == Family::Switch) return std::make_unique<COvalSwitchOb>();
        return std::make_unique<COvalBtnOb>();
    case kStyleRectangle:
    case kStyle3DRectangle:
        if (family == Family::Light) return std::make_unique<CRectLightOb>();
        if (family == Family::Switch) return std::make_unique<CRectSwitchOb>();
        return std::make_unique<CRectBtnOb>();
    case kStyleCustom:
        if (family == Family::Light) return std::make_unique<CCustomStateOb>();
        if (family == Family::Switch) return std::make_unique<CCustomSwitchOb>();
        if (family == Family::Generic) return std::make_unique<CCustomIndBtnOb>();
        return std::make_unique<CCustomBtnOb>();
    case kStyleWindows:
    case kStyleOldWindows:
    case kStyleWindowsCustom:
        if (family == Family::Button) return std::make_unique<CWinBtnOb>();
        if (family == Family::Generic) return std::make_unique<CWinIndBtnOb>();
        return nullptr;
    // Only generic buttons have a look for this style; the other families get null here.
    case kStyleNoGraphics: return family == Family::Generic ? std::make_unique<CClearBtnOb>() : nullptr;
    default: return nullptr;
    }
}

// Reads the mode from whichever of the two record types the chunk has. A null chunk or one of
// another type gives 0, which differs from kMaintained, so such a cell behaves as one that springs
// back.
WORD PushMode(const CObDataChunk* chunk) {
    if (const auto* push = dynamic_cast<const CPushTouchCellData*>(chunk)) return push->GetPushRecord().mode;
    if (const auto* illum = dynamic_cast<const CIllumTouchCellData*>(chunk)) return illum->GetIllumRecord().mode;
    return 0;
}

}  // namespace

CTCMultiStyleOb::~CTCMultiStyleOb() = default;

// AttachData calls this virtual when the style changes or no look exists. Assigning m_look
// destroys the previous look, so no pointer to it may be kept across the call. The overrides for
// switches, lights and generic buttons differ in the family they pass and in having no upper limit
// on the style.
void CTCMultiStyleOb::CreateStyleObject(int style) {
    m_look = style > kStyleWindowsCustom ? nullptr : LookFor(Family::Button, style);
    if (m_look) m_look->AttachData(m_pChunk);
}

void CTCSwitchOb::CreateStyleObject(int style) {
    m_look = LookFor(Family::Switch, style);
    if (m_look) m_look->AttachData(m_pChunk);
}

void CTCLightOb::CreateStyleObject(int style) {
    m_look = LookFor(Family::Light, style);
    if (m_look) m_look->AttachData(m_pChunk);
}

void CTCGenericBtnOb::CreateStyleObject(int style) {
    m_look = LookFor(Family::Generic, style);
    if (m_look) m_look->AttachData(m_pChunk);
}

void CTCMultiStyleOb::SetLanguage(int language) {
    CTouchOb::SetLanguage(language);
    if (m_look) m_look->SetLanguage(language);
}

void CTCMultiStyleOb::SetState(int state) {
    CTouchOb::SetState(state);
    if (m_look) m_look->SetState(state);
}

// The base call comes first because CreateStyleObject hands m_pChunk to the new look.
void CTCMultiStyleOb::AttachData(CObDataChunk* chunk) {
    CTouchOb::AttachData(chunk);
    const sOBHDR* record = chunk ? chunk->GetRecord() : nullptr;
    // With no chunk or no record the style is -1, for which LookFor has no case, so the cell ends
    // up without a look.
    const int style = record ? record->subKind : -1;
    // An unchanged style keeps the look object, and with it whatever the look holds, and only
    // passes the chunk on. Without a look the creation is tried again even for the same style.
    if (style == m_nStyle && m_look) {
        m_look->AttachData(chunk);
        return;
    }
    m_nStyle = style;
    CreateStyleObject(style);
}

void CTCMultiStyleOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (!m_look) return;
    m_look->Draw(dc, target, flags);
    // Crop marks belong to the plain drawing with flags 0 and are laid over the look, so they come
    // last.
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
}

void CTCMultiStyleOb::DrawShaded(CDC* dc, const model::Rect* target) {
    if (m_look) m_look->DrawShaded(dc, target);
}

BOOL CTCMultiStyleOb::GetOutlineRgn(CDC* dc, model::Region* out) const {
    return m_look ? m_look->GetOutlineRgn(dc, out) : FALSE;
}

void CTCMultiStyleOb::RectFromData() {
    CTouchOb::RectFromData();
    if (m_look) m_look->RectFromData();
}

void CTCMultiStyleOb::OnZoomChanged() {
    if (m_look) m_look->OnZoomChanged();
}

BOOL CTCMultiStyleOb::OnLButtonDown(UINT flags, int x, int y) { return m_look ? m_look->OnLButtonDown(flags, x, y) : FALSE; }
BOOL CTCMultiStyleOb::OnLButtonUp(UINT flags, int x, int y) { return m_look ? m_look->OnLButtonUp(flags, x, y) : FALSE; }
BOOL CTCMultiStyleOb::OnRButtonDown(UINT flags, int x, int y) { return m_look ? m_look->OnRButtonDown(flags, x, y) : FALSE; }
BOOL CTCMultiStyleOb::OnRButtonUp(UINT flags, int x, int y) { return m_look ? m_look->OnRButtonUp(flags, x, y) : FALSE; }

BOOL CTCPushBtnOb::OnLButtonDown(UINT, int, int) {
    if (!m_look) return FALSE;
    // A maintained button flips on each press and any other mode is simply pressed. Two clicks on
    // a maintained button therefore give pressed, then released.
    m_look->SetPressed(PushMode(m_pChunk) == kMaintained ? !m_look->IsPressed() : TRUE);
    return TRUE;
}

BOOL CTCPushBtnOb::OnLButtonUp(UINT, int, int) {
    if (!m_look) return FALSE;
    // The release must leave a maintained button alone, or the toggle made by OnLButtonDown would
    // be undone at once.
    if (PushMode(m_pChunk) != kMaintained) m_look->SetPressed(FALSE);
    return TRUE;
}

BOOL CTCIllumBtnOb::OnRButtonDown(UINT, int, int) {
    auto* illum = dynamic_cast<CIllumTouchCellData*>(m_pChunk);
    if (!illum || !m_look) return FALSE;
    // A reference into the record, so the toggle below is stored in the chunk itself and not just
    // in the look.
    DWORD& lamp = illum->GetIllumRecord().lampPreview;
    lamp = lamp ? 0 : 1;
    // The state number combines both conditions: lamp adds 2, pressed adds 1. A lit lamp on a
    // pressed button gives 3, a dark lamp on a released one gives 0.
    m_look->SetState((lamp ? 2 : 0) + (m_look->IsPressed() ? 1 : 0));
    return TRUE;
}

// The style without graphics refuses these three colour commands; all else, including a cell
// without a record, is left to the base class.
BOOL CTCGenericBtnOb::CanApplyCommand(UINT command) const {
    const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
    if (record && record->subKind == kStyleNoGraphics &&
        (command == ID_OB_LINE_COLOUR || command == ID_OB_TEXT_COLOUR || command == ID_OB_BACKGROUND_COLOUR))
        return FALSE;
    return CTouchOb::CanApplyCommand(command);
}

// A cell without graphics can be hit only near its border, so a click in its middle misses it.
BOOL CTCGenericBtnOb::HitTest(model::Point p) const {
    const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
    if (!record || record->subKind != kStyleNoGraphics) return CTouchOb::HitTest(p);
    const model::Rect r = m_rect.Normalized();
    const auto inside = [&p](const model::Rect& box) {
        return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
    };
    // The band reaches 2 units to either side of each edge. For a cell from 10 to 50 the outer box
    // is 8 to 52 and the inner 12 to 48, so at mid-height x = 11 and x = 48 hit, x = 12 and x = 52
    // miss. A cell at most 4 units wide or high has an empty inner box and is hit throughout.
    return inside({r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}) && !inside({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
}

// The strings are the keys and do not follow the template arguments, so renaming a class leaves
// its key as it was. CTCMultiStyleOb itself gets no entry.
void RegisterMultiStyleTouchClasses() {
    RegisterEditorObjectClass("CTCPanelKeyOb", EditorObjectMakerOf<CTCPanelKeyOb>());
    RegisterEditorObjectClass("CTCAsciiKeyOb", EditorObjectMakerOf<CTCAsciiKeyOb>());
    RegisterEditorObjectClass("CTCPushBtnOb", EditorObjectMakerOf<CTCPushBtnOb>());
    RegisterEditorObjectClass("CTCIllumBtnOb", EditorObjectMakerOf<CTCIllumBtnOb>());
    RegisterEditorObjectClass("CTCSwitchOb", EditorObjectMakerOf<CTCSwitchOb>());
    RegisterEditorObjectClass("CTCLightOb", EditorObjectMakerOf<CTCLightOb>());
    RegisterEditorObjectClass("CTCGenericBtnOb", EditorObjectMakerOf<CTCGenericBtnOb>());
}

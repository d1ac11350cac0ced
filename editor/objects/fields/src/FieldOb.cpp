/*
 * Draws the page editor's field objects as samples: numbers, bars, attribute areas, and date and
 * time patterns. AttachData takes the cell size from the chunk, RectFromData settles the field's
 * size, and for numbers both rebuild the sample text that Draw shows later, so Draw relies on them
 * having run. Objects that show text go through DrawTextField, which sets the colours, paints the
 * background and picks the panel font or a TrueType callback. The text option chosen with the
 * background travels on to the final text call. Small scope types put the DC's colours and font
 * back when drawing ends.
 */
#include "fields/FieldOb.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "afxui/Gdi.h"
#include "draw/PanelTextDrawing.h"
#include "fields/FieldPps.h"
#include "model/fields/AttributeField.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/ValueTextFolder.h"
#include "pageview/views/PageViewBase.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"
#include "fields/resource.h"
#include "sPROJECT.h"

namespace {

// Gives pens, brushes and fonts one form for the GDI calls that take or return HGDIOBJ.
template <class Handle>
HGDIOBJ Gdi(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// This drawMode value marks an unfilled field: CanApplyCommand refuses it a fill colour, and
// ChunkFontScope draws its text transparently.
constexpr BYTE kNoFill = 1;
constexpr BYTE kFilled = 2;
// Text options of the panel-font drawing: opaque cells for an unfilled
// field, whose background the option paints.
constexpr UINT kTextOnFill = 0;
// The same bit is DT_RIGHT once a TrueType callback hands the option to DrawText, so changing this
// number would also change the alignment there.
constexpr UINT kOpaqueCells = 2;

// Indexing is tested first, so an indexed field is described as such whatever its usage. Usages
// other than panel variable and recipe fall to the PLC text.
std::string KindLine(const tagFIELDREC& record) {
    if (model::IsIndexed(record)) return fields::OwnString(IDS_FIELD_KIND_INDEX).GetString();
    switch (record.usage) {
    case model::kSourcePanelVariable: return fields::OwnString(IDS_FIELD_KIND_VARIABLE).GetString();
    case model::kSourceRecipe: return fields::OwnString(IDS_FIELD_KIND_RECIPE).GetString();
    default: return fields::OwnString(IDS_FIELD_KIND_PLC).GetString();
    }
}

// The node suffix of a description: only an address on a network node has one.
CString NodeSuffix(const CFieldRec& field) {
    CString suffix;
    // Node code 0 stands for no network node and gives an empty suffix.
    const WORD node = field.GetAddress().GetNodeCode();
    if (node != 0) suffix.Format(fields::OwnString(IDS_FIELD_NODE).GetString(), static_cast<int>(node));
    return suffix;
}

// The resource string behind the format must take two strings, the kind and then the reference,
// because Format can't check its arguments. A missing field or record gives an empty text.
CString ReferenceDescription(const CFieldRec* field, UINT format) {
    CString text;
    if (!field || !field->GetFieldRecord()) return text;
    const std::string reference = GetFieldDisplayText(*field, nullptr);
    text.Format(fields::OwnString(format).GetString(), KindLine(*field->GetFieldRecord()).c_str(), reference.c_str());
    text += NodeSuffix(*field);
    return text;
}

// Notes the colours and background mode of a DC and puts them back when the scope ends, on early
// returns as well. It has to be created before the first change, and the DC must outlive it.
struct SavedColours {
    HDC dc;
    COLORREF text, back;
    int mode;
    explicit SavedColours(HDC d) : dc(d), text(::GetTextColor(d)), back(::GetBkColor(d)), mode(::GetBkMode(d)) {}
    ~SavedColours() {
        ::SetTextColor(dc, text);
        ::SetBkColor(dc, back);
        ::SetBkMode(dc, mode);
    }
};

RECT ToRect(const model::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Fill mode 2 paints the chunk's background; an unfilled field lets the
// panel-font drawing paint its cells in the screen background.
UINT PrepareBackground(HDC dc, const CObDataChunk& chunk, const model::Rect& target) {
    const sOBHDR* head = chunk.GetRecord();
    // A chunk without a record header is treated as unfilled.
    if (head && head->drawMode == kFilled) {
        ::SetBkColor(dc, fields::BackgroundColour(chunk));
        ::SetBkMode(dc, OPAQUE);
        const RECT r = ToRect(target);
        ::ExtTextOut(dc, r.left, r.top, ETO_OPAQUE, &r, "", 0, nullptr);
        return kTextOnFill;
    }
    ::SetBkColor(dc, fields::DisplayColour(PANEL_SCREEN_BACKGROUND));
    // Nothing is painted here. The background colour is only set, and the returned option tells
    // the text drawing to use it behind the cells.
    return kOpaqueCells;
}

// Draws the text in the panel's current font at the top left of the target. The object must have a
// chunk, which both callers check first; without a record header, size code 1 is used.
void DrawPanelSample(HDC dc, const CFieldOb& object, const model::Rect& target, UINT option,
                     const std::string& text) {
    const sOBHDR* head = object.GetChunk()->GetRecord();
    const int sizeCode = head ? head->gridCode : 1;
    const int fontIndex = PanelWindow().currentFont;
    HGDIOBJ previous = draw::SelectPanelFont(dc, sizeCode, fontIndex);
    SIZE magnification{object.GetCellWidth(), object.GetCellHeight()};
    const PanelDisplayGdi& gdi = PanelGdi();
    // Once scaled fonts have been made for a slot, the glyphs need no further magnification. The
    // index is checked against the slot count before it is used on the array.
    if (fontIndex >= 0 && fontIndex < kPanelFontSlots && gdi.scaledFontsMade[fontIndex]) magnification = {1, 1};
    const RECT r = ToRect(target);
    draw::DrawMagnifiedText(dc, r.left, r.top, option, &r, text, nullptr, magnification);
    if (previous) ::SelectObject(dc, Gdi(previous));
}

// The chunk's TrueType font selected into a DC while it lives, on a
// transparent background for an unfilled field; no font without a face
// (or a height, when one is required).
class ChunkFontScope {
public:
    // Ends without a font if a required face or height is missing or the font can't be made. The
    // scope then tests false and its destructor does nothing, so callers must test it before
    // drawing.
    ChunkFontScope(HDC dc, const CObDataChunk& chunk, bool requireFace, bool requireHeight) : dc_(dc) {
        CTTFData font;
        chunk.GetTrueTypeFont(font);
        LOGFONT logFont{};
        static_assert(sizeof(LOGFONT) == TTF_LOGFONT_SIZE);
        std::memcpy(&logFont, font.GetLogFontBytes().data(), sizeof logFont);
        // Ends the face name even if the stored bytes fill the array, since CreateFontIndirect
        // reads it as a string.
        logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
        if ((requireFace && logFont.lfFaceName[0] == 0) || (requireHeight && logFont.lfHeight == 0)) return;
        font_ = ::CreateFontIndirect(&logFont);
        if (!font_) return;
        old_ = ::SelectObject(dc_, Gdi(font_));
        const sOBHDR* head = chunk.GetRecord();
        // The destructor doesn't undo this mode. The SavedColours in DrawTextField does, as the
        // callbacks run inside its scope.
        if (head && head->drawMode == kNoFill) ::SetBkMode(dc_, TRANSPARENT);
    }
    ~ChunkFontScope() {
        // The old font has to be selected back before the delete, because a GDI object must not be
        // deleted while a DC still holds it.
        if (!font_) return;
        ::SelectObject(dc_, old_);
        ::DeleteObject(Gdi(font_));
    }
    // A copy would delete the same font a second time.
    ChunkFontScope(const ChunkFontScope&) = delete;
    ChunkFontScope& operator=(const ChunkFontScope&) = delete;
    explicit operator bool() const { return font_ != nullptr; }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A field that shows a text: in its colours on its background, through its
// TrueType drawing on panels that show TrueType fields, else in the panel
// font; crop marks in the editor.
void DrawTextField(CFieldOb& object, CDC* dc, const model::Rect* target, int flags, const std::string& text,
                   const std::function<void(const model::Rect&, UINT)>& trueType) {
    const CObDataChunk* chunk = object.GetChunk();
    if (!dc || !chunk) return;
    const HDC hdc = *dc;
    const model::Rect t = target ? *target : object.GetRect();
    // This stands before the first colour change, so the saved values are those of the caller.
    SavedColours saved(hdc);
    ::SetTextColor(hdc, fields::TextColour(*chunk));
    const UINT option = PrepareBackground(hdc, *chunk, t);
    // Both must hold: the panel can show TrueType fields and the chunk has a font of that kind.
    // The callback gets the resolved rectangle and the background option, and finds its text
    // itself.
    if (fields::PanelShowsTrueTypeFields() && chunk->GetFontKind() != CHUNK_FONT_PANEL)
        trueType(t, option);
    else
        DrawPanelSample(hdc, object, t, option, text);
    // The caller's target is passed on, null included, and not the resolved rectangle. Flags other
    // than 0 draw no marks.
    if (object.GetCropMarks() && flags == 0) object.DrawCropMarks(dc, target);
}

}  // namespace

namespace fields {

CString FieldDescription(const CFieldRec* field, UINT format) { return ReferenceDescription(field, format); }

// The panel-font half of DrawTextField, without its choice of font. CFieldMsgTextOb::Draw calls it
// after making that choice with its own test.
void DrawPanelFieldText(CFieldOb& object, CDC* dc, const model::Rect* target, int flags, const std::string& text) {
    const CObDataChunk* chunk = object.GetChunk();
    if (!dc || !chunk) return;
    const HDC hdc = *dc;
    const model::Rect t = target ? *target : object.GetRect();
    SavedColours saved(hdc);
    ::SetTextColor(hdc, TextColour(*chunk));
    const UINT option = PrepareBackground(hdc, *chunk, t);
    DrawPanelSample(hdc, object, t, option, text);
    if (object.GetCropMarks() && flags == 0) object.DrawCropMarks(dc, target);
}

}  // namespace fields

// ---- CFieldOb ---------------------------------------------------------------

CFieldOb::CFieldOb(CObDataChunk* chunk) : CPavOb(chunk) { m_bResize = FALSE; }

// Null both without a chunk and for a chunk that isn't a field record, so one test by the caller
// covers both.
CFieldRec* CFieldOb::GetField() const { return dynamic_cast<CFieldRec*>(m_pChunk); }

// Four characters wide and one high: with characters of 8 by 16 pixels, 32 by 16.
model::Size CFieldOb::GetDefaultSize() const {
    const sDISPLAYREC& display = PanelWindow().display;
    return {4 * display.charWidth, display.charHeight};
}

void CFieldOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    // Without a record the cell size keeps its former values.
    if (!chunk || !chunk->GetRecord()) return;
    const model::Size cell = CObDataChunk::GetCharCellSize(chunk->GetRecord()->gridCode);
    // The cell size follows the chunk's size code and is at least 1 each way, so a code that
    // yields 0 can't make the drawing vanish.
    m_nCellWidth = std::max<LONG>(1, cell.cx);
    m_nCellHeight = std::max<LONG>(1, cell.cy);
}

// A new object is accepted only if its property dialog ends with OK.
BOOL CFieldOb::InitNew(CPageViewBase* view) {
    return EditProperties(view, m_pChunk) == IDOK ? TRUE : FALSE;
}

BOOL CFieldOb::CanApplyCommand(UINT command) const {
    const BOOL base = CPavOb::CanApplyCommand(command);
    switch (command) {
    case ID_OB_LINE_COLOUR: return FALSE;
    case ID_OB_FILL_COLOUR: {
        const sOBHDR* head = m_pChunk ? m_pChunk->GetRecord() : nullptr;
        // A field with fill mode 1 has no fill to colour, so the command is refused until the mode
        // changes.
        return head && head->drawMode != kNoFill;
    }
    case ID_OB_TEXT_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return TRUE;
    default: return base;
    }
}

// Marks the left and right edges with checkered strips, and on wider fields with a column of small
// circles in each. The checkerboard follows absolute coordinates, so both strips share one
// pattern.
void CFieldOb::DrawEdgeMarks(CDC* dc, const model::Rect* target) const {
    if (!dc) return;
    const HDC hdc = *dc;
    const model::Rect r = DrawRect(target).Normalized();
    const bool narrow = r.Width() < 20;
    // A field 19 pixels wide gets strips of 2 pixels, one of 20 gets strips of 6, so narrow fields
    // stay mostly visible.
    const int strip = narrow ? 2 : 6;
    const COLORREF data = fields::DisplayColour(PANEL_SCREEN_DATA);
    const COLORREF back = fields::DisplayColour(PANEL_SCREEN_BACKGROUND);
    // The 50 % checkerboard in the data colour over both strips.
    for (const LONG left : {r.left, r.right - strip})
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = left; x < left + strip; ++x)
                if (((x + y) & 1) == 0) ::SetPixel(hdc, x, y, data);
    // The circles lie 2 to 4 pixels in from each edge and wouldn't fit into strips of 2.
    if (narrow) return;
    HPEN pen = ::CreatePen(PS_SOLID, 0, back);
    HGDIOBJ oldPen = ::SelectObject(hdc, Gdi(pen));
    HGDIOBJ oldBrush = ::SelectObject(hdc, Gdi(::GetStockObject(NULL_BRUSH)));
    const int oldRop = ::SetROP2(hdc, R2_COPYPEN);
    // Each circle is 3 pixels high and the next starts 4 further down. The first starts one pixel
    // above the field.
    for (LONG y = r.top - 1; y < r.bottom; y += 4) {
        ::Ellipse(hdc, r.left + 2, y, r.left + 4, y + 3);
        ::Ellipse(hdc, r.right - 4, y, r.right - 2, y + 3);
    }
    ::SetROP2(hdc, oldRop);
    ::SelectObject(hdc, Gdi(oldBrush));
    ::SelectObject(hdc, Gdi(oldPen));
    ::DeleteObject(Gdi(pen));
}

// ---- numeric ------------------------------------------------------------------

void CFieldNumericOb::AttachData(CObDataChunk* chunk) {
    CFieldOb::AttachData(chunk);
    const CFieldRec* field = GetField();
    const tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
    if (!record) return;
    // The first match decides: an indexed recipe field shows R, not I, and leading zeros count
    // only for fields that none of the earlier cases claim.
    if (record->usage == model::kSourcePanelVariable) m_displayChar = 'C';
    else if (record->usage == model::kSourceRecipe) m_displayChar = 'R';
    else if (record->display.displayType == model::kDisplayAscii) m_displayChar = 'A';
    else if (model::IsIndexed(*record)) m_displayChar = 'I';
    else if (fields::PanelShowsLeadingZeros() && (record->hostByte & model::kLeadingZeros)) m_displayChar = '0';
    else m_displayChar = '9';
    BuildSampleText();
}

// Builds the row of sample characters that Draw shows. It depends on m_displayChar and on the
// field's size, so it must run again when either changes.
void CFieldNumericOb::BuildSampleText() {
    CFieldRec* field = GetField();
    if (!field || !field->GetFieldRecord()) return;
    tagFIELDREC& record = *field->GetFieldRecord();
    int columns = field->GetSizeInCells().cx;
    if (fields::PanelShowsTrueTypeFields() && field->GetFontKind() != CHUNK_FONT_PANEL) {
        int rows = 1;
        field->GetTTFSizeInChars(columns, rows);
        // For a TrueType field the measured number of columns is also stored in the record,
        // limited to what a byte can hold. Building the sample therefore changes the data.
        record.width = static_cast<BYTE>(std::clamp(columns, 0, 255));
    }
    columns = std::clamp(columns, 0, 255);
    m_sample.assign(static_cast<std::size_t>(columns), m_displayChar);
    const int decimals = record.display.decimals;
    if ((record.display.flags & kDispFixedPoint) && decimals != 0) {
        // With 8 columns and 2 decimals the point goes to index 5, which gives 99999.99. With 3
        // columns and 2 decimals the index is 0, and the point is left out because no digit would
        // stand before it.
        const int point = columns - decimals - 1;
        if (point > 0) m_sample[static_cast<std::size_t>(point)] = '.';
    }
}

void CFieldNumericOb::RectFromData() {
    CFieldOb::RectFromData();
    CFieldRec* field = GetField();
    if (!field) return;
    if (field->GetFontKind() == CHUNK_FONT_PANEL) {
        // One row of characters of the field's panel font size.
        const model::Size characters = field->GetSizeInGridSteps();
        // Only a field that isn't one row high is changed, and the base class then runs again to
        // pick up the new size.
        if (characters.cy != 1) {
            field->SetSizeInGridSteps({characters.cx, 1});
            CFieldOb::RectFromData();
        }
    } else {
        int columns = 1, rows = 1;
        field->GetTTFSizeInChars(columns, rows);
        // Writes the measured size back as whole characters, at least one each way, before the
        // rectangle is taken from the data again.
        field->SetTTFSizeInChars(std::max(columns, 1), std::max(rows, 1));
        CFieldOb::RectFromData();
    }
    // This comes last because the number of columns is settled only now.
    BuildSampleText();
}

void CFieldNumericOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    DrawTextField(*this, dc, target, flags, m_sample,
                  [&](const model::Rect& t, UINT option) { DrawScaledText(dc, t, option); });
}

// The digits that fit the first line, right-aligned as the panel shows them.
void CFieldNumericOb::DrawScaledText(CDC* dc, const model::Rect& target, UINT textOption) {
    const HDC hdc = *dc;
    // A face name is required here but a height isn't, the reverse of the clock fields.
    ChunkFontScope font(hdc, *m_pChunk, true, false);
    if (!font) return;
    RECT r = ToRect(target);
    RECT measured = r;
    ::DrawText(hdc, m_sample.c_str(), static_cast<int>(m_sample.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
    std::size_t fits = m_sample.size();
    // Drops characters from the front until the rest fits: if 6 of 8 fit, the last 6 are shown and
    // the decimals survive. DT_CALCRECT overwrites the rectangle it measures, so it is reset for
    // each try. If nothing fits, the loop ends at 0.
    while (fits > 0 && measured.right - measured.left > r.right - r.left) {
        --fits;
        measured = r;
        ::DrawText(hdc, m_sample.c_str() + (m_sample.size() - fits), static_cast<int>(fits), &measured,
                   DT_CALCRECT | DT_SINGLELINE);
    }
    const std::string shown = m_sample.substr(m_sample.size() - fits);
    ::DrawText(hdc, shown.c_str(), static_cast<int>(shown.size()), &r, textOption | DT_RIGHT);
}

void CFieldNumericOb::GetDescription(CString& text) const {
    text = ReferenceDescription(GetField(), IDS_NUMERIC_DESCRIPTION);
}

// ---- bargraph -----------------------------------------------------------------

void CFieldBargraphOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const CFieldRec* field = GetField();
    if (!dc || !field || !field->GetFieldRecord()) return;
    const HDC hdc = *dc;
    const model::Rect t = DrawRect(target).Normalized();
    const COLORREF bar = fields::TextColour(*field);
    HBRUSH barBrush = ::CreateSolidBrush(bar);
    HPEN barPen = ::CreatePen(PS_SOLID, 1, bar);
    HPEN dotted = ::CreatePen(PS_DOT, 0, RGB(190, 190, 190));
    // Stays null for an unfilled field, which tells the cleanup at the end whether there is a
    // brush to delete.
    HBRUSH back = nullptr;
    SavedColours saved(hdc);
    ::SetBkMode(hdc, OPAQUE);
    ::SetBkColor(hdc, RGB(255, 255, 255));
    // The dotted pen draws the frame. Its gaps come out white, because the background mode is
    // opaque and the colour white at this point.
    HGDIOBJ oldPen = ::SelectObject(hdc, Gdi(dotted));
    HGDIOBJ oldBrush;
    if (field->GetRecord()->drawMode == kFilled) {
        back = ::CreateSolidBrush(fields::BackgroundColour(*field));
        oldBrush = ::SelectObject(hdc, Gdi(back));
        const RECT r = ToRect(t);
        ::FillRect(hdc, &r, back);
    } else {
        // Without a fill, the null brush makes Rectangle draw the frame alone and leaves the
        // inside as it was.
        oldBrush = ::SelectObject(hdc, Gdi(::GetStockObject(NULL_BRUSH)));
    }
    ::Rectangle(hdc, t.left, t.top, t.right, t.bottom);
    // The sample bar covers three quarters of the field. At a width of 100 a horizontal bar ends
    // 75 from the left; at a height of 40 any other type rises 30 from the bottom.
    model::Rect barRect = t;
    if (field->GetFieldRecord()->display.displayType == model::kDisplayBarHorizontal)
        barRect.right = t.left + t.Width() * 3 / 4;
    else
        barRect.top = t.bottom - t.Height() * 3 / 4;
    ::SelectObject(hdc, Gdi(barPen));
    ::SelectObject(hdc, Gdi(barBrush));
    const RECT b = ToRect(barRect);
    ::FillRect(hdc, &b, barBrush);
    ::SelectObject(hdc, Gdi(oldBrush));
    ::SelectObject(hdc, Gdi(oldPen));
    // By now the DC has its old pen and brush back, so the objects made above can be deleted
    // afterwards.
    if (GetCropMarks() && flags == 0) DrawCropMarks(dc, target);
    ::DeleteObject(Gdi(barBrush));
    ::DeleteObject(Gdi(barPen));
    ::DeleteObject(Gdi(dotted));
    if (back) ::DeleteObject(Gdi(back));
}

BOOL CFieldBargraphOb::CanApplyCommand(UINT command) const {
    if (command == ID_OB_LINE_COLOUR) return FALSE;
    return CFieldOb::CanApplyCommand(command);
}

void CFieldBargraphOb::GetDescription(CString& text) const {
    text = ReferenceDescription(GetField(), IDS_BARGRAPH_DESCRIPTION);
}

// ---- attribute ----------------------------------------------------------------

model::Size CFieldAttributeOb::GetDefaultSize() const {
    const sDISPLAYREC& display = PanelWindow().display;
    return {8 * display.charWidth, 4 * display.charHeight};
}

void CFieldAttributeOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (!dc) return;
    const HDC hdc = *dc;
    // DrawRect is normalized so that left is below right and top below bottom. The pixel loops
    // would draw nothing for a reversed rectangle.
    const model::Rect t = DrawRect(target).Normalized();
    const COLORREF colour = fields::DisplayColour(PANEL_ATTRIBUTE);
    for (LONG y = t.top; y < t.bottom; ++y)
        for (LONG x = t.left; x < t.right; ++x)
            if (((x + y) & 1) == 0) ::SetPixel(hdc, x, y, colour);
    if (GetCropMarks() && flags == 0) DrawDottedFrame(dc, target);
}

BOOL CFieldAttributeOb::CanApplyCommand(UINT command) const {
    switch (command) {
    case ID_OB_LINE_COLOUR:
    case ID_OB_TEXT_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return FALSE;
    // Goes past CFieldOb straight to CPavOb, so the rule that refuses a fill colour for fill mode
    // 1 doesn't apply here.
    case ID_OB_FILL_COLOUR: return CPavOb::CanApplyCommand(command);
    default: return CFieldOb::CanApplyCommand(command);
    }
}

void CFieldAttributeOb::GetDescription(CString& text) const {
    const auto* field = dynamic_cast<const CAttributeField*>(m_pChunk);
    // Only a dynamic attribute has an address to show. A static one gets the fixed text, and so
    // does a chunk of another type.
    if (field && field->IsDynamic()) {
        const std::string address = GetFieldDisplayText(*field, nullptr);
        text.Format(fields::OwnString(IDS_DYNAMIC_ATTRIBUTE).GetString(), address.c_str());
        text += NodeSuffix(*field);
        return;
    }
    text = fields::OwnString(IDS_STATIC_ATTRIBUTE);
}

// ---- date and time --------------------------------------------------------------

std::string CFieldDateOb::GetPattern() const {
    return fields::OwnString(fields::ProjectDateIsMonthFirst() ? IDS_DATE_MDY : IDS_DATE_DMY).GetString();
}

std::string CFieldTimeOb::GetPattern() const {
    return fields::OwnString(fields::ProjectTimeIs24Hour() ? IDS_TIME_24 : IDS_TIME_12).GetString();
}

// The pattern is fetched at each drawing and not stored, so a change of the project's date or time
// format shows at the next one.
void CFieldClockOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    DrawTextField(*this, dc, target, flags, GetPattern(),
                  [&](const model::Rect& t, UINT option) { DrawTrueTypeText(dc, t, option); });
}

// An unfilled field passes its option 2 on, which right-aligns the pattern:
// the panel shows it so.
void CFieldClockOb::DrawTrueTypeText(CDC* dc, const model::Rect& target, UINT textOption) {
    const HDC hdc = *dc;
    // A height is required but a face name isn't: with an empty name, Windows picks a font by the
    // other attributes.
    ChunkFontScope font(hdc, *m_pChunk, false, true);
    if (!font) return;
    RECT r = ToRect(target);
    // The pattern sits on the bottom edge of the field. DT_BOTTOM works only together with
    // DT_SINGLELINE, so the two flags must stay paired.
    const std::string pattern = GetPattern();
    ::DrawText(hdc, pattern.c_str(), static_cast<int>(pattern.size()), &r, DT_SINGLELINE | DT_BOTTOM | textOption);
}

// Runs the base class twice: once before the size is settled, and once after, so that the
// rectangle matches the new size. A panel-font clock is put back to 8 by 1 each time, whatever
// size was stored.
void CFieldClockOb::RectFromData() {
    CFieldOb::RectFromData();
    CFieldRec* field = GetField();
    if (!field) return;
    if (field->GetFontKind() == CHUNK_FONT_PANEL) {
        // Eight characters of the field's panel font size.
        field->SetSizeInGridSteps({8, 1});
    } else {
        int columns = 1, rows = 1;
        field->GetTTFSizeInChars(columns, rows);
        field->SetTTFSizeInChars(std::max(columns, 1), std::max(rows, 1));
    }
    CFieldOb::RectFromData();
}

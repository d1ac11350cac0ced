// The trend time field's template, drawing, commands and description.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TimeBoxData.h"

#include "touchobjects/TimeBoxOb.h"

#include <cstring>

#include "TouchModule.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelText.h"
#include "draw/PanelTextDrawing.h"
#include "fields/FieldPanel.h"
#include "model/fields/NumericFields.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"
#include "touchobjects/resource.h"

namespace touch {

namespace {

// Puts the separator only between parts that are shown, so leaving one out never leaves a stray
// separator: MM and YY without DD give "MM/YY".
std::string Joined(std::initializer_list<std::pair<bool, const char*>> parts, const char* separator) {
    std::string text;
    for (const auto& [shown, part] : parts) {
        if (!shown) continue;
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

// The order also decides the separator. Day and month give "MM/DD" with the month first and
// "DD-MM" otherwise; with no date item the result is empty.
std::string TimeBoxDatePart(WORD items, bool monthFirst) {
    const bool day = items & TIMEBOX_DAY, month = items & TIMEBOX_MONTH, year = items & TIMEBOX_YEAR;
    if (monthFirst) return Joined({{month, "MM"}, {day, "DD"}, {year, "YY"}}, "/");
    return Joined({{day, "DD"}, {month, "MM"}, {year, "YY"}}, "-");
}

std::string TimeBoxTimePart(WORD items) {
    std::string text =
        Joined({{(items & TIMEBOX_HOURS) != 0, "hh"}, {(items & TIMEBOX_MINUTES) != 0, "mm"}, {(items & TIMEBOX_SECONDS) != 0, "ss"}},
               ":");
    // The suffix needs something to follow: hours and minutes give "hh:mm AM", while the 12-hour
    // flag alone gives an empty text.
    if ((items & TIMEBOX_12_HOUR) && !text.empty()) text += " AM";
    return text;
}

// Combines both parts by placement. An unknown placement puts the date first on the same line.
std::string TimeBoxTemplate(WORD items, LONG placement, bool monthFirst, char lineBreak) {
    const std::string date = TimeBoxDatePart(items, monthFirst);
    const std::string time = TimeBoxTimePart(items);
    const std::string breakText(1, lineBreak);
    // With one part empty the other is returned alone, so neither a space nor a line break is left
    // at an end of the template.
    const auto join = [](const std::string& first, const std::string& second, const std::string& between) {
        if (first.empty()) return second;
        if (second.empty()) return first;
        return first + between + second;
    };
    switch (placement) {
    case TIMEBOX_TIME_FIRST: return join(time, date, " ");
    case TIMEBOX_DATE_ABOVE: return join(date, time, breakText);
    case TIMEBOX_TIME_ABOVE: return join(time, date, breakText);
    default: return join(date, time, " ");
    }
}

}  // namespace touch

using namespace touch;

namespace {

// DT_LEFT is 0 as well, so this adds no flag to the format.
constexpr UINT kLeftAligned = 0;
constexpr UINT kRightAligned = DT_RIGHT;
// Draw mode values in the record header: with this one the text goes straight onto what lies
// behind it, with the next the rectangle is filled first.
constexpr BYTE kNoFill = 1;
constexpr BYTE kFilled = 2;

// Keeps the text colour, background colour and background mode of a device context and puts them
// back when the scope ends. Draw and its two helpers can thus change them freely and return early.
class SavedColours {
public:
    explicit SavedColours(HDC dc) : dc_(dc), text_(::GetTextColor(dc)), back_(::GetBkColor(dc)), mode_(::GetBkMode(dc)) {}
    ~SavedColours() {
        ::SetTextColor(dc_, text_);
        ::SetBkColor(dc_, back_);
        ::SetBkMode(dc_, mode_);
    }
    // A copy would restore the same context a second time, at a moment nobody expects.
    SavedColours(const SavedColours&) = delete;
    SavedColours& operator=(const SavedColours&) = delete;

private:
    HDC dc_;
    COLORREF text_, back_;
    int mode_;
};

RECT ToRect(const model::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

// A virtual call in a constructor reaches this class's own version, so the template is built here
// too. Without a chunk it waits for the first AttachData.
CTimeBoxOb::CTimeBoxOb(CObDataChunk* chunk) : CPavOb(chunk) {
    if (chunk) AttachData(chunk);
}

void CTimeBoxOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    if (const sOBHDR* head = chunk ? chunk->GetRecord() : nullptr) {
        const model::Size cell = CObDataChunk::GetCharCellSize(head->gridCode);
        // The character cell size of the grid code serves as the magnification for the panel font.
        // Without a record the previous values stay.
        m_nMagnifyX = cell.cx;
        m_nMagnifyY = cell.cy;
    }
    // Runs even for a null chunk, so that the display text of the former data is cleared.
    BuildTemplate();
}

// Prepares the strings once; drawing uses m_strDisplay and does not look at the items or the
// placement. After a change to either, or to the project's date order, this has to run again
// before the next drawing.
void CTimeBoxOb::BuildTemplate() {
    const auto* box = dynamic_cast<const CTimeBoxData*>(m_pChunk);
    const char lineBreak = draw::PanelLineBreak();
    // Kept so that DrawTrueType can recognise the break character inside the display text.
    m_strLineBreak = CString(std::string(1, lineBreak).c_str());
    if (!box) {
        m_strDisplay.Empty();
        return;
    }
    const sTIMEBOXREC& record = box->GetTimeBoxRecord();
    const bool monthFirst = fields::ProjectDateIsMonthFirst();
    m_strDate = TimeBoxDatePart(record.items, monthFirst).c_str();
    m_strTime = TimeBoxTimePart(record.items).c_str();
    m_strDisplay = TimeBoxTemplate(record.items, record.placement, monthFirst, lineBreak).c_str();
}

void CTimeBoxOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (!dc || !m_pChunk) return;
    const HDC hdc = *dc;
    const RECT r = ToRect(target ? *target : m_rect);
    SavedColours saved(hdc);
    ::SetTextColor(hdc, fields::TextColour(*m_pChunk));
    const sOBHDR* head = m_pChunk->GetRecord();
    UINT format = kRightAligned;
    // The empty string with ETO_OPAQUE fills the whole rectangle with the background colour just
    // set, and the text then starts at the left. In the other modes it is right-aligned.
    if (head && head->drawMode == kFilled) {
        ::SetBkColor(hdc, fields::BackgroundColour(*m_pChunk));
        ::SetBkMode(hdc, OPAQUE);
        ::ExtTextOut(hdc, r.left, r.top, ETO_OPAQUE, &r, "", 0, nullptr);
        format = kLeftAligned;
    } else {
        ::SetBkColor(hdc, fields::DisplayColour(PANEL_SCREEN_BACKGROUND));
    }
    // The TrueType path needs both the general setting and a chunk whose own font is not the panel
    // font.
    if (model::TrueTypeFieldsInUse() && m_pChunk->GetFontKind() != CHUNK_FONT_PANEL)
        DrawTrueType(hdc, r, format);
    else
        DrawInPanelFont(hdc, r, format);
    // Drawn after the text, so that it cannot cover the marks.
    if (GetCropMarks()) DrawCropMarks(dc, target);
    (void)flags;
}

void CTimeBoxOb::DrawTrueType(HDC dc, const RECT& r, UINT format) const {
    CTTFData font;
    m_pChunk->GetTrueTypeFont(font);
    LOGFONT logFont{};
    std::memcpy(&logFont, font.GetLogFontBytes().data(), sizeof logFont);
    // The structure was filled from raw bytes, so the face name is ended by hand before GDI reads
    // it.
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    // A height of 0 draws no text; the background filled by Draw remains.
    if (logFont.lfHeight == 0) return;
    const HFONT handle = ::CreateFontIndirect(&logFont);
    if (!handle) return;
    const HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(handle));
    const sOBHDR* head = m_pChunk->GetRecord();
    // Transparent mode must be set before the text is drawn, otherwise each character would bring
    // its own background box. SavedColours in Draw restores the mode.
    if (head && head->drawMode == kNoFill) ::SetBkMode(dc, TRANSPARENT);
    std::string text;
    for (const char c : std::string(m_strDisplay.GetString())) {
        // DrawText breaks lines at carriage return and line feed, not at the panel's own break
        // character, so that one is replaced by the pair.
        if (c == m_strLineBreak[0]) text += "\r\n";
        else text += c;
    }
    // DrawText takes a rectangle it may modify, and r is const. Afterwards the old font is
    // selected again before the new one is deleted, as GDI does not delete a font still in use by
    // a device context.
    RECT box = r;
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    ::SelectObject(dc, previous);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(handle));
}

void CTimeBoxOb::DrawInPanelFont(HDC dc, const RECT& r, UINT format) const {
    const sOBHDR* head = m_pChunk->GetRecord();
    const int fontIndex = PanelWindow().currentFont;
    // Without a record the grid code 1 is used.
    const HGDIOBJ previous = draw::SelectPanelFont(dc, head ? head->gridCode : 1, fontIndex);
    // A panel font made at the size already is not magnified again.
    SIZE magnification{m_nMagnifyX, m_nMagnifyY};
    // The index is checked before it is used on the array. With a cell of 2 by 3, a font already
    // made at that size is drawn at 1 by 1 and would otherwise come out enlarged twice.
    if (fontIndex >= 0 && fontIndex < kPanelFontSlots && PanelGdi().scaledFontsMade[fontIndex]) magnification = {1, 1};
    draw::DrawPanelText(dc, m_strDisplay.GetString(), r, format | DT_NOPREFIX, magnification, 1);
    if (previous) ::SelectObject(dc, previous);
}

BOOL CTimeBoxOb::InitNew(CPageViewBase* view) {
    // A new field goes straight to its properties; only the result 1, which is IDOK, lets the
    // creation stand.
    return EditProperties(reinterpret_cast<CWnd*>(view), m_pChunk) == 1 ? TRUE : FALSE;
}

BOOL CTimeBoxOb::CanApplyCommand(UINT command) const {
    const sOBHDR* head = m_pChunk ? m_pChunk->GetRecord() : nullptr;
    switch (command) {
    case ID_OB_LINE_COLOUR: return FALSE;
    // Filling is refused in the mode without fill and also when there is no record, whereas the
    // text and background colours below are accepted in either case.
    case ID_OB_FILL_COLOUR: return head && head->drawMode != kNoFill;
    case ID_OB_TEXT_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return TRUE;
    default: return CPavOb::CanApplyCommand(command);
    }
}

void CTimeBoxOb::GetDescription(CString& text) const {
    const auto* box = dynamic_cast<const CTimeBoxData*>(m_pChunk);
    // Data of another type gives the description with an empty variable name.
    text.Format(OwnString(IDS_TC_TIMEBOX_DESCRIPTION).GetString(), box ? box->GetVariableName().c_str() : "");
}

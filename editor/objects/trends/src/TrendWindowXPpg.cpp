// The X axis page of the trend window's sheet: the axis mode the buffers
// impose, the time or sample range, the scroll step, the curves' direction
// and the cursor colour.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"

#include "trends/TrendWindowPages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TrendsModule.h"
#include "drawcore/PanelColours.h"
#include "modelservices/TouchHost.h"
#include "objbase/ObPps.h"
#include "trends/TrendIds.h"
#include "win32ui/controls.h"

namespace {

// The position in this list is the direction number that OnDirection writes into the curves' flags
// and FillPage selects again, so the order must not change.
const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
constexpr BYTE kAutoScrollSeconds = 10;
// Indexes into the four-byte range and step times. Seconds come first, the reverse of the order in
// which they are shown.
enum { kSeconds = 0, kMinutes = 1, kHours = 2, kDays = 3 };

// Two digits per part and no separators, as the masked fields supply the colons: 1, 2 and 3 give
// "010203". Leaving out d gives the six digits of the scroll field, passing it the eight of the
// range field.
std::string Digits(int a, int b, int c, int d = -1) {
    char text[16];
    if (d < 0)
        std::snprintf(text, sizeof text, "%02d%02d%02d", a, b, c);
    else
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d", a, b, c, d);
    return text;
}

// Reads up to two characters at the offset and caps the number at most. Text that ends earlier, or
// that holds no digits there, counts as 0.
int Part(const std::string& text, std::size_t at, int most) {
    if (at >= text.size()) return 0;
    return std::min(std::atoi(text.substr(at, 2).c_str()), most);
}

}  // namespace

namespace trends {

// Sample counts share the bytes of the time range, with one sample taking the place of one second:
// 90061 samples become 1 day, 1 hour, 1 minute and 1 second.
void SamplesToRange(long samples, BYTE (&range)[4]) {
    range[kDays] = static_cast<BYTE>(samples / 86400);
    long rest = samples % 86400;
    range[kHours] = static_cast<BYTE>(rest / 3600);
    rest %= 3600;
    range[kMinutes] = static_cast<BYTE>(rest / 60);
    range[kSeconds] = static_cast<BYTE>(rest % 60);
}

// The reverse of SamplesToRange: four bytes of 1 give 90061.
long RangeToSamples(const BYTE (&range)[4]) {
    return range[kSeconds] + 60L * range[kMinutes] + 3600L * range[kHours] + 86400L * range[kDays];
}

// The offsets go up by 3 because the text contains its colons. In "01:30:75:10" the hours are
// capped to 23 and the minutes to 59.
void TimeTextToRange(const std::string& text, BYTE (&range)[4]) {
    range[kDays] = static_cast<BYTE>(Part(text, 0, 99));
    range[kHours] = static_cast<BYTE>(Part(text, 3, 23));
    range[kMinutes] = static_cast<BYTE>(Part(text, 6, 59));
    range[kSeconds] = static_cast<BYTE>(Part(text, 9, 59));
}

}  // namespace trends

BEGIN_MESSAGE_MAP(CTrendWindowXPpg, CPropertyPage)
    ON_CONTROL(EN_UPDATE, IDC_TWX_RANGE, OnRangeChanged)
    ON_CONTROL(EN_UPDATE, IDC_TWX_SCROLL, OnScrollChanged)
    ON_CONTROL(EN_UPDATE, IDC_TWX_RANGE_TIME, OnRangeTimeChanged)
    ON_CONTROL(EN_UPDATE, IDC_TWX_SCROLL_TIME, OnScrollTimeChanged)
    ON_BN_CLICKED(IDC_TWX_AUTO_SCROLL, OnAutoScroll)
    ON_CBN_SELCHANGE(IDC_TWX_DIRECTION, OnDirection)
    ON_NOTIFY(CPN_SELECTED, IDC_TWX_CURSOR_COLOUR, OnCursorColour)
END_MESSAGE_MAP()

CTrendWindowXPpg::CTrendWindowXPpg(CTrendWndData* window) : CPropertyPage(IDD_TREND_WINDOW_X), m_pWindow(window) {}

BOOL CTrendWindowXPpg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    m_colours = PanelPickerColours(record.touch.head.paletteKind);
    if (!PlaceColourPicker(this, m_cursor, IDC_TWX_CURSOR_COLOUR, m_colours)) return FALSE;
    m_cursor.SetFlatMode(FALSE);
    m_range.SubclassDlgItem(IDC_TWX_RANGE_TIME, this);
    m_scroll.SubclassDlgItem(IDC_TWX_SCROLL_TIME, this);
    // Setting a mask can change the field's text and so call the change handlers, which would
    // write that text into the record. The flag makes them return at once.
    m_bBusy = true;
    m_range.SetMask("##:##:##:##", '0');
    m_scroll.SetMask("##:##:##", '0');
    m_bBusy = false;
    for (const char* direction : kDirections)
        SendDlgItemMessage(IDC_TWX_DIRECTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(direction));
    // Needed before FillPage, which works out the axis mode from the buffers.
    m_pBuffers = model::CurrentTouchHost().GetTrendBuffers();
    FillPage();
    return TRUE;
}

BOOL CTrendWindowXPpg::OnSetActive() {
    // The curves page may have added or removed curves since the last visit, and the permitted
    // axis mode depends on them.
    if (m_hWnd) FillPage();
    return CPropertyPage::OnSetActive();
}

void CTrendWindowXPpg::Show(int id, bool shown) { ::ShowWindow(::GetDlgItem(m_hWnd, id), shown ? SW_SHOW : SW_HIDE); }

// Carries the record into the controls. m_bBusy stays set throughout, so that the edit fields'
// update messages do not write half-filled values back.
void CTrendWindowXPpg::FillPage() {
    m_bBusy = true;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    const bool curves = m_pWindow->GetCurveCount() > 0;
    if (!curves)
        for (int id : {IDC_TWX_HMS_LABEL, IDC_TWX_DHMS_LABEL, IDC_TWX_SAMPLES_LABEL, IDC_TWX_SCROLL_SAMPLES_LABEL,
                       IDC_TWX_SCROLL, IDC_TWX_SCROLL_TIME, IDC_TWX_RANGE, IDC_TWX_RANGE_TIME})
            Show(id, false);
    CheckDlgButton(IDC_TWX_TIME, m_pWindow->IsTimeAxis() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TWX_SAMPLES, m_pWindow->IsSamplesAxis() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TWX_ON_PLC, m_pWindow->IsPlcAxis() ? BST_CHECKED : BST_UNCHECKED);
    m_cursor.SetColour(draw::GetPanelColorRGB(record.xCursorColour, record.touch.head.paletteKind) & 0xFFFFFFu);
    const bool allOnPlc = m_pBuffers && m_pWindow->AllBuffersSampleOnPlc(*m_pBuffers);
    const bool samples =
        !allOnPlc && m_pBuffers &&
        (m_pWindow->AllBuffersEventDriven(*m_pBuffers) || m_pWindow->AnyBufferNotCyclic(*m_pBuffers));
    // The buffers decide the one axis mode whose button is usable: PLC if all sample there, else
    // samples if all are event driven or any is not cyclic, else time. Without a match the value 0
    // equals none of the ids, so the loop below disables all three.
    const int enabled = allOnPlc ? IDC_TWX_ON_PLC : samples ? IDC_TWX_SAMPLES : curves ? IDC_TWX_TIME : 0;
    for (int id : {IDC_TWX_ON_PLC, IDC_TWX_SAMPLES, IDC_TWX_TIME}) ::EnableWindow(::GetDlgItem(m_hWnd, id), id == enabled);
    // On a PLC axis the range and scroll step are not edited here, so their fields are hidden.
    const bool edits = curves && enabled != IDC_TWX_ON_PLC;
    for (int id : {IDC_TWX_RANGE, IDC_TWX_SCROLL, IDC_TWX_RANGE_LABEL, IDC_TWX_SCROLL_LABEL}) Show(id, edits);
    // There is no separate switch in the record: any non-zero hour, minute or second of the step
    // means automatic scrolling. The fourth byte is not looked at, as the page shows no days for
    // the step.
    const bool scrolling = record.xStepTime[0] || record.xStepTime[1] || record.xStepTime[2];
    CheckDlgButton(IDC_TWX_AUTO_SCROLL, scrolling ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWX_SCROLL), scrolling);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWX_SCROLL_TIME), scrolling);
    // A single buffer sampled on the PLC is enough to lock automatic scrolling, whereas the PLC
    // axis above needs all of them.
    const bool anyOnPlc = m_pBuffers && m_pWindow->AnyBufferSamplesOnPlc(*m_pBuffers);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWX_AUTO_SCROLL), curves && !anyOnPlc);
    SetDlgItemText(IDC_TWX_CURSOR_NAME, m_pWindow->GetXCurName().c_str());
    SetDlgItemText(IDC_TWX_MAX_NAME, m_pWindow->GetXMaxName().c_str());
    SetDlgItemText(IDC_TWX_MIN_NAME, m_pWindow->GetXMinName().c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWX_DIRECTION), curves);
    if (curves) {
        // The first curve stands for all, since OnDirection gives every curve the same direction.
        SendDlgItemMessage(IDC_TWX_DIRECTION, CB_SETCURSEL, static_cast<WPARAM>(m_pWindow->GetCurve(0)->GetDirection()), 0);
        const BYTE (&range)[4] = record.xRangeTime;
        const BYTE (&step)[4] = record.xStepTime;
        const bool time = enabled == IDC_TWX_TIME;
        const bool counted = enabled == IDC_TWX_SAMPLES;
        if (time) {
            m_range.SetData(Digits(range[kDays], range[kHours], range[kMinutes], range[kSeconds]));
            m_scroll.SetData(Digits(step[kHours], step[kMinutes], step[kSeconds]));
        } else if (counted) {
            // The same bytes as in the time case, shown as one number of samples.
            SetDlgItemInt(IDC_TWX_RANGE, static_cast<UINT>(trends::RangeToSamples(range)), TRUE);
            SetDlgItemInt(IDC_TWX_SCROLL,
                          static_cast<UINT>(step[kSeconds] + 60L * step[kMinutes] + 3600L * step[kHours]), TRUE);
        } else {
            SetDlgItemText(IDC_TWX_RANGE, "");
            SetDlgItemText(IDC_TWX_SCROLL, "");
        }
        for (int id : {IDC_TWX_HMS_LABEL, IDC_TWX_DHMS_LABEL, IDC_TWX_SCROLL_TIME, IDC_TWX_RANGE_TIME}) Show(id, time);
        for (int id : {IDC_TWX_SAMPLES_LABEL, IDC_TWX_SCROLL_SAMPLES_LABEL}) Show(id, counted);
        // Has to come after the loop that shows the plain fields, because on a time axis the
        // masked fields take their place.
        if (time) {
            Show(IDC_TWX_RANGE, false);
            Show(IDC_TWX_SCROLL, false);
        }
    }
    m_bBusy = false;
}

void CTrendWindowXPpg::OnRangeChanged() {
    if (m_bBusy) return;
    // Text without a number reads as 0 and clears the range.
    trends::SamplesToRange(std::atol(trends::ControlText(this, IDC_TWX_RANGE).c_str()), m_pWindow->GetWindowRecord().xRangeTime);
}

void CTrendWindowXPpg::OnScrollChanged() {
    if (m_bBusy) return;
    const long samples = std::atol(trends::ControlText(this, IDC_TWX_SCROLL).c_str());
    BYTE (&step)[4] = m_pWindow->GetWindowRecord().xStepTime;
    // The step has no days, so the hours take everything above the minutes: 7325 samples become 2
    // hours, 2 minutes and 5 seconds.
    step[kHours] = static_cast<BYTE>(samples / 3600);
    step[kMinutes] = static_cast<BYTE>(samples % 3600 / 60);
    step[kSeconds] = static_cast<BYTE>(samples % 60);
}

void CTrendWindowXPpg::OnRangeTimeChanged() {
    if (m_bBusy) return;
    BYTE (&range)[4] = m_pWindow->GetWindowRecord().xRangeTime;
    trends::TimeTextToRange(m_range.GetText(), range);
    m_bBusy = true;
    // The capped values go back into the field, so that the user sees what was stored. The flag
    // keeps this from calling the handler again.
    m_range.SetData(Digits(range[kDays], range[kHours], range[kMinutes], range[kSeconds]));
    m_bBusy = false;
}

// Works like the range field, but without days: hours, minutes and seconds stand at offsets 0, 3
// and 6.
void CTrendWindowXPpg::OnScrollTimeChanged() {
    if (m_bBusy) return;
    const std::string text = m_scroll.GetText();
    BYTE (&step)[4] = m_pWindow->GetWindowRecord().xStepTime;
    step[kHours] = static_cast<BYTE>(Part(text, 0, 23));
    step[kMinutes] = static_cast<BYTE>(Part(text, 3, 59));
    step[kSeconds] = static_cast<BYTE>(Part(text, 6, 59));
    m_bBusy = true;
    m_scroll.SetData(Digits(step[kHours], step[kMinutes], step[kSeconds]));
    m_bBusy = false;
}

void CTrendWindowXPpg::OnAutoScroll() {
    if (m_bBusy) return;
    const bool on = IsDlgButtonChecked(IDC_TWX_AUTO_SCROLL) == BST_CHECKED;
    BYTE (&step)[4] = m_pWindow->GetWindowRecord().xStepTime;
    // Switching on starts with a step of 10 seconds, and switching off clears it, so an earlier
    // step is lost either way. FillPage then enables or disables the scroll fields to match.
    step[kSeconds] = on ? kAutoScrollSeconds : 0;
    step[kMinutes] = 0;
    step[kHours] = 0;
    FillPage();
}

void CTrendWindowXPpg::OnDirection() {
    const auto direction = static_cast<int>(SendDlgItemMessage(IDC_TWX_DIRECTION, CB_GETCURSEL, 0, 0));
    // No selection gives -1, which must not be shifted into the flags.
    if (direction < 0) return;
    for (int i = 0; i < m_pWindow->GetCurveCount(); ++i) {
        WORD& flags = m_pWindow->GetCurve(i)->GetCurveRecord().flags;
        // Only the direction bits are replaced; the other bits of the word stay as they are.
        flags = static_cast<WORD>((flags & ~TRENDCURVE_DIRECTION_MASK) | (direction << TRENDCURVE_DIRECTION_SHIFT));
    }
    NotifyObSheet(this);
}

void CTrendWindowXPpg::OnCursorColour(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    if (!chosen) return;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    // The record holds a palette index, not an RGB value, so the chosen colour is looked up in the
    // window's own palette.
    record.xCursorColour = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, record.touch.head.paletteKind));
}

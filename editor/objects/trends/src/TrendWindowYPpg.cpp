// The Y axis page of the trend window's sheet.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"

#include "trends/TrendWindowPages.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

#include "TrendsModule.h"
#include "drawcore/PanelColours.h"
#include "model/pages/PageData.h"
#include "modelservices/EditorState.h"
#include "modelservices/TouchHost.h"
#include "model/touch/FieldDataFormat.h"
#include "model/touch/PanelTrendLimits.h"
#include "objbase/ObPps.h"
#include "trends/TrendBufConfigDlg.h"
#include "trends/TrendIds.h"
#include "win32ui/controls.h"

namespace {

// Positions in these three lists are used as numbers: type and style go through CurveTypeOf, and
// the size position is stored as it is. A changed order would change the meaning of stored curves.
const char* const kTypes[] = {"Line", "Step", "Filled"};
const char* const kStyles[] = {"Solid", "Dotted", "Dashed", "Dash Dot", "Dash Dot Dot"};
const char* const kSizes[] = {"Thin", "Medium", "Thick"};
constexpr float kFloatRangeTop = 50.0f;

// Adds up the curves of all trend windows among the page's touch cells, including the stored state
// of the one being edited if it is already on the page. Without a page the sum is 0.
int CurvesOfTrendWindows(const CPageData* page) {
    if (!page) return 0;
    int curves = 0;
    for (CObDataChunk* object : page->GetList(model::PageList::TouchCells))
        if (const auto* window = dynamic_cast<const CTrendWndData*>(object)) curves += window->GetCurveCount();
    return curves;
}

// An empty result means that the panel states no limit, which differs from a limit of 0. Only the
// low 16 bits of the value count.
std::optional<int> Limit(model::PanelLimitReader reader) {
    const std::optional<LONG> value = model::CurrentPanelLimit(reader);
    if (!value) return std::nullopt;
    return static_cast<int>(static_cast<WORD>(*value));
}

}  // namespace

namespace trends {

// Type and line style share one number: 0 is a solid line, 1 step, 2 filled, and from 3 on the
// other line styles. A dashed line is style entry 2 and becomes 4. An empty style selection, -1,
// counts as solid.
int CurveTypeOf(int typeEntry, int styleEntry) {
    if (typeEntry == 1 || typeEntry == 2) return typeEntry;
    return styleEntry <= 0 ? 0 : styleEntry + 2;
}

// The reverse of CurveTypeOf: 4 gives type 0 with style 2. Step and filled curves have no line
// style, so the second value is empty.
std::pair<int, std::optional<int>> EntriesOfCurveType(int curveType) {
    if (curveType == 1 || curveType == 2) return {curveType, std::nullopt};
    return {0, curveType == 0 ? 0 : curveType - 2};
}

// The page's count already includes this window's own curves, so they are added back. With 8 per
// window, 10 per page, 7 on the page and 3 of them here, the page leaves 10 + 3 - 7 = 6, and 6 is
// the result. Without either limit the result is INT_MAX, and an overfull page gives no less than
// 0.
int MaxCurvesOfWindow(std::optional<int> perWindow, std::optional<int> perPage, int pageCurves, int ownCurves) {
    int maximum = perWindow.value_or(INT_MAX);
    if (perPage) maximum = std::min(maximum, *perPage + ownCurves - pageCurves);
    return std::max(maximum, 0);
}

}  // namespace trends

BEGIN_MESSAGE_MAP(CTrendWindowYPpg, CPropertyPage)
    ON_BN_CLICKED(IDC_TWY_ADD, OnAdd)
    ON_BN_CLICKED(IDC_TWY_DELETE, OnDelete)
    ON_CBN_SELCHANGE(IDC_TWY_TYPE, OnTypeChanged)
    ON_CBN_SELCHANGE(IDC_TWY_STYLE, OnStyleChanged)
    ON_CBN_SELCHANGE(IDC_TWY_SIZE, OnSizeChanged)
    ON_LBN_SELCHANGE(IDC_TWY_CURVES, OnCurveChosen)
    ON_EN_CHANGE(IDC_TWY_MIN, OnMinChanged)
    ON_EN_CHANGE(IDC_TWY_MAX, OnMaxChanged)
    ON_NOTIFY(CPN_SELECTED, IDC_TWY_COLOUR, OnColour)
END_MESSAGE_MAP()

CTrendWindowYPpg::CTrendWindowYPpg(CTrendWndData* window)
    : CPropertyPage(IDD_TREND_WINDOW_Y), m_pCurve(std::make_unique<CTrendCurveData>()), m_pWindow(window) {}

// Defined here because destroying the unique_ptr needs the complete type CTrendCurveData.
CTrendWindowYPpg::~CTrendWindowYPpg() = default;

BOOL CTrendWindowYPpg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    m_colours = PanelPickerColours(record.touch.head.paletteKind);
    if (!PlaceColourPicker(this, m_colour, IDC_TWY_COLOUR, m_colours)) return FALSE;
    m_colour.SetFlatMode(FALSE);
    // Stands in until a curve is shown, when FillCurve sets that curve's colour.
    m_colour.SetColour(draw::GetPanelColorRGB(record.titleColour, record.touch.head.paletteKind) & 0xFFFFFFu);
    for (auto [id, entries, count] : {std::tuple{IDC_TWY_TYPE, kTypes, std::size(kTypes)},
                                      std::tuple{IDC_TWY_STYLE, kStyles, std::size(kStyles)},
                                      std::tuple{IDC_TWY_SIZE, kSizes, std::size(kSizes)}})
        for (std::size_t i = 0; i < count; ++i)
            SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i]));
    m_pBuffers = model::CurrentTouchHost().GetTrendBuffers();
    const CPageData* page = model::CurrentEditorState().CurrentPage();
    // Worked out once when the page opens. Later additions and deletions are compared with this
    // fixed maximum through the window's current count.
    m_nMaxCurves = trends::MaxCurvesOfWindow(Limit(model::GetPanelMaxTrendCurvesOnTrendWindows),
                                             Limit(model::GetPanelMaxTrendCurvesOnPage), CurvesOfTrendWindows(page),
                                             m_pWindow->GetCurveCount());
    FillCurveList();
    return TRUE;
}

void CTrendWindowYPpg::NotifyChanged() { NotifyObSheet(this); }

// Switching off also blanks the variable names. Switching on leaves them to FillCurve.
void CTrendWindowYPpg::EnableCurveControls(bool enable) {
    for (int id : {IDC_TWY_TYPE, IDC_TWY_STYLE, IDC_TWY_SIZE, IDC_TWY_MIN, IDC_TWY_MAX})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
    m_colour.EnableWindow(enable);
    if (!enable)
        for (int id : {IDC_TWY_CURSOR_NAME, IDC_TWY_MIN_NAME, IDC_TWY_MAX_NAME}) SetDlgItemText(id, "");
}

void CTrendWindowYPpg::FillCurveList() {
    // Entry i of the list box has to be curve i of the window, as the other methods use the
    // selection directly as a curve index.
    SendDlgItemMessage(IDC_TWY_CURVES, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < m_pWindow->GetCurveCount(); ++i)
        SendDlgItemMessage(IDC_TWY_CURVES, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(m_pWindow->GetCurve(i)->GetBufferName().c_str()));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWY_ADD), m_pWindow->GetCurveCount() < m_nMaxCurves);
    if (m_pWindow->GetCurveCount() > 0) {
        ShowCurveAt(0);
    } else {
        // -1 stands for no curve shown; the change handlers and StoreCurve return on it.
        m_nShown = -1;
        EnableCurveControls(false);
    }
}

// The page edits m_pCurve, a working copy, and StoreCurve brings it back into the window. Unsaved
// changes in the copy are overwritten here, so a caller that wants to keep them calls StoreCurve
// first. The index must be that of an existing curve.
void CTrendWindowYPpg::ShowCurveAt(int index) {
    m_pCurve->CopyFrom(*m_pWindow->GetCurve(index));
    m_bModified = false;
    m_nShown = index;
    SendDlgItemMessage(IDC_TWY_CURVES, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    EnableCurveControls(true);
    FillCurve();
}

bool CTrendWindowYPpg::IsFloatCurve(const CTrendCurveData& curve) const {
    CTrendBufferData* buffer = m_pBuffers ? m_pBuffers->FindById(curve.GetBufferId()) : nullptr;
    // A curve whose buffer is gone is an integer curve.
    return buffer && (buffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC) &&
           model::IsDataFormatKind3(buffer->GetBufferRecord().sampled);
}

void CTrendWindowYPpg::FillCurve() {
    // Setting the text of the minimum and maximum fields sends change messages. Without the flag
    // they would count as input, mark the curve as modified and write the shown numbers back.
    m_bBusy = true;
    const sTRENDCURVEREC& curve = m_pCurve->GetCurveRecord();
    const int palette = m_pWindow->GetWindowRecord().touch.head.paletteKind;
    m_colour.SetColour(draw::GetPanelColorRGB(curve.colour, palette) & 0xFFFFFFu);
    const auto [type, style] = trends::EntriesOfCurveType(m_pCurve->GetDrawStyle());
    SendDlgItemMessage(IDC_TWY_TYPE, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
    // A selection of -1 empties the box for step and filled curves, which have no line style.
    SendDlgItemMessage(IDC_TWY_STYLE, CB_SETCURSEL, style ? static_cast<WPARAM>(*style) : static_cast<WPARAM>(-1), 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWY_STYLE), style.has_value());
    SendDlgItemMessage(IDC_TWY_SIZE, CB_SETCURSEL, static_cast<WPARAM>(m_pCurve->GetSize()), 0);
    SetDlgItemText(IDC_TWY_CURSOR_NAME, m_pCurve->GetYCurName().c_str());
    SetDlgItemText(IDC_TWY_MIN_NAME, m_pCurve->GetYMinName().c_str());
    SetDlgItemText(IDC_TWY_MAX_NAME, m_pCurve->GetYMaxName().c_str());
    // yMin and yMax are integers that hold the bit pattern of a float for such curves: 50.0 is
    // stored as 1112014848. Both must be read through bit_cast, or the fields would show numbers
    // like that one.
    if (IsFloatCurve(*m_pCurve)) {
        // Shown without the fraction, so 12.7 appears as 12. The stored value keeps it until the
        // user types in the field.
        SetDlgItemText(IDC_TWY_MIN, std::to_string(static_cast<long>(std::bit_cast<float>(curve.yMin))).c_str());
        SetDlgItemText(IDC_TWY_MAX, std::to_string(static_cast<long>(std::bit_cast<float>(curve.yMax))).c_str());
    } else {
        SetDlgItemInt(IDC_TWY_MIN, static_cast<UINT>(curve.yMin), TRUE);
        SetDlgItemInt(IDC_TWY_MAX, static_cast<UINT>(curve.yMax), TRUE);
    }
    m_bBusy = false;
}

void CTrendWindowYPpg::StoreCurve() {
    // Nothing is written when no curve is shown, or when the index no longer fits the window.
    if (m_nShown < 0 || m_nShown >= m_pWindow->GetCurveCount()) return;
    m_pWindow->GetCurve(m_nShown)->CopyFrom(*m_pCurve);
    m_bModified = false;
}

// Changes only the working copy. Unlike the other handlers it does not store at once, so
// m_bModified stays set until another curve is chosen, a curve is added, another setting is
// changed, or the page is left or applied.
void CTrendWindowYPpg::OnRangeChanged(bool minimum) {
    if (m_bBusy || m_nShown < 0) return;
    const long value = std::atol(trends::ControlText(this, minimum ? IDC_TWY_MIN : IDC_TWY_MAX).c_str());
    sTRENDCURVEREC& curve = m_pCurve->GetCurveRecord();
    // The field takes whole numbers. For a float curve the number is converted first and its bits
    // are stored; an integer curve keeps the number itself.
    const LONG stored = IsFloatCurve(*m_pCurve) ? std::bit_cast<LONG>(static_cast<float>(value)) : static_cast<LONG>(value);
    (minimum ? curve.yMin : curve.yMax) = stored;
    m_bModified = true;
}

// A new type always drops the former line style: going back to Line starts at Solid, and the style
// box is usable for lines only.
void CTrendWindowYPpg::OnTypeChanged() {
    if (m_bBusy || m_nShown < 0) return;
    const auto type = static_cast<int>(SendDlgItemMessage(IDC_TWY_TYPE, CB_GETCURSEL, 0, 0));
    const bool line = type == 0;
    if (line) {
        m_bBusy = true;
        SendDlgItemMessage(IDC_TWY_STYLE, CB_SETCURSEL, 0, 0);
        m_bBusy = false;
    } else {
        SendDlgItemMessage(IDC_TWY_STYLE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    m_pCurve->SetDrawStyle(trends::CurveTypeOf(type, 0));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWY_STYLE), line);
    m_bModified = true;
    // Stored before the sheet is told, so that the window data already holds the change when the
    // sheet reacts.
    StoreCurve();
    NotifyChanged();
}

void CTrendWindowYPpg::OnStyleChanged() {
    if (m_bBusy || m_nShown < 0) return;
    const auto style = static_cast<int>(SendDlgItemMessage(IDC_TWY_STYLE, CB_GETCURSEL, 0, 0));
    // The style box is enabled for lines only, so the type entry is 0. Dotted, entry 1, becomes 3.
    m_pCurve->SetDrawStyle(trends::CurveTypeOf(0, style));
    m_bModified = true;
    StoreCurve();
    NotifyChanged();
}

void CTrendWindowYPpg::OnSizeChanged() {
    if (m_bBusy || m_nShown < 0) return;
    m_pCurve->SetSize(static_cast<int>(SendDlgItemMessage(IDC_TWY_SIZE, CB_GETCURSEL, 0, 0)));
    m_bModified = true;
    StoreCurve();
    NotifyChanged();
}

void CTrendWindowYPpg::OnColour(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    if (!chosen || m_nShown < 0) return;
    const int palette = m_pWindow->GetWindowRecord().touch.head.paletteKind;
    // Stored as an index into the window's palette, as in all the colour fields of these records.
    m_pCurve->GetCurveRecord().colour = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, palette));
    m_bModified = true;
    StoreCurve();
    NotifyChanged();
}

void CTrendWindowYPpg::OnCurveChosen() {
    const auto chosen = static_cast<int>(SendDlgItemMessage(IDC_TWY_CURVES, LB_GETCURSEL, 0, 0));
    // Choosing the shown curve again must not reload it, since that would throw away a minimum or
    // maximum not yet stored.
    if (chosen < 0 || chosen == m_nShown) return;
    // Has to come before ShowCurveAt, which overwrites the working copy.
    StoreCurve();
    ShowCurveAt(chosen);
}

// To be called after every change to the set of curves, as both the axis kind and the PLC mark
// follow from their buffers. One buffer sampled on the PLC is enough to set the mark. Without a
// buffer list both stay as they were.
void CTrendWindowYPpg::UpdateAxis() {
    if (!m_pBuffers) return;
    m_pWindow->SelectAxisKind(*m_pBuffers);
    m_pWindow->GetWindowRecord().onPlc = m_pWindow->AnyBufferSamplesOnPlc(*m_pBuffers) ? 1 : 0;
}

void CTrendWindowYPpg::OnAdd() {
    // Saves the shown curve before the new one takes over the working copy; this happens even if
    // the choice is then cancelled.
    StoreCurve();
    // The first curve may use any buffer. After that the curves already there decide: with one
    // that is not cyclic the choice is event or PLC buffers, otherwise cyclic ones.
    const int filter = m_pWindow->GetCurveCount() == 0                              ? CTrendBufferAddDlg::kAll
                       : m_pBuffers && m_pWindow->AnyBufferNotCyclic(*m_pBuffers) ? CTrendBufferAddDlg::kEventOrPlc
                                                                                   : CTrendBufferAddDlg::kCyclic;
    CTrendBufferAddDlg choice;
    choice.Setup(m_pBuffers, filter, m_pWindow, model::CurrentEditorState().CurrentPageNumber());
    if (choice.DoModal() != IDOK || !choice.GetChosenBuffer()) return;
    CTrendBufferData* buffer = choice.GetChosenBuffer();
    const std::string name = BufferNameText(*buffer);
    auto curve = std::make_unique<CTrendCurveData>();
    curve->SetBuffer(static_cast<WORD>(buffer->GetId()), name);
    sTRENDCURVEREC& record = curve->GetCurveRecord();
    // The same test as in IsFloatCurve. A float curve starts with 0 to 50, stored as float bits;
    // other curves keep the range a new CTrendCurveData has.
    if ((buffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC) && model::IsDataFormatKind3(buffer->GetBufferRecord().sampled)) {
        record.yMin = std::bit_cast<LONG>(0.0f);
        record.yMax = std::bit_cast<LONG>(kFloatRangeTop);
    }
    m_pWindow->AssignCurveVariableNames(*curve);
    // The grid settings are kept in each curve record too, so the new one takes over the window's
    // present values.
    record.yGrid = m_pWindow->yGrid;
    record.yGridMarks = m_pWindow->yGridMarks;
    record.yGridColour = m_pWindow->yGridColour;
    // The window receives a copy, so everything set on the curve must be set before this line.
    // UpdateAxis comes after it, so that the new buffer is counted.
    m_pWindow->AddCurve(std::make_unique<CTrendCurveData>(*curve));
    UpdateAxis();
    SendDlgItemMessage(IDC_TWY_CURVES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWY_ADD), m_pWindow->GetCurveCount() < m_nMaxCurves);
    ShowCurveAt(m_pWindow->GetCurveCount() - 1);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_TWY_CURVES));
    NotifyChanged();
}

void CTrendWindowYPpg::OnDelete() {
    const auto chosen = static_cast<int>(SendDlgItemMessage(IDC_TWY_CURVES, LB_GETCURSEL, 0, 0));
    if (chosen < 0 || chosen >= m_pWindow->GetCurveCount()) return;
    // The lines below rely on the curve being gone from the window after this call: the axis is
    // worked out from the remaining buffers, and the later curves have moved up by one.
    m_pWindow->ReleaseCurveVariable(chosen, false);
    UpdateAxis();
    SendDlgItemMessage(IDC_TWY_CURVES, LB_DELETESTRING, static_cast<WPARAM>(chosen), 0);
    // Drops the deleted curve's working copy. If it stayed together with its index, a later
    // StoreCurve would write it over the curve that moved into that place.
    m_pCurve = std::make_unique<CTrendCurveData>();
    m_nShown = -1;
    if (m_pWindow->GetCurveCount() > 0)
        ShowCurveAt(std::min(chosen, m_pWindow->GetCurveCount() - 1));
    else
        EnableCurveControls(false);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWY_ADD), m_pWindow->GetCurveCount() < m_nMaxCurves);
    NotifyChanged();
}

BOOL CTrendWindowYPpg::OnSetActive() {
    const auto chosen = static_cast<int>(SendDlgItemMessage(IDC_TWY_CURVES, LB_GETCURSEL, 0, 0));
    // Reads the curve afresh, because the X page writes the direction directly into the window's
    // curves. A stale working copy would put the old direction back at the next StoreCurve.
    if (chosen >= 0 && chosen < m_pWindow->GetCurveCount()) ShowCurveAt(chosen);
    return CPropertyPage::OnSetActive();
}

BOOL CTrendWindowYPpg::OnKillActive() {
    // Saves a typed minimum or maximum before the page is left, since OnSetActive reloads the
    // working copy on return.
    if (m_bModified) StoreCurve();
    return CPropertyPage::OnKillActive();
}

BOOL CTrendWindowYPpg::OnApply() {
    if (m_bModified) StoreCurve();
    // A window without curves is not accepted: the message is shown, the sheet goes to its first
    // page, where curves are added, and FALSE keeps it open.
    if (m_pWindow->GetCurveCount() == 0) {
        trends::ShowOwnMessage(this, trends::OwnString(IDS_TW_NO_CURVE).GetString(), MB_OK);
        if (CPropertySheet* sheet = GetSheet()) sheet->SetActivePage(0);
        return FALSE;
    }
    return CPropertyPage::OnApply();
}

// The Layout page of the trend window's sheet.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendWndData.h"

#include "trends/TrendWindowPages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "controls/CProjLangSelectedMsg.h"
#include "controls/CXFontDialog.h"
#include "controls/SpecialCharacterPicker.h"
#include "fields/FieldPps.h"
#include "modelservices/LanguageHost.h"
#include "objbase/TextFontSize.h"
#include "objbase/TitleEditFont.h"
#include "pageview/views/PageView.h"
#include "TrendsModule.h"
#include "drawcore/PanelColours.h"
#include "model/chunks/ChunkUtils.h"
#include "objbase/ObPps.h"
#include "kernel/objects/PanelWindow.h"
#include "trends/TrendIds.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"

namespace {

constexpr BYTE kTransparent = 1, kOpaque = 2;
constexpr LONG kMaxTitleHeight = 100;

bool TransparencySupported() { return (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0; }
bool ColourPanel() { return draw::PanelHasColour(); }

}  // namespace

namespace trends {

std::optional<std::pair<LONG, LONG>> TitleHeightPercentages(long typed, LONG windowHeight) {
    const LONG value = static_cast<LONG>(std::max(typed, 0L));
    // Above 100 the plot's height would turn negative.
    if (value > kMaxTitleHeight || value > windowHeight) return std::nullopt;
    return std::pair<LONG, LONG>{value, kMaxTitleHeight - value};
}

}  // namespace trends

BEGIN_MESSAGE_MAP(CTrendWindowLayPpg, CPropertyPage)
    ON_EN_CHANGE(IDC_TWL_TITLE, OnTitleChanged)
    ON_BN_CLICKED(IDC_TWL_FONT, OnFont)
    ON_BN_CLICKED(IDC_TWL_MULTILANGUAGE, OnMultilanguage)
    ON_COMMAND(ID_TWL_ALIGN_LEFT, OnAlignLeft)
    ON_COMMAND(ID_TWL_ALIGN_CENTRE, OnAlignCentre)
    ON_COMMAND(ID_TWL_ALIGN_RIGHT, OnAlignRight)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
    ON_EN_CHANGE(IDC_TWL_TITLE_HEIGHT, OnTitleHeight)
    ON_EN_CHANGE(IDC_TWL_FRAME_WIDTH, OnFrameWidth)
    ON_EN_CHANGE(IDC_TWL_X_MARKS, OnXMarks)
    ON_EN_CHANGE(IDC_TWL_Y_MARKS, OnYMarks)
    ON_BN_CLICKED(IDC_TWL_X_GRID, OnXGrid)
    ON_BN_CLICKED(IDC_TWL_Y_GRID, OnYGrid)
    ON_BN_CLICKED(IDC_TWL_TRANSPARENT, OnWindowTransparent)
    ON_BN_CLICKED(IDC_TWL_PLOT_TRANSPARENT, OnPlotTransparent)
    ON_NOTIFY(CPN_SELECTED, IDC_TWL_TITLE_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TWL_BACKGROUND, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TWL_PLOT_BACKGROUND, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TWL_PLOT_FRAME_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TWL_X_GRID_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TWL_Y_GRID_COLOUR, OnPicker)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
END_MESSAGE_MAP()

CTrendWindowLayPpg::CTrendWindowLayPpg(CTrendWndData* window)
    : CPropertyPage(IDD_TREND_WINDOW_LAYOUT), m_pWindow(window) {}

CTrendWindowLayPpg::~CTrendWindowLayPpg() {
    if (m_hTitleFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hTitleFont));
}

LONG CTrendWindowLayPpg::MaxFrameWidth() const {
    const model::Rect r = m_pWindow->GetRect();
    return std::min(r.Width(), r.Height()) / 2;
}

BOOL CTrendWindowLayPpg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bBusy = true;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    const int palette = record.touch.head.paletteKind;
    if (objbase::CreateTextToolBar(this, m_toolBar)) {
        m_toolBar.HideButton(ID_TEXT_FONT_SIZE, TRUE);
        for (UINT command : {UINT{ID_TEXT_SELECT_LANGUAGE}, ID_TWL_ALIGN_LEFT_COMMAND, ID_TWL_ALIGN_CENTRE_COMMAND,
                             ID_TWL_ALIGN_RIGHT_COMMAND})
            m_toolBar.HideButton(command, FALSE);
        m_toolBar.SetLanguageNames(fields::ProjectLanguageNames());
    }
    m_titleEdit.SubclassDlgItem(IDC_TWL_TITLE, this);
    m_hControlFont = reinterpret_cast<HFONT>(m_titleEdit.SendMessage(WM_GETFONT));
    m_titleHeight.SubclassDlgItem(IDC_TWL_TITLE_HEIGHT, this);
    m_frameWidth.SubclassDlgItem(IDC_TWL_FRAME_WIDTH, this);
    // Text dragged onto the title goes into it.
    m_dropTarget.Register(&m_titleEdit);
    m_nLanguage = std::max(model::CurrentLanguageGlobals().current, 0);
    m_toolBar.SetCurrentLanguage(m_nLanguage);
    ShowTitle();
    CheckAlignment();
    SendDlgItemMessage(IDC_TWL_TITLE_HEIGHT_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxTitleHeight));
    SendDlgItemMessage(IDC_TWL_FRAME_WIDTH_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, MaxFrameWidth()));
    for (UINT spin : {IDC_TWL_X_SPIN, IDC_TWL_Y_SPIN}) SendDlgItemMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
    if (m_pWindow->GetCurveCount() > 0) {
        const sTRENDCURVEREC& first = m_pWindow->GetCurve(0)->GetCurveRecord();
        m_pWindow->yGrid = first.yGrid;
        m_pWindow->yGridMarks = first.yGridMarks;
        m_pWindow->yGridColour = first.yGridColour;
    }
    m_colours = PanelPickerColours(palette);
    const std::pair<CColourPicker*, std::pair<UINT, BYTE>> pickers[] = {
        {&m_title, {IDC_TWL_TITLE_COLOUR, record.titleColour}},
        {&m_background, {IDC_TWL_BACKGROUND, record.background}},
        {&m_plotBackground, {IDC_TWL_PLOT_BACKGROUND, record.plotBackground}},
        {&m_plotFrame, {IDC_TWL_PLOT_FRAME_COLOUR, record.plotFrameColour}},
        {&m_xGrid, {IDC_TWL_X_GRID_COLOUR, record.xGridColour}},
        {&m_yGrid, {IDC_TWL_Y_GRID_COLOUR, m_pWindow->yGridColour}},
    };
    for (const auto& [picker, place] : pickers) {
        if (!PlaceColourPicker(this, *picker, place.first, m_colours)) return FALSE;
        picker->SetFlatMode(FALSE);
        picker->SetColour(draw::GetPanelColorRGB(place.second, palette) & 0xFFFFFFu);
    }
    SetDlgItemInt(IDC_TWL_TITLE_HEIGHT, static_cast<UINT>(record.plot[1]), TRUE);
    SetDlgItemInt(IDC_TWL_FRAME_WIDTH, record.plotFrameWidth, TRUE);
    SendDlgItemMessage(IDC_TWL_TITLE_HEIGHT_SLIDER, TBM_SETPOS, TRUE, record.plot[1] & 0xFF);
    SendDlgItemMessage(IDC_TWL_FRAME_WIDTH_SLIDER, TBM_SETPOS, TRUE, record.plotFrameWidth);
    SendDlgItemMessage(IDC_TWL_X_MARKS, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessage(IDC_TWL_Y_MARKS, EM_LIMITTEXT, 3, 0);
    ShowGrid(IDC_TWL_X_GRID, IDC_TWL_X_MARKS, IDC_TWL_X_SPIN, m_xGrid, record.xGrid != 0, record.xGridMarks);
    ShowGrid(IDC_TWL_Y_GRID, IDC_TWL_Y_MARKS, IDC_TWL_Y_SPIN, m_yGrid, m_pWindow->yGrid != 0, m_pWindow->yGridMarks);
    const bool transparency = TransparencySupported();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWL_TRANSPARENT), transparency);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWL_PLOT_TRANSPARENT), transparency);
    const bool windowClear = record.touch.textBackground == kTransparent;
    const bool plotClear = record.touch.head.drawMode == kTransparent;
    CheckDlgButton(IDC_TWL_TRANSPARENT, windowClear ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TWL_PLOT_TRANSPARENT, plotClear ? BST_CHECKED : BST_UNCHECKED);
    if (windowClear) {
        m_background.EnableWindow(FALSE);
        if (!ColourPanel()) m_title.EnableWindow(FALSE);
    }
    if (transparency && plotClear) m_plotBackground.EnableWindow(FALSE);
    ShowMultilanguage();
    m_bBusy = false;
    return TRUE;
}

void CTrendWindowLayPpg::ShowGrid(UINT check, UINT marks, UINT spin, CColourPicker& picker, bool on, BYTE count) {
    CheckDlgButton(static_cast<int>(check), on ? BST_CHECKED : BST_UNCHECKED);
    picker.EnableWindow(on);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(spin)), on);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(marks)), on);
    const bool busy = m_bBusy;
    m_bBusy = true;
    if (on)
        SetDlgItemInt(static_cast<int>(marks), count, FALSE);
    else
        SetDlgItemText(static_cast<int>(marks), "");
    m_bBusy = busy;
}

void CTrendWindowLayPpg::NotifyChanged() { NotifyObSheet(this); }

void CTrendWindowLayPpg::OnTitleChanged() {
    if (m_bBusy) return;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    CLightMLStringBasic title;
    title.PutNormalized(CString(win32::textAt(record.title).c_str()));
    title.PutLanguage(m_nLanguage, CString(trends::ControlText(this, IDC_TWL_TITLE).c_str()));
    const std::string normalized = title.GetNormalized().GetString();
    win32::heapFree(record.title);
    record.title = 0;
    if (!normalized.empty()) {
        record.title = win32::heapCalloc(normalized.size() + 1);
        if (auto bytes = win32::resolve(record.title, normalized.size() + 1); !bytes.empty())
            std::copy(normalized.begin(), normalized.end(), bytes.begin());
    }
    NotifyChanged();
}

// The title's font; the choice is also the editor's last font. A title of
// one text per language starts from the language's face of the project's
// font table, which it keeps.
void CTrendWindowLayPpg::OnFont() {
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    LOGFONT own{};
    std::memcpy(&own, record.titleFont, std::min(sizeof own, sizeof record.titleFont));
    own.lfFaceName[sizeof own.lfFaceName - 1] = 0;
    if (own.lfFaceName[0] == '\0') std::strcpy(own.lfFaceName, "Arial");
    LOGFONT start = own;
    const bool fromTable = IsDlgButtonChecked(IDC_TWL_MULTILANGUAGE) == BST_CHECKED &&
                           objbase::LanguageStartFont(own, m_nLanguage, start);
    CXFontDialog dialog(&start, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, nullptr, this);
    dialog.SetTemplate(IDD_XFONT_DIALOG_SHORT);
    dialog.SetFontType(CXFontDialog::kScreenFonts);
    dialog.m_cf.rgbColors = draw::GetPanelColorRGB(record.titleColour, draw::kMode16Colours) & 0xFFFFFFu;
    if (dialog.DoModal() == IDOK) {
        LOGFONT chosen = start;
        dialog.GetCurrentFont(&chosen);
        if (fromTable) {
            std::memcpy(chosen.lfFaceName, start.lfFaceName, sizeof chosen.lfFaceName);
            chosen.lfCharSet = start.lfCharSet;
        }
        std::memcpy(record.titleFont, &chosen, std::min(sizeof chosen, sizeof record.titleFont));
        PanelWindow().touchFont = FromLogFont(chosen);
        PanelWindow().touchFontValid = TRUE;
        ShowMultilanguage();
    }
    UpdateTitleFont();
    NotifyChanged();
}

void CTrendWindowLayPpg::ShowMultilanguage() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TWL_MULTILANGUAGE), TRUE);
    CheckDlgButton(IDC_TWL_MULTILANGUAGE, m_pWindow->UsesFontTable() ? BST_CHECKED : BST_UNCHECKED);
    UpdateTitleFont();
}

void CTrendWindowLayPpg::UpdateTitleFont() {
    if (!m_titleEdit.GetSafeHwnd()) return;
    m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
    UINT codePage = 0;
    HFONT made = objbase::CreateTitleEditFont(m_pWindow->GetWindowRecord().titleFont, m_pWindow->GetFontKind(),
                                              m_nLanguage, codePage);
    if (m_hTitleFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hTitleFont));
    m_hTitleFont = made;
    m_titleEdit.SetCodePage(codePage);
    m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hTitleFont ? m_hTitleFont : m_hControlFont), TRUE);
    m_titleEdit.Invalidate(TRUE);
}

// A multi-language title takes each language's face from the project's
// font table and its code page.
void CTrendWindowLayPpg::OnMultilanguage() {
    const bool on = IsDlgButtonChecked(IDC_TWL_MULTILANGUAGE) == BST_CHECKED;
    sOBHDR& head = m_pWindow->GetWindowRecord().touch.head;
    constexpr BYTE kMarks = TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES;
    head.flags = static_cast<BYTE>(on ? head.flags | kMarks : head.flags & ~kMarks);
    m_pWindow->SetUseFontTable(on);
    ShowMultilanguage();
    NotifyChanged();
}

void CTrendWindowLayPpg::OnAlign(UINT id) {
    if (m_bBusy) return;
    m_pWindow->GetWindowRecord().titleAlign = id == ID_TWL_ALIGN_LEFT_COMMAND ? 1 : id == ID_TWL_ALIGN_CENTRE_COMMAND ? 2 : 3;
    CheckAlignment();
    NotifyChanged();
}

void CTrendWindowLayPpg::CheckAlignment() {
    if (!m_toolBar.GetSafeHwnd()) return;
    const BYTE align = m_pWindow->GetWindowRecord().titleAlign;
    const UINT checked = align == 1 ? ID_TWL_ALIGN_LEFT_COMMAND : align == 2 ? ID_TWL_ALIGN_CENTRE_COMMAND
                                                                             : ID_TWL_ALIGN_RIGHT_COMMAND;
    for (UINT command : {ID_TWL_ALIGN_LEFT_COMMAND, ID_TWL_ALIGN_CENTRE_COMMAND, ID_TWL_ALIGN_RIGHT_COMMAND})
        m_toolBar.SendMessage(TB_CHECKBUTTON, command, command == checked);
}

void CTrendWindowLayPpg::ShowTitle() {
    CLightMLStringBasic title;
    title.PutNormalized(CString(win32::textAt(m_pWindow->GetWindowRecord().title).c_str()));
    const bool busy = m_bBusy;
    m_bBusy = true;
    SetDlgItemText(IDC_TWL_TITLE, title.GetLanguage(m_nLanguage).GetString());
    m_bBusy = busy;
}

void CTrendWindowLayPpg::OnSelectLanguage() {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.ShowLanguageMenu();
}

// The title edit shows the chosen language; the sheet's preview follows.
LRESULT CTrendWindowLayPpg::OnLanguageSelected(WPARAM wParam, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    if (!selected) return 0;
    m_nLanguage = selected->m_nLanguage & 0xFF;
    m_toolBar.SetCurrentLanguage(m_nLanguage);
    ShowTitle();
    UpdateTitleFont();
    if (CWnd* sheet = GetParent()) sheet->SendMessage(WM_PROJ_LANG_SELECTED, wParam, lParam);
    return 0;
}

void CTrendWindowLayPpg::OnSpecialCharacters() {
    auto* picker = controls::CurrentSpecialCharacterPicker();
    if (!picker) return;
    picker->ShowFor(&m_titleEdit);
    m_bPickerShown = true;
}

// The special characters go back to the page view once the title is left.
void CTrendWindowLayPpg::ReleaseCharacterPicker() {
    if (!m_bPickerShown) return;
    m_bPickerShown = false;
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(CPageView::GetCharInsertView());
}

BOOL CTrendWindowLayPpg::OnSetActive() {
    if (auto* picker = controls::CurrentSpecialCharacterPicker(); picker && m_titleEdit.GetSafeHwnd()) {
        picker->ShowFor(&m_titleEdit);
        m_bPickerShown = true;
    }
    UpdateTitleFont();
    return CPropertyPage::OnSetActive();
}

BOOL CTrendWindowLayPpg::OnKillActive() {
    ReleaseCharacterPicker();
    return CPropertyPage::OnKillActive();
}

void CTrendWindowLayPpg::OnCancel() {
    ReleaseCharacterPicker();
    if (m_titleEdit.GetSafeHwnd()) m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
    CPropertyPage::OnCancel();
}

// The title edit goes with the sheet: the special characters must not keep it.
void CTrendWindowLayPpg::OnOK() {
    ReleaseCharacterPicker();
    if (m_titleEdit.GetSafeHwnd()) m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
    CPropertyPage::OnOK();
}

void CTrendWindowLayPpg::OnTitleHeight() {
    if (m_bBusy) return;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    const long typed = std::atol(trends::ControlText(this, IDC_TWL_TITLE_HEIGHT).c_str());
    const auto percentages = trends::TitleHeightPercentages(typed, m_pWindow->GetRect().Height());
    m_bBusy = true;
    if (percentages) {
        record.plot[1] = percentages->first;
        record.plot[3] = percentages->second;
        SendDlgItemMessage(IDC_TWL_TITLE_HEIGHT_SLIDER, TBM_SETPOS, TRUE, record.plot[1]);
    } else {
        SetDlgItemInt(IDC_TWL_TITLE_HEIGHT, static_cast<UINT>(record.plot[1]), TRUE);
    }
    m_bBusy = false;
    NotifyChanged();
}

void CTrendWindowLayPpg::OnFrameWidth() {
    if (m_bBusy) return;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    const LONG typed = std::max<LONG>(static_cast<LONG>(std::atol(trends::ControlText(this, IDC_TWL_FRAME_WIDTH).c_str())), 0);
    m_bBusy = true;
    if (typed <= MaxFrameWidth() && typed <= 0xFF) {
        record.plotFrameWidth = static_cast<BYTE>(typed);
        SendDlgItemMessage(IDC_TWL_FRAME_WIDTH_SLIDER, TBM_SETPOS, TRUE, typed);
    } else {
        SetDlgItemInt(IDC_TWL_FRAME_WIDTH, record.plotFrameWidth, TRUE);
    }
    m_bBusy = false;
    NotifyChanged();
}

LRESULT CTrendWindowLayPpg::OnHScroll(WPARAM, LPARAM slider) {
    if (m_bBusy) return 0;
    const auto from = reinterpret_cast<HWND>(slider);
    const auto position = [&](int id) { return static_cast<UINT>(SendDlgItemMessage(id, TBM_GETPOS, 0, 0)); };
    if (from == ::GetDlgItem(m_hWnd, IDC_TWL_TITLE_HEIGHT_SLIDER))
        SetDlgItemInt(IDC_TWL_TITLE_HEIGHT, position(IDC_TWL_TITLE_HEIGHT_SLIDER), TRUE);
    else if (from == ::GetDlgItem(m_hWnd, IDC_TWL_FRAME_WIDTH_SLIDER))
        SetDlgItemInt(IDC_TWL_FRAME_WIDTH, position(IDC_TWL_FRAME_WIDTH_SLIDER), TRUE);
    return 0;
}

void CTrendWindowLayPpg::OnXMarks() {
    if (m_bBusy) return;
    m_pWindow->GetWindowRecord().xGridMarks = static_cast<BYTE>(std::atol(trends::ControlText(this, IDC_TWL_X_MARKS).c_str()));
    NotifyChanged();
}

void CTrendWindowLayPpg::OnYMarks() {
    if (m_bBusy) return;
    m_pWindow->yGridMarks = static_cast<BYTE>(std::atol(trends::ControlText(this, IDC_TWL_Y_MARKS).c_str()));
    NotifyChanged();
}

void CTrendWindowLayPpg::OnXGrid() {
    if (m_bBusy) return;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    record.xGrid = IsDlgButtonChecked(IDC_TWL_X_GRID) == BST_CHECKED ? 1 : 0;
    ShowGrid(IDC_TWL_X_GRID, IDC_TWL_X_MARKS, IDC_TWL_X_SPIN, m_xGrid, record.xGrid != 0, record.xGridMarks);
    NotifyChanged();
}

void CTrendWindowLayPpg::OnYGrid() {
    if (m_bBusy) return;
    m_pWindow->yGrid = IsDlgButtonChecked(IDC_TWL_Y_GRID) == BST_CHECKED ? 1 : 0;
    ShowGrid(IDC_TWL_Y_GRID, IDC_TWL_Y_MARKS, IDC_TWL_Y_SPIN, m_yGrid, m_pWindow->yGrid != 0, m_pWindow->yGridMarks);
    NotifyChanged();
}

void CTrendWindowLayPpg::OnWindowTransparent() {
    const bool clear = IsDlgButtonChecked(IDC_TWL_TRANSPARENT) == BST_CHECKED;
    m_pWindow->GetWindowRecord().touch.textBackground = clear ? kTransparent : kOpaque;
    m_background.EnableWindow(!clear);
    NotifyChanged();
}

void CTrendWindowLayPpg::OnPlotTransparent() {
    const bool clear = IsDlgButtonChecked(IDC_TWL_PLOT_TRANSPARENT) == BST_CHECKED;
    m_pWindow->GetWindowRecord().touch.head.drawMode = clear ? kTransparent : kOpaque;
    m_plotBackground.EnableWindow(!clear);
    NotifyChanged();
}

void CTrendWindowLayPpg::OnPicker(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    if (!chosen) return;
    sTRENDWNDREC& record = m_pWindow->GetWindowRecord();
    const BYTE index = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, record.touch.head.paletteKind));
    switch (chosen->hdr.idFrom) {
    case IDC_TWL_TITLE_COLOUR: record.titleColour = index; break;
    case IDC_TWL_BACKGROUND: record.background = index; break;
    case IDC_TWL_X_GRID_COLOUR: record.xGridColour = index; break;
    case IDC_TWL_Y_GRID_COLOUR: m_pWindow->yGridColour = index; break;
    case IDC_TWL_PLOT_FRAME_COLOUR: record.plotFrameColour = index; break;
    case IDC_TWL_PLOT_BACKGROUND: record.plotBackground = index; break;
    default: return;
    }
    NotifyChanged();
}

BOOL CTrendWindowLayPpg::OnApply() {
    for (int i = 0; i < m_pWindow->GetCurveCount(); ++i) {
        sTRENDCURVEREC& curve = m_pWindow->GetCurve(i)->GetCurveRecord();
        curve.yGrid = m_pWindow->yGrid;
        curve.yGridMarks = m_pWindow->yGridMarks;
        curve.yGridColour = m_pWindow->yGridColour;
    }
    return CPropertyPage::OnApply();
}

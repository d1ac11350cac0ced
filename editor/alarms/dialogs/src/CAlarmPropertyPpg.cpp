/*
 * Shows the alarm set's display options and writes them back. OnInitDialog fills the controls from
 * the options, then lets the firmware rules and the panel's font abilities lock what does not
 * apply. The popup, scroll, order and blink choices stay in the controls until OnOK reads them. A
 * font mode or a font goes into the alarm set at once, and the preview, the icon sizes and the
 * sheet's icon tab follow it while the dialog is open.
 */
#include <cstring>

#include "alarmdlg/CAlarmPropertySheet.h"
#include "controls/CXFontDialog.h"
#include "model/alarms/AlarmData.h"
#include "alarmdlg/resource.h"

namespace {

// Versions compare as 100 * major + minor, so 560 is 5.60 and a 5.50 panel counts as 550.
constexpr int kOldScrollFirmware = 560;
constexpr int kCursorScrollFirmware = 700;
constexpr int kPreviewHeight = 20;
constexpr int kMostPoints = 20;
// The index is the popup mode value, so the order must follow the ALARM_POPUP constants up to
// ALARM_POPUP_AFTER_DELAY.
constexpr UINT kPopupRadios[] = {IDC_ALARM_POPUP_DEFAULT, IDC_ALARM_POPUP_NONE, IDC_ALARM_POPUP_AT_ONCE,
                                 IDC_ALARM_POPUP_DELAYED};
constexpr UINT kFontRadios[] = {IDC_ALARM_FONT_FIXED, IDC_ALARM_FONT_CUSTOM, IDC_ALARM_FONT_MULTILANGUAGE};

LOGFONT FontOf(const model::LogFontBytes& bytes) {
    static_assert(sizeof(LOGFONT) == std::tuple_size_v<model::LogFontBytes>);
    LOGFONT font{};
    std::memcpy(&font, bytes.data(), sizeof font);
    // The stored bytes need not hold a terminated name, and the callers treat the face name as a C
    // string.
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    return font;
}

// Relies on the static_assert in FontOf for the two sizes being equal.
void StoreFont(model::LogFontBytes& bytes, const LOGFONT& font) { std::memcpy(bytes.data(), &font, sizeof font); }

UINT FontRadioOf(SHORT mode) {
    if (mode == CHUNK_FONT_TRUETYPE) return IDC_ALARM_FONT_CUSTOM;
    if (mode == CHUNK_FONT_LANGUAGE) return IDC_ALARM_FONT_MULTILANGUAGE;
    return IDC_ALARM_FONT_FIXED;
}

}  // namespace

// The page keeps a reference to the context, so the context must outlive it.
CAlarmPropertyPpg::CAlarmPropertyPpg(CAlarmData* alarms, const AlarmSheetContext& context)
    : CPropertyPageExt(IDD_ALARM_PROPERTIES, 0), m_pAlarms(alarms), m_context(context) {}

CAlarmPropertyPpg::~CAlarmPropertyPpg() {
    if (m_hPreviewFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hPreviewFont));
}

// Null when the page does not sit in a CAlarmPropertySheet; OnFontMode then has no icon tab to
// update.
CAlarmPropertySheet* CAlarmPropertyPpg::Sheet() const { return dynamic_cast<CAlarmPropertySheet*>(GetSheet()); }

BOOL CAlarmPropertyPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    m_popupDelay.SetTimerMode(TIMER_SECONDS_ONLY);
    m_popupDelay.SubClassControls(IDC_ALARM_POPUP_DELAY_SPIN, IDC_ALARM_POPUP_DELAY, m_hWnd);
    m_popupDelay.SetRangeStepSec(1, 127, 1);
    m_scrollTime.SubClassControls(IDC_ALARM_SCROLL_TIME_SPIN, IDC_ALARM_SCROLL_TIME, m_hWnd);
    m_scrollTime.SetRangeStepMiliSec(500, 990, 10);
    m_scrollTime.SetRangeStepSec(1, 127, 1);
    if (!m_pAlarms) return TRUE;
    const CAlarmOptions& options = m_pAlarms->GetOptions();
    CheckDlgButton(IDC_ALARM_NO_TIME_DATE, options.timeDateOff ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ALARM_IN_ORDER, options.inOrder ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ALARM_BLINK, options.blinkSelected ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_ALARM_SCROLL_PAGE, IDC_ALARM_SCROLL_CURSOR,
                     options.scrollCursor ? IDC_ALARM_SCROLL_CURSOR : IDC_ALARM_SCROLL_PAGE);
    m_popupDelay.SetMirakByte(options.popupDelay);
    ApplyFirmwareRules();
    ShowPopupMode(options.popupMode);
    UpdateFontControls();
    RemakePreviewFont();
    // FALSE keeps the focus that ShowPopupMode gave the delay field; TRUE would let the dialog
    // manager set the focus itself.
    return options.popupMode == ALARM_POPUP_AFTER_DELAY ? FALSE : TRUE;
}

// Older firmware knows neither cursor scrolling nor a scroll time of its own.
void CAlarmPropertyPpg::ApplyFirmwareRules() {
    const int firmware = m_context.firmwareVersion;
    // Runs after the stored scroll mode was put on the radios, so a stored cursor mode turns into
    // page scrolling here, and OnOK then stores that. A 5.50 panel falls under this rule and the
    // next one.
    if (firmware < kCursorScrollFirmware && !m_context.cursorScrollOnOldFirmware) {
        CheckRadioButton(IDC_ALARM_SCROLL_PAGE, IDC_ALARM_SCROLL_CURSOR, IDC_ALARM_SCROLL_PAGE);
        for (UINT id : {IDC_ALARM_SCROLL_CURSOR, IDC_ALARM_BLINK, IDC_ALARM_IN_ORDER})
            if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
    const BYTE scroll = m_pAlarms->GetOptions().scrollTime;
    // Automatic scrolling is shown checked and locked at four seconds, whatever the stored byte
    // says.
    if (firmware < kOldScrollFirmware) {
        CheckDlgButton(IDC_ALARM_AUTO_SCROLL, BST_CHECKED);
        for (UINT id : {IDC_ALARM_AUTO_SCROLL, IDC_ALARM_SCROLL_PAGE, IDC_ALARM_SCROLL_CURSOR})
            if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
        m_scrollTime.SetMirakByte(kOldFirmwareScrollTime);
        m_scrollTime.Enable(FALSE);
        return;
    }
    const bool automatic = scroll != kNoAutoScroll;
    CheckDlgButton(IDC_ALARM_AUTO_SCROLL, automatic ? BST_CHECKED : BST_UNCHECKED);
    // Both 255 (no automatic scrolling) and 0 show four seconds, 128 + 4 = 132, so switching
    // scrolling on starts from a real time. With 0 the box is checked, and OK replaces the 0 by
    // the time shown.
    m_scrollTime.SetMirakByte(automatic && scroll != 0 ? scroll : kOldFirmwareScrollTime);
    m_scrollTime.Enable(automatic ? TRUE : FALSE);
}

void CAlarmPropertyPpg::ShowPopupMode(BYTE mode) {
    // A stored value above the last mode shows the default choice instead of reading past the
    // table.
    const UINT radio = mode <= ALARM_POPUP_AFTER_DELAY ? kPopupRadios[mode] : IDC_ALARM_POPUP_DEFAULT;
    CheckRadioButton(IDC_ALARM_POPUP_DEFAULT, IDC_ALARM_POPUP_DELAYED, radio);
    const bool delayed = radio == IDC_ALARM_POPUP_DELAYED;
    m_popupDelay.Enable(delayed ? TRUE : FALSE);
    if (CWnd* delay = delayed ? GetDlgItem(IDC_ALARM_POPUP_DELAY) : nullptr) delay->SetFocus();
}

BYTE CAlarmPropertyPpg::ChosenPopupMode() const {
    for (BYTE mode = 0; mode <= ALARM_POPUP_AFTER_DELAY; ++mode)
        if (Checked(kPopupRadios[mode])) return mode;
    return ALARM_POPUP_DEFAULT;
}

// The font choice is open only to panels that draw alarms graphically in
// TrueType fonts; the others show the panel's fixed font.
void CAlarmPropertyPpg::UpdateFontControls() {
    // Everything is first locked on the fixed font and then opened step by step, so each early
    // return leaves a complete state. With the panel's font the radios are open but the font
    // button stays locked.
    CheckRadioButton(IDC_ALARM_FONT_FIXED, IDC_ALARM_FONT_MULTILANGUAGE, IDC_ALARM_FONT_FIXED);
    for (UINT id : kFontRadios)
        if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(FALSE);
    CWnd* fontButton = GetDlgItem(IDC_ALARM_FONT_BUTTON);
    if (fontButton) fontButton->EnableWindow(FALSE);
    if (!m_pAlarms || !m_context.trueTypeFonts || !m_context.graphicAlarms) return;
    for (UINT id : kFontRadios)
        if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(TRUE);
    const SHORT mode = m_pAlarms->GetFontKind();
    if (mode != CHUNK_FONT_TRUETYPE && mode != CHUNK_FONT_LANGUAGE) return;
    if (fontButton) fontButton->EnableWindow(TRUE);
    CheckRadioButton(IDC_ALARM_FONT_FIXED, IDC_ALARM_FONT_MULTILANGUAGE, FontRadioOf(mode));
}

void CAlarmPropertyPpg::RemakePreviewFont() {
    if (m_hPreviewFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hPreviewFont));
    m_hPreviewFont = nullptr;
    if (!m_pAlarms) return;
    LOGFONT font = FontOf(m_pAlarms->LogFont());
    if (font.lfFaceName[0] == '\0') std::strcpy(font.lfFaceName, "Arial");
    font.lfHeight = kPreviewHeight;
    // A width of 0 lets the font mapper pick the width that suits the new height.
    font.lfWidth = 0;
    m_hPreviewFont = ::CreateFontIndirect(&font);
    // WM_SETFONT does not hand the font over: the page still owns it and deletes it in the next
    // call or in the destructor.
    if (CWnd* preview = GetDlgItem(IDC_ALARM_FONT_PREVIEW)) preview->SendMessage(WM_SETFONT, (WPARAM)m_hPreviewFont, TRUE);
}

void CAlarmPropertyPpg::OnFontMode(SHORT mode) {
    if (!m_pAlarms) return;
    // The mode must be stored first, because UpdateFontControls and EnableIconTab read it back
    // from the alarm set.
    m_pAlarms->SetFontKind(mode);
    if (mode != CHUNK_FONT_PANEL) m_pAlarms->ResizeIcons();
    UpdateFontControls();
    RemakePreviewFont();
    if (CAlarmPropertySheet* sheet = Sheet()) sheet->EnableIconTab();
}

// With one font per language the dialog starts from the language's face and
// script, which stay locked; the alarm font keeps its own face and script.
void CAlarmPropertyPpg::OnFont() {
    if (!m_pAlarms) return;
    LOGFONT own = FontOf(m_pAlarms->LogFont());
    if (own.lfFaceName[0] == '\0') std::strcpy(own.lfFaceName, "Arial");
    LOGFONT start = own;
    // When this is false the dialog is not put into its restricted mode, and the chosen face and
    // script are stored as they are.
    const bool perLanguage = m_pAlarms->GetFontKind() == CHUNK_FONT_LANGUAGE && m_context.languageFont &&
                             m_context.languageFont(own, m_nLanguage, start);
    CXFontDialog dialog(&start, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dialog.SetTemplate(IDD_XFONT_DIALOG_SHORT);
    dialog.SetFontType(CXFontDialog::kScreenFonts);
    dialog.SetMaximumSize(kMostPoints);
    if (perLanguage) dialog.SetRestrictedMode(CXFontDialog::kPerLanguageMode);
    if (dialog.DoModal() != IDOK) return;
    LOGFONT chosen = start;
    dialog.GetCurrentFont(&chosen);
    // With Arial as the alarm font, MS Mincho as the language's face and 15 points chosen, Arial
    // and its own script are stored with a height of 15 * 96 / 72 = 20 pixels at 96 pixels per
    // inch.
    if (perLanguage) {
        std::memcpy(chosen.lfFaceName, own.lfFaceName, sizeof chosen.lfFaceName);
        chosen.lfCharSet = own.lfCharSet;
    }
    StoreFont(m_pAlarms->LogFont(), chosen);
    RemakePreviewFont();
}

BOOL CAlarmPropertyPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return CPropertyPageExt::OnCommand(wParam, lParam);
    switch (id) {
        case IDC_ALARM_POPUP_DEFAULT:
        case IDC_ALARM_POPUP_NONE:
        case IDC_ALARM_POPUP_AT_ONCE: m_popupDelay.Enable(FALSE); return TRUE;
        case IDC_ALARM_POPUP_DELAYED: m_popupDelay.Enable(TRUE); return TRUE;
        // The click has already toggled the box, so its new state decides whether the time can be
        // edited.
        case IDC_ALARM_AUTO_SCROLL: m_scrollTime.Enable(Checked(IDC_ALARM_AUTO_SCROLL) ? TRUE : FALSE); return TRUE;
        case IDC_ALARM_NO_TIME_DATE:
            if (m_pAlarms) m_pAlarms->GetOptions().timeDateOff = Checked(IDC_ALARM_NO_TIME_DATE) ? 1 : 0;
            return TRUE;
        case IDC_ALARM_FONT_FIXED: OnFontMode(CHUNK_FONT_PANEL); return TRUE;
        case IDC_ALARM_FONT_CUSTOM: OnFontMode(CHUNK_FONT_TRUETYPE); return TRUE;
        case IDC_ALARM_FONT_MULTILANGUAGE: OnFontMode(CHUNK_FONT_LANGUAGE); return TRUE;
        case IDC_ALARM_FONT_BUTTON: OnFont(); return TRUE;
        default: return CPropertyPageExt::OnCommand(wParam, lParam);
    }
}

void CAlarmPropertyPpg::OnOK() {
    // Without a window there are no controls to read, so the stored options stay as they are.
    if (m_pAlarms && GetSafeHwnd()) {
        CAlarmOptions& options = m_pAlarms->GetOptions();
        options.timeDateOff = Checked(IDC_ALARM_NO_TIME_DATE) ? 1 : 0;
        options.inOrder = Checked(IDC_ALARM_IN_ORDER) ? 1 : 0;
        options.blinkSelected = Checked(IDC_ALARM_BLINK) ? 1 : 0;
        options.scrollCursor = Checked(IDC_ALARM_SCROLL_CURSOR) ? 1 : 0;
        options.popupMode = ChosenPopupMode();
        // Only the delayed mode stores a time, with 128 added for seconds: five seconds give 0x85.
        // The other modes store 0.
        options.popupDelay = options.popupMode == ALARM_POPUP_AFTER_DELAY ? m_popupDelay.GetMirakFlaggedByte() : 0;
        // The fixed time replaces the stored byte here too, which matches what ApplyFirmwareRules
        // showed.
        if (m_context.firmwareVersion < kOldScrollFirmware) options.scrollTime = kOldFirmwareScrollTime;
        else options.scrollTime = Checked(IDC_ALARM_AUTO_SCROLL) ? m_scrollTime.GetMirakFlaggedByte() : kNoAutoScroll;
        if (m_context.setDataChanged) m_context.setDataChanged();
    }
    CPropertyPageExt::OnOK();
}

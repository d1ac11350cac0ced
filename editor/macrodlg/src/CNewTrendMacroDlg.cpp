/*
 * Edits a trend window command: an action, the number of a window on the page and, for some
 * actions, a value. Zoom and step values are kept apart in m_nZoom and m_nStep while the dialog is
 * open, so switching between actions loses neither. ShowValueControls picks the control that fits
 * the action and window, and has to run after either changes. OK reads the controls again and
 * stores the one value that counts in m_nValue.
 */
#include "macrodlg/CNewTrendMacroDlg.h"

#include "macrodlg/MacroEditorIds.h"
#include "afxui/CWinApp.h"
#include "model/project/ModelStrings.h"
#include "model/macros/TrendPrimitives.h"
#include "modelservices/LanguageHost.h"
#include "win32ui/styles.h"

namespace {

// Action names and value labels are found by adding the action number to their base. Action 2
// takes texts 9945 and 9961, so both groups must keep the order of the actions.
constexpr UINT kActionNameBase = 9943;
constexpr UINT kValueLabelBase = 9959;
constexpr UINT kNoWindowsText = 10155;
constexpr UINT kPageModeOnlyText = 10337;
constexpr UINT kWorkingLanguageChanged = 0x8068;
constexpr UINT kSelectNextLanguage = 32770;
constexpr DWORD kDefaultZoom = 50;
// The time control's change notification is handled under this id, which differs from that of the
// place it is created over.
constexpr int kTimeId = IDC_TREND_TIME + 1000;

void SendToMainWindow(UINT command) {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, command);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewTrendMacroDlg, CMacroParamDlgBase)
    ON_CBN_SELCHANGE(IDC_TREND_ACTION_LIST, OnActionChanged)
    ON_CBN_SELCHANGE(IDC_TREND_WINDOW_LIST, OnWindowChanged)
    ON_EN_KILLFOCUS(IDC_TREND_VALUE, OnValueKillFocus)
    ON_NOTIFY(DTN_DATETIMECHANGE, kTimeId, OnTimeChanged)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_MESSAGE(kWorkingLanguageChanged, OnWorkingLanguageChanged)
END_MESSAGE_MAP()

CNewTrendMacroDlg::CNewTrendMacroDlg(CWnd* parent) : CMacroParamDlgBase(IDD_TREND_WINDOW, parent) {}

void CNewTrendMacroDlg::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_TREND_WINDOW_LIST, m_windowList);
    DDX_Control(exchange, IDC_TREND_ACTION_LIST, m_actionList);
}

BOOL CNewTrendMacroDlg::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    // The language must be known before FillWindowList asks for the window names. The incoming
    // value then goes to the zoom or the step, whichever the action uses.
    m_nLanguage = model::CurrentLanguageGlobals().current;
    (model::trend::IsZoom(m_nAction) ? m_nZoom : m_nStep) = m_nValue;
    if (CWnd* place = GetDlgItem(IDC_TEXT_TOOLBAR_PLACE)) {
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                            CCS_NORESIZE;
        if (m_toolbar.Create(style, rect, this, 1) && m_toolbar.CreateButtons())
            m_toolbar.HideButton(ID_TEXT_SELECT_LANGUAGE, FALSE);
    }
    m_time.CreateOver(this, IDC_TREND_TIME);
    for (int action = 0; action < kTrendActionCount; ++action)
        m_actionList.AddString(model::LoadModelString(kActionNameBase + action).c_str());
    // The position in this list is the action number, here as in OnActionChanged and OnOK, so the
    // entries must stay in the order they were added.
    m_actionList.SetCurSel(m_nAction);
    FillWindowList();
    // This covers a page without trend windows as well as a context that is no page; the message
    // tells the two apart.
    if (m_windowList.GetCount() <= 0) {
        const UINT text = m_nContext != 0 ? kNoWindowsText : kPageModeOnlyText;
        MessageBox(model::LoadModelString(text).c_str(), nullptr, MB_OK);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    ShowValueControls();
    return TRUE;
}

// Rebuilds the list and m_windows together, because a list position is also used as an index into
// m_windows. A context of 0, or one from MACRO_CONTEXT_DATA_ENTRY up, leaves both empty.
void CNewTrendMacroDlg::FillWindowList() {
    m_windowList.ResetContent();
    m_windows.clear();
    if (m_nContext > 0 && m_nContext < MACRO_CONTEXT_DATA_ENTRY)
        m_windows = model::CurrentTrendCommandHost().PageTrendWindows(m_nContext, m_nLanguage);
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        const int entry = m_windowList.AddString(m_windows[i].name.c_str());
        m_windowList.SetItemData(entry, i);
    }
    // Window numbers count from 1, so number 2 selects entry 1. Number 0 gives -1, which clears
    // the selection.
    m_windowList.SetCurSel(m_nNumber - 1);
}

bool CNewTrendMacroDlg::SelectedWindowHasTimeAxis() const {
    // No selection (a number beyond the page's windows): a plain number.
    const int entry = m_windowList.GetCurSel();
    return entry >= 0 && static_cast<std::size_t>(entry) < m_windows.size() &&
           m_windows[static_cast<std::size_t>(entry)].timeAxis;
}

// Shows no control, the number edit or the time control. Zoom is tested first, so a zoom is a
// plain number even on a window with a time axis.
void CNewTrendMacroDlg::ShowValueControls() {
    const bool hasValue = model::trend::HasValue(m_nAction);
    ShowDlgItem(IDC_TREND_VALUE_LABEL, hasValue ? SW_SHOW : SW_HIDE);
    if (!hasValue) {
        ShowDlgItem(IDC_TREND_VALUE, SW_HIDE);
        m_time.ShowWindow(SW_HIDE);
        return;
    }
    SetDlgItemText(IDC_TREND_VALUE_LABEL, model::LoadModelString(kValueLabelBase + m_nAction).c_str());
    if (model::trend::IsZoom(m_nAction)) {
        // A zoom of 0 counts as not set and becomes 50, for instance when the user changes from a
        // step action to a zoom.
        if (m_nZoom == 0) m_nZoom = kDefaultZoom;
        SetDlgItemInt(IDC_TREND_VALUE, static_cast<UINT>(m_nZoom), TRUE);
        ShowDlgItem(IDC_TREND_VALUE, SW_SHOW);
        m_time.ShowWindow(SW_HIDE);
    } else if (SelectedWindowHasTimeAxis()) {
        m_time.SetSeconds(m_nStep);
        m_time.ShowWindow(SW_SHOW);
        ShowDlgItem(IDC_TREND_VALUE, SW_HIDE);
    } else {
        SetDlgItemInt(IDC_TREND_VALUE, static_cast<UINT>(m_nStep), FALSE);
        ShowDlgItem(IDC_TREND_VALUE, SW_SHOW);
        m_time.ShowWindow(SW_HIDE);
    }
}

// By the time the user picks from the list, the edit has lost the focus and OnValueKillFocus has
// filed its number under the old action. Only then does m_nAction change.
void CNewTrendMacroDlg::OnActionChanged() {
    const int entry = m_actionList.GetCurSel();
    if (entry >= 0) m_nAction = entry;
    ShowValueControls();
}

void CNewTrendMacroDlg::OnWindowChanged() {
    const int entry = m_windowList.GetCurSel();
    if (entry >= 0) m_nNumber = entry + 1;
    // The new window may have a time axis where the old one had none, so the same step may need
    // the other control.
    ShowValueControls();
}

void CNewTrendMacroDlg::OnValueKillFocus() {
    const DWORD value = GetDlgItemInt(IDC_TREND_VALUE, nullptr, FALSE);
    (model::trend::IsZoom(m_nAction) ? m_nZoom : m_nStep) = value;
}

void CNewTrendMacroDlg::OnTimeChanged(NMHDR*, LRESULT* result) {
    m_nStep = m_time.GetSeconds();
    if (result) *result = 0;
}

void CNewTrendMacroDlg::OnSelectLanguage() { SendToMainWindow(ID_TEXT_SELECT_LANGUAGE); }

// Window names depend on the language, so the list is filled again. The selection returns through
// m_nNumber, which OnWindowChanged keeps up to date.
LRESULT CNewTrendMacroDlg::OnWorkingLanguageChanged(WPARAM language, LPARAM) {
    if (static_cast<int>(language) == m_nLanguage) return 0;
    m_nLanguage = static_cast<int>(language);
    FillWindowList();
    return 0;
}

BOOL CNewTrendMacroDlg::PreTranslateMessage(MSG* message) {
    // The high bit of GetKeyState tells that the key is down. Ctrl+L sends the select command,
    // Ctrl+Shift+L the one for the next language, and TRUE keeps the keystroke from the focused
    // control.
    if (message->message == WM_KEYDOWN && message->wParam == 'L' && (GetKeyState(VK_CONTROL) & 0x8000)) {
        SendToMainWindow((GetKeyState(VK_SHIFT) & 0x8000) ? kSelectNextLanguage : ID_TEXT_SELECT_LANGUAGE);
        return TRUE;
    }
    return CMacroParamDlgBase::PreTranslateMessage(message);
}

// Reads the controls directly, because Enter pressed in the edit closes the dialog without the
// focus change that would store the number.
void CNewTrendMacroDlg::OnOK() {
    const int action = m_actionList.GetCurSel();
    const int window = m_windowList.GetCurSel();
    m_nAction = action >= 0 ? action : 0;
    // Without a selection the number is 0, which selects nothing when the dialog opens again.
    m_nNumber = window >= 0 ? window + 1 : 0;
    if (model::trend::IsZoom(m_nAction)) {
        // An action that is neither zoom nor step leaves m_nValue as it came in.
        m_nValue = GetDlgItemInt(IDC_TREND_VALUE, nullptr, FALSE);
    } else if (model::trend::IsStep(m_nAction)) {
        m_nValue = SelectedWindowHasTimeAxis() ? m_time.GetSeconds() : GetDlgItemInt(IDC_TREND_VALUE, nullptr, FALSE);
    }
    EndDialog(IDOK);
}

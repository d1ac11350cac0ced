/*
 * Edits one text per project language through a single edit box, with m_text holding all the
 * languages and m_nCurrentLanguage naming the one in the box. A language switch checks the text in
 * the box, stores it in m_text and then loads the other language. OK stores the box the same way,
 * then checks row, column and every language's length before it closes the dialog. Both paths call
 * UpdateData before measuring, because the room for text depends on the column just typed.
 */
#include "macrodlg/CDisplayMacroStringDlg.h"

#include "macrodlg/MacroEditorIds.h"
#include "controls/SpecialCharacterPicker.h"
#include "macrodlg/ProjectLanguages.h"
#include "model/project/ModelStrings.h"
#include "modelservices/EditorState.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/PanelDescription.h"
#include "win32ui/styles.h"

namespace {

constexpr UINT kRangeText = 10213;
constexpr UINT kRowWord = 9937;
constexpr UINT kColumnWord = 9938;
constexpr UINT kTooLongText = 10214;

int PanelColumns() { return model::CurrentPanelDescription().TextColumns(); }

}  // namespace

BEGIN_MESSAGE_MAP(CDisplayMacroStringDlg, CMacroParamDlgBase)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
END_MESSAGE_MAP()

CDisplayMacroStringDlg::CDisplayMacroStringDlg(CWnd* parent) : CMacroParamDlgBase(IDD_DISPLAY_TEXT, parent) {}

void CDisplayMacroStringDlg::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_DISPLAY_TEXT, m_editText);
    DDX_Text(exchange, IDC_DISPLAY_COLUMN, m_nColumn);
    DDX_Text(exchange, IDC_DISPLAY_ROW, m_nRow);
    DDX_Text(exchange, IDC_DISPLAY_TEXT, m_strText);
}

BOOL CDisplayMacroStringDlg::OnInitDialog() {
    m_nCurrentLanguage = model::CurrentLanguageGlobals().current;
    // This must precede the base call, whose data exchange copies m_strText into the box. With an
    // empty m_text, the m_strText already set is shown instead.
    if (!m_text.IsEmpty()) m_strText = m_text.GetLanguage(m_nCurrentLanguage);
    CMacroParamDlgBase::OnInitDialog();
    if (CWnd* place = GetDlgItem(IDC_TEXT_TOOLBAR_PLACE)) {
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                            CCS_NORESIZE;
        if (m_toolbar.Create(style, rect, this, 1) && m_toolbar.CreateButtons()) {
            m_toolbar.HideButton(ID_TEXT_SPECIAL_CHARACTERS, FALSE);
            m_toolbar.HideButton(ID_TEXT_SELECT_LANGUAGE, FALSE);
        }
    }
    m_toolbar.SetLanguageNames(macrodlg::ProjectLanguageNames());
    m_toolbar.SetCurrentLanguage(m_nCurrentLanguage);
    m_dropTarget.Register(&m_editText);
    return TRUE;
}

// Columns count from 1 and the starting column itself holds a character: with 40 columns and
// column 31, 40 - 31 + 1 = 10 characters fit.
int CDisplayMacroStringDlg::RoomFromColumn() const { return PanelColumns() - m_nColumn + 1; }

// Overwrites the box without saving it, so callers must first put its text into m_text.
void CDisplayMacroStringDlg::ShowLanguage(int language) {
    m_nCurrentLanguage = language;
    m_toolbar.SetCurrentLanguage(language);
    m_editText.SetWindowText(m_text.GetLanguage(language));
    m_editText.SetFocus();
    m_editText.MoveCaretToEnd();
}

void CDisplayMacroStringDlg::OnSpecialCharacters() {
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(&m_editText);
}

void CDisplayMacroStringDlg::OnSelectLanguage() { m_toolbar.ShowLanguageMenu(); }

LRESULT CDisplayMacroStringDlg::OnLanguageSelected(WPARAM, LPARAM notice) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(notice);
    // Choosing the language already shown changes nothing, so unsaved typing stays in the box.
    if (!selected || selected->m_nLanguage == m_nCurrentLanguage) return 0;
    CString text;
    m_editText.GetWindowText(text);
    if (!UpdateData(TRUE)) return 0;
    if (RoomFromColumn() < text.GetLength()) {
        MessageBox(model::LoadModelString(kTooLongText).c_str(), nullptr, MB_OK);
        m_editText.SetFocus();
        m_editText.MoveCaretToEnd();
        // The switch is refused, so the tool bar is set back to the language still in the box.
        m_toolbar.SetCurrentLanguage(m_nCurrentLanguage);
        return 0;
    }
    m_text.PutLanguage(m_nCurrentLanguage, text);
    ShowLanguage(selected->m_nLanguage);
    return 0;
}

void CDisplayMacroStringDlg::OnOK() {
    CString text;
    m_editText.GetWindowText(text);
    // Stored before the checks so that the loop below measures the text just typed, not the one
    // last saved.
    m_text.PutLanguage(m_nCurrentLanguage, text);
    if (!UpdateData(TRUE)) return;
    CString message;
    const int rows = model::GetPageRowCount();
    if (m_nRow < 1 || m_nRow > rows) {
        message.Format(model::LoadModelString(kRangeText).c_str(), model::LoadModelString(kRowWord).c_str(), rows);
        MessageBox(message, nullptr, MB_OK);
        if (CWnd* edit = GetDlgItem(IDC_DISPLAY_ROW)) edit->SetFocus();
        return;
    }
    // Checked before the lengths, since RoomFromColumn gives a meaningful count only for a column
    // on the panel.
    if (m_nColumn < 1 || m_nColumn > PanelColumns()) {
        message.Format(model::LoadModelString(kRangeText).c_str(), model::LoadModelString(kColumnWord).c_str(),
                       PanelColumns());
        MessageBox(message, nullptr, MB_OK);
        if (CWnd* edit = GetDlgItem(IDC_DISPLAY_COLUMN)) edit->SetFocus();
        return;
    }
    for (int language = 0; language < m_text.NumLanguages(); ++language) {
        if (RoomFromColumn() >= m_text.GetLanguage(language).GetLength()) continue;
        MessageBox(model::LoadModelString(kTooLongText).c_str(), nullptr, MB_OK);
        // Brings up the first language that is too long, so the user sees the text to shorten;
        // later ones surface on the next OK.
        ShowLanguage(language);
        return;
    }
    EndDialog(IDOK);
}

/*
 * Holds the dialogs for importing strings from a file: a choice of file column and project
 * language, a modeless progress window, a list of import errors, and a file dialog that also
 * settles ANSI or Unicode. The choice dialog reads the header and the languages its caller has
 * set, and on OK leaves a column and a language number in its members. The error dialog hands its
 * errors to a list control, whose selected rows can be copied as tab-separated text. Combo boxes
 * are reached through messages sent to the dialog, using the small helpers at the top.
 */
#include "projecttext/StringImportDialogs.h"

#include <cstdio>
#include <cstring>

#include "model/project/MLImp.h"
#include "projecttext/resource.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/controls.h"
#include "win32ui/menus.h"
#include "afxui/COleDataSource.h"

namespace {

constexpr int kErrorColumns = 5;
// The order here must match the cases of ErrorText, which fills the cells below these titles; a
// new title needs a case there and a larger kErrorColumns.
const char* const kErrorTitles[kErrorColumns] = {"LineNo", "Object Description", "Page Num", "Object ID",
                                                 "Error Detail"};

// Gives the text of one cell. Numbers are padded to at least three places, so 7 gets two leading
// spaces while 1234 keeps its four digits.
CString ErrorText(const CImportError& error, int column) {
    char number[32];
    switch (column) {
    case 0:
        std::snprintf(number, sizeof number, "%3d", error.line);
        return number;
    case 1:
        return error.kind;
    case 2:
        std::snprintf(number, sizeof number, "%3d", error.page);
        return number;
    case 3:
        std::snprintf(number, sizeof number, "%3d", error.object);
        return number;
    default:
        return error.detail;
    }
}

// Centres on the parent, or on the screen's work area without one. A dialog 300 wide over a parent
// spanning 100 to 900 starts at 100 + (800 - 300) / 2 = 350.
void CenterOver(CWnd& dialog, CWnd* parent) {
    HWND over = parent ? parent->GetSafeHwnd() : nullptr;
    RECT outer{}, own{};
    if (over)
        ::GetWindowRect(over, &outer);
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &outer, 0);
    dialog.GetWindowRect(&own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    ::SetWindowPos(dialog.GetSafeHwnd(), nullptr, outer.left + (outer.right - outer.left - width) / 2,
                   outer.top + (outer.bottom - outer.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Combo box lines through the dialog's messages.
int AddLine(CWnd& dialog, int id, const char* text, DWORD_PTR data) {
    // A sorted combo box may put the line elsewhere than last, so the data goes to the index the
    // box returns. Readers should use the line's data, not its position, to learn what was chosen.
    const int index = static_cast<int>(dialog.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    dialog.SendDlgItemMessage(id, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    return index;
}

// Gives -1 (CB_ERR) when no line is selected. The cast is there because SendDlgItemMessage is not
// const, though the message changes nothing.
int Selection(const CWnd& dialog, int id) {
    return static_cast<int>(const_cast<CWnd&>(dialog).SendDlgItemMessage(id, CB_GETCURSEL));
}

DWORD_PTR LineData(const CWnd& dialog, int id, int index) {
    return static_cast<DWORD_PTR>(
        const_cast<CWnd&>(dialog).SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

}  // namespace

// ---- language choice ------------------------------------------------------

BEGIN_MESSAGE_MAP(CStringImportDlg, CDialog)
    ON_BN_CLICKED(IDC_IMPORT_ALL_LANGUAGES, OnAllLanguages)
END_MESSAGE_MAP()

CStringImportDlg::CStringImportDlg(CWnd* parent) : CDialog(IDD_STRING_IMPORT, parent) {}

BOOL CStringImportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The header must be set before the dialog runs; without it the boxes are left unfilled.
    if (!m_pHeader) return FALSE;
    CenterOver(*this, m_pParentWnd);
    const int headerSize = static_cast<int>(m_pHeader->GetSize());
    // The header's first two entries are not languages. Each line carries its header index: a
    // header of 4 entries gives two lines with the data 2 and 3.
    for (int i = 2; i < headerSize; ++i) AddLine(*this, IDC_IMPORT_FILE_COLUMN, (*m_pHeader)[i].GetString(), i);
    SendDlgItemMessage(IDC_IMPORT_FILE_COLUMN, CB_SETCURSEL, 0);
    const int fileLanguages = std::max(headerSize - 2, 0);
    // With fewer than two language columns there is nothing to choose, so the box only shows what
    // will be used.
    if (fileLanguages < 2) ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_IMPORT_FILE_COLUMN), FALSE);

    // A missing language table counts as one language. More than one therefore implies that
    // m_pLanguages is set, which the code below relies on when it reads the names.
    const int projectLanguages = m_pLanguages ? std::max(m_pLanguages->GetLanguageCount(), 1) : 1;
    if (projectLanguages > 1) {
        const auto& names = m_pLanguages->GetLanguageNames();
        for (int i = 0; i < projectLanguages && i < static_cast<int>(names.size()); ++i)
            AddLine(*this, IDC_IMPORT_PROJECT_LANGUAGE, names[static_cast<std::size_t>(i)].c_str(), i);
    } else {
        AddLine(*this, IDC_IMPORT_PROJECT_LANGUAGE, "Default", 0);
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_IMPORT_PROJECT_LANGUAGE), FALSE);
    }
    SendDlgItemMessage(IDC_IMPORT_PROJECT_LANGUAGE, CB_SETCURSEL, 0);

    // All languages at once only where the file's columns are the project's
    // languages, by name and in order.
    bool same = fileLanguages >= 2 && projectLanguages >= 2 && fileLanguages == projectLanguages;
    // The size test comes before the name is read because the language count can exceed the list
    // of names; a missing name counts as a mismatch. File entry i + 2 is compared with project
    // language i.
    for (int i = 0; same && i < fileLanguages; ++i)
        same = static_cast<std::size_t>(i) < m_pLanguages->GetLanguageNames().size() &&
               (*m_pHeader)[i + 2].str() == m_pLanguages->GetLanguageNames()[static_cast<std::size_t>(i)];
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_IMPORT_ALL_LANGUAGES), same);
    return TRUE;
}

void CStringImportDlg::OnAllLanguages() {
    // The two single choices have no meaning while all languages are imported, so they are
    // disabled together and come back when the box is unchecked.
    const BOOL all = IsDlgButtonChecked(IDC_IMPORT_ALL_LANGUAGES) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_IMPORT_FILE_COLUMN), !all);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_IMPORT_PROJECT_LANGUAGE), !all);
}

void CStringImportDlg::OnOK() {
    const int column = Selection(*this, IDC_IMPORT_FILE_COLUMN);
    const int language = Selection(*this, IDC_IMPORT_PROJECT_LANGUAGE);
    // The line's data is already the header index, so nothing is added to it. Without a selection
    // the first language column, 2, and project language 0 are taken.
    m_nColumn = column >= 0 ? static_cast<int>(LineData(*this, IDC_IMPORT_FILE_COLUMN, column)) : 2;
    m_nLanguage = language >= 0 ? static_cast<int>(LineData(*this, IDC_IMPORT_PROJECT_LANGUAGE, language)) : 0;
    // Checked last so that it overrides both choices: -1 in column and language tells the caller
    // to import all languages.
    if (IsDlgButtonChecked(IDC_IMPORT_ALL_LANGUAGES) == BST_CHECKED) m_nColumn = m_nLanguage = -1;
    EndDialog(IDOK);
}

// ---- progress -------------------------------------------------------------

CStringImportProgressDlg::CStringImportProgressDlg(CWnd* parent) {
    // The window exists from construction to destruction, so the object's lifetime is the time the
    // progress is shown. It is modeless and the caller's work goes on after the constructor
    // returns.
    Create(IDD_STRING_IMPORT_PROGRESS, parent);
    CenterOver(*this, parent);
    ShowWindow(SW_SHOW);
}

CStringImportProgressDlg::~CStringImportProgressDlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

void CStringImportProgressDlg::SetText(const CString& text) { SetDlgItemText(IDC_IMPORT_PROGRESS_TEXT, text.GetString()); }

void CStringImportProgressDlg::SetRange(int maximum) {
    // The 32-bit form of the message takes ranges beyond 65535, where PBM_SETRANGE packs both
    // limits into 16 bits each.
    SendDlgItemMessage(IDC_IMPORT_PROGRESS, PBM_SETRANGE32, 0, maximum);
}

void CStringImportProgressDlg::SetPos(int position) { SendDlgItemMessage(IDC_IMPORT_PROGRESS, PBM_SETPOS, position, 0); }

// ---- error list -----------------------------------------------------------

void CImportErrorList::SetErrors(const std::vector<CImportError>& errors) {
    // Keeps its own copy of the errors. Columns and rows are added without removing earlier ones,
    // so call this once for a list.
    m_errors = errors;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT client{};
    GetClientRect(&client);
    // Room for the vertical scroll bar is taken off first, so that its appearance does not force a
    // horizontal one: a client width of 517 with a bar of 17 gives five columns of 100.
    const int width = (client.right - client.left - ::GetSystemMetrics(SM_CXVSCROLL)) / kErrorColumns;
    for (int column = 0; column < kErrorColumns; ++column) InsertColumn(column, kErrorTitles[column], LVCFMT_LEFT, width);
    for (std::size_t row = 0; row < m_errors.size(); ++row) {
        const int item = InsertItem(static_cast<int>(row), ErrorText(m_errors[row], 0).GetString());
        for (int column = 1; column < kErrorColumns; ++column)
            SetItemText(item, column, ErrorText(m_errors[row], column).GetString());
        // Ties the item to its index in m_errors, independent of the item's place in the list.
        SetItemData(item, row);
    }
    if (!m_errors.empty()) SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Builds the title line and then one line for each selected item, with a tab after every cell. The
// text is read back from the list, so it matches what is shown.
std::string CImportErrorList::RowsText() const {
    std::string text;
    for (const char* title : kErrorTitles) (text += title) += '\t';
    text += "\r\n\n";
    POSITION position = GetFirstSelectedItemPosition();
    while (position) {
        const int item = GetNextSelectedItem(position);
        for (int column = 0; column < kErrorColumns; ++column) (text += GetItemText(item, column).str()) += '\t';
        text += "\r\n";
    }
    return text;
}

void CImportErrorList::CopyRows(COleDataSource& source) const {
    const std::string text = RowsText();
    // The clipboard needs movable memory, and CF_TEXT ends at a zero byte, hence the extra one in
    // both the size and the copy.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return;
    if (void* bytes = ::GlobalLock(block)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        ::GlobalUnlock(block);
    }
    // The data source takes the block over here, so it must not be freed by this method
    // afterwards.
    source.CacheGlobalData(CF_TEXT, block);
}

BEGIN_MESSAGE_MAP(CCSVImportErrDlg, CDialog)
    ON_WM_SIZE()
    ON_NOTIFY(NM_RCLICK, IDC_IMPORT_ERROR_LIST, OnListRightClick)
    ON_COMMAND(ID_COPY_TO_CLIPBOARD, OnCopyToClipboard)
END_MESSAGE_MAP()

CCSVImportErrDlg::CCSVImportErrDlg(const std::vector<CImportError>& errors, CWnd* parent)
    : CDialog(IDD_CSV_IMPORT_ERRORS, parent), m_errors(errors) {}

BOOL CCSVImportErrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The control has to be attached before SetErrors, which sends it messages for its style,
    // columns and rows.
    m_list.SubclassDlgItem(IDC_IMPORT_ERROR_LIST, this);
    m_list.SetErrors(m_errors);
    return TRUE;
}

// The list fills the dialog below its text; the buttons keep to the
// bottom-right corner.
void CCSVImportErrDlg::OnSize(UINT, int cx, int cy) {
    // WM_SIZE can arrive while the dialog is being created, before OnInitDialog has attached the
    // list.
    if (!m_list.GetSafeHwnd()) return;
    const HWND close = ::GetDlgItem(GetSafeHwnd(), IDCANCEL);
    const HWND log = ::GetDlgItem(GetSafeHwnd(), IDOK);
    RECT listRect{}, button{};
    m_list.GetWindowRect(&listRect);
    ScreenToClient(&listRect);
    ::GetWindowRect(close, &button);
    // The list's left edge serves as margin everywhere, and the IDCANCEL button's size serves both
    // buttons. With a width of 400, margin 10 and buttons of 80, they start at 310 and 220,
    // leaving a gap of 10.
    const int bw = button.right - button.left, bh = button.bottom - button.top, margin = listRect.left;
    ::MoveWindow(close, cx - margin - bw, cy - margin - bh, bw, bh, TRUE);
    ::MoveWindow(log, cx - 2 * margin - 2 * bw, cy - margin - bh, bw, bh, TRUE);
    // The list ends one margin above the buttons. The lower limit of 0 keeps a very small dialog
    // from giving a negative size.
    m_list.MoveWindow(margin, listRect.top, std::max(cx - 2 * margin, 0),
                      std::max(cy - listRect.top - 2 * margin - bh, 0));
}

void CCSVImportErrDlg::OnListRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_IMPORT_ERROR_MENU), RT_MENU);
    HMENU menu = ::LoadMenu(module, MAKEINTRESOURCE(IDR_IMPORT_ERROR_MENU));
    if (!menu) return;
    // A menu resource's top level is a bar, so its first submenu is what pops up. Destroying the
    // menu also destroys that submenu.
    HMENU popup = ::GetSubMenu(menu, 0);
    ::EnableMenuItem(popup, ID_COPY_TO_CLIPBOARD,
                     MF_BYCOMMAND | (m_list.GetSelectedCount() > 0 ? MF_ENABLED : MF_GRAYED));
    POINT at{};
    ::GetCursorPos(&at);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, GetSafeHwnd(), nullptr);
    ::DestroyMenu(menu);
}

void CCSVImportErrDlg::OnCopyToClipboard() {
    // Without this test the clipboard's content would be replaced by the titles alone.
    if (m_list.GetSelectedCount() == 0) return;
    COleDataSource source;
    m_list.CopyRows(source);
    source.SetClipboard();
}

// ---- file dialog with the encoding ----------------------------------------

namespace {

// Asks for the encoding after a file name was chosen. m_bUnicode is both the preset and, after
// IDOK, the answer.
class CEncodingDlg : public CDialog {
public:
    explicit CEncodingDlg(BOOL unicode, CWnd* parent) : CDialog(IDD_FILE_ENCODING, parent), m_bUnicode(unicode) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AddLine(*this, IDC_FILE_ENCODING, "ANSI", 0);
        AddLine(*this, IDC_FILE_ENCODING, "Unicode", 1);
        SendDlgItemMessage(IDC_FILE_ENCODING, CB_SETCURSEL, m_bUnicode ? 1 : 0);
        return TRUE;
    }
    void OnOK() override {
        m_bUnicode = Selection(*this, IDC_FILE_ENCODING) != 0;
        EndDialog(IDOK);
    }
    BOOL m_bUnicode;
};

}  // namespace

CFileDialogUC::CFileDialogUC(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                             CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent) {}

// When opening, no encoding is asked for. When saving, the encoding dialog follows the file
// dialog, and m_bUnicode holds the result for the caller.
INT_PTR CFileDialogUC::DoModal() {
    if (m_bOpenFileDialog) {
        m_bUnicode = TRUE;
        return CFileDialog::DoModal();
    }
    CWinApp* app = AfxGetApp();
    const CString remembered = app ? app->GetProfileString("Options", "sEncodingType", "ANSI") : CString("ANSI");
    // Any remembered value other than exactly "ANSI" presets Unicode. The entry is only read here;
    // the new choice is not stored by this method.
    m_bUnicode = remembered != "ANSI";
    const INT_PTR chosen = CFileDialog::DoModal();
    if (chosen != IDOK) return chosen;
    CEncodingDlg encoding(m_bUnicode, m_pParentWnd);
    // Cancelling the second dialog cancels the whole save, even though a file name has been
    // chosen.
    if (encoding.DoModal() != IDOK) return IDCANCEL;
    m_bUnicode = encoding.m_bUnicode;
    return IDOK;
}

/*
 * Lets the user add, delete, rename, reorder and set fonts for the project's languages, and
 * changes the project only on OK. The dialog works on its own copies of the names, fonts, default
 * and current index, and records each change of the list or the default in m_pending as a
 * sub-command. Indexes in these refer to the list as it stood at that moment, so their order has
 * to be kept. The grid shows the dialog's data and sends typed names back through
 * CommitLanguageName. OnOK packs sub-commands and fonts into one command; OnCancel drops them.
 */
#include "projecttext/MLConfDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "TextModule.h"
#include "afxui/Controls.h"
#include "afxui/ResourceChain.h"
#include "controls/CXFontDialog.h"
#include "model/project/MLImp.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/commands/PageEditHost.h"
#include "projecttext/resource.h"
#include "win32/messagebox.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

static_assert(sizeof(LOGFONT) == std::tuple_size_v<model::LogFontBytes>, "a language font is kept as a LOGFONT");

namespace {

constexpr int kHelpButton = 57670;

// The font a new language, or a language without one, gets.
LOGFONT DefaultLanguageFont() {
    // Height, weight and the rest stay 0, which leaves them to GDI's defaults.
    LOGFONT font{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    font.lfCharSet = 0;
    return font;
}

std::string Loaded(UINT id) {
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

// A text of this module's own string table, where another module uses the
// same number for a text of its own.
std::string OwnString(UINT id) {
    char buffer[512] = {};
    // This module's table is asked first; only when it has no such text does the general search in
    // Loaded follow.
    if (::LoadString(text::TextModuleHandle(), id, buffer, sizeof buffer) > 0) return buffer;
    return Loaded(id);
}

void Tell(HWND owner, UINT id) { ::MessageBox(owner, Loaded(id).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION); }

std::string Trimmed(const std::string& text) {
    // A blank text gives an empty one, which CommitLanguageName refuses.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// ---- the grid ------------------------------------------------------------------

void CMLConfGrid::SetUpColumns() {
    SetColCount(3);
    SetFrozenRows(0, 1);
    HideCols(0, 0);
    SetValueRange(0, kNameColumn, "Language");
    SetValueRange(0, kScriptColumn, "Script");
    SetValueRange(0, kFontColumn, "Font");
    CRect client;
    GetClientRect(&client);
    // Room for a vertical scroll bar is set aside, and the last column takes what the divisions
    // cut off: of 401 pixels the name gets 220, the script 90 and the font 91.
    const int width = static_cast<int>(client.Width()) - GetSystemMetrics(SM_CXVSCROLL);
    const int name = width * 55 / 100;
    SetColWidth(kNameColumn, name);
    SetColWidth(kScriptColumn, (width - name) / 2);
    SetColWidth(kFontColumn, width - name - (width - name) / 2);
}

void CMLConfGrid::ShowLanguages() {
    const auto& names = m_pDialog->GetNames();
    SetRowCount(static_cast<ROWCOL>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Row 0 is the header, so language i stands in row i + 1.
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        SetValueRange(row, kNameColumn, names[i].c_str());
        const auto font = m_pDialog->GetFonts().find(names[i]);
        if (font != m_pDialog->GetFonts().end()) ShowFont(row, font->second);
        else {
            SetValueRange(row, kScriptColumn, "");
            SetValueRange(row, kFontColumn, "");
        }
    }
    ShowDefaultLanguage(m_pDialog->GetDefaultLanguage());
}

void CMLConfGrid::ShowFont(ROWCOL row, const LOGFONT& font) {
    SetValueRange(row, kScriptColumn, CMLConfDlg::ScriptName(font.lfCharSet).c_str());
    SetValueRange(row, kFontColumn, font.lfFaceName);
}

void CMLConfGrid::ShowDefaultLanguage(int defaultIndex) {
    // GetStyleRowCol compares the rows with this copy, so the grid has to be redrawn after a
    // change.
    m_nDefault = defaultIndex;
    const auto& names = m_pDialog->GetNames();
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(names.size()))
        m_pDialog->SetDlgItemText(IDC_MLCONF_DEFAULT, names[static_cast<std::size_t>(defaultIndex)].c_str());
    if (m_hWnd) Invalidate();
}

BOOL CMLConfGrid::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    const BOOL found = CGXGridWnd::GetStyleRowCol(row, col, style);
    if (row == 0) return found;
    // Only a name may be typed, and only while there are two languages.
    style.readOnly = col != kNameColumn || m_pDialog->GetLanguageCount() < 2;
    // The default language is drawn bold: index 1 is row 2.
    style.weight = static_cast<int>(row) - 1 == m_nDefault ? 700 : 400;
    return found;
}

BOOL CMLConfGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
    if (col != kNameColumn || row < 1) return TRUE;
    // An accepted name is in the dialog's list before this returns, and StoreValueRowCol relies on
    // that.
    return m_pDialog->CommitLanguageName(static_cast<int>(row) - 1, GetCurrentCellText().GetString());
}

BOOL CMLConfGrid::StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    const auto& names = m_pDialog->GetNames();
    // Replaces the typed text with the name the dialog accepted: " German " typed in row 2 is
    // stored as "German", taken from names[1]. Rows beyond the list keep the value they are given.
    if (col == kNameColumn && row >= 1 && row <= names.size())
        return CGXGridWnd::StoreValueRowCol(row, col, names[row - 1].c_str(), type);
    return CGXGridWnd::StoreValueRowCol(row, col, value, type);
}

BOOL CMLConfGrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL, UINT) {
    // OnChooseFont works on the selected row, so the clicked row is selected first. A click on the
    // header leaves the selection alone.
    if (row >= 1) SelectRow(row);
    m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MLCONF_CHOOSE_FONT, 0), 0);
    return TRUE;
}

// ---- the dialog ----------------------------------------------------------------

CMLConfDlg::CMLConfDlg(PageCmdHost* document, CWnd* parent) : CDialog(IDD_MLCONF, parent), m_pDoc(document) {
    CGXGridWnd::RegisterGridClass();
    m_strDefaultName = CMLImp::GetDefaultLanguageName();
    CMLImp* table = document ? document->GetTextTable() : nullptr;
    if (table) {
        table->LoadLanguageTexts();
        m_nCount = table->GetLanguageCount();
        m_nDefault = table->GetLanguageOption();
        m_nCurrent = table->GetCurrentLanguage();
        m_names = table->GetLanguageNames();
    }
    // Below two languages the list is a single entry under the default name. Together with the
    // resize this keeps the list from being empty, so m_names.front() is valid in the methods
    // below.
    if (m_nCount < 2 || m_names.empty()) m_names = {m_strDefaultName};
    m_names.resize(static_cast<std::size_t>(std::max(1, m_nCount)), std::string());
    // A cast of null gives null, so a project without a table and one whose table has no language
    // fonts both end with zeroed fonts.
    const auto* fonts = dynamic_cast<CEnhMLImp*>(table);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        LOGFONT font{};
        if (const model::LogFontBytes* bytes = fonts ? fonts->GetLanguageFont(static_cast<int>(i)) : nullptr)
            std::memcpy(&font, bytes->data(), sizeof font);
        // A stored font without a face gets one here. A language with no stored font keeps an
        // empty face, which OnAddLanguage looks for.
        if (fonts && font.lfFaceName[0] == '\0' && fonts->GetLanguageFont(static_cast<int>(i)))
            std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
        m_fonts[m_names[i]] = font;
        if (m_nCount < 2) break;
    }
}

CMLConfDlg::~CMLConfDlg() = default;

std::string CMLConfDlg::ScriptName(int charSet) { return CXFontDialog::ScriptName(charSet); }

BOOL CMLConfDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The grid needs its dialog before ShowLanguages reads the names, and its window before
    // SetUpColumns measures it.
    m_grid.Attach(this);
    m_grid.SubclassDlgItem(IDC_MLCONF_GRID, this);
    m_grid.SetUpColumns();
    m_grid.ShowLanguages();
    m_grid.SelectRow(1);
    createToolBar();
    showCount();
    return TRUE;
}

void CMLConfDlg::createToolBar() {
    const HWND placeholder = ::GetDlgItem(m_hWnd, IDC_MLCONF_TOOLBAR_PLACE);
    if (!placeholder) return;
    RECT rect{};
    ::GetWindowRect(placeholder, &rect);
    // GetWindowRect gives screen coordinates, while a child window is placed relative to its
    // parent.
    ScreenToClient(&rect);
    ::ShowWindow(placeholder, SW_HIDE);
    // The CCS styles keep the toolbar in the placeholder's rectangle; otherwise it would place and
    // size itself along the parent's edge.
    if (m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                         rect, this, IDC_MLCONF_TOOLBAR))
        m_toolBar.LoadToolBar(IDR_MLCONF_TOOLBAR);
}

void CMLConfDlg::showCount() {
    if (GetSafeHwnd()) SetDlgItemInt(IDC_MLCONF_COUNT, static_cast<UINT>(m_nCount), FALSE);
}

// Row 0 gives -1, which is why the callers test for a negative index.
int CMLConfDlg::selectedLanguage() const { return static_cast<int>(m_grid.GetSelectedRow()) - 1; }

void CMLConfDlg::record(std::unique_ptr<CPavCmd> command) { m_pending.push_back(std::move(command)); }

// The reference points into m_fonts: it outlives the insertion of other names, but not the erasing
// of this one.
LOGFONT& CMLConfDlg::fontOf(const std::string& name) {
    auto found = m_fonts.find(name);
    if (found == m_fonts.end()) found = m_fonts.emplace(name, DefaultLanguageFont()).first;
    return found->second;
}

void CMLConfDlg::OnAddLanguage() {
    if (m_nCount >= kMaxLanguages) {
        Tell(m_hWnd, IDS_MLCONF_TOO_MANY);
        return;
    }
    const std::string base = Loaded(IDS_MLCONF_NEW_NAME);
    std::string name = base;
    // The first free name wins: if the plain name and the one with (2) are taken, the new language
    // gets (3).
    for (int n = 2; std::find(m_names.begin(), m_names.end(), name) != m_names.end(); ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " (%d)", n);
        name = base + suffix;
    }
    m_names.push_back(name);
    // Raised before the call of CommitLanguageName, which refuses a name while there are fewer
    // than two languages.
    ++m_nCount;
    showCount();
    const ROWCOL row = static_cast<ROWCOL>(m_names.size());
    m_grid.SetRowCount(row);
    m_grid.SetValueRange(row, CMLConfGrid::kNameColumn, name.c_str());
    // Makes CommitLanguageName record an insertion instead of a rename.
    m_bNewLanguage = true;
    CommitLanguageName(static_cast<int>(row) - 1, name);
    m_fonts[name] = DefaultLanguageFont();
    m_grid.ShowFont(row, m_fonts[name]);
    // On the step from one language to two, the first may still have no face, so it gets the
    // default font as well.
    if (m_nCount == 2) {
        LOGFONT& first = fontOf(m_names.front());
        if (first.lfFaceName[0] == '\0') first = DefaultLanguageFont();
        m_grid.ShowFont(1, first);
    }
    m_grid.SelectRow(row);
}

BOOL CMLConfDlg::CommitLanguageName(int index, const std::string& typed) {
    if (m_nCount < 2) {
        Tell(m_hWnd, IDS_MLCONF_ONE_LANGUAGE);
        return FALSE;
    }
    if (index < 0 || index >= static_cast<int>(m_names.size())) return FALSE;
    const std::string name = Trimmed(typed);
    bool duplicate = false;
    // The comparison is exact, so names that differ only in case are different. The language's own
    // entry is left out, or an unchanged name would count as its own duplicate.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (static_cast<int>(i) != index && m_names[i] == name) duplicate = true;
    if (name.empty() || name.size() > static_cast<std::size_t>(kMaxNameLength) || duplicate) {
        Tell(m_hWnd, IDS_MLCONF_BAD_NAME);
        return FALSE;
    }
    const std::string old = m_names[static_cast<std::size_t>(index)];
    m_names[static_cast<std::size_t>(index)] = name;
    if (m_bNewLanguage) {
        // Position -1 adds the language at the end, matching the push_back in OnAddLanguage.
        record(std::make_unique<CMLConfInslangCmd>(m_pDoc->GetTextTable(), -1, name));
        m_bNewLanguage = false;
        return TRUE;
    }
    // An edit that ends with the same name records nothing.
    if (name == old) return TRUE;
    const auto font = m_fonts.find(old);
    if (font != m_fonts.end()) {
        // Fonts are filed by name, so the font moves to the new key. It is copied first because
        // the erase destroys the entry.
        const LOGFONT kept = font->second;
        m_fonts.erase(font);
        m_fonts[name] = kept;
    }
    // The cell shows the trimmed name once the grid stored the edit.
    m_grid.SetValueRange(static_cast<ROWCOL>(index) + 1, CMLConfGrid::kNameColumn, name.c_str());
    // The renamed language may be the default one, whose name is also shown in a control outside
    // the grid.
    m_grid.ShowDefaultLanguage(m_nDefault);
    record(std::make_unique<CMLConfRenameCmd>(m_pDoc->GetTextTable(), index, old, name));
    return TRUE;
}

void CMLConfDlg::OnDeleteLanguage() {
    const int index = selectedLanguage();
    if (index < 0 || index >= m_nCount) return;
    const bool isDefault = index == m_nDefault, isCurrent = index == m_nCurrent;
    // Neither the default nor the current language can be deleted, so the corrections below only
    // have to deal with indexes before or behind the gap.
    if (isDefault || isCurrent) {
        Tell(m_hWnd, isDefault && isCurrent ? IDS_MLCONF_DEFAULT_AND_CURRENT
                                            : (isDefault ? IDS_MLCONF_DEFAULT_UNDELETABLE : IDS_MLCONF_CURRENT_UNDELETABLE));
        return;
    }
    const std::string name = m_names[static_cast<std::size_t>(index)];
    m_names.erase(m_names.begin() + index);
    record(std::make_unique<CMLConfDelLangCmd>(m_pDoc->GetTextTable(), index, name));
    // Indexes behind the gap move down by one: with default 2, deleting language 0 makes it 1.
    if (m_nDefault > index) --m_nDefault;
    if (m_nCurrent > index) --m_nCurrent;
    --m_nCount;
    showCount();
    m_fonts.erase(name);
    if (m_nCount == 1) {
        // The last language is the project's single language again.
        const LOGFONT font = fontOf(m_names.front());
        // The font was copied above because this erase would destroy what fontOf refers to. It is
        // filed again under the default name.
        m_fonts.erase(m_names.front());
        m_names.front() = m_strDefaultName;
        m_fonts[m_strDefaultName] = font;
    }
    m_grid.ShowLanguages();
    // Selects the language that moved up into the gap, or else the last one: deleting index 2 of
    // three leaves two, so row 2 is selected.
    m_grid.SelectRow(static_cast<ROWCOL>(std::min(index + 1, m_nCount)));
}

void CMLConfDlg::moveSelected(int step) {
    const int from = selectedLanguage();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_nCount) return;
    // Swapping equals moving only for a step of one row.
    std::swap(m_names[static_cast<std::size_t>(from)], m_names[static_cast<std::size_t>(to)]);
    // Keeps the default and the current index on their languages in either of the two rows: when 0
    // moves to 1, an index of 0 becomes 1 and an index of 1 becomes 0.
    const auto follow = [&](int& index) {
        if (index == from) index = to;
        else if (index == to) index = from;
    };
    follow(m_nDefault);
    follow(m_nCurrent);
    // After the swap, the name of the moved language stands at index to.
    record(std::make_unique<CMLConfMovlangCmd>(m_pDoc->GetTextTable(), from, to, m_names[static_cast<std::size_t>(to)]));
    m_grid.ShowLanguages();
    m_grid.SelectRow(static_cast<ROWCOL>(to + 1));
}

void CMLConfDlg::OnSetDefault() {
    const int index = selectedLanguage();
    if (index < 0 || index >= m_nCount || index == m_nDefault) return;
    m_nDefault = index;
    record(std::make_unique<CMLConfSetDLangCmd>(m_pDoc->GetTextTable(), index));
    m_grid.ShowDefaultLanguage(index);
}

void CMLConfDlg::OnChooseFont() {
    const int index = selectedLanguage();
    if (index < 0 || index >= static_cast<int>(m_names.size())) return;
    // The font is changed in place and not recorded as a sub-command: OnOK hands over the whole
    // font map, so the last choice for a name counts.
    LOGFONT& font = fontOf(m_names[static_cast<std::size_t>(index)]);
    CXFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&font);
    m_grid.ShowFont(static_cast<ROWCOL>(index) + 1, font);
}

void CMLConfDlg::showHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpContext);
}

BOOL CMLConfDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the id in the low word is looked at, so the grid's double click, sent as a command, is
    // handled like a toolbar button.
    switch (LOWORD(wParam)) {
    case ID_MLCONF_ADD: OnAddLanguage(); return TRUE;
    case ID_MLCONF_DELETE: OnDeleteLanguage(); return TRUE;
    case ID_MLCONF_MOVE_UP: OnMoveUp(); return TRUE;
    case ID_MLCONF_MOVE_DOWN: OnMoveDown(); return TRUE;
    case ID_MLCONF_SET_DEFAULT: OnSetDefault(); return TRUE;
    case ID_MLCONF_CHOOSE_FONT: OnChooseFont(); return TRUE;
    case kHelpButton: showHelp(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CMLConfDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows sends this message for F1.
    if (message == WM_HELP) {
        showHelp();
        return TRUE;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CMLConfDlg::OnOK() {
    // A name still being typed is taken first; a refused one keeps the dialog.
    if (m_grid.GetSafeHwnd() && !m_grid.StoreCurrentCell()) return;
    // The question is asked only when the box is checked. The font change for the objects is
    // recorded last, behind all language changes.
    if (IsDlgButtonChecked(IDC_MLCONF_UPDATE_OBJECTS) == BST_CHECKED &&
        ::MessageBox(m_hWnd, OwnString(IDS_MLCONF_UPDATE_OBJECTS).c_str(), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES)
        record(std::make_unique<CMLConfSetObFlagCmd>(dynamic_cast<LanguageCmdHost*>(m_pDoc)));
    // The command owns the sub-commands from here on.
    std::map<std::string, model::LogFontBytes> fonts;
    for (const auto& [name, font] : m_fonts) {
        model::LogFontBytes bytes{};
        std::memcpy(bytes.data(), &font, sizeof font);
        fonts[name] = bytes;
    }
    CMLImp* table = m_pDoc ? m_pDoc->GetTextTable() : nullptr;
    // The index passed here is still the project's old default, since none of the recorded changes
    // has run yet.
    auto* change = new CMLConfLangCmd(dynamic_cast<LanguageCmdHost*>(m_pDoc), table ? table->GetLanguageOption() : 0,
                                      std::move(m_pending), std::move(fonts));
    // A vector that was moved from has no promised content; clearing it makes it empty for
    // certain.
    m_pending.clear();
    // Once DoCommand accepts the command, it is no longer the dialog's to delete. If it is
    // refused, or there is no document, it is deleted here. The dialog closes either way.
    if (!m_pDoc || !m_pDoc->DoCommand(change)) delete change;
    CDialog::OnOK();
}

void CMLConfDlg::OnCancel() {
    m_pending.clear();
    CDialog::OnCancel();
}

INT_PTR ConfigureProjectLanguages(PageCmdHost* document, CWnd* parent) {
    // Without a text table there is nothing to edit, and the caller sees the same result as after
    // Cancel.
    if (!document || !document->GetTextTable()) return IDCANCEL;
    CMLConfDlg dialog(document, parent);
    return dialog.DoModal();
}

void FillLanguageCombos(PageCmdHost* document, CComboBox& names, CComboBox& numbers, int storedLanguage) {
    CMLImp* table = document ? document->GetTextTable() : nullptr;
    if (!table) return;
    table->LoadLanguageTexts();
    const auto& languages = table->GetLanguageNames();
    // Both lists are filled in step, the number for language i beside its name.
    for (std::size_t i = 1; i <= languages.size(); ++i) {
        names.AddString(languages[i - 1].c_str());
        char number[16];
        std::snprintf(number, sizeof number, "%d ", static_cast<int>(i));
        numbers.AddString(number);
    }
    // storedLanguage counts from 1 and the combo boxes from 0. A value of 0 becomes -1, which
    // clears the selection in both.
    names.SetCurSel(storedLanguage - 1);
    numbers.SetCurSel(storedLanguage - 1);
}

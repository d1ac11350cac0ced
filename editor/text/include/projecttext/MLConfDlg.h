// "Configure Languages": the project's languages in a grid (name, script
// and font of each, the default language in bold) with a tool bar to add,
// delete, move, rename, make default and choose a font. The dialog works on
// a copy of the list and keeps each change as a sub-command; OK runs them
// all as one undoable command of the document, Cancel drops them.
#pragma once

#include <map>

#include <memory>
#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "afxui/CDialog.h"
#include "controls/CPavToolBarCtrl.h"
#include "grid/CGXGridWnd.h"
#include "pageview/commands/LanguageCmds.h"

class CComboBox;
class PageCmdHost;

// The fonts of the languages by name.
using LanguageFontMap = std::map<std::string, LOGFONT>;

class CMLConfDlg;

// The grid of the dialog: row r is language r - 1; columns "Language",
// "Script" and "Font".
class PAVIMOTEXT_EXPORT CMLConfGrid : public CGXGridWnd {
public:
    static constexpr ROWCOL kNameColumn = 1;
    static constexpr ROWCOL kScriptColumn = 2;
    static constexpr ROWCOL kFontColumn = 3;

    void Attach(CMLConfDlg* dialog) { m_pDialog = dialog; }
    void SetUpColumns();
    // The rows from the dialog's names and fonts, the default row bold.
    void ShowLanguages();
    void ShowDefaultLanguage(int defaultIndex);
    void ShowFont(ROWCOL row, const LOGFONT& font);

    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    // A stored name cell shows the name as the dialog took it (trimmed).
    BOOL StoreValueRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type = gxDo) override;

protected:
    BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags) override;

private:
    CMLConfDlg* m_pDialog = nullptr;
    int m_nDefault = 0;
};

class PAVIMOTEXT_EXPORT CMLConfDlg : public CDialog {
public:
    static constexpr int kMaxLanguages = 127;
    static constexpr int kMaxNameLength = 40;
    // Help of the dialog (the application's context).
    static constexpr DWORD kHelpContext = 98307;

    CMLConfDlg(PageCmdHost* document, CWnd* parent);
    ~CMLConfDlg() override;

    // The toolbar's commands, for the selected row.
    void OnAddLanguage();
    void OnDeleteLanguage();
    void OnMoveUp() { moveSelected(-1); }
    void OnMoveDown() { moveSelected(+1); }
    void OnSetDefault();
    void OnChooseFont();
    // The grid validated a name cell (row index from 0); FALSE refuses it.
    BOOL CommitLanguageName(int index, const std::string& name);

    const std::vector<std::string>& GetNames() const { return m_names; }
    int GetLanguageCount() const { return m_nCount; }
    int GetDefaultLanguage() const { return m_nDefault; }
    int GetCurrentLanguage() const { return m_nCurrent; }
    const LanguageFontMap& GetFonts() const { return m_fonts; }
    std::size_t GetPendingCount() const { return m_pending.size(); }
    CMLConfGrid& GetGrid() { return m_grid; }
    // The character-set name the "Script" column shows.
    static std::string ScriptName(int charSet);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createToolBar();
    void showCount();
    int selectedLanguage() const;
    void moveSelected(int step);
    void record(std::unique_ptr<CPavCmd> command);
    LOGFONT& fontOf(const std::string& name);
    void showHelp();

    LanguageFontMap m_fonts;
    CPavToolBarCtrl m_toolBar;
    CMLConfGrid m_grid;
    std::string m_strDefaultName;
    std::vector<std::string> m_names;
    int m_nCount = 1;
    int m_nDefault = 0;
    int m_nCurrent = 0;
    bool m_bNewLanguage = false;
    std::vector<std::unique_ptr<CPavCmd>> m_pending;
    PageCmdHost* m_pDoc;
};

// "&Languages...": shows the dialog over the document; IDOK when the change
// ran as one command of the document (the caller then tells the views that
// the languages changed), IDCANCEL when nothing changed.
PAVIMOTEXT_EXPORT INT_PTR ConfigureProjectLanguages(PageCmdHost* document, CWnd* parent);

// The language choice of the place-on-object macro dialog: each project
// language's name into the name combo and "%d " of its number into the
// number combo, then the stored language (from 1) selected in both. Nothing
// without a document.
PAVIMOTEXT_EXPORT void FillLanguageCombos(PageCmdHost* document, CComboBox& names, CComboBox& numbers,
                                          int storedLanguage);

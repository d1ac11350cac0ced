// The tag export wizard: columns, dictionary and group, target file, summary.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "afxui/CFileDialog.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCDicItem.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchApp.h"
#include "tagbench/TagExport.h"
#include "tagbench/TagWizards.h"
#include "WizardControls.h"

using tagbench::loadText;
using namespace tagbench::wizard;

// ---------------------------------------------------------- the file type choice

CString ApplyFileTypeChoice(const CString& path, int filterIndex, bool excelList) {
    if (!FileExtension(path).IsEmpty()) return path;
    const int index = excelList ? filterIndex : filterIndex + 1;
    switch (index) {
    case 2:
        return path + ".xls";
    case 3:
        SetCsvSemicolonChoice(false);
        return path + ".csv";
    case 4:
        SetCsvSemicolonChoice(true);
        return path + ".csv";
    case 5:
        return path + ".txt";
    default:
        return path;
    }
}

// ---------------------------------------------------------- page 1: columns

CExpWizColumnConfig::CExpWizColumnConfig()
    : CColumnListPage(IDD_EXPORT_COLUMNS, {IDC_WIZ_DB_COLUMNS, IDC_EXP_COLUMNS, IDC_EXP_ADD, IDC_EXP_UP, IDC_EXP_DOWN,
                                           IDC_EXP_DELETE},
                      false, IDS_EXP_STEP1, IDS_EXP_STEP1_TEXT) {}

BOOL CExpWizColumnConfig::OnSetActive() {
    if (g_pDicMgr != nullptr && ::SendDlgItemMessage(m_hWnd, IDC_EXP_COLUMNS, LB_GETCOUNT, 0, 0) == 0)
        FillTarget(g_pDicMgr->m_exportColumns);
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

LRESULT CExpWizColumnConfig::OnWizardNext() {
    ColumnList columns;
    if (!ReadColumns(columns)) return -1;
    if (g_pDicMgr != nullptr) g_pDicMgr->m_exportColumns = columns;
    return 0;
}

// ---------------------------------------------------------- page 2: dictionary and group

CExpWizDictionarySelect::CExpWizDictionarySelect()
    : CPropertyPage(IDD_EXPORT_DICTIONARY, 0, IDS_EXP_STEP2, IDS_EXP_STEP2_TEXT) {}

BOOL CExpWizDictionarySelect::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bAllGroups = m_bSelectedGroup = 0;
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_EXP_DICTIONARY);
    if (g_pDbMgr != nullptr)
        for (const MDCDicItem* item : g_pDbMgr->GetDictionaryVector())
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->m_strDictionary.GetString()));
    if (::SendMessage(combo, CB_GETCOUNT, 0, 0) > 0) {
        const LRESULT preset =
            ::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_strPresetDictionary.GetString()));
        ::SendMessage(combo, CB_SETCURSEL, preset == CB_ERR ? 0 : static_cast<WPARAM>(preset), 0);
        fillGroups();
    }
    return TRUE;
}

void CExpWizDictionarySelect::showGroupChoice(bool visible) {
    show(m_hWnd, IDC_EXP_GROUP_LABEL, visible);
    show(m_hWnd, IDC_EXP_GROUP, visible);
    if (visible) ::SendDlgItemMessage(m_hWnd, IDC_EXP_GROUP, CB_SETCURSEL, 0, 0);
}

void CExpWizDictionarySelect::fillGroups() {
    m_strDictionary = windowText(m_hWnd, IDC_EXP_DICTIONARY);
    const HWND groups = ::GetDlgItem(m_hWnd, IDC_EXP_GROUP);
    ::SendMessage(groups, CB_RESETCONTENT, 0, 0);
    m_nGroups = 0;
    if (CGroupManager* manager = g_pDicMgr != nullptr ? g_pDicMgr->FindGroupManager(m_strDictionary) : nullptr) {
        for (const MDCGroupItem* group : manager->GetGroupVector())
            ::SendMessage(groups, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group->m_strGroup.GetString()));
        m_nGroups = static_cast<int>(manager->GetGroupVector().size());
    }
    const bool choice = m_nGroups >= 2;
    show(m_hWnd, IDC_EXP_ALL_GROUPS, choice);
    show(m_hWnd, IDC_EXP_SELECTED_GROUP, choice);
    if (!choice) {
        showGroupChoice(false);
    } else if (!isChecked(m_hWnd, IDC_EXP_SELECTED_GROUP)) {
        ::CheckRadioButton(m_hWnd, IDC_EXP_SELECTED_GROUP, IDC_EXP_ALL_GROUPS, IDC_EXP_ALL_GROUPS);
        m_bAllGroups = 1;
        m_bSelectedGroup = 0;
        showGroupChoice(false);
    } else {
        m_bSelectedGroup = 1;
        m_bAllGroups = 0;
        showGroupChoice(true);
    }
    updateButtons();
}

void CExpWizDictionarySelect::updateButtons() {
    if (GetSheet() != nullptr && GetSheet()->m_hWnd != nullptr && GetSheet()->GetActivePage() == this)
        GetSheet()->SetWizardButtons(m_nGroups > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

BOOL CExpWizDictionarySelect::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(m_nGroups > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
    return TRUE;
}

BOOL CExpWizDictionarySelect::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDC_EXP_DICTIONARY && HIWORD(wParam) == CBN_SELCHANGE) {
        fillGroups();
        return TRUE;
    }
    if (id == IDC_EXP_ALL_GROUPS && HIWORD(wParam) == BN_CLICKED) {
        m_bAllGroups = 1;
        m_bSelectedGroup = 0;
        showGroupChoice(false);
        return TRUE;
    }
    if (id == IDC_EXP_SELECTED_GROUP && HIWORD(wParam) == BN_CLICKED) {
        m_bSelectedGroup = 1;
        m_bAllGroups = 0;
        showGroupChoice(true);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CExpWizDictionarySelect::OnWizardNext() {
    m_bAllGroups = m_bSelectedGroup = 0;
    auto groupAt = [&](LRESULT index) {
        char text[256] = {};
        ::SendDlgItemMessage(m_hWnd, IDC_EXP_GROUP, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return CString(text);
    };
    if (isVisible(m_hWnd, IDC_EXP_ALL_GROUPS) && isChecked(m_hWnd, IDC_EXP_ALL_GROUPS)) {
        m_bAllGroups = 1;
        return 0;
    }
    m_bSelectedGroup = 1;
    if (isVisible(m_hWnd, IDC_EXP_SELECTED_GROUP) && isChecked(m_hWnd, IDC_EXP_SELECTED_GROUP)) {
        const LRESULT selected = ::SendDlgItemMessage(m_hWnd, IDC_EXP_GROUP, CB_GETCURSEL, 0, 0);
        if (selected != CB_ERR) m_strGroup = groupAt(selected);
    } else {
        m_strGroup = groupAt(0);
    }
    return 0;
}

// ---------------------------------------------------------- page 3: target file

CExpWizFileSelect::CExpWizFileSelect(CExpWizDictionarySelect& dictionaryPage)
    : CPropertyPage(IDD_EXPORT_FILE, 0, IDS_EXP_STEP3, IDS_EXP_STEP3_TEXT), m_dictionaryPage(dictionaryPage) {}

CString CExpWizFileSelect::baseName() const {
    CString name = m_dictionaryPage.m_strDictionary;
    if (!m_dictionaryPage.m_bAllGroups) name += "-" + m_dictionaryPage.m_strGroup;
    return name;
}

BOOL CExpWizFileSelect::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const CString name =
        CString(std::filesystem::current_path().string().c_str()) + "/" + baseName() + (excelPresent() ? ".XLS" : ".CSV");
    ::SetDlgItemText(m_hWnd, IDC_EXP_FILE, name.GetString());
    updateSheetChoice();
    return TRUE;
}

BOOL CExpWizFileSelect::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    m_bEachGroupToSheet = m_bSingleSheet = 0;
    updateSheetChoice();
    return TRUE;
}

void CExpWizFileSelect::updateSheetChoice() {
    const bool workbook = FileExtension(windowText(m_hWnd, IDC_EXP_FILE)).CompareNoCase("XLS") == 0;
    const bool choice = workbook && m_dictionaryPage.m_bAllGroups;
    show(m_hWnd, IDC_EXP_EACH_SHEET, choice);
    show(m_hWnd, IDC_EXP_ONE_SHEET, choice);
    m_bEachGroupToSheet = m_bSingleSheet = 0;
    if (!choice) return;
    if (isChecked(m_hWnd, IDC_EXP_ONE_SHEET)) {
        m_bSingleSheet = 1;
    } else {
        ::CheckRadioButton(m_hWnd, IDC_EXP_EACH_SHEET, IDC_EXP_ONE_SHEET, IDC_EXP_EACH_SHEET);
        m_bEachGroupToSheet = 1;
    }
}

void CExpWizFileSelect::browse() {
    const bool excel = excelPresent();
    CFileDialog dialog(FALSE, nullptr, baseName().GetString(),
                       OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                       loadText(excel ? IDS_FILTER_WITH_EXCEL : IDS_FILTER_TEXT).GetString(), this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = ApplyFileTypeChoice(dialog.GetPathName(), dialog.m_nFilterIndex, excel);
    ::SetDlgItemText(m_hWnd, IDC_EXP_FILE, path.GetString());
}

BOOL CExpWizFileSelect::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDC_EXP_FILE && HIWORD(wParam) == EN_CHANGE) {
        updateSheetChoice();
        return TRUE;
    }
    if (id == IDC_WIZ_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        browse();
        return TRUE;
    }
    if ((id == IDC_EXP_EACH_SHEET || id == IDC_EXP_ONE_SHEET) && HIWORD(wParam) == BN_CLICKED) {
        m_bEachGroupToSheet = id == IDC_EXP_EACH_SHEET ? 1 : 0;
        m_bSingleSheet = id == IDC_EXP_ONE_SHEET ? 1 : 0;
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CExpWizFileSelect::OnWizardNext() {
    m_strFile = windowText(m_hWnd, IDC_EXP_FILE);
    if (m_strFile.IsEmpty()) {
        tagbench::showMessage(loadText(IDS_NO_FILE_NAME), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    m_bEachGroupToSheet = m_bSingleSheet = 0;
    if (isVisible(m_hWnd, IDC_EXP_EACH_SHEET) && isChecked(m_hWnd, IDC_EXP_EACH_SHEET))
        m_bEachGroupToSheet = 1;
    else if (isVisible(m_hWnd, IDC_EXP_ONE_SHEET) && isChecked(m_hWnd, IDC_EXP_ONE_SHEET))
        m_bSingleSheet = 1;
    return 0;
}

// ---------------------------------------------------------- page 4: summary

CExpWizInfo::CExpWizInfo(CExpWizDictionarySelect& dictionaryPage, CExpWizFileSelect& filePage)
    : CPropertyPage(IDD_EXPORT_INFO), m_dictionaryPage(dictionaryPage), m_filePage(filePage) {}

BOOL CExpWizInfo::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    const CString groups = m_dictionaryPage.m_bAllGroups ? CString("All ") : m_dictionaryPage.m_strGroup;
    CString text = tagbench::formatInserts(IDS_EXPORT_SUMMARY, {m_dictionaryPage.m_strDictionary.GetString(),
                                                                groups.GetString(), m_filePage.m_strFile.GetString()});
    if (m_filePage.m_bEachGroupToSheet) text += "\n" + loadText(IDS_EACH_GROUP_SHEET);
    if (m_filePage.m_bSingleSheet) text += "\n" + loadText(IDS_ALL_GROUPS_SHEET);
    ::SetDlgItemText(m_hWnd, IDC_EXP_SUMMARY, text.GetString());
    const bool exists = tagbench::fileExists(m_filePage.m_strFile);
    if (exists)
        ::SetDlgItemText(m_hWnd, IDC_EXP_WARNING,
                         tagbench::formatInserts(IDS_EXPORT_EXISTS, {m_filePage.m_strFile.GetString()}).GetString());
    show(m_hWnd, IDC_EXP_WARNING, exists);
    show(m_hWnd, IDC_EXP_CLICK_FINISH, !exists);
    return TRUE;
}

// ---------------------------------------------------------- the sheet and the command

CExportPropSheet::CExportPropSheet(CWnd* parent)
    : CPropertySheet("Tag Export", parent), m_file(m_dictionary), m_info(m_dictionary, m_file) {
    SetWizardMode();
    m_psh.dwFlags |= PSH_WIZARD97;
    AddPage(&m_columns);
    AddPage(&m_dictionary);
    AddPage(&m_file);
    AddPage(&m_info);
}

void RunTagExport(const CString& presetDictionary) {
    CExportPropSheet sheet(AfxGetMainWnd());
    sheet.m_dictionary.m_strPresetDictionary = presetDictionary;
    if (sheet.DoModal() != ID_WIZFINISH) return;
    ExportTags(sheet.m_dictionary.m_strDictionary, sheet.m_dictionary.m_strGroup, sheet.m_dictionary.m_bAllGroups,
               sheet.m_file.m_strFile, sheet.m_file.m_bEachGroupToSheet);
}

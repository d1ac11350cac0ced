// The tag import wizard and the Import Tags run.
#include <algorithm>
#include <memory>
#include <vector>

#include "afx/Exceptions.h"
#include "afxui/CWaitCursor.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCDicItem.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/DicTree.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchApp.h"
#include "tagbench/TagImportRun.h"
#include "tagbench/TagStrings.h"
#include "tagbench/TagWizards.h"
#include "WizardControls.h"

using tagbench::loadText;
using namespace tagbench::wizard;

namespace {

// The extensions the generic import reads ("XLS CSV TXT UTG").
bool isGenericExtension(const CString& path) {
    CString extension = FileExtension(path);
    extension.MakeUpper();
    if (extension.IsEmpty()) return false;
    const CString words = " " + loadText(IDS_WORKBOOK_EXTENSIONS) + " ";
    return words.Find((" " + extension + " ").GetString()) >= 0;
}

bool driverKinds(const CImportFormatMgr& formats) { return formats.m_bCustomFileImport || formats.m_bOldTagSupport; }

// The format list shown after the file dialog.
class CNativeFormatDlg : public CDialog {
public:
    CNativeFormatDlg(const CStringList& names, CWnd* parent) : CDialog(IDD_NATIVE_FORMAT, parent), m_names(names) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const HWND combo = ::GetDlgItem(m_hWnd, IDC_NATIVE_FORMATS);
        for (POSITION at = m_names.GetHeadPosition(); at != nullptr;)
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_names.GetNext(at).GetString()));
        ::SendMessage(combo, CB_SETCURSEL, 0, 0);
        return TRUE;
    }
    void OnOK() override {
        const LRESULT selected = ::SendDlgItemMessage(m_hWnd, IDC_NATIVE_FORMATS, CB_GETCURSEL, 0, 0);
        m_nSelected = selected == CB_ERR ? 0 : static_cast<int>(selected);
        CDialog::OnOK();
    }
    int m_nSelected = 0;

private:
    const CStringList& m_names;
};

}  // namespace

// ---------------------------------------------------------- the driver-format open dialog

CNativeImportFileDialog::CNativeImportFileDialog(LPCSTR filter, CWnd* parent, CImportFormatMgr* formats)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                  filter, parent),
      m_pFormats(formats) {}

INT_PTR CNativeImportFileDialog::DoModal() {
    CStringList names;
    const bool listed = m_pFormats != nullptr && m_pFormats->GetFormatNames(names) != 0 && names.GetCount() > 1;
    m_nSelectedFormat = 0;
    const INT_PTR result = CFileDialog::DoModal();
    if (result != IDOK || !listed) return result;
    CNativeFormatDlg formats(names, m_pParentWnd);
    if (formats.DoModal() != IDOK) return IDCANCEL;
    m_nSelectedFormat = formats.m_nSelected;
    return IDOK;
}

// ---------------------------------------------------------- page 1: the new dictionary

CImpWizDictionarySelect::CImpWizDictionarySelect(MDCDicItem* record, CImportFormatMgr* formats,
                                                 const CString& presetDriver, int presetModel)
    : CPropertyPage(IDD_IMPORT_DICTIONARY, 0, IDS_IMP_STEP1, IDS_IMP_STEP1_TEXT),
      m_choice(record, presetDriver, presetModel),
      m_pRecord(record),
      m_pFormats(formats) {}

BOOL CImpWizDictionarySelect::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ::SetDlgItemText(m_hWnd, IDC_IMP_DICTIONARY, m_strDictionary.GetString());
    m_choice.Attach(this, IDC_IMP_DRIVERS, IDC_IMP_MODEL);
    return TRUE;
}

BOOL CImpWizDictionarySelect::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return TRUE;
}

BOOL CImpWizDictionarySelect::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_IMP_MODEL && code == CBN_SELCHANGE) {
        m_choice.OnModelChanged();
        return TRUE;
    }
    if (id == IDC_IMP_REFRESH && code == BN_CLICKED) {
        CWaitCursor wait;
        m_choice.Refresh();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CImpWizDictionarySelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (m_choice.IsDriverSelectionChange(lParam, IDC_IMP_DRIVERS)) m_choice.OnDriverChanged();
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

LRESULT CImpWizDictionarySelect::OnWizardNext() {
    m_strDictionary = windowText(m_hWnd, IDC_IMP_DICTIONARY);
    m_strGroup = windowText(m_hWnd, IDC_IMP_GROUP);
    if (m_strDictionary.IsEmpty()) {
        tagbench::showMessage(loadText(IDS_NO_DICTIONARY_NAME), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (g_pDbMgr != nullptr && g_pDbMgr->IsDictionaryExists(m_strDictionary)) {
        tagbench::showMessage(loadText(IDS_DICTIONARY_EXISTS), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    m_pFormats->LoadDriverFormats(m_pRecord->m_strDllName);
    return 0;
}

// ---------------------------------------------------------- page 2: the source file

CImpWizFileSelect::CImpWizFileSelect(CImportFormatMgr* formats)
    : CPropertyPage(IDD_IMPORT_FILE, 0, IDS_IMP_STEP2, IDS_IMP_STEP2_TEXT), m_pFormats(formats) {}

BOOL CImpWizFileSelect::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    arrange();
    return TRUE;
}

BOOL CImpWizFileSelect::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    arrange();
    return TRUE;
}

void CImpWizFileSelect::chooseMode(int mode) {
    m_nMode = mode;
    enable(m_hWnd, IDC_IMP_GENERIC_FILE, mode == 0);
    enable(m_hWnd, IDC_WIZ_BROWSE, mode == 0);
    enable(m_hWnd, IDC_IMP_NATIVE_FILE, mode == 1);
    enable(m_hWnd, IDC_IMP_NATIVE_BROWSE, mode == 1);
}

void CImpWizFileSelect::arrange() {
    const bool generic = m_pFormats->m_bGenericImport || m_pFormats->m_bColumnFormats;
    const bool native = driverKinds(*m_pFormats);
    const bool radios = generic == native;
    show(m_hWnd, IDC_IMP_GENERIC, radios);
    show(m_hWnd, IDC_IMP_NATIVE, radios);
    show(m_hWnd, IDC_IMP_GENERIC_FILE, generic || radios);
    show(m_hWnd, IDC_WIZ_BROWSE, generic || radios);
    show(m_hWnd, IDC_IMP_NATIVE_FILE, native || radios);
    show(m_hWnd, IDC_IMP_NATIVE_BROWSE, native || radios);
    if (radios) {
        ::CheckRadioButton(m_hWnd, IDC_IMP_GENERIC, IDC_IMP_NATIVE, IDC_IMP_NATIVE);
        chooseMode(1);
    } else {
        chooseMode(generic ? 0 : 1);
    }
}

void CImpWizFileSelect::browse(bool native) {
    const bool excel = excelPresent();
    const CString listFilter = loadText(excel ? IDS_FILTER_WITH_EXCEL : IDS_FILTER_TEXT);
    const CString filter = native ? m_pFormats->m_strCustomFilters + loadText(IDS_ALL_FILES_FILTER) : listFilter;
    CString path;
    int filterIndex = 0;
    if (m_pFormats->m_bColumnFormats) {
        CNativeImportFileDialog dialog(native ? listFilter.GetString() : filter.GetString(), this, m_pFormats);
        if (dialog.DoModal() != IDOK) return;
        path = dialog.GetPathName();
        filterIndex = dialog.m_nFilterIndex;
        m_pFormats->ApplyFormat(dialog.m_nSelectedFormat, g_pDicMgr->m_importColumns);
    } else {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                           filter.GetString(), this);
        if (dialog.DoModal() != IDOK) return;
        path = native ? dialog.GetPathName() : ApplyFileTypeChoice(dialog.GetPathName(), dialog.m_nFilterIndex, excel);
        filterIndex = dialog.m_nFilterIndex;
    }
    ::SetDlgItemText(m_hWnd, native ? IDC_IMP_NATIVE_FILE : IDC_IMP_GENERIC_FILE, path.GetString());
    if (native) m_nFileType = filterIndex;
}

BOOL CImpWizFileSelect::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_IMP_GENERIC:
        chooseMode(0);
        return TRUE;
    case IDC_IMP_NATIVE:
        chooseMode(1);
        return TRUE;
    case IDC_WIZ_BROWSE:
        browse(false);
        return TRUE;
    case IDC_IMP_NATIVE_BROWSE:
        browse(true);
        return TRUE;
    default:
        return CPropertyPage::OnCommand(wParam, lParam);
    }
}

LRESULT CImpWizFileSelect::OnWizardNext() {
    CWaitCursor wait;
    const bool radios = isVisible(m_hWnd, IDC_IMP_GENERIC);
    const bool generic = (radios && isChecked(m_hWnd, IDC_IMP_GENERIC)) ||
                         (!radios && !isVisible(m_hWnd, IDC_IMP_NATIVE_FILE));
    const CString path = windowText(m_hWnd, generic ? IDC_IMP_GENERIC_FILE : IDC_IMP_NATIVE_FILE);
    if (m_nMode == 0 && !isGenericExtension(path)) {
        tagbench::showMessage(loadText(IDS_BAD_FILE_TYPE), MB_OK | MB_ICONSTOP);
        return -1;
    }
    if (!tagbench::fileExists(path)) {
        tagbench::showMessage(loadText(IDS_FILE_MISSING), MB_OK | MB_ICONSTOP);
        return -1;
    }
    m_strFile = path;
    // Without a workbook reader every file is one sheet.
    if (m_nMode == 0 && !m_pFormats->m_bColumnFormats) return IDD_IMPORT_COLUMNS;
    if (m_pFormats->m_bColumnFormats || driverKinds(*m_pFormats)) return IDD_IMPORT_INFO;
    return IDD_IMPORT_COLUMNS;
}

// ---------------------------------------------------------- page 3: the columns

CImpWizColumnConfig::CImpWizColumnConfig()
    : CColumnListPage(IDD_IMPORT_COLUMNS, {IDC_WIZ_DB_COLUMNS, IDC_IMP_COLUMNS, IDC_IMP_ADD, IDC_IMP_UP, IDC_IMP_DOWN,
                                           IDC_IMP_DELETE},
                      true, IDS_IMP_STEP3, IDS_IMP_STEP3_TEXT) {}

BOOL CImpWizColumnConfig::OnInitDialog() {
    CColumnListPage::OnInitDialog();
    if (g_pDicMgr != nullptr) FillTarget(g_pDicMgr->m_importColumns);
    ::SendDlgItemMessage(m_hWnd, IDC_IMP_START_SPIN, UDM_SETRANGE32, 1, 100);
    ::SetDlgItemInt(m_hWnd, IDC_IMP_START_ROW, static_cast<UINT>(m_nStartRow), FALSE);
    return TRUE;
}

BOOL CImpWizColumnConfig::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    m_bGroupColumn = 0;
    return TRUE;
}

LRESULT CImpWizColumnConfig::OnWizardNext() {
    BOOL number = FALSE;
    const UINT row = ::GetDlgItemInt(m_hWnd, IDC_IMP_START_ROW, &number, FALSE);
    if (!number) {
        tagbench::showMessage(CString("Please enter an integer."), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    ColumnList columns;
    if (!ReadColumns(columns)) return -1;
    m_nStartRow = static_cast<int>(row);
    m_bGroupColumn = std::find(columns.begin(), columns.end(), kTagGroup) != columns.end() ? 1 : 0;
    if (g_pDicMgr != nullptr) g_pDicMgr->m_importColumns = columns;
    return IDD_IMPORT_INFO;
}

// ---------------------------------------------------------- page 5: the summary

CImpWizInfo::CImpWizInfo(CImpWizDictionarySelect& dictionaryPage, CImpWizFileSelect& filePage,
                         CImpWizColumnConfig& columnPage, CImportFormatMgr* formats)
    : CPropertyPage(IDD_IMPORT_INFO),
      m_dictionaryPage(dictionaryPage),
      m_filePage(filePage),
      m_columnPage(columnPage),
      m_pFormats(formats) {}

BOOL CImpWizInfo::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    CString text = tagbench::formatInserts(IDS_IMPORT_FROM_FILE, {"", m_filePage.m_strFile.GetString()});
    text += loadText(m_columnPage.m_bGroupColumn ? IDS_IMPORT_GROUP_COLUMN : IDS_IMPORT_NEW_GROUP);
    text += tagbench::formatInserts(IDS_IMPORT_NEW_DICTIONARY, {m_dictionaryPage.m_strDictionary.GetString()});
    ::SetDlgItemText(m_hWnd, IDC_IMP_SUMMARY, text.GetString());
    return TRUE;
}

LRESULT CImpWizInfo::OnWizardBack() {
    if (m_filePage.m_nMode == 1 && !m_pFormats->m_bColumnFormats)
        return driverKinds(*m_pFormats) ? IDD_IMPORT_FILE : IDD_IMPORT_COLUMNS;
    return m_filePage.m_nMode == 0 && !m_pFormats->m_bColumnFormats ? IDD_IMPORT_COLUMNS : IDD_IMPORT_FILE;
}

// ---------------------------------------------------------- the sheet

CImportPropSheet::CImportPropSheet(MDCDicItem* record, CImportFormatMgr* formats, const CString& presetDriver,
                                   int presetModel, CWnd* parent)
    : CPropertySheet("Tag Import", parent),
      m_dictionary(record, formats, presetDriver, presetModel),
      m_file(formats),
      m_info(m_dictionary, m_file, m_columns, formats) {
    SetWizardMode();
    m_psh.dwFlags |= PSH_WIZARD97;
    AddPage(&m_dictionary);
    AddPage(&m_file);
    AddPage(&m_columns);
    AddPage(&m_info);
}

// ---------------------------------------------------------- the run

namespace {

// A dictionary being replaced: it waits under a name of its own until the
// new one holds its tags, and gets its name back when the run fails.
class OverwrittenDictionary {
public:
    explicit OverwrittenDictionary(const CString& name) : m_name(name), m_waiting("!@" + name + "#!") {}
    bool Begin(CGroupManager* manager) {
        if (g_pDbMgr == nullptr || !g_pDbMgr->RenameDictionary(m_name, m_waiting, 0)) return false;
        g_pDicMgr->CloseDictionary(manager);
        m_active = true;
        return true;
    }
    void GiveNameBack() {
        if (!m_active) return;
        m_active = false;
        if (g_pDbMgr->RenameDictionary(m_waiting, m_name, 0)) g_pDicMgr->AddDictionary(g_pDbMgr->GetMDCDicItem(m_name));
    }
    void Delete() {
        if (!m_active) return;
        m_active = false;
        g_pDbMgr->DeleteDictionary(m_waiting, 0);
    }
    bool Active() const { return m_active; }

private:
    CString m_name;
    CString m_waiting;
    bool m_active = false;
};

CGroupManager* CurrentTreeDictionary() {
    CDicTreeCtrl* tree = g_pWkspMgr != nullptr ? g_pWkspMgr->GetTree() : nullptr;
    if (tree == nullptr || tree->m_hWnd == nullptr) return nullptr;
    const DicTreeNode* node = tree->NodeOf(tree->GetSelectedItem());
    return node != nullptr && node->kind == DicTreeNode::Dictionary ? node->groupManager : nullptr;
}

// Reads the chosen file into records; false when nothing may be written.
bool ReadSource(CImportPropSheet& sheet, CImportFormatMgr& formats, CGroupManager& groups,
                std::vector<MDCTagItem*>& records, int& groupColumn, TagConversionReport& report) {
    const CString dictionary = groups.GetDictionary();
    const CString& path = sheet.m_file.m_strFile;
    try {
        if (formats.m_bCustomFileImport && sheet.m_file.m_nMode == 1) {
            if (FileExtension(path).CompareNoCase("xls") == 0) {
                tagbench::showMessage(loadText(IDS_EXCEL_MISSING), MB_OK | MB_ICONSTOP);
                return false;
            }
            groupColumn = 1;
            return ImportCustomTagFile(dictionary, records, formats.GetPlcMgr(), path, sheet.m_file.m_nFileType,
                                       &report) == 1;
        }
        const int startRow = formats.m_bColumnFormats ? formats.m_nStartRow : sheet.m_columns.m_nStartRow;
        return ReadTextFile(dictionary, records, path, groupColumn, startRow, 0, g_pDicMgr->m_importColumns, &report) ==
               1;
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        return false;
    }
}

}  // namespace

void RunTagImport() {
    if (g_pDbMgr == nullptr || g_pDicMgr == nullptr) return;
    CGroupManager* current = CurrentTreeDictionary();
    std::unique_ptr<OverwrittenDictionary> overwritten;
    CString presetDriver = g_pDicMgr->m_strLastDriverFile;
    int presetModel = g_pDicMgr->m_nLastModel;
    CString name = g_pDbMgr->GetDefaultDictionaryName();
    if (current != nullptr) {
        const CString currentName = current->GetDictionary();
        const int answer = tagbench::showMessage(tagbench::formatText(IDS_CONFIRM_OVERWRITE_DICTIONARY, currentName),
                                                 MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return;
        if (const MDCDicItem* item = g_pDbMgr->GetMDCDicItem(currentName)) {
            presetDriver = item->m_strDllName;
            presetModel = item->m_nModelNumber;
        }
        if (answer == IDYES) {
            overwritten = std::make_unique<OverwrittenDictionary>(currentName);
            if (!overwritten->Begin(current)) return;
            name = currentName;
        }
    }
    // The database manager owns the record once it holds the dictionary.
    auto owned = std::make_unique<MDCDicItem>();
    MDCDicItem& record = *owned;
    CImportFormatMgr formats;
    CImportPropSheet sheet(&record, &formats, presetDriver, presetModel, AfxGetMainWnd());
    sheet.m_dictionary.m_strDictionary = name;
    const bool finished = sheet.DoModal() == ID_WIZFINISH;
    auto giveNameBack = [&] {
        if (overwritten) overwritten->GiveNameBack();
    };
    if (!finished) return giveNameBack();

    int groupColumn = sheet.m_columns.m_bGroupColumn;
    record.m_strDictionary = sheet.m_dictionary.m_strDictionary;
    g_pDicMgr->m_strLastDriverFile = record.m_strDllName;
    g_pDicMgr->m_nLastModel = record.m_nModelNumber;
    if (!g_pDbMgr->OnAddDictionarySet(&record)) return giveNameBack();
    owned.release();
    CGroupManager* groups = g_pDicMgr->AddDictionary(&record);
    if (groups == nullptr) return giveNameBack();
    uPLCADR scratch{};
    formats.GetPlcMgr().InitPLCDriver(&scratch, groups->GetModelId());

    std::vector<MDCTagItem*> records;
    TagConversionReport report;
    if (!ReadSource(sheet, formats, *groups, records, groupColumn, report)) {
        FreeTagRecords(records);
        return giveNameBack();
    }
    const ImportWriteResult written = WriteImportedTags(*groups, records, groupColumn != 0);
    FreeTagRecords(records);
    if (written.groupFailed && overwritten) {
        // The new dictionary is empty: the old one takes its place again.
        const CString newName = groups->GetDictionary();
        g_pDicMgr->CloseDictionary(groups);
        g_pDbMgr->DeleteDictionary(newName, 0);
        return giveNameBack();
    }
    if (overwritten) overwritten->Delete();
    if (!report.refused.empty()) tagbench::showMessage(RefusedAddressMessage(report), MB_OK | MB_ICONWARNING);
}

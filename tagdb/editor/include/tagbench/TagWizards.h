// The tag export wizard, and the column list page that it shares with the
// import wizard: database columns on the left, the file's columns in order
// on the right.
#pragma once

#include "tagbench_export.h"
#include "afx/CString.h"
#include "afxui/CFileDialog.h"
#include "afxui/CPropertySheet.h"
#include "tagbench/Dialogs.h"
#include "tagbench/ImportFormatMgr.h"
#include "tagbench/TagFile.h"

class MDCDicItem;

// The ids of a column list page's controls.
struct ColumnPageIds {
    UINT source, target, add, up, down, remove;
};

class CColumnListPage : public CPropertyPage {
public:
    CColumnListPage(UINT templateId, const ColumnPageIds& ids, bool withSkip, UINT headerTitleId,
                    UINT headerSubTitleId);
    BOOL OnInitDialog() override;

    // The target list as a column list; false (after message 1176) when it
    // is empty.
    bool ReadColumns(ColumnList& columns);
    // The names of the target list, in order (for tests and the summary).
    std::vector<CString> TargetNames() const;
    void FillTarget(const ColumnList& columns);

    // The Delete key in the file's column list removes its chosen entry, as
    // the Delete button does.
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void addSelected();
    void moveSelected(int step);
    void removeSelected();
    void enableMoves(bool enable);

    ColumnPageIds m_ids;
    bool m_bWithSkip;
};

// The name of a column code (strings 1123 to 1128) and back (-1: none).
CString ColumnName(int code);
int ColumnCodeOfName(const CString& name);

class CExpWizColumnConfig : public CColumnListPage {
public:
    CExpWizColumnConfig();
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
};

class CExpWizDictionarySelect : public CPropertyPage {
public:
    CExpWizDictionarySelect();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CString m_strDictionary;
    CString m_strPresetDictionary;
    CString m_strGroup;
    int m_bAllGroups = 0;
    int m_bSelectedGroup = 0;
    int m_nGroups = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void fillGroups();
    void showGroupChoice(bool show);
    void updateButtons();
};

class CExpWizFileSelect : public CPropertyPage {
public:
    explicit CExpWizFileSelect(CExpWizDictionarySelect& dictionaryPage);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CString m_strFile;
    int m_bEachGroupToSheet = 0;
    int m_bSingleSheet = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CString baseName() const;
    void updateSheetChoice();
    void browse();

    CExpWizDictionarySelect& m_dictionaryPage;
};

class CExpWizInfo : public CPropertyPage {
public:
    CExpWizInfo(CExpWizDictionarySelect& dictionaryPage, CExpWizFileSelect& filePage);
    BOOL OnSetActive() override;

protected:
    CExpWizDictionarySelect& m_dictionaryPage;
    CExpWizFileSelect& m_filePage;
};

class CExportPropSheet : public CPropertySheet {
public:
    explicit CExportPropSheet(CWnd* parent = nullptr);

    CExpWizColumnConfig m_columns;
    CExpWizDictionarySelect m_dictionary;
    CExpWizFileSelect m_file;
    CExpWizInfo m_info;
};

// The file dialogs' type choice: a name without extension takes the
// extension of the chosen type (counted as in the list with the workbook
// type), which may switch the CSV semicolon choice.
TAGBENCH_EXPORT CString ApplyFileTypeChoice(const CString& path, int filterIndex, bool excelList);

// The Export Tags command: the wizard, then the export writer.
TAGBENCH_EXPORT void RunTagExport(const CString& presetDictionary);

// ---------------------------------------------------------- the import wizard

// Asks which of the driver's tag-file formats a chosen file is in, when the
// driver offers more than one: the file dialog runs first, the format list
// after it.
class CNativeImportFileDialog : public CFileDialog {
public:
    CNativeImportFileDialog(LPCSTR filter, CWnd* parent, CImportFormatMgr* formats);
    INT_PTR DoModal() override;

    int m_nSelectedFormat = 0;

private:
    CImportFormatMgr* m_pFormats;
};

class CImpWizDictionarySelect : public CPropertyPage {
public:
    CImpWizDictionarySelect(MDCDicItem* record, CImportFormatMgr* formats, const CString& presetDriver, int presetModel);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CString m_strDictionary;
    CString m_strGroup;
    CDriverModelChoice m_choice;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    MDCDicItem* m_pRecord;
    CImportFormatMgr* m_pFormats;
};

class CImpWizFileSelect : public CPropertyPage {
public:
    explicit CImpWizFileSelect(CImportFormatMgr* formats);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    int m_nMode = 0;  // 0 generic, 1 the driver's own format
    CString m_strFile;
    CString m_strSingleSheet;
    int m_nFileType = -1;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void arrange();
    void chooseMode(int mode);
    void browse(bool native);

    CImportFormatMgr* m_pFormats;
};

class CImpWizColumnConfig : public CColumnListPage {
public:
    CImpWizColumnConfig();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    int m_nStartRow = 1;
    int m_bGroupColumn = 0;
};

class CImpWizInfo : public CPropertyPage {
public:
    CImpWizInfo(CImpWizDictionarySelect& dictionaryPage, CImpWizFileSelect& filePage, CImpWizColumnConfig& columnPage,
                CImportFormatMgr* formats);
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;

protected:
    CImpWizDictionarySelect& m_dictionaryPage;
    CImpWizFileSelect& m_filePage;
    CImpWizColumnConfig& m_columnPage;
    CImportFormatMgr* m_pFormats;
};

// The wizard's pages without the worksheet page, which only a workbook
// reader would need.
class CImportPropSheet : public CPropertySheet {
public:
    CImportPropSheet(MDCDicItem* record, CImportFormatMgr* formats, const CString& presetDriver, int presetModel,
                     CWnd* parent = nullptr);

    CImpWizDictionarySelect m_dictionary;
    CImpWizFileSelect m_file;
    CImpWizColumnConfig m_columns;
    CImpWizInfo m_info;
};

// The Import Tags command: the overwrite question, the wizard, the new
// dictionary, the reading and the writing.
TAGBENCH_EXPORT void RunTagImport();

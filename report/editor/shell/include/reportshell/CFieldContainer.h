// Project information fields: named facts that a report prints, typed by the
// user or computed when asked (the clock, the template and project files,
// the loaded project). One container is current for the whole run.
#pragma once
#include <ctime>
#include <functional>
#include "reportshell_export.h"
#include "afx/CArchive.h"
#include "afxui/afxwin.h"
#include "reportdialogs/CFieldDesc.h"
#include "reportdialogs/CProjectInfoFieldsPage.h"
#include "reportdialogs/SECListBoxEditorEx.h"
#include "reportshell/SECFileSystem.h"

class CProject;
class CFieldContainer;

// A file the document opened: its name and time as the fields show them.
class REPORTSHELL_EXPORT CFileDesc : public SECFileSystem {
public:
    void SetPath(const CString& path);
    // Empty while no path is known.
    CString GetFileName() const;
    // The file's time in the stored time and date styles; empty while no
    // path is known or when the file cannot be read.
    CString GetFileTimeText() const;

private:
    CString m_strPath;
    int m_nPathKnown = 0;
};

// The two files of the run: the template and the project last opened.
REPORTSHELL_EXPORT CFileDesc& GetTemplateFileDesc();
REPORTSHELL_EXPORT CFileDesc& GetProjectFileDesc();

// The "Fields definition" page: the fields in a protected list (the first
// sixteen keep their names and places) and the selected field's value.
class REPORTSHELL_EXPORT CFieldsPage : public CPropertyPage {
    DECLARE_DYNAMIC(CFieldsPage)
public:
    static constexpr int kProtectedFields = 16;

    CFieldsPage();
    void Bind(CFieldDescArray* fields, CFieldContainer* container);
    SECListBoxEditorEx& GetListEditor() { return m_editor; }
    BOOL OnInitDialog() override;

protected:
    void OnFieldSelected();
    void OnValueChanged();
    LRESULT OnEntryDeleting(WPARAM index, LPARAM);
    LRESULT OnEntryAdded(WPARAM, LPARAM text);
    LRESULT OnEntryRenamed(WPARAM index, LPARAM text);
    int selectedField() const;

    CString m_strValue;
    CFieldDescArray* m_pFields = nullptr;
    CFieldContainer* m_pContainer = nullptr;
    SECListBoxEditorEx m_editor;
    DECLARE_MESSAGE_MAP()
};

class REPORTSHELL_EXPORT CFieldContainer : public CObject {
    DECLARE_SERIAL(CFieldContainer)
public:
    // Kinds of value.
    enum Kind : int {
        kUserValue = 0,
        kPrintingTime = 1,
        kProjectFileTime = 2,
        kTemplateFileTime = 3,
        kPanelModel = 4,
        kControllerModel = 5,
        kProjectFileName = 6,
        kTemplateFileName = 7,
        kLanguages = 8,
    };
    static constexpr int kDefaultFields = 18;
    using Clock = std::function<std::time_t()>;

    CFieldContainer();
    ~CFieldContainer() override;
    CFieldContainer(const CFieldContainer&) = delete;
    CFieldContainer& operator=(const CFieldContainer&) = delete;

    void ResetFields();
    void SetProject(CProject* project) { m_pProject = project; }
    CProject* GetProject() const { return m_pProject; }
    int GetCount() const { return static_cast<int>(m_fields.size()); }
    // Empty for an index outside the fields.
    CString GetFieldValue(int index) const;
    CString GetValueByName(const CString& name) const;
    int FindByName(const CString& name) const;
    CString GetFieldName(int index) const;
    BOOL FillFieldCombo(CComboBox* combo) const;
    int GetInsertedCount() const;
    CString GetInsertedName(int n) const;
    CString GetInsertedValue(int n) const;
    CFieldDescArray& GetFields() { return m_fields; }
    CFieldsPage& GetFieldsPage() { return m_fieldsPage; }
    CProjectInfoFieldsPage& GetProjectInfoFieldsPage() { return m_infoPage; }
    // The count, then one field object each; what is read replaces the fields.
    void Serialize(CArchive& ar) override;
    // Where kind 1 takes the time from; the system clock unless replaced.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    const CFieldDesc* field(int index) const;
    const CFieldDesc* inserted(int n) const;
    CString valueOf(const CFieldDesc& field) const;
    CString languages() const;

    CProject* m_pProject = nullptr;
    CFieldDescArray m_fields;
    CFieldsPage m_fieldsPage;
    CProjectInfoFieldsPage m_infoPage;
    Clock m_clock;
};

// The time and date in the stored styles, as the computed fields show them.
REPORTSHELL_EXPORT CString FormatFieldTime(std::time_t time);

// The current container; the document makes it and a template read replaces it.
REPORTSHELL_EXPORT CFieldContainer* GetFieldContainer();
REPORTSHELL_EXPORT void SetFieldContainer(CFieldContainer* container);

#include "reportshell/CFieldContainer.h"

#include <iterator>
#include <utility>

#include "afx/Exceptions.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/DateTimeFormat.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "win32/time.h"

IMPLEMENT_SERIAL(CFieldContainer, CObject, 1)
IMPLEMENT_DYNAMIC(CFieldsPage, CPropertyPage)

namespace {

CFieldContainer* current = nullptr;

struct DefaultField {
    UINT name;
    int kind;
};

constexpr DefaultField kDefaults[] = {
    {IDS_FIELD_PRINTING_TIME, CFieldContainer::kPrintingTime},
    {IDS_FIELD_PROJECT_TIME, CFieldContainer::kProjectFileTime},
    {IDS_FIELD_TEMPLATE_TIME, CFieldContainer::kTemplateFileTime},
    {IDS_FIELD_PROJECT_NAME, CFieldContainer::kProjectFileName},
    {IDS_FIELD_TEMPLATE_NAME, CFieldContainer::kTemplateFileName},
    {IDS_FIELD_PANEL_TYPE, CFieldContainer::kPanelModel},
    {IDS_FIELD_PLC_TYPE, CFieldContainer::kControllerModel},
    {IDS_FIELD_LANGUAGES, CFieldContainer::kLanguages},
    {IDS_FIELD_DOCUMENT_TITLE, CFieldContainer::kUserValue},
    {IDS_FIELD_AUTHOR, CFieldContainer::kUserValue},
    {IDS_FIELD_DOCUMENT_NUMBER, CFieldContainer::kUserValue},
    {IDS_FIELD_REVISION, CFieldContainer::kUserValue},
    {IDS_FIELD_COMPANY, CFieldContainer::kUserValue},
    {IDS_FIELD_REVISED_BY, CFieldContainer::kUserValue},
    {IDS_FIELD_ACCEPTED_BY, CFieldContainer::kUserValue},
    {IDS_FIELD_REFERENCES, CFieldContainer::kUserValue},
    {IDS_FIELD_PROJECT_DESCRIPTION, CFieldContainer::kUserValue},
    {IDS_FIELD_NOTE, CFieldContainer::kUserValue},
};
static_assert(std::size(kDefaults) == CFieldContainer::kDefaultFields);

int storedStyle(bool (CStoredSetting::*get)(int&)) {
    int style = 0;
    if (g_pStoredSetting) (g_pStoredSetting->*get)(style);
    return style;
}

}  // namespace

CString FormatFieldTime(std::time_t time) {
    return FormatTime(time, storedStyle(&CStoredSetting::GetTimeFormat), ":") + " " +
           FormatDate(time, storedStyle(&CStoredSetting::GetDateFormat), "/");
}

void CFileDesc::SetPath(const CString& path) {
    m_strPath = path;
    m_nPathKnown = 1;
}

CString CFileDesc::GetFileName() const { return m_nPathKnown ? SECFileSystem::GetFileName(m_strPath) : CString(); }

CString CFileDesc::GetFileTimeText() const {
    std::time_t time = 0;
    if (!m_nPathKnown || !SECFileSystem::GetFileTime(m_strPath, time)) return CString();
    return FormatFieldTime(time);
}

CFileDesc& GetTemplateFileDesc() {
    static CFileDesc file;
    return file;
}

CFileDesc& GetProjectFileDesc() {
    static CFileDesc file;
    return file;
}

CFieldContainer::CFieldContainer() {
    m_fieldsPage.Bind(&m_fields, this);
    m_infoPage.SetFields(&m_fields);
    ResetFields();
}

CFieldContainer::~CFieldContainer() {
    if (current == this) current = nullptr;
}

void CFieldContainer::ResetFields() {
    m_fields.clear();
    for (const DefaultField& field : kDefaults)
        m_fields.push_back(std::make_unique<CFieldDesc>(LoadReportText(field.name), field.kind));
}

const CFieldDesc* CFieldContainer::field(int index) const {
    return index >= 0 && index < GetCount() ? m_fields[static_cast<size_t>(index)].get() : nullptr;
}

CString CFieldContainer::languages() const {
    if (!m_pProject || !m_pProject->IsProjectLoaded()) return CString();
    if (!m_pProject->IsMultilanguage()) return "Single language project";
    CString joined;
    const int count = m_pProject->EnumSelectedLanguages();
    for (int i = 0; i < count; ++i) {
        if (i > 0) joined += ", ";
        joined += m_pProject->GetLanguageName(m_pProject->GetSelectedLanguage(i), true);
    }
    return joined;
}

CString CFieldContainer::valueOf(const CFieldDesc& field) const {
    const bool project = m_pProject != nullptr;
    switch (field.m_nKind) {
    case kUserValue: return field.m_strValue;
    case kPrintingTime: return FormatFieldTime(m_clock ? m_clock() : win32::currentTime());
    case kProjectFileTime: return GetProjectFileDesc().GetFileTimeText();
    case kTemplateFileTime: return GetTemplateFileDesc().GetFileTimeText();
    case kPanelModel: return project ? m_pProject->GPIDisplayModel() : CString();
    case kControllerModel: return project ? m_pProject->GPIPLCModel() : CString();
    case kProjectFileName: return GetProjectFileDesc().GetFileName();
    case kTemplateFileName: return GetTemplateFileDesc().GetFileName();
    case kLanguages: return languages();
    default: return CString();
    }
}

CString CFieldContainer::GetFieldValue(int index) const {
    const CFieldDesc* found = field(index);
    return found ? valueOf(*found) : CString();
}

CString CFieldContainer::GetValueByName(const CString& name) const { return GetFieldValue(FindByName(name)); }

int CFieldContainer::FindByName(const CString& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_fields[static_cast<size_t>(i)]->m_strName == name) return i;
    return -1;
}

CString CFieldContainer::GetFieldName(int index) const {
    const CFieldDesc* found = field(index);
    return found ? found->m_strName : CString();
}

BOOL CFieldContainer::FillFieldCombo(CComboBox* combo) const {
    combo->ResetContent();
    if (m_fields.empty()) return FALSE;
    for (const auto& field : m_fields) combo->AddString(field->m_strName);
    return TRUE;
}

int CFieldContainer::GetInsertedCount() const {
    int count = 0;
    for (const auto& field : m_fields) count += field->m_bIncluded ? 1 : 0;
    return count;
}

const CFieldDesc* CFieldContainer::inserted(int n) const {
    if (n < 0) return nullptr;
    for (const auto& field : m_fields)
        if (field->m_bIncluded && n-- == 0) return field.get();
    return nullptr;
}

CString CFieldContainer::GetInsertedName(int n) const {
    const CFieldDesc* found = inserted(n);
    return found ? found->m_strName : CString();
}

CString CFieldContainer::GetInsertedValue(int n) const {
    const CFieldDesc* found = inserted(n);
    return found ? valueOf(*found) : CString();
}

void CFieldContainer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_fields.size()));
        for (const auto& field : m_fields) ar.WriteObject(field.get());
        return;
    }
    // Read aside first, so that a damaged record leaves the fields whole.
    CFieldDescArray read;
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        CFieldDesc* field = nullptr;
        ar >> field;
        if (!field) AfxThrowArchiveException(CArchiveException::badIndex);
        // A reference back to a field already read would be owned twice.
        for (const auto& earlier : read)
            if (earlier.get() == field) AfxThrowArchiveException(CArchiveException::badIndex);
        read.emplace_back(field);
    }
    m_fields = std::move(read);
}

CFieldContainer* GetFieldContainer() { return current; }
void SetFieldContainer(CFieldContainer* container) { current = container; }

BEGIN_MESSAGE_MAP(CFieldsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_DEFINED_FIELD_LIST, OnFieldSelected)
    ON_EN_CHANGE(IDC_FIELD_VALUE, OnValueChanged)
    ON_EN_KILLFOCUS(IDC_FIELD_VALUE, OnValueChanged)
    ON_MESSAGE(LBE_ENTRY_DELETING, OnEntryDeleting)
    ON_MESSAGE(LBE_ENTRY_ADDED, OnEntryAdded)
    ON_MESSAGE(LBE_ENTRY_RENAMED, OnEntryRenamed)
END_MESSAGE_MAP()

CFieldsPage::CFieldsPage()
    : CPropertyPage(IDD_FIELDS_DEFINITION), m_editor(kProtectedFields, kProtectedFields, TRUE) {}

void CFieldsPage::Bind(CFieldDescArray* fields, CFieldContainer* container) {
    m_pFields = fields;
    m_pContainer = container;
}

BOOL CFieldsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pFields)
        for (const auto& field : *m_pFields)
            SendDlgItemMessage(IDC_DEFINED_FIELD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(field->m_strName.GetString()));
    m_editor.SetProtection(kProtectedFields, kProtectedFields, TRUE);
    m_editor.Initialize(this, IDC_DEFINED_FIELD_LIST, LBE_REPORT_STYLE_FLAGS);
    m_editor.SetCaption(LoadReportText(IDS_DEFINED_FIELDS).GetString());
    SendDlgItemMessage(IDC_DEFINED_FIELD_LIST, LB_SETCURSEL, 0);
    OnFieldSelected();
    return TRUE;
}

int CFieldsPage::selectedField() const {
    if (!m_pFields || !m_hWnd) return -1;
    const auto index = static_cast<int>(SendDlgItemMessage(IDC_DEFINED_FIELD_LIST, LB_GETCURSEL));
    return index >= 0 && static_cast<size_t>(index) < m_pFields->size() ? index : -1;
}

void CFieldsPage::OnFieldSelected() {
    const int index = selectedField();
    if (index < 0) return;
    const CFieldDesc& field = *(*m_pFields)[static_cast<size_t>(index)];
    const bool typed = field.m_nKind == CFieldContainer::kUserValue;
    m_strValue = typed ? field.m_strValue : m_pContainer ? m_pContainer->GetFieldValue(index) : CString();
    // Showing the value is no edit of it.
    CFieldDescArray* fields = std::exchange(m_pFields, nullptr);
    SetDlgItemText(IDC_FIELD_VALUE, m_strValue);
    m_pFields = fields;
    if (CWnd* box = GetDlgItem(IDC_FIELD_VALUE)) box->EnableWindow(typed);
}

void CFieldsPage::OnValueChanged() {
    const int index = selectedField();
    if (index < 0) return;
    CFieldDesc& field = *(*m_pFields)[static_cast<size_t>(index)];
    // A computed value is only shown; the box is disabled then.
    if (field.m_nKind != CFieldContainer::kUserValue) return;
    GetDlgItemText(IDC_FIELD_VALUE, m_strValue);
    field.m_strValue = m_strValue;
}

LRESULT CFieldsPage::OnEntryDeleting(WPARAM index, LPARAM) {
    if (!m_pFields || index >= m_pFields->size()) return 0;
    m_pFields->erase(m_pFields->begin() + static_cast<std::ptrdiff_t>(index));
    return 0;
}

LRESULT CFieldsPage::OnEntryAdded(WPARAM, LPARAM text) {
    if (!m_pFields || text == 0) return 0;
    m_pFields->push_back(std::make_unique<CFieldDesc>(reinterpret_cast<const char*>(text), CString(), 0));
    return 0;
}

LRESULT CFieldsPage::OnEntryRenamed(WPARAM index, LPARAM text) {
    if (!m_pFields || text == 0 || index >= m_pFields->size()) return 0;
    (*m_pFields)[index]->m_strName = reinterpret_cast<const char*>(text);
    return 0;
}

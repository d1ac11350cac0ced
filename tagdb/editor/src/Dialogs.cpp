#include "tagbench/Dialogs.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "mdb/MDCDbMgr.h"
#include "mdutil/CCoolControls.h"
#include "mdb/MDCDicItem.h"
#include "mec/CPlcInfoList.h"
#include "mec/CPlcListCtl.h"
#include "tagbench/resource.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"
#include "win32/file.h"
#include "win32/path.h"

using tagbench::formatText;
using tagbench::loadText;
using tagbench::showMessage;

namespace {

constexpr const char* kTemplateName = "temp2000.mdb";
constexpr int kDictionaryNameLimit = 64;

CString controlText(HWND dialog, int id) {
    char text[1024] = "";
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return CString(text);
}

}  // namespace

// -------------------------------------------------------------- CAboutDlg

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_VERSION, tagbench::kVersionText);
    return TRUE;
}

// -------------------------------------------------------------- CNewDbDlg

CNewDbDlg::CNewDbDlg(CWnd* parent) : CDialog(IDD_NEW_DATABASE, parent) {}

CString CNewDbDlg::TemplatePath(bool tell) {
    const CString path = tagbench::programFolder() + kTemplateName;
    if (tagbench::fileExists(path)) return path;
    if (tell) showMessage(formatText(IDS_TEMPLATE_MISSING, path.GetString()));
    return CString();
}

BOOL CNewDbDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strTemplate = TemplatePath(false);
    m_location.Initialize(IDC_LOCATION, this);
    std::error_code error;
    SetDlgItemText(IDC_LOCATION, std::filesystem::current_path(error).string().c_str());
    updateOk();
    return TRUE;
}

void CNewDbDlg::updateOk() {
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, !controlText(m_hWnd, IDC_DATABASE_NAME).IsEmpty());
}

BOOL CNewDbDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL result = CDialog::OnCommand(wParam, lParam);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) updateOk();
    return result;
}

void CNewDbDlg::OnOK() {
    CString name = controlText(m_hWnd, IDC_DATABASE_NAME);
    const CString folder = controlText(m_hWnd, IDC_LOCATION);
    const int dot = name.Find('.');
    if (dot < 0) {
        name += ".mdb";
    } else {
        CString extension = name.Mid(dot);
        extension.MakeLower();
        if (extension != ".mdb") {
            showMessage(loadText(IDS_INVALID_EXTENSION));
            showMessage(loadText(IDS_ENTER_VALID_NAME));
            return;
        }
    }
    if (!win32::isFolder(folder.GetString())) {
        if (showMessage(formatText(IDS_CREATE_FOLDER, folder.GetString()), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        std::error_code error;
        std::filesystem::create_directories(win32::resolvePath(folder.GetString()), error);
        if (!win32::isFolder(folder.GetString())) {
            showMessage(formatText(IDS_FOLDER_NOT_CREATED, folder.GetString()));
            return;
        }
    }
    CString path = folder;
    if (path.IsEmpty() || (path.Right(1) != "\\" && path.Right(1) != "/")) path += "\\";
    path += name;
    const std::string target = win32::resolvePath(path.GetString());
    if (tagbench::fileExists(path) &&
        showMessage(loadText(IDS_OVERWRITE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::string from = m_strTemplate.IsEmpty() ? std::string() : win32::resolvePath(m_strTemplate.GetString());
    if (from.empty() || !win32::copyFileContents(from, target)) {
        showMessage(loadText(IDS_CREATE_FAILED));
        return;
    }
    m_strPath = target.c_str();
    EndDialog(IDOK);
}

// ------------------------------------------------------ CNewDictionaryDlg

// ---------------------------------------------------------- CDriverModelChoice

CDriverModelChoice::CDriverModelChoice(MDCDicItem* record, const CString& presetDriver, int presetModel)
    : m_nPresetModel(presetModel), m_strPresetDriver(presetDriver), m_pRecord(record) {}

CDriverModelChoice::~CDriverModelChoice() = default;

void CDriverModelChoice::Attach(CWnd* dialog, int driverListId, int modelId) {
    m_pDialog = dialog;
    m_models.Attach(::GetDlgItem(dialog->m_hWnd, modelId));
    m_pDrivers = std::make_unique<CPlcInfoList>(CPlcInfoList::GetApplicationRegistryKey().GetString());
    m_pDrivers->Load(FALSE);
    m_pDriverList = std::make_unique<CPlcListCtl>();
    m_pDriverList->SubclassDlgItem(driverListId, dialog);
    m_pDriverList->HideNoTagControllers(true);
    m_pDriverList->UpdateDriverList(m_pDrivers.get());
    if (m_pDriverList->GetItemCount() > 0) m_pDriverList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(m_pDriverList->m_hWnd);
    if (!m_strPresetDriver.IsEmpty()) m_pDriverList->SetSelectedDriverDll(m_strPresetDriver);
    OnDriverChanged();
}

void CDriverModelChoice::OnDriverChanged() {
    m_pSelected = m_pDriverList != nullptr ? m_pDriverList->GetSelectedDriver() : nullptr;
    if (m_pSelected != nullptr && m_pSelected->GetDLLName().Compare(m_pRecord->m_strDllName) != 0) {
        m_pRecord->m_strDriver = m_pSelected->GetName();
        m_pRecord->m_strDllName = m_pSelected->GetDLLName();
        // A plug-in of the program folder, by its plain file name.
        m_plcMgr.LoadDriver(m_pSelected->GetDLLName());
        fillModels();
    }
}

void CDriverModelChoice::fillModels() {
    if (!m_plcMgr.HasValidDriver()) {
        m_models.ResetContent();
        return;
    }
    // Without a setup the driver lists all its models, not the setup's one.
    const long sizes = m_plcMgr.GetModelIDandNameArraysDirect(nullptr, nullptr, nullptr);
    const int count = static_cast<int>(sizes & 0xFFFF);
    const std::size_t bytes = static_cast<std::size_t>((sizes >> 16) & 0xFFFF);
    if (count <= 0) return;
    std::vector<int> ids(static_cast<std::size_t>(count), 0);
    // One spare zero: the names are read no further than the buffer.
    std::vector<char> names(bytes + 1, '\0');
    m_plcMgr.GetModelIDandNameArraysDirect(nullptr, ids.data(), names.data());
    names.back() = '\0';
    m_pDialog->SendMessage(WM_SETREDRAW, FALSE);
    m_models.ResetContent();
    CString preset;
    std::size_t at = 0;
    for (int i = 0; i < count && at < bytes; ++i) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const int index = m_models.AddString(name.c_str());
        m_models.SetItemData(index, static_cast<DWORD_PTR>(ids[static_cast<std::size_t>(i)]));
        if (ids[static_cast<std::size_t>(i)] == m_nPresetModel) preset = name.c_str();
    }
    if (m_models.GetCount() > 0) {
        m_models.SetCurSel(0);
        if (!preset.IsEmpty()) {
            const int found = static_cast<int>(m_models.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                   reinterpret_cast<LPARAM>(preset.GetString())));
            if (found >= 0) m_models.SetCurSel(found);
        }
        OnModelChanged();
    }
    m_pDialog->SendMessage(WM_SETREDRAW, TRUE);
    m_pDialog->Invalidate();
}

void CDriverModelChoice::OnModelChanged() {
    const int index = m_models.GetCurSel();
    if (index < 0) return;
    char text[260] = "";
    m_models.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    m_pRecord->m_strModel = text;
    m_pRecord->m_nModelNumber = static_cast<short>(m_models.GetItemData(index));
}

void CDriverModelChoice::Refresh() {
    const CString remembered = m_pSelected != nullptr ? m_pSelected->GetName() : CString();
    if (!m_pDrivers->Load(TRUE)) return;
    m_pDialog->SendMessage(WM_SETREDRAW, FALSE);
    m_pDriverList->UpdateDriverList(m_pDrivers.get());
    m_pDriverList->SetSelectedDriver(remembered);
    m_pDialog->SendMessage(WM_SETREDRAW, TRUE);
    m_pSelected = m_pDriverList->GetSelectedDriver();
}

bool CDriverModelChoice::IsDriverSelectionChange(LPARAM lParam, int driverListId) const {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || static_cast<int>(header->idFrom) != driverListId || header->code != LVN_ITEMCHANGED) return false;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    return (change->uNewState & LVIS_SELECTED) != 0 || (change->uOldState & LVIS_SELECTED) != 0;
}

// ---------------------------------------------------------- CNewDictionaryDlg

CNewDictionaryDlg::CNewDictionaryDlg(MDCDicItem* record, const CString& driverFile, int model,
                                     const CString& dictionary, CWnd* parent)
    : TDialogEx<CDialog>(IDD_NEW_DICTIONARY, parent),
      m_choice(record, driverFile, model),
      m_strPresetName(dictionary),
      m_pRecord(record) {}

CNewDictionaryDlg::~CNewDictionaryDlg() = default;

BOOL CNewDictionaryDlg::OnInitDialog() {
    TDialogEx<CDialog>::OnInitDialog();
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_DICTIONARY_NAME), EM_LIMITTEXT, kDictionaryNameLimit, 0);
    m_choice.Attach(this, IDC_CONTROLLER_DRIVER, IDC_DRIVER_MODEL);
    if (!m_strPresetName.IsEmpty()) {
        const HWND edit = ::GetDlgItem(m_hWnd, IDC_DICTIONARY_NAME);
        ::SetWindowText(edit, m_strPresetName.GetString());
        m_strName = m_strPresetName;
        m_pRecord->m_strDictionary = m_strName;
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
    }
    updateOk();
    return FALSE;
}

void CNewDictionaryDlg::updateOk() {
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK))
        ::EnableWindow(ok, m_choice.GetSelected() != nullptr && !m_pRecord->m_strDictionary.IsEmpty() &&
                               m_choice.GetPlcMgr().HasValidDriver());
}

BOOL CNewDictionaryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_DRIVER_MODEL && code == CBN_SELCHANGE) m_choice.OnModelChanged();
    else if (id == IDC_DICTIONARY_NAME && code == EN_CHANGE) {
        m_strName = controlText(m_hWnd, IDC_DICTIONARY_NAME);
        m_pRecord->m_strDictionary = m_strName;
    } else if (id == IDC_REFRESH && code == BN_CLICKED) {
        m_choice.Refresh();
        updateOk();
        return TRUE;
    }
    const BOOL result = TDialogEx<CDialog>::OnCommand(wParam, lParam);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) updateOk();
    return result;
}

BOOL CNewDictionaryDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (m_choice.IsDriverSelectionChange(lParam, IDC_CONTROLLER_DRIVER)) {
        m_choice.OnDriverChanged();
        updateOk();
    }
    return TDialogEx<CDialog>::OnNotify(wParam, lParam, result);
}

void CNewDictionaryDlg::OnOK() {
    if (g_pDbMgr == nullptr || !g_pDbMgr->OnAddDictionarySet(m_pRecord)) return;
    EndDialog(IDOK);
}

BOOL CNewDictionaryDlg::OnControlHelp(CWnd* control) {
    static const DWORD table[] = {IDC_DRIVER_MODEL, 458763, IDC_DICTIONARY_NAME, 458759, IDC_CONTROLLER_DRIVER,
                                  458758,           IDC_REFRESH, 458761, 0, 0};
    CMainFrame* frame = TagBenchMainFrame();
    return frame != nullptr && frame->PopupHelp(control, table);
}

// ------------------------------------------------------------- CColorPage

namespace {

// The controls of the four colours, in the order of the page's colour values.
constexpr int kColourControls[4] = {IDC_ALTERNATE_TEXT, IDC_ALTERNATE_BACKGROUND, IDC_TEXT_COLOR, IDC_BACKGROUND_COLOR};

// The colours a grid colour is picked from.
const ColourTableEntry kGridColours[] = {
    {RGB(0, 0, 0), "Black"},          {RGB(128, 0, 0), "Dark Red"},     {RGB(0, 128, 0), "Dark Green"},
    {RGB(128, 128, 0), "Olive"},      {RGB(0, 0, 128), "Dark Blue"},    {RGB(128, 0, 128), "Purple"},
    {RGB(0, 128, 128), "Teal"},       {RGB(192, 192, 192), "Silver"},   {RGB(128, 128, 128), "Grey"},
    {RGB(255, 0, 0), "Red"},          {RGB(0, 255, 0), "Green"},        {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 0, 255), "Blue"},         {RGB(255, 0, 255), "Magenta"},    {RGB(0, 255, 255), "Cyan"},
    {RGB(255, 255, 255), "White"},    {RGB(255, 255, 225), "Pale Yellow"}, {RGB(225, 240, 255), "Pale Blue"},
    {RGB(230, 255, 230), "Pale Green"}, {RGB(240, 240, 240), "Light Grey"},
};

}  // namespace

CColorPage::CColorPage(BOOL alternateRows) : TDialogEx<CPropertyPage>(IDD_COLOR_PAGE), m_bAlternateRows(alternateRows) {}

CColorPage::~CColorPage() = default;

CColourPicker* CColorPage::GetPicker(int id) const {
    for (std::size_t i = 0; i < 4; ++i)
        if (kColourControls[i] == id) return m_pickers[i].get();
    return nullptr;
}

BOOL CColorPage::OnInitDialog() {
    TDialogEx<CPropertyPage>::OnInitDialog();
    const COLORREF colours[4] = {m_crAltText, m_crAltBack, m_crText, m_crBack};
    for (std::size_t i = 0; i < 4; ++i) {
        // The picker takes the place and the id of the template's button.
        const HWND button = ::GetDlgItem(m_hWnd, kColourControls[i]);
        CRect place(0, 0, 60, 20);
        if (button != nullptr) {
            ::GetWindowRect(button, &place);
            ScreenToClient(&place);
            ::DestroyWindow(button);
        }
        m_pickers[i] = std::make_unique<CColourPicker>();
        m_pickers[i]->Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, place, this, kColourControls[i]);
        m_pickers[i]->SetColours(kGridColours, static_cast<int>(std::size(kGridColours)));
        m_pickers[i]->SetColour(colours[i]);
    }
    CheckDlgButton(IDC_ALTERNATE_ROWS, m_bAlternateRows ? BST_CHECKED : BST_UNCHECKED);
    enableAlternate();
    return TRUE;
}

void CColorPage::enableAlternate() {
    for (int id : {IDC_ALTERNATE_BACKGROUND, IDC_ALTERNATE_TEXT})
        if (HWND picker = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(picker, m_bAlternateRows);
}

BOOL CColorPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_ALTERNATE_ROWS && HIWORD(wParam) == BN_CLICKED) {
        m_bAlternateRows = IsDlgButtonChecked(IDC_ALTERNATE_ROWS) == BST_CHECKED;
        enableAlternate();
        return TRUE;
    }
    return TDialogEx<CPropertyPage>::OnCommand(wParam, lParam);
}

BOOL CColorPage::OnKillActive() {
    if (m_pickers[3]) m_crBack = m_pickers[3]->GetColour();
    if (m_pickers[2]) m_crText = m_pickers[2]->GetColour();
    if (IsDlgButtonChecked(IDC_ALTERNATE_ROWS) == BST_CHECKED) {
        if (m_pickers[1]) m_crAltBack = m_pickers[1]->GetColour();
        if (m_pickers[0]) m_crAltText = m_pickers[0]->GetColour();
    }
    return TDialogEx<CPropertyPage>::OnKillActive();
}

BOOL CColorPage::OnControlHelp(CWnd* control) {
    static const DWORD table[] = {IDC_BACKGROUND_COLOR,     458755, IDC_TEXT_COLOR,     458756,
                                  IDC_ALTERNATE_BACKGROUND, 458760, IDC_ALTERNATE_TEXT, 458762,
                                  IDC_ALTERNATE_ROWS,       458757, 0,                  0};
    CMainFrame* frame = TagBenchMainFrame();
    return frame != nullptr && frame->PopupHelp(control, table);
}

// ------------------------------------------------------------ CCommentDlg

CCommentDlg::CCommentDlg(CWnd* parent) : CDialog(IDD_COMMENT, parent) {}

BOOL CCommentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_COMMENT));
    return FALSE;
}

void CCommentDlg::DoDataExchange(CDataExchange* exchange) { DDX_Text(exchange, IDC_COMMENT, m_strComment); }

// ------------------------------------------------------------ CTagNameInp

CTagNameInp::CTagNameInp(CWnd* parent) : CDialog(IDD_TAG_NAME_INPUT, parent) {}

BOOL CTagNameInp::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetDlgItemText(m_hWnd, IDC_NAME_WARNING, tagbench::loadText(IDS_NAME_WARNING).GetString());
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, IDC_NAME_SAMPLE, text, sizeof text);
    m_strSampleTemplate = text;
    updateSample();
    return TRUE;
}

void CTagNameInp::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, IDC_NAME_PREFIX, m_strPrefix);
    DDX_Text(exchange, IDC_NAME_START, m_nStart);
    DDV_MinMaxUInt(exchange, m_nStart, 1, 1000);
}

void CTagNameInp::updateSample() {
    char prefix[256] = {}, number[32] = {};
    ::GetDlgItemText(m_hWnd, IDC_NAME_PREFIX, prefix, sizeof prefix);
    ::GetDlgItemText(m_hWnd, IDC_NAME_START, number, sizeof number);
    ::SetDlgItemText(m_hWnd, IDC_NAME_SAMPLE, (m_strSampleTemplate + prefix + number).GetString());
}

BOOL CTagNameInp::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE && (LOWORD(wParam) == IDC_NAME_PREFIX || LOWORD(wParam) == IDC_NAME_START)) {
        if (!m_strSampleTemplate.IsEmpty()) updateSample();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------- COptionsSheet

COptionsSheet::COptionsSheet(UINT captionId, CWnd* parent, CPropertyPage* first) : CPropertySheet(captionId, parent) {
    if (first != nullptr) AddPage(first);
}

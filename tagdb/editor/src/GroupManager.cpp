#include "tagbench/GroupManager.h"

#include <cstring>
#include <map>

#include "mdb/MDCDbMgr.h"
#include "mec/CTabCtrlEx.h"
#include "mec/MECPlcDriver.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/TagBenchFrame.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagBenchDoc.h"
#include "win32/memory.h"
#include "win32/path.h"

IMPLEMENT_DYNCREATE(CGroupManager, MDCGroupMgr)

namespace {

// Where the driver's dialog sits on its page.
constexpr int kDriverDialogX = 10;
constexpr int kDriverDialogY = 73;
constexpr WORD kAsciiDisplay = 2;
constexpr UINT kDriverAsciiName = 102;

// The driver's callbacks carry the sheet as a 32-bit value, so the sheets
// that run are known by a number: a value that names none is refused.
std::map<DWORD, CFieldPropertySheet*>& runningSheets() {
    static std::map<DWORD, CFieldPropertySheet*> sheets;
    return sheets;
}

DWORD nextCookie() {
    static DWORD cookie = 0;
    if (++cookie == 0) ++cookie;
    return cookie;
}

CFieldPropertySheet* sheetOf(DWORD cookie) {
    const auto found = runningSheets().find(cookie);
    return found == runningSheets().end() ? nullptr : found->second;
}

CString windowTitleOf(CGroupManager& manager, const CString& group) {
    return manager.GetDatabasePath() + " : " + manager.GetDictionary() + " : " + group;
}

}  // namespace

// ---------------------------------------------------------------- CPlcMgr

int CPlcMgr::EditAddress(uPLCADR* address, CWnd* owner) {
    if (m_pDriver == nullptr) return 0;
    if (!m_pDriver->IsValid()) return 2;
    std::memcpy(&m_pFieldRec->address, address, sizeof(uPLCADR));
    m_pFieldRec->display.displayType = IsASCIIDataFormat(address) != 0 ? kAsciiDisplay : 0;
    CFieldPropertySheet sheet(m_pDeField, m_pDriver, IDS_FIELD_PROPERTIES, owner != nullptr ? owner : AfxGetMainWnd());
    sheet.AttachControllerPage();
    const INT_PTR result = sheet.DoModal();
    if (result == 1) std::memcpy(address, &m_pFieldRec->address, sizeof(uPLCADR));
    else if (result == -1) tagbench::showMessage(tagbench::loadText(IDS_DRIVER_PAGE_FAILED), MB_OK | MB_ICONEXCLAMATION);
    return static_cast<int>(result);
}

// ---------------------------------------------------------- CGroupManager

bool CGroupManager::InitWithDriver(const CString& dictionary, const CString& driverFile) {
    // The name comes from the database file: only a plug-in of the program
    // folder, named without a folder, is taken; anything else is missing.
    if (!MDCPlcMgr::IsDriverInstalled(driverFile)) return false;
    m_plcMgr.LoadDriver(driverFile);
    return InitDictionary(g_pDbMgr, dictionary);
}

void CGroupManager::OpenGroup(MDCGroupItem* group) {
    if (group == nullptr) {
        if (m_GroupVector.empty()) return;
        group = m_GroupVector.front();
        if (CMainFrame* frame = TagBenchMainFrame()) frame->GetWorkspace().GetTree()->SelectGroup(this, group);
    }
    CProjTemplate* groups = TagBenchGroupTemplate();
    if (groups == nullptr) return;
    if (groups->OpenGroup(windowTitleOf(*this, group->m_strGroup), this, group->m_lGroupId) == nullptr) return;
    group->m_nUserValue = 1;
    if (CMainFrame* frame = TagBenchMainFrame()) frame->GetWorkspace().GetTree()->Repaint();
}

void CGroupManager::CloseGroup(MDCGroupItem* group) {
    if (group == nullptr) return;
    if (CProjTemplate* groups = TagBenchGroupTemplate()) groups->CloseGroup(group->m_lGroupId);
}

void CGroupManager::CloseAllGroups() {
    // Closing a window clears its group's open flag through the list.
    const MDCGroupVector groups = m_GroupVector;
    for (MDCGroupItem* group : groups) CloseGroup(group);
    RemoveGroupItems();
}

bool CGroupManager::RenameDictionary(const CString& newName) {
    if (m_pDbMgr == nullptr || !m_pDbMgr->RenameDictionary(m_strDictionary, newName, 1)) return false;
    m_strDictionary = newName;
    for (MDCGroupItem* group : m_GroupVector) group->m_strDictionary = newName;
    return true;
}

void CGroupManager::SetGroupOpen(LONG groupId, BOOL open) {
    for (MDCGroupItem* group : m_GroupVector) {
        if (group->m_lGroupId != groupId) continue;
        group->m_nUserValue = open ? 1 : 0;
        break;
    }
    if (CMainFrame* frame = TagBenchMainFrame()) frame->GetWorkspace().GetTree()->Repaint();
}

// ----------------------------------------------------- CFieldPropertyPage

BOOL CFieldPropertyPage::OnInitDialog() {
    const BOOL result = TDialogEx<CPropertyPage>::OnInitDialog();
    CreateControls();
    return result;
}

BOOL CFieldPropertyPage::OnSetActive() {
    Activate();
    return TDialogEx<CPropertyPage>::OnSetActive();
}

LRESULT CFieldPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto* sheet = dynamic_cast<CFieldPropertySheet*>(GetSheet());
    if (sheet != nullptr && sheet->GetMessageHook() != nullptr)
        CallWindowProc(sheet->GetMessageHook(), m_hWnd, message, wParam, lParam);
    return TDialogEx<CPropertyPage>::WindowProc(message, wParam, lParam);
}

// -------------------------------------------------------- CFieldDriverPpg

CFieldDriverPpg::CFieldDriverPpg(_tagDEFIELD* context, CFieldPropertySheet* sheet, HINSTANCE module,
                                 LPCSTR templateName, DLGPROC procedure, LPARAM parameter)
    : CFieldPropertyPage(IDD_FIELD_DRIVER_PAGE, context),
      m_pSheet(sheet),
      m_hModule(module),
      m_strTemplate(templateName != nullptr ? templateName : ""),
      m_pProcedure(procedure),
      m_lParameter(parameter) {}

CFieldDriverPpg::~CFieldDriverPpg() {
    if (m_hDriverDialog != nullptr && IsWindow(m_hDriverDialog)) ::DestroyWindow(m_hDriverDialog);
}

void CFieldDriverPpg::CreateControls() {
    m_hDriverDialog = CreateDialogParam(m_hModule, m_strTemplate.GetString(), m_hWnd, m_pProcedure, m_lParameter);
    if (m_hDriverDialog == nullptr) return;
    const HWND formats = ::GetDlgItem(m_hWnd, IDC_PREFERRED_FORMAT);
    ::SendMessage(formats, CB_RESETCONTENT, 0, 0);
    const LRESULT numeric = ::SendMessage(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NUMERIC"));
    ::SendMessage(formats, CB_SETITEMDATA, numeric, 0);
    tagFIELDREC* field = win32::resolveAs<tagFIELDREC>(m_pContext->field);
    MECPlcDriver* driver = m_pSheet->GetDriver();
    if (field != nullptr && driver != nullptr &&
        driver->IsFormatSupported(&m_pContext->nodeSetup, kAsciiDisplay, &field->address, kAsciiDisplay, 0)) {
        char name[260] = "";
        LoadString(m_hModule, kDriverAsciiName, name, sizeof name);
        const LRESULT ascii = ::SendMessage(formats, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(name));
        ::SendMessage(formats, CB_SETITEMDATA, ascii, kAsciiDisplay);
    }
    LRESULT selected = 0;
    const LRESULT count = ::SendMessage(formats, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (field != nullptr && ::SendMessage(formats, CB_GETITEMDATA, i, 0) == field->display.displayType) {
            selected = i;
            break;
        }
    ::SendMessage(formats, CB_SETCURSEL, selected, 0);
    ::SetWindowPos(m_hDriverDialog, nullptr, kDriverDialogX, kDriverDialogY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(m_hDriverDialog, SW_SHOW);
}

void CFieldDriverPpg::Activate() {
    if (m_hDriverDialog != nullptr && m_pSheet->GetDriver() != nullptr)
        m_pSheet->GetDriver()->InitFieldControls(m_hDriverDialog, m_pContext, 0);
}

BOOL CFieldDriverPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PREFERRED_FORMAT && HIWORD(wParam) == CBN_SELCHANGE) {
        const HWND combo = ::GetDlgItem(m_hWnd, IDC_PREFERRED_FORMAT);
        const LRESULT index = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
        tagFIELDREC* field = win32::resolveAs<tagFIELDREC>(m_pContext->field);
        if (index >= 0 && field != nullptr) {
            field->display.displayType = static_cast<BYTE>(::SendMessage(combo, CB_GETITEMDATA, index, 0));
            Activate();
        }
        return TRUE;
    }
    if (LOWORD(wParam) == IDHELP && m_hDriverDialog != nullptr && m_pProcedure != nullptr) {
        m_pProcedure(m_hDriverDialog, WM_COMMAND, IDHELP, 0);
        return TRUE;
    }
    return CFieldPropertyPage::OnCommand(wParam, lParam);
}

BOOL CFieldDriverPpg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (m_hDriverDialog != nullptr && m_pProcedure != nullptr) m_pProcedure(m_hDriverDialog, WM_NOTIFY, wParam, lParam);
    return CFieldPropertyPage::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------- CFieldPropertySheet

CFieldPropertySheet::CFieldPropertySheet(_tagDEFIELD* context, MECPlcDriver* driver, UINT captionId, CWnd* parent)
    : CPropertySheet(captionId, parent), m_pContext(context), m_pDriver(driver), m_dwCookie(nextCookie()) {
    runningSheets()[m_dwCookie] = this;
}

CFieldPropertySheet::~CFieldPropertySheet() {
    runningSheets().erase(m_dwCookie);
    delete m_pDriverPage;
    delete m_pTabs;
}

int CFieldPropertySheet::AttachControllerPage() {
    if (m_pDriver == nullptr) return 0;
    return m_pDriver->AttachPLCFieldDialog(m_pContext, reinterpret_cast<mec::PageCreationProc>(&CreatePageCallback),
                                           reinterpret_cast<mec::FieldDialogProc>(&NotifyCallback), m_dwCookie);
}

int CFieldPropertySheet::CreatePageCallback(HINSTANCE module, LPCSTR templateName, HWND, DLGPROC procedure,
                                            LPARAM parameter, DWORD userData) {
    CFieldPropertySheet* sheet = sheetOf(userData);
    if (sheet == nullptr || sheet->m_pDriverPage != nullptr) return 0;
    sheet->m_pDriverPage = new CFieldDriverPpg(sheet->m_pContext, sheet, module, templateName, procedure, parameter);
    sheet->AddPage(sheet->m_pDriverPage);
    return 1;
}

int CFieldPropertySheet::NotifyCallback(int code, LONG_PTR value, DWORD userData) {
    CFieldPropertySheet* sheet = sheetOf(userData);
    if (sheet == nullptr) return 0;
    if (code == 1) sheet->m_pMessageHook = reinterpret_cast<WNDPROC>(value);
    return 1;
}

INT_PTR CFieldPropertySheet::DoModal() {
    // The context must be the layout this editor fills; the page then works
    // on the context's own copy of the controller setup.
    if (m_pContext == nullptr || m_pContext->version != kDeFieldVersion) {
        tagbench::showMessage(tagbench::loadText(IDS_INVALID_DRIVER), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    if (const auto* setup = win32::resolveAs<uPLCSETUP>(m_pContext->plcSetup))
        std::memcpy(&m_pContext->nodeSetup, setup, sizeof(uPLCSETUP));
    const INT_PTR result = CPropertySheet::DoModal();
    if (result == IDOK) return 1;
    if (result == IDCANCEL) return 0;
    return -1;
}

BOOL CFieldPropertySheet::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->ShowWindow(SW_HIDE);
    if (CWnd* help = GetDlgItem(IDHELP)) help->ShowWindow(SW_SHOW);
    m_pTabs = new CTabCtrlEx;
    m_pTabs->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    if (m_pDriverPage != nullptr) m_pTabs->EnableTab(GetPageIndex(m_pDriverPage), TRUE);
    return result;
}

BOOL CFieldPropertySheet::PreTranslateMessage(MSG* message) {
    if (m_pTabs != nullptr && m_pTabs->m_hWnd != nullptr && m_pTabs->TranslatePropSheetMsg(message)) return TRUE;
    return CPropertySheet::PreTranslateMessage(message);
}

void CFieldPropertySheet::OnHelp() {
    if (m_pDriverPage != nullptr && m_pDriverPage->GetDriverDialog() != nullptr)
        ::SendMessage(m_pDriverPage->GetDriverDialog(), WM_COMMAND, ID_HELP, 0);
}

LRESULT CFieldPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDHELP || LOWORD(wParam) == ID_HELP)) {
        OnHelp();
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

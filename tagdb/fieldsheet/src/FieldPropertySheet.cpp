#include "fieldsheet/FieldPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "FieldSheetModule.h"
#include "NetworkFolder.h"
#include "fieldsheet/PavMsg.h"
#include "fieldsheet/TagDriverPpg.h"
#include "mec/MECPlcDriver.h"
#include "fieldsheet/resource.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CFieldPropertyPage, CPropertyPageExt)
IMPLEMENT_DYNAMIC(CFieldDriverPpg, CFieldPropertyPage)
IMPLEMENT_DYNAMIC(CFieldPropertySheet, CPropertySheetExt)

namespace {

// The plug-in's callbacks carry the sheet as a 32-bit number, so the sheets
// alive are known by number: a number that names none is refused.
std::map<DWORD, CFieldPropertySheet*>& liveSheets() {
    static std::map<DWORD, CFieldPropertySheet*> sheets;
    return sheets;
}

DWORD nextSheetNumber() {
    static DWORD number = 0;
    do ++number;
    while (number == 0 || liveSheets().count(number) != 0);
    return number;
}

CFieldPropertySheet* sheetOf(DWORD number) {
    const auto found = liveSheets().find(number);
    return found == liveSheets().end() ? nullptr : found->second;
}

constexpr BYTE kSystemVariable = 1;
constexpr DWORD kRemoteNodeFlag = 1u << 23;
constexpr WORD kAsciiFormat = 2;
constexpr UINT kPluginAsciiName = 102;
constexpr UINT kNextLanguage = 32770;
constexpr UINT kSelectLanguage = 32822;
// Bits of a plug-in control's user data: 26 never touched, 30 its
// remembered enabled state.
constexpr LONG_PTR kKeepAlone = LONG_PTR{1} << 26;
constexpr LONG_PTR kWasEnabled = LONG_PTR{1} << 30;
constexpr int kMaxDriverControls = 50;
constexpr int kDriverDialogX = 4;
constexpr int kDriverDialogY = 10;
// Sheet header flag: a Help button; window style: no context-help button.
constexpr DWORD kSheetHasHelp = 0x00000200;
constexpr DWORD kExContextHelp = 0x00000400;

bool networkSetup(const uPLCSETUP& setup) {
    const auto& node = reinterpret_cast<const sNETNODEREC&>(setup);
    return (node.flags & 1) != 0 && node.childCount != 0 && node.children != 0;
}

}  // namespace

// ------------------------------------------------------- CFieldPropertyPage

CFieldPropertyPage::CFieldPropertyPage(UINT templateId, _tagDEFIELD* context)
    : CPropertyPageExt(templateId, 0), m_pContext(context) {}

CFieldPropertySheet* CFieldPropertyPage::GetFieldSheet() const {
    CPropertySheet* sheet = GetSheet();
    return sheet != nullptr && sheet->IsKindOf(RUNTIME_CLASS(CFieldPropertySheet))
               ? static_cast<CFieldPropertySheet*>(sheet)
               : nullptr;
}

tagFIELDREC* CFieldPropertyPage::GetRecord() const {
    return m_pContext != nullptr ? win32::resolveAs<tagFIELDREC>(m_pContext->field) : nullptr;
}

BOOL CFieldPropertyPage::OnInitDialog() {
    const BOOL result = CPropertyPageExt::OnInitDialog();
    OnInitPage();
    return result;
}

BOOL CFieldPropertyPage::OnSetActive() {
    OnActivatePage();
    return CPropertyPageExt::OnSetActive();
}

LRESULT CFieldPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CFieldPropertySheet* sheet = GetFieldSheet()) {
        if (WNDPROC hook = sheet->GetHook(GetPageType())) ::CallWindowProc(hook, m_hWnd, message, wParam, lParam);
    }
    return CPropertyPageExt::WindowProc(message, wParam, lParam);
}

BOOL CFieldPropertyPage::PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN && message->wParam == 'L' && GetKeyState(VK_CONTROL) < 0) {
        const CFieldPropertySheet* sheet = GetFieldSheet();
        const HWND main = sheet != nullptr ? sheet->Services().MainWindow()
                                           : fieldsheet::DefaultFieldSheetServices().MainWindow();
        if (main != nullptr)
            ::SendMessage(main, WM_COMMAND, GetKeyState(VK_SHIFT) < 0 ? kNextLanguage : kSelectLanguage, 0);
        return TRUE;
    }
    return CPropertyPageExt::PreTranslateMessage(message);
}

// ---------------------------------------------------------- CFieldDriverPpg

CFieldDriverPpg::CFieldDriverPpg(_tagDEFIELD* context, MECPlcDriver* driver, BOOL showSigned)
    : CFieldDriverPpg(IDD_FIELD_DRIVER_PAGE, context, driver, showSigned) {}

CFieldDriverPpg::CFieldDriverPpg(UINT templateId, _tagDEFIELD* context, MECPlcDriver* driver, BOOL showSigned)
    : CFieldPropertyPage(templateId, context), m_pDriver(driver), m_bShowSigned(showSigned) {
    AddHelpFlag();
}

CFieldDriverPpg::~CFieldDriverPpg() {
    if (m_hDriverDialog != nullptr && ::IsWindow(m_hDriverDialog)) ::DestroyWindow(m_hDriverDialog);
}

void CFieldDriverPpg::SetDriverDialogTemplate(HINSTANCE module, LPCSTR templateName, DLGPROC procedure,
                                              LPARAM parameter) {
    m_hDriverModule = module;
    m_bTemplateByNumber = IS_INTRESOURCE(templateName);
    m_strDriverTemplate = m_bTemplateByNumber
                              ? CString(std::to_string(reinterpret_cast<ULONG_PTR>(templateName)).c_str())
                              : CString(templateName != nullptr ? templateName : "");
    m_pDriverProc = procedure;
    m_lDriverParam = parameter;
}

void CFieldDriverPpg::DestroyDriverDialog(BOOL repaint) {
    if (m_hDriverDialog != nullptr && ::IsWindow(m_hDriverDialog)) ::DestroyWindow(m_hDriverDialog);
    m_hDriverDialog = nullptr;
    if (repaint && m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CFieldDriverPpg::CreateDriverDialog() {
    DestroyDriverDialog(FALSE);
    if (m_pDriverProc == nullptr || m_hWnd == nullptr) return false;
    const LPCSTR name = m_bTemplateByNumber
                            ? MAKEINTRESOURCE(static_cast<WORD>(std::strtoul(m_strDriverTemplate.GetString(), nullptr, 10)))
                            : m_strDriverTemplate.GetString();
    m_hDriverDialog = ::CreateDialogParam(m_hDriverModule, name, m_hWnd, m_pDriverProc, m_lDriverParam);
    if (m_hDriverDialog == nullptr) return false;
    ::SetWindowLong(m_hDriverDialog, GWL_EXSTYLE, ::GetWindowLong(m_hDriverDialog, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    ::SetWindowPos(m_hDriverDialog, nullptr, kDriverDialogX, kDriverDialogY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return true;
}

void CFieldDriverPpg::FillDisplayFormats() {
    tagFIELDREC* record = GetRecord();
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_FIELD_DISPLAY_FORMAT);
    if (record == nullptr || combo == nullptr || (record->indexFlags & fieldsheet::kDisplayFormatChoice) == 0) return;
    if (::SendMessage(combo, CB_GETCOUNT, 0, 0) == 0) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NUMERIC"));
    ::SendMessage(combo, CB_SETITEMDATA, 0, 0);
    if (m_pDriver != nullptr &&
        m_pDriver->IsFormatSupported(&m_pContext->nodeSetup, kAsciiFormat, &record->address, kAsciiFormat, 0)) {
        bool present = false;
        const LRESULT count = ::SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) present = present || ::SendMessage(combo, CB_GETITEMDATA, i, 0) == kAsciiFormat;
        if (!present) {
            char name[256] = {};
            LoadString(m_hDriverModule != nullptr ? m_hDriverModule : m_pDriver->GetHandle(), kPluginAsciiName, name,
                       sizeof name);
            const LRESULT item = ::SendMessage(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(name));
            ::SendMessage(combo, CB_SETITEMDATA, item, kAsciiFormat);
        }
    }
    SelectDisplayFormat();
}

void CFieldDriverPpg::SelectDisplayFormat() {
    tagFIELDREC* record = GetRecord();
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_FIELD_DISPLAY_FORMAT);
    if (record == nullptr || combo == nullptr) return;
    const LRESULT count = ::SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (::SendMessage(combo, CB_GETITEMDATA, i, 0) == record->display.displayType) {
            ::SendMessage(combo, CB_SETCURSEL, i, 0);
            return;
        }
}

void CFieldDriverPpg::OnInitPage() {
    tagFIELDREC* record = GetRecord();
    DestroyDriverDialog(FALSE);
    FillDisplayFormats();
    UpdateSignControls();
    const bool choice = record != nullptr && (record->indexFlags & fieldsheet::kDisplayFormatChoice) != 0 &&
                        (record->display.displayType == 0 || record->display.displayType == kAsciiFormat);
    for (int id : {IDC_FIELD_DISPLAY_FORMAT_FRAME, IDC_FIELD_DISPLAY_FORMAT, IDC_FIELD_DISPLAY_FORMAT_LABEL})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, choice ? SW_SHOW : SW_HIDE);
    // A plug-in that attached no dialog leaves the page to its own controls.
    if (!CreateDriverDialog()) return;
    if (m_pDriver != nullptr) m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
    SelectDisplayFormat();
    RememberDriverControls();
    ::ShowWindow(m_hDriverDialog, SW_SHOW);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFieldDriverPpg::RecreateDriverDialog() { OnInitPage(); }

void CFieldDriverPpg::OnActivatePage() {
    if (m_pDriver != nullptr && m_hDriverDialog != nullptr) m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
    UpdateSignControls();
}

BOOL CFieldDriverPpg::OnSetActive() {
    if (m_pDriver != nullptr && m_hDriverDialog != nullptr) {
        m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
        RememberDriverControls();
    }
    return CFieldPropertyPage::OnSetActive();
}

BOOL CFieldDriverPpg::OnKillActive() {
    if (m_pDriver != nullptr && m_pDriver->IsValid() && !m_pDriver->CanCloseDialog(m_pContext)) {
        ::MessageBox(m_hWnd, fieldsheet::OwnString(IDS_FIELD_ENTER_VARIABLE).GetString(), nullptr, MB_OK);
        return FALSE;
    }
    return CFieldPropertyPage::OnKillActive();
}

void CFieldDriverPpg::OnOK() {
    if (m_hDriverDialog != nullptr) ::SendMessage(m_hDriverDialog, WM_COMMAND, IDOK, 0);
    CFieldPropertyPage::OnOK();
}

void CFieldDriverPpg::OnCancel() {
    if (m_hDriverDialog != nullptr) ::SendMessage(m_hDriverDialog, WM_COMMAND, IDCANCEL, 0);
    CFieldPropertyPage::OnCancel();
}

BOOL CFieldDriverPpg::PreTranslateMessage(MSG* message) {
    if (m_hDriverDialog != nullptr && message->hwnd != nullptr &&
        (message->hwnd == m_hDriverDialog || ::IsChild(m_hDriverDialog, message->hwnd)) &&
        message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
        ::IsDialogMessage(m_hDriverDialog, message))
        return TRUE;
    return CFieldPropertyPage::PreTranslateMessage(message);
}

void CFieldDriverPpg::UpdateSignControls() {
    tagFIELDREC* record = GetRecord();
    const bool show = m_bShowSigned && record != nullptr && (record->indexFlags & 1) == 0;
    for (int id : {IDC_FIELD_SIGNED, IDC_FIELD_UNSIGNED, IDC_FIELD_FORMAT_LABEL, IDC_FIELD_FORMAT_LABEL2})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    if (!show) return;
    const BOOL supported =
        m_pDriver != nullptr &&
        m_pDriver->IsSignedUnsignedSupported(&m_pContext->nodeSetup, record->display.displayType, &record->address,
                                             static_cast<WORD>((record->display.flags & kDispBaseMask) >> kDispBaseShift),
                                             0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIELD_SIGNED), supported);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIELD_UNSIGNED), supported);
    ::CheckRadioButton(m_hWnd, IDC_FIELD_SIGNED, IDC_FIELD_UNSIGNED,
                       (record->display.flags & kDispSigned) != 0 ? IDC_FIELD_SIGNED : IDC_FIELD_UNSIGNED);
}

void CFieldDriverPpg::OnSignedUnsigned(bool makeSigned) {
    tagFIELDREC* record = GetRecord();
    if (record == nullptr) return;
    sDISPFORMAT& display = record->display;
    display.flags = static_cast<BYTE>(makeSigned ? display.flags | kDispSigned : display.flags & ~kDispSigned);
    DWORD maximum = display.maximum;
    DWORD minimum = display.minimum;
    if (m_pDriver != nullptr) {
        m_pDriver->ValidateMaxMin(&display, &maximum, &minimum, &record->address, 0, 0);
        if (maximum != display.maximum || minimum != display.minimum)
            m_pDriver->ValidateMaxMin(&display, &maximum, &minimum, &record->address, 1, 0);
    }
    display.maximum = maximum;
    display.minimum = minimum;
    if (m_pDriver != nullptr) m_pDriver->OnSignedUnsigned(record, makeSigned ? 1 : 0);
    if (m_hDriverDialog != nullptr) {
        NMHDR header{m_hWnd, 0, makeSigned ? fieldsheet::kFieldSigned : fieldsheet::kFieldUnsigned};
        ::SendMessage(m_hDriverDialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    }
}

BOOL CFieldDriverPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if ((id == IDC_FIELD_SIGNED || id == IDC_FIELD_UNSIGNED) && code == BN_CLICKED) {
        OnSignedUnsigned(id == IDC_FIELD_SIGNED);
        return TRUE;
    }
    if (id == IDC_FIELD_DISPLAY_FORMAT && code == CBN_SELCHANGE) {
        tagFIELDREC* record = GetRecord();
        const HWND combo = ::GetDlgItem(m_hWnd, IDC_FIELD_DISPLAY_FORMAT);
        const LRESULT index = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
        // The items are data formats (numeric 0, ASCII 2), chosen by the
        // record's data format when the page opens: the choice goes there.
        if (record != nullptr && index >= 0 && (record->indexFlags & fieldsheet::kDisplayFormatChoice) != 0) {
            record->display.displayType = static_cast<BYTE>(::SendMessage(combo, CB_GETITEMDATA, index, 0));
            if (m_pDriver != nullptr && m_hDriverDialog != nullptr)
                m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
        }
        return TRUE;
    }
    return CFieldPropertyPage::OnCommand(wParam, lParam);
}

BOOL CFieldDriverPpg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (m_hDriverDialog != nullptr && m_pDriverProc != nullptr)
        m_pDriverProc(m_hDriverDialog, WM_NOTIFY, wParam, lParam);
    const auto* block = reinterpret_cast<const CPavMsg::Block*>(lParam);
    if (block != nullptr && block->header.code == fieldsheet::kFieldChanged) {
        CFieldMsg relay(block);
        CFieldPropertySheet* sheet = GetFieldSheet();
        relay.SendNotify(m_hWnd, sheet != nullptr ? sheet->m_hWnd : nullptr);
        UpdateSignControls();
        return TRUE;
    }
    return CFieldPropertyPage::OnNotify(wParam, lParam, result);
}

void CFieldDriverPpg::RememberDriverControls() {
    if (m_hDriverDialog == nullptr) return;
    int walked = 0;
    for (HWND child = ::GetWindow(m_hDriverDialog, GW_CHILD); child != nullptr && walked < kMaxDriverControls;
         child = ::GetWindow(child, GW_HWNDNEXT), ++walked) {
        LONG_PTR data = ::GetWindowLongPtr(child, GWLP_USERDATA);
        if ((data & kKeepAlone) != 0) continue;
        data = ::IsWindowEnabled(child) ? (data | kWasEnabled) : (data & ~kWasEnabled);
        ::SetWindowLongPtr(child, GWLP_USERDATA, data);
    }
}

void CFieldDriverPpg::EnableDriverControls(bool enable) {
    if (m_hDriverDialog != nullptr) {
        int walked = 0;
        for (HWND child = ::GetWindow(m_hDriverDialog, GW_CHILD); child != nullptr && walked < kMaxDriverControls;
             child = ::GetWindow(child, GW_HWNDNEXT), ++walked) {
            const LONG_PTR data = ::GetWindowLongPtr(child, GWLP_USERDATA);
            if ((data & kKeepAlone) != 0) continue;
            ::EnableWindow(child, enable && (data & kWasEnabled) != 0);
        }
    }
    if (HWND combo = ::GetDlgItem(m_hWnd, IDC_FIELD_DISPLAY_FORMAT)) ::EnableWindow(combo, enable);
}

// ------------------------------------------------------ CFieldPropertySheet

CFieldPropertySheet::CFieldPropertySheet(_tagDEFIELD* context, MECPlcDriver* driver, UINT captionId, CWnd* parent,
                                         UINT firstPage, fieldsheet::FieldSheetServices* services)
    : CPropertySheetExt(captionId, parent, firstPage), m_pContext(context), m_pDriver(driver) {
    init(services);
}

CFieldPropertySheet::CFieldPropertySheet(_tagDEFIELD* context, MECPlcDriver* driver, LPCSTR caption, CWnd* parent,
                                         UINT firstPage, fieldsheet::FieldSheetServices* services)
    : CPropertySheetExt(caption, parent, firstPage), m_pContext(context), m_pDriver(driver) {
    init(services);
}

void CFieldPropertySheet::init(fieldsheet::FieldSheetServices* services) {
    m_pServices = services != nullptr ? services : &fieldsheet::DefaultFieldSheetServices();
    m_dwNumber = nextSheetNumber();
    liveSheets()[m_dwNumber] = this;
    copyCodes();
}

CFieldPropertySheet::~CFieldPropertySheet() {
    liveSheets().erase(m_dwNumber);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    for (CPropertyPageExt* page : m_ownedPages) delete page;
}

tagFIELDREC* CFieldPropertySheet::GetRecord() const {
    return m_pContext != nullptr ? win32::resolveAs<tagFIELDREC>(m_pContext->field) : nullptr;
}

void CFieldPropertySheet::copyCodes() {
    const tagFIELDREC* record = GetRecord();
    m_wProtocolCode = record != nullptr ? record->address.record.protocolCode : 0;
    m_wNodeCode = record != nullptr ? record->address.record.nodeKey : 0;
    m_bDataFormat = record != nullptr ? record->display.displayType : 0;
}

void CFieldPropertySheet::AddPage(CPropertyPageExt* page) {
    if (page == nullptr) return;
    m_fieldPages.push_back(page);
    CPropertySheetExt::AddPage(page);
}

void CFieldPropertySheet::RemovePage(CPropertyPageExt* page) { RemovePage(GetPageIndex(page)); }

void CFieldPropertySheet::RemovePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (page == nullptr) return;
    m_fieldPages.erase(std::remove(m_fieldPages.begin(), m_fieldPages.end(), page), m_fieldPages.end());
    CPropertySheetExt::RemovePage(index);
}

CFieldDriverPpg* CFieldPropertySheet::AddControllerPage(BOOL useTags, BOOL flags) {
    CFieldDriverPpg* page = nullptr;
    const tagFIELDREC* record = GetRecord();
    if (useTags && m_pServices->UsesTagDictionaries() && record != nullptr && record->usage != kSystemVariable)
        page = makeTagPage(flags);
    if (page == nullptr) page = new CFieldDriverPpg(m_pContext, m_pDriver, flags);
    return attachControllerPage(page);
}

CFieldDriverPpg* CFieldPropertySheet::AddControllerPage() {
    return attachControllerPage(new CFieldDriverPpg(m_pContext, m_pDriver, FALSE));
}

CFieldDriverPpg* CFieldPropertySheet::attachControllerPage(CFieldDriverPpg* page) {
    m_pControllerPage = page;
    AddPage(page);
    if (m_pDriver != nullptr)
        m_pDriver->AttachPLCFieldDialog(m_pContext, reinterpret_cast<mec::PageCreationProc>(&DialogCallback),
                                        reinterpret_cast<mec::FieldDialogProc>(&HookCallback), m_dwNumber);
    if (m_pTabs != nullptr && m_pTabs->m_hWnd != nullptr) m_pTabs->EnableTab(GetPageIndex(page), TRUE);
    OwnPage(page);
    return page;
}

int CFieldPropertySheet::DialogCallback(HINSTANCE module, LPCSTR templateName, HWND, DLGPROC procedure,
                                        LPARAM parameter, DWORD number) {
    CFieldPropertySheet* sheet = sheetOf(number);
    if (sheet == nullptr || sheet->m_pControllerPage == nullptr) return 0;
    sheet->m_pControllerPage->SetDriverDialogTemplate(module, templateName, procedure, parameter);
    return 1;
}

int CFieldPropertySheet::HookCallback(int pageType, LONG_PTR procedure, DWORD number) {
    CFieldPropertySheet* sheet = sheetOf(number);
    if (sheet == nullptr) return 0;
    if (pageType >= 0 && pageType < fieldsheet::kHookCount)
        sheet->m_hooks[static_cast<std::size_t>(pageType)] = reinterpret_cast<WNDPROC>(procedure);
    return 1;
}

WNDPROC CFieldPropertySheet::GetHook(unsigned long pageType) const {
    return pageType < static_cast<unsigned long>(fieldsheet::kHookCount) ? m_hooks[pageType] : nullptr;
}

INT_PTR CFieldPropertySheet::DoModal() {
    m_psh.dwFlags |= PSH_NOAPPLYNOW | kSheetHasHelp;
    const INT_PTR result = CPropertySheetExt::DoModal();
    m_pTabs.reset();
    if (result == IDOK) return 1;
    if (result == IDCANCEL) return 0;
    return result;
}

BOOL CFieldPropertySheet::OnInitDialog() {
    tagFIELDREC* record = GetRecord();
    if (m_pContext != nullptr) {
        m_pContext->kindFlags &= ~kRemoteNodeFlag;
        if (m_pServices->IsRemoteFieldNode(*m_pContext)) m_pContext->kindFlags |= kRemoteNodeFlag;
        const auto* setup = win32::resolveAs<uPLCSETUP>(m_pContext->plcSetup);
        if (setup != nullptr && networkSetup(*setup) && record != nullptr) {
            const auto* tree = reinterpret_cast<const sNETNODEREC*>(setup);
            auto* copy = reinterpret_cast<sNETNODEREC*>(&m_pContext->nodeSetup);
            if (!ExpGetNetNodeData(tree, TRUE, record->address.record.nodeKey, copy) &&
                ExpGetNetNodeData(tree, FALSE, 0, copy))
                record->address.record.nodeKey = copy->nodeId;
        } else if (setup != nullptr) {
            std::memcpy(&m_pContext->nodeSetup, setup, sizeof(uPLCSETUP));
        }
    }
    // The sheet is subclassed once it exists: its caption loses the
    // context-help button here rather than at creation.
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, ::GetWindowLong(m_hWnd, GWL_EXSTYLE) & ~kExContextHelp);
    if (!m_bModeless) ::SetWindowLong(m_hWnd, GWL_STYLE, ::GetWindowLong(m_hWnd, GWL_STYLE) | WS_SYSMENU);
    const BOOL result = CPropertySheetExt::OnInitDialog();
    m_pTabs = std::make_unique<CTabCtrlEx>();
    m_pTabs->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    return result;
}

BOOL CFieldPropertySheet::PreTranslateMessage(MSG* message) {
    if (m_pTabs != nullptr && m_pTabs->m_hWnd != nullptr && m_pTabs->TranslatePropSheetMsg(message)) return TRUE;
    return CPropertySheetExt::PreTranslateMessage(message);
}

void CFieldPropertySheet::ReattachDriverDialog() {
    if (m_pDriver == nullptr || m_pControllerPage == nullptr) return;
    const BOOL attached =
        m_pDriver->AttachPLCFieldDialog(m_pContext, reinterpret_cast<mec::PageCreationProc>(&DialogCallback),
                                        reinterpret_cast<mec::FieldDialogProc>(&HookCallback), m_dwNumber);
    refreshTagPage();
    if (m_pControllerPage->m_hWnd == nullptr) return;
    if (attached && m_pControllerPage->HasDriverDialogTemplate()) m_pControllerPage->RecreateDriverDialog();
    else m_pControllerPage->DestroyDriverDialog(TRUE);
}

void CFieldPropertySheet::SendToDescendants(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == nullptr) return;
    // Children first collected: a receiver may re-create its own children.
    std::vector<HWND> windows;
    std::vector<HWND> pending{m_hWnd};
    while (!pending.empty()) {
        const HWND parent = pending.back();
        pending.pop_back();
        for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            windows.push_back(child);
            pending.push_back(child);
        }
    }
    for (HWND window : windows)
        if (::IsWindow(window)) ::SendMessage(window, message, wParam, lParam);
}

void CFieldPropertySheet::AttachRecord(tagFIELDREC* record) {
    if (m_pContext == nullptr) return;
    m_pContext->field = record != nullptr ? win32::addressOf(record) : 0;
    copyCodes();
    SendToDescendants(fieldsheet::kFieldDetaching, 0, 0);
    if (m_pRefField != nullptr) {
        m_pRefField->SetFieldRecord(nullptr);
        m_pRefField->SetFieldRecord(GetRecord());
    }
    SendToDescendants(fieldsheet::kFieldChanged, 0, 0);
}

void CFieldPropertySheet::DetachRecord() {
    if (m_pRefField != nullptr) m_pRefField->SetFieldRecord(nullptr);
}

void CFieldPropertySheet::SetRefField(FieldRecordFollower* field) { m_pRefField = field; }

void CFieldPropertySheet::GetControllerTagName(CString& name) {
    name = m_pControllerPage != nullptr ? m_pControllerPage->GetTagName() : CString();
}

CPropertyPageExt* CFieldPropertySheet::FindPage(unsigned long type) const {
    for (CPropertyPageExt* page : m_fieldPages)
        if (page->GetPageType() == type) return page;
    return nullptr;
}

int CFieldPropertySheet::FindPageIndex(unsigned long type) const {
    CPropertyPageExt* page = FindPage(type);
    return page != nullptr ? GetPageIndex(page) : -1;
}

void CFieldPropertySheet::EnablePage(unsigned long type, BOOL enable) {
    const int index = FindPageIndex(type);
    if (index >= 0 && m_pTabs != nullptr && m_pTabs->m_hWnd != nullptr) m_pTabs->EnableTab(index, enable);
}

BOOL CFieldPropertySheet::IsPageEnabled(unsigned long type) const {
    const int index = FindPageIndex(type);
    if (index < 0) return FALSE;
    return m_pTabs == nullptr || m_pTabs->m_hWnd == nullptr || m_pTabs->IsTabEnabled(index);
}

BOOL CFieldPropertySheet::ActivatePage(unsigned long type) {
    const int index = FindPageIndex(type);
    return index >= 0 && SetActivePage(index);
}

LRESULT CFieldPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* block = reinterpret_cast<const CPavMsg::Block*>(lParam);
        if (block != nullptr && block->header.code == fieldsheet::kFieldChanged) {
            CFieldMsg relay(block);
            relay.SendNotify(m_hWnd, ::GetParent(m_hWnd) != nullptr ? ::GetParent(m_hWnd) : m_pServices->MainWindow());
            return 0;
        }
    }
    if (message == WM_COMMANDHELP || (message == WM_COMMAND && LOWORD(wParam) == ID_HELP)) {
        if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_COMMANDHELP, wParam, lParam);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == fieldsheet::kDeleteFieldButton) {
        // An embedded sheet leaves the question to the dialog around it.
        if (m_bModeless) return ::SendMessage(::GetParent(m_hWnd), message, wParam, lParam);
        if (::MessageBox(m_hWnd, fieldsheet::OwnString(IDS_FIELD_DELETE_QUESTION).GetString(), nullptr,
                         MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            EndDialog(static_cast<int>(fieldsheet::kDeleteField));
        return 0;
    }
    return CPropertySheetExt::WindowProc(message, wParam, lParam);
}

CFieldDriverPpg* CFieldPropertySheet::makeTagPage(BOOL flags) {
    return new CTagDriverPpg(m_pContext, m_pDriver, m_pServices->GetTagGroupManager(m_wProtocolCode, m_wNodeCode), flags);
}

void CFieldPropertySheet::refreshTagPage() {
    const tagFIELDREC* record = GetRecord();
    if (record == nullptr || m_pControllerPage == nullptr || !m_pControllerPage->IsKindOf(RUNTIME_CLASS(CTagDriverPpg)))
        return;
    static_cast<CTagDriverPpg*>(m_pControllerPage)
        ->SetGroupManager(m_pServices->GetTagGroupManager(record->address.record.protocolCode,
                                                          record->address.record.nodeKey));
}

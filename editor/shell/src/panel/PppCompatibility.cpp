/*
 * Lets the user choose internal or external memory for the project and the protocol, and the type
 * of the external memory. The constructor copies both locations from the options, DoDataExchange
 * moves them between members and radio buttons, and OnOK writes them back with the chosen memory
 * type. The memory list is enabled on activation while either location is external.
 */
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"
#include "shell/app/PavimoApp.h"
#include "shell/app/SharedHelpers.h"

IMPLEMENT_DYNAMIC(CPppCompatibility, COptionsPage)

namespace {

enum : UINT {
    kProjectInternal = 606,
    kProjectExternal = 607,
    kMemoryTypes = 608,
    kMemoryTypesLabel = 610,
    kProtocolInternal = 613,
};

// DDX_Radio numbers a group's buttons from 0, so 1 is the second button of either group.
constexpr int kExternal = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CPppCompatibility, COptionsPage)
    ON_BN_CLICKED(kProjectInternal, OnProjectLocation)
    ON_BN_CLICKED(kProjectExternal, OnProjectLocation)
END_MESSAGE_MAP()

CPppCompatibility::CPppCompatibility(COptionsMgr* options)
    : COptionsPage(480, options),
      m_nProjectLocation(options->nProjectLocation),
      m_nProtocolLocation(options->nProtocolLocation) {}

void CPppCompatibility::DoDataExchange(CDataExchange* exchange) {
    COptionsPage::DoDataExchange(exchange);
    DDX_Radio(exchange, kProjectInternal, m_nProjectLocation);
    DDX_Radio(exchange, kProtocolInternal, m_nProtocolLocation);
}

void CPppCompatibility::EnableMemoryTypes(BOOL enable) {
    EnableDlgItem(kMemoryTypesLabel, enable);
    EnableDlgItem(kMemoryTypes, enable);
}

void CPppCompatibility::OnInitPage() {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetDisplaysIniFileName(ini);
    HWND listWindow = ::GetDlgItem(m_hWnd, kMemoryTypes);
    if (listWindow == nullptr) return;
    // The local object borrows the page's control for the fill. Detach must come before the end of
    // the scope, because an MFC window object that still holds a handle destroys that window.
    CComboBox list;
    list.Attach(listWindow);
    FillComboFromIniSection(list, 0, nullptr, ini.GetString(), "ExternalMem");
    if (list.GetCurSel() >= 0) list.SetCurSel(m_pOptions->nExternalMemTypes);
    list.Detach();
}

BOOL CPppCompatibility::OnSetActive() {
    if (!COptionsPage::OnSetActive()) return FALSE;
    EnableMemoryTypes(m_nProjectLocation == kExternal || m_nProtocolLocation == kExternal);
    return TRUE;
}

void CPppCompatibility::OnProjectLocation() {
    // An external protocol needs the memory type whatever the project button says, so the list
    // stays as it is.
    if (m_nProtocolLocation == kExternal) return;
    EnableMemoryTypes(IsDlgButtonChecked(kProjectInternal) != BST_CHECKED);
}

void CPppCompatibility::OnOK() {
    COptionsMgr& o = *m_pOptions;
    o.nProjectLocation = m_nProjectLocation;
    o.nProtocolLocation = m_nProtocolLocation;
    const auto selected = static_cast<int>(SendDlgItemMessage(kMemoryTypes, CB_GETCURSEL));
    if (selected >= 0) {
        o.nExternalMemTypes = selected;
        char name[256] = {};
        // The length excludes the terminator: 255 characters fit the buffer, while 256 skip the
        // copy and leave csExtMemory empty.
        if (SendDlgItemMessage(kMemoryTypes, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)) < LRESULT{sizeof name})
            SendDlgItemMessage(kMemoryTypes, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name));
        o.csExtMemory = name;
    } else {
        o.nExternalMemTypes = 0;
    }
    COptionsPage::OnOK();
}

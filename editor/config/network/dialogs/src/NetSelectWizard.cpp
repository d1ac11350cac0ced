/*
 * Leads the user through medium, network type and node counts, then creates default nodes in the
 * working data. The pages share the sheet's choice: each one shows it on activation and writes
 * back what the user picks. The type page branches to a count page or straight to the configure
 * page, and m_backTarget remembers which page Back must return to. Nodes are created on Finish or
 * when the configuration dialog is opened, and Back from the configure page releases them so that
 * a changed choice starts afresh.
 */
#include "networkdialogs/NetSelectWizard.h"

#include "NetworkFolder.h"
#include "confignetwork/NetworkNodes.h"
#include "networkdialogs/resource.h"
#include "win32ui/commctrl.h"

using namespace network;

namespace {

constexpr DWORD kNetworkSetupHelp = 0x10000 + 32797;

const char* const kMediumTexts[] = {
    "If optional VAZ10 board is not built into your panel, you must use this network type.\n\nPanels are "
    "interconnected using an RS485 cable connected either to PLC port or PC/Printer port",
    "You can use this network type if optional VAZ10 board is built into your panel.\n\nPanels are connected to a hub "
    "using a standard UTP Ethernet patch cables."};
// Indexed directly by the network type, so its order must match the type values 0 to 2 and the
// tables for radio buttons, next pages and type pictures.
const char* const kTypeTexts[] = {
    "In this configuration a Single Panel, the Server, is attached to a Single PLC. Other Panels, the Clients, can "
    "access data in the PLC via the Server.",
    "In this configuration two or more Panels, the Servers, are attached to different PLCs of the same Manufacturer "
    "brand.  Other Panels, the Clients, can access data in any of the PLCs via the Servers.",
    "In this configuration two or more Panels, the Servers, are attached to different PLCs of different Manufacturer "
    "brands.   Other Panels, the Clients, can access data in any of the PLCs via the Servers."};

// The control is only given the handle; the sheet keeps the bitmaps and deletes them in its
// destructor.
void showPicture(HWND page, int id, HBITMAP picture) {
    ::SendDlgItemMessage(page, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
}

// The handle lookup finds the module that holds the resource, which may be a DLL and not the
// program. A bitmap that cannot be loaded comes back as null.
HBITMAP loadPicture(UINT id) {
    const LPCSTR name = MAKEINTRESOURCE(id);
    return ::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
}

}  // namespace

// ---- pages ------------------------------------------------------------------

class CNetWizardPage : public CPropertyPage {
public:
    // The page keeps a reference to the sheet, so it must not outlive it; the sheet owns its pages
    // and meets this.
    CNetWizardPage(UINT templateId, CNetSelectWizard& sheet) : CPropertyPage(templateId), m_sheet(sheet) {}

protected:
    // Help on any page is the sheet's.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) { return m_sheet.OnNetworkHelp(wParam, lParam); }
    DECLARE_MESSAGE_MAP()
    CNetSelectWizard& m_sheet;
};

BEGIN_MESSAGE_MAP(CNetWizardPage, CPropertyPage)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

class CNetMediaTypeSelect : public CNetWizardPage {
public:
    using CNetWizardPage::CNetWizardPage;
    // Runs on each arrival at the page, also through Back, so the controls are set from the
    // sheet's choice and not from fixed defaults.
    BOOL OnSetActive() override {
        m_sheet.SetWizardButtons(PSWIZB_NEXT);
        CheckRadioButton(IDC_WIZ_RS485, IDC_WIZ_ETHERNET,
                         m_sheet.Medium() == MEDIUM_ETHERNET ? IDC_WIZ_ETHERNET : IDC_WIZ_RS485);
        // CheckRadioButton sends no click, so the text and picture have to be brought in line by
        // an explicit call.
        select(m_sheet.Medium());
        return CPropertyPage::OnSetActive();
    }

protected:
    void OnRs485() { select(MEDIUM_RS485); }
    void OnEthernet() { select(MEDIUM_ETHERNET); }
    DECLARE_MESSAGE_MAP()

private:
    void select(int medium) {
        // The medium is stored first because MediumPicture reads it back from the sheet.
        m_sheet.SetMedium(medium);
        SetDlgItemText(IDC_WIZ_TEXT, kMediumTexts[medium == MEDIUM_ETHERNET ? 1 : 0]);
        showPicture(m_hWnd, IDC_WIZ_MEDIUM_PICTURE, m_sheet.MediumPicture());
    }
};

BEGIN_MESSAGE_MAP(CNetMediaTypeSelect, CNetWizardPage)
    ON_BN_CLICKED(IDC_WIZ_RS485, OnRs485)
    ON_BN_CLICKED(IDC_WIZ_ETHERNET, OnEthernet)
END_MESSAGE_MAP()

class CNetSelectTypePage : public CNetWizardPage {
public:
    using CNetWizardPage::CNetWizardPage;
    BOOL OnSetActive() override {
        m_sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        // The type is the index, so it must be between 0 and 2 here.
        const int ids[] = {IDC_WIZ_SINGLE, IDC_WIZ_MULTIPLE, IDC_WIZ_MIXED};
        CheckRadioButton(IDC_WIZ_SINGLE, IDC_WIZ_MIXED, ids[m_sheet.NetworkType()]);
        select(m_sheet.NetworkType());
        // Repeated on each activation, because the user may have gone back and changed the medium
        // since the last check.
        checkControllers();
        return CPropertyPage::OnSetActive();
    }
    // Returns the template id of the page to jump to, not simply the one after it. Type 0 asks for
    // clients only, type 1 for servers and clients, and type 2 goes straight to the configure page
    // without counts.
    LRESULT OnWizardNext() override {
        // Needed for the mixed type, which skips the count pages; a count page replaces this value
        // with its own id when it is left with Next.
        m_sheet.m_backTarget = IDD_NET_TYPE_PAGE;
        const UINT next[] = {IDD_NET_CLIENTS_PAGE, IDD_NET_SERVERS_PAGE, IDD_NET_CONFIGURE_PAGE};
        return next[m_sheet.NetworkType()];
    }

protected:
    void OnSingle() { select(NETWORK_SINGLE_SERVER); }
    void OnMultiple() { select(NETWORK_MULTIPLE_SERVERS); }
    void OnMixed() { select(NETWORK_MIXED_SERVERS); }
    DECLARE_MESSAGE_MAP()

private:
    void select(int type) {
        m_sheet.SetNetworkType(type);
        SetDlgItemText(IDC_WIZ_TEXT, kTypeTexts[type]);
        showPicture(m_hWnd, IDC_WIZ_PICTURE, m_sheet.TypePicture());
    }
    // The two protocols of the project on this medium: a warning only.
    void checkControllers() {
        SecondProtocolHost* second = m_sheet.SecondProtocol();
        // With no host or with a single protocol in use there is no pair to check against the
        // medium.
        if (second == nullptr || !second->DoubleProtocolInUse()) return;
        const bool serial = m_sheet.Medium() == MEDIUM_RS485;
        if (second->NetworkAcceptsControllers(serial)) return;
        second->ShowMessage(serial ? "You select to use RS485 MirNET but this isn't compatible with your current "
                                     "controllers selection !!!"
                                   : "You select to use UDP/IP MirNET but this isn't compatible with your current "
                                     "controllers selection !!!");
    }
};

BEGIN_MESSAGE_MAP(CNetSelectTypePage, CNetWizardPage)
    ON_BN_CLICKED(IDC_WIZ_SINGLE, OnSingle)
    ON_BN_CLICKED(IDC_WIZ_MULTIPLE, OnMultiple)
    ON_BN_CLICKED(IDC_WIZ_MIXED, OnMixed)
END_MESSAGE_MAP()

class CNetNumNodesPage : public CNetWizardPage {
public:
    // One class serves both count pages, and the template id tells them apart: the servers page
    // has a second number to handle.
    CNetNumNodesPage(UINT templateId, CNetSelectWizard& sheet) : CNetWizardPage(templateId, sheet), m_id(templateId) {}
    BOOL OnSetActive() override {
        showPicture(m_hWnd, IDC_WIZ_PICTURE, m_sheet.TypePicture());
        m_sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        // The spin offers 0 to 30 clients and 1 to 31 servers, so a network may have no clients
        // but needs at least one server.
        setUp(IDC_WIZ_CLIENTS, IDC_WIZ_CLIENTS_SPIN, 0, 30, m_sheet.Choice().clients);
        if (servers()) setUp(IDC_WIZ_SERVERS, IDC_WIZ_SERVERS_SPIN, 1, 31, m_sheet.Choice().servers);
        return CPropertyPage::OnSetActive();
    }
    // A return of -1 keeps the wizard on this page. The numbers are stored only after they pass,
    // so the sheet's choice never takes a refused count from here.
    LRESULT OnWizardNext() override {
        if (!ValidateNumbers()) return -1;
        StoreNumbers();
        m_sheet.m_backTarget = static_cast<int>(m_id);
        return IDD_NET_CONFIGURE_PAGE;
    }
    LRESULT OnWizardBack() override {
        if (!ValidateNumbers()) return -1;
        StoreNumbers();
        // The target is named outright because the page added before the clients page is the
        // configure page, not the type page.
        return IDD_NET_TYPE_PAGE;
    }
    virtual void StoreNumbers() {
        m_sheet.Choice().clients = number(IDC_WIZ_CLIENTS);
        if (servers()) m_sheet.Choice().servers = number(IDC_WIZ_SERVERS);
    }
    virtual bool ValidateNumbers() {
        // The typed numbers go into a copy that carries the type and medium too, so
        // CheckNodeCounts sees the whole choice while the sheet's own stays unchanged.
        WizardChoice typed = m_sheet.Choice();
        typed.clients = number(IDC_WIZ_CLIENTS);
        if (servers()) typed.servers = number(IDC_WIZ_SERVERS);
        const auto refusal = CheckNodeCounts(typed);
        if (!refusal) return true;
        ::MessageBox(m_hWnd, refusal->text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, refusal->servers ? IDC_WIZ_SERVERS : IDC_WIZ_CLIENTS));
        return false;
    }

private:
    bool servers() const { return m_id == IDD_NET_SERVERS_PAGE; }
    // The spin's range does not bind typed text: two digits allow an entry such as 99, which is
    // left for ValidateNumbers to judge.
    void setUp(int edit, int spin, int low, int high, int value) {
        ::SendDlgItemMessage(m_hWnd, edit, EM_LIMITTEXT, 2, 0);
        ::SendDlgItemMessage(m_hWnd, spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, edit)), 0);
        ::SendDlgItemMessage(m_hWnd, spin, UDM_SETRANGE32, low, high);
        SetDlgItemInt(edit, static_cast<UINT>(value), FALSE);
    }
    int number(int edit) const {
        CString text;
        GetDlgItemText(edit, text);
        const auto value = ParseUnsigned(text.GetString());
        // Text that cannot be read becomes -1, which keeps it apart from a typed 0, a value the
        // clients spin offers.
        return value ? static_cast<int>(*value) : -1;
    }
    UINT m_id;
};

// Last page of the wizard. m_bCreated records whether the working data holds nodes made here, so
// they are created once per visit and released on the way back.
class CNetSelectCfgPage : public CNetWizardPage {
public:
    using CNetWizardPage::CNetWizardPage;
    BOOL OnSetActive() override {
        showPicture(m_hWnd, IDC_WIZ_PICTURE, m_sheet.TypePicture());
        const bool mixed = m_sheet.NetworkType() == NETWORK_MIXED_SERVERS;
        SetDlgItemText(IDC_WIZ_CONFIGURE_TEXT, mixed ? "For this type of network configuration, each node of the "
                                                       "network must be configured."
                                                     : "The nodes of the network have been configured with default "
                                                       "values.");
        // Mixed servers cannot be finished with default values: Finish stays disabled until
        // OnConfigure sees the configuration dialog closed with OK.
        m_sheet.SetWizardButtons(mixed ? (PSWIZB_BACK | PSWIZB_DISABLEDFINISH) : (PSWIZB_BACK | PSWIZB_FINISH));
        return CPropertyPage::OnSetActive();
    }
    LRESULT OnWizardBack() override {
        // The counts or the type may change on the earlier pages, so nodes made from the old
        // choice must not remain.
        releaseNodes();
        return m_sheet.m_backTarget;
    }
    BOOL OnWizardFinish() override {
        CreateDefaultNodes();
        return TRUE;
    }
    virtual void CreateDefaultNodes() {
        // Finish after Configure comes through here a second time. Without this test the defaults
        // would be created again on top of the nodes the user has edited.
        if (m_bCreated) return;
        network::CreateDefaultNodes(*m_sheet.WorkingData(), m_sheet.Choice(), m_sheet.SecondProtocol());
        m_bCreated = true;
    }

protected:
    void OnConfigure() {
        // The nodes must exist before the dialog opens, since it lists the ones in the working
        // data. A cancelled dialog leaves them in place and the buttons as they were.
        CreateDefaultNodes();
        if (m_sheet.OpenNetworkConfiguration() == IDOK) m_sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    }
    DECLARE_MESSAGE_MAP()

private:
    // The nodes made so far go; the project never had them.
    void releaseNodes() {
        sNETNODEREC& root = m_sheet.WorkingData()->network.root;
        ExpDeleteNetworkFolder(&root);
        NormaliseFolder(root);
        // Lets the next Configure or Finish build nodes from the choice valid at that time.
        m_bCreated = false;
    }
    bool m_bCreated = false;
};

BEGIN_MESSAGE_MAP(CNetSelectCfgPage, CNetWizardPage)
    ON_BN_CLICKED(IDC_WIZ_CONFIGURE, OnConfigure)
END_MESSAGE_MAP()

// ---- the sheet --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNetSelectWizard, CPropertySheet)
    ON_MESSAGE(WM_COMMANDHELP, OnNetworkHelp)
END_MESSAGE_MAP()

LRESULT CNetSelectWizard::OnNetworkHelp(WPARAM, LPARAM) {
    // The service is preferred; without it the main window opens the help. The TRUE returned below
    // marks the message as handled in both cases.
    if (m_services.showHelp) {
        m_services.showHelp(kNetworkSetupHelp);
    } else if (CWnd* main = AfxGetMainWnd()) {
        main->WinHelp(kNetworkSetupHelp);
    }
    return TRUE;
}

CNetSelectWizard::CNetSelectWizard(sNETSETUPDATA* data, NetworkDialogServices services, SecondProtocolHost* second,
                                   CWnd* parent)
    : CPropertySheet(IDS_NETWORK_TYPE_SELECTION, parent), m_pData(data), m_services(std::move(services)),
      m_pSecond(second) {
    SetWizardMode();
    // AddPage keeps plain pointers, so the pages are held as members and live as long as the
    // sheet.
    m_pMedium = std::make_unique<CNetMediaTypeSelect>(IDD_NET_MEDIUM_PAGE, *this);
    m_pType = std::make_unique<CNetSelectTypePage>(IDD_NET_TYPE_PAGE, *this);
    m_pConfigure = std::make_unique<CNetSelectCfgPage>(IDD_NET_CONFIGURE_PAGE, *this);
    m_pClients = std::make_unique<CNetNumNodesPage>(IDD_NET_CLIENTS_PAGE, *this);
    m_pServers = std::make_unique<CNetNumNodesPage>(IDD_NET_SERVERS_PAGE, *this);
    // The order matters for the first two pages, which move between each other by the default Next
    // and Back. The other three are reached by template id.
    AddPage(m_pMedium.get());
    AddPage(m_pType.get());
    AddPage(m_pConfigure.get());
    AddPage(m_pClients.get());
    AddPage(m_pServers.get());
    // The first three follow the type values, then RS485 at 3 and Ethernet at 4; TypePicture and
    // MediumPicture depend on these positions.
    const UINT pictures[] = {IDB_NET_SINGLE_SERVER, IDB_NET_MULTIPLE_SERVERS, IDB_NET_MIXED_SERVERS, IDB_NET_RS485,
                             IDB_NET_ETHERNET};
    for (int i = 0; i < 5; ++i) m_pictures[i] = loadPicture(pictures[i]);
}

CNetSelectWizard::~CNetSelectWizard() {
    for (HBITMAP picture : m_pictures)
        if (picture != nullptr) ::DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
}

BOOL CNetSelectWizard::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    // No context help button and no system menu on the wizard.
    ::SetWindowLong(m_hWnd, GWL_STYLE, ::GetWindowLong(m_hWnd, GWL_STYLE) & ~WS_SYSMENU);
    return result;
}

// The clamp keeps the index on the three type pictures, so a type of 5 would show picture 2 and
// not the picture of a medium.
HBITMAP CNetSelectWizard::TypePicture() const { return m_pictures[std::clamp(m_choice.type, 0, 2)]; }
HBITMAP CNetSelectWizard::MediumPicture() const { return m_pictures[m_choice.medium == MEDIUM_ETHERNET ? 4 : 3]; }

// Prepares the working data and opens the network dialog on it. The TCP/IP setup is taken from the
// project afresh on each call, then adjusted to the chosen medium.
INT_PTR CNetSelectWizard::OpenNetworkConfiguration() {
    m_pData->networkType = m_choice.type;
    m_pData->tcpIp = TcpIpSetupOf(*m_pData->project);
    if (m_choice.medium == MEDIUM_ETHERNET) {
        m_pData->tcpIp.networkPort = kDefaultNetworkPort;
        m_pData->tcpIp.networkOverEthernet = 1;
    } else {
        m_pData->tcpIp.networkOverEthernet = 0;
    }
    // The dialog reads networkOverEthernet in its constructor, so the medium must be set before
    // this line.
    CNetCfgDlg dialog(this, m_pData, m_services);
    return dialog.DoModal();
}

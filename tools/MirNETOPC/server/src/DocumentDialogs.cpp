/*
 * Holds the modal dialogs that edit the devices, groups and tags of the server's document. The
 * larger ones work on copies: the constructor takes values out of the object, DoDataExchange moves
 * them between members and controls, and OnOK checks them and closes the dialog. Nothing here
 * calls Apply or ApplyTo; they write the result back and belong after DoModal has returned IDOK.
 * Device data is read and written under the document lock, while the type and value of a tag
 * change under the protocol lock. Both tag dialogs end in applyReferenceType, which keeps data
 * type, format bytes and held value in agreement.
 */
#include "opcserver/DocumentDialogs.h"

#include "opcserver/Doc.h"
#include "opcserver/resource.h"
#include "pavabout/CompanyKey.h"

#include <opccore/SafeLock.h>

#include <afxui/CFileDialog.h>
#include <afxui/CWaitCursor.h>
#include <afxui/CWinApp.h>

#include <win32/memory.h>
#include <win32ui/controls.h>
#include <win32ui/window.h>

#include <algorithm>
#include <cstring>

namespace {

// The guard is returned by value, so the lock is held until the caller's variable goes out of
// scope. A call whose result is not kept in a variable would release it at once. The caller passes
// its own __LINE__, so the guard carries the place where the lock was taken, not this helper.
CSafeLockGuard documentLock(int line)
{
    return CSafeLockGuard(&CServerState::Get().m_DocumentLock, "Doc", line);
}

}  // namespace

// --- device --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDeviceDialog, CDialog)
    ON_BN_CLICKED(IDC_TCPIP_ACCESS, OnTcpIpAccess)
    ON_BN_CLICKED(IDC_DOUBLE_PROTOCOL, OnDoubleProtocol)
    ON_BN_CLICKED(IDC_BROWSE_TAG_DATABASE, OnBrowseTagDatabase)
    ON_BN_CLICKED(IDC_REFRESH_PLUGINS, OnRefreshPlugins)
    ON_BN_CLICKED(IDC_CONTROLLER_SETUP, OnControllerSetup)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PLUGIN_LIST, OnPluginChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A node word carries the double-protocol role in its top four bits and the node number in its low
// byte. 0x2005, for example, is node 5 with the second role; plain 0x0005 is node 5 without double
// protocol.
constexpr UINT kRoleMask = 0xF000, kFirstNode = 0x1000, kSecondNode = 0x2000, kNodeNumberMask = 0x00FF;
constexpr const char kNoAddress[] = "0.0.0.0";
constexpr const char kDefaultAddress[] = "192.168.0.0";
// The plug-ins that serve a double protocol without saying so themselves.
constexpr BYTE kDoubleProtocolDrivers[] = {107, 214};

// Disables the control as well as hiding it, because the keyboard mnemonic of a hidden control
// still works while the control is enabled.
void showControl(HWND dialog, int id, bool shown)
{
    const HWND control = ::GetDlgItem(dialog, id);
    ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    ::EnableWindow(control, shown);
}

}  // namespace

// Copies everything the controls show, so that cancelling leaves these fields of the device
// unchanged. m_pDriver only borrows the driver object, which the device's parameters own, so the
// device must outlive the dialog.
CDeviceDialog::CDeviceDialog(ODevice* device, CDoc*, CWnd* parent) : CDialog(IDD_DEVICE, parent), m_pDevice(device)
{
    auto guard = documentLock(__LINE__);
    const ODeviceParams& params = *device->m_pParams;
    m_strName = device->m_strName;
    m_strIPAddress = params.m_strIPAddress;
    m_nPort = params.m_nPort;
    m_nTimeOut = params.m_nTimeOut;
    // m_nNode keeps the whole word, because OnInitDialog still needs the role bits, while the edit
    // shows just the low byte: 0x2005 gives 5.
    m_nNode = params.m_nNode;
    m_nNodeNumber = m_nNode & kNodeNumberMask;
    m_strTagDatabase = params.m_TagFile.m_Path;
    m_pDriver = params.m_pDriver.get();
    // A device that already has tags or groups keeps its plug-in: OnInitDialog disables the list
    // for it, and a new controller setup runs the tags through the driver again.
    m_bHasContent = !device->m_Tags.empty() || !device->m_Groups.empty();
}

// Each DDV check has to follow the DDX call of its own control, since a failed check puts the
// focus back on the control exchanged last.
void CDeviceDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_NAME, m_strName);
    DDX_Text(exchange, IDC_IP_ADDRESS, m_strIPAddress);
    DDX_Text(exchange, IDC_PORT, m_nPort);
    DDX_Text(exchange, IDC_NODE, m_nNodeNumber);
    // A node number is one byte; a larger one would address another panel.
    DDV_MinMaxUInt(exchange, m_nNodeNumber, 0, 255);
    DDX_Text(exchange, IDC_TIMEOUT, m_nTimeOut);
    DDV_MinMaxUInt(exchange, m_nTimeOut, 0, 10000);
    DDX_Text(exchange, IDC_TAG_DATABASE, m_strTagDatabase);
}

void CDeviceDialog::OnBrowseTagDatabase()
{
    CFileDialog dialog(TRUE, "mdb", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, ServerString(IDS_TAG_DATABASE_FILTER),
                       this);
    if (dialog.DoModal() == IDOK)
        ::SetDlgItemText(m_hWnd, IDC_TAG_DATABASE, dialog.GetPathName());
}

void CDeviceDialog::EnableOk(bool enable) { ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), enable); }

// Loads the list and marks the plug-ins named in kDoubleProtocolDrivers before the control gets
// it, so the rows are built with the flag already set. Callers keep m_bListReady false meanwhile,
// so that notifications raised by the filling are not taken for a choice by the user.
void CDeviceDialog::LoadPluginList(BOOL fromDisk)
{
    m_pPlugins->Load(fromDisk);
    for (POSITION at = m_pPlugins->GetHeadPosition(); at;) {
        CPlcInfo* info = m_pPlugins->GetNext(at);
        if (std::find(std::begin(kDoubleProtocolDrivers), std::end(kDoubleProtocolDrivers), info->GetProjectCode()) !=
            std::end(kDoubleProtocolDrivers))
            info->SetDProto(1);
    }
    m_PluginList.UpdateDriverList(m_pPlugins.get());
}

// Selects the row of the driver object in use; the selection handler then
// sees the same file and keeps the object. A plug-in that is not installed
// (or not listed) selects nothing.
void CDeviceDialog::SelectCurrentPlugin()
{
    m_PluginList.ClearSelections();
    if (!m_pDriver)
        return;
    if (CPlcInfo* info = m_pPlugins->FindDLL(m_pDriver->m_DllName))
        m_PluginList.SetSelectedDriver(info);
}

// m_pDriver is cleared first because it may point to the very object that reset destroys. The
// device's own driver is not touched here; the flag makes Apply remove it.
void CDeviceDialog::DropDriver()
{
    m_pDriver = nullptr;
    m_pCreatedDriver.reset();
    m_bDriverDropped = true;
}

// Order matters here: the list is filled while m_bListReady is false, and the flag is set before
// the current plug-in is selected, so OnPluginChanged sees that selection and finds the same file.
// OK starts disabled and is released only once a row is selected. A device with no driver yet gets
// no message, just a disabled OK.
BOOL CDeviceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableOk(false);
    m_pPlugins = std::make_unique<CPlcInfoList>(pavabout::kShippedCompanyKey);
    m_PluginList.SubclassDlgItem(IDC_PLUGIN_LIST, this);
    m_PluginList.ShowDProtocolControllers(true);
    m_PluginList.HideInternalControllers(false);
    LoadPluginList(FALSE);
    m_bListReady = true;
    SelectCurrentPlugin();
    m_PluginList.SetFocus();
    if (m_PluginList.GetSelectedDriver())
        EnableOk(true);
    else if (m_pDriver) {
        CString text;
        text.Format("Can't load driver %s.", static_cast<LPCTSTR>(m_pDriver->m_DllName));
        CWinApp* app = AfxGetApp();
        ::MessageBox(m_hWnd, text, app ? app->m_pszAppName : nullptr, MB_OK | MB_ICONSTOP);
    }
    if (m_bHasContent)
        m_PluginList.EnableWindow(FALSE);
    const UINT role = m_nNode & kRoleMask;
    const bool doubleProtocol = role == kFirstNode || role == kSecondNode;
    ::CheckDlgButton(m_hWnd, IDC_DOUBLE_PROTOCOL, doubleProtocol ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(m_hWnd, IDC_FIRST_PROTOCOL, IDC_SECOND_PROTOCOL,
                       role == kSecondNode ? IDC_SECOND_PROTOCOL : IDC_FIRST_PROTOCOL);
    // Setting a check box from code sends no BN_CLICKED, so the handlers' work for the dependent
    // controls is started by hand, here and for TCP/IP below.
    OnDoubleProtocol();
    ::CheckDlgButton(m_hWnd, IDC_TCPIP_ACCESS, m_strIPAddress != kNoAddress ? BST_CHECKED : BST_UNCHECKED);
    ShowTcpIpState();
    // The list has the focus.
    return FALSE;
}

// The flag goes down before the list is freed, so a notification sent while the windows are torn
// down does not make OnPluginChanged ask for an entry of a deleted list.
void CDeviceDialog::OnDestroy()
{
    m_bListReady = false;
    m_pPlugins.reset();
    CDialog::OnDestroy();
}

// Turns the selected row into a driver object. LVN_ITEMCHANGED also arrives when a row loses its
// selection, so a call without a selected driver is ignored and the present driver stays. Picking
// another file builds a new CDeviceDriver owned by the dialog; if the dialog is cancelled, it dies
// with the dialog.
void CDeviceDialog::OnPluginChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_bListReady)
        return;
    const CPlcInfo* info = m_PluginList.GetSelectedDriver();
    if (!info)
        return;
    // File names are compared whatever their case, as the system finds them.
    if (m_pDriver && m_pDriver->m_DllName.CompareNoCase(info->GetDLLName()) == 0) {
        EnableOk(true);
        return;
    }
    // A driver object this dialog made before goes at once; the device's
    // own stays with the device until Apply.
    m_pCreatedDriver = std::make_unique<CDeviceDriver>(info->GetDLLName());
    m_pDriver = m_pCreatedDriver.get();
    // A new choice makes up for an earlier drop, so Apply has a replacement to move in instead of
    // a removal to carry out.
    m_bDriverDropped = false;
    EnableOk(true);
}

// Reads the plug-ins from disk again. If the file of the driver in use is still there, its row is
// selected again and the object, with its setup, is kept. Otherwise the driver is dropped and OK
// stays disabled until another row is chosen.
void CDeviceDialog::OnRefreshPlugins()
{
    CWaitCursor wait;
    m_bListReady = false;
    LoadPluginList(TRUE);
    m_bListReady = true;
    if (!m_pDriver)
        return;
    if (m_pPlugins->FindDLL(m_pDriver->m_DllName))
        SelectCurrentPlugin();
    else {
        m_PluginList.ClearSelections();
        DropDriver();
        EnableOk(false);
    }
}

void CDeviceDialog::OnControllerSetup()
{
    // The new setup belongs to the driver object at once, also if the dialog
    // is cancelled afterwards.
    if (!m_pDriver || m_pDriver->RunSetupDialog() != 1)
        return;
    if (m_bHasContent)
        ReconvertDeviceTags();
}

void CDeviceDialog::ReconvertDeviceTags()
{
    auto guard = documentLock(__LINE__);
    for (auto& tag : m_pDevice->m_Tags)
        if (auto* demo = dynamic_cast<OMirNETDemoTag*>(tag.get()))
            m_pDriver->EditTagAddress(demo->m_Reference, TRUE);
}

// Swaps the address and port fields for the node field according to the check box. It reads and
// writes the controls, not the members, so an address the user has typed survives switching back
// and forth; OnOK decides what is stored.
void CDeviceDialog::ShowTcpIpState()
{
    const bool tcpIp = ::IsDlgButtonChecked(m_hWnd, IDC_TCPIP_ACCESS) == BST_CHECKED;
    for (int id : {IDC_IP_ADDRESS_LABEL, IDC_IP_ADDRESS, IDC_PORT_LABEL, IDC_PORT})
        showControl(m_hWnd, id, tcpIp);
    for (int id : {IDC_NODE_LABEL, IDC_NODE})
        showControl(m_hWnd, id, !tcpIp);
    if (tcpIp) {
        // ReleaseBuffer has to follow the direct write, as it sets the string's length from the
        // terminating null; the comparison below relies on that length.
        CString address;
        ::GetDlgItemText(m_hWnd, IDC_IP_ADDRESS, address.GetBuffer(64), 64);
        address.ReleaseBuffer();
        if (address == kNoAddress)
            ::SetDlgItemText(m_hWnd, IDC_IP_ADDRESS, kDefaultAddress);
    }
}

void CDeviceDialog::OnTcpIpAccess() { ShowTcpIpState(); }

void CDeviceDialog::OnDoubleProtocol()
{
    const bool doubleProtocol = ::IsDlgButtonChecked(m_hWnd, IDC_DOUBLE_PROTOCOL) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIRST_PROTOCOL), doubleProtocol);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SECOND_PROTOCOL), doubleProtocol);
}

// Builds the final values in the members. A failed UpdateData has already told the user what is
// wrong, so the dialog just stays open.
void CDeviceDialog::OnOK()
{
    const bool tcpIp = ::IsDlgButtonChecked(m_hWnd, IDC_TCPIP_ACCESS) == BST_CHECKED;
    if (!UpdateData(TRUE))
        return;
    if (tcpIp && m_strIPAddress == kNoAddress) {
        // A panel reached by TCP/IP needs an address.
        MessageBeep(MB_OK);
        const HWND edit = ::GetDlgItem(m_hWnd, IDC_IP_ADDRESS);
        ::SetFocus(edit);
        // The layer's edits keep the caret in view themselves.
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        return;
    }
    if (!tcpIp)
        m_strIPAddress = kNoAddress;
    // Puts the node word together again. Number 5 with the box checked and the second protocol
    // chosen gives 0x2000 | 0x05 = 0x2005; with the box clear it is just 0x0005.
    UINT role = 0;
    if (::IsDlgButtonChecked(m_hWnd, IDC_DOUBLE_PROTOCOL) == BST_CHECKED)
        role = ::IsDlgButtonChecked(m_hWnd, IDC_FIRST_PROTOCOL) == BST_CHECKED ? kFirstNode : kSecondNode;
    m_nNode = role | (m_nNodeNumber & kNodeNumberMask);
    EndDialog(IDOK);
}

// Writes the edited copies to the device under the document lock. A driver made by the dialog
// changes owner here: the move destroys the device's previous one and leaves m_pCreatedDriver
// empty, while m_pDriver still points to the object the device now owns.
void CDeviceDialog::Apply()
{
    auto guard = documentLock(__LINE__);
    ODeviceParams& params = *m_pDevice->m_pParams;
    m_pDevice->m_strName = m_strName;
    params.m_strIPAddress = m_strIPAddress;
    params.m_nPort = m_nPort;
    params.m_nTimeOut = m_nTimeOut;
    // The cast loses nothing, since OnOK builds at most 0x2000 | 0x00FF = 0x20FF.
    params.m_nNode = static_cast<WORD>(m_nNode);
    // The device's previous driver object goes when it was replaced or
    // dropped.
    if (m_pCreatedDriver)
        params.m_pDriver = std::move(m_pCreatedDriver);
    else if (m_bDriverDropped)
        params.m_pDriver.reset();
    params.m_TagFile.m_Path = m_strTagDatabase;
    // A database that cannot be opened leaves the stored copy in place.
    if (!m_strTagDatabase.IsEmpty())
        params.m_TagFile.LoadFromDatabase(m_strTagDatabase);
}

// --- group -----------------------------------------------------------------------

CGroupDialog::CGroupDialog(OTagGroup* group, CWnd* parent) : CDialog(IDD_GROUP, parent), m_strName(group->m_strName) {}

// The group is not written to; the edited name stays in m_strName after IDOK.
void CGroupDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_NAME, m_strName);
}

// --- tag ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTagDialog, CDialog)
    ON_BN_CLICKED(IDC_EDIT_ADDRESS, OnEditAddress)
    ON_BN_CLICKED(IDC_NUMERIC_DATA, OnNumericData)
END_MESSAGE_MAP()

namespace {

// Byte 0 of the format holds the type code in its low six bits. The top two bits are separate and
// have to survive a change of type.
constexpr BYTE kTypeMask = 0x3F, kOrderBits = 0xC0;
// Byte 2 of the field record: the text length the address sheet sees.
constexpr std::size_t kRecordLengthAt = 2;
// Format byte 1 of a double word: 32-bit real.
constexpr BYTE kRealDoubleWord = 3;

// Zero is refused as well as anything above kMaxText; the dialogs then fall back to a length of 1.
bool validTextLength(int length) { return length >= 1 && length <= CMirakTag::kMaxText; }

// The tag's type follows its reference's data type: a double word is a
// 32-bit integer or, with format byte 1 = 3, a 32-bit real; a text takes the
// length given; anything else is a 16-bit integer. The value held is brought
// to that type under the protocol lock, since the poller writes values.
void applyReferenceType(OMirNETDemoTag& tag, BYTE textLength)
{
    CSafeLockGuard guard(&CServerState::Get().m_ProtocolLock, "TagType", __LINE__);
    VARTYPE type = VT_I2;
    if (tag.m_Reference.TypeCode() == CMirakTag::DoubleWord)
        type = tag.m_Reference.m_Format[1] == kRealDoubleWord ? VT_R4 : VT_I4;
    else if (tag.m_Reference.TypeCode() == CMirakTag::Text) {
        // Format byte 1 has two uses: the length of a text, or the mark for a real in a double
        // word. The type code is therefore tested first; a text of length 3 is not taken for a
        // real.
        type = VT_BSTR;
        tag.m_Reference.m_Format[1] = textLength;
    }
    tag.m_vtDataType = type;
    if (tag.m_Value.vt == VT_BSTR && type != VT_BSTR) {
        // A text does not become a number: the value starts again at 0.
        VariantClear(&tag.m_Value);
        tag.m_Value = VARIANT{};
        tag.m_Value.vt = type;
    } else if (tag.m_Value.vt != type) {
        // The conversion goes into a separate VARIANT, so a failure leaves the old value whole: a
        // real of 100000 does not fit a 16-bit integer and stays a real. On success the struct
        // copy hands over any string it holds, which is why converted is not cleared afterwards.
        VARIANT converted;
        VariantInit(&converted);
        if (SUCCEEDED(VariantChangeType(&converted, &tag.m_Value, 0, type))) {
            VariantClear(&tag.m_Value);
            tag.m_Value = converted;
        }
    }
}

}  // namespace

// Copies the tag's fields for editing. m_pDriver stays null for a tag without a device, and
// OnEditAddress then does nothing.
CTagDialog::CTagDialog(OMirNETDemoTag* tag, CDoc* document, CWnd* parent)
    : CDialog(IDD_TAG, parent), m_pTag(tag), m_pDocument(document)
{
    CSafeLockGuard guard(&CServerState::Get().m_ProtocolLock, "TagDialog", __LINE__);
    m_strName = tag->m_strName;
    m_strDescription = tag->m_strDescription;
    m_bPoll = tag->m_bPoll != 0;
    if (ODevice* device = tag->m_pDevice)
        m_pDriver = device->m_pParams->m_pDriver.get();
    m_Reference = tag->m_Reference;
    // A new tag starts from the driver's template, which Apply sets to the reference accepted
    // last, so tags entered one after another continue from the previous address.
    if (m_Reference.m_IsNew && m_pDriver)
        m_Reference = m_pDriver->m_TagTemplate;
}

void CTagDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_NAME, m_strName);
    DDX_Text(exchange, IDC_DESCRIPTION, m_strDescription);
    // The check runs on an int before the value is narrowed. Cast to a byte first, 257 would
    // become 1 and pass.
    int length = m_nTextLength;
    DDX_Text(exchange, IDC_TEXT_LENGTH, length);
    DDV_MinMaxInt(exchange, length, 1, CMirakTag::kMaxText);
    m_nTextLength = static_cast<BYTE>(length);
}

// Decides whether the tag is text: its data type settles it, and the type code of the reference
// counts only while the data type is still VT_EMPTY. The base class has already filled the
// controls once, so UpdateData(FALSE) is needed again to show the length worked out here.
BOOL CTagDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool text = m_pTag->m_vtDataType == VT_BSTR ||
                      (m_pTag->m_vtDataType == VT_EMPTY && m_Reference.TypeCode() == CMirakTag::Text);
    int length = 1;
    if (text) {
        // -1 means that no numeric type is known to return to; OnNumericData then has to ask for
        // an address.
        m_nSavedType = -1;
        length = m_Reference.m_Format[1];
    } else {
        m_nSavedType = m_Reference.TypeCode();
    }
    m_nTextLength = static_cast<BYTE>(validTextLength(length) ? length : 1);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEXT_LENGTH), text);
    ::CheckDlgButton(m_hWnd, IDC_NUMERIC_DATA, text ? BST_UNCHECKED : BST_CHECKED);
    UpdateData(FALSE);
    ShowAddress();
    return TRUE;
}

// Replaces the type and keeps the top two bits. With format byte 0x81 and code 0x05 the result is
// 0x80 | 0x05 = 0x85.
void CTagDialog::SetTypeCode(BYTE code)
{
    m_Reference.m_Format[0] = static_cast<BYTE>((m_Reference.m_Format[0] & kOrderBits) | (code & kTypeMask));
}

void CTagDialog::ShowAddress() { ::SetDlgItemText(m_hWnd, IDC_ADDRESS, m_Reference.GetAddressText()); }

// UpdateData comes first so that the length put into the field record is the one now in the edit,
// already checked. The driver then edits m_Reference in place; the tag itself changes only in
// Apply.
void CTagDialog::OnEditAddress()
{
    if (!m_pDriver || !UpdateData(TRUE))
        return;
    reinterpret_cast<BYTE*>(&m_Reference.m_FieldRecord)[kRecordLengthAt] = m_nTextLength;
    m_pDriver->EditTagAddress(m_Reference, FALSE);
    ShowAddress();
}

// Switches between text and number. Clearing the box remembers the current type code, and checking
// it again restores that code: a double word turned into text comes back as a double word.
void CTagDialog::OnNumericData()
{
    const bool numeric = ::IsDlgButtonChecked(m_hWnd, IDC_NUMERIC_DATA) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEXT_LENGTH), !numeric);
    if (!numeric) {
        m_nSavedType = m_Reference.TypeCode();
        SetTypeCode(CMirakTag::Text);
        return;
    }
    if (m_nSavedType == -1) {
        // A tag that started as text needs a numeric address chosen at once.
        SetTypeCode(CMirakTag::Word);
        OnEditAddress();
    } else {
        SetTypeCode(static_cast<BYTE>(m_nSavedType));
    }
}

// The address is checked first; CDialog::OnOK then runs UpdateData and closes the dialog only if
// the text length is valid.
void CTagDialog::OnOK()
{
    if (m_Reference.GetAddressText().IsEmpty()) {
        ::MessageBox(m_hWnd, "You must define valid reference for this tag !", "", MB_OK);
        return;
    }
    CDialog::OnOK();
}

// Writes to the tag passed in, which need not be the one the dialog was opened with.
BOOL CTagDialog::Apply(OMirNETDemoTag& tag)
{
    tag.m_strName = m_strName;
    tag.m_strDescription = m_strDescription;
    tag.m_bPoll = m_bPoll ? 1 : 0;
    tag.m_Reference = m_Reference;
    if (m_pDriver)
        m_pDriver->m_TagTemplate = m_Reference;

    // Has to come after the reference is assigned, since it reads the type code from the tag's
    // copy and writes the text length into it.
    applyReferenceType(tag, m_nTextLength);
    return TRUE;
}

// --- tags of the tag-file copy ----------------------------------------------------------

namespace {

// The same rule as in CTagDialog::OnInitDialog; the two must stay in step, or the dialogs would
// disagree about which tags are text.
bool isTextTag(const OMirNETDemoTag& tag)
{
    return tag.m_vtDataType == VT_BSTR || (tag.m_vtDataType == VT_EMPTY && tag.m_Reference.TypeCode() == CMirakTag::Text);
}

}  // namespace

// The tag file and the plug-in name come from the device of the document's current group. The
// driver is taken from the tag's own device if that has one, and from the current group's device
// otherwise. Without a current group m_pTagFile stays null, and the tree is left empty. These
// pointers are borrowed, so the device must outlive the dialog.
CPav32TagDlg::CPav32TagDlg(OMirNETDemoTag* tag, CDoc* document, CWnd* parent)
    : CDialog(IDD_PAV32_TAGS, parent), m_strName(tag->m_strName), m_strDescription(tag->m_strDescription),
      m_strDictionary(tag->m_strTagFileDictionary), m_strGroup(tag->m_strTagFileGroup), m_strTag(tag->m_strTagFileTag)
{
    OTagGroup* current = document ? document->m_pCurrentGroup : nullptr;
    if (ODevice* device = current ? current->GetDevice() : nullptr) {
        m_pTagFile = &device->m_pParams->m_TagFile;
        if (const CDeviceDriver* driver = device->m_pParams->m_pDriver.get())
            m_strDllName = driver->m_DllName;
        m_pDriver = device->m_pParams->m_pDriver.get();
    }
    if (tag->m_pDevice && tag->m_pDevice->m_pParams->m_pDriver)
        m_pDriver = tag->m_pDevice->m_pParams->m_pDriver.get();
    if (isTextTag(*tag)) {
        const int length = tag->m_Reference.m_Format[1];
        m_nTextLength = validTextLength(length) ? static_cast<UINT>(length) : 1;
    }
}

void CPav32TagDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_NAME, m_strName);
    DDX_Text(exchange, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(exchange, IDC_TEXT_LENGTH, m_nTextLength);
}

// OK stays disabled until a tag is selected. The copy is reloaded before Fill, because the tree is
// built from it, and the tag's stored dictionary, group and name are used to find the item to
// select.
BOOL CPav32TagDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    m_Tree.SubclassDlgItem(IDC_TAG_TREE, this);
    // The database may have changed since the copy was taken; when it cannot
    // be opened, the stored copy is shown and the caption says so.
    if (m_pTagFile) {
        m_pTagFile->LoadFromDatabase(m_pTagFile->m_Path);
        if (const HTREEITEM found = m_Tree.Fill(*m_pTagFile, m_strDictionary, m_strGroup, m_strTag, m_strDllName)) {
            m_Tree.EnsureVisible(found);
            m_Tree.Select(found);
        }
    }
    if (m_pTagFile && !m_pTagFile->m_LoadFailed)
        SetWindowText(CString("[") + m_pTagFile->m_Path + "]");
    else
        SetWindowText(ServerString(IDS_LOCAL_TAG_COPY));
    return TRUE;
}

// Expects an item of the third level, which the caller has checked: the item data is read as a
// CP32Tag and that of its parent as a CP32Group, and the casts cannot detect a wrong level. The
// three names are kept for OnOK, which uses them when one item is selected.
void CPav32TagDlg::ShowDetails(HTREEITEM item)
{
    const auto* tag = reinterpret_cast<const CP32Tag*>(m_Tree.GetItemData(item));
    const auto* group = reinterpret_cast<const CP32Group*>(m_Tree.GetItemData(m_Tree.GetParentItem(item)));
    if (!tag || !group)
        return;
    m_strDictionary = group->m_Dictionary;
    m_strGroup = group->m_Group;
    m_strTag = tag->m_Tag;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEXT_LENGTH), tag->m_Data_Format == "ASCII");
    // The tag's name is only a suggestion for a tag that has none. m_strName is not filled until
    // OnOK, so the suggestion follows the selection from tag to tag.
    if (m_strName.IsEmpty())
        ::SetDlgItemText(m_hWnd, IDC_NAME, tag->m_Tag);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    ::SetDlgItemText(m_hWnd, IDC_ADDRESS, tag->m_Logical_address);
}

// Tags are the items of the third level: a tag's parent has a parent.
static bool isTagItem(const CTreeCtrl& tree, HTREEITEM item)
{
    const HTREEITEM parent = tree.GetParentItem(item);
    return parent && tree.GetParentItem(parent);
}

// Sets the controls for none, one or several chosen tags. The name edit is enabled first because
// an earlier multiple selection may have disabled it. Dictionaries and groups in the selection do
// not count: a group and one tag are treated as one tag.
void CPav32TagDlg::OnSelectionChanged()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_NAME), TRUE);
    std::vector<HTREEITEM> selected;
    m_Tree.GetSelectedItems(selected);
    std::vector<HTREEITEM> tags;
    for (HTREEITEM item : selected)
        if (isTagItem(m_Tree, item))
            tags.push_back(item);
    if (tags.empty()) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEXT_LENGTH), FALSE);
        ::SetDlgItemText(m_hWnd, IDC_ADDRESS, "");
    } else if (tags.size() == 1) {
        ShowDetails(tags[0]);
    } else {
        // Each chosen tag keeps its own name.
        ::SetDlgItemText(m_hWnd, IDC_ADDRESS, ServerString(IDS_MULTIPLE_TAGS));
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEXT_LENGTH), TRUE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_NAME), FALSE);
    }
}

// Picks out the tree's selection change and leaves the rest to the base class. The test of
// m_Tree.m_hWnd ignores notifications that arrive before OnInitDialog has attached the tree.
BOOL CPav32TagDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_TAG_TREE && header->code == TVN_SELCHANGED && m_Tree.m_hWnd) {
        OnSelectionChanged();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// Fills three parallel arrays: the same index in each describes one chosen tag, and ApplyTo relies
// on that. They are emptied first so that no earlier choice remains.
void CPav32TagDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_ChosenDictionaries.RemoveAll();
    m_ChosenGroups.RemoveAll();
    m_ChosenTags.RemoveAll();
    std::vector<HTREEITEM> selected;
    m_Tree.GetSelectedItems(selected);
    if (selected.size() == 1) {
        m_ChosenDictionaries.Add(m_strDictionary);
        m_ChosenGroups.Add(m_strGroup);
        m_ChosenTags.Add(m_strTag);
    } else {
        // Selected items above the tag level are left out, so a group selected with two of its
        // tags gives two entries.
        for (HTREEITEM item : selected) {
            if (!isTagItem(m_Tree, item))
                continue;
            const auto* tag = reinterpret_cast<const CP32Tag*>(m_Tree.GetItemData(item));
            const auto* group = reinterpret_cast<const CP32Group*>(m_Tree.GetItemData(m_Tree.GetParentItem(item)));
            m_ChosenDictionaries.Add(group->m_Dictionary);
            m_ChosenGroups.Add(group->m_Group);
            m_ChosenTags.Add(tag->m_Tag);
        }
    }
    EndDialog(IDOK);
}

// Writes the chosen tag at this index into the given tag; an index outside the arrays leaves the
// tag unchanged. A single choice takes the name from the edit, while each of several takes its own
// name from the tag file. The description and text length are shared by them all.
void CPav32TagDlg::ApplyTo(int index, OMirNETDemoTag& tag)
{
    if (index < 0 || index >= GetChosenCount())
        return;
    tag.m_strTagFileDictionary = m_ChosenDictionaries[index];
    tag.m_strTagFileGroup = m_ChosenGroups[index];
    tag.m_strTagFileTag = m_ChosenTags[index];
    tag.m_strName = GetChosenCount() == 1 ? m_strName : m_ChosenTags[index];
    tag.m_strDescription = m_strDescription;
    if (m_pTagFile && m_pDriver)
        m_pTagFile->ImportTag(tag.m_strTagFileDictionary, tag.m_strTagFileGroup, tag.m_strTagFileTag, *m_pDriver,
                              m_Reference);
    tag.m_Reference = m_Reference;
    // Comes last, as it needs the reference already in the tag; the length has an effect only if
    // that reference is a text.
    applyReferenceType(tag, static_cast<BYTE>(m_nTextLength));
}

// --- a pasted tag that exists ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CCopyTagDialog, CDialog)
    ON_BN_CLICKED(IDC_RENAME, OnRename)
    ON_BN_CLICKED(IDC_OVERWRITE, OnOverwrite)
    ON_BN_CLICKED(IDC_SKIP, OnSkip)
END_MESSAGE_MAP()

CCopyTagDialog::CCopyTagDialog(OMirNETDemoTag* newTag, OMirNETDemoTag* existing, CWnd* parent)
    : CDialog(IDD_TAG_EXISTS, parent), m_strNewName(newTag->m_strName), m_pNewTag(newTag), m_pExisting(existing)
{
}

// Shows type and address of both tags side by side so the user can compare them. Both are only
// read here: the answer is the button's identifier, returned through EndDialog, and a new name is
// left in m_strNewName.
BOOL CCopyTagDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetDlgItemText(m_hWnd, IDC_EXISTS_TEXT, m_pNewTag->m_strName + " already exists.");
    ::SetDlgItemText(m_hWnd, IDC_CURRENT_TAG_TEXT,
                     "Current tag is a " + m_pExisting->GetTypeName() + " at " + m_pExisting->m_Reference.GetAddressText());
    ::SetDlgItemText(m_hWnd, IDC_NEW_TAG_TEXT,
                     "  New  tag  is a " + m_pNewTag->GetTypeName() + " at " + m_pNewTag->m_Reference.GetAddressText());
    ::SetDlgItemText(m_hWnd, IDC_NAME, m_strNewName);
    return TRUE;
}

void CCopyTagDialog::OnRename()
{
    // Names are cut at 255 characters, as the buffer also holds the terminating null.
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, IDC_NAME, text, sizeof text);
    m_strNewName = text;
    EndDialog(IDC_RENAME);
}

void CCopyTagDialog::OnOverwrite()
{
    EndDialog(IDC_OVERWRITE);
}

void CCopyTagDialog::OnSkip()
{
    EndDialog(IDC_SKIP);
}

// --- multiply ----------------------------------------------------------------------

CMultiplyDialog::CMultiplyDialog(CWnd* parent) : CDialog(IDD_MULTIPLY, parent) {}

// The base class runs first, as it writes m_nPlaces into the edit and the spin position has to
// come after that.
BOOL CMultiplyDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The spin starts at three places whatever the last run left in the edit.
    const HWND spin = ::GetDlgItem(m_hWnd, IDC_PLACES_SPIN);
    ::SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_PLACES)), 0);
    ::SendMessage(spin, UDM_SETRANGE32, 1, 6);
    ::SendMessage(spin, UDM_SETPOS32, 0, 3);
    return TRUE;
}

void CMultiplyDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_BASE_NAME, m_strBaseName);
    DDX_Text(exchange, IDC_FIRST_NUMBER, m_nFirstNumber);
    DDX_Text(exchange, IDC_PLACES, m_nPlaces);
    // These limits match the range given to the spin in OnInitDialog. A typed number does not pass
    // through the spin, so both places have to change together.
    DDV_MinMaxInt(exchange, m_nPlaces, 1, 6);
    DDX_Text(exchange, IDC_FIRST_OFFSET, m_nFirstOffset);
    DDX_Text(exchange, IDC_TAG_COUNT, m_nCount);
    DDV_MinMaxInt(exchange, m_nCount, 1, 99999);
}

// --- convert controller node ---------------------------------------------------------

namespace {

// The node numbers of the driver's node table, in table order.
std::vector<WORD> nodeNumbers(const CDeviceDriver* driver)
{
    // Entries are 64 bytes long with the number at byte 36, so the number of entry 2 is read at 2
    // * 64 + 36 = 164.
    constexpr std::size_t kEntryBytes = 64, kNumberAt = 36;
    std::vector<WORD> numbers;
    if (!driver)
        return numbers;
    const HGLOBAL list = driver->m_Setup.common.nodeList;
    const std::size_t count = driver->m_Setup.common.nodeCount;
    if (!list || count == 0)
        return numbers;
    const auto* block = static_cast<const BYTE*>(GlobalLock(list));
    if (!block)
        return numbers;
    // Reads no further than the memory block reaches, whatever the stored count says: a count of
    // 12 with a block of 640 bytes gives 10 entries. The count is still needed, because GlobalSize
    // may report more than was asked for.
    const std::size_t held = std::min(count, GlobalSize(list) / kEntryBytes);
    for (std::size_t k = 0; k < held; ++k) {
        WORD number = 0;
        // Copied byte by byte, so the read does not depend on how the entry is aligned in the
        // block.
        std::memcpy(&number, block + k * kEntryBytes + kNumberAt, sizeof number);
        numbers.push_back(number);
    }
    GlobalUnlock(list);
    return numbers;
}

}  // namespace

CConvertNodeDialog::CConvertNodeDialog(CDeviceDriver* driver, CWnd* parent)
    : CDialog(IDD_CONVERT_NODE, parent), m_pDriver(driver)
{
}

// Fills the box from the driver's node table, with small numbers padded to two digits, such as 05
// for node 5. Without a driver or a table the box stays empty.
BOOL CConvertNodeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const HWND list = ::GetDlgItem(m_hWnd, IDC_TO_NODE);
    for (WORD number : nodeNumbers(m_pDriver)) {
        CString text;
        text.Format("%02d", number);
        // CB_ADDSTRING returns the place the text was given, which in a sorted box need not be the
        // end. The number is attached at that place, so OnOK can read it without parsing the text.
        const LRESULT at = ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        ::SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), number);
    }
    ::SendMessage(list, CB_SETCURSEL, 0, 0);
    return TRUE;
}

void CConvertNodeDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_FROM_NODE, m_nFromNode);
}

void CConvertNodeDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const HWND list = ::GetDlgItem(m_hWnd, IDC_TO_NODE);
    const LRESULT selected = ::SendMessage(list, CB_GETCURSEL, 0, 0);
    // With nothing selected, as when the table is empty, CB_GETCURSEL gives a negative result and
    // m_nToNode becomes -1.
    m_nToNode = selected < 0 ? -1 : static_cast<int>(::SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    EndDialog(IDOK);
}

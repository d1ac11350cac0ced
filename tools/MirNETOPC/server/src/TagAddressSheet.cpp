#include "opcserver/TagAddressSheet.h"

#include "opcserver/resource.h"

#include <opccore/DeviceDriver.h>
#include <opccore/TagAddressContext.h>

#include <afxui/afxwin.h>
#include <mec/MECPlcDriver.h>
#include <win32/memory.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CPlcNodesPage, CFieldPropertyPage)

namespace {

constexpr std::size_t kNodeBytes = 64, kNodeNumberAt = 36, kRecordNodeAt = 89;

WORD recordNode(const tagFIELDREC& record)
{
    WORD node = 0;
    std::memcpy(&node, reinterpret_cast<const BYTE*>(&record) + kRecordNodeAt, sizeof node);
    return node;
}

// Once the server's library is loaded, the device drivers show this sheet.
struct ServerSheetRegistration {
    ServerSheetRegistration() { SetTagAddressSheet(&RunTagAddressSheet); }
} g_registration;

}  // namespace

CPlcNodesPage::CPlcNodesPage() : CFieldPropertyPage(IDD_PLC_NODES, nullptr) {}

CPlcNodesPage::CPlcNodesPage(_tagDEFIELD* context) : CFieldPropertyPage(IDD_PLC_NODES, context) {}

void CPlcNodesPage::SetData(const uPLCSETUP* setup, tagFIELDREC* record)
{
    m_pSetup = setup;
    m_pRecord = record;
}

BOOL CPlcNodesPage::OnInitDialog()
{
    CFieldPropertyPage::OnInitDialog();
    const HWND list = ::GetDlgItem(m_hWnd, IDC_PLC_NODE_LIST);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    if (!m_pSetup)
        return TRUE;
    const HGLOBAL table = m_pSetup->common.nodeList;
    const auto* nodes = table ? static_cast<const BYTE*>(GlobalLock(table)) : nullptr;
    if (nodes) {
        // A table shorter than its count lists what it holds.
        const std::size_t held = std::min<std::size_t>(m_pSetup->common.nodeCount, GlobalSize(table) / kNodeBytes);
        for (std::size_t k = 0; k < held; ++k) {
            WORD number = 0;
            std::memcpy(&number, nodes + k * kNodeBytes + kNodeNumberAt, sizeof number);
            CString text;
            text.Format("Plc node %02d ", number);
            const LRESULT at = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
            ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), number);
        }
        GlobalUnlock(table);
    }
    ::SendMessage(list, LB_SETCURSEL, 0, 0);
    if (m_pRecord) {
        const LRESULT count = ::SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT k = 0; k < count; ++k)
            if (static_cast<WORD>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(k), 0)) == recordNode(*m_pRecord))
                ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(k), 0);
    }
    return TRUE;
}

tagFIELDREC* CPlcNodesPage::Apply()
{
    const HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_PLC_NODE_LIST) : nullptr;
    const LRESULT selected = list ? ::SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (m_pRecord && selected != LB_ERR) {
        const WORD node = static_cast<WORD>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0) & 0xFF);
        std::memcpy(reinterpret_cast<BYTE*>(m_pRecord) + kRecordNodeAt, &node, sizeof node);
    }
    return m_pRecord;
}

void CPlcNodesPage::OnOK()
{
    Apply();
    CFieldPropertyPage::OnOK();
}

INT_PTR RunTagAddressSheet(CDeviceDriver& driver, CTagAddressContext& context)
{
    MECPlcDriver wrapper(driver.m_Module);
    CFieldPropertySheet sheet(context.Context(), &wrapper, driver.m_DriverName.GetString(), AfxGetMainWnd());
    CFieldDriverPpg* page = sheet.AddControllerPage();
    page->SetTabTitle("General");
    CPlcNodesPage nodes(context.Context());
    if (driver.m_Setup.common.nodeCount != 0) {
        nodes.SetData(context.Setup(), context.Record());
        sheet.AddPage(&nodes);
    }
    return sheet.DoModal() == 1 ? IDOK : IDCANCEL;
}

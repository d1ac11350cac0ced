#include "fieldsheet/FieldNetNodePpg.h"

#include <cstring>

#include "FieldSheetModule.h"
#include "mdb/CNetNodeGrid.h"
#include "mec/MECPlcDriver.h"
#include "fieldsheet/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CFieldNetNodePpg, CFieldPropertyPage)

namespace {

constexpr DWORD kNodeChoiceFlag = 1u << 22;
constexpr DWORD kRemoteNodeFlag = 1u << 23;
constexpr BYTE kHighPriority = 0x01;
constexpr int kShownNodeRows = 5;
// Drivers of this controller type keep the data format the sheet copied
// and take the node's address defaults.
constexpr BYTE kFormatKeepingType = 147;
constexpr unsigned short kNodeDefaultsRequest = 6;

bool hasOwnNodeSetup(const MDCNetNodeItem& node) { return node.m_nNodeKind == 2 || node.m_nNodeKind == 3; }
bool ownSetup(const MDCNetNodeItem& node) { return node.m_bNoPlcNumber != 0; }
bool sharedSetup(const MDCNetNodeItem& node) { return node.m_bSpare != 0; }
bool preferred(const MDCNetNodeItem& node) { return node.m_bRDAPermitted != 0; }

}  // namespace

CFieldNetNodePpg::CFieldNetNodePpg(_tagDEFIELD* context, fieldsheet::FieldSheetServices& services)
    : CFieldPropertyPage(IDD_FIELD_NETNODE_PAGE, context), m_services(services), m_pGrid(std::make_unique<CNetNodeGrid>()) {
    if (const MDCNetNodeVector* nodes = services.GetNetworkNodes()) m_nodes = *nodes;
}

CFieldNetNodePpg::~CFieldNetNodePpg() = default;

BOOL CFieldNetNodePpg::IsValid() { return m_pContext != nullptr && m_services.OffersNodePage(*m_pContext); }

MDCNetNodeItem* CFieldNetNodePpg::findNode(WORD protocolCode, WORD nodeCode) const {
    for (MDCNetNodeItem* node : m_nodes)
        if (node != nullptr && node->m_wNetIdAndProtocol == protocolCode && node->m_wPlcNumber == nodeCode) return node;
    return nullptr;
}

MDCNetNodeItem* CFieldNetNodePpg::selectedNode() const {
    if (m_pGrid->m_hWnd == nullptr) return nullptr;
    const int row = m_pGrid->GetSelectedRow();
    return row > 0 ? m_pGrid->GetNode(static_cast<ROWCOL>(row)) : nullptr;
}

void CFieldNetNodePpg::selectRowFor(MDCNetNodeItem* node) {
    if (m_pGrid->m_hWnd == nullptr || node == nullptr) return;
    const bool tagByDefault = m_pContext->newField != 0 && (m_pContext->kindFlags & kNodeChoiceFlag) != 0;
    if (tagByDefault && !preferred(*node)) {
        for (MDCNetNodeItem* other : m_nodes)
            if (other != nullptr && preferred(*other)) {
                m_pGrid->SelectRow(other);
                return;
            }
        return;
    }
    m_pGrid->SelectRow(node);
}

void CFieldNetNodePpg::OnInitPage() {
    tagFIELDREC* record = GetRecord();
    m_pGrid->SubclassDlgItem(IDC_NODE_GRID, this);
    m_pGrid->Init(m_nodes, (m_pContext->kindFlags & kNodeChoiceFlag) != 0 ? 1 : 0);
    m_pGrid->HideDictionaryColumn(TRUE);
    CRect rect;
    m_pGrid->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const int height = m_pGrid->GetRowHeight() * (static_cast<int>(m_pGrid->GetTopRow()) + kShownNodeRows) + 4;
    m_pGrid->SetWindowPos(nullptr, 0, 0, rect.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
    AddHelpFlag();
    if (m_services.HasNetworkNodes() && record != nullptr) {
        const bool high = (record->address.record.linkFlags & kHighPriority) != 0;
        CheckRadioButton(IDC_NODE_LOW_PRIORITY, IDC_NODE_HIGH_PRIORITY, high ? IDC_NODE_HIGH_PRIORITY : IDC_NODE_LOW_PRIORITY);
    } else {
        for (int id : {IDC_NODE_LOW_PRIORITY, IDC_NODE_HIGH_PRIORITY})
            if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
    }
    SelectFieldNode();
}

void CFieldNetNodePpg::SelectFieldNode() {
    tagFIELDREC* record = GetRecord();
    if (record == nullptr) return;
    sPLCADRRECORD& address = record->address.record;
    m_pCurrentNode = findNode(address.protocolCode, address.nodeKey);
    // A node that is gone falls back to the protocol's node 0, then to the
    // node with codes 0 and 0; the field follows.
    if (m_pCurrentNode == nullptr && address.nodeKey != 0) {
        address.nodeKey = 0;
        m_pCurrentNode = findNode(address.protocolCode, 0);
    }
    if (m_pCurrentNode == nullptr && address.protocolCode != 0) {
        address.protocolCode = 0;
        m_pCurrentNode = findNode(0, 0);
    }
    selectRowFor(m_pCurrentNode);
}

BOOL CFieldNetNodePpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if ((id == IDC_NODE_HIGH_PRIORITY || id == IDC_NODE_LOW_PRIORITY) && HIWORD(wParam) == BN_CLICKED) {
        if (tagFIELDREC* record = GetRecord()) {
            BYTE& flags = record->address.record.linkFlags;
            flags = static_cast<BYTE>(id == IDC_NODE_HIGH_PRIORITY ? flags | kHighPriority : flags & ~kHighPriority);
        }
        return TRUE;
    }
    return CFieldPropertyPage::OnCommand(wParam, lParam);
}

// The node setup of a node with its own setup, or none (all bits set) for
// another node; the record takes the node's low byte.
void CFieldNetNodePpg::fillNodeSetup(const MDCNetNodeItem& node, tagFIELDREC& record) {
    if (hasOwnNodeSetup(node)) {
        m_services.GetFieldPageNodeSetup(*m_pContext, node.m_wPlcNumber);
        record.address.record.nodeKey = static_cast<WORD>(node.m_wPlcNumber & 0xFF);
    } else {
        record.address.record.nodeKey = 0;
        std::memset(&m_pContext->nodeSetup, 0xFF, sizeof(uPLCSETUP));
    }
}

BOOL CFieldNetNodePpg::OnKillActive() {
    CFieldPropertySheet* sheet = GetFieldSheet();
    MECPlcDriver* driver = sheet != nullptr ? sheet->GetDriver() : nullptr;
    if (driver == nullptr) return CFieldPropertyPage::OnKillActive();
    if (m_pCurrentNode == nullptr) return FALSE;
    MDCNetNodeItem* chosen = selectedNode();
    if (chosen == nullptr) {
        ::MessageBox(m_hWnd, fieldsheet::OwnString(IDS_FIELD_SELECT_NODE).GetString(), nullptr, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (chosen == m_pCurrentNode) return CFieldPropertyPage::OnKillActive();
    tagFIELDREC* record = GetRecord();
    if (record == nullptr) return FALSE;
    sPLCADRRECORD& address = record->address.record;

    MECPlcDriver scratch;
    const bool keepsFormat = m_services.LoadDriverForProtocol(scratch, m_pCurrentNode->m_wNetIdAndProtocol) &&
                             scratch.GetPlcType() == kFormatKeepingType;
    scratch.FreeDrivers();
    if (keepsFormat) record->display.displayType = sheet->GetSavedDataFormat();

    if (m_services.HasNetworkNodes()) {
        // A node whose driver cannot be had leaves the field as it is.
        if (!m_services.LoadDriverForProtocol(*driver, chosen->m_wNetIdAndProtocol)) return FALSE;
        const WORD previousProtocol = address.protocolCode;
        fillNodeSetup(*chosen, *record);
        address.elementFlag = 0;
        address.protocolCode = chosen->m_wNetIdAndProtocol;
        sheet->AttachRecord(record);
        if (address.protocolCode != previousProtocol) {
            const DWORD minimum = record->display.minimum;
            const DWORD maximum = record->display.maximum;
            driver->InitPlcDefaults(nullptr, &m_pContext->nodeSetup, &m_pContext->nodeSetup, record,
                                    kNodeDefaultsRequest);
            if (m_services.KeepsLimits(*record)) {
                record->display.minimum = minimum;
                record->display.maximum = maximum;
            }
        }
        m_pContext->kindFlags &= ~kRemoteNodeFlag;
        if (m_services.IsRemoteFieldNode(*m_pContext)) m_pContext->kindFlags |= kRemoteNodeFlag;
    } else {
        if (!m_services.LoadDriverForProtocol(*driver, chosen->m_wNetIdAndProtocol)) return FALSE;
        if (hasOwnNodeSetup(*chosen)) {
            if (ownSetup(*chosen)) driver->GetPlcSetup(&m_pContext->nodeSetup);
            if (!sharedSetup(*chosen)) {
                address.nodeKey = chosen->m_wPlcNumber;
                m_services.GetFieldPageNodeSetup(*m_pContext, chosen->m_wPlcNumber);
            }
        } else {
            driver->GetPlcSetup(&m_pContext->nodeSetup);
            address.nodeKey = 0;
        }
        // The field moves to the chosen controller's protocol in every case,
        // as applying a node does.
        address.protocolCode = chosen->m_wNetIdAndProtocol;
        if (keepsFormat)
            driver->InitPlcDefaults(nullptr, &m_pContext->nodeSetup, &m_pContext->nodeSetup, record, kNodeDefaultsRequest);
    }
    m_pCurrentNode = chosen;
    sheet->ReattachDriverDialog();
    return CFieldPropertyPage::OnKillActive();
}

void CFieldNetNodePpg::ApplyNode() {
    CFieldPropertySheet* sheet = GetFieldSheet();
    MECPlcDriver* driver = sheet != nullptr ? sheet->GetDriver() : nullptr;
    MDCNetNodeItem* chosen = selectedNode();
    tagFIELDREC* record = GetRecord();
    if (driver == nullptr || chosen == nullptr || record == nullptr) return;
    sPLCADRRECORD& address = record->address.record;
    if (!m_services.LoadDriverForProtocol(*driver, chosen->m_wNetIdAndProtocol)) return;
    if (m_services.HasNetworkNodes()) {
        fillNodeSetup(*chosen, *record);
        address.elementFlag = 0;
        address.protocolCode = chosen->m_wNetIdAndProtocol;
        sheet->AttachRecord(record);
    } else if (hasOwnNodeSetup(*chosen) && !sharedSetup(*chosen)) {
        address.nodeKey = chosen->m_wPlcNumber;
        m_services.GetFieldPageNodeSetup(*m_pContext, chosen->m_wPlcNumber);
        address.protocolCode = chosen->m_wNetIdAndProtocol;
    } else {
        driver->GetPlcSetup(&m_pContext->nodeSetup);
        address.protocolCode = chosen->m_wNetIdAndProtocol;
        address.nodeKey = 0;
    }
    m_pCurrentNode = chosen;
}

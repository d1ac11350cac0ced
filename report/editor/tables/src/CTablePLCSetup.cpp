/*
 * Fills a two-column table describing the controllers a project talks to. FillFromProject builds
 * the grid and the title, then picks one of three bodies: a notice when no project is loaded, one
 * block per node for a network project, or one or two controller blocks otherwise. Both project
 * bodies first call RIZAVIEnumNodes and then pull descriptors one at a time with
 * RIZAVIGetNextDescriptor, so rows follow the order in which the project hands them out. Body rows
 * are appended below the title, which stays in row 0.
 */
#include "reporttables/CTablePLCSetup.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

namespace {

CString decimal(DWORD number) {
    CString text;
    // Format takes its arguments unchecked, so the cast keeps the argument the same width as %lu.
    text.Format("%lu", static_cast<unsigned long>(number));
    return text;
}

CString yesNo(bool value) { return LoadReportText(value ? IDS_YES : IDS_NO); }

}  // namespace

CTablePLCSetup::CTablePLCSetup() {
    m_nNotFilled = 1;
    m_strTitle = LoadReportText(IDS_CONTROLLER_SETUP);
}

BOOL CTablePLCSetup::CheckEmpty(CProject* project) {
    m_bEmpty = datatable::IsLoaded(project) ? 0 : 1;
    return m_bEmpty;
}

void CTablePLCSetup::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    const bool loaded = datatable::IsLoaded(project);
    // Without a project a second row is needed to hold the notice. With one, the grid starts with
    // the title alone and the fill methods append the rest.
    CreateGrid(loaded ? 1 : 2, 2);
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, 6, 0);
    SetRowHeight(0, 20, 0);
    SetColumnWidth(0, 60);
    SetColumnWidth(1, 100);
    MergeCells(0, 0, 0, 1);
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    datatable::BordersOff(*this);
    if (!loaded) datatable::WriteMergedNotice(*this, kNotLoadedText);
    else if (project->IsNetwork()) fillNetwork(*project);
    else fillControllers(*project);
    datatable::FinishTitleRow(*this);
    datatable::FinishSettings(*this, 1);
}

int CTablePLCSetup::itemRow(UINT label, const CString& value) {
    return datatable::AppendLabelRow(*this, label, value, datatable::kLabelIndent);
}

int CTablePLCSetup::headingRow(UINT text, int style) {
    const int row = datatable::AppendRow(*this);
    MergeCells(row, 0, row, 1);
    SetCellTextId(row, 0, text);
    SetTextStyle(kScopeCell, row, 0, style);
    return row;
}

// Writes the network-wide rows and then one block per node. The first descriptor serves twice: it
// supplies the shared values here and is also the first node of the loop.
void CTablePLCSetup::fillNetwork(CProject& project) {
    const int count = project.RIZAVIEnumNodes();
    // The first node carries the network-wide values; without it nothing follows the title.
    auto* first = dynamic_cast<CNetPLCDesc*>(project.RIZAVIGetNextDescriptor());
    if (!first) return;
    const bool tcpip = first->ipConfigured != 0;
    // Stays -1 for TCP/IP, which has no panel node row. For RS485 it remembers a row whose value
    // is still unknown, because the panel's name turns up later, while the nodes are being read.
    int panelNodeRow = -1;
    if (tcpip) {
        datatable::AppendLabelRow(*this, IDS_NETWORK_TCPIP, CString());
        datatable::AppendLabelRow(*this, IDS_NETWORK_PORT, decimal(first->networkPort));
        datatable::AppendLabelRow(*this, IDS_NETWORK_UNDECLARED_ACCESS, yesNo(first->undeclaredAccessDisabled != 0));
    } else {
        datatable::AppendLabelRow(*this, IDS_NETWORK_RS485, CString());
        panelNodeRow = datatable::AppendLabelRow(*this, IDS_NETWORK_PANEL_NODE, CString());
        datatable::AppendLabelRow(*this, IDS_NETWORK_PORT_PARAMETERS, project.RIZAVICommunicationPort());
    }
    const int panelNode = project.RIZAVIGetPanelNodeID();
    CNetPLCDesc* node = first;
    // A list that ends early ends the rows there.
    for (int i = 0; i < count && node; ++i) {
        // The panel node ID is compared with the one-based position in the list, not with
        // node->node. With ID 3 the match comes at i = 2 and the cell reads "[03] " plus the name;
        // an ID outside 1 to count leaves the cell blank.
        if (panelNodeRow >= 0 && i + 1 == panelNode) {
            CString value;
            value.Format("[%02d] ", i + 1);
            SetCellText(panelNodeRow, 1, (value + node->name).GetString());
        }
        writeNode(*node, tcpip);
        // No descriptor is requested after the last node. A null or a descriptor of another type
        // makes node null, which stops the loop.
        if (i + 1 < count) node = dynamic_cast<CNetPLCDesc*>(project.RIZAVIGetNextDescriptor());
    }
}

void CTablePLCSetup::writeNode(const CNetPLCDesc& node, bool tcpip) {
    const int heading = datatable::AppendRow(*this);
    MergeCells(heading, 0, heading, 1);
    SetCellText(heading, 0, datatable::FormatNumber(IDS_NETWORK_NODE, static_cast<int>(node.node)).GetString());
    SetTextStyle(kScopeCell, heading, 0, 1);
    // Both cells of the merged heading get the same borders, so the line spans the full table
    // width.
    SetCellBorders(heading, 0, 1, 0, 1, 0);
    SetCellBorders(heading, 1, 1, 0, 1, 0);
    if (!tcpip) itemRow(IDS_NODE_COMMUNICATION_PORT, node.port);
    itemRow(IDS_NODE_DRIVER, node.name);
    itemRow(IDS_NODE_SOFTWARE_VERSION, node.versions);
    itemRow(IDS_NODE_INTERNAL_PLC, yesNo(node.internalControllerAttached != 0));
    if (tcpip) itemRow(IDS_NODE_IP_ADDRESS, node.ipAddress);
    itemRow(IDS_NODE_RETRIES, decimal(node.retries));
    itemRow(IDS_NODE_TIMEOUT, node.timeout);
    itemRow(IDS_NODE_PRINTOUT, decimal(node.printoutNode));
}

void CTablePLCSetup::fillControllers(CProject& project) {
    // Replaces the 60/100 widths set by FillFromProject, giving the value column more room.
    SetColumnWidth(0, 45);
    SetColumnWidth(1, 120);
    project.RIZAVIEnumNodes();
    if (!project.isDoubleProtocol()) {
        if (const CPLCDesc* controller = project.RIZAVIGetNextDescriptor()) writeController(*controller);
        return;
    }
    headingRow(IDS_DOUBLE_PROTOCOL, 7);
    for (UINT heading : {IDS_CONTROLLER_1, IDS_CONTROLLER_2}) {
        // The descriptor is fetched before its heading is written, so a missing second controller
        // leaves no heading without rows.
        const CPLCDesc* controller = project.RIZAVIGetNextDescriptor();
        if (!controller) return;
        headingRow(heading, 1);
        writeController(*controller);
    }
}

void CTablePLCSetup::writeController(const CPLCDesc& controller) {
    itemRow(IDS_NODE_DRIVER, controller.name);
    itemRow(IDS_NODE_SOFTWARE_VERSION, controller.versions);
    itemRow(IDS_CONTROLLER_MODEL, controller.model);
}

/*
 * Offers the nodes of a network for choice and writes the chosen node's key into a caller's
 * address bytes. The filler puts one line per node into a list box and keeps the node key as item
 * data, so the dialog gets from a selected line back to a node without parsing its text. The
 * dialog preselects the node the address already names, and a changed choice goes first to the
 * defaults hook and then into the address. Cancelling leaves the address untouched.
 */
#include "networkdialogs/NodeListBoxes.h"

#include <cstring>

#include "DialogWindowPlacement.h"
#include "afxui/afxwin.h"
#include "confignetwork/NetworkNodes.h"
#include "confignetwork/NodeRows.h"
#include "networkdialogs/resource.h"
#include "win32ui/controls.h"

using namespace network;

namespace {

// Searches the companion list box for the first item whose data equals the project code and
// returns its text. An empty string comes back when no item matches.
std::string companionText(HWND companion, WORD projectCode) {
    const int count = static_cast<int>(::SendMessage(companion, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<WORD>(::SendMessage(companion, LB_GETITEMDATA, i, 0)) != projectCode) continue;
        char text[256] = {};
        // The text is fetched only if it fits with its terminator: 255 characters fill the buffer
        // exactly, while 256 leave it empty.
        if (::SendMessage(companion, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessage(companion, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        return text;
    }
    return {};
}

// Copies the key out bytewise, because its place within the address bytes need not be aligned for
// a WORD.
WORD nodeKeyOf(const BYTE* address) {
    WORD key = 0;
    std::memcpy(&key, address + kAddressNodeKeyAt, sizeof key);
    return key;
}

class CNodeSelectionDlg : public CDialog {
public:
    CNodeSelectionDlg(sNODESELECTION* input, NodeDefaultsHook defaults)
        : CDialog("NODE_SELECTION", nullptr), m_pInput(input), m_defaults(std::move(defaults)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CenterDialogBox(m_hWnd);
        // Without input there is nothing to list or store, so the dialog ends with 0, the same
        // result as Cancel.
        if (m_pInput == nullptr || m_pInput->network == nullptr) {
            EndDialog(0);
            return TRUE;
        }
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SELECT_COMPANION), SW_HIDE);
        FillNodeListBox(m_hWnd, IDC_SELECT_NODES, IDC_SELECT_COMPANION, TRUE, m_pInput->network);
        HWND list = ::GetDlgItem(m_hWnd, IDC_SELECT_NODES);
        const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
        int chosen = 0;
        for (int i = 0; i < count; ++i)
            if (static_cast<WORD>(::SendMessage(list, LB_GETITEMDATA, i, 0)) == nodeKeyOf(m_pInput->address)) chosen = i;
        ::SendMessage(list, LB_SETCURSEL, chosen, 0);
        // With one line there is no choice to make, so it is accepted at once. With no lines OnOK
        // finds no selection (-1), leaves the address alone and still ends with IDOK.
        if (count < 2) OnOK();
        return TRUE;
    }
    void OnOK() override {
        HWND list = ::GetDlgItem(m_hWnd, IDC_SELECT_NODES);
        const int line = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
        if (line >= 0) {
            const WORD key = static_cast<WORD>(::SendMessage(list, LB_GETITEMDATA, line, 0));
            if (key != nodeKeyOf(m_pInput->address)) {
                // The hook runs only when the key really changes, and before the address is
                // overwritten. Confirming the node already set therefore applies no defaults.
                if (m_defaults) m_defaults(*m_pInput->network, key, m_pInput->field);
                std::memcpy(m_pInput->address + kAddressNodeKeyAt, &key, sizeof key);
            }
        }
        EndDialog(IDOK);
    }
    void OnCancel() override { EndDialog(0); }

protected:
    void OnDoubleClick() { OnOK(); }
    DECLARE_MESSAGE_MAP()

private:
    sNODESELECTION* m_pInput;
    NodeDefaultsHook m_defaults;
};

BEGIN_MESSAGE_MAP(CNodeSelectionDlg, CDialog)
    ON_CONTROL(LBN_DBLCLK, IDC_SELECT_NODES, OnDoubleClick)
END_MESSAGE_MAP()

}  // namespace

// Empties and refills the list; a null network leaves it empty and disabled. The companion must
// already hold its texts, since they are read while each line is built.
void FillNodeListBox(HWND dialog, int listId, int companionId, BOOL skipClients, const sNETCONFIG* network) {
    HWND list = ::GetDlgItem(dialog, listId);
    HWND companion = ::GetDlgItem(dialog, companionId);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    const auto nodes = network != nullptr ? NodesOf(network->root) : std::vector<sSETUPNETINFO>{};
    ::EnableWindow(list, nodes.empty() ? FALSE : TRUE);
    for (const sSETUPNETINFO& node : nodes) {
        if (skipClients && node.projectCode == kClientCode) continue;
        const std::string line = NodeListLine(node, companionText(companion, node.projectCode));
        // A sorted list box may place the line elsewhere than at the end, so the key is attached
        // at the index the insertion returns, not at the loop's position.
        const LRESULT at = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), node.nodeKey);
    }
}

INT_PTR RunNodeSelection(sNODESELECTION* input, NodeDefaultsHook defaults) {
    CNodeSelectionDlg dialog(input, std::move(defaults));
    return dialog.DoModal();
}

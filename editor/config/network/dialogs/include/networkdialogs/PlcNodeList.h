// The list of a network's configured nodes: number, internal controller,
// controller driver and model of each node, the panel's own node marked.
#pragma once

#include <vector>

#include "pavimonetworkdialogs_export.h"
#include "afxui/afxwin.h"
#include "confignetwork/NodeRows.h"
#include "sNETCONFIG.h"

class PAVIMONETWORKDIALOGS_EXPORT CPlcNodeList : public CListCtrl {
public:
    // `internalColumn`: the controller manager's internal-controller option.
    CPlcNodeList(network::DriverNameLookup drivers, bool internalColumn);
    ~CPlcNodeList() override;

    void SetupColumns();
    void Fill(const sNETCONFIG* network, const network::MessageSink& message);
    void Sort(bool ascending);
    void ToggleSort() { Sort(!m_bAscending); }
    bool SelectedKey(WORD& key) const;
    int FindRow(WORD key) const;
    void SetMark(int row, bool marked);
    bool IsMarked(int row) const;
    std::vector<WORD> Keys() const;

    bool m_bHideClients = true;
    bool m_bModelColumn = true;

private:
    void addRow(int index, const network::NodeRow& row);

    network::DriverNameLookup m_drivers;
    const sNETCONFIG* m_pNetwork = nullptr;
    bool m_bAscending = true;
    bool m_bInternalColumn;
    HIMAGELIST m_images = nullptr;
};

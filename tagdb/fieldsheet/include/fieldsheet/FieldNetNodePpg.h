// The network node page of a field: the project's controller nodes in a
// grid; leaving the page moves the field's address to the chosen node.
#pragma once

#include <memory>

#include "fieldsheet_export.h"
#include "fieldsheet/FieldPropertySheet.h"
#include "mdb/MDCNetNodeItem.h"

class CNetNodeGrid;

class FIELDSHEET_EXPORT CFieldNetNodePpg : public CFieldPropertyPage {
    DECLARE_DYNAMIC(CFieldNetNodePpg)

public:
    // The node list is the project's (copied, not owned).
    CFieldNetNodePpg(_tagDEFIELD* context, fieldsheet::FieldSheetServices& services);
    ~CFieldNetNodePpg() override;

    unsigned long GetPageType() override { return fieldsheet::kNetNodePage; }
    BOOL IsValid() override;
    void OnInitPage() override;
    BOOL OnKillActive() override;

    void SelectFieldNode();
    // Moves the field to the selected node without the checks of leaving.
    void ApplyNode();

    MDCNetNodeItem* GetCurrentNode() const { return m_pCurrentNode; }
    CNetNodeGrid* GetGrid() const { return m_pGrid.get(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Selects the node's row, or the first preferred node's when the field
    // asks for a tag by default and the node is not preferred.
    void selectRowFor(MDCNetNodeItem* node);
    MDCNetNodeItem* findNode(WORD protocolCode, WORD nodeCode) const;
    MDCNetNodeItem* selectedNode() const;
    void fillNodeSetup(const MDCNetNodeItem& node, tagFIELDREC& record);

    fieldsheet::FieldSheetServices& m_services;
    MDCNetNodeVector m_nodes;
    std::unique_ptr<CNetNodeGrid> m_pGrid;
    MDCNetNodeItem* m_pCurrentNode = nullptr;
};

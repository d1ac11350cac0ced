// The controllers of the project: on one panel the driver of each protocol,
// on a panel network the network and then every node with its controller and
// communication settings.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class CPLCDesc;
class CNetPLCDesc;

class REPORTTABLES_EXPORT CTablePLCSetup : public CRpTable {
public:
    static constexpr int kKind = 16;
    CTablePLCSetup();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;

private:
    void fillNetwork(CProject& project);
    void fillControllers(CProject& project);
    void writeNode(const CNetPLCDesc& node, bool tcpip);
    void writeController(const CPLCDesc& controller);
    int itemRow(UINT label, const CString& value);
    int headingRow(UINT text, int style);
};

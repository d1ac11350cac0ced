// Settings records of the project, one labelled row per setting: the
// controller-to-controller transfer jobs, the interlock mailbox and the trend
// buffers.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"
#include "rpproject/CProject.h"

class CTouchDesc;

class REPORTTABLES_EXPORT CTableDataTransfer : public CRpTable {
    DECLARE_SERIAL(CTableDataTransfer)

public:
    static constexpr int kKind = 2;
    CTableDataTransfer();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;

private:
    void writeJob(CProject& project, int job);
};

class REPORTTABLES_EXPORT CTableInterlockMailbox : public CRpTable {
    DECLARE_SERIAL(CTableInterlockMailbox)

public:
    static constexpr int kKind = 3;
    CTableInterlockMailbox();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    // The status row of a reserved area and, when it is used, its settings.
    void AddSection(int type, CProject* project);

    int m_nCurrentRow = 0;
    BYTE m_bSectionUsed = 0;
};

// The rows of a used reserved area below its status or name row: reference,
// update cycles and the settings its item mask names, in bit order.
REPORTTABLES_EXPORT void AppendReservedAreaRows(CRpTable& table, const CProject::RDASectionData& area, float indent);

// The buffer's name in every language, as the project stores it.
CString TrendBufferName(const CTouchDesc& buffer);

class REPORTTABLES_EXPORT CTableNetworkConfiguration : public CRpTable {
    DECLARE_SERIAL(CTableNetworkConfiguration)

public:
    static constexpr int kKind = 5;
    CTableNetworkConfiguration();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void AddTrendBuffer(CProject* project, CTouchDesc* buffer);

private:
    // The text that says why nothing is listed, or empty when buffers are
    // (their count in `count`).
    CString missingText(CProject* project, int& count);
};

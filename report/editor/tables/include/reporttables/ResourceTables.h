// Five short lists of the project: the panel's model and memory, the
// pictures of one page, the report's project information fields, the remote
// pass-through settings and the reserved data areas.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTablePanelResources : public CRpTable {
    DECLARE_SERIAL(CTablePanelResources)

public:
    static constexpr int kKind = 7;
    CTablePanelResources();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
};

// The pictures of one panel page; the display preview makes one per page.
class REPORTTABLES_EXPORT CTablePicturesList : public CRpTable {
    DECLARE_SERIAL(CTablePicturesList)

public:
    static constexpr int kKind = 21;
    CTablePicturesList();
    void SetPage(int page) { m_nPage = page; }
    int GetPage() const { return m_nPage; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    // The placeholder of a table that has no page.
    void FillNoPage();

    int m_nRowCount = 0;

private:
    void writePicture(CProject& project, int index);

    int m_nPage = -1;
};

// The project information fields marked for the table; it needs no project.
class REPORTTABLES_EXPORT CTableProjectInformation : public CRpTable {
public:
    static constexpr int kKind = 15;
    CTableProjectInformation();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
};

class REPORTTABLES_EXPORT CTableRemotePassThrough : public CRpTable {
    DECLARE_SERIAL(CTableRemotePassThrough)

public:
    static constexpr int kKind = 10;
    CTableRemotePassThrough();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;

private:
    void writeSettings(CProject& project);
};

// Areas 0, 1, 2 and 4; the interlock mailbox (3) has a table of its own.
class REPORTTABLES_EXPORT CTableReservedDataArea : public CRpTable {
    DECLARE_SERIAL(CTableReservedDataArea)

public:
    static constexpr int kKind = 12;
    CTableReservedDataArea();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;

    int m_nCurrentRow = 0;
    BYTE m_bAreaUsed = 0;

private:
    void addArea(CProject& project, int type);
};

// The data tables that need no page of their own: the editor setup, the
// placeholder of the key macro definitions, and the one-cell page headings
// and spacers the display preview places between its per-page tables.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTablePavimoSetup : public CRpTable {
    DECLARE_SERIAL(CTablePavimoSetup)

public:
    CTablePavimoSetup();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
};

// A table kind that lists nothing yet: its item builds the placeholder.
class REPORTTABLES_EXPORT CTableMacroDefinitions : public CRpTable {
public:
    CTableMacroDefinitions();
    void BuildPlaceholder();
};

class REPORTTABLES_EXPORT CTableDummy : public CRpTable {
public:
    enum Mode { kPageHeading = 0, kSpacer = 1, kShortPageHeading = 2 };
    // Refilled for every page the layout engine draws it on.
    static constexpr int kRefilledKind = 255;

    CTableDummy(int mode, int page);
    void FillFromProject(CProject* project) override;
    void SetMode(int mode) { m_nMode = mode; }
    void SetPage(int page) { m_nPage = page; }
    int GetMode() const { return m_nMode; }
    int GetPage() const { return m_nPage; }
    void FillPreviewPlaceholder();

private:
    void fillSpacer();
    void fillHeading(CProject& project);
    void beginHeadingGrid();

    int m_nMode;
    int m_nPage;
};

// The recipes of a project: the multipage recipe sets with the pages each
// spans, and the recipe fields of one page with their values in every data
// set, grouped by data set, as a grid, or by field. Both are slow tables.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTableRecipes : public CRpTable {
    DECLARE_SERIAL(CTableRecipes)

public:
    static constexpr int kKind = 19;
    // Grouping by page, by data set, or the grid look.
    static constexpr int kDefaultGrouping = 2;
    // Templates before this version keep no grouping mode.
    static constexpr int kFirstStoredVersion = 47;
    CTableRecipes();
    void SetGroupingMode(int mode) { m_nGroupingMode = mode; }
    int GetGroupingMode() const { return m_nGroupingMode; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void Serialize(CArchive& ar) override;

private:
    int lastMergedColumn(int wanted) const;
    bool listSets(CProject& project);

    int m_nGroupingMode = kDefaultGrouping;
};

class REPORTTABLES_EXPORT CTableRecipesList : public CRpTable {
    DECLARE_SERIAL(CTableRecipesList)

public:
    static constexpr int kKind = 24;
    static constexpr int kDefaultLayout = 1;
    static constexpr int kFirstStoredVersion = 47;
    CTableRecipesList();
    void SetLayout(int layout) { m_nLayout = layout; }
    int GetLayout() const { return m_nLayout; }
    void SetPage(int page) { m_nPage = page; }
    int GetPage() const { return m_nPage; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void Serialize(CArchive& ar) override;
    void FillNoPage();

    BYTE m_bHasData = 0;

private:
    int lastColumn(int wanted) const;
    int layout() const;
    int appendMergedRow(int firstColumn, int lastColumn, int style, const CString& text);
    bool byDataSet(CProject& project, int page, const CString& state, bool ready);
    bool asGrid(CProject& project, int page, const CString& state, bool ready);
    bool byField(CProject& project, int page, const CString& state, bool ready);

    int m_nLayout = kDefaultLayout;
    int m_nPage = -1;
};

// The key macros of one page and the global key macros: one group per key,
// its code, each state and the commands of that state. Touch-area keys are
// left to the touch cells table.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

namespace keymacros {
// How the project's macro sets are selected: a normal page by index + 1 with
// kind 0, a special page by its number with kind 1, the global set as 10, 1.
inline constexpr int kNormalPageKind = 0;
inline constexpr int kSpecialPageKind = 1;
inline constexpr int kGlobalNumber = 10;
// Makes the macro set of the page identifier current.
bool SelectPageMacros(CProject& project, int page);
// Lists the keys of the current set that are not touch areas; the number listed.
int ListKeys(CRpTable& table, CProject& project);
// The current set holds a key that is not a touch area.
bool HasListedKey(CProject& project);
}  // namespace keymacros

class REPORTTABLES_EXPORT CTablePanelKeyMacros : public CRpTable {
    DECLARE_SERIAL(CTablePanelKeyMacros)

public:
    static constexpr int kKind = 20;
    CTablePanelKeyMacros();
    void SetPage(int page) { m_nPage = page; }
    int GetPage() const { return m_nPage; }
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void FillNoPage();

private:
    int m_nPage = 0;
};

class REPORTTABLES_EXPORT CTableGlobalMacros : public CRpTable {
    DECLARE_SERIAL(CTableGlobalMacros)

public:
    static constexpr int kKind = 18;
    CTableGlobalMacros();
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
};

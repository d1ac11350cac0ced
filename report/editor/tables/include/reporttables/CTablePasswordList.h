// The panel passwords: the time-out, and one row per password with its
// active pages and seven rights as symbols; the password itself is masked.
#pragma once

#include "reporttables_export.h"
#include "reportlayout/CRpTable.h"

class REPORTTABLES_EXPORT CTablePasswordList : public CRpTable {
    DECLARE_SERIAL(CTablePasswordList)

public:
    static constexpr int kKind = 9;
    static constexpr int kColumns = 9;
    static constexpr int kFirstPasswordRow = 3;
    // Rows the grid keeps for passwords; fewer passwords leave placeholders.
    static constexpr int kPasswordRows = 8;

    CTablePasswordList();
    void Serialize(CArchive& ar) override;
    void FillFromProject(CProject* project) override;
    BOOL CheckEmpty(CProject* project) override;
    void SetFlagSymbol(int row, int column, int flag);

    BYTE m_nYesSymbolStyle = 0;
    BYTE m_nNoSymbolStyle = 0;
    int m_nRowCount = 0;

private:
    void writePasswords(CProject& project, int count);
    void writeHeading();
    void writePassword(CProject& project, int index, int row);
    void writePlaceholder(int row);
};

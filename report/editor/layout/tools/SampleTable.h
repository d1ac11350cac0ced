// A table filled with generated rows: a title row, a header row and text
// rows of several columns, as the data tables of a report look.
#pragma once

#include <string>

#include "reportlayout/CRpTable.h"
#include "reportlayout/CTableContainer.h"
#include "win32ui/print.h"

class CSampleTable : public CRpTable {
public:
    CSampleTable(int rows, int columns) : m_nDataRows(rows), m_nDataColumns(columns) { m_nNotFilled = 1; }

    void FillFromProject(CProject*) override {
        m_nNotFilled = 0;
        CreateGrid(m_nDataRows + 2, m_nDataColumns);
        SetColumnWidth(-1, 40.0f);
        SetRowHeight(-1, 5.0f, 0);
        SetTableBorders(31, 0, 1, 0);
        SetTextStyle(kScopeRow, 0, 0, 0);
        SetTextStyle(kScopeRow, 1, 0, 2);
        SetCellText(0, 0, m_strTitle.IsEmpty() ? std::string("Sample table") : std::string(m_strTitle));
        MergeCells(0, 0, 0, m_nDataColumns - 1);
        for (int c = 0; c < m_nDataColumns; ++c) SetCellText(1, c, "Column " + std::to_string(c + 1));
        SetKeepWithNext(1, 0, 1, 1);
        for (int r = 0; r < m_nDataRows; ++r)
            for (int c = 0; c < m_nDataColumns; ++c)
                SetCellText(r + 2, c, c == 0 ? std::to_string(r + 1) : "Text " + std::to_string(r * m_nDataColumns + c));
        RecalcLayout();
    }

private:
    int m_nDataRows;
    int m_nDataColumns;
};

// Printer settings for an A4 portrait page at the resolution.
inline DEVMODEA a4Settings(int dpi) {
    DEVMODEA settings{};
    settings.dmSize = sizeof settings;
    settings.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    settings.dmOrientation = DMORIENT_PORTRAIT;
    settings.dmPaperSize = 9;
    settings.dmPrintQuality = static_cast<short>(dpi);
    return settings;
}

// Prints the paginated pages on a printer context as one document.
inline bool printPages(CTableContainer& container, HDC dc, int pages) {
    DOCINFO document{sizeof(DOCINFO), "Report table", nullptr, nullptr, 0};
    if (!dc || StartDoc(dc, &document) <= 0) return false;
    for (int page = 1; page <= pages; ++page) {
        StartPage(dc);
        container.DrawPage(dc, page, nullptr);
        EndPage(dc);
    }
    EndDoc(dc);
    return true;
}

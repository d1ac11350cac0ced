// Asks which kind of item the tree inserts into a band.
#pragma once

#include "reportitemdialogs_export.h"
#include "afxui/afxwin.h"

class REPORTITEMDIALOGS_EXPORT CItemsDialog : public CDialog {
    DECLARE_DYNAMIC(CItemsDialog)

public:
    // The kinds in list order.
    enum ItemKind { kText, kDate, kTime, kBitmap, kLine, kPageNumber, kKindCount };

    explicit CItemsDialog(CWnd* parent = nullptr);
    // 1 report header, 2 report footer, 3 section header, 4 section footer;
    // any other band keeps the plain caption.
    void SetBandKind(int kind) { m_nBandKind = kind; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A right double click anywhere in the dialog acts as OK.
    BOOL PreTranslateMessage(MSG* message) override;

    // The kind chosen, -1 when none was.
    int m_nSelection = -1;
    // The index of the hidden target list, which is never filled.
    int m_nTarget = -1;

protected:
    void OnKindSelected();
    void OnKindDoubleClicked();

    int m_nBandKind = 0;

    DECLARE_MESSAGE_MAP()
};

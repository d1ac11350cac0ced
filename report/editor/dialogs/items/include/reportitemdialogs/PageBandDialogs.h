// The page dialog (margins and the header and footer bands a page shows,
// for one page, its section or the whole report) and the dialogs of the
// report's and a section's header and footer heights. Each is opened on an
// object of the report structure tree and reads its neighbours through the
// tree's nodes; Cancel writes nothing.
#pragma once

#include "reportitemdialogs_export.h"
#include "afxui/afxwin.h"
#include "reportitemdialogs/LengthField.h"
#include "reportlayout/ReportTree.h"

class REPORTITEMDIALOGS_EXPORT CPagePropertiesDialog : public WithLengthFields<CDialog> {
    DECLARE_DYNAMIC(CPagePropertiesDialog)

public:
    // Where the settings go (the "Apply to:" list).
    enum ApplyTo { kThisPage, kThisSection, kAllPages };

    explicit CPagePropertiesDialog(CWnd* parent = nullptr);
    void SetPage(CPage* page) { m_pPage = page; }
    void SetTree(CTreeCtrl* tree) { m_pTree = tree; }
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // Stays open (the focus on the margin) while two margins overlap or one
    // is negative.
    void OnOK() override;

protected:
    void OnDefault();
    // The typed margins and both pairs of flags.
    void applyTo(CPage& page) const;

    CPage* m_pPage = nullptr;
    CTreeCtrl* m_pTree = nullptr;
    float m_fTop = 0, m_fBottom = 0, m_fLeft = 0, m_fRight = 0;

    DECLARE_MESSAGE_MAP()
};

class REPORTITEMDIALOGS_EXPORT CReportHeadFootProperties : public WithLengthFields<CDialog> {
    DECLARE_DYNAMIC(CReportHeadFootProperties)

public:
    explicit CReportHeadFootProperties(CWnd* parent = nullptr);
    // The band whose node was chosen (kept for the caller) and the tree.
    void SetBand(CElement* band) { m_pChosenBand = band; }
    void SetTree(CTreeCtrl* tree) { m_pTree = tree; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CElement* m_pChosenBand = nullptr;
    CTreeCtrl* m_pTree = nullptr;
    CElement* m_pHeader = nullptr;
    CElement* m_pFooter = nullptr;
    float m_fHeader = 0, m_fFooter = 0;
};

class REPORTITEMDIALOGS_EXPORT CSectionHeadFootProperties : public WithLengthFields<CDialog> {
    DECLARE_DYNAMIC(CSectionHeadFootProperties)

public:
    // Where the heights go besides the section's own bands.
    enum ApplyTo { kThisSection, kAllSections, kReportHeader, kReportFooter };

    explicit CSectionHeadFootProperties(CWnd* parent = nullptr);
    void SetBand(CElement* band) { m_pChosenBand = band; }
    void SetTree(CTreeCtrl* tree) { m_pTree = tree; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The smaller height that margins and report bands take of the section's
    // cover and body pages.
    float GetLeastUsedHeight() const { return m_fLeastUsed; }

protected:
    void readSection(CSection& section);
    float usedHeight(const CPage* page) const;
    void applyToAllSections() const;
    void applyToReportBand(int kind, float height) const;

    CElement* m_pChosenBand = nullptr;
    CTreeCtrl* m_pTree = nullptr;
    CReport* m_pReport = nullptr;
    CElement* m_pHeader = nullptr;
    CElement* m_pFooter = nullptr;
    float m_fHeader = 0, m_fFooter = 0;
    float m_fReportHeader = 0, m_fReportFooter = 0;
    float m_fLeastUsed = 0;
};

// The band of the kind on the page, or null.
REPORTITEMDIALOGS_EXPORT CElement* FindBand(const CPage* page, int kind);
// The report's header-and-footer page: the last page of its last section.
REPORTITEMDIALOGS_EXPORT CPage* ReportHeadFootPage(const CReport* report);

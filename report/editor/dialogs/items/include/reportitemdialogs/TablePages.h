// The pages that some table kinds add to their sheet after the general and
// the styles page: the yes and no marks, the cross reference's sort order,
// the draft pages view's thumbnails, and the special panel pages printed by
// the panel page picture table. The sheet's opener copies the values in
// before and back after OK.
#pragma once

#include <memory>

#include "reportitemdialogs_export.h"
#include "afxui/CPropertySheet.h"

class CProject;
namespace itemdialogs {
class PictureSet;
}

// The mark styles (0 to 3) of yes and no values, as picture radio buttons.
class REPORTITEMDIALOGS_EXPORT CChechMarksPage : public CPropertyPage {
    DECLARE_DYNAMIC(CChechMarksPage)

public:
    CChechMarksPage();
    ~CChechMarksPage() override;
    void SetYesStyle(int style) { m_nYesStyle = style; }
    void SetNoStyle(int style) { m_nNoStyle = style; }
    int GetYesStyle() const { return m_nYesStyle; }
    int GetNoStyle() const { return m_nNoStyle; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    int m_nYesStyle = 0;
    int m_nNoStyle = 0;
    std::unique_ptr<itemdialogs::PictureSet> m_pPictures;
};

// Whether the cross reference lists its references sorted by name.
class REPORTITEMDIALOGS_EXPORT CCrossRefPropDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CCrossRefPropDlg)

public:
    CCrossRefPropDlg();
    void DoDataExchange(CDataExchange* exchange) override;

    BOOL m_bSortByName = FALSE;
};

// Thumbnails per row (index 0, 1, 2 for two, three, four) and which page
// sets the draft pages view shows; at least one set stays shown.
class REPORTITEMDIALOGS_EXPORT CDraftViewPropertiesPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDraftViewPropertiesPage)

public:
    CDraftViewPropertiesPage();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnApply() override;

    int m_nPagesPerRow = -1;
    BOOL m_bCommonPages = TRUE;
    BOOL m_bSpecialPages = TRUE;

protected:
    void OnSetClicked(UINT id);
    void enableSets();

    DECLARE_MESSAGE_MAP()
};

// Which special panel pages the panel page picture table prints: nine
// pages by number and "All special pages". A box whose page the loaded
// project lacks cannot be set.
class REPORTITEMDIALOGS_EXPORT CSpecialMirPGPage : public CPropertyPage {
    DECLARE_DYNAMIC(CSpecialMirPGPage)

public:
    static constexpr int kSpecialPageCount = 9;

    CSpecialMirPGPage();
    void SetProject(CProject* project) { m_pProject = project; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    // Whether the table prints special page n (1 to 9): its box or "All
    // special pages" is set, and the project defines the page.
    bool PrintsSpecialPage(int n) const;

    // Special page n (1 to 9) at n - 1.
    int m_nPages[kSpecialPageCount] = {};
    int m_nAllPages = 0;

protected:
    void OnAllClicked();
    void enablePages();

    CProject* m_pProject = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The pages the imaging viewer supplies to a property sheet: "Image" (filters,
// dithering, contrast, brightness), "General" (size and file) and "Panel"
// (the colour depth). The pages belong to the viewer.
#pragma once

#include "mec_export.h"
#include "mec/CPropertySheetExt.h"

class CLeadViewerWnd;

class CLeadViewerPpg : public CPropertyPageExt {
    DECLARE_DYNCREATE(CLeadViewerPpg)

public:
    CLeadViewerPpg();
    explicit CLeadViewerPpg(CLeadViewerWnd* viewer);

    // Set before the page is made visible.
    void SetPav5CompMode(BOOL show) { m_bShowCompatibility = show; }
    void ShowSizeToPage(BOOL show) { m_bShowSizeToFit = show; }
    BOOL GetShowCompatibility() const { return m_bShowCompatibility; }
    BOOL GetShowSizeToFit() const { return m_bShowSizeToFit; }
    // Loads the controls from the viewer.
    void UpdateData();
    void OnUpdate() { UpdateData(); }
    void EnableAll(BOOL enable);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void onFilterClicked(UINT id);
    void OnDitherChanged();
    void OnReset();
    void OnSizeToFit();
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    CLeadViewerWnd* m_pViewer = nullptr;
    BOOL m_bShowCompatibility = FALSE;
    BOOL m_bShowSizeToFit = TRUE;

    DECLARE_MESSAGE_MAP()
};

class CViewerGeneralPpg : public CPropertyPageExt {
public:
    explicit CViewerGeneralPpg(CLeadViewerWnd* viewer);
    void UpdateData();
    BOOL OnInitDialog() override;

protected:
    void PostNcDestroy() override;
    CLeadViewerWnd* m_pViewer;
};

class MEC_EXPORT CViewerPanelPpg : public CPropertyPageExt {
public:
    // The depth of each row of the colour list.
    static constexpr int kDepths[3] = {4, 8, 16};
    static int RowOfDepth(int depth);

    CViewerPanelPpg(CLeadViewerWnd* viewer, const CStringArray* colorNames);
    // Selects the smaller of the rows of the image and the panel colour bits.
    void UpdateData();
    BOOL OnInitDialog() override;

protected:
    void OnColorsChanged();
    void PostNcDestroy() override;

    CLeadViewerWnd* m_pViewer;
    const CStringArray* m_pColorNames;

    DECLARE_MESSAGE_MAP()
};

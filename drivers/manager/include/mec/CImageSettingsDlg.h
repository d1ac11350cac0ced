// A modal dialog of a viewer and its settings sheet: takes a DIB, lets the
// user adjust it for the panel and returns the adjusted DIB.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"

class CLeadViewerWnd;
class CViewerPps;

class MEC_EXPORT CImageSettingsDlg : public CDialog {
public:
    CImageSettingsDlg(HGLOBAL sourceDib, int panelColorBits, const COLORREF* palette16, const COLORREF* palette256,
                      const CStringArray* colorNames, const COLORREF* alternative = nullptr,
                      const COLORREF* palette8 = nullptr, CWnd* parent = nullptr);
    ~CImageSettingsDlg() override;

    // The result DIB; from then on it is the caller's.
    HGLOBAL GetDIB();
    CLeadViewerWnd* GetViewer() const { return m_pViewer; }
    CViewerPps* GetSheet() const { return m_pSheet; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void destroyParts();

    CLeadViewerWnd* m_pViewer = nullptr;
    CViewerPps* m_pSheet = nullptr;
    HGLOBAL m_hSourceDib;
    HGLOBAL m_hResultDib = 0;
    BOOL m_bOwnsResult = FALSE;
    int m_nPanelColorBits;
    const COLORREF* m_pPalette16;
    const COLORREF* m_pPalette256;
    const COLORREF* m_pAltPalette;
    const COLORREF* m_pPalette8;
    const CStringArray* m_pColorNames;
};

/*
 * Shows a DIB in a viewer next to a property sheet and, on OK, hands back the picture as the
 * viewer renders it. OnInitDialog builds the viewer before the sheet, because the sheet is then
 * opened on it. OnOK fetches the rendered DIB and GetDIB passes it to the caller, while
 * m_bOwnsResult records whether the dialog still has to free it.
 */
#include "mec/CImageSettingsDlg.h"

#include "mec/CLeadViewerWnd.h"
#include "mec/CViewerPps.h"
#include "mec/ViewerIds.h"
#include "win32/memory.h"

CImageSettingsDlg::CImageSettingsDlg(HGLOBAL sourceDib, int panelColorBits, const COLORREF* palette16,
                                     const COLORREF* palette256, const CStringArray* colorNames,
                                     const COLORREF* alternative, const COLORREF* palette8, CWnd* parent)
    : CDialog(IDD_MEC_IMAGE_SETTINGS, parent),
      m_hSourceDib(sourceDib),
      m_nPanelColorBits(panelColorBits),
      m_pPalette16(palette16),
      m_pPalette256(palette256),
      m_pAltPalette(alternative),
      m_pPalette8(palette8),
      m_pColorNames(colorNames) {}

CImageSettingsDlg::~CImageSettingsDlg() {
    destroyParts();
    if (m_bOwnsResult && m_hResultDib) GlobalFree(m_hResultDib);
}

// The sheet goes first because its pages belong to the viewer, whose destructor deletes them. The
// pointers are cleared so that the destructor can call this again after a failed OnInitDialog.
void CImageSettingsDlg::destroyParts() {
    if (m_pSheet) {
        m_pSheet->RemoveAllPages();
        if (m_pSheet->m_hWnd) m_pSheet->DestroyWindow();
    }
    delete m_pSheet;
    m_pSheet = nullptr;
    delete m_pViewer;
    m_pViewer = nullptr;
}

// Ownership passes to the caller here: once the flag is cleared, neither the destructor nor a
// later OnOK frees this handle.
HGLOBAL CImageSettingsDlg::GetDIB() {
    m_bOwnsResult = FALSE;
    return m_hResultDib;
}

// A viewer or sheet that cannot be built ends the dialog with Cancel: the
// caller then takes no result, rather than an OK without a picture.
BOOL CImageSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pViewer = new CLeadViewerWnd(VIEWER_STYLE_TABS);
    if (!m_pViewer->SubclassDlgItem(IDC_MEC_SETTINGS_VIEWER, this)) {
        destroyParts();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pViewer->SetColorInfo(m_nPanelColorBits, m_pPalette16, m_pPalette256, m_pAltPalette, m_pPalette8);
    m_pViewer->SetImage(m_hSourceDib);

    CRect place;
    if (CWnd* placeholder = GetDlgItem(IDC_MEC_SETTINGS_SHEET)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_pSheet = new CViewerPps(m_pColorNames, "", this);
    m_pSheet->EnableSizeToPage(TRUE);
    if (!m_pSheet->Create(this, 0x40002044, 0)) {
        destroyParts();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pSheet->OnOpenViewer(m_pViewer);
    m_pSheet->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pSheet->ShowWindow(SW_SHOW);
    // Lets Tab navigation in the dialog reach the controls inside the child sheet.
    m_pSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_pSheet->SetActivePage(0);
    // SetImage does not render the panel picture, so it is done here, after the colour settings
    // and the picture are both in place.
    m_pViewer->Refresh();
    return TRUE;
}

void CImageSettingsDlg::OnOK() {
    if (m_pViewer) {
        if (m_bOwnsResult && m_hResultDib) GlobalFree(m_hResultDib);
        m_hResultDib = m_pViewer->GetPanelImage();
        m_bOwnsResult = TRUE;
    }
    CDialog::OnOK();
}

/*
 * Three property pages that show and change the settings of one image viewer. The viewer holds the
 * state: UpdateData copies it into the controls, and the message handlers write a changed control
 * straight back to it. A page may have no viewer or no window yet, so the methods that need them
 * test for both. The image page's filter boxes run through one table that serves both directions.
 */
#include "mec/ViewerPages.h"

#include "mec/CLeadViewerWnd.h"
#include "mec/ViewerIds.h"

// Dynamic creation uses the default constructor, which is given no viewer; that is one reason why
// the handlers test m_pViewer.
IMPLEMENT_DYNCREATE(CLeadViewerPpg, CPropertyPageExt)

namespace {

// The filter check boxes and the viewer setting each one stands for.
struct FilterBox {
    int id;
    BOOL (CLeadViewerWnd::*get)() const;
    void (CLeadViewerWnd::*set)(BOOL, BOOL);
};

// UpdateData and onFilterClicked both walk this table. A new check box needs a row here and must
// also fall into one of the ON_COMMAND_RANGE entries, or its clicks never arrive.
const FilterBox kFilterBoxes[] = {
    {IDC_MEC_VIEWER_SMOOTH, &CLeadViewerWnd::GetSmooth, &CLeadViewerWnd::EnableSmooth},
    {IDC_MEC_VIEWER_INVERT, &CLeadViewerWnd::GetInvert, &CLeadViewerWnd::EnableInvert},
    {IDC_MEC_VIEWER_BLUR, &CLeadViewerWnd::GetBlur, &CLeadViewerWnd::EnableBlur},
    {IDC_MEC_VIEWER_SHARPEN, &CLeadViewerWnd::GetSharpen, &CLeadViewerWnd::EnableSharpen},
    {IDC_MEC_VIEWER_FLIP, &CLeadViewerWnd::GetFlip, &CLeadViewerWnd::EnableFlip},
    {IDC_MEC_VIEWER_MIRROR, &CLeadViewerWnd::GetMirror, &CLeadViewerWnd::EnableMirror},
    {IDC_MEC_VIEWER_PAV5_MODE, &CLeadViewerWnd::GetPav508Mode, &CLeadViewerWnd::EnablePav508Mode},
};

// Slider positions are tenths of the viewer's values: the range of -40 to 100 covers -400 to 1000,
// with a tick every 100.
void setupSlider(CWnd& page, int id) {
    const HWND slider = ::GetDlgItem(page.m_hWnd, id);
    ::SendMessage(slider, TBM_SETRANGEMIN, FALSE, -40);
    ::SendMessage(slider, TBM_SETRANGEMAX, FALSE, 100);
    ::SendMessage(slider, TBM_SETTICFREQ, 10, 0);
}

}  // namespace

// ---- Image page -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLeadViewerPpg, CPropertyPageExt)
    ON_COMMAND_RANGE(IDC_MEC_VIEWER_BLUR, IDC_MEC_VIEWER_MIRROR, onFilterClicked)
    ON_COMMAND_RANGE(IDC_MEC_VIEWER_INVERT, IDC_MEC_VIEWER_INVERT, onFilterClicked)
    ON_COMMAND_RANGE(IDC_MEC_VIEWER_PAV5_MODE, IDC_MEC_VIEWER_PAV5_MODE, onFilterClicked)
    ON_CBN_SELCHANGE(IDC_MEC_VIEWER_DITHER, OnDitherChanged)
    ON_BN_CLICKED(IDC_MEC_VIEWER_RESET, OnReset)
    ON_BN_CLICKED(IDC_MEC_VIEWER_SIZE_TO_FIT, OnSizeToFit)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
END_MESSAGE_MAP()

CLeadViewerPpg::CLeadViewerPpg() : CPropertyPageExt(IDD_MEC_VIEWER_IMAGE_PAGE, 0) {}

CLeadViewerPpg::CLeadViewerPpg(CLeadViewerWnd* viewer)
    : CPropertyPageExt(IDD_MEC_VIEWER_IMAGE_PAGE, 0), m_pViewer(viewer) {}

BOOL CLeadViewerPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    const HWND dither = ::GetDlgItem(m_hWnd, IDC_MEC_VIEWER_DITHER);
    // The position in the list is the dither value itself, used unchanged by UpdateData and
    // OnDitherChanged, so the names must be added in the order of those values.
    for (const char* name : g_ditherMethodNames) ::SendMessage(dither, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    setupSlider(*this, IDC_MEC_VIEWER_CONTRAST);
    setupSlider(*this, IDC_MEC_VIEWER_BRIGHTNESS);
    // Comes after the list is filled and the slider ranges are set, because a selection needs its
    // entry and a position is held within the range.
    UpdateData();
    if (!m_bShowCompatibility) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MEC_VIEWER_PAV5_MODE), SW_HIDE);
    if (!m_bShowSizeToFit) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MEC_VIEWER_SIZE_TO_FIT), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MEC_VIEWER_PREVIEW_LABEL), SW_HIDE);
    }
    // UpdateData does not cover this box, so it gets its state only here.
    if (m_pViewer) CheckDlgButton(IDC_MEC_VIEWER_SIZE_TO_FIT, m_pViewer->IsSizeToFitEnabled() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CLeadViewerPpg::UpdateData() {
    // A property page gets its window only when it is first shown; until then there is nothing to
    // fill, and OnInitDialog calls this again.
    if (!m_pViewer || !m_hWnd) return;
    for (const FilterBox& box : kFilterBoxes)
        CheckDlgButton(box.id, (m_pViewer->*box.get)() ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(IDC_MEC_VIEWER_DITHER, CB_SETCURSEL, WPARAM(m_pViewer->GetDither()));
    // Integer division drops the last digit: a contrast of 255 is shown at position 25. The viewer
    // keeps 255 until the slider is moved.
    SendDlgItemMessage(IDC_MEC_VIEWER_CONTRAST, TBM_SETPOS, TRUE, m_pViewer->GetContrast() / 10);
    SendDlgItemMessage(IDC_MEC_VIEWER_BRIGHTNESS, TBM_SETPOS, TRUE, m_pViewer->GetBrightness() / 10);
}

BOOL CLeadViewerPpg::OnSetActive() {
    const BOOL result = CPropertyPageExt::OnSetActive();
    // Checked at each activation, since the colour depth can change on the panel page in the
    // meantime; at 16 bits there is no choice of dithering.
    if (m_pViewer) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MEC_VIEWER_DITHER), m_pViewer->GetImageColorBits() != 16);
    return result;
}

void CLeadViewerPpg::EnableAll(BOOL enable) {
    // Visits the direct children of the page, labels included, whatever their ids.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::EnableWindow(child, enable);
}

void CLeadViewerPpg::onFilterClicked(UINT id) {
    if (!m_pViewer) return;
    // An id without a row in the table changes nothing. The state is read from the box after the
    // click has already switched it.
    for (const FilterBox& box : kFilterBoxes)
        if (box.id == int(id)) (m_pViewer->*box.set)(IsDlgButtonChecked(int(id)) == BST_CHECKED, TRUE);
}

void CLeadViewerPpg::OnDitherChanged() {
    const int index = int(SendDlgItemMessage(IDC_MEC_VIEWER_DITHER, CB_GETCURSEL));
    // Without a selection the index is CB_ERR, which is -1 and fails the test.
    if (m_pViewer && index >= 0 && index <= 7) m_pViewer->SetDither(index, TRUE);
}

LRESULT CLeadViewerPpg::OnHScroll(WPARAM, LPARAM lParam) {
    // A slider sends its handle in lParam; a standard scroll bar of the page itself sends null.
    const HWND slider = reinterpret_cast<HWND>(lParam);
    if (!m_pViewer || !slider) return 0;
    // Asking the slider works for every kind of scroll message, whereas wParam carries the
    // position only for some. Position 25 becomes 250.
    const int value = int(::SendMessage(slider, TBM_GETPOS, 0, 0)) * 10;
    const int id = ::GetDlgCtrlID(slider);
    if (id == IDC_MEC_VIEWER_CONTRAST) m_pViewer->SetContrast(value, TRUE);
    else if (id == IDC_MEC_VIEWER_BRIGHTNESS) m_pViewer->SetBrightness(value, TRUE);
    return 0;
}

void CLeadViewerPpg::OnReset() {
    if (!m_pViewer) return;
    m_pViewer->ResetPropertySettings();
    // The controls are read again only after the viewer has its reset values; before that they
    // would show the old ones.
    UpdateData();
    m_pViewer->Refresh();
}

void CLeadViewerPpg::OnSizeToFit() {
    if (m_pViewer) m_pViewer->EnableSizeToFit(IsDlgButtonChecked(IDC_MEC_VIEWER_SIZE_TO_FIT) == BST_CHECKED);
}

// The viewer owns its pages.
void CLeadViewerPpg::PostNcDestroy() {}

// ---- General page -----------------------------------------------------------

CViewerGeneralPpg::CViewerGeneralPpg(CLeadViewerWnd* viewer)
    : CPropertyPageExt(IDD_MEC_VIEWER_GENERAL_PAGE, 0), m_pViewer(viewer) {}

BOOL CViewerGeneralPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    // Shows the image size and file name once at creation; a later change of image needs another
    // call of UpdateData.
    UpdateData();
    return TRUE;
}

void CViewerGeneralPpg::UpdateData() {
    if (!m_pViewer || !m_hWnd) return;
    const CSize size = m_pViewer->GetImageSize();
    CString text;
    text.Format("%d x %d", size.cx, size.cy);
    SetDlgItemText(IDC_MEC_VIEWER_IMAGE_SIZE, text);
    SetDlgItemText(IDC_MEC_VIEWER_FILE_NAME, m_pViewer->GetFileName());
}

void CViewerGeneralPpg::PostNcDestroy() {}

// ---- Panel page -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CViewerPanelPpg, CPropertyPageExt)
    ON_LBN_SELCHANGE(IDC_MEC_VIEWER_COLORS, OnColorsChanged)
END_MESSAGE_MAP()

CViewerPanelPpg::CViewerPanelPpg(CLeadViewerWnd* viewer, const CStringArray* colorNames)
    : CPropertyPageExt(IDD_MEC_VIEWER_PANEL_PAGE, 0), m_pViewer(viewer), m_pColorNames(colorNames) {}

// Finds the list row of a colour depth; a depth that is not in kDepths counts as row 0.
int CViewerPanelPpg::RowOfDepth(int depth) {
    for (int row = 0; row < 3; ++row)
        if (kDepths[row] == depth) return row;
    return 0;
}

BOOL CViewerPanelPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    // A missing array, an empty one or an empty first name all mean that there are no names; the
    // list then stays empty and nothing is selected.
    if (m_pColorNames && m_pColorNames->GetSize() > 0 && !m_pColorNames->GetAt(0).IsEmpty()) {
        for (int i = 0; i < m_pColorNames->GetSize(); ++i)
            SendDlgItemMessage(IDC_MEC_VIEWER_COLORS, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_pColorNames->GetAt(i))));
        // The rows must exist before one of them can be selected.
        UpdateData();
    }
    return TRUE;
}

void CViewerPanelPpg::UpdateData() {
    if (!m_pViewer || !m_hWnd) return;
    // The lower of the two rows wins, so a depth unknown to the table, being row 0, decides the
    // selection.
    const int row = std::min(RowOfDepth(m_pViewer->GetImageColorBits()), RowOfDepth(m_pViewer->GetPanelColorBits()));
    SendDlgItemMessage(IDC_MEC_VIEWER_COLORS, LB_SETCURSEL, WPARAM(row));
}

void CViewerPanelPpg::OnColorsChanged() {
    const int row = int(SendDlgItemMessage(IDC_MEC_VIEWER_COLORS, LB_GETCURSEL));
    // Rows map to kDepths by position, so the colour names must come in the same order. LB_ERR is
    // -1 and is dropped.
    if (m_pViewer && row >= 0 && row < 3) m_pViewer->SetImageColorBits(kDepths[row], TRUE);
}

void CViewerPanelPpg::PostNcDestroy() {}

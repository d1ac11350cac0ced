/*
 * Asks for a bitmap's width, height and colour depth, with an optional crop box. SetAttributes
 * fills the fields before the dialog runs, data exchange moves them to and from the controls, and
 * GetBitsPerPixel turns the chosen row back into a depth. One index ties together the choice
 * table, the combo box rows and m_nColourChoice, so their order must stay the same.
 */
#include "paint/CPntBitmapResizeDlg.h"

#include "afxui/ResourceChain.h"
#include "paint/resource.h"

IMPLEMENT_DYNAMIC(CPntBitmapResizeDlg, CPntDlg)

namespace {

// The colour choices in list order: their text and depth.
struct ColourChoice {
    UINT stringId;
    int bitsPerPixel;
};
constexpr ColourChoice kChoices[] = {
    {IDS_PNT_MONOCHROME, 1}, {IDS_PNT_16_COLORS, 4},  {IDS_PNT_256_COLORS, 8},
    {IDS_PNT_HIGH_COLOR, 16}, {IDS_PNT_TRUE_COLOR, 24}, {IDS_PNT_32BIT_COLOR, 32},
};
constexpr int kChoiceCount = static_cast<int>(sizeof(kChoices) / sizeof(kChoices[0]));
// Index of the 8-bit row in kChoices; it must follow that row if the table is reordered.
constexpr int k256Colours = 2;

}  // namespace

CPntBitmapResizeDlg::CPntBitmapResizeDlg(CWnd* parent) : CPntDlg(IDD_PNT_BITMAP_SIZE, parent) {}

void CPntBitmapResizeDlg::SetAttributes(int width, int height, int bitsPerPixel) {
    m_nWidth = width;
    m_nHeight = height;
    // The fallback for a depth that the table lacks. A depth of 24 gives index 4, while a depth of
    // 2 stays at index 2.
    m_nColourChoice = k256Colours;
    for (int i = 0; i < kChoiceCount; ++i)
        if (kChoices[i].bitsPerPixel == bitsPerPixel) m_nColourChoice = i;
}

int CPntBitmapResizeDlg::GetBitsPerPixel() const {
    // A combo box with no selection reports -1, which ends up here as 8 bits.
    if (m_nColourChoice < 0 || m_nColourChoice >= kChoiceCount) return 8;
    return kChoices[m_nColourChoice].bitsPerPixel;
}

BOOL CPntBitmapResizeDlg::OnInitDialog() {
    const BOOL result = CPntDlg::OnInitDialog();
    for (const ColourChoice& choice : kChoices) {
        char text[64] = "";
        // A row is added whether or not its string loads, which keeps row numbers equal to table
        // indexes.
        AfxLoadString(choice.stringId, text, sizeof(text));
        m_ColourCombo.AddString(text);
    }
    // The selection has to wait until the rows exist.
    m_ColourCombo.SetCurSel(m_nColourChoice);
    if (!m_bCropAllowed) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PNT_CROP), FALSE);
    return result;
}

void CPntBitmapResizeDlg::DoDataExchange(CDataExchange* exchange) {
    CPntDlg::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PNT_COLOURS, m_ColourCombo);
    DDX_Text(exchange, IDC_PNT_HEIGHT, m_nHeight);
    DDX_Text(exchange, IDC_PNT_WIDTH, m_nWidth);
    DDX_Check(exchange, IDC_PNT_CROP, m_bCrop);
    DDX_CBIndex(exchange, IDC_PNT_COLOURS, m_nColourChoice);
}

BOOL CPntBitmapResizeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PNT_CROP && HIWORD(wParam) == BN_CLICKED) {
        OnCropClicked();
        return TRUE;
    }
    return CPntDlg::OnCommand(wParam, lParam);
}

void CPntBitmapResizeDlg::OnCropClicked() {
    // The size fields are read here too; one that holds no number keeps the
    // fields as they are, with the framework's message shown.
    if (!UpdateData(TRUE)) return;
    // The loop enables or disables a whole run of control IDs, so the labels and fields between
    // these two must keep consecutive IDs, with no unrelated control among them.
    for (int id = IDC_PNT_WIDTH_LABEL; id <= IDC_PNT_HEIGHT; ++id)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), !m_bCrop);
}

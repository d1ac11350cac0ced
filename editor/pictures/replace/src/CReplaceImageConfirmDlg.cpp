/*
 * Finds a file for each project bitmap in a folder, converts it for the panel and shows old and
 * new picture side by side in a list. The viewer does the conversion with the options set on the
 * sheet attached to it, so ConvertFile needs a viewer that is already built. The conversions made
 * while the dialog opens are previews, which the dialog owns and frees. OnOK converts the files
 * anew and appends the results as records to the caller's vector; on any other way out that vector
 * stays as it was.
 */
#include "replace/CReplaceImageConfirmDlg.h"

#include <filesystem>

#include "DibFunctions.h"
#include "controls/ImageFileLoading.h"
#include "drawcore/PanelColours.h"
#include "mec/CLeadViewerWnd.h"
#include "mec/CViewerPps.h"
#include "modelservices/PanelDescription.h"
#include "replace/PanelImageAdaptation.h"
#include "replace/resource.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32ui/gdi_dib.h"

namespace {

constexpr int kHighColourBits = 16;
constexpr int kSixteenColourBits = 4;
constexpr int k256ColourBits = 8;
constexpr int kGreyBits = 3;

// Any ".." refuses the name, even inside a word: "a..b" is not matched either.
bool NameStaysInFolder(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// The bitmap list and the result vector belong to the caller and must outlive the dialog. A null
// list is accepted here; OnInitDialog then ends the dialog with IDCANCEL.
CReplaceImageConfirmDlg::CReplaceImageConfirmDlg(std::string folder, const CBitmapDB* bitmaps,
                                                 CReplaceBmpDataVector& result, CWnd* parent)
    : CDialog(IDD_CONFIRM_IMAGES, parent), m_strFolder(std::move(folder)), m_pBitmaps(bitmaps), m_result(result) {}

// Covers a dialog that was never shown. After a normal run PostNcDestroy has already emptied both,
// and the calls find nothing left.
CReplaceImageConfirmDlg::~CReplaceImageConfirmDlg() {
    DestroyParts();
    FreePreviews();
}

// The folder text as the folder dialog gave it, one separator, the bitmap's
// name and ".bmp". Names come from project files: one that holds a separator
// or ".." would reach outside the folder and is not matched.
std::string CReplaceImageConfirmDlg::BitmapFileIn(const std::string& folder, const std::string& name) {
    if (folder.empty() || !NameStaysInFolder(name)) return {};
    const char last = folder.back();
    const std::string path = folder + (last == '/' || last == '\\' ? "" : "/") + name + ".bmp";
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as no match instead of
    // throwing. A directory with the matching name is refused too. The path is resolved for the
    // check only; the caller gets it as composed.
    return std::filesystem::is_regular_file(win32::resolvePath(path), error) ? path : std::string();
}

// The 16 and 256 colour tables are passed at every depth. The other two are null unless they
// apply: the 3-3-2 table for 8 bits with the alternative palette, the grey levels for a depth of
// 3.
void CReplaceImageConfirmDlg::GiveViewerColourTables(int bits) {
    // Static, so the table is built once, on the first call, and its data stays valid after the
    // function returns.
    static const draw::ColourTable colours16 = draw::GetPaletteTable(kSixteenColourBits, 1);
    const draw::ColourTable& colours256 = draw::Current256Colours();
    const bool alternative = bits == k256ColourBits && draw::PanelUsesAlternative256();
    m_pViewer->SetColorInfo(bits, colours16.data(), colours256.data(),
                            alternative ? draw::PanelColors332StdBox().data() : nullptr,
                            bits == kGreyBits ? draw::GreyLevels().data() : nullptr);
}

// Returns a handle the caller must free or hand on, or 0 when the file does not load or the viewer
// yields no image. The viewer keeps showing this file afterwards.
HGLOBAL CReplaceImageConfirmDlg::ConvertFile(const std::string& path) {
    HGLOBAL loaded = LoadImageFileAsDib(path.c_str(), this);
    if (!loaded) return 0;
    m_pViewer->SetImage(loaded);
    GlobalFree(loaded);
    const int depth = replace::PanelImageDepth(model::CurrentPanelDescription());
    GiveViewerColourTables(depth);
    HGLOBAL converted = m_pViewer->GetPanelImage();
    // On a 16-bit panel a result of 16 bits or more becomes 5-6-5 bit fields: a 24-bit image is
    // transformed, an 8-bit one passes unchanged. If the transformation fails, the viewer's own
    // result is returned.
    if (converted && depth == kHighColourBits && replace::DibBitsOf(converted) > 15) {
        if (HGLOBAL high = TransformTrueColorTo16Bpp(converted, kHighColourBits, BI_BITFIELDS)) {
            GlobalFree(converted);
            converted = high;
        }
    }
    return converted;
}

BOOL CReplaceImageConfirmDlg::BuildViewerAndSheet() {
    // The viewer, like the sheet below, is stored in its member before a step that can fail, so
    // that DestroyParts can remove it after a FALSE return.
    m_pViewer = new CLeadViewerWnd(VIEWER_STYLE_TABS);
    if (!m_pViewer->SubclassDlgItem(IDC_CONFIRM_VIEWER, this)) return FALSE;
    const int depth = replace::PanelImageDepth(model::CurrentPanelDescription());
    GiveViewerColourTables(depth);
    // Counts only the bitmaps with a usable file, so a list index here is not a position in the
    // project's list: when only the second bitmap has a file, it is item 0.
    int index = 0;
    for (CBitmapData* bitmap : *m_pBitmaps) {
        const std::string path = bitmap ? BitmapFileIn(m_strFolder, bitmap->GetBitmapName()) : std::string();
        const HGLOBAL converted = path.empty() ? HGLOBAL{} : ConvertFile(path);
        if (!converted) continue;
        // The list keeps the bare pointer to the pair. Each pair has its own allocation, so its
        // address holds while the vector grows. The first handle is still the project's, the
        // second belongs to the dialog.
        m_previews.push_back(std::make_unique<CCustomImageListBox::PicturePair>(bitmap->GetDibHandle(), converted));
        m_list.InsertItem(index++, bitmap->GetBitmapName().c_str(), m_previews.back().get());
    }
    GiveViewerColourTables(depth);
    // The loop leaves the last converted file in the viewer; the project's picture of the first
    // pair takes its place.
    if (!m_previews.empty()) m_pViewer->SetImage(m_previews.front()->first);

    CRect place;
    if (CWnd* placeholder = GetDlgItem(IDC_CONFIRM_SHEET_PLACE)) {
        placeholder->GetWindowRect(&place);
        // GetWindowRect answers screen coordinates, but the sheet is positioned as a child in the
        // dialog's client coordinates.
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_pSheet = new CViewerPps(&m_colourNames, "", this);
    m_pSheet->EnableSizeToPage(TRUE);
    if (!m_pSheet->Create(this, 0x40002044, 0)) return FALSE;
    m_pSheet->OnOpenViewer(m_pViewer);
    m_pSheet->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pSheet->ShowWindow(SW_SHOW);
    // Lets the Tab key move into the controls of the embedded sheet.
    m_pSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_pSheet->SetActivePage(0);
    m_pViewer->Refresh();
    return TRUE;
}

// A viewer or sheet that cannot be built cancels the dialog.
BOOL CReplaceImageConfirmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    m_list.SubclassImageListBox(IDC_CONFIRM_LIST, this);
    const SIZE pixels{panel.TextColumns() * panel.CharWidth(), panel.TextRows() * panel.CharHeight()};
    m_list.SetDisplayInfo(pixels, replace::PanelImageDepth(panel), pixels, nullptr);
    if (!m_pBitmaps || !BuildViewerAndSheet()) {
        DestroyParts();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_list.SetCurSel(0);
    return TRUE;
}

// The files are converted again so that the options chosen on the sheet
// apply to what is taken over.
void CReplaceImageConfirmDlg::OnOK() {
    // The list is not null here, because OnInitDialog ends the dialog without one. A file that has
    // vanished or no longer loads since the preview is skipped, so there can be fewer records than
    // pairs shown.
    for (CBitmapData* bitmap : *m_pBitmaps) {
        const std::string path = bitmap ? BitmapFileIn(m_strFolder, bitmap->GetBitmapName()) : std::string();
        if (path.empty()) continue;
        if (const HGLOBAL converted = ConvertFile(path))
            m_result.push_back(std::make_unique<CReplaceBmpData>(bitmap, converted));
    }
    CDialog::OnOK();
}

// Can be called repeatedly and on half-built parts: null members are passed over and both are
// reset to null. The sheet goes first because it was given the viewer.
void CReplaceImageConfirmDlg::DestroyParts() {
    if (m_pSheet) {
        m_pSheet->RemoveAllPages();
        if (m_pSheet->m_hWnd) m_pSheet->DestroyWindow();
    }
    delete m_pSheet;
    m_pSheet = nullptr;
    delete m_pViewer;
    m_pViewer = nullptr;
}

void CReplaceImageConfirmDlg::FreePreviews() {
    // Only the converted image is freed; the first handle of a pair is the project bitmap's own.
    for (const auto& pair : m_previews)
        if (pair && pair->second) GlobalFree(pair->second);
    m_previews.clear();
}

// The list is a child window and already destroyed at this point, so no item still points at a
// pair when the pairs are freed.
void CReplaceImageConfirmDlg::PostNcDestroy() {
    DestroyParts();
    FreePreviews();
    CDialog::PostNcDestroy();
}

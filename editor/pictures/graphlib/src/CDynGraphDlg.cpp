/*
 * Lets the user edit the frames of a moving picture: a list box holds the working copies, and the
 * viewer and trees of the base dialog supply new pictures. SetFrames takes copies before the
 * dialog runs, and FillFrameList moves their pictures into the list box when it opens. Replace,
 * modify and delete then change the list box alone, so cancelling loses nothing but the edits.
 * OnOK builds new frames from the list box, and GetFrames gives out copies of those, so it has
 * something to give after OK. A frame without a picture stays in its place as a null entry,
 * because the position in the vector is the frame number.
 */
#include "graphlib/CDynGraphDlg.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "DibFunctions.h"
#include "drawcore/PanelColours.h"
#include "draw/PanelPalettes.h"
#include "controls/BitmapEditing.h"
#include "mec/CMainViewerWnd.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/commands/PageEditHost.h"
#include "paint/CPavBmpEditDlg.h"
#include "paint/CPntCtrl.h"
#include "graphlib/resource.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/gdi_dib.h"

namespace {

// Its address lies inside this module, which is how ModuleString finds the module whose string
// table it reads.
const int kModuleAnchor = 0;
constexpr UINT kIdleUpdateMessage = 0x0363;  // WM_IDLEUPDATECMDUI
constexpr WORD kResampleAttribute = 16;
constexpr int kHighColourBits = 16;
constexpr std::size_t kNameLength = 8;

// The buffer starts zeroed, so an id without a string gives an empty text; a longer text is cut at
// 255 characters.
CString ModuleString(UINT id) {
    char text[256] = {};
    ::LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text, sizeof text);
    return CString(text);
}

// Gives 0 for no image or an unreadable header, so comparisons with 16 or 24 simply fail for
// those.
int BitsOf(HGLOBAL image) {
    const auto layout = image ? model::ReadDibLayout(win32::resolve(image, GlobalSize(image))) : std::nullopt;
    return layout ? layout->bitCount : 0;
}

// A COLORREF keeps red in its lowest byte while an RGBQUAD starts with blue. RGB(255, 0, 0), which
// is 0x0000FF, becomes {0, 0, 255, 0}.
RGBQUAD QuadOf(DWORD colour) {
    return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

// A two-colour picture takes the two colours as its table; other pictures,
// and blocks whose header does not fit, are left alone.
void SetTwoColours(HGLOBAL dib, DWORD first, DWORD second) {
    const auto layout = dib ? model::ReadDibLayout(win32::resolve(dib, GlobalSize(dib))) : std::nullopt;
    // Two entries of four bytes are written below, so the block must have at least 8 bytes of
    // colour table.
    if (!layout || layout->bitCount != 1 || layout->paletteSize < 2 * sizeof(RGBQUAD)) return;
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    if (!bytes) return;
    const RGBQUAD table[2] = {QuadOf(first), QuadOf(second)};
    // The colour table starts right behind the header, whose size differs between DIB kinds, so
    // the offset comes from the layout.
    std::memcpy(bytes + layout->headerSize, table, sizeof table);
    GlobalUnlock(dib);
}

}  // namespace

// This map is searched before the base class's, so the base does not see the idle message unless
// OnIdle passes it on.
BEGIN_MESSAGE_MAP(CDynGraphDlg, CGraphLibDlg)
    ON_COMMAND(ID_DYNGRAPH_REPLACE, OnReplace)
    ON_COMMAND(ID_DYNGRAPH_MODIFY, OnModify)
    ON_COMMAND(ID_DYNGRAPH_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_DYNGRAPH_REPLACE, OnUpdateReplace)
    ON_UPDATE_COMMAND_UI(ID_DYNGRAPH_MODIFY, OnUpdateModify)
    ON_UPDATE_COMMAND_UI(ID_DYNGRAPH_DELETE, OnUpdateDelete)
    ON_CONTROL(LBN_DBLCLK, IDC_DYNGRAPH_FRAMES, OnFrameDoubleClick)
    ON_MESSAGE(kIdleUpdateMessage, OnIdle)
END_MESSAGE_MAP()

CDynGraphDlg::CDynGraphDlg(PageEditHost* project, const model::PanelDescription* panel, const void*, CWnd* parent)
    : CGraphLibDlg(project, panel, kDynTemplateId, parent), m_list(project, panel) {}

// The list box is a member and is gone before the base class takes the window down, so its
// pictures are freed here while its item data can still be read.
CDynGraphDlg::~CDynGraphDlg() {
    if (m_list.GetSafeHwnd()) m_list.FreeFrames();
    FreeVectors();
}

// Deleting null entries does nothing, and the cleared vectors make a second call harmless.
void CDynGraphDlg::FreeVectors() {
    for (CBitmapData* frame : m_inputFrames) delete frame;
    for (CBitmapData* frame : m_resultFrames) delete frame;
    m_inputFrames.clear();
    m_resultFrames.clear();
}

// The caller keeps its own frame objects. Null entries are kept so that later frames do not move
// up, and a null vector means no frames. The list box sees the new frames when OnInitDialog fills
// it.
void CDynGraphDlg::SetFrames(const CBitmapDataVector* frames, int width, int height) {
    for (CBitmapData* frame : m_inputFrames) delete frame;
    m_inputFrames.clear();
    if (frames)
        for (const CBitmapData* frame : *frames) m_inputFrames.push_back(frame ? new CBitmapData(*frame) : nullptr);
    m_nWidth = width;
    m_nHeight = height;
}

// Appends to the vector without clearing it. The caller must delete the new objects, and null
// stands for a frame without a picture.
void CDynGraphDlg::GetFrames(CBitmapDataVector& frames) const {
    for (const CBitmapData* frame : m_resultFrames) frames.push_back(frame ? new CBitmapData(*frame) : nullptr);
}

BOOL CDynGraphDlg::OnInitDialog() {
    CGraphLibDlg::OnInitDialog();
    m_list.SubclassImageListBox(IDC_DYNGRAPH_FRAMES, this);
    // The panel's size in pixels, for example 40 columns of 8 pixels give a width of 320; without
    // a panel 1 x 1 stands in.
    const SIZE pixels = m_pPanel ? SIZE{m_pPanel->TextColumns() * m_pPanel->CharWidth(),
                                        m_pPanel->TextRows() * m_pPanel->CharHeight()}
                                 : SIZE{1, 1};
    m_list.SetDisplayInfo(pixels, m_list.PanelDepth(), pixels, nullptr);
    m_list.SetNumberOffset(m_nOffset);
    FillFrameList();
    m_list.SetCurSel(0);
    m_frameBar.CreateOver(this, IDC_DYNGRAPH_TOOLBAR_PLACE, IDR_DYNGRAPH_TOOLBAR, IDC_DYNGRAPH_TOOLBAR);
    m_list.SetFocus();
    // Set last: until then UpdateSelectionInfo keeps OK disabled, even if a selection is reported
    // while the dialog is being built.
    m_bInitialised = TRUE;
    return FALSE;
}

// Frames past the number of frames are not listed; the chunks hand their
// pictures to the list.
void CDynGraphDlg::FillFrameList() {
    m_list.FreeFrames();
    // Both limits count: 3 frames with 5 inputs list three items, 3 frames with 2 inputs list two.
    for (std::size_t i = 0; static_cast<int>(i) < m_nFrames && i < m_inputFrames.size(); ++i) {
        CBitmapData* frame = m_inputFrames[i];
        if (frame && frame->GetDibHandle()) {
            // The flag is read from the first frame and OnOK gives it to the whole result.
            if (i == 0) m_bResample = frame->HasAttributeFlag(kResampleAttribute);
            const std::string name = frame->GetBitmapName();
            m_list.InsertItem(static_cast<int>(i), name.c_str(), frame->ReleaseDibHandle());
        } else {
            m_list.InsertItem(static_cast<int>(i), ModuleString(IDS_GRAPHLIB_BLANK), 0);
        }
    }
    // Filling the list is no edit, so the mark is cleared; otherwise OK could be enabled before
    // the user has done anything.
    m_list.SetModified(FALSE);
    // The input is used up here. Running the dialog again needs a new SetFrames call first.
    for (CBitmapData* frame : m_inputFrames) delete frame;
    m_inputFrames.clear();
}

void CDynGraphDlg::UpdateSelectionInfo() {
    CGraphLibDlg::UpdateSelectionInfo();
    // OK waits for a changed frame (the idle update enables it).
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_bInitialised && m_list.GetSafeHwnd() && m_list.IsModified());
}

LRESULT CDynGraphDlg::OnIdle(WPARAM wParam, LPARAM lParam) {
    CGraphLibDlg::OnIdleUpdate(wParam, lParam);
    if (m_frameBar.GetSafeHwnd()) m_frameBar.UpdateButtons(static_cast<BOOL>(wParam));
    CWnd* ok = GetDlgItem(IDOK);
    // This step enables OK but does not disable it; the check of the window state avoids enabling
    // it again at each idle message.
    if (m_bInitialised && m_list.GetSafeHwnd() && m_list.IsModified() && ok && !ok->IsWindowEnabled())
        ok->EnableWindow(TRUE);
    return 0;
}

// Does not go on to the base OnOK, because the result here is the frame list and not the viewer's
// picture.
void CDynGraphDlg::OnOK() {
    for (CBitmapData* frame : m_resultFrames) delete frame;
    m_resultFrames.clear();
    for (int index = 0; index < m_list.GetCount(); ++index) {
        const HGLOBAL image = m_list.GetFrameImage(index);
        if (!image) {
            // Keeps the positions: pictures in frames 0 and 2 give {frame, null, frame}.
            m_resultFrames.push_back(nullptr);
            continue;
        }
        auto* frame = new CBitmapData;
        // The list box frees its own pictures when its window is destroyed, so the result needs a
        // copy.
        frame->SetDibHandle(model::CopyDibHandle(image));
        frame->SetRectExact({0, 0, m_nWidth, m_nHeight});
        frame->SetBitmapName(std::string(m_list.GetFrameName(index).Left(static_cast<int>(kNameLength)).GetString()));
        frame->SetAttributeFlag(kResampleAttribute, m_bResample);
        frame->SetPageCode(BMPUSE_PAGE_CODE_UNPLACED);  // a new frame, on no page
        m_resultFrames.push_back(frame);
    }
    EndDialog(IDOK);
}

// Takes over the image and returns either the same handle or a 16-bit replacement, after freeing
// the original. If the conversion fails, the 24-bit image comes back unchanged, so the caller goes
// on with the returned handle alone.
HGLOBAL CDynGraphDlg::ToPanelHighColour(HGLOBAL image) const {
    if (!image || m_list.PanelDepth() != kHighColourBits || BitsOf(image) != 24) return image;
    const HGLOBAL reduced = TransformTrueColorTo16Bpp(image, kHighColourBits, BI_BITFIELDS);
    if (!reduced) return image;
    GlobalFree(image);
    return reduced;
}

void CDynGraphDlg::OnReplace() {
    const int index = m_list.GetCurSel();
    if (index < 0) return;
    const HGLOBAL image = ToPanelHighColour(GetPanelImage());
    if (!image) return;
    // SetFrameImage owns the image from here on, also when it returns FALSE, so nothing is freed
    // here.
    m_list.SetFrameImage(index, m_strImageName.Left(static_cast<int>(kNameLength)), image);
}

void CDynGraphDlg::OnDelete() {
    const int index = m_list.GetCurSel();
    if (index >= 0 && m_list.GetFrameImage(index)) m_list.ClearFrame(index);
}

void CDynGraphDlg::OnModify() {
    const int index = m_list.GetCurSel();
    if (index >= 0) EditFrame(index);
}

// Unlike OnModify, which opens a blank picture for an empty frame, a double click on an empty
// frame does nothing.
void CDynGraphDlg::OnFrameDoubleClick() {
    const int index = m_list.GetCurSel();
    if (index >= 0 && m_list.GetFrameImage(index)) EditFrame(index);
}

// Returns -1 when no frame has a picture, which matches no valid index in EditFrame.
int CDynGraphDlg::FirstFrameWithImage() const {
    for (int index = 0; index < m_list.GetCount(); ++index)
        if (m_list.GetFrameImage(index)) return index;
    return -1;
}

// "B_" and the lowest number no project bitmap and no frame is named by.
CString CDynGraphDlg::NewFrameName() const {
    std::set<std::string> taken;
    model::PavimoDocServices* services = m_pProject ? m_pProject->GetServices() : model::GetCurrentDoc();
    if (const CBitmapDB* bitmaps = services ? services->GetBitmapDB() : nullptr)
        for (const CBitmapData* bitmap : *bitmaps)
            if (bitmap) taken.insert(bitmap->GetBitmapName());
    for (int index = 0; index < m_list.GetCount(); ++index) taken.insert(m_list.GetFrameName(index).GetString());
    const std::string prefix = ModuleString(IDS_GRAPHLIB_NEW_BITMAP_PREFIX).GetString();
    for (int number = 1;; ++number) {
        // Cut to the length OnOK allows, so the name checked is the name stored. With B_1 and B_2
        // taken the result is B_3.
        const std::string name = (prefix + std::to_string(number)).substr(0, kNameLength);
        if (!taken.count(name)) return CString(name.c_str());
    }
}

// The frame in the bitmap editor: a frame with a picture at its own depth,
// an empty one as a blank picture of the frame size at the panel's depth.
// On graphic panels only the first frame is drawn with transparency.
void CDynGraphDlg::EditFrame(int index) {
    const HGLOBAL image = m_list.GetFrameImage(index);
    // With frames 0 and 1 empty and a picture in frame 2, both 0 and 2 count as first.
    const bool first = index == 0 || index == FirstFrameWithImage();
    const int panelDepth = m_list.PanelDepth();
    CPavBmpEditDlg editor(&m_colourNames, this);
    CString name;
    int depth = panelDepth;
    HGLOBAL blank = 0;
    const bool monochrome = !m_pPanel || !m_pPanel->HasColour();
    if (image) {
        name = m_list.GetFrameName(index);
        depth = BitsOf(image);
        // A monochrome panel's picture is edited in the panel's two colours.
        const HGLOBAL shown = model::CopyDibHandle(image);
        if (monochrome) {
            const auto pair = draw::MonochromePair();
            SetTwoColours(shown, pair[0], pair[1]);
        }
        const bool loaded = shown && controls::LoadPictureIntoEditor(shown, editor);
        if (shown) GlobalFree(shown);
        if (!loaded) return;
    } else {
        name = NewFrameName();
        if (panelDepth > 15) {
            blank = CreateDIB(static_cast<DWORD>(m_nWidth), static_cast<DWORD>(m_nHeight), static_cast<WORD>(panelDepth));
            if (!blank || !controls::LoadPictureIntoEditor(blank, editor)) {
                if (blank) GlobalFree(blank);
                return;
            }
        } else {
            const std::vector<BYTE> palette = draw::BuildPanelLogPalette(panelDepth);
            // DIBs have no 3-bit format, so an eight-colour panel is painted on 4 bits, while its
            // palette is still built for depth 3.
            editor.GetPaintControl()->CreateBitmap(
                m_nWidth, m_nHeight, 1, panelDepth == 3 ? 4 : panelDepth, nullptr,
                palette.empty() ? nullptr : reinterpret_cast<const LOGPALETTE*>(palette.data()));
        }
    }
    if (first) m_nPaletteMode = draw::GetPaletteModeForDepth(depth);
    controls::OfferEditorColours(editor, depth);
    const bool graphic = m_pPanel && m_pPanel->IsPixelAddressed();
    // -1 stands for no transparent colour chosen yet; the editor then gets 0.
    if (graphic) editor.SetTransparent(first ? TRUE : FALSE, first && m_transparentColour != -1 ? m_transparentColour : 0);
    if (editor.DoModal() == IDOK) {
        HGLOBAL edited = controls::PictureOfEditor(editor);
        // Turns the panel's two display colours, put in before editing, back into the black and
        // white that is stored.
        if (edited && monochrome) SetTwoColours(edited, RGB(0, 0, 0), RGB(255, 255, 255));
        if (edited && panelDepth == kHighColourBits && depth == kHighColourBits) edited = ToPanelHighColour(edited);
        if (edited && m_list.SetFrameImage(index, name, edited)) {
            // The handle is asked from the list again, because fitting to the panel may have
            // replaced and freed the edited one.
            if (m_pViewerWnd && m_pViewerWnd->GetSafeHwnd()) m_pViewerWnd->SetImage(m_list.GetFrameImage(index));
            SetDlgItemText(IDC_GRAPHLIB_NAME, name);
        }
        if (graphic && first && editor.GetPaintControl()->GetTransparent())
            m_transparentColour = static_cast<LONG>(editor.GetPaintControl()->GetTransparentColor());
    }
    // Runs after Cancel too, since the palette mode the index depends on was set before the editor
    // opened.
    if (first && m_transparentColour != -1)
        m_nTransparentIndex = draw::GetPaletteIndex(static_cast<DWORD>(m_transparentColour), m_nPaletteMode);
    if (blank) GlobalFree(blank);
}

void CDynGraphDlg::OnUpdateReplace(CCmdUI* ui) {
    const bool shown = m_pViewerWnd && m_pViewerWnd->GetSafeHwnd() && m_pViewerWnd->GetCurViewer() &&
                       m_pViewerWnd->GetCurViewer()->GetImageSize().cx > 0;
    ui->Enable(shown && m_list.GetCurSel() >= 0);
}

void CDynGraphDlg::OnUpdateModify(CCmdUI* ui) {
    ui->Enable(m_list.GetCurSel() >= 0 && ::GetFocus() == m_list.m_hWnd);
}

void CDynGraphDlg::OnUpdateDelete(CCmdUI* ui) {
    const int index = m_list.GetCurSel();
    ui->Enable(index >= 0 && ::GetFocus() == m_list.m_hWnd && m_list.GetFrameImage(index) != 0);
}

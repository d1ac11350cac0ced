/*
 * Displays a picture in two views: the original, and the panel version with filters, resizing and
 * colour reduction applied. A separate source control holds the loaded picture, and each rendering
 * starts from it, so changed settings do not build on an earlier result. Init must succeed before
 * pictures are loaded; SetColorInfo supplies the palettes, LoadFile or SetImage fills the source,
 * and Refresh renders both views. The viewer also creates and owns the property pages that edit
 * its settings, and exports the panel picture as a DIB or through an OLE data source.
 */
#include "mec/CLeadViewerWnd.h"

#include <cstring>
#include <string>

#include "MECModule.h"
#include "afxui/CTabWnd.h"
#include "imaging/ColorReduction.h"
#include "imaging/Filters.h"
#include "mec/CViewerPps.h"
#include "mec/PavDibInfo.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32ui/clipboard.h"
#include "afxui/CWaitCursor.h"
#include "mec/ViewerIds.h"
#include "mec/ViewerPages.h"
#include "DibFunctions.h"

IMPLEMENT_DYNAMIC(CLeadViewerWnd, CViewerWnd)

const char* const g_ditherMethodNames[8] = {"None",   "Bayer",          "Floyd-Steinberg", "Stucki",
                                            "Burke",  "Sierra",         "Stevenson Arce",  "Jarvis"};

UINT CLeadViewerWnd::m_nPavDibInfoClipFormat = 0;

namespace {

// The kit's dither value for each dither index.
constexpr int kKitDither[8] = {0, 7, 1, 2, 3, 4, 5, 6};

// Paint settings of the controls inside the frames.
void applyFrameSettings(CKitImageCtrl& control) {
    control.m_bAutoRepaint = FALSE;
    control.m_bAutoSetRects = TRUE;
    control.m_bAutoSize = TRUE;
    control.m_bBackErase = FALSE;
    control.m_crBackColor = 0xFFFFFF;
    control.m_bPaintDither = TRUE;
    control.m_bPaintPalette = TRUE;
    control.m_nPaintSizeMode = 0;
}

void reportMissingKit(CWnd* owner) {
    const CString text = mec::ownString(IDS_MEC_VIEWER_KIT_MISSING);
    ::MessageBox(AfxHwndOf(owner), text, nullptr, MB_OK | MB_ICONSTOP);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLeadViewerWnd, CViewerWnd)
    ON_MESSAGE(WM_SIZE, OnSize)
END_MESSAGE_MAP()

CLeadViewerWnd::CLeadViewerWnd(DWORD style) : CViewerWnd(VIEWER_TYPE_LEAD, style) {}

// The pages are deleted here whether or not a sheet still lists them, so a sheet has to let go of
// them before its viewer is destroyed.
CLeadViewerWnd::~CLeadViewerWnd() {
    destroyControls();
    delete m_pImagePage;
    delete m_pPanelPage;
    delete m_pGeneralPage;
    if (m_hWnd) DestroyWindow();
}

// An index outside 0 to 7 gives 0, the same value as "None".
int CLeadViewerWnd::KitDitherOf(int index) { return index >= 0 && index < 8 ? kKitDither[index] : 0; }

// Also clears up after an Init that stopped halfway, hence the test of each pointer. Frames go
// before the tab window that may be their parent. CLeadFrame does not delete itself when its
// window is destroyed, so each object is deleted here exactly once.
void CLeadViewerWnd::destroyControls() {
    for (CLeadFrame** frame : {&m_pPanelFrame, &m_pOriginalFrame}) {
        if (*frame && (*frame)->m_hWnd) (*frame)->DestroyWindow();
        delete *frame;
        *frame = nullptr;
    }
    if (m_pTabWnd && m_pTabWnd->m_hWnd) m_pTabWnd->DestroyWindow();
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
    if (m_pSourceCtrl && m_pSourceCtrl->m_hWnd) m_pSourceCtrl->DestroyWindow();
    delete m_pSourceCtrl;
    m_pSourceCtrl = nullptr;
    // These two point to controls inside the frames just deleted, so they are only cleared.
    m_pPanelCtrl = m_pOriginalCtrl = nullptr;
}

BOOL CLeadViewerWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context) {
    if (!CViewerWnd::Create(style, rect, parent, id, context)) return FALSE;
    return Init();
}

BOOL CLeadViewerWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!CWnd::SubclassDlgItem(id, parent)) return FALSE;
    return Init();
}

// Builds the child windows for both ways of creating the viewer. On failure it returns with the
// finished part in place, which destroyControls removes later; m_pPanelCtrl and m_pOriginalCtrl
// are set only once both frames exist, so a null there marks an unfinished viewer for the other
// methods.
BOOL CLeadViewerWnd::Init() {
    // The format id is static, so one registration serves all viewers.
    if (m_nPavDibInfoClipFormat == 0) m_nPavDibInfoClipFormat = RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME);
    CRect client;
    GetClientRect(&client);
    CWnd* holder = this;
    if (m_dwViewerStyle & VIEWER_STYLE_TABS) {
        m_pTabWnd = new CTabWnd;
        if (!m_pTabWnd->Create(this, WS_VISIBLE, LEAD_VIEWER_TABS_ID)) {
            reportMissingKit(this);
            return FALSE;
        }
        m_pTabWnd->MoveWindow(&client);
        // With tabs, the frames become children of the tab window; without them, of the viewer
        // itself. The source control is a child of the viewer in both cases.
        holder = m_pTabWnd;
    }
    m_pSourceCtrl = new CKitImageCtrl;
    if (!m_pSourceCtrl->Create(client, this, LEAD_VIEWER_SOURCE_ID, FALSE)) {
        reportMissingKit(this);
        return FALSE;
    }
    CRect inside = client;
    if (m_pTabWnd) m_pTabWnd->GetInsideRect(&inside);
    for (auto [frame, id] : {std::pair{&m_pPanelFrame, LEAD_VIEWER_PANEL_ID}, {&m_pOriginalFrame, LEAD_VIEWER_ORIGINAL_ID}}) {
        *frame = new CLeadFrame;
        if (!(*frame)->Create(nullptr, 0, inside, holder, UINT(id))) {
            reportMissingKit(this);
            return FALSE;
        }
        applyFrameSettings(*(*frame)->GetCtrl());
    }
    m_pPanelCtrl = m_pPanelFrame->GetCtrl();
    m_pOriginalCtrl = m_pOriginalFrame->GetCtrl();
    if (m_pTabWnd) {
        m_pTabWnd->AddTab(m_pPanelFrame, mec::ownString(IDS_MEC_VIEWER_PANEL_TAB));
        m_pTabWnd->AddTab(m_pOriginalFrame, mec::ownString(IDS_MEC_VIEWER_ORIGINAL_TAB));
        // The tabs' font, two units taller.
        LOGFONT font{};
        HFONT current = m_pTabWnd->GetTabRow().GetFont();
        if (!current || !GetObject(reinterpret_cast<HGDIOBJ>(current), sizeof font, &font))
            GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        font.lfHeight += 2;
        m_pTabWnd->SetTabFont(CreateFontIndirect(&font));
    }
    return TRUE;
}

// Reads 1 << depth entries, so depth 4 needs an array of at least 16 colours and depth 8 one of
// 256. A null palette leaves the entries loaded earlier in place.
void CLeadViewerWnd::setPalette(const COLORREF* palette, int depth) {
    if (!palette || !m_pPanelCtrl) return;
    for (int i = 0; i < (1 << depth); ++i) m_pPanelCtrl->SetUserPaletteEntry(i, palette[i]);
    m_pPanelCtrl->m_bForegroundPalette = TRUE;
}

// Depths other than 3, 4 and 8 leave the user palette as it is.
void CLeadViewerWnd::setPaletteFor(int depth) {
    if (depth == 8) setPalette(m_pPalette256, 8);
    else if (depth == 4) setPalette(m_pPalette16, 4);
    else if (depth == 3) setPalette(m_pPalette8, 3);
}

// Keeps the palette pointers without copying the arrays, which must therefore outlive their use by
// the viewer. Call it after Init, since setPalette does nothing without the panel control. It
// redraws nothing.
void CLeadViewerWnd::SetColorInfo(int bits, const COLORREF* palette16, const COLORREF* palette256,
                                  const COLORREF* alternative, const COLORREF* palette8) {
    m_nPanelColorBits = m_nImageColorBits = bits;
    m_pPalette16 = palette16;
    m_pPalette256 = palette256;
    m_pAltPalette = alternative;
    m_pPalette8 = palette8;
    setPaletteFor(bits);
}

void CLeadViewerWnd::SetImageColorBits(int bits, BOOL redraw) {
    m_nImageColorBits = bits;
    SetModified(TRUE);
    // Needed before rendering: UpdatePanelImage reloads the palette only for depth 8, so depths 3
    // and 4 rely on this call.
    setPaletteFor(bits);
    if (redraw) UpdatePanelImage(TRUE);
}

void CLeadViewerWnd::EnableSizeToFit(BOOL on) {
    if (m_bSizeToFit == on) return;
    m_bSizeToFit = on;
    // Refresh also recomputes the fit size, which may be out of date after the setting was off.
    Refresh();
}

// Changes only the fields; the views keep their old look until the next update. Dither index 2 is
// Floyd-Steinberg.
void CLeadViewerWnd::ResetPropertySettings() {
    m_bSmooth = m_bInvert = m_bBlur = m_bSharpen = m_bFlip = m_bMirror = FALSE;
    m_nDither = 2;
    m_nContrast = m_nBrightness = 0;
    m_bPav508Mode = FALSE;
}

// Measures against the frame of the active tab, or the panel frame when no tab is active. A
// picture smaller than the frame keeps its own size, because CenterRects does not enlarge. The
// cast holds because Init adds only CLeadFrame windows as tabs.
void CLeadViewerWnd::computeFitSize() {
    if (!m_pSourceCtrl || !m_pPanelFrame) {
        m_fitSize = CSize(0, 0);
        return;
    }
    CLeadFrame* frame = m_pPanelFrame;
    if (m_pTabWnd && m_pTabWnd->GetActiveWnd()) frame = static_cast<CLeadFrame*>(m_pTabWnd->GetActiveWnd());
    CRect fitted;
    frame->CenterInFrame(CRect(0, 0, m_pSourceCtrl->GetBitmapWidth(), m_pSourceCtrl->GetBitmapHeight()), &fitted);
    m_fitSize = fitted.Size();
}

// Renders the source picture into the panel control: filters, then size, then colours. Colour
// reduction comes last so that filtering and resizing cannot bring in colours outside the palette.
// The caller must have loaded the user palette that fits the depth and checked that both controls
// exist.
void CLeadViewerWnd::applyRendering(int depth, const SIZE* size) {
    imaging::Picture picture = m_pSourceCtrl->GetPicture();
    if (picture.isNull()) return;
    m_pPanelCtrl->m_bPaintPalette = FALSE;
    if (m_bSmooth) imaging::medianFilter(picture, 4);
    if (m_bBlur) imaging::averageFilter(picture, 4);
    if (m_bSharpen) imaging::sharpen(picture, 800);
    imaging::changeIntensity(picture, m_nBrightness);
    imaging::changeContrast(picture, m_nContrast);
    if (m_bInvert) imaging::invert(picture);
    if (m_bFlip) imaging::flip(picture);
    if (m_bMirror) imaging::reverse(picture);

    CSize to(0, 0);
    // An explicit size wins over the fit size, and that over the target size. With none of them,
    // the picture keeps its own size.
    if (size) to = CSize(size->cx, size->cy);
    else if (m_bSizeToFit && m_fitSize.cx > 0 && m_fitSize.cy > 0) to = m_fitSize;
    else if (m_targetSize.cx && m_targetSize.cy) to = m_targetSize;
    if (to.cx > 0 && to.cy > 0) {
        imaging::Picture resized = imaging::resize(picture, to.cx, to.cy);
        // If resizing yields nothing, the picture goes on at its unscaled size.
        if (!resized.isNull()) picture = resized;
    }

    const imaging::Dither dither = imaging::ditherFromValue(KitDitherOf(m_nDither));
    // These are the entries setPalette last loaded into the panel control, not a palette chosen
    // here by depth.
    const std::vector<QRgb>& user = m_pPanelCtrl->GetUserPalette();
    imaging::Picture reduced;
    if (depth == 8 && !m_pPalette256) {
        reduced = imaging::reduceColors(picture, 8, imaging::kFixedPalette, dither, 256);
    } else if (depth == 8 && m_bPav508Mode && m_pAltPalette) {
        // Dithering is off here whatever m_nDither says. UpdatePanelImage has already loaded the
        // alternative palette as the user palette, so the pixels are matched to it before the
        // colour table is rewritten.
        reduced = imaging::reduceColors(picture, 8, imaging::kUserPalette, imaging::Dither::None, 256, user);
        // The colour table becomes the alternative palette entry by entry.
        for (int i = 0; i < reduced.image.colorCount() && i < 256; ++i)
            reduced.image.setColor(i, qRgb(GetRValue(m_pAltPalette[i]), GetGValue(m_pAltPalette[i]),
                                           GetBValue(m_pAltPalette[i])));
    } else if (depth == 8) {
        reduced = imaging::reduceColors(picture, 8, imaging::kUserPalette, dither, 256, user);
    } else if (depth == 4) {
        reduced = m_pPalette16 ? imaging::reduceColors(picture, 4, imaging::kUserPalette, dither, 16, user)
                               : imaging::reduceColors(picture, 4, imaging::kFixedPalette, dither, 16);
    } else if (depth == 16) {
        // For 16 bits the result is kept as 24 bit true colour, without dithering.
        reduced = imaging::reduceColors(picture, 24, imaging::kTrueColor, imaging::Dither::None, 0);
    } else if (depth == 3 && m_pPalette8) {
        reduced = imaging::reduceColors(picture, 3, imaging::kUserPalette, dither, 8, user);
    } else if (depth >= 1 && depth <= 8) {
        // Covers the remaining depths up to 8, and depth 3 without a palette: depth 2 gives 1 << 2
        // = 4 colours.
        reduced = imaging::reduceColors(picture, depth, imaging::kFixedPalette, dither, 1 << depth);
    } else {
        reduced = imaging::toTrueColor(picture);
    }
    // A failed reduction leaves the previous panel picture in place.
    if (!reduced.isNull()) m_pPanelCtrl->SetPicture(reduced);
}

// Picks the depth and palette, then renders and centres the panel picture. With redraw FALSE the
// control is not forced to repaint, which suits callers that render several times or repaint later
// themselves.
void CLeadViewerWnd::UpdatePanelImage(BOOL redraw, const SIZE* size) {
    int depth = m_nImageColorBits;
    if (depth == 8 && m_pPanelCtrl) {
        // A 4 bit source shown at 8 bits is rendered with the 16 colour palette. Only the local
        // depth changes; m_nImageColorBits stays 8.
        if (m_pSourceCtrl && m_pSourceCtrl->GetBitsPerPixel() == 4) {
            depth = 4;
            setPalette(m_pPalette16, 4);
        } else if (m_bPav508Mode) {
            // Reloaded on each update, because the mode may have changed since the last one and
            // both palettes share the same 256 entries.
            setPalette(m_pAltPalette ? m_pAltPalette : m_pPalette256, 8);
        } else {
            setPalette(m_pPalette256, 8);
        }
    }
    if (!m_pSourceCtrl || !m_pPanelCtrl) return;
    CWaitCursor wait;
    m_pPanelCtrl->SuspendDrawing();
    applyRendering(depth, size);
    // Centring reads the control's bitmap size, so it has to follow the rendering. Drawing stays
    // suspended until the new picture is also in its new position.
    m_pPanelFrame->CenterImage();
    m_pPanelCtrl->ResumeDrawing();
    m_pPanelFrame->Invalidate();
    if (redraw) m_pPanelCtrl->ForceRepaint();
}

// Shows the source without filters or colour reduction. Only the fit size applies here;
// m_targetSize affects the panel picture alone.
void CLeadViewerWnd::UpdateOriginalImage(BOOL redraw) {
    if (!m_pSourceCtrl || !m_pOriginalCtrl) return;
    imaging::Picture picture = m_pSourceCtrl->GetPicture();
    if (m_bSizeToFit && m_fitSize.cx > 0 && m_fitSize.cy > 0 && !picture.isNull()) {
        imaging::Picture resized = imaging::resize(picture, m_fitSize.cx, m_fitSize.cy);
        if (!resized.isNull()) picture = resized;
    }
    m_pOriginalCtrl->SuspendDrawing();
    m_pOriginalCtrl->SetPicture(picture);
    m_pOriginalFrame->CenterImage();
    m_pOriginalCtrl->ResumeDrawing();
    m_pOriginalFrame->Invalidate();
    if (redraw) m_pOriginalCtrl->ForceRepaint();
}

// Fills the source control and the settings that depend on it, but renders neither view, so the
// caller has to follow with Refresh. If it fails, the file name, image size and dither index stay
// as they were.
BOOL CLeadViewerWnd::LoadFile(LPCSTR path) {
    if (!m_pPanelCtrl || !m_pSourceCtrl || !path) return FALSE;
    // Clears the resolution an earlier metafile may have left, before the new file is examined.
    m_pSourceCtrl->SetMetafileResolution(0);
    imaging::FileInfo info;
    if (!m_pSourceCtrl->GetFileInfo(path, info)) return FALSE;
    // A metafile is drawn at about 640 x 480.
    if (info.formatCode == imaging::kFormatWmf || info.formatCode == imaging::kFormatEmf)
        m_pSourceCtrl->SetMetafileResolution(imaging::metafileResolutionToFit(info, 640, 480));
    if (!m_pSourceCtrl->Load(path)) return FALSE;
    m_strFileName = path;
    m_imageSize = CSize(m_pSourceCtrl->GetBitmapWidth(), m_pSourceCtrl->GetBitmapHeight());
    // The number of colours the panel depth can show, compared with those in the file: 8 bits give
    // 256, so a file with 16777216 colours gets dither 2 and one with 16 colours gets 0. The limit
    // of 62 keeps the shift within 64 bits; depths outside the range count as unlimited and get no
    // dithering.
    const std::int64_t shown = m_nImageColorBits >= 0 && m_nImageColorBits < 62 ? (std::int64_t(1) << m_nImageColorBits) : INT64_MAX;
    m_nDither = shown < info.colors ? 2 : 0;
    m_bModified = FALSE;
    UpdatePropertyPages();
    return TRUE;
}

// Takes a picture from memory. Unlike LoadFile it updates the original view at once and leaves the
// dither index alone, but the panel view still waits for Refresh or UpdatePanelImage.
BOOL CLeadViewerWnd::SetImage(HGLOBAL dib) {
    if (!m_pPanelCtrl || !m_pSourceCtrl) return FALSE;
    HGLOBAL converted = 0;
    if (const auto* header = static_cast<const sDIBINFOHEADER*>(GlobalLock(dib))) {
        // The block size is tested first, so the header fields are read only when the block can
        // hold them. A 16 bit DIB with bit fields is converted to plain 24 bit RGB; others go to
        // the control unchanged.
        const bool bitFields16 = GlobalSize(dib) >= sizeof(sDIBINFOHEADER) && header->biSize >= 40 &&
                                 header->biBitCount == 16 && header->biCompression == DIB_BITFIELDS;
        GlobalUnlock(dib);
        if (bitFields16) converted = TransformTrueColorTo16Bpp(dib, 24, DIB_RGB);
    }
    const BOOL taken = m_pSourceCtrl->SetDib(converted ? converted : dib);
    // Only the temporary conversion is freed; the caller's handle is not.
    if (converted) GlobalFree(converted);
    if (!taken) return FALSE;
    UpdateOriginalImage(TRUE);
    m_imageSize = CSize(m_pSourceCtrl->GetBitmapWidth(), m_pSourceCtrl->GetBitmapHeight());
    m_bModified = FALSE;
    UpdatePropertyPages();
    return TRUE;
}

HGLOBAL CLeadViewerWnd::GetOriginalImage() { return m_pOriginalCtrl ? m_pOriginalCtrl->GetDib() : 0; }

HGLOBAL CLeadViewerWnd::GetSourceImage() { return m_pSourceCtrl ? m_pSourceCtrl->GetDib() : 0; }

// Returns the panel picture at full output size rather than at the size on screen. If a 1600 x
// 1200 picture is shown at 400 x 300, it is rendered at 1600 x 1200, fetched, and rendered again
// at 400 x 300. The caller takes over the handle, as CImageSettingsDlg::OnOK and CacheData do.
HGLOBAL CLeadViewerWnd::GetPanelImage() {
    if (!m_pPanelCtrl || !m_pSourceCtrl) return 0;
    const CSize shown(m_pPanelCtrl->GetBitmapWidth(), m_pPanelCtrl->GetBitmapHeight());
    const CSize wanted = m_targetSize.cx && m_targetSize.cy ? m_targetSize : m_imageSize;
    UpdatePanelImage(FALSE, &wanted);
    const HGLOBAL copy = m_pPanelCtrl->GetDib();
    // Puts the view back to its earlier size. If there was no picture before, applyRendering picks
    // the size by its usual order.
    UpdatePanelImage(FALSE, shown.cx > 0 && shown.cy > 0 ? &shown : nullptr);
    return copy;
}

BOOL CLeadViewerWnd::CacheData(COleDataSource* source) {
    if (!source) return FALSE;
    const HGLOBAL dib = GetPanelImage();
    if (!dib) return FALSE;
    // The data source owns the block from here on, so it must not be freed or changed; the same
    // goes for the second block below.
    source->CacheGlobalData(CF_DIB, dib);

    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(sPAVDIBINFO));
    auto* info = static_cast<sPAVDIBINFO*>(GlobalLock(block));
    if (!info) return FALSE;
    // The block is zero-filled and one byte less than the field is copied, so a cut-off path still
    // ends in a null. The name below works the same way.
    std::strncpy(info->path, m_strFileName, sizeof info->path - 1);
    const std::string name = win32::fileNameOf(static_cast<LPCSTR>(m_strFileName));
    // Cuts at the last dot: "logo.v2.bmp" gives "logo.v2". Without a dot, rfind returns npos and
    // the whole name is kept.
    const std::string stem = name.substr(0, name.rfind('.'));
    std::strncpy(info->name, stem.c_str(), sizeof info->name - 1);
    // Stores the index into g_ditherMethodNames, not the kit's value from KitDitherOf.
    info->dither = BYTE(m_nDither);
    info->colorBits = BYTE(m_nImageColorBits);
    // Keeps the low byte, so -20 is stored as 236 and becomes -20 again when read as a signed
    // byte.
    info->contrast = BYTE(m_nContrast & 0xFF);
    info->brightness = BYTE(m_nBrightness & 0xFF);
    info->filters = (m_bSmooth ? PAVDIBINFO_SMOOTH : 0) | (m_bInvert ? PAVDIBINFO_INVERT : 0) |
                    (m_bBlur ? PAVDIBINFO_BLUR : 0) | (m_bSharpen ? PAVDIBINFO_SHARPEN : 0) |
                    (m_bFlip ? PAVDIBINFO_FLIP : 0) | (m_bMirror ? PAVDIBINFO_MIRROR : 0);
    GlobalUnlock(block);
    if (m_nPavDibInfoClipFormat == 0) m_nPavDibInfoClipFormat = RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME);
    source->CacheGlobalData(m_nPavDibInfoClipFormat, block);
    return TRUE;
}

void CLeadViewerWnd::Refresh() {
    // Comes first because both updates below scale to this size.
    if (m_bSizeToFit) computeFitSize();
    UpdatePanelImage(FALSE);
    UpdateOriginalImage(FALSE);
    // Without tabs only the panel frame is shown; the original frame was created without
    // WS_VISIBLE and stays hidden.
    if (!m_pTabWnd) {
        if (m_pPanelFrame) m_pPanelFrame->ShowWindow(SW_SHOW);
    } else if (CWnd* active = m_pTabWnd->GetActiveWnd()) {
        // Both updates ran without a forced repaint, so only the view in front is repainted.
        static_cast<CLeadFrame*>(active)->GetCtrl()->ForceRepaint();
    } else {
        // No tab is active until the first Refresh, which brings the panel view to the front.
        m_pTabWnd->ActivateTab(m_pPanelFrame);
    }
    UpdatePropertyPages();
    if (m_hWnd) Invalidate();
}

LRESULT CLeadViewerWnd::OnSize(WPARAM, LPARAM) {
    Default();
    CRect client;
    GetClientRect(&client);
    // Windows can send WM_SIZE while the window is being created, before Init has built the
    // children, so each pointer is tested.
    if (m_pTabWnd) m_pTabWnd->MoveWindow(&client);
    else if (m_pPanelFrame) m_pPanelFrame->MoveWindow(&client);
    computeFitSize();
    // At a fixed picture size the new window size does not affect the pixels, so both views are
    // rendered again only when fitting is on.
    if (m_bSizeToFit) {
        UpdatePanelImage(TRUE);
        UpdateOriginalImage(TRUE);
    }
    return 0;
}

// Has an effect only once AddPropertyPages has made the image page; an earlier call is not
// remembered. The same holds for ShowPav508CompatibilityCtrl.
void CLeadViewerWnd::ShowSizeToPage(BOOL show) {
    if (m_pImagePage) m_pImagePage->ShowSizeToPage(show);
}

void CLeadViewerWnd::ShowPav508CompatibilityCtrl(BOOL show) {
    if (m_pImagePage) m_pImagePage->SetPav5CompMode(show);
}

// Pages are created on first use and kept by the viewer, so a later call adds the same objects
// again. Which pages appear depends on the viewer style and the colour settings at the time of the
// call, so SetColorInfo belongs before it.
BOOL CLeadViewerWnd::AddPropertyPages(CPropertySheet* sheet) {
    if (!sheet) return FALSE;
    if (m_dwViewerStyle & VIEWER_STYLE_GENERAL) {
        if (!m_pGeneralPage) m_pGeneralPage = new CViewerGeneralPpg(this);
        sheet->AddPage(m_pGeneralPage);
    }
    if (!m_pImagePage) {
        m_pImagePage = new CLeadViewerPpg(this);
        if (m_pAltPalette) m_pImagePage->SetPav5CompMode(TRUE);
    }
    sheet->AddPage(m_pImagePage);
    if (m_nImageColorBits >= 8) {
        if (!m_pPanelPage) {
            // Only a CViewerPps can supply colour names; with another kind of sheet the page gets
            // a null array.
            auto* viewerSheet = dynamic_cast<CViewerPps*>(sheet);
            m_pPanelPage = new CViewerPanelPpg(this, viewerSheet ? viewerSheet->GetColorArray() : nullptr);
        }
        sheet->AddPage(m_pPanelPage);
    }
    return TRUE;
}

BOOL CLeadViewerWnd::RemovePropertyPages(CPropertySheet* sheet) {
    if (!sheet) return FALSE;
    // The page leaves the sheet before its window and object go, so the sheet keeps no pointer to
    // a deleted page. Clearing the viewer's pointer lets AddPropertyPages create a new one later.
    auto drop = [sheet](auto*& page) {
        if (!page) return;
        if (sheet->GetPageIndex(page) >= 0) sheet->RemovePage(page);
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
        page = nullptr;
    };
    if (m_dwViewerStyle & VIEWER_STYLE_GENERAL) drop(m_pGeneralPage);
    drop(m_pImagePage);
    // Dropped whatever the current depth, since the depth may have fallen below 8 after the page
    // was added.
    drop(m_pPanelPage);
    return TRUE;
}

// A property page normally gets its window only when it is first shown; until then there are no
// controls to exchange data with, so it is skipped.
void CLeadViewerWnd::UpdatePropertyPages() {
    if (m_pImagePage && m_pImagePage->m_hWnd) m_pImagePage->UpdateData();
    if (m_pPanelPage && m_pPanelPage->m_hWnd) m_pPanelPage->UpdateData();
    if (m_pGeneralPage && m_pGeneralPage->m_hWnd) m_pGeneralPage->UpdateData();
}

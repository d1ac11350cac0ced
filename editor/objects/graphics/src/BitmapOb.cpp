/*
 * Draws and edits a bitmap window on a panel page. The chunk owns the source picture, while the
 * object keeps up to two derived copies: one fitted to the window's rectangle and, on high-colour
 * panels, a 16-bit copy for the screen. Attaching a chunk settles the rectangle first and then
 * builds the copies; a later change of rectangle rebuilds them when the size differs. Drawing with
 * zero flags takes the derived copies, and other flags take the chunk's own picture. The paint
 * editor and the property sheet write to a chunk, and a small sheet class with one page shows the
 * picture's facts.
 */
#include "graphics/BitmapOb.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "DibFunctions.h"
#include "GraphicsModule.h"
#include "afxui/Gdi.h"
#include "controls/BitmapEditing.h"
#include "draw/DibConversion.h"
#include "draw/DibDrawing.h"
#include "drawcore/PanelColours.h"
#include "draw/PanelPalettes.h"
#include "mdutil/CDib.h"
#include "model/pages/BitmapData.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "objbase/ObAttribPpg.h"
#include "objbase/ObPps.h"
#include "pageview/views/PageViewBase.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "paint/CPavBmpEditDlg.h"
#include "paint/CPntCtrl.h"
#include "graphics/resource.h"
#include "win32/memory.h"

namespace {

using controls::LoadIntoCDib;
using controls::MonochromePanel;
using controls::SetTwoColours;

constexpr UINT kBitmapHelpTopic = 0x20180;
constexpr UINT kHelpContextCommand = 15;

const model::PanelDescription& Panel() { return model::CurrentPanelDescription(); }
// At least one pixel each way, so sizes and strips computed from a cell are never empty.
model::Size Cell() { return {std::max(1, Panel().CharWidth()), std::max(1, Panel().CharHeight())}; }

bool HighColourPanel() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel && panel->highColourDisplay != 0;
}

// All zeros stand for no usable picture; Draw tests for this before it divides by the sizes.
struct DibShape {
    int width = 0, height = 0, bits = 0;
};

// Reads the header in the locked block and gives zeros for a null, unlockable or too small block.
// The block is unlocked again on both outcomes of the size check.
DibShape ShapeOf(HGLOBAL dib) {
    DibShape shape;
    if (!dib) return shape;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header) return shape;
    // A negative biHeight marks a DIB stored from the top row down, so -48 is reported as a height
    // of 48.
    if (GlobalSize(dib) >= sizeof(BITMAPINFOHEADER) && header->biSize >= sizeof(BITMAPINFOHEADER))
        shape = {header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight, header->biBitCount};
    GlobalUnlock(dib);
    return shape;
}

// Transparency is a graphic colour panel's: the editor starts from the
// chunk's transparent colour there and offers none elsewhere.
bool OffersTransparency() { return Panel().IsPixelAddressed() && draw::PanelHasColour(); }

// The mask keeps the red, green and blue bytes, because GDI reads the high byte of a COLORREF as a
// palette marker. kNoColour turns the editor's option off.
void OfferTransparency(CPavBmpEditDlg& editor, const CBitmapData& data) {
    const LONG colour = OffersTransparency() ? data.GetColour5() : model::kNoColour;
    editor.SetTransparent(colour != model::kNoColour ? TRUE : FALSE,
                          colour != model::kNoColour ? static_cast<COLORREF>(colour) & 0xFFFFFFu : 0);
}

// The transparent colour the user left in the editor, kept by the chunk.
void TakeTransparency(CPavBmpEditDlg& editor, CBitmapData& data) {
    // On a panel without transparency the colour already in the chunk is left as it is, not
    // overwritten with kNoColour.
    if (!OffersTransparency()) return;
    const CPntCtrl* canvas = editor.GetPaintControl();
    const bool on = canvas && canvas->GetTransparent();
    data.SetColour5(on ? static_cast<LONG>(canvas->GetTransparentColor() & 0xFFFFFFu) : model::kNoColour,
                    COLOUR5_MODE_VALUE);
}

// A 256-colour picture reduced to the alternative set's level rule goes to
// the panel with that set's own table.
void GiveAlternativeTable(HGLOBAL dib) {
    auto* bytes = static_cast<BYTE*>(dib ? GlobalLock(dib) : nullptr);
    if (!bytes) return;
    const std::span<BYTE> block{bytes, static_cast<std::size_t>(GlobalSize(dib))};
    // Only a table equal to the reduction's own is exchanged, so a picture with other colours
    // keeps them. The change is made in place and leaves the pixel indices alone.
    if (draw::DibColorTableEquals(block, draw::Reduction256Colours()))
        draw::SetDibColorTable(block, draw::Alternative256Colours());
    GlobalUnlock(dib);
}

}  // namespace

CBitmapOb::CBitmapOb() { m_bContentsEditable = 1; }

// Only the derived copies are freed here; the chunk's picture is not the object's to free.
CBitmapOb::~CBitmapOb() { FreePictures(); }

CBitmapData* CBitmapOb::GetData() const { return dynamic_cast<CBitmapData*>(m_pChunk); }

// With cells of 8 by 16 pixels this gives 64 by 64 pixels.
model::Size CBitmapOb::GetDefaultSize() const { return {8 * Cell().cx, 4 * Cell().cy}; }

// Falls back to the chunk's picture when no fitted copy could be made. The handle is lent: the
// caller must not free it, and BuildPictures may replace it.
HGLOBAL CBitmapOb::GetDisplayDib() const {
    if (m_hRendered) return m_hRendered;
    const CBitmapData* data = GetData();
    return data ? data->GetDibHandle() : 0;
}

HGLOBAL CBitmapOb::GetScreenDib() const { return m_h16Bit ? m_h16Bit : GetDisplayDib(); }

// The handles are cleared after freeing, so a second call, or the destructor after a rebuild, does
// not free them twice.
void CBitmapOb::FreePictures() {
    if (m_hRendered) GlobalFree(m_hRendered);
    if (m_h16Bit) GlobalFree(m_h16Bit);
    m_hRendered = m_h16Bit = 0;
}

// Replaces both derived copies and the transparency members from the chunk's present state. It has
// to run again whenever the picture, the rectangle's size or the resample flag changes.
void CBitmapOb::BuildPictures() {
    FreePictures();
    const CBitmapData* data = GetData();
    const HGLOBAL picture = data ? data->GetDibHandle() : 0;
    const LONG transparent = data && OffersTransparency() ? data->GetColour5() : model::kNoColour;
    // Set before the early return below, so a chunk without a picture does not leave the
    // transparency of an earlier one behind.
    m_bTransparent = transparent != model::kNoColour ? TRUE : FALSE;
    m_crTransparent = m_bTransparent ? static_cast<COLORREF>(transparent) & 0xFFFFFFu : 0;
    if (!picture) return;
    model::Size size = m_rect.Normalized().GetSize();
    // A rectangle without area cannot be scaled to, so the picture's own size is used instead.
    if (size.cx <= 0 || size.cy <= 0) size = data->GetDibSize();
    m_hRendered = data->HasAttributeFlag(kBitmapResampleWhenSizing) ? draw::ResizeDib(picture, size, false)
                                                                     : draw::StretchDibToPanel(picture, size, false);
    const int bits = ShapeOf(picture).bits;
    if (HighColourPanel() && (bits == 4 || bits == 8)) {
        // The 16-bit copy is made from the fitted picture, so it already has the window's size.
        // The 32-bit picture is only a step on the way and is freed at once; if it cannot be made,
        // GetScreenDib falls back to the fitted picture.
        if (HGLOBAL wide = draw::ConvertDibTo32Bit(GetDisplayDib())) {
            m_h16Bit = TransformTrueColorTo16Bpp(wide, 16, 3);
            GlobalFree(wide);
        }
    }
}

// A chunk whose rectangle has no area takes the picture's size at the same corner: a 64 by 32
// picture at (10, 20) gets the rectangle 10, 20, 74, 52.
void CBitmapOb::AttachData(CObDataChunk* chunk) {
    m_pChunk = chunk;
    CPavOb::AttachData(chunk);
    const CBitmapData* data = GetData();
    if (data && (m_rect.Width() <= 0 || m_rect.Height() <= 0)) {
        const model::Size own = data->GetDibSize();
        SetRawRect(model::Rect::FromPointSize(m_rect.TopLeft(), own));
    }
    // Comes last because the fitted copy is scaled to m_rect, which the lines above may have
    // changed.
    BuildPictures();
}

void CBitmapOb::UpdateFromData() { AttachData(m_pChunk); }

// A plain move keeps the copies, since only their width and height are compared. Without a fitted
// copy there is nothing to refresh.
void CBitmapOb::RectFromData() {
    CPavOb::RectFromData();
    const CBitmapData* data = GetData();
    if (!data || !data->GetDibHandle() || !m_hRendered) return;
    const model::Size size = m_rect.Normalized().GetSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    const DibShape shown = ShapeOf(GetDisplayDib());
    if (shown.width != size.cx || shown.height != size.cy) BuildPictures();
}

// Zero flags draw the prepared copies with transparency and crop marks. Other flags draw the
// chunk's own picture without either, and resample it to the final size where the chunk asks for
// it.
void CBitmapOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    CBitmapData* data = GetData();
    if (!dc || !data) return;
    const HGLOBAL screen = flags ? data->GetDibHandle() : GetScreenDib();
    const DibShape shown = ShapeOf(GetDisplayDib());
    if (!screen || shown.width <= 0 || shown.height <= 0) return;
    model::Rect placement = m_rect.Normalized();
    if (target) {
        const model::Rect t = target->Normalized();
        placement = t;
        // The larger ratio wins, so both sides fit. A 200 by 100 picture in a 100 by 100 target
        // has ratios 2 and 1 and is drawn 100 by 50 at the target's top left. A target at least as
        // large in both directions is filled completely.
        if (t.Width() < shown.width || t.Height() < shown.height) {
            // Smaller than the picture: scaled down, proportions kept.
            const double ratio = std::max(static_cast<double>(shown.width) / std::max<LONG>(1, t.Width()),
                                          static_cast<double>(shown.height) / std::max<LONG>(1, t.Height()));
            placement.right = t.left + static_cast<LONG>(shown.width / ratio);
            placement.bottom = t.top + static_cast<LONG>(shown.height / ratio);
        }
    }
    const RECT destination{placement.left, placement.top, placement.right, placement.bottom};
    const int bits = ShapeOf(screen).bits;
    int mode = COLORONCOLOR;
    // When lines are dropped in shrinking, WHITEONBLACK keeps white pixels and BLACKONWHITE keeps
    // black ones, whereas COLORONCOLOR simply discards the lines. Mixing neighbouring pixels would
    // only make sense for two-colour pictures.
    if (!draw::PanelHasColour()) mode = draw::IsBrightDisplay() ? WHITEONBLACK : BLACKONWHITE;
    else if (bits == 1) mode = WHITEONBLACK;
    const bool panelColours = !draw::PanelHasColour();
    // The panel's kept palette, on devices that draw through one.
    const HPALETTE kept = PanelGdi().palette;
    // Selected and realized before the drawing calls so that they map colours through it; the
    // previous palette is put back at the end.
    const HPALETTE previousPalette = kept ? ::SelectPalette(*dc, kept, FALSE) : nullptr;
    if (kept) ::RealizePalette(*dc);
    // The table must be exchanged before the resize below, which works from this block.
    if (flags && bits == 8) GiveAlternativeTable(screen);
    if (flags && data->HasAttributeFlag(kBitmapResampleWhenSizing)) {
        if (HGLOBAL resized = draw::ResizeDib(screen, placement.GetSize(), false)) {
            draw::DrawDib(*dc, destination, resized, nullptr, mode, panelColours);
            GlobalFree(resized);
        } else {
            // When the resize fails the picture is still drawn, stretched from its stored size.
            draw::DrawDib(*dc, destination, screen, nullptr, mode, panelColours);
        }
    } else if (flags == 0 && m_bTransparent) {
        draw::DrawDibTransparent(*dc, screen, destination.left, destination.top, destination.right, destination.bottom,
                                 m_crTransparent);
    } else {
        draw::DrawDib(*dc, destination, screen, nullptr, mode, panelColours);
    }
    if (previousPalette) ::SelectPalette(*dc, previousPalette, FALSE);
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
}

BOOL CBitmapOb::CanApplyCommand(UINT command) const {
    if (command == ID_OB_LINE_COLOUR || command == ID_OB_TEXT_COLOUR || command == ID_OB_BACKGROUND_COLOUR) return FALSE;
    return CPavOb::CanApplyCommand(command);
}

// Only the leftmost column of cells counts. With cells 8 pixels wide, a bitmap from x 0 to 64 is
// tested as 0 to 8, so a rectangle starting at x 20 does not meet it.
BOOL CBitmapOb::IntersectsRect(const model::Rect& panelRect) const {
    const model::Rect cells = model::CellRectToPixels(model::PixelRectToCells(m_rect.Normalized()));
    const model::Rect strip{cells.left, cells.top, cells.left + Cell().cx, cells.bottom};
    return strip.Intersects(panelRect) ? TRUE : FALSE;
}

// Opens the paint editor on a blank picture of the window's size and stores the result in the
// chunk. FALSE means that no picture was made.
BOOL CBitmapOb::InitNew(CPageViewBase* view) {
    CBitmapData* data = GetData();
    if (!data) return FALSE;
    model::Size size = m_rect.Normalized().GetSize();
    if (size.cx <= 0 || size.cy <= 0) size = GetDefaultSize();
    const int depth = draw::PanelColourBits();
    const CStringArray names;
    CPavBmpEditDlg editor(&names, view);
    if (depth >= 16) {
        HGLOBAL blank = CreateDIB(static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy), static_cast<WORD>(depth));
        CDib picture;
        const bool loaded = blank && LoadIntoCDib(blank, picture) && editor.SetBitmapFromCDib(&picture);
        // Freed before the result is tested, so that a failed load does not leak the blank.
        if (blank) GlobalFree(blank);
        if (!loaded) return FALSE;
    } else {
        // 8 grey levels are painted in a 16-colour picture and reduced after.
        const int canvasBits = depth == 3 ? 4 : depth;
        const std::vector<BYTE> palette = draw::BuildPanelLogPalette(depth);
        if (!editor.GetPaintControl()->CreateBitmap(size.cx, size.cy, 1, canvasBits, nullptr,
                                                    palette.empty() ? nullptr
                                                                    : reinterpret_cast<const LOGPALETTE*>(palette.data())))
            return FALSE;
    }
    controls::OfferEditorColours(editor, depth);
    OfferTransparency(editor, *data);
    // The chunk has not been changed up to this point, so cancelling leaves it as it was.
    if (editor.DoModal() != IDOK) return FALSE;
    HGLOBAL picture = controls::PictureOfEditor(editor);
    if (!picture) return FALSE;
    // The picture has to be in the chunk before ConvertBits can reduce it from the 16 colours it
    // was painted in to 3 bits.
    data->SetDibHandle(picture);
    TakeTransparency(editor, *data);
    if (depth == 3) data->ConvertBits(3, false);
    // Each link from the view to the database may be null; without a database the default name is
    // used unchecked.
    CBitmapDB* database = nullptr;
    if (view && view->GetEditHost() && view->GetEditHost()->GetServices())
        database = view->GetEditHost()->GetServices()->GetBitmapDB();
    std::string name = graphics::OwnString(IDS_NEW_BITMAP_NAME).GetString();
    if (database) name = database->MakeUniqueName(name, {}, data);
    data->SetBitmapName(name.substr(0, 8));
    // The final picture decides the size, as it can differ from the blank's; the corner stays
    // where the window was placed.
    data->SetRectExact(model::Rect::FromPointSize(m_rect.Normalized().TopLeft(), data->GetDibSize()));
    AttachData(data);
    return TRUE;
}

// The editor starts from the displayed picture, so the result has the fitted size and not that of
// the chunk's source. Changes go to the copy, and any result other than IDOK is handed back
// unchanged.
int CBitmapOb::EditContents(CWnd* parent, CObDataChunk* copy) {
    auto* edited = dynamic_cast<CBitmapData*>(copy);
    const HGLOBAL shown = GetDisplayDib();
    if (!edited || !shown) return IDCANCEL;
    const CStringArray names;
    CPavBmpEditDlg editor(&names, parent);
    CDib picture;
    if (!LoadIntoCDib(shown, picture)) return IDCANCEL;
    // A monochrome panel's picture is edited in the colours the panel shows.
    if (MonochromePanel())
        SetTwoColours(picture, static_cast<COLORREF>(draw::DisplayColour(0)) & 0xFFFFFFu,
                      static_cast<COLORREF>(draw::DisplayColour(4)) & 0xFFFFFFu);
    if (!editor.SetBitmapFromCDib(&picture)) return IDCANCEL;
    controls::OfferEditorColours(editor, ShapeOf(shown).bits);
    OfferTransparency(editor, *edited);
    const int result = static_cast<int>(editor.DoModal());
    if (result != IDOK) return result;
    HGLOBAL changed = controls::PictureOfEditor(editor);
    if (!changed) return IDCANCEL;
    // The old picture is released only once the new one exists, so a failure above leaves the copy
    // intact.
    edited->FreeDib();
    edited->SetDibHandle(changed);
    TakeTransparency(editor, *edited);
    const LONG transparent = edited->GetColour5();
    // Draw reads these members and not the chunk, so they have to follow the edited colour.
    m_bTransparent = OffersTransparency() && transparent != model::kNoColour ? TRUE : FALSE;
    m_crTransparent = m_bTransparent ? static_cast<COLORREF>(transparent) & 0xFFFFFFu : 0;
    return result;
}

// The facts shown describe the fitted picture. The page's members are filled before DoModal,
// because the data exchange copies them to the controls.
int CBitmapOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    auto* edited = dynamic_cast<CBitmapData*>(copy);
    if (!edited) return IDCANCEL;
    CString caption;
    GetDescription(caption);
    caption += graphics::OwnString(IDS_PROPERTIES_SUFFIX);
    CBmpPropPps sheet(caption.GetString(), parent);
    CBmpPpg display;
    const DibShape shape = ShapeOf(GetDisplayDib());
    display.m_strName = edited->GetBitmapName().c_str();
    display.m_strWidth.Format("%d", shape.width);
    display.m_strHeight.Format("%d", shape.height);
    display.m_strBits.Format("%d", shape.bits);
    // 8 bits show 256 colours and 24 bits show 16777216. For 31 bits or more the shift would leave
    // the range of an int, so 0 is shown.
    display.m_strColours.Format("%d", shape.bits > 0 && shape.bits < 31 ? 1 << shape.bits : 0);
    display.m_bResample = edited->HasAttributeFlag(kBitmapResampleWhenSizing) ? TRUE : FALSE;
    CObAttribPpg attributes(copy, PanelOffersFullAttributes());
    sheet.AddPage(&display);
    sheet.AddPage(&attributes);
    const int result = static_cast<int>(sheet.DoModal());
    // The page object outlives its window, so the check box state can still be read here. The flag
    // is written only after OK.
    if (result == IDOK) edited->SetAttributeFlag(kBitmapResampleWhenSizing, display.m_bResample != FALSE);
    return result;
}

// ---- the sheet and its page -----------------------------------------------------

BEGIN_MESSAGE_MAP(CBmpPropPps, CPropertySheetExt)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CBmpPropPps::CBmpPropPps(UINT captionId, CWnd* parent) : CPropertySheetExt(captionId, parent) {}
CBmpPropPps::CBmpPropPps(const char* caption, CWnd* parent) : CPropertySheetExt(caption, parent) {}

INT_PTR CBmpPropPps::DoModal() {
    // The sheet is created from these flags, so they must be set before the base call. Without an
    // Apply button, changes are taken only through OK.
    m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
    return CPropertySheetExt::DoModal();
}

BOOL CBmpPropPps::OnInitDialog() {
    // The window layer draws no caption help button, so only the system
    // menu is added.
    ModifyStyle(0, WS_SYSMENU);
    return CPropertySheetExt::OnInitDialog();
}

void CBmpPropPps::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kBitmapHelpTopic, kHelpContextCommand);
}

// A nonzero result tells the framework that the help request has been handled.
LRESULT CBmpPropPps::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}

CBmpPpg::CBmpPpg() : CPropertyPageExt(IDD_BITMAP_DISPLAY, 0) {}

BOOL CBmpPpg::OnInitDialog() { return CPropertyPageExt::OnInitDialog(); }

// Runs in both directions: members to controls when the page opens, and controls to members when
// it is saved. EditProperties relies on this for the resample check box.
void CBmpPpg::DoDataExchange(CDataExchange* exchange) {
    CPropertyPageExt::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_BITMAP_NAME, m_strName);
    DDX_Text(exchange, IDC_BITMAP_WIDTH, m_strWidth);
    DDX_Text(exchange, IDC_BITMAP_HEIGHT, m_strHeight);
    DDX_Text(exchange, IDC_BITMAP_BITS, m_strBits);
    DDX_Text(exchange, IDC_BITMAP_COLOURS, m_strColours);
    DDX_Check(exchange, IDC_BITMAP_RESAMPLE, m_bResample);
}

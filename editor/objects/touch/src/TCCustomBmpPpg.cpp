// The custom-bitmap page of the touch cell sheet.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/OldTouchCellData.h"
#include "model/touch/TouchButtonData.h"

#include "touchobjects/TCCustomBmpPpg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "TouchModule.h"
#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "draw/PanelPalettes.h"
#include "model/chunks/ChunkUtils.h"
#include "fieldsheet/PavMsg.h"
#include "controls/BitmapEditing.h"
#include "model/pages/BitmapData.h"
#include "model/pages/DibLayout.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "objbase/ObPps.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewBase.h"
#include "paint/CPavBmpEditDlg.h"
#include "paint/CPntCtrl.h"
#include "touchobjects/resource.h"
#include "touchobjects/ButtonLooks.h"
#include "touchobjects/TCPps.h"
#include "win32/memory.h"

using namespace touch;

namespace {

// Width of the button frame, measured in pixels of the object on the page. ComputeFrameBorder
// scales it to the picture's own resolution.
constexpr int kFrameObjectPixels = 3;
constexpr BYTE kTransparentBackground = 1;
// A bitmap's own name is cut to this many bytes, while the cell keeps the full picture name.
// StorePicture and NameNewPicture both apply the cut.
constexpr std::size_t kBitmapNameBytes = 8;

// Holds a plain pointer that the page does not own. It stays null until SetGraphicsLibrary is
// called, and whoever installs a library must keep it alive or install null before destroying it.
GraphicsLibrary*& InstalledLibrary() {
    static GraphicsLibrary* library = nullptr;
    return library;
}

// The gate for picture handles on this page. A null handle becomes an empty span, and a header
// that promises more bytes than the memory block holds yields nullopt, so code that has a layout
// can read the rows without running past the block.
std::optional<model::DibLayout> WholeLayout(HGLOBAL dib) {
    const std::span<BYTE> block = dib ? win32::resolve(dib, GlobalSize(dib)) : std::span<BYTE>{};
    auto layout = model::ReadDibLayout(block);
    if (!layout || layout->width <= 0 || layout->height <= 0 || layout->TotalSize() > block.size())
        return std::nullopt;
    return layout;
}

SIZE SizeOf(HGLOBAL dib) {
    const auto layout = WholeLayout(dib);
    return layout ? SIZE{layout->width, layout->height} : SIZE{0, 0};
}

// Copies `width` pixels of `bits` bits each from pixel `from` of a source
// row to the start of a target row.
void CopyPixels(const BYTE* source, LONG from, BYTE* target, LONG width, WORD bits) {
    // At 8 bits and more a pixel fills whole bytes, so the run can be copied in one piece.
    if (bits >= 8) {
        const std::size_t bytes = bits / 8u;
        std::memcpy(target, source + bytes * static_cast<std::size_t>(from), bytes * static_cast<std::size_t>(width));
        return;
    }
    // Smaller pixels are packed with the leftmost one in the highest bits. With 4 bits and from =
    // 3, the first pixel starts at bit 12, the low half of source byte 1, and lands in the high
    // half of target byte 0. This needs a depth that divides 8, since a pixel may not straddle two
    // bytes; TrimmedDib checks that.
    const unsigned mask = (1u << bits) - 1u;
    for (LONG x = 0; x < width; ++x) {
        const std::size_t in = static_cast<std::size_t>(from + x) * bits, out = static_cast<std::size_t>(x) * bits;
        const unsigned value = (source[in / 8] >> (8 - bits - in % 8)) & mask;
        const unsigned shift = 8 - bits - static_cast<unsigned>(out % 8);
        // Clears just this pixel's bits before setting them, so the neighbours already written to
        // the same byte survive.
        target[out / 8] = static_cast<BYTE>((target[out / 8] & ~(mask << shift)) | (value << shift));
    }
}

// The inside of a picture, `border` left out on every side; 0 for a border
// that leaves nothing or a depth that is not a whole number of pixels a byte.
HGLOBAL TrimmedDib(HGLOBAL dib, SIZE border) {
    // The source is left untouched and stays with the caller, who also has to free the returned
    // block.
    const auto layout = WholeLayout(dib);
    if (!layout || layout->headerSize < sizeof(BITMAPINFOHEADER) || (layout->bitCount < 8 && 8 % layout->bitCount != 0) ||
        (layout->bitCount > 8 && layout->bitCount % 8))
        return 0;
    // The border is taken off both sides: a width of 100 with a border of 6 leaves 88.
    const LONG width = layout->width - 2 * border.cx, height = layout->height - 2 * border.cy;
    if (width <= 0 || height <= 0) return 0;
    // DIB rows are padded to whole 32-bit units. Five pixels of 4 bits are 20 bits, and (20 + 31)
    // / 32 * 4 gives a row of 4 bytes.
    const DWORD rowSize = ((static_cast<DWORD>(width) * layout->bitCount + 31) / 32) * 4;
    const DWORD head = layout->headerSize + layout->paletteSize;
    HGLOBAL trimmed = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, head + rowSize * static_cast<DWORD>(height));
    if (!trimmed) return 0;
    const std::span<BYTE> from = win32::resolve(dib, GlobalSize(dib));
    const std::span<BYTE> to = win32::resolve(trimmed, GlobalSize(trimmed));
    // Header and palette are copied as they are, then the size fields are overwritten; depth,
    // masks and colours therefore remain those of the source.
    std::memcpy(to.data(), from.data(), head);
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(to.data());
    info->biWidth = width;
    // A negative height marks a top-down picture. Keeping the sign keeps the row order, because
    // the rows are copied in stored order.
    info->biHeight = info->biHeight < 0 ? -height : height;
    info->biSizeImage = rowSize * static_cast<DWORD>(height);
    // Skipping border.cy stored rows works for either row order, as the same number of rows is
    // dropped at both ends.
    for (LONG row = 0; row < height; ++row)
        CopyPixels(from.data() + head + layout->rowSize * static_cast<DWORD>(row + border.cy), border.cx,
                   to.data() + head + rowSize * static_cast<DWORD>(row), width, layout->bitCount);
    return trimmed;
}

bool GraphicColourPanel() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return panel.IsPixelAddressed() && panel.HasColour();
}

}  // namespace

namespace touch {

void SetGraphicsLibrary(GraphicsLibrary* library) { InstalledLibrary() = library; }
GraphicsLibrary* CurrentGraphicsLibrary() { return InstalledLibrary(); }

bool IsWholeDib(HGLOBAL dib) { return WholeLayout(dib).has_value(); }

// Gives 0 for a missing or damaged picture, so a comparison with 16 simply fails for it.
int DibBitCount(HGLOBAL dib) {
    const auto layout = WholeLayout(dib);
    return layout ? layout->bitCount : 0;
}

// Takes over the handle: the caller must go on with the returned one alone. On a 16-bit panel a
// picture of 16 bits or more is converted and the input freed; otherwise the same handle comes
// back. A failed conversion returns 0 with the input already gone, which StorePicture then
// refuses.
HGLOBAL ToPanelDepth(HGLOBAL dib) {
    if (model::CurrentPanelDescription().ColourBits() != 16 || DibBitCount(dib) <= 15) return dib;
    HGLOBAL narrow = TransformTrueColorTo16Bpp(dib, 16, DIB_BITFIELDS);
    GlobalFree(dib);
    return narrow;
}

// Fills blank only for depths of 16 and more, and may do so even when it returns false. The caller
// has to free that handle in both cases.
bool StartBlankCanvas(CPavBmpEditDlg& editor, LONG width, LONG height, int depth, HGLOBAL* blank) {
    *blank = 0;
    if (depth >= 16) {
        *blank = CreateDIB(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<WORD>(depth));
        return *blank && (controls::LoadPictureIntoEditor(*blank, editor) ||
                          editor.GetPaintControl()->CreateBitmap(width, height, 1, depth, nullptr, nullptr));
    }
    // Bitmaps have no 3-bit format, so a panel with 3 colour bits is edited on a 4-bit canvas; its
    // palette is still built for depth 3.
    const int canvasBits = depth == 3 ? 4 : depth;
    const std::vector<BYTE> palette = draw::BuildPanelLogPalette(depth);
    return editor.GetPaintControl()->CreateBitmap(
               width, height, 1, canvasBits, nullptr,
               palette.empty() ? nullptr : reinterpret_cast<const LOGPALETTE*>(palette.data())) != FALSE;
}

// Converts the frame from object pixels to picture pixels, for each axis alone. An object 100 wide
// with a picture 200 wide gives 6; with a picture 50 wide, 1.5 is rounded by MulDiv to 2. An
// object without extent gives 0 instead of a division by zero.
SIZE ComputeFrameBorder(SIZE bitmap, SIZE object) {
    return {object.cx > 0 ? MulDiv(kFrameObjectPixels, bitmap.cx, object.cx) : 0,
            object.cy > 0 ? MulDiv(kFrameObjectPixels, bitmap.cy, object.cy) : 0};
}

}  // namespace touch

BEGIN_MESSAGE_MAP(CTCCustomBmpPpg, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_TC_CUSTOM_STATES, OnStateChanged)
    ON_BN_CLICKED(IDC_TC_CUSTOM_LOAD, OnLoad)
    ON_BN_CLICKED(IDC_TC_CUSTOM_EDIT, OnEdit)
END_MESSAGE_MAP()

CTCCustomBmpPpg::CTCCustomBmpPpg(CTouchCellData* data) : CPropertyPage(IDD_TC_CUSTOM), m_pData(data) {}

// The scaled copy shown in the preview belongs to the page, not to the cell data.
CTCCustomBmpPpg::~CTCCustomBmpPpg() {
    if (m_hShown) GlobalFree(m_hShown);
}

BOOL CTCCustomBmpPpg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_TC_CUSTOM_PREVIEW, this);
    // Pictures are resampled when they are 16-bit ones: the page shows what
    // the cell's first picture makes of it.
    CheckDlgButton(IDC_TC_CUSTOM_RESAMPLE, DibBitCount(m_pData->GetStateDib(0)) == 16 ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_TC_CUSTOM_RESAMPLE), FALSE);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_TC_CUSTOM_LOAD), CurrentGraphicsLibrary() != nullptr);
    return TRUE;
}

// The list is rebuilt on each activation because its content depends on the cell's style. Only the
// custom style has one picture per state; other styles offer a single entry for the button face.
BOOL CTCCustomBmpPpg::OnSetActive() {
    SendDlgItemMessage(IDC_TC_CUSTOM_STATES, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> names;
    if (m_pData->GetTouchRecord().head.subKind == kStyleCustom) {
        if (const auto* button = dynamic_cast<const CTouchButtonData*>(m_pData)) button->GetStateNames(names);
        else if (const auto* generic = dynamic_cast<const COldTouchCellData*>(m_pData)) generic->GetStateNames(names);
    } else {
        names.push_back(OwnString(IDS_TC_BUTTON_FACE).GetString());
    }
    // The position in the list box serves as the state number, so the names have to be added in
    // state order.
    for (const std::string& name : names)
        SendDlgItemMessage(IDC_TC_CUSTOM_STATES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Selecting by message sends no LBN_SELCHANGE, hence the direct call that draws the first
    // state.
    SendDlgItemMessage(IDC_TC_CUSTOM_STATES, LB_SETCURSEL, 0, 0);
    ShowStateBitmap(0);
    return CPropertyPage::OnSetActive();
}

// LB_GETCURSEL answers -1 when nothing is selected; state 0 stands in for that.
int CTCCustomBmpPpg::SelectedState() const {
    const int selected = static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_TC_CUSTOM_STATES, LB_GETCURSEL, 0, 0));
    return selected < 0 ? 0 : selected;
}

void CTCCustomBmpPpg::OnStateChanged() { ShowStateBitmap(SelectedState()); }

void CTCCustomBmpPpg::ShowStateBitmap(int state) {
    HGLOBAL shown = 0;
    const HGLOBAL picture = m_pData->GetStateDib(state);
    // A state without a usable picture leaves shown at 0, which clears the preview.
    if (IsWholeDib(picture)) {
        CRect client;
        m_preview.GetClientRect(&client);
        // Keeps the scaling target at one pixel or more even if the preview has no client area.
        const model::Size size{std::max<LONG>(1, client.Width()), std::max<LONG>(1, client.Height())};
        shown = DibBitCount(picture) == 16 ? draw::ResizeDib(picture, size, false)
                                      : draw::StretchDibToPanel(picture, size, false);
    }
    // The preview gets its new handle before the old one is freed, so it does not hold a freed
    // block in between.
    m_preview.SetDib(shown);
    if (m_hShown) GlobalFree(m_hShown);
    m_hShown = shown;
}

void CTCCustomBmpPpg::NotifyChanged() { NotifyObSheet(this); }

// Takes ownership of dib whatever the result: it goes into the state's bitmap or is freed here,
// and callers must not touch it afterwards. On refusal the state keeps its former picture. An
// empty name leaves both stored names as they are.
bool CTCCustomBmpPpg::StorePicture(int state, HGLOBAL dib, const std::string& name) {
    CBitmapData* bitmap = m_pData->GetStateBitmap(state);
    if (!bitmap || !IsWholeDib(dib)) {
        if (dib) GlobalFree(dib);
        return false;
    }
    bitmap->FreeDib();
    bitmap->SetDibHandle(dib);
    if (!name.empty()) {
        bitmap->SetBitmapName(name.substr(0, kBitmapNameBytes));
        m_pData->SetPictureName(state, name);
    }
    return true;
}

void CTCCustomBmpPpg::OnLoad() {
    GraphicsLibrary* library = CurrentGraphicsLibrary();
    HGLOBAL dib = 0;
    std::string name;
    if (!library || !library->ChoosePicture(this, dib, name)) return;
    // The library's pictures are outside input: a block that does not
    // hold the picture its header describes is refused.
    if (!IsWholeDib(dib)) {
        if (dib) GlobalFree(dib);
        return;
    }
    const int state = SelectedState();
    // The handle passes through two owners here, first the conversion and then the store, so
    // nothing is left to free on failure.
    if (!StorePicture(state, ToPanelDepth(dib), name)) return;
    ShowStateBitmap(state);
    NotifyChanged();
}

bool CTCCustomBmpPpg::FrameMode() const {
    return dynamic_cast<const COldTouchCellData*>(m_pData) &&
           m_pData->GetTouchRecord().head.subKind == kStyleWindowsCustom && ButtonShadeInside();
}

void CTCCustomBmpPpg::NameNewPicture(int state) {
    std::vector<std::string> avoid;
    // The state's own name is left out, as it is about to be replaced and should not block itself.
    for (int other = 0; other < m_pData->GetStateCount(); ++other)
        if (other != state) avoid.push_back(m_pData->GetPictureName(other));
    std::string name = OwnString(IDS_TC_NEW_BITMAP_NAME).GetString();
    PageEditHost* host = SheetEditHost(this);
    model::PavimoDocServices* services = host ? host->GetServices() : nullptr;
    if (CBitmapDB* database = services ? services->GetBitmapDB() : nullptr) {
        name = database->MakeUniqueName(name, avoid, m_pData->GetStateBitmap(state));
    } else {
        // Without a bitmap database only the other states of this cell are compared. If the base
        // were "New" and both "New" and "New1" were taken, the loop would stop at "New2".
        const std::string base = name;
        for (int n = 1; std::find(avoid.begin(), avoid.end(), name) != avoid.end(); ++n)
            name = base + std::to_string(n);
    }
    m_pData->SetPictureName(state, name);
    if (CBitmapData* bitmap = m_pData->GetStateBitmap(state)) bitmap->SetBitmapName(name.substr(0, kBitmapNameBytes));
}

void CTCCustomBmpPpg::OnEdit() {
    const int state = SelectedState();
    const CStringArray names;
    CPavBmpEditDlg editor(&names, this);
    const model::Rect objectRect = m_pData->GetRect().Normalized();
    const SIZE object{std::max<LONG>(1, objectRect.Width()), std::max<LONG>(1, objectRect.Height())};
    const int depth = draw::PanelColourBits();
    const bool frame = FrameMode();
    HGLOBAL source = m_pData->GetStateDib(state);
    // A damaged picture is treated like none: the editor opens on a blank canvas, and the result
    // receives a new name.
    if (!IsWholeDib(source)) source = 0;
    SIZE full = source ? SizeOf(source) : object;
    const SIZE border = frame ? ComputeFrameBorder(full, object) : SIZE{0, 0};
    HGLOBAL framedSource = 0;  // the picture whose frame stays, in frame mode
    bool loaded = false;
    if (source) {
        // The editor works from a copy, so cancelling leaves the cell's picture unchanged.
        HGLOBAL canvas = model::CopyDibHandle(source);
        if (canvas && depth != 3 && draw::IsPanelOrder16ColorDib(canvas)) draw::SwapDibGrayEntries(canvas);
        // Trimming needs at least one pixel left inside on both axes. Otherwise, or if TrimmedDib
        // fails, the whole picture is edited and framedSource stays 0, which later skips the
        // combining step.
        if (frame && 2 * border.cx < full.cx && 2 * border.cy < full.cy) {
            if (HGLOBAL inside = TrimmedDib(canvas, border)) {
                framedSource = canvas;
                canvas = inside;
            }
        }
        loaded = controls::LoadPictureIntoEditor(canvas, editor);
        if (canvas != framedSource && canvas) GlobalFree(canvas);
    } else {
        const bool windowsCustomGeneric = dynamic_cast<const COldTouchCellData*>(m_pData) &&
                                          m_pData->GetTouchRecord().head.subKind == kStyleWindowsCustom;
        // Picture and object have the same size here, so the border is 3 per side: an object of
        // 100 by 40 opens a canvas of 94 by 34.
        const SIZE blankBorder = frame || windowsCustomGeneric ? ComputeFrameBorder(object, object) : SIZE{0, 0};
        const LONG width = std::max<LONG>(1, object.cx - 2 * blankBorder.cx);
        const LONG height = std::max<LONG>(1, object.cy - 2 * blankBorder.cy);
        HGLOBAL blank = 0;
        loaded = StartBlankCanvas(editor, width, height, depth, &blank);
        // In frame mode the blank block is kept as the background for combining; otherwise it has
        // done its work once the editor is filled.
        if (frame) framedSource = blank;
        else if (blank) GlobalFree(blank);
        full = object;
    }
    if (!loaded) {
        if (framedSource) GlobalFree(framedSource);
        return;
    }
    controls::OfferEditorColours(editor, source ? DibBitCount(source) : depth);
    const bool transparency = GraphicColourPanel() && m_pData->GetTouchRecord().head.drawMode == kTransparentBackground;
    if (transparency) {
        const LONG colour = m_pData->GetColour5();
        editor.SetTransparent(colour != model::kNoColour ? TRUE : FALSE,
                              colour != model::kNoColour ? static_cast<COLORREF>(colour) & 0xFFFFFFu : 0);
    }
    if (editor.DoModal() != IDOK) {
        if (framedSource) GlobalFree(framedSource);
        return;
    }
    HGLOBAL edited = controls::PictureOfEditor(editor);
    if (frame && edited && framedSource) {
        // Puts the edited inside back into the kept picture at the border offset, at the full size
        // from before trimming.
        draw::CombineRequest request;
        request.foreground = edited;
        request.background = framedSource;
        request.width = full.cx;
        request.height = full.cy;
        request.marginX = border.cx;
        request.marginY = border.cy;
        HGLOBAL combined = draw::CombineImages(request);
        GlobalFree(edited);
        // Without its frame the picture would shrink: the state keeps its own.
        edited = combined;
    }
    if (framedSource) GlobalFree(framedSource);
    // The empty name preserves the name of an existing picture; one drawn from scratch is named in
    // the next step.
    if (!StorePicture(state, edited, {})) return;
    if (!source) NameNewPicture(state);
    ShowStateBitmap(state);
    // This follows the store because the colour is saved with the bit count of the picture the
    // state now holds.
    if (transparency) {
        const CPntCtrl* canvas = editor.GetPaintControl();
        if (canvas && canvas->GetTransparent())
            m_pData->SetColour5(static_cast<LONG>(canvas->GetTransparentColor() & 0xFFFFFFu),
                                DibBitCount(m_pData->GetStateDib(state)));
    }
    NotifyChanged();
}

#include "controls/BitmapEditing.h"

#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "drawcore/PanelColours.h"
#include "mdutil/CDib.h"
#include "paint/CPavBmpEditDlg.h"
#include "win32/memory.h"

namespace controls {

bool LoadIntoCDib(HGLOBAL dib, CDib& picture) {
    auto* header = static_cast<BITMAPINFO*>(GlobalLock(dib));
    if (!header) return false;
    const bool loaded = picture.Init(header, FindDIBBits(header)) != FALSE;
    GlobalUnlock(dib);
    return loaded;
}

void SetTwoColours(CDib& picture, COLORREF first, COLORREF second) {
    if (!picture.m_pBMI || picture.GetBitCount() != 1) return;
    RGBQUAD* table = picture.m_pBMI->bmiColors;
    table[0] = RGBQUAD{GetBValue(first), GetGValue(first), GetRValue(first), 0};
    table[1] = RGBQUAD{GetBValue(second), GetGValue(second), GetRValue(second), 0};
}

bool MonochromePanel() { return !draw::PanelHasColour(); }

}  // namespace controls

namespace {

using controls::MonochromePanel;
using controls::SetTwoColours;

// The editor's picture as a packed DIB of our own.
HGLOBAL PackedDibOf(CDib& picture) {
    if (!picture.m_pBMI || !picture.GetBits()) return 0;
    const BITMAPINFOHEADER& header = picture.m_pBMI->bmiHeader;
    const std::size_t table = PaletteSize(&header);
    const std::size_t stride = ((static_cast<std::size_t>(header.biBitCount) * header.biWidth + 31) / 32) * 4;
    const std::size_t rows = static_cast<std::size_t>(picture.GetHeight());
    const std::size_t bytes = header.biSize + table + stride * rows;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto* out = static_cast<BYTE*>(GlobalLock(dib));
    if (!out) {
        if (dib) GlobalFree(dib);
        return 0;
    }
    std::memcpy(out, picture.m_pBMI, header.biSize + table);
    std::memcpy(out + header.biSize + table, picture.GetBits(), stride * rows);
    GlobalUnlock(dib);
    return dib;
}

std::vector<COLORREF> ColoursOf(const draw::ColourTable& table) {
    std::vector<COLORREF> colours;
    for (DWORD colour : table) colours.push_back(colour & 0xFFFFFFu);
    return colours;
}

// The colours the editor offers for a depth.
void OfferColours(CPavBmpEditDlg& editor, int depth) {
    static std::vector<COLORREF> main, extra;
    extra.clear();
    switch (depth) {
    case 1: main = ColoursOf(draw::GetPaletteTable(1, 0)); break;
    case 3: main = ColoursOf(draw::GetPaletteTable(3, 0)); break;
    case 8:
        main = ColoursOf(draw::PanelOrder16Colours());
        extra = ColoursOf(draw::Current256Colours());
        break;
    default: main = ColoursOf(draw::PanelOrder16Colours()); break;
    }
    editor.SetPopupColors(main.data(), static_cast<int>(main.size()), extra.empty() ? nullptr : extra.data());
    if (depth >= 16) editor.SetHighColorMode();
}

// The editor's picture after OK, as the chunk keeps it: on a monochrome
// panel in black and white again.
HGLOBAL EditedPicture(CPavBmpEditDlg& editor) {
    CDib picture;
    if (!editor.GetCDibFromBitmap(&picture)) return 0;
    if (MonochromePanel()) SetTwoColours(picture, RGB(0, 0, 0), RGB(255, 255, 255));
    return PackedDibOf(picture);
}

}  // namespace

namespace controls {

bool LoadPictureIntoEditor(HGLOBAL dib, CPavBmpEditDlg& editor) {
    CDib picture;
    return dib && LoadIntoCDib(dib, picture) && editor.SetBitmapFromCDib(&picture);
}

void OfferEditorColours(CPavBmpEditDlg& editor, int depth) { OfferColours(editor, depth); }

HGLOBAL PictureOfEditor(CPavBmpEditDlg& editor) { return EditedPicture(editor); }

}  // namespace controls

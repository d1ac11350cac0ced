/*
 * Cuts a tool bar's bitmap strip into one picture per command and shows these beside the menu
 * items with the same command. LoadToolBar fills the map from command to bitmap, and ShowImagesIn
 * walks a popup and its submenus and looks each item up there. The bitmaps belong to this object
 * and the menus merely refer to them, so it must outlive the menus it has decorated.
 */
#include "afxui/SECMenuImages.h"

#include <QImage>

#include "afxui/ResourceChain.h"
#include "win32/resources.h"
#include "win32ui/commctrl.h"
#include "win32ui/gdi.h"
#include "win32ui/menuitems.h"

namespace {

// Toolbar pictures stand on the button face; in a menu they stand on the
// menu's colour, as a toolbar maps its face to the system's.
constexpr QRgb kButtonFace = 0xC0C0C0;
constexpr int kMaxMenuDepth = 32;

QRgb MenuColour() {
    const COLORREF colour = ::GetSysColor(COLOR_MENU);
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

HBITMAP PictureOfButton(const QImage& strip, int index, int width, int height) {
    // RGB32 gives pixels that can be set directly, whatever format the strip has; the mask below
    // leaves the alpha byte out of the comparison.
    QImage picture = strip.copy(index * width, 0, width, height).convertToFormat(QImage::Format_RGB32);
    const QRgb menu = MenuColour();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == kButtonFace) picture.setPixel(x, y, menu);
    return win32::bitmapFromImage(picture);
}

}  // namespace

SECMenuImages::~SECMenuImages() { Clear(); }

void SECMenuImages::Clear() {
    for (const auto& [command, picture] : m_images) ::DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
    m_images.clear();
}

BOOL SECMenuImages::LoadToolBar(HINSTANCE module, LPCSTR name) {
    Clear();
    const auto resource = win32::loadToolbarResource(module, name);
    const HBITMAP bitmap = resource ? ::LoadBitmap(module, name) : nullptr;
    const QImage* strip = bitmap ? win32::imageOfBitmap(bitmap) : nullptr;
    // Separators are command 0 and have no picture in the strip. For commands 10, 0, 11 and
    // buttons 16 wide, two pictures are needed, so the strip must be at least 32 wide, and 11 gets
    // the picture at index 1.
    int buttons = 0;
    if (resource)
        for (WORD command : resource->commands) buttons += command != 0;
    const bool whole = strip && resource->buttonWidth > 0 && strip->height() >= resource->buttonHeight &&
                       strip->width() / resource->buttonWidth >= buttons;
    // It is all or nothing: a strip that is too small gives no pictures, and the earlier ones are
    // gone already.
    if (whole) {
        int index = 0;
        for (WORD command : resource->commands)
            if (command) m_images[command] = PictureOfButton(*strip, index++, resource->buttonWidth, resource->buttonHeight);
    }
    // The strip image belongs to this bitmap, so it goes after the last cut.
    if (bitmap) ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return whole ? TRUE : FALSE;
}

BOOL SECMenuImages::LoadToolBar(UINT id) {
    const LPCSTR name = MAKEINTRESOURCE(id);
    return LoadToolBar(AfxFindResourceHandle(name, RT_TOOLBAR), name);
}

HBITMAP SECMenuImages::ImageOf(UINT command) const {
    const auto found = m_images.find(command);
    return found != m_images.end() ? found->second : nullptr;
}

void SECMenuImages::ShowImagesIn(HMENU popup) const { ShowImagesIn(popup, 0); }

void SECMenuImages::ShowImagesIn(HMENU popup, int depth) const {
    if (depth > kMaxMenuDepth) return;
    const int count = ::GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        if (const HMENU inner = ::GetSubMenu(popup, position)) {
            ShowImagesIn(inner, depth + 1);
            continue;
        }
        // Separators have the id 0, which is never stored, so they find no picture.
        const HBITMAP picture = ImageOf(::GetMenuItemID(popup, position));
        if (!picture) continue;
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = picture;
        ::SetMenuItemInfo(popup, static_cast<UINT>(position), TRUE, &info);
    }
}

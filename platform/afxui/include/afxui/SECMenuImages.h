// The toolkit's menu plug-in that shows toolbar images in menus: it keeps the
// picture of each button of a TOOLBAR resource and puts it beside the menu
// items of the same command whenever its window opens a pop-up.
#pragma once

#include <map>

#include "win32/types.h"
#include "win32ui/gdi.h"
#include "win32ui/menus.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT SECMenuImages {
public:
    SECMenuImages() = default;
    ~SECMenuImages();
    SECMenuImages(const SECMenuImages&) = delete;
    SECMenuImages& operator=(const SECMenuImages&) = delete;

    // Takes the pictures of the toolbar resource and of the bitmap of the
    // same name, one per button in order (separators have none). FALSE, and
    // no pictures, when either is missing or damaged or the bitmap holds
    // fewer pictures than the resource has buttons.
    BOOL LoadToolBar(HINSTANCE module, LPCSTR name);
    // The same from the first module of the resource chain that has it.
    BOOL LoadToolBar(UINT id);

    // Gives every item of the pop-up and of the pop-ups it opens whose
    // command has a picture that picture. The window calls it on
    // WM_INITMENUPOPUP, after its own handler set the items' states.
    void ShowImagesIn(HMENU popup) const;
    // The picture of a command; null when the toolbar has none.
    HBITMAP ImageOf(UINT command) const;

private:
    void Clear();
    void ShowImagesIn(HMENU popup, int depth) const;

    std::map<UINT, HBITMAP> m_images;  // owned
};

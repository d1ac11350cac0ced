#pragma once
// What the two panes share: their pictures and their context menus.

#include <win32ui/commctrl.h>
#include <win32ui/geometry.h>

namespace opcapp {

// The pictures of devices, groups and tags (16 pixels wide, magenta shows
// through); the caller destroys the list.
HIMAGELIST LoadViewImages();
// Brings the main window forward and tells where the mouse is now.
POINT ActivateForContextMenu();
// Shows the first pop-up of the menu resource at the screen point; its
// commands go to the main window.
void TrackContextMenu(UINT menuId, POINT screen);

}  // namespace opcapp

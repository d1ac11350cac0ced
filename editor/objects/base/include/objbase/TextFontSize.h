// The panel font size of the text pages: the text tool bar over the page's
// placeholder with its "Font Size" button, the size menu below that button
// and the rule that a size whose object would leave the page is refused.
// Static texts and data fields share them.
#pragma once

#include <functional>

#include "pavimoobjectbase_export.h"
#include "controls/CTextToolBarCtrl.h"
#include "objbase/TextFontSizeIds.h"
#include "win32/types.h"

class CObDataChunk;
class CWnd;

namespace objbase {

// Creates the tool bar over placeholder 1219 (hidden then) with every text
// button, and shows its "Font Size" button; false when the page has no
// placeholder or the bar cannot be created.
PAVIMOOBJECTBASE_EXPORT bool CreateTextToolBar(CWnd* page, CTextToolBarCtrl& bar);

// The size menu (its first pop-up holds the sizes) for an object of size
// code `sizeCode`: Double only where the panel shows double-size
// characters, Large and Extra Large only where the project offers them,
// the object's size marked. The caller destroys the menu.
PAVIMOOBJECTBASE_EXPORT HMENU LoadFontSizeMenu(int sizeCode);

// The size code of a size-menu command: 1 Regular, 4 Double, 2 Large,
// 3 Extra Large.
PAVIMOOBJECTBASE_EXPORT int FontSizeCodeOfCommand(UINT id);

// Shows the size menu below the bar's "Font Size" button; the chosen
// command goes to the page.
PAVIMOOBJECTBASE_EXPORT void TrackFontSizeMenu(CWnd* page, CTextToolBarCtrl& bar, int sizeCode);

// Applies a chosen size code through `setFontSize` (code, resize). Sizes
// other than Regular must keep the object on the page (`placementValid`);
// a refused one restores the old code and pixel size and tells the user
// "The size of the object is invalid.". True when the size stands.
PAVIMOOBJECTBASE_EXPORT bool ChooseFontSize(CWnd* page, CObDataChunk& data, int sizeCode,
                                            const std::function<void(int, BOOL)>& setFontSize,
                                            const std::function<bool()>& placementValid);

}  // namespace objbase

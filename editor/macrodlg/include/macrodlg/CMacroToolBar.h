// A command tool bar of the macro editor: made from a tool-bar resource and
// the bitmap of the same id; the editor hides the buttons of commands the
// project cannot use, and the "More" buttons with the separators next to
// them always.
#pragma once

#include <set>

#include "pavimomacrodlg_export.h"
#include "controls/CPavToolBarCtrl.h"

class CMacroToolBar : public CPavToolBarCtrl {
public:
    // FALSE when the resource or its bitmap is missing.
    BOOL CreateFromResource(CWnd* parent, UINT resourceId);
    // Hides the buttons of the commands; separators next to a hidden "More"
    // button go with it.
    void HideCommands(const std::set<int>& commands);
    // Width and height of the visible buttons side by side.
    SIZE VisibleSize() const;
};

// Places a tool bar inside a group box and on top of the box's siblings:
// half the width of a "W" of the box's font from the box's left edge,
// centred in the part of the box below its caption and 5 pixels lower.
PAVIMOMACRODLG_EXPORT void PlaceToolBarInGroupBox(CWnd& toolBar, CWnd& groupBox);
// The tool bar's top for a box at boxTop of boxHeight pixels whose caption
// is captionHeight pixels high.
PAVIMOMACRODLG_EXPORT int ToolBarTopInGroupBox(int boxTop, int boxHeight, int captionHeight, int toolBarHeight);

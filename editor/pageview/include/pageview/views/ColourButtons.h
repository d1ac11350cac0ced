// How the colour buttons of the tool bar and the page view talk: the
// notification carries the command id (33069, 33070, 33078) as its control
// id and a colour; the view has the tool bar refresh its buttons after
// storing a colour chosen.
#pragma once

#include <functional>

#include "pavimopageview_export.h"
#include "win32ui/controls.h"

struct NMCOLOURBUTTON {
    NMHDR hdr;
    COLORREF colour;
};

// The tool bar's refresh of its colour buttons; empty for none.
PAVIMOPAGEVIEW_EXPORT void SetColourButtonsRefresher(std::function<void()> refresher);

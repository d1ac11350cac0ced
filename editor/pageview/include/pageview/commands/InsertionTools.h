// When each insertion tool of the page view is offered: by what the panel
// can show, the page shown and the project's controller driver.
#pragma once

#include "pavimopageview_export.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PanelCapabilities.h"

struct InsertionToolContext {
    PanelCapabilities panel;
    bool specialPage = false;
    // The project's controller takes no touch, picture or drawing objects.
    bool oldDriver = false;
    // The editor offers SVG pictures.
    bool svgPictures = false;
};

PAVIMOPAGEVIEW_EXPORT bool IsInsertionToolEnabled(UINT tool, const InsertionToolContext& context);
// The context of the current panel, page and project.
PAVIMOPAGEVIEW_EXPORT InsertionToolContext CPageViewToolContext(PageEditHost* host);

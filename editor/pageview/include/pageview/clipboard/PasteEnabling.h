// Whether the page view offers Paste for what the clipboard holds: object
// formats the panel can show, pictures where it shows bitmaps, texts and the
// editor's own formats anywhere. A special page takes no data fields,
// dynamic graphics, trend windows or touch objects, so with any of those on
// the clipboard nothing is offered there.
#pragma once

#include <functional>

#include "pavimopageview_export.h"
#include "pageview/views/PanelCapabilities.h"

// `available` answers whether the clipboard holds a format.
PAVIMOPAGEVIEW_EXPORT bool IsPasteEnabled(const std::function<bool(UINT)>& available, const PanelCapabilities& panel,
                                          bool specialPage);

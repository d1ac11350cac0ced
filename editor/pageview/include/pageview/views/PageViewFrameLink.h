// What the page view tells the main window around it and asks of it: the
// status bar's tracking mode while the mouse drags and its mode as the view
// comes and goes, the tool bars' sticky tool and their tooltip option. The
// page editor does not know the main window; the shell installs a link when
// it builds the frame, and until then nothing is told and the defaults
// answer.
#pragma once

#include "pavimopageview_export.h"
#include "win32/types.h"
#include "win32ui/geometry.h"

// What the mouse is doing in the page view, for the status bar.
enum PageViewTrackingMode : int {
    TRACKING_NONE = 0,
    TRACKING_SELECTION = 1,   // dragging the selection
    TRACKING_NEW_OBJECT = 2,  // drawing a new object
    TRACKING_BAND = 3,        // the rubber band
};

class PageViewFrameLink {
public:
    virtual ~PageViewFrameLink() = default;
    virtual void SetTrackingMode(int mode) {}
    // The rectangle a drag holds, in screen pixels, for the status bar's
    // position and size while the mouse drags.
    virtual void SetTrackingRect(const RECT& screen) {}
    // A double click on a tool bar button makes its tool sticky: the view
    // keeps it after an object was drawn or selected.
    virtual bool IsToolSticky() const { return false; }
    virtual void ClearStickyTool() {}
    // The tool bars' tooltip option also rules the objects' tooltips.
    virtual bool ObjectToolTipsEnabled() const { return true; }
    // The status bar's mode: 0 while a page view is active and has the
    // focus, 1 once its frame gave way to another.
    virtual void SetStatusMode(int mode) {}
    // The application's insert mode (the Insert key toggles it): off, a
    // typed character replaces the one after the caret.
    virtual bool IsInsertMode() const { return true; }
};

// The installed link, or one that tells nothing and answers the defaults.
PAVIMOPAGEVIEW_EXPORT PageViewFrameLink& CurrentPageViewFrameLink();
// Installs a link (null restores the default); the caller keeps it alive.
PAVIMOPAGEVIEW_EXPORT void SetPageViewFrameLink(PageViewFrameLink* link);

// Sets the tracking mode for as long as it lives, and back to none after.
class TrackingModeScope {
public:
    explicit TrackingModeScope(int mode) { CurrentPageViewFrameLink().SetTrackingMode(mode); }
    ~TrackingModeScope() { CurrentPageViewFrameLink().SetTrackingMode(TRACKING_NONE); }
    TrackingModeScope(const TrackingModeScope&) = delete;
    TrackingModeScope& operator=(const TrackingModeScope&) = delete;
};

// Choosing the text tool, the selection cursor or the selection tool ends a
// sticky tool.
bool EndsStickyTool(UINT command);

/*
 * Copies the panel window's sizes, scroll bars, rectangles and display into one static record and
 * hands it out as raw bytes. Each call refreshes that same record, so a pointer from an earlier
 * call sees the new values.
 */
#include "shell/app/EditorEnvironment.h"

#include "kernel/objects/PanelWindow.h"

namespace {

sEDITORENVIRONMENT& record() {
    // The static outlives the call, which keeps the returned byte pointer valid.
    static sEDITORENVIRONMENT environment;
    return environment;
}

void copyRect(LONG (&to)[4], const PanelRect& from) {
    to[0] = from.left;
    to[1] = from.top;
    to[2] = from.right;
    to[3] = from.bottom;
}

}  // namespace

const BYTE* CurrentEditorEnvironment() {
    sEDITORENVIRONMENT& environment = record();
    const sPANELWINDOW& panel = PanelWindow();
    environment.screenWidth = panel.screenWidth;
    environment.screenHeight = panel.screenHeight;
    environment.verticalScrollBar = panel.verticalScrollBar;
    environment.horizontalScrollBar = panel.horizontalScrollBar;
    copyRect(environment.visible, panel.visible);
    copyRect(environment.screenFrame, panel.screenFrame);
    environment.display = panel.display;
    return reinterpret_cast<const BYTE*>(&environment);
}

// The graphic objects' tests over a 40 x 16 graphic 16-colour panel of 8 x 8
// cells, with the page view of page 1 on demand: the kinds registered,
// every message box answered OK, and a dialog script left over by a failed
// test cleared.
#pragma once

#include "PageViewPanelFixture.h"
#include "graphics/SVGOb.h"
#include "kernel/objects/PanelWindow.h"
#include "win32ui/testing.h"

class GraphicsPageTest : public PageViewWindowTest {
protected:
    GraphicsPageTest() {
        answer = IDOK;
        RegisterGraphicObjectClasses();
        env.panel.colour = true;
        env.panel.colourBits = 4;
        env.panel.charWidth = env.panel.charHeight = 8;
        CurrentPageRowCount() = 16;
        sPANELWINDOW& panel = PanelWindow();
        panel.gridSizeX = panel.gridSizeY = 8;
        panel.gridMode = 0;
        panel.editOptions = 0;
        panel.colours[PANEL_PAGE_BACKGROUND] = {255, 255, 255};
        panel.colours[PANEL_SCREEN_BACKGROUND] = {255, 255, 255};
    }
    ~GraphicsPageTest() override { win32::clearDialogScripts(); }

    // A drag with the tool from one window point to another, as the mouse
    // does it on the opened page view.
    void DrawWithTool(UINT tool, POINT from, POINT to) {
        host.ran.clear();
        view->SetCurrentTool(tool);
        Queue(WM_MOUSEMOVE, MK_LBUTTON, to.x, to.y);
        Queue(WM_LBUTTONUP, 0, to.x, to.y);
        view->OnLButtonDownAt(MK_LBUTTON, from.x, from.y);
    }
};

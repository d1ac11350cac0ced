// The page view over a 40 x 16 graphic panel of 8 x 8 cells in a frame,
// with a document double: commands routed as the frame routes them, their
// enabling, and the message boxes shown and answered.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "PageViewPanelFixture.h"
#include "model/pages/ShapeData.h"
#include "model/fields/NumericFields.h"
#include "pageview/commands/ArrangeCmds.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "controls/SpecialCharacterPicker.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32/memory.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include <cstring>

// The fixture puts a real CPageView into a frame window and lets the host double collect the
// commands it runs. A test usually adds its objects with Field(), then calls Open(), sends menu
// ids through Command() and reads their enabling through State().
class PageViewCommandsTest : public PageViewPanelTest {
protected:
    PageViewCommandsTest() {
        sPANELWINDOW& panel = PanelWindow();
        CurrentPageRowCount() = 16;
        panel.gridSizeX = panel.gridSizeY = 1;
        panel.editOptions = 0;
        EXPECT_TRUE(frame.Create(nullptr, "Page 1", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
    }
    // The window goes first, while the view object still exists; the check allows for a test that
    // has already destroyed the frame.
    ~PageViewCommandsTest() override {
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
        view.reset();
    }

    // The page keeps the object, so the caller must not delete it. A higher rank lies further up.
    CNumericField* Field(model::Rect rect, LONG rank) {
        auto* field = new CNumericField;
        field->SetRectExact(rect);
        field->SetZOrder(rank);
        EXPECT_TRUE(Page().AddObject(&host.services, field, false, true));
        return field;
    }
    // The host is set before the window is created, and OnInitialUpdate comes last.
    CPageView& Open() {
        view = std::make_unique<CPageView>();
        view->SetEditHost(&host);
        EXPECT_TRUE(view->Create(&frame));
        view->OnInitialUpdate();
        return *view;
    }
    CPavOb* ObjectOf(CObDataChunk* chunk) { return view->GetPageObjects().FindObjectOfChunk(chunk); }
    // The newest command is handed to the view as its update hint, but only if the id really ran
    // one.
    void Command(UINT id) {
        const std::size_t ran = host.ran.size();
        view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        if (host.ran.size() > ran) view->OnUpdate(nullptr, host.ran.back().get());
    }
    CCmdUI State(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view.get(), FALSE);
        return ui;
    }

    CFrameWnd frame;
    std::unique_ptr<CPageView> view;
};

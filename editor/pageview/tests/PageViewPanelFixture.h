// The page view's tests run over a 40 x 16 graphic panel of 8 x 8 cells at
// 100 %: the process-wide panel window record is set up for each test and
// restored after it, and every message box is recorded and answered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageEditFixture.h"
#include "afxui/afxwin.h"
#include "pageview/views/PageView.h"
#include "pageview/commands/LayerCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"

class PageViewPanelTest : public PageEditTest {
protected:
    PageViewPanelTest() : savedValues_(PanelWindow()), savedDisplay_(PanelWindow().display) {
        win32::ensureGuiApplication();
        EditorLayerState() = LayerEditorState{};
        env.panel.pixelAddressed = true;
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown.push_back(request.text);
            return answer;
        });
        sPANELWINDOW& panel = PanelWindow();
        panel.display.columns = 40;
        panel.display.rows = 16;
        panel.display.charWidth = 8;
        panel.display.charHeight = 8;
        panel.display.capabilities |= SETUP_GRAPHIC_PANEL;
        panel.zoom = 100;
    }
    ~PageViewPanelTest() override {
        win32::setMessageBoxPresenter(previous_);
        static_cast<PanelWindowValues&>(PanelWindow()) = savedValues_;
        PanelWindow().display = savedDisplay_;
        CurrentPageRowCount() = 0;
        EditorLayerState() = LayerEditorState{};
    }

    std::vector<std::string> shown;
    int answer = IDYES;

private:
    PanelWindowValues savedValues_;
    sDISPLAYREC savedDisplay_;
    win32::MessageBoxPresenter previous_;
};

// The same with a frame window that holds the view of page 1.
class PageViewWindowTest : public PageViewPanelTest {
protected:
    ~PageViewWindowTest() override {
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
        owner.reset();
    }

    // The frame with the view of page 1; the view is the frame's.
    CPageView& Open(int width = 360, int height = 160) {
        EXPECT_TRUE(frame.Create(nullptr, "Page 1", WS_OVERLAPPEDWINDOW, CRect(0, 0, width, height)));
        owner = std::make_unique<CPageView>();
        view = owner.get();
        view->SetEditHost(&host);
        EXPECT_TRUE(view->Create(&frame));
        view->OnInitialUpdate();
        return *view;
    }
    // Queues mouse and key input for the drag loop that the next button
    // press starts.
    void Queue(UINT message, WPARAM flags, int x, int y) {
        PostMessage(view->GetSafeHwnd(), message, flags, MAKELPARAM(x, y));
    }
    void QueueKey(UINT message, UINT key) { PostMessage(view->GetSafeHwnd(), message, key, 0); }

    CFrameWnd frame;
    std::unique_ptr<CPageView> owner;
    CPageView* view = nullptr;
};

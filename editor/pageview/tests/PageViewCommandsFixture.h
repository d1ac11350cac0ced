// The page view over a 40 x 16 graphic panel of 8 x 8 cells in a frame,
// with a document double: commands routed as the frame routes them, their
// enabling, and the message boxes shown and answered.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "PageEditFixture.h"
#include "model/ShapeData.h"
#include "model/fields/NumericFields.h"
#include "pageview/ArrangeCmds.h"
#include "pageview/LayerCmds.h"
#include "pageview/ObjectCmds.h"
#include "pageview/PageCmds.h"
#include "pageview/PageEditStrings.h"
#include "controls/SpecialCharacterPicker.h"
#include "pageview/PageView.h"
#include "pageview/PanelWindow.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32/memory.h"
#include "pageview/ObjectClipboard.h"
#include <cstring>

class PageViewCommandsTest : public PageEditTest {
protected:
    PageViewCommandsTest() : savedValues_(PanelWindow()), savedDisplay_(PanelWindow().display) {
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
        CurrentPageRowCount() = 16;
        panel.zoom = 100;
        panel.gridSizeX = panel.gridSizeY = 1;
        panel.editOptions = 0;
        EXPECT_TRUE(frame.Create(nullptr, "Page 1", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
    }
    ~PageViewCommandsTest() override {
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
        view.reset();
        win32::setMessageBoxPresenter(previous_);
        static_cast<PanelWindowValues&>(PanelWindow()) = savedValues_;
        PanelWindow().display = savedDisplay_;
        CurrentPageRowCount() = 0;
        EditorLayerState() = LayerEditorState{};
    }

    CNumericField* Field(model::Rect rect, LONG rank) {
        auto* field = new CNumericField;
        field->SetRectExact(rect);
        field->SetZOrder(rank);
        EXPECT_TRUE(Page().AddObject(&host.services, field, false, true));
        return field;
    }
    CPageView& Open() {
        view = std::make_unique<CPageView>();
        view->SetEditHost(&host);
        EXPECT_TRUE(view->Create(&frame));
        view->OnInitialUpdate();
        return *view;
    }
    CPavOb* ObjectOf(CObDataChunk* chunk) { return view->GetPageObjects().FindObjectOfChunk(chunk); }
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
    std::vector<std::string> shown;
    int answer = IDYES;

private:
    PanelWindowValues savedValues_;
    sDISPLAYREC savedDisplay_;
    win32::MessageBoxPresenter previous_;
};

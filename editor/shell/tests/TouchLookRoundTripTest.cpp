// A touch button placed on a page of the editor looks the same after the
// project was saved, closed and opened again.
#include <cstring>
#include <filesystem>
#include <vector>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/PushTouchCellData.h"

#include "TouchProjectFixture.h"
#include "model/PageData.h"
#include "pageview/ObjectCmds.h"
#include "pageview/PageView.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoDoc.h"
#include "touch/TCMultiStyleOb.h"
#include "win32/memory.h"

namespace {

class TouchLookRoundTripTest : public shelltest::TouchProjectFixture {
protected:
    CTCPushBtnOb* ButtonOnPage(CPavimoDoc* doc) {
        auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
        if (!view) return nullptr;
        for (CPavOb* object : view->GetPageObjects().GetObjects())
            if (auto* button = dynamic_cast<CTCPushBtnOb*>(object)) return button;
        return nullptr;
    }
    // The button drawn for the panel image, as bytes.
    static std::vector<BYTE> Rendered(CPavOb& object, int state) {
        const HGLOBAL dib = object.RenderToDib(state, 0, 1);
        if (!dib) return {};
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(dib));
        GlobalUnlock(dib);
        GlobalFree(dib);
        return copy;
    }

    shelltest::FileDialogAnswer files;
};

TEST_F(TouchLookRoundTripTest, APlacedButtonLooksTheSameAfterSaveAndOpen) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    auto* chunk = new CPushTouchCellData;
    chunk->SetRectExact({16, 16, 96, 56});
    sTOUCHREC& record = chunk->GetTouchRecord();
    record.head.subKind = record.style = 4;  // "3D Rectangle"
    record.verticalAlign = 2;                // centre legend
    chunk->SetText(0, "Pump");
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, chunk, 1)), 0);

    CTCPushBtnOb* button = ButtonOnPage(doc);
    ASSERT_NE(button, nullptr) << "the page shows the button through its look";
    ASSERT_NE(button->GetLook(), nullptr);
    const std::vector<BYTE> released = Rendered(*button, 0), pressed = Rendered(*button, 1);
    ASSERT_FALSE(released.empty());
    EXPECT_NE(released, pressed);

    const std::filesystem::path project = folder.path() / "projects" / "Pump.ppr";
    files.answer = project.string();
    doc->OnFileSaveAs();
    files.answer.clear();
    doc->OnCloseDocument();

    app->OpenDocumentFile(project.string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    button = ButtonOnPage(doc);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Rendered(*button, 0), released);
    EXPECT_EQ(Rendered(*button, 1), pressed);
}

}  // namespace

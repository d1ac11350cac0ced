// Texts placed, typed and changed in the started editor's page view as a
// user does it, kept through saving and opening the project again.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "model/pages/PageData.h"
#include "model/text/StaticText.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/PavimoDoc.h"
#include "drawcore/PanelText.h"
#include "textobjects/BigCharEdit.h"
#include "textobjects/StaticTextOb.h"
#include "win32ui/testing.h"

namespace {

constexpr UINT kTextTool = 33019;

class TextObjectsEditTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Texts");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        view = dynamic_cast<CPageView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        // Room for the whole page.
        app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, 1200, 900, SWP_NOMOVE | SWP_NOZORDER);
    }

    CPoint Client(model::Point panel) const {
        const model::Point at = view->GetMapping().PanelToClient(panel);
        return {at.x, at.y};
    }
    // Draws a text with the text tool from one panel point to another.
    CStaticTextOb* DrawText(model::Point from, model::Point to) {
        view->SetCurrentTool(kTextTool);
        const CPoint start = Client(from), end = Client(to);
        PostMessage(view->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        PostMessage(view->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        view->OnLButtonDownAt(MK_LBUTTON, start.x, start.y);
        return dynamic_cast<CStaticTextOb*>(view->GetFirstSelectedOb());
    }
    static void Type(CStaticTextOb& object, const std::string& text) {
        for (char c : text) object.GetEditor()->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    std::vector<std::string> PageTexts() {
        std::vector<std::string> texts;
        CObDataChunkVector objects;
        doc->FindEntry(1)->CollectObjects(objects);
        for (CObDataChunk* chunk : objects)
            if (auto* text = dynamic_cast<CStaticText*>(chunk)) texts.push_back(text->GetText(0));
        return texts;
    }

    CPavimoDoc* doc = nullptr;
    CPageView* view = nullptr;
    shelltest::FileDialogAnswer files;
};

TEST_F(TextObjectsEditTest, TextsTypedInPlaceAndChangedOnTheirPageSurviveSavingAndOpening) {
    const model::Size cell = view->GetCellSize();
    // A narrow text takes typing at once and grows with it.
    CStaticTextOb* narrow = DrawText({0, 0}, {cell.cx, cell.cy});
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(narrow->GetEditor(), nullptr) << "a new text is typed into at once";
    EXPECT_TRUE(narrow->GetEditor()->IsSizeToContent());
    EXPECT_FALSE(narrow->GetEditor()->IsMultiLine()) << "a narrow new text types on one line";
    std::vector<int> widths;
    for (char c : std::string("Hello")) {
        Type(*narrow, std::string(1, c));
        widths.push_back(static_cast<int>(narrow->GetRect().Normalized().Width() / cell.cx));
    }
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3, 4, 5})) << "one cell wider per character";
    view->CommitPendingEdit();
    EXPECT_EQ(narrow->GetChunk()->GetSize().cx, 5 * cell.cx);
    EXPECT_TRUE(narrow->IsMultiLine()) << "multi-line again after the edit";
    EXPECT_FALSE(narrow->IsSizeToContent());

    // A second click on the selected text edits it again where clicked.
    view->SelectOb(narrow, 0);
    const CPoint inside = Client({cell.cx * 5 - 1, cell.cy / 2});
    view->OnLButtonDownAt(0, inside.x, inside.y);
    ASSERT_NE(narrow->GetEditor(), nullptr);
    Type(*narrow, "!");
    view->CommitPendingEdit();

    // A wide text, its colours changed on its page.
    const model::Rect page = view->GetPageRectPanel();
    CStaticTextOb* wide = DrawText({0, page.bottom - 2 * cell.cy}, {std::min<LONG>(page.right, 10 * cell.cx), page.bottom});
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(wide, narrow);
    ASSERT_NE(wide->GetEditor(), nullptr);
    Type(*wide, "Wide text");
    view->CommitPendingEdit();
    auto* wideText = dynamic_cast<CTTFText*>(wide->GetChunk());
    ASSERT_NE(wideText, nullptr);
    ASSERT_EQ(wideText->GetRecord()->alignment, 1);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        for (HWND child = ::GetWindow(pilot.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, 1294)) win32::DialogPilot(child).pressToolbarButton(131, 32991);
        pilot.press(IDOK);
    });
    const CPoint onWide = Client({cell.cx, page.bottom - cell.cy});
    EXPECT_TRUE(view->EditObProperties(wide, onWide));
    EXPECT_EQ(wideText->GetRecord()->alignment, 3) << "right-aligned on its page";

    // The editor measures TrueType texts with the fonts of the window layer.
    CTTFText measured("TrueType");
    measured.UseTrueTypeFont(true);
    EXPECT_GT(measured.MeasureTrueTypeText().cx, 0);

    const std::string line = "Wide text";
    const std::vector<std::string> before = PageTexts();
    EXPECT_NE(std::find(before.begin(), before.end(), "Hello!"), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), line), before.end());

    const std::filesystem::path target = folder.path() / "projects" / "Texts2.ppr";
    files.answer = target.string();
    doc->OnFileSaveAs();
    files.answer.clear();
    doc->OnCloseDocument();
    app->OpenDocumentFile(target.string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    // A character panel keeps its texts in the page's cells: the texts come
    // back as typed.
    EXPECT_EQ(PageTexts(), before);
}

}  // namespace

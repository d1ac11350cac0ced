// The in-place text editor driven by window messages, the text objects'
// edit protocol on a page view, their drawing and context commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DrawCanvas.h"
#include "PageViewPanelFixture.h"
#include "draw/PanelText.h"
#include "model/StaticText.h"
#include "pageview/PageView.h"
#include "pageview/PageViewFrameLink.h"
#include "pageview/PanelWindow.h"
#include "textobjects/BigCharEdit.h"
#include "textobjects/StaticTextOb.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/clipboard.h"
#include "win32ui/testing.h"

namespace {

class OverwriteLink : public PageViewFrameLink {
public:
    bool IsInsertMode() const override { return false; }
};

class TextObTest : public PageViewWindowTest {
protected:
    TextObTest() {
        RegisterTextObjectClasses();
        previousBeep_ = win32::setMessageBeepHook([this](UINT) { ++beeps; });
    }
    ~TextObTest() override {
        win32::setMessageBeepHook(previousBeep_);
        SetPageViewFrameLink(nullptr);
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
    }

    // An editor of columns x rows 8 x 8 cells over a plain window.
    CBigCharEdit& Editor(int columns, int rows, DWORD style = kBigEditMultiLine) {
        if (!parent.GetSafeHwnd()) EXPECT_TRUE(parent.Create(nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        editor = std::make_unique<CBigCharEdit>();
        EXPECT_TRUE(editor->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, columns * 8, rows * 8), &parent, 0));
        editor->SetPanelFont(1, 0);
        return *editor;
    }
    void Type(const std::string& text) {
        for (char c : text) editor->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void Key(UINT key) { editor->SendMessage(WM_KEYDOWN, key, 0); }

    CTTFText* Text(model::Rect rect, const std::string& text) {
        auto* chunk = new CTTFText;
        chunk->SetDefaults();
        chunk->SetText(0, text);
        chunk->SetRectExact(rect);
        EXPECT_TRUE(Page().AddObject(&host.services, chunk, false, true));
        return chunk;
    }
    CStaticTextOb* ObjectOf(CPageView& page, const CObDataChunk* chunk) {
        for (CPavOb* object : page.GetPageObjects().GetObjects())
            if (object->GetChunk() == chunk) return dynamic_cast<CStaticTextOb*>(object);
        return nullptr;
    }

    CFrameWnd parent;
    std::unique_ptr<CBigCharEdit> editor;
    int beeps = 0;

private:
    win32::MessageBeepHook previousBeep_;
};

TEST_F(TextObTest, ReturnBreaksTheLineAndCopyWritesCrLf) {
    CBigCharEdit& edit = Editor(8, 3);
    Type("ab\rcd");
    EXPECT_EQ(edit.GetText(), std::string("ab") + draw::PanelLineBreak() + "cd");
    edit.SetSel(0, static_cast<int>(edit.GetDisplayText().size()));
    ASSERT_TRUE(edit.Copy());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, 0u);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    const std::string copied(bytes, GlobalSize(block));
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(copied, std::string("ab\r\ncd\0", 7)) << "CR LF and a terminating zero";
}

TEST_F(TextObTest, WrapBreaksAreNoTextAndBackspaceSkipsThem) {
    CBigCharEdit& edit = Editor(4, 3);
    edit.SetText("abcdefg\r\nxy");
    // "abcd" | "efg" | "xy": the first break comes from the wrapping.
    const std::string& shown = edit.GetDisplayText();
    ASSERT_EQ(shown.size(), 11u) << shown;
    EXPECT_EQ(edit.DisplayToTextIndex(4), 4);
    EXPECT_EQ(edit.DisplayToTextIndex(5), 4) << "a wrap break has no raw character";
    EXPECT_EQ(edit.DisplayToTextIndex(9), 9) << "CR LF counts as one break";
    EXPECT_EQ(edit.GetLineCount(), 3);

    edit.SetSel(5, 5);  // start of the wrapped line
    Key(VK_BACK);
    EXPECT_EQ(edit.GetText(), "abcefg\r\nxy") << "the last character of the line above goes";
}

TEST_F(TextObTest, OverwriteReplacesTheNextCharacterAndAppendsAtTheEnd) {
    OverwriteLink link;
    SetPageViewFrameLink(&link);
    CBigCharEdit& edit = Editor(8, 2);
    edit.SetText("abc");
    edit.SetSel(1, 1);
    Type("XYZ");
    EXPECT_EQ(edit.GetText(), "aXYZ");
}

TEST_F(TextObTest, PositionsAndPointsAgreeForEveryAlignmentAndSize) {
    for (DWORD align : {DWORD{0}, DWORD{ES_CENTER}, DWORD{ES_RIGHT}})
        for (int size : {1, 2, 3, 4}) {
            CBigCharEdit& edit = Editor(16, 4, kBigEditMultiLine | align);
            edit.SetPanelFont(size, 0);
            edit.SetText("ab cd");
            for (int p = 0; p <= static_cast<int>(edit.GetDisplayText().size()); ++p) {
                const POINT at = edit.PointFromPosition(p);
                EXPECT_EQ(LOWORD(edit.PositionFromPoint(at.x, at.y)), p) << "align " << align << " size " << size;
            }
        }
}

TEST_F(TextObTest, AFullEditorAtThePageEdgeBeepsAndKeepsItsText) {
    CBigCharEdit& edit = Editor(40, 16);  // the whole 40 x 16 page
    const std::string full(40 * 16, 'x');
    edit.SetText(full);
    edit.SetSel(static_cast<int>(edit.GetDisplayText().size()), static_cast<int>(edit.GetDisplayText().size()));
    Type("y");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edit.GetText(), full);
}

TEST_F(TextObTest, EditingInPlaceChangesTheTextInOneStepAndNothingWithoutChange) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "abc");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    ASSERT_NE(object, nullptr);
    page.SelectOb(object, 0);

    object->BeginInPlaceEdit(&page, -1, -1);
    ASSERT_NE(object->GetEditor(), nullptr);
    page.CommitInPlaceEdit(object);
    EXPECT_TRUE(host.ran.empty()) << "no change, no undo step";

    object->BeginInPlaceEdit(&page, -1, -1);
    ASSERT_NE(object->GetEditor(), nullptr);
    object->GetEditor()->SendMessage(WM_CHAR, 'd', 1);
    page.CommitInPlaceEdit(object);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(chunk->GetText(0), "abcd");
    EXPECT_EQ(object->GetEditor(), nullptr);
}

TEST_F(TextObTest, TextPastedOverTheEditGoesIntoIt) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "ab");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    page.SelectOb(object, 0);
    object->BeginInPlaceEdit(&page, -1, -1);
    PasteSource source;
    source.available = [](UINT format) { return format == CF_TEXT; };
    source.bytes = [](UINT) { return std::vector<BYTE>{'c', 'd', 0}; };
    page.PasteFromSource(source, {64, 20});  // the cell right of the object
    EXPECT_EQ(object->GetEditor()->GetText(), "abcd");
    page.CommitInPlaceEdit(object);
    EXPECT_EQ(chunk->GetText(0), "abcd");
}

TEST_F(TextObTest, ATextTooLongForItsLanguagesIsRefused) {
    CTTFText* chunk = Text({0, 0, 320, 128}, "abc");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    page.SelectOb(object, 0);
    object->BeginInPlaceEdit(&page, -1, -1);
    ASSERT_NE(object->GetEditor(), nullptr);
    object->GetEditor()->SetText(std::string(20000, 'x'));
    page.CommitInPlaceEdit(object);
    EXPECT_TRUE(host.ran.empty());
    EXPECT_EQ(chunk->GetText(0), "abc");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "Text edit operation failed since text length exceeds the maximum allowed size.");
}

TEST_F(TextObTest, ALanguageSwitchedOffIsNeitherDrawnNorHit) {
    CTTFText chunk("abc");
    chunk.SetDefaults();
    chunk.SetText(0, "abc");
    chunk.SetRectExact({0, 0, 24, 8});
    CStaticTextOb object;
    object.AttachData(&chunk);
    EXPECT_FALSE(object.CanApplyCommand(ID_TEXT_ENABLE_ALL_LANGUAGES));
    CTTFText copy;
    ASSERT_TRUE(object.OnContextCommand(ID_TEXT_DISABLE_LANGUAGE, &copy));
    chunk.GetRecord()->emptyLanguages = copy.GetRecord()->emptyLanguages;
    EXPECT_FALSE(object.HitTest({4, 4}));
    EXPECT_TRUE(object.CanApplyCommand(ID_TEXT_ENABLE_ALL_LANGUAGES));
    DrawCanvas canvas(32, 16);
    object.Draw(&canvas.dc, nullptr, 1);
    EXPECT_FALSE(canvas.Painted(2, 2)) << "nothing drawn, not even the mask";

    object.SetLanguage(8);
    EXPECT_FALSE(object.OnContextCommand(ID_TEXT_DISABLE_LANGUAGE, &copy)) << "no bit for language 8";
}

TEST_F(TextObTest, MaskDrawingIsBlackWithWhiteText) {
    CTTFText chunk("abc");
    chunk.SetDefaults();
    chunk.SetText(0, "");
    chunk.SetRectExact({0, 0, 24, 8});
    CStaticTextOb object;
    object.AttachData(&chunk);
    DrawCanvas canvas(32, 16);
    object.Draw(&canvas.dc, nullptr, 1);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    canvas.Clear();
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_FALSE(canvas.Painted(12, 4)) << "an empty text draws nothing of its own";
}

}  // namespace

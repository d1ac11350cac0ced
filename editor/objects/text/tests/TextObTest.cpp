// The in-place text editor driven by window messages, the text objects'
// edit protocol on a page view, their drawing and context commands.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "DrawCanvas.h"
#include "afxui/COleDropTarget.h"
#include "controls/SpecialCharacterPicker.h"
#include "PageViewPanelFixture.h"
#include "drawcore/PanelColours.h"
#include "drawcore/PanelText.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "model/text/StaticText.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PageViewFrameLink.h"
#include "kernel/objects/PanelWindow.h"
#include "textobjects/BigCharEdit.h"
#include "textobjects/StaticTextOb.h"
#include "textobjects/TextPpg.h"
#include "objbase/ObAttribPpg.h"
#include "objbase/ObPps.h"
#include "model/text/TTFData.h"
#include "win32ui/fontdialog.h"
#include <cstdio>
#include "testsupport/DialogPictures.h"
#include "modelservices/ObjectFont.h"
#include "modelservices/TextDevice.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/clipboard.h"
#include "win32ui/testing.h"

namespace {

// A frame link that reports overwrite mode. Installed through SetPageViewFrameLink it makes typed
// characters replace the following ones; the fixture's destructor takes the link out again.
class OverwriteLink : public PageViewFrameLink {
public:
    bool IsInsertMode() const override { return false; }
};

// Two kinds of test share this fixture. Some drive a bare CBigCharEdit through Editor, Type and
// Key; the others put a chunk on the page with Text, open the view and work on the object found by
// ObjectOf. The process-wide hooks and links they set are undone in the destructor, so tests do
// not depend on their order.
class TextObTest : public PageViewWindowTest {
protected:
    TextObTest() {
        // Registering in the constructor puts it ahead of any page a test opens, where ObjectOf
        // expects to find CStaticTextOb objects.
        RegisterTextObjectClasses();
        // The hook captures this, so it must be replaced before the fixture dies. The former hook
        // is kept for that.
        previousBeep_ = win32::setMessageBeepHook([this](UINT) { ++beeps; });
    }
    ~TextObTest() override {
        win32::setMessageBeepHook(previousBeep_);
        SetPageViewFrameLink(nullptr);
        model::SetCurrentPanelPalette(nullptr);
        // Only tests that called Editor have a host window. Destroying it also destroys the
        // editor's child window, while the CBigCharEdit object itself lives until the members are
        // destroyed.
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
    }

    // An editor of columns x rows 8 x 8 cells over a plain window.
    CBigCharEdit& Editor(int columns, int rows, DWORD style = kBigEditMultiLine) {
        // The host window is made once per test and reused, because a test may ask for several
        // editors; the alignment test asks for twelve.
        if (!parent.GetSafeHwnd()) {
            EXPECT_TRUE(parent.Create(nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        }
        // A further call destroys the previous editor, so a reference returned earlier must not be
        // used after it.
        editor = std::make_unique<CBigCharEdit>();
        EXPECT_TRUE(editor->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, columns * 8, rows * 8), &parent, 0));
        // At size 1 one character fills one 8 x 8 cell, so columns and rows are also the number of
        // characters that fit. A test that wants another size sets it after this call.
        editor->SetPanelFont(1, 0);
        return *editor;
    }
    void Type(const std::string& text) {
        // WM_CHAR is sent straight to the editor, without a key press or a message loop. The cast
        // keeps a character above 0x7F from being sign-extended: where char is signed, 0xE9 would
        // otherwise arrive as a huge WPARAM.
        for (char c : text) editor->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    // Sends the key press alone. No WM_CHAR follows from it, so this suits keys that the editor
    // handles on WM_KEYDOWN, such as Backspace here.
    void Key(UINT key) { editor->SendMessage(WM_KEYDOWN, key, 0); }

    // Adds a text to the page's model and returns the chunk for later checks; the tests do not
    // delete it. The rectangle is in panel pixels, so {16, 16, 64, 32} is 6 x 2 cells. Call it
    // before Open, or follow it with ReloadPage, so that the view has an object for the chunk.
    CTTFText* Text(model::Rect rect, const std::string& text) {
        auto* chunk = new CTTFText;
        // The defaults come first, so that they cannot overwrite the text and the rectangle set
        // below.
        chunk->SetDefaults();
        chunk->SetText(0, text);
        chunk->SetRectExact(rect);
        EXPECT_TRUE(Page().AddObject(&host.services, chunk, false, true));
        return chunk;
    }
    // Finds the view object by the identity of its chunk. The result is null when the page has no
    // object for the chunk or when that object is not a CStaticTextOb. After ReloadPage the object
    // has to be looked up again.
    CStaticTextOb* ObjectOf(CPageView& page, const CObDataChunk* chunk) {
        for (CPavOb* object : page.GetPageObjects().GetObjects())
            if (object->GetChunk() == chunk) return dynamic_cast<CStaticTextOb*>(object);
        return nullptr;
    }
    // The page opened with the text selected and editing in place.
    CStaticTextOb& Editing(CTTFText* chunk) {
        CPageView& page = Open();
        CStaticTextOb* object = ObjectOf(page, chunk);
        EXPECT_NE(object, nullptr);
        // The object is selected before its edit begins, as in the tests that do these steps
        // themselves. Started with -1, -1 the edit takes typed characters at the end of the text:
        // 'd' typed into "abc" gives "abcd".
        page.SelectOb(object, 0);
        object->BeginInPlaceEdit(&page, -1, -1);
        // ASSERT_NE cannot be used in a function that returns a value, so the check here does not
        // stop the test. Several callers therefore assert the editor again before they use it.
        EXPECT_NE(object->GetEditor(), nullptr);
        return *object;
    }

    // Declared before the editor, so that the editor object, which was created as its child, is
    // destroyed first.
    CFrameWnd parent;
    std::unique_ptr<CBigCharEdit> editor;
    int beeps = 0;

private:
    win32::MessageBeepHook previousBeep_;
};

TEST_F(TextObTest, ReturnBreaksTheLineAndCopyWritesCrLf) {
    CBigCharEdit& edit = Editor(8, 3);
    // The '\r' is what the Return key sends as WM_CHAR. The text keeps it as the panel's own line
    // break, and only Copy turns that into CR LF.
    Type("ab\rcd");
    EXPECT_EQ(edit.GetText(), std::string("ab") + draw::PanelLineBreak() + "cd");
    // Selections are given in display positions, which also count the breaks made by wrapping. The
    // end is therefore taken from the display text and not from GetText.
    edit.SetSel(0, static_cast<int>(edit.GetDisplayText().size()));
    ASSERT_TRUE(edit.Copy());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, 0u);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    // The clipboard owns the block, so its bytes are copied out before it is unlocked and the
    // clipboard closed. Taking the full GlobalSize brings the terminating zero into the
    // comparison: 2 + 2 + 2 characters and the zero make 7.
    const std::string copied(bytes, GlobalSize(block));
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(copied, std::string("ab\r\ncd\0", 7)) << "CR LF and a terminating zero";

    // A selection longer than any work buffer goes on the clipboard whole.
    CBigCharEdit& wide = Editor(100, 130);
    // 12000 characters take 120 of the 130 rows of 100 cells. The expected 12001 bytes are the
    // text and its zero, which also shows that the breaks made by wrapping are not copied.
    wide.SetText(std::string(12000, 'y'));
    wide.SetSel(0, static_cast<int>(wide.GetDisplayText().size()));
    ASSERT_TRUE(wide.Copy());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL whole = GetClipboardData(CF_TEXT);
    EXPECT_EQ(whole ? GlobalSize(whole) : 0u, 12001u);
    CloseClipboard();
}

// OEM text from the clipboard arrives in the texts' ANSI code page.
TEST_F(TextObTest, OemTextIsPastedInTheAnsiCodePage) {
    CBigCharEdit& edit = Editor(8, 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptying must come before SetClipboardData, since it drops whatever an earlier copy left
    // behind. The block passed below then belongs to the clipboard and is not freed here.
    EmptyClipboard();
    const std::vector<BYTE> oem{'a', 0x82, 0};  // e acute in code page 437
    SetClipboardData(CF_OEMTEXT, win32::globalCopy(oem));
    CloseClipboard();
    ASSERT_TRUE(edit.Paste());
    EXPECT_EQ(edit.GetText(), "a\xE9");
}

TEST_F(TextObTest, WrapBreaksAreNoTextAndBackspaceSkipsThem) {
    CBigCharEdit& edit = Editor(4, 3);
    edit.SetText("abcdefg\r\nxy");
    // "abcd" | "efg" | "xy": the first break comes from the wrapping.
    const std::string& shown = edit.GetDisplayText();
    // The raw text also has 11 characters, but in another layout. The display adds one character
    // for the wrap break and folds CR LF into one: "abcd" at 0 to 3, a break at 4, "efg" at 5 to
    // 7, a break at 8 and "xy" at 9 and 10. This is a reference to the editor's own string, so it
    // is read before the text is changed.
    ASSERT_EQ(shown.size(), 11u) << shown;
    EXPECT_EQ(edit.DisplayToTextIndex(4), 4);
    EXPECT_EQ(edit.DisplayToTextIndex(5), 4) << "a wrap break has no raw character";
    EXPECT_EQ(edit.DisplayToTextIndex(9), 9) << "CR LF counts as one break";
    EXPECT_EQ(edit.GetLineCount(), 3);

    // Display position 5 is the 'e', just behind the wrap break at 4. The break is not part of the
    // text, so Backspace steps over it and deletes the 'd', raw character 3.
    edit.SetSel(5, 5);  // start of the wrapped line
    Key(VK_BACK);
    EXPECT_EQ(edit.GetText(), "abcefg\r\nxy") << "the last character of the line above goes";
}

TEST_F(TextObTest, OverwriteReplacesTheNextCharacterAndAppendsAtTheEnd) {
    OverwriteLink link;
    SetPageViewFrameLink(&link);
    CBigCharEdit& edit = Editor(8, 2);
    edit.SetText("abc");
    // The caret stands behind 'a'. X replaces 'b', Y replaces 'c', and Z finds nothing to replace
    // and is appended.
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
            // Runs up to and including the size, so that the caret place behind the last character
            // is tested as well. At double size the five characters need 10 of the 16 columns, so
            // they stay on one line.
            for (int p = 0; p <= static_cast<int>(edit.GetDisplayText().size()); ++p) {
                const POINT at = edit.PointFromPosition(p);
                // The round trip has to return the same position; only the low word of the result
                // is compared as the position.
                EXPECT_EQ(LOWORD(edit.PositionFromPoint(at.x, at.y)), p) << "align " << align << " size " << size;
            }
        }
}

TEST_F(TextObTest, AFullEditorAtThePageEdgeBeepsAndKeepsItsText) {
    CBigCharEdit& edit = Editor(40, 16);  // the whole 40 x 16 page
    const std::string full(40 * 16, 'x');
    edit.SetText(full);
    // All 640 cells are taken and the caret is at the end. There is no free cell and no room on
    // the page to grow into, so the 'y' is refused with exactly one beep.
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
    // host.ran collects the commands that were run, one for each undo step. Ending an edit with an
    // unchanged text must leave it empty.
    EXPECT_TRUE(host.ran.empty()) << "no change, no undo step";

    // The first commit ended its edit, so a second one has to be started and its editor fetched
    // anew.
    object->BeginInPlaceEdit(&page, -1, -1);
    ASSERT_NE(object->GetEditor(), nullptr);
    object->GetEditor()->SendMessage(WM_CHAR, 'd', 1);
    page.CommitInPlaceEdit(object);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(chunk->GetText(0), "abcd");
    EXPECT_EQ(object->GetEditor(), nullptr);
}

TEST_F(TextObTest, EscapeEndsTheEditAndKeepsTheText) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "ab");
    CStaticTextOb* object = &Editing(chunk);
    ASSERT_NE(object->GetEditor(), nullptr);
    object->GetEditor()->SendMessage(WM_CHAR, 'c', 1);
    object->GetEditor()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // Pending messages are run before the check, so the test also holds when the edit ends through
    // a posted message instead of inside WM_KEYDOWN.
    win32::DialogPilot::settle();
    EXPECT_EQ(object->GetEditor(), nullptr);
    // Escape stores what was typed: "ab" and the typed 'c' give "abc". It does not bring back the
    // old text as a cancelled dialog would.
    EXPECT_EQ(chunk->GetText(0), "abc");
}

TEST_F(TextObTest, TextPastedOverTheEditGoesIntoIt) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "ab");
    CStaticTextOb* object = &Editing(chunk);
    CPageView& page = *view;
    PasteSource source;
    // The source offers CF_TEXT and no other format, so the paste can only take the text route.
    source.available = [](UINT format) { return format == CF_TEXT; };
    source.bytes = [](UINT) { return std::vector<BYTE>{'c', 'd', 0}; };
    // The object spans x 16 to 64, so 64 is the first pixel outside it. This near the object the
    // paste still goes into the open edit, while the drop and paste test uses {200, 96}, where the
    // edit is ended first.
    page.PasteFromSource(source, {64, 20});  // the cell right of the object
    EXPECT_EQ(object->GetEditor()->GetText(), "abcd");
    page.CommitInPlaceEdit(object);
    EXPECT_EQ(chunk->GetText(0), "abcd");
}

TEST_F(TextObTest, ATextTooLongForItsLanguagesIsRefused) {
    CTTFText* chunk = Text({0, 0, 320, 128}, "abc");
    CStaticTextOb* object = &Editing(chunk);
    CPageView& page = *view;
    ASSERT_NE(object->GetEditor(), nullptr);
    // SetText puts the long text into the editor directly, without typing. The refusal then has to
    // come from the commit, which must run no command, leave the chunk as it was and show one
    // message.
    object->GetEditor()->SetText(std::string(20000, 'x'));
    page.CommitInPlaceEdit(object);
    EXPECT_TRUE(host.ran.empty());
    EXPECT_EQ(chunk->GetText(0), "abc");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "Text edit operation failed since text length exceeds the maximum allowed size.");
}

TEST_F(TextObTest, ALanguageSwitchedOffIsNeitherDrawnNorHit) {
    // The chunk is on the stack and belongs to no page. It is declared before the object, so it
    // outlives the object that is attached to it.
    CTTFText chunk("abc");
    chunk.SetDefaults();
    chunk.SetText(0, "abc");
    chunk.SetRectExact({0, 0, 24, 8});
    CStaticTextOb object;
    object.AttachData(&chunk);
    EXPECT_FALSE(object.CanApplyCommand(ID_TEXT_ENABLE_ALL_LANGUAGES));
    CTTFText copy;
    // The command writes its result into the copy. The test itself carries the language mask over
    // to the attached chunk, and only then does the object count as switched off.
    ASSERT_TRUE(object.OnContextCommand(ID_TEXT_DISABLE_LANGUAGE, &copy));
    chunk.GetRecord()->emptyLanguages = copy.GetRecord()->emptyLanguages;
    EXPECT_FALSE(object.HitTest({4, 4}));
    EXPECT_TRUE(object.CanApplyCommand(ID_TEXT_ENABLE_ALL_LANGUAGES));
    // Mask drawing, chosen by the last argument 1, normally fills the object's rectangle black
    // even for an empty text, as the next test shows. An unpainted pixel therefore proves that the
    // drawing was skipped entirely.
    DrawCanvas canvas(32, 16);
    object.Draw(&canvas.dc, nullptr, 1);
    EXPECT_FALSE(canvas.Painted(2, 2)) << "nothing drawn, not even the mask";

    // The mask has a bit for each of the languages 0 to 7. For language 8 the command must return
    // false rather than touch another language's bit.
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
    // The mask covers the rectangle although the text is empty. The normal drawing below leaves
    // even the middle of the 24 x 8 object, (12, 4), untouched.
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    canvas.Clear();
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_FALSE(canvas.Painted(12, 4)) << "an empty text draws nothing of its own";
}

}  // namespace

namespace {

// A text of the page view's panel: opened, selected and editing in place.
class TextOnPageTest : public TextObTest {
protected:
    // With this flag the text sheet gets the page with the TrueType edit control; without it that
    // control is absent. Set it before a sheet is opened.
    static void TrueTypePanel() { PanelWindow().display.displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT; }
    // A 16-colour panel on a white page, for the pictures.
    void ColourPanel() {
        env.panel.colour = true;
        // Four bits per pixel give the 16 colours.
        env.panel.colourBits = 4;
        draw::InstallPanelPalette();
        PanelWindow().display.displayFlags |= DISPLAY_FLAG_FOUR_COLOURS;
        sPANELWINDOW& panel = PanelWindow();
        panel.gridMode = 0;
        panel.colours[PANEL_PAGE_BACKGROUND] = {255, 255, 255};
        panel.colours[PANEL_SCREEN_BACKGROUND] = {255, 255, 255};
    }
    // Returns the chunk, so that a caller can go on to set the draw mode or the font. Both colours
    // are set before the page is opened.
    CTTFText* ColouredText(model::Rect rect, const std::string& text, LONG colour, LONG background) {
        CTTFText* chunk = Text(rect, text);
        chunk->SetTextColour(colour);
        chunk->SetColour3(background);
        return chunk;
    }
};

TEST_F(TextOnPageTest, AFullFixedEditorWidensFirstThenAddsRows) {
    // The object is 2 x 1 cells and "ab" fills it. The third character needs a new cell, and there
    // is still page to the right, so the width goes from 16 to 24 and the height stays 8.
    CTTFText* chunk = Text({16, 16, 32, 24}, "ab");
    CStaticTextOb& object = Editing(chunk);
    object.GetEditor()->SendMessage(WM_CHAR, 'c', 1);
    EXPECT_EQ(object.GetRect().Normalized().Width(), 24) << "one cell wider";
    EXPECT_EQ(object.GetRect().Normalized().Height(), 8);

    // At the page's right edge the object can only grow downwards.
    view->CommitInPlaceEdit(&object);
    // The commit above ran a command of its own. Clearing the list lets the later count of 1 stand
    // for the second object alone.
    host.ran.clear();
    // These are the last two cells before the page's right edge at 320, so the object cannot widen
    // and 'c' forces a second row. The chunk is added to a page that is already open, so
    // ReloadPage is needed before ObjectOf can find an object for it.
    CTTFText* edge = Text({304, 16, 320, 24}, "ab");
    view->ReloadPage();
    CStaticTextOb* right = ObjectOf(*view, edge);
    ASSERT_NE(right, nullptr);
    view->SelectOb(right, 0);
    right->BeginInPlaceEdit(view, -1, -1);
    ASSERT_NE(right->GetEditor(), nullptr);
    right->GetEditor()->SendMessage(WM_CHAR, 'c', 1);
    EXPECT_EQ(right->GetRect().Normalized().Width(), 16);
    EXPECT_EQ(right->GetRect().Normalized().Height(), 16) << "one row more";
    EXPECT_EQ(beeps, 0);
    view->CommitInPlaceEdit(right);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(edge->GetText(0), "abc");
    // The text and the larger size reach the chunk in the same single command, so one undo step
    // covers both.
    EXPECT_EQ(edge->GetSize().cy, 16) << "the stored size grows to the editor's";
}

TEST_F(TextOnPageTest, ANewNarrowTextTypesOnOneLineAndGrowsCellByCell) {
    CTTFText* chunk = Text({16, 16, 24, 24}, "");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    ASSERT_NE(object, nullptr);
    page.SelectOb(object, 0);
    // OnInserted starts the edit itself, so there is no BeginInPlaceEdit here. The object is one
    // empty cell, 8 x 8.
    object->OnInserted(&page);
    ASSERT_NE(object->GetEditor(), nullptr);
    EXPECT_TRUE(object->GetEditor()->IsSizeToContent());
    EXPECT_FALSE(object->GetEditor()->IsMultiLine());
    std::vector<int> widths;
    for (char c : std::string("abc")) {
        object->GetEditor()->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
        widths.push_back(object->GetRect().Normalized().Width());
    }
    // The first character fits the cell that is already there; each further one adds 8 pixels.
    EXPECT_EQ(widths, (std::vector<int>{8, 16, 24}));
    page.CommitInPlaceEdit(object);
    EXPECT_EQ(chunk->GetText(0), "abc");
    EXPECT_EQ(chunk->GetSize().cx, 24);
    // One line and size-to-content apply during this first edit only. After the commit the object
    // is an ordinary multi-line text of fixed size.
    EXPECT_TRUE(object->IsMultiLine());
    EXPECT_FALSE(object->IsSizeToContent());
}

TEST_F(TextOnPageTest, TheSpecialCharactersWindowKeepsTheCaretAndItsCharacterGoesIn) {
    CTTFText* chunk = Text({16, 16, 64, 24}, "ab");
    CStaticTextOb& object = Editing(chunk);
    CBigCharEdit& edit = *object.GetEditor();
    // Focus messages are sent by hand, so the caret does not depend on which window the system has
    // activated.
    edit.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(edit.IsCaretShown());
    CFrameWnd picker;
    // A plain frame; in this test nothing but its title marks it as the special characters window.
    // The editor learns of it from the WPARAM of WM_KILLFOCUS, which names the window that gets
    // the focus.
    ASSERT_TRUE(picker.Create(nullptr, "Special Characters", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    edit.SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(picker.GetSafeHwnd()), 0);
    EXPECT_TRUE(edit.IsCaretShown()) << "the caret stays for the picked character";
    edit.SetSel(1, 1);
    view->InsertCharacters("\xE9");
    // The literal is split because 'b' is a hexadecimal digit and would otherwise be read as part
    // of the \xE9 escape.
    EXPECT_EQ(edit.GetText(), "a\xE9" "b");
    edit.SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(view->GetSafeHwnd()), 0);
    EXPECT_FALSE(edit.IsCaretShown());
    picker.DestroyWindow();
}

TEST_F(TextOnPageTest, TrueTypeTextsAreEditedOnTheirPageOnly) {
    TrueTypePanel();
    CTTFText* chunk = Text({16, 16, 64, 32}, "abc");
    chunk->UseTrueTypeFont(true);
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    ASSERT_NE(object, nullptr);
    page.SelectOb(object, 0);
    object->BeginInPlaceEdit(&page, -1, -1);
    // Starting the edit is refused without a trace: there is no editor, and the object does not
    // count as being edited.
    EXPECT_EQ(object->GetEditor(), nullptr);
    EXPECT_FALSE(object->IsEditingInPlace());

    std::string caption;
    // The script must be set before the call that opens the dialog, since that call returns only
    // after the dialog has closed. The callback runs in between, so it may use the test's locals
    // by reference.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        pilot.press(IDCANCEL);
    });
    page.EditOb(object);
    EXPECT_EQ(caption, "Text Properties") << "Edit opens the sheet of a TrueType text";
}

TEST_F(TextOnPageTest, SizeToFitOfAFittingTextChangesNothing) {
    // 24 x 8 pixels are exactly the three cells of "abc", so the command has nothing to change and
    // returns false.
    CTTFText* chunk = Text({16, 16, 40, 24}, "abc");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    CTTFText copy;
    EXPECT_FALSE(object->OnContextCommand(ID_TEXT_SIZE_TO_FIT, &copy));
    chunk->SetSize({48, 16});
    // The chunk was changed directly, so the object has to take over the new 48 x 16 size before
    // the command can compare it with the text. The result, 24 x 8, is again found in the copy.
    object->UpdateFromData();
    ASSERT_TRUE(object->OnContextCommand(ID_TEXT_SIZE_TO_FIT, &copy));
    EXPECT_EQ(copy.GetSize().cx, 24);
    EXPECT_EQ(copy.GetSize().cy, 8);
}

}  // namespace

namespace {

// The text page of a sheet: the child of the sheet that holds the control.
HWND PageWith(HWND sheet, int control) {
    // Looks at the sheet's direct children only, which is where its pages are. The result is null
    // when no page with that control exists, so callers assert it or use it where the page is
    // certain to be there.
    for (HWND child = ::GetWindow(sheet, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgItem(child, control)) return child;
    return nullptr;
}

// Control ids in the text pages' dialogs. kTransparent finds the panel-font page and kTrueTypeEdit
// the TrueType page.
constexpr int kTransparent = 1294;
constexpr int kTrueTypeEdit = 6343;
constexpr int kCustom = 6327;
constexpr int kFontButton = 6325;

TEST_F(TextOnPageTest, ThePanelFontTextPageEditsColoursAndTransparency) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "abc");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    const BYTE before = chunk->GetRecord()->drawMode;
    // Starts on the value that fails, so that a callback which never ran cannot pass the test.
    // Other results set inside dialog scripts start the same way.
    bool hasEdit = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        HWND text = PageWith(pilot.dialog(), kTransparent);
        // A failed ASSERT here leaves the callback only; the checks after EditObProperties still
        // run.
        ASSERT_NE(text, nullptr);
        hasEdit = ::GetDlgItem(text, kTrueTypeEdit) != nullptr;
        win32::DialogPilot pagePilot(text);
        // The box is set to the opposite of the stored mode, so the OK has a real change to store
        // whatever the default is.
        pagePilot.check(kTransparent, before != STATIC_TEXT_TRANSPARENT);
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage3426.png").string());
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
    EXPECT_FALSE(hasEdit) << "no text edit on a panel-font-only panel";
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_NE(chunk->GetRecord()->drawMode, before);
}

// The text sheet ends with the Attributes page; its record flags are
// offered only on panels that order objects by pixel.
TEST_F(TextOnPageTest, TheTextSheetEndsWithTheAttributesPage) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "abc");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    for (bool pixelOrder : {false, true}) {
        SCOPED_TRACE(pixelOrder);
        WORD& capabilities = PanelWindow().display.capabilities;
        // The capability is changed in the panel window itself before the sheet opens. The cast is
        // needed because ~ works on int.
        capabilities = pixelOrder ? (capabilities | DISPLAY_CAP_PIXEL_ZORDER)
                                  : static_cast<WORD>(capabilities & ~DISPLAY_CAP_PIXEL_ZORDER);
        bool attributesLast = false, flagsShown = !pixelOrder;
        std::string name;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // FromHandlePermanent returns only an object that already belongs to the window and
            // never a temporary wrapper, so the cast can reach the real sheet class.
            auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            // The last page is activated first, so that it has a window whose controls can be
            // read.
            sheet->SetActivePage(sheet->GetPageCount() - 1);
            win32::DialogPilot attributes(sheet->GetActivePage()->GetSafeHwnd());
            attributesLast = attributes.control(IDC_ATTR_DYNAMIC) != nullptr;
            name = attributes.text(IDC_ATTR_NAME);
            flagsShown = attributes.isVisible(IDC_ATTR_NON_PRINTABLE);
            // The box is touched only where it is shown. Both passes use the same chunk, and the
            // pass without pixel order runs first, so the flag is still clear when that pass
            // checks it.
            if (flagsShown) attributes.check(IDC_ATTR_NON_PRINTABLE, true);
            pilot.press(IDOK);
        });
        EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
        EXPECT_TRUE(attributesLast);
        EXPECT_EQ(name, chunk->GetDefaultName());
        EXPECT_EQ(flagsShown, pixelOrder);
        EXPECT_EQ(chunk->HasRecordFlag(OB_FLAG_NON_PRINTABLE), pixelOrder);
    }
}

TEST_F(TextOnPageTest, TheTrueTypeTextPageShowsPanelBreaksAsCrLfAndStoresThemBack) {
    TrueTypePanel();
    CTTFText* chunk = Text({16, 16, 64, 32}, std::string("ab") + draw::PanelLineBreak() + "cd");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    std::string shown;
    bool fontEnabled = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        HWND text = PageWith(pilot.dialog(), kTrueTypeEdit);
        ASSERT_NE(text, nullptr);
        win32::DialogPilot pagePilot(text);
        shown = pagePilot.text(kTrueTypeEdit);
        // The edit control works with CR LF; storing has to turn it back into the panel's single
        // break, which the check after the dialog compares.
        pagePilot.setText(kTrueTypeEdit, "x\r\ny");
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage550.png").string());
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
    EXPECT_EQ(shown, "ab\r\ncd");
    EXPECT_EQ(chunk->GetText(0), std::string("x") + draw::PanelLineBreak() + "y");

    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot pagePilot(PageWith(pilot.dialog(), kTrueTypeEdit));
        // The font button is read right after the check, before OK, so choosing Custom must enable
        // it at once. The changed font kind is looked at only when the sheet has been closed.
        pagePilot.check(kCustom, true);
        fontEnabled = pagePilot.isEnabled(kFontButton);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
    EXPECT_TRUE(fontEnabled);
    EXPECT_EQ(chunk->GetFontKind(), 2) << "Custom makes it a TrueType text";
    EXPECT_EQ(chunk->GetKindCode(), TTF_TEXT_KIND);
}

TEST_F(TextOnPageTest, TheTrueTypeTextPageStoresBeforeALanguageSwitchAndKeepsARefusedText) {
    TrueTypePanel();
    // The panel and the chunk both need the second language; the chunk's count is raised before
    // text 1 is set.
    PanelWindow().languageCount = 2;
    CTTFText* chunk = Text({16, 16, 64, 32}, "zero");
    chunk->SetLanguageCount(2);
    chunk->SetText(1, "one");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    std::string afterSwitch;
    BOOL leaves = TRUE;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        HWND text = PageWith(pilot.dialog(), kTrueTypeEdit);
        auto* ppg = dynamic_cast<CTTFTextPpg*>(CWnd::FromHandlePermanent(text));
        ASSERT_NE(ppg, nullptr);
        win32::DialogPilot pagePilot(text);
        // An ordinary word as new text for language 0, not an empty value. It has to be in the
        // chunk before the page shows language 1.
        pagePilot.setText(kTrueTypeEdit, "null");
        CProjLangSelectedMsg message;
        message.m_nLanguage = 1;
        ::SendMessage(text, WM_PROJ_LANG_SELECTED, 0, reinterpret_cast<LPARAM>(&message));
        afterSwitch = pagePilot.text(kTrueTypeEdit);
        // The refusal is tested by calling OnKillActive directly: FALSE means that the page may
        // not be left. Afterwards a short text replaces the long one, so that OK has something it
        // can store.
        pagePilot.setText(kTrueTypeEdit, std::string(20000, 'x'));
        leaves = ppg->OnKillActive();
        pagePilot.setText(kTrueTypeEdit, "eins");
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
    EXPECT_EQ(afterSwitch, "one");
    EXPECT_FALSE(leaves) << "a refused text keeps the page";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Text edit operation failed since text length exceeds the maximum allowed size.");
    EXPECT_EQ(chunk->GetText(0), "null");
    EXPECT_EQ(chunk->GetText(1), "eins");
}

TEST_F(TextOnPageTest, AnEditorOverAPageAtDoubleZoom) {
    // Set before the page is opened. The object is 80 - 16 = 64 panel pixels wide, which makes a
    // client width of 128 for the editor at 200 percent.
    PanelWindow().zoom = 200;
    ColourPanel();
    CTTFText* chunk = ColouredText({16, 16, 80, 32}, "Edit me", RGB(0, 0, 0), RGB(255, 255, 255));
    CPageView& page = Open(720, 320);
    CStaticTextOb* object = ObjectOf(page, chunk);
    page.SelectOb(object, 0);
    object->BeginInPlaceEdit(&page, -1, -1);
    ASSERT_NE(object->GetEditor(), nullptr);
    RECT client{};
    object->GetEditor()->GetClientRect(&client);
    EXPECT_EQ(client.right, 128) << "the object's 64 pixels at 200 %";
    // Selects "Edit", so that the picture shows selected and plain text side by side.
    object->GetEditor()->SetSel(0, 4);
    page.Invalidate(TRUE);
    ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(),
                                         (testsupport::dialogPictureFolder() / "TextEditorZoom200.png").string()));
}

// Static and TrueType texts beside each other, painted by the view.
TEST_F(TextOnPageTest, TextGalleryPage) {
    TrueTypePanel();
    ColourPanel();
    // Supplies the fonts and devices that measuring and drawing TrueType text need. They are
    // process-wide, so both factories are taken out again at the end of the test.
    InstallTextDevices();
    ColouredText({16, 16, 96, 32}, "Panel font", RGB(0, 0, 0), RGB(255, 255, 255))->GetRecord()->drawMode =
        STATIC_TEXT_TRANSPARENT;
    CTTFText* opaque = ColouredText({16, 40, 96, 56}, "Opaque", RGB(255, 255, 255), RGB(0, 0, 255));
    opaque->GetRecord()->drawMode = STATIC_TEXT_OPAQUE;
    CTTFText* trueType = ColouredText({112, 16, 240, 48}, "TrueType text", RGB(255, 0, 0), RGB(255, 255, 255));
    trueType->UseTrueTypeFont(true);
    EXPECT_GT(trueType->MeasureTrueTypeText().cx, 0) << "measured from its font";
    CPageView& page = Open(360, 160);
    page.Invalidate(TRUE);
    ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(),
                                         (testsupport::dialogPictureFolder() / "TextGalleryPage.png").string()));
    model::SetCurrentTextDeviceFactory(nullptr);
    model::SetCurrentFontFactory(nullptr);
}

}  // namespace

namespace {

// Answers font file questions without looking at the disk. "Collection" gives a .TTC file,
// "Missing" an empty name, and other faces a .ttf file of the same name, so "Verdana" gives
// C:\Fonts\Verdana.ttf.
class FontFiles : public model::TrueTypeFileLookup {
public:
    std::string FileOf(const std::string& face, LONG, bool) const override {
        return face == "Collection" ? "C:\\Fonts\\COLL.TTC" : face == "Missing" ? "" : "C:\\Fonts\\" + face + ".ttf";
    }
};

// The layout page of fields with a font of their own, on a TrueType text's
// chunk: Custom gives Arial at -13, a collection font is refused.
TEST_F(TextOnPageTest, TheLayoutPageSwitchesToATrueTypeFontAndRefusesCollections) {
    TrueTypePanel();
    FontFiles files;
    model::SetTrueTypeFileLookup(&files);
    std::string chosenFace = "Collection";
    // Stands in for the font dialog and answers OK with the offered font, changing only its face.
    // The face is captured by reference, so the script below can choose another one between two
    // presses.
    const auto previous = win32::setFontDialogPresenter([&](const win32::FontDialogRequest& request) {
        win32::FontDialogAnswer answer;
        answer.ok = true;
        answer.font = request.font;
        std::snprintf(answer.font.lfFaceName, sizeof answer.font.lfFaceName, "%s", chosenFace.c_str());
        return answer;
    });
    CTTFText chunk("abc");
    chunk.SetDefaults();
    chunk.SetRectExact({0, 0, 64, 16});
    CStaticTextOb shownObject;
    shownObject.AttachData(&chunk);
    CObPps sheet(&shownObject, &chunk, nullptr);
    CTTFTextLayout layout(&chunk);
    sheet.AddPage(&layout);
    std::string face;
    LONG height = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(PageWith(pilot.dialog(), 1301));
        EXPECT_FALSE(page.isEnabled(1287)) << "Font... waits for Custom";
        page.check(1301, true);
        // The chunk is read while the dialog is still open, since choosing Custom writes the font
        // to it at once. The negative height follows the LOGFONT convention: it is the character
        // height rather than the cell height.
        CTTFData font;
        chunk.GetTrueTypeFont(font);
        face = font.GetFaceName();
        height = reinterpret_cast<const LOGFONT*>(font.GetLogFontBytes().data())->lfHeight;
        // The first press picks the collection font and must end in the one message checked below.
        // The second picks Verdana, which is accepted and ends up in the chunk.
        page.press(1287);  // a collection
        chosenFace = "Verdana";
        page.press(1287);
        pilot.press(IDOK);
    });
    sheet.DoModal();
    win32::setFontDialogPresenter(previous);
    model::SetTrueTypeFileLookup(nullptr);
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(height, -13);
    EXPECT_EQ(chunk.GetFontKind(), 2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "Selected Font can not be used with this field");
    CTTFData font;
    chunk.GetTrueTypeFont(font);
    EXPECT_EQ(font.GetFaceName(), "Verdana");
}

}  // namespace

namespace {

// The size menu follows the panel; a size that would leave the page is
// refused with the size kept.
TEST_F(TextOnPageTest, TheSizeMenuFollowsThePanelAndARefusedSizeKeepsTheOldOne) {
    // The object sits in the bottom right corner of the 320 x 128 page. At double size "abcde"
    // needs 10 cells, or 80 pixels; from x 280 that reaches 360, past the edge, so the size is
    // refused.
    CTTFText* chunk = Text({280, 96, 320, 128}, "abcde");
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    UINT doubleState = 0, regularState = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        auto* ppg = dynamic_cast<CTextPpg*>(CWnd::FromHandlePermanent(PageWith(pilot.dialog(), kTransparent)));
        ASSERT_NE(ppg, nullptr);
        HMENU bar = ppg->LoadFontSizeMenu();
        ASSERT_NE(bar, nullptr);
        // The menu belongs to the caller here, so its states are copied out before DestroyMenu and
        // judged after the dialog.
        doubleState = GetMenuState(GetSubMenu(bar, 0), 32998, MF_BYCOMMAND);
        regularState = GetMenuState(GetSubMenu(bar, 0), 32997, MF_BYCOMMAND);
        DestroyMenu(bar);
        // Calls the size change directly, although the menu shows double size greyed. The page
        // must do its own checking and not rely on the menu.
        ppg->ChooseFontSize(4);  // double size: past the page's corner
        pilot.press(IDCANCEL);
    });
    page.EditObProperties(object, CPoint(290, 100));
    EXPECT_TRUE(doubleState & MF_GRAYED) << "the panel has no double size";
    EXPECT_TRUE(regularState & MF_CHECKED);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "The size of the object is invalid.");
    EXPECT_EQ(chunk->GetRecord()->gridCode, 1);
}

}  // namespace

namespace {

// Growing past the visible part of the page scrolls the view; the editor
// stays over its object.
TEST_F(TextOnPageTest, GrowingPastTheVisiblePartScrollsTheView) {
    CTTFText* chunk = Text({120, 16, 136, 24}, "ab");
    CPageView& page = Open(180, 120);
    const model::Rect visible = page.GetVisibleRect();
    // A precondition for the numbers below: the text ends at 120 + 14 * 8 = 232 after typing,
    // which has to lie beyond the part first visible. The rectangle is a copy, so it keeps the
    // state before scrolling.
    ASSERT_LT(visible.right, 200) << "the window shows part of the page";
    CStaticTextOb* object = ObjectOf(page, chunk);
    page.SelectOb(object, 0);
    object->BeginInPlaceEdit(&page, -1, -1);
    ASSERT_NE(object->GetEditor(), nullptr);
    for (int i = 0; i < 12; ++i) object->GetEditor()->SendMessage(WM_CHAR, 'x', 1);
    EXPECT_GT(object->GetRect().right, visible.right);
    EXPECT_GE(page.GetVisibleRect().right, object->GetRect().right) << "the view followed the growing object";
    CRect placed;
    object->GetEditor()->GetWindowRect(&placed);
    // The window rectangle is in screen coordinates and must be converted before it can be
    // compared. The expected place uses the mapping after the scroll, so an editor left behind
    // would fail.
    page.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, page.GetMapping().PanelToClient(object->GetRect().TopLeft()).x);
}

}  // namespace

namespace {

TEST_F(TextObTest, AMouseDragSelectsWithTheMouseCaptured) {
    CBigCharEdit& edit = Editor(8, 2);
    edit.SetText("abcdef");
    // Boundaries lie 8 pixels apart: 9 is nearest to 8, position 1, and the 30 below is nearest to
    // 32, position 4.
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, 2));  // nearest boundary: after "a"
    EXPECT_EQ(::GetCapture(), edit.GetSafeHwnd());
    edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 2));
    EXPECT_EQ(edit.GetSel(), std::make_pair(1, 4));
    // The negative x travels in the low 16 bits of LPARAM and must be read back as signed; read
    // unsigned it would be 65531, far to the right. The capture is what lets such moves outside
    // the window reach the editor during a drag.
    edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 2));  // left of the editor counts as its edge
    EXPECT_EQ(edit.GetSel(), std::make_pair(0, 1)) << "the anchor stays, the pair is ordered";
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 2));
    EXPECT_NE(::GetCapture(), edit.GetSafeHwnd());
    // x 40 is the boundary behind "abcde", so a drag that was still running would change the
    // selection to end at 5.
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(40, 2));
    EXPECT_EQ(edit.GetSel(), std::make_pair(0, 1)) << "no drag after the button is up";
}

// Mask drawing writes the text in white on black; an empty text draws its
// crop marks and nothing else.
TEST_F(TextObTest, MaskTextIsWhiteOnBlackAndAnEmptyTextShowsOnlyItsCropMarks) {
    CTTFText chunk("abc");
    chunk.SetDefaults();
    chunk.SetText(0, "WWW");
    chunk.SetTextColour(RGB(255, 0, 0));  // not what a mask shows
    chunk.SetRectExact({0, 0, 24, 8});
    CStaticTextOb object;
    object.AttachData(&chunk);
    DrawCanvas canvas(32, 16);
    object.Draw(&canvas.dc, nullptr, 1);
    // The test panel's font may smooth its edges: greys, but no colour.
    int white = 0, black = 0, coloured = 0;
    // Counts over the object's 24 x 8 pixels. Greys fall into none of the three counts, while any
    // trace of the red text colour would be counted as coloured.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x) {
            const COLORREF at = canvas.At(x, y);
            if (at == RGB(255, 255, 255)) ++white;
            else if (at == RGB(0, 0, 0)) ++black;
            else if (GetRValue(at) != GetGValue(at) || GetGValue(at) != GetBValue(at)) ++coloured;
        }
    EXPECT_GT(white, 0) << "the text";
    EXPECT_GT(black, 0) << "the rectangle";
    EXPECT_EQ(coloured, 0);
    EXPECT_FALSE(canvas.Painted(28, 12)) << "nothing outside the object";

    chunk.SetText(0, "");
    object.SetCropMarks(1);
    canvas.Clear();
    object.Draw(&canvas.dc, nullptr, 0);
    EXPECT_TRUE(canvas.Painted(0, 0)) << "a crop mark at the corner";
    EXPECT_FALSE(canvas.Painted(12, 4)) << "no fill, no text";
}

// The context menu offers the language commands only where they apply; a
// language past the mask's eight cannot be switched off.
TEST_F(TextObTest, TheLanguageCommandsAreOfferedWhereTheyApply) {
    CTTFText chunk("abc");
    chunk.SetDefaults();
    chunk.SetText(0, "abc");
    chunk.SetRectExact({0, 0, 24, 8});
    CStaticTextOb object;
    object.AttachData(&chunk);
    // Builds a new menu for each question, so the answer follows the chunk and language of that
    // moment. The state is fetched before the menu is destroyed, and the handle is then cleared so
    // that the CMenu destructor does not destroy it again.
    auto state = [&](UINT id) {
        CMenu menu;
        menu.m_hMenu = ::CreatePopupMenu();
        object.AppendContextMenu(&menu);
        const UINT result = ::GetMenuState(menu.m_hMenu, id, MF_BYCOMMAND);
        ::DestroyMenu(menu.m_hMenu);
        menu.m_hMenu = nullptr;
        return result;
    };
    EXPECT_TRUE(state(ID_TEXT_ENABLE_ALL_LANGUAGES) & MF_GRAYED) << "every language is on";
    EXPECT_FALSE(state(ID_TEXT_DISABLE_LANGUAGE) & MF_GRAYED);
    EXPECT_FALSE(state(ID_TEXT_SIZE_TO_FIT) & MF_GRAYED);

    // Bit 1 stands for language 1. With one language off, switching all on becomes available,
    // while switching off is greyed only when the object shows language 1.
    chunk.GetRecord()->emptyLanguages = 0x02;
    EXPECT_FALSE(state(ID_TEXT_ENABLE_ALL_LANGUAGES) & MF_GRAYED);
    object.SetLanguage(1);
    EXPECT_TRUE(state(ID_TEXT_DISABLE_LANGUAGE) & MF_GRAYED) << "already off in language 1";

    object.SetLanguage(8);
    // GetMenuState returns -1 for an item that is not in the menu. That value has every bit set,
    // MF_GRAYED included, so absence is tested by comparing the whole value.
    EXPECT_EQ(state(ID_TEXT_DISABLE_LANGUAGE), static_cast<UINT>(-1)) << "not offered in language 8";
    EXPECT_FALSE(object.CanApplyCommand(ID_TEXT_DISABLE_LANGUAGE));
    CTTFText copy;
    EXPECT_FALSE(object.OnContextCommand(ID_TEXT_DISABLE_LANGUAGE, &copy));
    EXPECT_EQ(chunk.GetRecord()->emptyLanguages, 0x02);
}

// The text page's size rule: a larger size grows the object to its text at
// the new size, a smaller one divides it by the ratio; without resize only
// the code changes.
TEST_F(TextObTest, TheStaticTextSizeRuleFollowsTheTextAndTheRatio) {
    // With resize, growing takes the larger of the old and the needed cells on each axis: 3 x 1
    // against 4 x 2 gives 4 x 2, and 8 x 3 stays. Shrinking ignores the text and divides, so 6 x 4
    // becomes 3 x 2.
    struct Case {
        BYTE fromCode;
        model::Size fromCells;  // panel character cells
        int toCode;
        BOOL resize;
        model::Size expectedCells;
    };
    const Case cases[] = {
        {1, {3, 1}, 4, TRUE, {4, 2}},   // the text's 2 x 1 at double size beats 3 x 1
        {1, {8, 3}, 4, TRUE, {8, 3}},   // already larger than the text needs
        {4, {6, 4}, 1, TRUE, {3, 2}},   // divided by the ratio 2
        {4, {6, 4}, 1, FALSE, {6, 4}},  // the code alone
    };
    for (const Case& c : cases) {
        CTTFText chunk("ab");
        chunk.SetDefaults();
        chunk.SetText(0, "ab");
        chunk.GetRecord()->gridCode = c.fromCode;
        chunk.SetSizeInCells(c.fromCells);
        // The page is used without a window; SetFontSize changes the chunk it was given directly.
        CStaticTextPpg page(&chunk);
        page.SetFontSize(c.toCode, c.resize);
        const model::Size cells = chunk.GetSizeInCells();
        EXPECT_EQ(chunk.GetRecord()->gridCode, c.toCode);
        // The braces turn the BYTE into an int, as a stream would print it as a character.
        EXPECT_EQ(cells.cx, c.expectedCells.cx) << int{c.fromCode} << " to " << c.toCode;
        EXPECT_EQ(cells.cy, c.expectedCells.cy) << int{c.fromCode} << " to " << c.toCode;
    }
}

}  // namespace

namespace {

// Writes the targets of both calls into one list. Its last entry is the current target and its
// length shows whether the picker was touched at all.
class RecordingPicker : public controls::SpecialCharacterPicker {
public:
    void ShowFor(ICharInsertTarget* target) override { targets.push_back(target); }
    void SetTarget(ICharInsertTarget* target) override { targets.push_back(target); }
    std::vector<ICharInsertTarget*> targets;
};

// A sheet that records the language its text page passes on.
class LanguageSheet : public CObPps {
public:
    using CObPps::CObPps;
    LRESULT OnLanguage(WPARAM, LPARAM l) {
        // LPARAM points to a message owned by the sender and is good only during the call, so just
        // the language number is kept.
        forwarded = reinterpret_cast<CProjLangSelectedMsg*>(l)->m_nLanguage;
        return 0;
    }
    // Stays -1 when no language message has reached the sheet.
    int forwarded = -1;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LanguageSheet, CObPps)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguage)
END_MESSAGE_MAP()

// Dropped text goes into the edit; a paste away from the editing object
// ends the edit first and keeps what was typed.
TEST_F(TextOnPageTest, ADropGoesIntoTheEditAndAPasteElsewhereEndsItFirst) {
    CTTFText* chunk = Text({16, 16, 64, 32}, "ab");
    CStaticTextOb* object = &Editing(chunk);
    COleDataObject dropped = COleDataObject::WithText("cd");
    EXPECT_TRUE(object->OnDropData(&dropped, 0, 20, 20));
    EXPECT_EQ(object->GetEditor()->GetText(), "abcd");

    PasteSource source;
    source.available = [](UINT format) { return format == CF_TEXT; };
    source.bytes = [](UINT) { return std::vector<BYTE>{'e', 'f', 0}; };
    // Far from the object, unlike the paste one cell beside it. The typed and dropped text has to
    // be stored before the pasted text is dealt with, so the chunk holds "abcd" and not "ef".
    view->PasteFromSource(source, {200, 96});
    EXPECT_EQ(object->GetEditor(), nullptr) << "the edit ended before the paste";
    EXPECT_EQ(chunk->GetText(0), "abcd");
    ASSERT_FALSE(host.ran.empty());
}

// Fixed shows the panel-style control font; Custom and Multilanguage switch
// the kind and give the edit the text's own font.
TEST_F(TextOnPageTest, TheFontKindButtonsSwitchTheKindAndTheEditFont) {
    TrueTypePanel();
    LOGFONT control{};
    control.lfHeight = 12;
    std::strcpy(control.lfFaceName, "Courier New");
    const HFONT controlFont = CreateFontIndirect(&control);
    // The function is process-wide and hands out a font that this test owns. It is taken out
    // before the font is deleted at the end.
    SetTextPageControlFont([controlFont] { return controlFont; });
    CTTFText* chunk = Text({16, 16, 64, 32}, "abc");
    model::LogFontBytes greek = chunk->GetLogFont();
    // The font is held as raw bytes, so the charset is set at its offset in LOGFONT and the whole
    // block stored back. 161 is GREEK_CHARSET, which goes with the code page 1253 expected below.
    greek[offsetof(LOGFONT, lfCharSet)] = 161;
    chunk->SetLogFont(greek);
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    HFONT fixed = nullptr, custom = nullptr, table = nullptr;
    int customKind = 0;
    UINT fixedCodePage = 0, customCodePage = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        HWND text = PageWith(pilot.dialog(), kTrueTypeEdit);
        auto* ppg = dynamic_cast<CTTFTextPpg*>(CWnd::FromHandlePermanent(text));
        ASSERT_NE(ppg, nullptr);
        const HWND edit = ::GetDlgItem(text, kTrueTypeEdit);
        win32::DialogPilot pagePilot(text);
        fixed = reinterpret_cast<HFONT>(::SendMessage(edit, WM_GETFONT, 0, 0));
        fixedCodePage = ppg->GetEdit().GetCodePage();
        pagePilot.check(kCustom, true);
        custom = reinterpret_cast<HFONT>(::SendMessage(edit, WM_GETFONT, 0, 0));
        customCodePage = ppg->GetEdit().GetCodePage();
        auto* sheet = dynamic_cast<CObPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
        ASSERT_NE(sheet, nullptr);
        // The kind is read from the sheet's data while the dialog is open, before the second
        // button changes it again to the font table's.
        customKind = sheet->GetData()->GetFontKind();
        pagePilot.check(6328, true);
        table = reinterpret_cast<HFONT>(::SendMessage(edit, WM_GETFONT, 0, 0));
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
    SetTextPageControlFont(nullptr);
    EXPECT_EQ(fixed, controlFont) << "panel-font text in the control font";
    EXPECT_EQ(fixedCodePage, GetACP());
    EXPECT_EQ(customCodePage, 1253u) << "a Greek font edits in the Greek code page";
    EXPECT_EQ(customKind, 2);
    EXPECT_NE(custom, nullptr);
    EXPECT_NE(custom, controlFont);
    EXPECT_NE(table, nullptr);
    EXPECT_NE(table, controlFont);
    EXPECT_EQ(chunk->GetFontKind(), 4) << "Multilanguage: the font table's font";
    EXPECT_EQ(chunk->GetKindCode(), TTF_TEXT_KIND);
    DeleteObject(reinterpret_cast<HGDIOBJ>(controlFont));
}

// A language switch reaches the sheet after the text was stored; the
// special-characters window gets the edit only when asked, and is handed
// back when the page goes, also after Cancel.
TEST_F(TextOnPageTest, TheTrueTypePagePassesTheLanguageOnAndHandsThePickerBack) {
    TrueTypePanel();
    PanelWindow().languageCount = 2;
    RecordingPicker picker;
    controls::SetCurrentSpecialCharacterPicker(&picker);
    CTTFText chunk("zero");
    chunk.SetDefaults();
    chunk.SetLanguageCount(2);
    chunk.SetText(0, "zero");
    chunk.SetRectExact({0, 0, 64, 16});
    CStaticTextOb shownObject;
    shownObject.AttachData(&chunk);
    // Sheet and page are on the heap so that the test decides when they go; the hand-back of the
    // picker is checked after that.
    auto sheet = std::make_unique<LanguageSheet>(&shownObject, &chunk, nullptr);
    auto page = std::make_unique<CTTFTextPpg>(&chunk);
    sheet->AddPage(page.get());
    ICharInsertTarget* const edit = &page->GetEdit();
    std::size_t shownAtOpen = 99;
    ICharInsertTarget* asked = nullptr;
    std::string stored;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Taken before the toolbar button is pressed. Only that press may make the edit the
        // picker's target.
        shownAtOpen = picker.targets.size();
        HWND text = PageWith(pilot.dialog(), kTrueTypeEdit);
        win32::DialogPilot pagePilot(text);
        pagePilot.pressToolbarButton(131, ID_TEXT_SPECIAL_CHARACTERS);
        asked = picker.targets.empty() ? nullptr : picker.targets.back();
        pagePilot.setText(kTrueTypeEdit, "null");
        CProjLangSelectedMsg message;
        message.m_nLanguage = 1;
        ::SendMessage(text, WM_PROJ_LANG_SELECTED, 0, reinterpret_cast<LPARAM>(&message));
        // Read straight after the message, before Cancel, so it shows that the switch itself
        // stored the text of language 0.
        stored = chunk.GetText(0);
        pilot.press(IDCANCEL);
    });
    sheet->DoModal();
    // Must be read before the sheet is destroyed. The page goes first and the recording picker is
    // removed last, so that it still sees the page hand the target back.
    const int forwarded = sheet->forwarded;
    page.reset();
    sheet.reset();
    controls::SetCurrentSpecialCharacterPicker(nullptr);
    EXPECT_EQ(shownAtOpen, 0u) << "opening the page shows no window";
    EXPECT_EQ(asked, edit) << "the edit is the target when asked";
    ASSERT_GE(picker.targets.size(), 2u);
    EXPECT_EQ(picker.targets.back(), static_cast<ICharInsertTarget*>(CPageView::GetCharInsertView()))
        << "handed back when the page went";
    EXPECT_EQ(stored, "null") << "stored before the switch";
    EXPECT_EQ(forwarded, 1);
}

}  // namespace

namespace {

// The project's keyboard translation maps typed, picked and pasted text.
class TranslatingHost : public model::PanelTextHost {
public:
    // Passes the line separator on to the host it replaces and keeps only a reference, so that
    // host must outlive this one.
    explicit TranslatingHost(const model::PanelTextHost& previous) : previous_(previous) {}
    char LineSeparator() const override { return previous_.LineSeparator(); }
    bool KeyboardTranslationOn() const override { return true; }
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        std::string out = text;
        // Only direction 0 maps, and only 'a' to 'x'; any other direction returns the text as it
        // came.
        if (direction == 0)
            for (char& c : out)
                if (c == 'a') c = 'x';
        return out;
    }

private:
    const model::PanelTextHost& previous_;
};

TEST_F(TextObTest, TheKeyboardTranslationMapsTypedPickedAndPastedText) {
    const model::PanelTextHost& previous = model::CurrentPanelTextHost();
    TranslatingHost translating(previous);
    model::SetCurrentPanelTextHost(&translating);
    CBigCharEdit& edit = Editor(16, 2);
    // Each of the three ways in adds its own part: typed "ab" gives "xb", the picked "a" gives "x"
    // and the pasted "ca" gives "cx". Translating just once leaves "xbxcx".
    Type("ab");
    edit.InsertCharacters("a");
    COleDataObject dropped = COleDataObject::WithText("ca");
    edit.PasteData(&dropped);
    // The former host is put back before the local one goes out of scope.
    model::SetCurrentPanelTextHost(&previous);
    EXPECT_EQ(edit.GetText(), "xbxcx");
}

}  // namespace

namespace {

// "Font..." of a font-table text opens on the page language's face, and the
// table's face stays whatever the dialog chose; the size is taken.
TEST_F(TextOnPageTest, TheFontDialogOfAFontTableTextKeepsTheLanguagesFace) {
    TrueTypePanel();
    model::PavimoDocServices* previousDoc = model::GetCurrentDoc();
    // The face of the page language is looked up in the current document, so the test's services
    // take that place for the length of the test.
    model::SetCurrentDoc(&host.services);
    // Gives language 0 the face "Tahoma". The dialog must be offered this face, and it must
    // survive the "Verdana" that the presenter answers.
    host.services.faces.push_back({0, {"Tahoma", 0}});
    std::string offered;
    const auto previous = win32::setFontDialogPresenter([&](const win32::FontDialogRequest& request) {
        offered = request.font.lfFaceName;
        win32::FontDialogAnswer answer;
        answer.ok = true;
        answer.font = request.font;
        std::snprintf(answer.font.lfFaceName, sizeof answer.font.lfFaceName, "%s", "Verdana");
        answer.font.lfHeight = -20;
        return answer;
    });
    CTTFText* chunk = Text({16, 16, 64, 32}, "abc");
    chunk->UseFontTable(true);
    CPageView& page = Open();
    CStaticTextOb* object = ObjectOf(page, chunk);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot(PageWith(pilot.dialog(), kTrueTypeEdit)).press(kFontButton);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 20)));
    win32::setFontDialogPresenter(previous);
    model::SetCurrentDoc(previousDoc);
    EXPECT_EQ(offered, "Tahoma");
    // The bytes are kept in a named copy because the LOGFONT pointer below points into them.
    const model::LogFontBytes stored = chunk->GetLogFont();
    const auto* font = reinterpret_cast<const LOGFONT*>(stored.data());
    EXPECT_STREQ(font->lfFaceName, "Tahoma");
    EXPECT_EQ(font->lfHeight, -20);
}

}  // namespace

namespace {

// Clipboard and dropped texts come from outside: any length is taken as it
// is, up to its first zero; one that cannot fit the page only beeps.
TEST_F(TextObTest, OutsideTextsOfAnyLengthAreTakenWholeOrRefusedWithABeep) {
    CBigCharEdit& edit = Editor(40, 16);  // the whole page
    COleDataObject unterminated;
    // Without a zero the size of the block is the only end of the text. The 300 characters fit the
    // editor's 640 cells.
    unterminated.SetData(CF_TEXT, std::vector<BYTE>(300, 'q'));
    ASSERT_TRUE(edit.PasteData(&unterminated));
    EXPECT_EQ(edit.GetText(), std::string(300, 'q')) << "no zero: all bytes";

    COleDataObject huge;
    huge.SetData(CF_TEXT, std::vector<BYTE>(100000, 'z'));
    // 100000 characters cannot fit 640 cells. The text is refused as a whole, with one beep, and
    // is not cut to what would fit.
    EXPECT_FALSE(edit.PasteData(&huge));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edit.GetText(), std::string(300, 'q')) << "nothing of a refused text";

    COleDataObject cut;
    // The zero ends the text before the block does, so 'b' is dropped and the 'a' is added behind
    // the 300 characters already there.
    cut.SetData(CF_TEXT, std::vector<BYTE>{'a', 0, 'b'});
    ASSERT_TRUE(edit.PasteData(&cut));
    EXPECT_EQ(edit.GetText(), std::string(300, 'q') + "a") << "up to the first zero";
}

}  // namespace

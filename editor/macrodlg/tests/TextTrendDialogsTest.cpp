// The display-text and trend dialogs driven headlessly through the commands
// that open them: the checks of row, column and text length per language,
// the buffers and trend windows offered per context, and the value
// controls of the trend actions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLightMLStringBasic.h"
#include "controls/CProjLangSelectedMsg.h"
#include "macrodlg/MacroParamDialogSet.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TrendCommandHost.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"
#include "win32ui/testing.h"

namespace {

using win32::DialogPilot;

// Row, column and text controls of the display text dialog.
constexpr int kRow = 1031;
constexpr int kColumn = 1032;
constexpr int kText = 9919;
// The list in the trend buffer dialog; the ids after it belong to the trend window dialog.
constexpr int kBufferList = 6011;
constexpr int kActionList = 6012;
constexpr int kWindowList = 6013;
// A value is shown either here as a plain number or in kTime as hours, minutes and seconds,
// depending on the action and on whether the chosen window has a time axis.
constexpr int kValue = 6014;
constexpr int kValueLabel = 6015;
constexpr int kTime = 7016;

// A small text panel. Its 40 columns set the column range and the room for a text in the tests
// below.
class TextPanel : public model::PanelDescription {
public:
    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 6; }
    int CharHeight() const override { return 8; }
    bool HasColour() const override { return false; }
    int ColourBits() const override { return 1; }
    bool IsPixelAddressed() const override { return false; }
    bool Has256ColourObjects() const override { return false; }
};

// A document whose project record only counts languages.
class LanguageDocument : public model::PavimoDocServices {
public:
    // The record has no initializer of its own, so this is what makes languageCount start at 0.
    // Tests that need several languages raise it before opening a dialog.
    LanguageDocument() { std::memset(&project, 0, sizeof project); }
    int CountObjectUses(CObDataChunkVector&) override { return 0; }
    bool GetTrueTypeFont(DWORD, CTTFData&) const override { return false; }
    DWORD FindOrAddTrueTypeFont(const CTTFData&) override { return 0; }
    void RegisterObjectBitmaps(CObDataChunk&) override {}
    void ReleaseObjectBitmaps(CObDataChunk&) override {}
    CObDataChunk* CreateObjectChunk(BYTE, BYTE, std::span<const BYTE>) override { return nullptr; }
    // Hands out the member itself, so a count set by a test is what the dialogs read.
    sPROJECT* GetProject() override { return &project; }
    int ValidatePlcAddress(sPROJECT*, BYTE*, int, int, BYTE) override { return 0; }
    void FixReferenceNode(BYTE (&)[OBHDR_FIELDREF_SIZE]) override {}
    CTagVector* GetTagVector() override { return nullptr; }
    std::optional<LanguageFace> GetLanguageFace(int) const override { return std::nullopt; }

    sPROJECT project;
};

// Answers with whatever lists the test has filled in and notes the language it was asked for.
class FakeTrendHost : public model::TrendCommandHost {
public:
    std::vector<model::TrendBufferEntry> TrendBuffers() const override { return buffers; }
    // Only windowPage has windows; any other page gets an empty list. The language is noted in
    // both cases.
    std::vector<model::TrendWindowEntry> PageTrendWindows(int page, int language) const override {
        askedLanguage = language;
        return page == windowPage ? windows : std::vector<model::TrendWindowEntry>{};
    }
    std::vector<model::TrendBufferEntry> buffers;
    std::vector<model::TrendWindowEntry> windows;
    int windowPage = 2;
    // Holds the latest language asked for, -1 until the first call. It is mutable because the
    // interface's method is const.
    mutable int askedLanguage = -1;
};

// The dialogs find the panel, document and trend host through global pointers, which here point at
// the fixture's members.
class TextTrendDialogs : public ::testing::Test {
protected:
    TextTrendDialogs() {
        macrodlg::InstallMacroParamDialogs();
        model::SetCurrentPanelDescription(&panel);
        model::SetCurrentDoc(&document);
        model::SetCurrentTrendCommandHost(&trends);
        model::CurrentLanguageGlobals() = {};
    }
    // The pointers are cleared in the destructor's body, before the members they point to are
    // destroyed. The language globals are reset again so that a test's working language does not
    // reach the next one.
    ~TextTrendDialogs() override {
        model::SetCurrentTrendCommandHost(nullptr);
        model::SetCurrentDoc(nullptr);
        model::SetCurrentPanelDescription(nullptr);
        model::CurrentLanguageGlobals() = {};
        win32::clearDialogScripts();
    }
    // Queues the script before opening, as EditParameters returns only after the dialog has ended.
    // The result tells whether the command took the edit.
    BOOL Edit(CPrimitiveData& primitive, std::function<void(DialogPilot&)> script) {
        win32::scriptNextDialog([script](DialogPilot& pilot) { script(pilot); }, IDCANCEL);
        return primitive.EditParameters(FALSE, nullptr);
    }
    static void Picture(DialogPilot& pilot, const std::string& name) {
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << name << ": " << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / (name + ".png")).string());
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : sink.shown()) texts.push_back(box.text);
        return texts;
    }
    // The number of strings given becomes the number of languages, and each string's position is
    // its language index.
    static CLightMLStringBasic Texts(std::vector<std::string> languages) {
        CLightMLStringBasic text(static_cast<int>(languages.size()));
        for (std::size_t i = 0; i < languages.size(); ++i) text.PutLanguage(static_cast<int>(i), languages[i].c_str());
        return text;
    }

    TextPanel panel;
    LanguageDocument document;
    FakeTrendHost trends;
    win32::MessageBoxSink sink;
};

// The text tool bar's 18 pictures (bitmap 141 of the controls library),
// which the text dialogs show.
TEST(TextToolBarPictures, EveryButtonHasAPictureOfItsOwn) {
    // GetModuleHandle finds only a library that is already loaded and does not load one, so null
    // here means the controls library is not in the process.
    const HMODULE controls = GetModuleHandle("PavimoControls.dll");
    ASSERT_NE(controls, nullptr);
    const QImage image = testsupport::ResourceBitmapImage(141, controls);
    // 18 pictures of 16 pixels make an image of 288 x 15.
    EXPECT_EQ(image.size(), QSize(16 * 18, 15));
    testsupport::ExpectPicturesTellApart(image, 16, "text tool bar");
    // The dialogs show a few buttons each; the whole bar, for a person to look at.
    image.scaled(image.size() * 3).save(
        QString::fromStdString((testsupport::dialogPictureFolder() / "controls-141-text-tool-bar.png").string()));
}

// Column 35 with six letters fills columns 35 to 40 and just fits; ten letters would run to column
// 44 and are refused. Columns 0 and 41 lie right outside the range. The row range in the box goes
// to 32 and is not the 16 rows that the panel reports.
TEST_F(TextTrendDialogs, DisplayTextChecksRowColumnAndLengthBeforeTakingAnything) {
    struct Case {
        std::string row, column, text;
        std::vector<std::string> boxes;
        bool accepted;
        BYTE count;
    };
    const std::string tooLong = "The Entered Text can't fit to display";
    for (const Case& c : {Case{"3", "35", "ABCDEF", {}, true, 6},
                          Case{"3", "41", "ABC", {"The Col value must be between 1 and 40"}, false, 0},
                          Case{"3", "0", "ABC", {"The Col value must be between 1 and 40"}, false, 0},
                          Case{"0", "1", "ABC", {"The Row value must be between 1 and 32"}, false, 0},
                          Case{"3", "35", "ABCDEFGHIJ", {tooLong}, false, 0}}) {
        // All cases share the fixture's sink, so boxes of the previous case have to go first.
        sink.clear();
        CPrimitiveDisplayText command;
        // A known start: column 1 is what a refused edit must leave behind.
        command.SetPosition(1, 1);
        bool endedOnOk = false;
        const BOOL answer = Edit(command, [&](DialogPilot& pilot) {
            pilot.setText(kRow, c.row);
            pilot.setText(kColumn, c.column);
            pilot.setText(kText, c.text);
            pilot.press(IDOK);
            // A refused OK keeps the dialog open. That is noted before the cancel below, which is
            // needed for Edit to return at all.
            endedOnOk = pilot.ended();
            if (!endedOnOk) pilot.press(IDCANCEL);
        });
        const std::string label = c.row + "/" + c.column + "/" + c.text;
        EXPECT_EQ(answer != FALSE, c.accepted) << label;
        EXPECT_EQ(endedOnOk, c.accepted) << label;
        EXPECT_EQ(Boxes(), c.boxes) << label;
        EXPECT_EQ(command.GetCharacterCount(), c.count) << label;
        if (!c.accepted) {
            EXPECT_EQ(command.GetColumn(), 1) << label;  // a refused edit changes nothing
        }
    }
    CPrimitiveDisplayText shown;
    shown.SetText(Texts({"HELLO"}));
    Edit(shown, [](DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kText), "HELLO");
        Picture(pilot, "macro-260-display-text");
        pilot.press(IDCANCEL);
    });
}

// OK checks all languages, not just the one shown. From column 31 there is room for ten letters,
// so "short" and "also" fit and the 20 letters of the third language do not.
TEST_F(TextTrendDialogs, DisplayTextSwitchesToTheLanguageThatDoesNotFit) {
    document.project.languageCount = 3;
    CPrimitiveDisplayText command;
    command.SetPosition(1, 31);
    command.SetText(Texts({"short", "also", std::string(20, 'x')}));
    std::string shownAfter;
    const BOOL answer = Edit(command, [&](DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kText), "short");
        pilot.press(IDOK);
        // Read between the two OK presses: the dialog has moved to the offending language by
        // itself.
        shownAfter = pilot.text(kText);
        EXPECT_FALSE(pilot.ended());
        // Cut the third language down; now every language fits.
        pilot.setText(kText, "fits");
        pilot.press(IDOK);
    });
    EXPECT_EQ(shownAfter, std::string(20, 'x'));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The Entered Text can't fit to display"});
    ASSERT_TRUE(answer);
    // The new text went into the language the dialog had switched to; the one shown at first is
    // unchanged.
    EXPECT_EQ(std::string(command.GetText().GetLanguage(2).GetString()), "fits");
    EXPECT_EQ(std::string(command.GetText().GetLanguage(0).GetString()), "short");
}

// Column 36 leaves room for five letters, so "abcdefgh" blocks the switch and "abcd" lets it
// through.
TEST_F(TextTrendDialogs, LanguageSwitchKeepsTheLanguageWhileItsTextIsTooLong) {
    document.project.languageCount = 2;
    // The menu opens while the script runs, so its answer is queued beforehand.
    win32::PopupMenuSink menus;
    menus.queueChoice(32770);  // the first language
    CPrimitiveDisplayText command;
    command.SetPosition(1, 36);
    command.SetText(Texts({"abc", "de"}));
    const BOOL answer = Edit(command, [&](DialogPilot& pilot) {
        // Language indexes count from 0, so 1 is the second. The message carries this object's
        // address, which stays good because SendMessage returns only after it has been handled.
        CProjLangSelectedMsg second{1};
        pilot.setText(kText, "abcdefgh");
        ::SendMessage(pilot.dialog(), WM_PROJ_LANG_SELECTED, 0, reinterpret_cast<LPARAM>(&second));
        EXPECT_EQ(pilot.text(kText), "abcdefgh");
        pilot.setText(kText, "abcd");
        ::SendMessage(pilot.dialog(), WM_PROJ_LANG_SELECTED, 0, reinterpret_cast<LPARAM>(&second));
        EXPECT_EQ(pilot.text(kText), "de");
        // Back to the first language through the tool bar's language list (the
        // tool bar's id is 1, as OK's: its click arrives as the command).
        ::SendMessage(pilot.dialog(), WM_COMMAND, 32822, 0);
        // The text typed before switching away was kept in the first language.
        EXPECT_EQ(pilot.text(kText), "abcd");
        pilot.press(IDOK);
    });
    // One box for two switch attempts: only the text that was too long raised it.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The Entered Text can't fit to display"});
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::string(command.GetText().GetLanguage(0).GetString()), "abcd");
    ASSERT_EQ(menus.shown().size(), 1u);
    ASSERT_EQ(menus.shown()[0].items.size(), 2u);
    // The second language was the current one when the menu opened, hence its check mark.
    EXPECT_TRUE(menus.shown()[0].items[1].checked);
}

// An entry whose last number is 0 is offered in each context, others only where that number equals
// the context; context 0 offers them all. So context 2 gets A and B, and context 3 gets A and C.
TEST_F(TextTrendDialogs, BufferListFollowsTheContext) {
    trends.buffers = {{"A", 1, 0}, {"B", 2, 2}, {"C", 3, 3}};
    struct Case {
        int context;
        std::vector<std::string> offered;
        LONG second;  // the id of the second entry
    };
    for (const Case& c : {Case{2, {"A", "B"}, 2}, Case{0, {"A", "B", "C"}, 2}, Case{3, {"A", "C"}, 3}}) {
        CPrimitiveTrendBuffer command;
        command.SetContext(c.context);
        // In context 2 the buffer with this id is not on offer, and the dialog must still open and
        // accept a choice.
        command.SetBufferId(3);
        std::vector<std::string> offered;
        const BOOL answer = Edit(command, [&](DialogPilot& pilot) {
            offered = pilot.items(kBufferList);
            if (c.context == 0) Picture(pilot, "macro-411-trend-buffer-print");
            pilot.choose(kBufferList, 1);
            pilot.press(IDOK);
        });
        EXPECT_EQ(offered, c.offered) << c.context;
        EXPECT_TRUE(answer);
        // The chosen line has to be mapped through the filtered list: the second line means id 2
        // in context 2 but id 3 in context 3.
        EXPECT_EQ(command.GetBufferId(), c.second) << c.context;
    }
    trends.buffers.clear();
    CPrimitiveTrendBuffer none;
    // With no buffers at all the command answers FALSE after the message box; no dialog script is
    // queued for it.
    EXPECT_FALSE(none.EditParameters(TRUE, nullptr));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No trend buffers are defined"});
}

TEST_F(TextTrendDialogs, TrendWindowValueControlsFollowTheActionAndTheAxis) {
    // The flag says whether the window has a time axis: Temp has one, Flow has none.
    trends.windows = {{"Temp", true}, {"Flow", false}};
    model::CurrentLanguageGlobals().current = 1;

    CPrimitiveTrendWindow zoom;
    zoom.SetContext(2);
    zoom.SetParameters(kTrendZoomX, 2, 0);
    const BOOL zoomed = Edit(zoom, [](DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(kWindowList), (std::vector<std::string>{"Temp", "Flow"}));
        EXPECT_EQ(pilot.selection(kWindowList), 1);
        EXPECT_TRUE(pilot.isVisible(kValue));
        EXPECT_EQ(pilot.text(kValue), "50");
        EXPECT_EQ(pilot.text(kValueLabel), "Zoom percentage:");
        // A new working language lists the windows again in it.
        ::SendMessage(pilot.dialog(), 0x8068, 2, 0);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(zoomed);
    EXPECT_EQ(zoom.GetValue(), 50u);
    // The last request was for language 2 and not the 1 set at the start, so the list was fetched
    // again after the message.
    EXPECT_EQ(trends.askedLanguage, 2);

    CPrimitiveTrendWindow scroll;
    scroll.SetContext(2);
    // 3725 seconds are 3600 + 120 + 5, which the time control shows as 01:02:05.
    scroll.SetParameters(kTrendScrollForward, 1, 3725);
    Edit(scroll, [](DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(kTime));
        EXPECT_FALSE(pilot.isVisible(kValue));
        EXPECT_EQ(pilot.text(kTime), "01:02:05");
        Picture(pilot, "macro-412-trend-window");
        pilot.choose(kWindowList, 1);  // no time axis: a plain number
        EXPECT_TRUE(pilot.isVisible(kValue));
        EXPECT_EQ(pilot.text(kValue), "3725");
        pilot.press(IDOK);
    });
    EXPECT_EQ(scroll.GetWindowNumber(), 2);
    // Changing from the time control to the number control keeps the value.
    EXPECT_EQ(scroll.GetValue(), 3725u);

    CPrimitiveTrendWindow cursor;
    cursor.SetContext(2);
    cursor.SetParameters(kTrendZoomY, 1, 80);
    Edit(cursor, [](DialogPilot& pilot) {
        // The action's constant is used as the line number, so the list must keep the order of the
        // action codes.
        pilot.choose(kActionList, kTrendCursorOnOff);
        EXPECT_FALSE(pilot.isVisible(kValue));
        EXPECT_FALSE(pilot.isVisible(kValueLabel));
        pilot.press(IDOK);
    });
    EXPECT_EQ(cursor.GetAction(), kTrendCursorOnOff);
    // An action without a value hides the controls but leaves the stored 80 alone.
    EXPECT_EQ(cursor.GetValue(), 80u);
}

// The command refuses before any dialog is driven. Context 0 is not a page, and page 5 has no
// windows because the fake host knows only page 2.
TEST_F(TextTrendDialogs, TrendWindowDialogNeedsAPageWithTrendWindows) {
    struct Case {
        int context;
        std::string box;
    };
    for (const Case& c : {Case{0, "Trend window macro is supported only under page mode."},
                          Case{5, "No trend windows are defined in the current page"}}) {
        sink.clear();
        CPrimitiveTrendWindow command;
        command.SetContext(c.context);
        command.SetDefaults();
        EXPECT_FALSE(command.EditParameters(TRUE, nullptr));
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        // The refusal leaves the action at 0.
        EXPECT_EQ(command.GetAction(), 0);
    }
}

}  // namespace

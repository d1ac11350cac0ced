// The styles page in a sheet, driven headless: the built-in styles kept, new
// styles with their defaults, the font dialog's answer drawn in the preview,
// and values from a template that fit no list.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reportdialogs/CStyleDialog.h"
#include "reporteditor/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

const char* const kBuiltInNames[] = {"Table title style", "Table level 1 subtitle style", "Table header row style",
                                     "Table normal text style", "TOC Level 1", "TOC Level 2", "TOC Level 3",
                                     "Table emphasized items style"};

LOGFONT fontOf(const char* face, int height) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

CFontDescriptionArray builtInStyles() {
    CFontDescriptionArray styles;
    for (const char* name : kBuiltInNames)
        styles.push_back(std::make_unique<CFontDescription>(name, fontOf("Arial", -20), RGB(0, 0, 128), 0, 0));
    return styles;
}

std::vector<std::string> namesOf(const CFontDescriptionArray& styles) {
    std::vector<std::string> names;
    for (const auto& style : styles) names.emplace_back(style->m_strName.GetString());
    return names;
}

struct AnsweredFontDialog {
    win32::FontDialogPresenter previous;
    int asked = 0;
    win32::FontDialogRequest seen;
    explicit AnsweredFontDialog(win32::FontDialogAnswer answer) {
        previous = win32::setFontDialogPresenter([this, answer](const win32::FontDialogRequest& request) {
            ++asked;
            seen = request;
            return answer;
        });
    }
    ~AnsweredFontDialog() { win32::setFontDialogPresenter(std::move(previous)); }
};

// Pixels of one colour inside a rectangle of the page's picture. The window
// surface keeps fewer bits per channel, so a channel may be a little off.
int pixelsOf(const std::string& png, const CRect& area, COLORREF colour) {
    const QImage image(QString::fromStdString(png));
    const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
    int found = 0;
    for (int y = area.top; y < area.bottom && y < image.height(); ++y)
        for (int x = area.left; x < area.right && x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (near(qRed(pixel), GetRValue(colour)) && near(qGreen(pixel), GetGValue(colour)) &&
                near(qBlue(pixel), GetBValue(colour)))
                ++found;
        }
    return found;
}

class StylePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        page.SetStyles(&styles);
        page.SetStyleRemovedHook([this](int index) { removed.push_back(index); });
        sheet.AddPage(&page);
    }
    // Runs the sheet with the script acting on the page, then cancels it.
    void run(const std::function<void(win32::DialogPilot&)>& script) {
        win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
            sheetWindow = sheetPilot.dialog();
            win32::DialogPilot pilot(page.m_hWnd);
            script(pilot);
            sheetPilot.press(IDCANCEL);
        });
        sheet.DoModal();
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    CFontDescriptionArray styles = builtInStyles();
    CStyleDialog page;
    CPropertySheet sheet{"Table Properties"};
    std::vector<int> removed;
    HWND sheetWindow = nullptr;
    win32::MessageBoxSink boxes;
};

TEST_F(StylePageTest, BuiltInStylesStayAndTheEighthMayGo) {
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_STYLE_LIST), namesOf(styles));
        EXPECT_EQ(pilot.selection(IDC_STYLE_LIST), 0);
        EXPECT_FALSE(pilot.isEnabled(IDC_STYLE_ALIGNMENT));
        EXPECT_EQ(win32::findLayoutProblems(page.m_hWnd), std::vector<std::string>{});
        SECListBoxEditorEx& editor = page.GetListEditor();
        for (int i = 0; i < 7; ++i) EXPECT_FALSE(editor.DeleteEntry(i)) << i;
        EXPECT_FALSE(editor.StartRename(2));
        EXPECT_FALSE(editor.MoveEntry(0, FALSE));
        EXPECT_EQ(editor.NewEntry("Mine"), 8);
        EXPECT_FALSE(editor.MoveEntry(8, TRUE)) << "a new style moves no more than a built-in one";
        EXPECT_TRUE(editor.DeleteEntry(7));
    });
    std::vector<std::string> expected(7, "Default entries can not be deleted.");
    expected.push_back("Default entries can not be renamed.");
    expected.push_back("Default entries can not be moved.");
    expected.push_back("Default entries can not be moved.");
    EXPECT_EQ(shownTexts(), expected);
    EXPECT_EQ(removed, std::vector<int>{7});
    auto names = std::vector<std::string>(std::begin(kBuiltInNames), std::end(kBuiltInNames) - 1);
    names.push_back("Mine");
    EXPECT_EQ(namesOf(styles), names) << "changes stay after Cancel";
}

TEST_F(StylePageTest, NewStyleGetsItsDefaultsAndRenameReachesTheStyle) {
    run([&](win32::DialogPilot& pilot) {
        ASSERT_EQ(page.GetListEditor().NewEntry("Mine"), 8);
        EXPECT_EQ(pilot.selection(IDC_STYLE_LIST), 8);
        EXPECT_EQ(pilot.selection(IDC_STYLE_SPACING), 2);
        EXPECT_EQ(pilot.selection(IDC_STYLE_ALIGNMENT), 0);
        EXPECT_TRUE(page.GetListEditor().RenameEntry(8, "Yours"));
        pilot.choose(IDC_STYLE_SPACING, 5);
    });
    ASSERT_EQ(styles.size(), 9u);
    const CFontDescription& added = *styles.back();
    EXPECT_EQ(added.m_strName, CString("Yours"));
    EXPECT_STREQ(added.m_logFont.lfFaceName, "Helvetica");
    EXPECT_EQ(added.m_logFont.lfHeight, -14);
    EXPECT_EQ(added.m_logFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(added.m_logFont.lfPitchAndFamily, FF_ROMAN);
    EXPECT_EQ(added.m_colour, RGB(0, 0, 0));
    EXPECT_EQ(added.m_nAlignment, 0);
    EXPECT_EQ(added.m_nSpacing, 5) << "the chosen spacing is written at once";
}

TEST_F(StylePageTest, FontDialogAnswerChangesTheStyleAndThePreview) {
    LOGFONT chosen = fontOf("Courier", -24);
    AnsweredFontDialog answer({true, chosen, RGB(255, 0, 0)});
    run([&](win32::DialogPilot& pilot) {
        const std::string before = (testsupport::dialogPictureFolder() / "report-styles-page-before.png").string();
        const std::string after = (testsupport::dialogPictureFolder() / "report-styles-page.png").string();
        pilot.choose(IDC_STYLE_LIST, 3);
        ASSERT_TRUE(win32::renderWindowToPng(page.m_hWnd, before));
        pilot.press(IDC_EDIT_STYLE_FONT);
        ASSERT_TRUE(win32::renderWindowToPng(page.m_hWnd, after));
        win32::renderWindowToPng(sheetWindow, (testsupport::dialogPictureFolder() / "report-styles.png").string());
        EXPECT_EQ(answer.asked, 1);
        EXPECT_STREQ(answer.seen.font.lfFaceName, "Arial");
        EXPECT_EQ(answer.seen.colour, RGB(0, 0, 128));
        EXPECT_EQ(answer.seen.flags & (CF_BOTH | CF_EFFECTS), static_cast<DWORD>(CF_BOTH | CF_EFFECTS))
            << "screen and printer fonts, with colour and effects";
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(sheetWindow, ID_APPLY_NOW))) << "choosing a style marks the page";
        CRect preview = page.GetPreviewRect();
        preview.OffsetRect(0, win32::pictureCaptionHeight(page.m_hWnd));
        EXPECT_EQ(pixelsOf(before, preview, RGB(255, 0, 0)), 0);
        EXPECT_GT(pixelsOf(before, preview, RGB(0, 0, 128)), 0) << "the style's own colour before";
        EXPECT_GT(pixelsOf(after, preview, RGB(255, 0, 0)), 0) << "the chosen colour after";
    });
    EXPECT_STREQ(styles[3]->m_logFont.lfFaceName, "Courier");
    EXPECT_EQ(styles[3]->m_logFont.lfHeight, -24);
    EXPECT_EQ(styles[3]->m_colour, RGB(255, 0, 0));
    EXPECT_EQ(styles[2]->m_colour, RGB(0, 0, 128)) << "only the selected style";
}

TEST_F(StylePageTest, NothingSelectedAfterADeleteLeavesTheFontAlone) {
    AnsweredFontDialog answer({true, fontOf("Courier", -24), RGB(255, 0, 0)});
    run([&](win32::DialogPilot& pilot) {
        pilot.choose(IDC_STYLE_LIST, 7);
        ASSERT_TRUE(page.GetListEditor().DeleteEntry(7));
        EXPECT_EQ(pilot.selection(IDC_STYLE_LIST), -1);
        EXPECT_EQ(pilot.selection(IDC_STYLE_SPACING), -1);
        pilot.press(IDC_EDIT_STYLE_FONT);
        pilot.choose(IDC_STYLE_SPACING, 4);
        EXPECT_EQ(pilot.selection(IDC_STYLE_SPACING), -1) << "no style to take the spacing";
    });
    EXPECT_EQ(answer.asked, 0);
    ASSERT_EQ(styles.size(), 7u);
    for (const auto& style : styles) {
        EXPECT_EQ(style->m_colour, RGB(0, 0, 128));
        EXPECT_EQ(style->m_nSpacing, 0);
    }
}

// The container keeps one page for every sheet that shows styles.
TEST_F(StylePageTest, OpensAgainInTheNextSheetWithTheRulesInPlace) {
    run([&](win32::DialogPilot&) { EXPECT_EQ(page.GetListEditor().NewEntry("First"), 8); });
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_STYLE_LIST), namesOf(styles));
        EXPECT_FALSE(page.GetListEditor().DeleteEntry(3));
        EXPECT_TRUE(page.GetListEditor().DeleteEntry(8));
    });
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Default entries can not be deleted."});
    EXPECT_EQ(removed, std::vector<int>{8});
    EXPECT_EQ(styles.size(), 8u);
}

// Values a template may hold that no list offers.
TEST_F(StylePageTest, ValuesOutsideTheListsShowNoChoice) {
    const std::string longName(300, 'L');
    styles.push_back(std::make_unique<CFontDescription>(longName.c_str(), fontOf("Arial", -12), 0, 7, -1));
    styles.push_back(std::make_unique<CFontDescription>("Edge", fontOf("Arial", -12), 0, 2, 5));
    const struct {
        int index;
        int spacing;
        int alignment;
    } cases[] = {{8, -1, -1}, {9, 5, 2}, {0, 0, 0}};
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_STYLE_LIST)[8], longName);
        for (const auto& row : cases) {
            pilot.choose(IDC_STYLE_LIST, row.index);
            EXPECT_EQ(pilot.selection(IDC_STYLE_SPACING), row.spacing) << row.index;
            EXPECT_EQ(pilot.selection(IDC_STYLE_ALIGNMENT), row.alignment) << row.index;
        }
    });
    EXPECT_EQ(styles[8]->m_nSpacing, -1) << "only shown, never rewritten";
    EXPECT_EQ(styles[8]->m_nAlignment, 7);
}

}  // namespace

// The page view's Insert commands: which insertion tools the panel offers,
// objects made at once in a marked block, the trend-window tool's trend
// buffers, and pictures imported as bitmap objects.
#include <QImage>
#include <fstream>

#include "PageViewCommandsFixture.h"
#include "afxui/CFileDialog.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "model/pages/BitmapData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TrendBufferVector.h"
#include "pageview/clipboard/BitmapImport.h"
#include "pageview/commands/InsertionTools.h"
#include "pageview/views/PageViewFrameLink.h"
#include "pageview/clipboard/PasteEnabling.h"
#include "win32ui/clipboard.h"
#include "pageview/views/ViewCommandIds.h"
#include "testsupport/MetafileShapes.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

using PageViewInsertCommandsTest = PageViewCommandsTest;

TEST(InsertionToolsTest, EachToolNeedsWhatThePanelOffers) {
    InsertionToolContext plain;
    InsertionToolContext touch;
    touch.panel.touchInput = touch.panel.touchScreen = true;
    InsertionToolContext touchInputOnly;
    touchInputOnly.panel.touchInput = true;
    InsertionToolContext screenOnly;
    screenOnly.panel.touchScreen = true;
    InsertionToolContext special;
    special.specialPage = true;
    special.panel.trendWindows = special.panel.meters = special.panel.bitmaps = true;
    // Copied from the touch panel, so that the touch tools refused below are refused because of
    // the old driver alone; the graphic line tool stays allowed.
    InsertionToolContext old = touch;
    old.oldDriver = true;
    old.panel.graphicPanel = old.panel.bitmaps = true;

    const struct {
        UINT tool;
        // A reference into the contexts above, which therefore have to outlive the table.
        const InsertionToolContext& context;
        int firmware;
        bool enabled;
    } cases[] = {
        {33027, plain, 0, true},
        {33022, plain, 0, false},  // SVG line: graphic panels only
        {32780, plain, 0, true},
        {32780, special, 0, false},
        {32849, special, 0, true},
        {32829, touch, 0, true},
        {32829, touchInputOnly, 0, false},
        {32829, old, 0, false},
        {33029, old, 0, false},
        {33022, old, 0, true},
        // A generic button with touch input but no touch screen needs 4.10.
        {32833, touchInputOnly, 409, false},
        {32833, touchInputOnly, 410, true},
        // An indicator light without touch input needs a screen and 4.20.
        {32832, screenOnly, 419, false},
        {32832, screenOnly, 420, true},
        {32832, touchInputOnly, 500, false},
        {32988, special, 0, false},
        {32995, special, 0, false},
        {33055, plain, 0, false},
    };
    for (const auto& c : cases) {
        // Each row works on its own copy, because the firmware is written into it and several rows
        // share one context. The number is the version times a hundred, so 409 and 410 lie on
        // either side of 4.10.
        InsertionToolContext context = c.context;
        context.panel.firmware = c.firmware;
        EXPECT_EQ(IsInsertionToolEnabled(c.tool, context), c.enabled) << c.tool << " at " << c.firmware;
    }
    InsertionToolContext svg;
    // Both switches are on here, while the plain context in the table, with neither, refuses the
    // same tool.
    svg.svgPictures = svg.panel.graphicPanel = true;
    EXPECT_TRUE(IsInsertionToolEnabled(33055, svg));
}

// With a block marked, a line is made in it at once and the block goes; the
// text tool only becomes the tool.
TEST_F(PageViewInsertCommandsTest, AToolChosenOverAMarkedBlockMakesItsObjectThere) {
    CPageView& page = Open();
    page.SetBlock({8, 8, 48, 16});
    // The text tool leaves the block marked and runs no command; it only becomes the current tool
    // and gets its check mark.
    Command(33019);
    EXPECT_EQ(page.GetCurrentTool(), 33019u);
    EXPECT_TRUE(page.HasBlock());
    EXPECT_TRUE(host.ran.empty());
    EXPECT_EQ(State(33019).m_nCheck, 1);

    // The line tool uses up the block: one insert command runs, the block goes, and the selection
    // cursor is back without a further click.
    Command(33027);
    ASSERT_EQ(host.ran.size(), 1u);
    EXPECT_EQ(host.ran.back()->GetTypeID(), PAVCMD_INSERT_OB);
    EXPECT_FALSE(page.HasBlock());
    EXPECT_EQ(page.GetCurrentTool(), ID_TOOL_SELECTION_CURSOR);
    CObDataChunkVector chunks;
    Page().CollectObjects(chunks);
    // An assertion that stops the test, since the next line reads the first chunk.
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]->GetRect(), (model::Rect{8, 8, 48, 16}));

    EXPECT_FALSE(State(32829).m_bEnabled) << "no touch screen";
    host.oldDriver = true;
    EXPECT_FALSE(State(33029).m_bEnabled);
}

// A tool made sticky (a double click on its button) stays after it made its
// object in a marked block, so the next block gets one too; otherwise the
// selection cursor comes back.
TEST_F(PageViewInsertCommandsTest, AStickyToolStaysAfterFillingAMarkedBlock) {
    constexpr UINT kLineTool = 33027;
    // Registers itself as the view's link to the frame for as long as it lives. Taking itself out
    // in the destructor matters because the fixture's page outlives this local object and would
    // otherwise be left with a dead pointer.
    struct StickyLink : PageViewFrameLink {
        StickyLink() { SetPageViewFrameLink(this); }
        ~StickyLink() override { SetPageViewFrameLink(nullptr); }
        bool IsToolSticky() const override { return sticky; }
        bool sticky = false;
    } link;
    CPageView& page = Open();
    // The second block lies lower, from 24 to 32, clear of the line already made between 8 and 16.
    const struct {
        bool sticky;
        model::Rect block;
        UINT toolAfter;
    } cases[] = {{true, {8, 8, 48, 16}, kLineTool}, {false, {8, 24, 48, 32}, ID_TOOL_SELECTION_CURSOR}};
    for (const auto& c : cases) {
        link.sticky = c.sticky;
        // The host's list of commands keeps growing over both rounds, so each round is measured
        // from its own start.
        const std::size_t ran = host.ran.size();
        page.SetBlock(c.block);
        page.OnInsertionTool(kLineTool);
        EXPECT_EQ(host.ran.size(), ran + 1) << "sticky " << c.sticky;
        EXPECT_FALSE(page.HasBlock()) << "sticky " << c.sticky;
        EXPECT_EQ(page.GetCurrentTool(), c.toolAfter) << "sticky " << c.sticky;
    }
}

// Gives the tool a list of trend buffers that the test can fill and empty itself.
class TrendBufferHost : public model::TouchHost {
public:
    CTrendBufferVector* GetTrendBuffers() override { return &buffers; }
    CTrendBufferVector buffers;
};

TEST_F(PageViewInsertCommandsTest, TheTrendWindowToolWantsATrendBufferFirst) {
    TrendBufferHost touch;
    // The current touch host is global and points at a local object, so it has to be reset before
    // the test ends.
    model::SetCurrentTouchHost(&touch);
    PanelWindow().display.capabilities |= 0x0008;
    CPageView& page = Open();
    EXPECT_TRUE(State(ID_TREND_WINDOW_TOOL).m_bEnabled);

    answer = IDNO;
    Command(ID_TREND_WINDOW_TOOL);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(host.trendBufferDialogs, 0);
    EXPECT_EQ(page.GetCurrentTool(), ID_TOOL_SELECTION_CURSOR) << "still no trend buffer";

    // Yes opens the host's dialog, which here is only counted and defines nothing. The tool must
    // look at the list again afterwards and stay unchosen while it is empty.
    answer = IDYES;
    Command(ID_TREND_WINDOW_TOOL);
    EXPECT_EQ(host.trendBufferDialogs, 1);
    EXPECT_EQ(page.GetCurrentTool(), ID_TOOL_SELECTION_CURSOR) << "the dialog defined none";

    auto* buffer = new CTrendBufferData;
    touch.buffers.Append(buffer);
    Command(ID_TREND_WINDOW_TOOL);
    // Still the two questions from before: with a buffer in the list the tool is taken without
    // asking.
    EXPECT_EQ(shown.size(), 2u) << "no question once a buffer exists";
    EXPECT_EQ(page.GetCurrentTool(), ID_TREND_WINDOW_TOOL);
    touch.buffers.DeleteAll();
    model::SetCurrentTouchHost(nullptr);
}

TEST(BitmapImportTest, NameAndPlaceOfAnImportedPicture) {
    // The name is cut to eight characters after the folder and the extension are taken off.
    EXPECT_EQ(BitmapObjectName("/pictures/Conveyor Belt.png"), "Conveyor");
    EXPECT_EQ(BitmapObjectName("/pictures/Pump.bmp"), "Pump");
    const model::Size cell{8, 8};
    // Without a block the picture starts at the caret in its own size: 5 + 20 = 25 and 7 + 11 =
    // 18. On a character panel the caret falls back to the start of its cell, 20 pixels are 2.5
    // cells and become 3, and 11 are 1.375 and become 1, which gives 24 x 8.
    EXPECT_EQ(ImportedBitmapRect({}, cell, {5, 7}, {20, 11}, true), (model::Rect{5, 7, 25, 18}));
    // Character panels: whole cells, half a cell rounding up.
    EXPECT_EQ(ImportedBitmapRect({}, cell, {5, 7}, {20, 11}, false), (model::Rect{0, 0, 24, 8}));
    // A proper block overrides both the caret and the picture's size. One only 1 wide gives just
    // its corner: 16 + 20 = 36 and 8 + 11 = 19.
    EXPECT_EQ(ImportedBitmapRect({16, 8, 48, 40}, cell, {5, 7}, {20, 11}, true), (model::Rect{16, 8, 48, 40}));
    EXPECT_EQ(ImportedBitmapRect({16, 8, 17, 40}, cell, {5, 7}, {20, 11}, true), (model::Rect{16, 8, 36, 19}))
        << "a block narrower than 2 keeps its corner, not its size";
}

class BitmapImportViewTest : public PageViewCommandsTest {
protected:
    BitmapImportViewTest() {
        PanelWindow().display.displayFlags |= 0x0010 | 0x0080;
        // A true-colour panel takes the pictures as they are.
        env.panel.colour = true;
        env.panel.colourBits = 24;
        env.panel.displayFlags |= 0x0080;
        env.panel.charWidth = 8;
        env.editor.previous = {8, 8};
    }
    // A script left waiting would answer a dialog of a later test, and it holds a pointer to this
    // fixture.
    ~BitmapImportViewTest() override { win32::clearDialogScripts(); }
    // The import command; its image open dialog takes the chosen file, or
    // is cancelled when none is chosen.
    void ImportThroughDialog() {
        // The script is queued before the command, because the command does not come back until
        // its dialog is closed.
        win32::scriptNextDialog([this](win32::DialogPilot& open) {
            ++dialogs;
            if (chosen.empty()) {
                open.press(IDCANCEL);
                return;
            }
            open.setText(kImageFileName, chosen);
            open.press(IDOK);
        });
        Command(ID_IMPORT_BITMAP);
        // Shows that the dialog really opened; a command that returned early would leave the
        // script waiting.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    }
    static constexpr int kImageFileName = 1152;  // the image open dialog's name field
    std::string Picture(const char* name, int width, int height) {
        imaging::Picture picture{QImage(width, height, QImage::Format_RGB32), 24};
        picture.image.fill(Qt::white);
        const std::string path = (folder_.path() / name).string();
        // Only an EXPECT can stand here: the fatal ASSERT forms need a function that returns
        // nothing.
        EXPECT_TRUE(imaging::saveBmp(picture, path, 24));
        return path;
    }

    std::string chosen;
    int dialogs = 0;

private:
    testsupport::TempFolder folder_;
};

TEST_F(BitmapImportViewTest, APictureFileBecomesABitmapAtTheCaret) {
    CPageView& page = Open();
    EXPECT_TRUE(State(ID_IMPORT_BITMAP).m_bEnabled);
    // No file has been chosen yet, so the script presses Cancel.
    ImportThroughDialog();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(host.ran.empty()) << "Cancel imports nothing";

    chosen = Picture("Unreadable.bmp", 4, 4);
    // Overwrites a good picture with text, so the name and extension still look right and only
    // loading can fail.
    std::ofstream(chosen, std::ios::trunc) << "no picture";
    ImportThroughDialog();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "The file could not be opened.");
    EXPECT_EQ(shown[1], "Can not load Unreadable.bmp.");
    EXPECT_TRUE(host.ran.empty());

    chosen = Picture("LongPictureName.bmp", 24, 16);
    // The caret gives the corner, so a picture of 24 x 16 ends at 16 + 24 = 40 and 8 + 16 = 24.
    page.SetCaret(16, 8);
    ImportThroughDialog();
    ASSERT_EQ(host.ran.size(), 1u);
    CObDataChunkVector chunks;
    Page().CollectObjects(chunks);
    ASSERT_EQ(chunks.size(), 1u);
    auto* bitmap = dynamic_cast<CBitmapData*>(chunks[0]);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetBitmapName(), "LongPict");
    EXPECT_EQ(bitmap->GetRect(), (model::Rect{16, 8, 40, 24}));

    host.oldDriver = true;
    EXPECT_FALSE(State(ID_IMPORT_BITMAP).m_bEnabled);
}

// A metafile comes in drawn at the size that fits the panel's display (40 x
// 16 cells of 8 x 8 pixels), every shape in its place and colour.
TEST_F(BitmapImportViewTest, AMetafileComesInFittedToThePanelDisplay) {
    Open();
    for (const char* name : {"shapes.wmf", "shapes.emf"}) {
        SCOPED_TRACE(name);
        chosen = testsupport::metafileFolder() + "/" + name;
        imaging::FileInfo info;
        ASSERT_TRUE(imaging::readFileInfo(chosen, info));
        imaging::Picture expected;
        // Loaded with the limits the import should use, 40 * 8 = 320 by 16 * 8 = 128. This picture
        // serves only to tell the expected size.
        ASSERT_TRUE(imaging::loadFile(chosen, expected, imaging::metafileResolutionToFit(info, 320, 128)));
        ASSERT_LE(expected.width(), 320);
        ASSERT_LE(expected.height(), 128);
        ImportThroughDialog();
        CObDataChunkVector chunks;
        Page().CollectObjects(chunks);
        ASSERT_FALSE(chunks.empty());
        // The page still holds the first file's bitmap in the second round, so the newest object
        // is taken from the end of the list.
        auto* bitmap = dynamic_cast<CBitmapData*>(chunks.back());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetBitmapName(), "shapes");
        const imaging::Picture placed = imaging::fromDibHandle(bitmap->GetDibHandle());
        // The sizes must agree before the areas are compared, since the reference shapes are drawn
        // at the placed picture's size.
        ASSERT_EQ(placed.image.size(), expected.image.size());
        // Compared with shapes drawn by the test itself, not with the loaded picture, so a mistake
        // in the metafile loader shows too. The remaining 3 % leaves room for differences in how
        // edges are drawn.
        EXPECT_GE(testsupport::filledAreaAgreement(placed.image, testsupport::drawMetafileShapes(placed.image.size())), 0.97);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(BitmapImportViewTest, APictureLargerThanThePageCanBeRefused) {
    Open();
    answer = IDCANCEL;
    // 400 pixels are wider than the page's 320, which brings up the question; Cancel there must
    // leave no object and no command behind.
    chosen = Picture("Wide.bmp", 400, 16);
    ImportThroughDialog();
    EXPECT_EQ(shown.size(), 1u) << "asked to fit it";
    EXPECT_TRUE(host.ran.empty());
    CObDataChunkVector chunks;
    Page().CollectObjects(chunks);
    EXPECT_TRUE(chunks.empty());
}

TEST(PasteEnablingTest, TheClipboardsFormatsAgainstThePanelAndThePage) {
    PanelCapabilities text;
    PanelCapabilities graphic;
    graphic.graphicPanel = graphic.bitmaps = graphic.touchInput = true;
    // Registering a name again gives the same number, so these are the values the enabling code
    // gets for the same names.
    const UINT svg = RegisterClipboardFormat("PavSVGOb"), shape = RegisterClipboardFormat("PavCharShapeOb");
    const UINT field = RegisterClipboardFormat("PavFieldOb"), touch = RegisterClipboardFormat("PavTCOb");
    const struct {
        std::vector<UINT> formats;
        const PanelCapabilities& panel;
        bool special;
        bool enabled;
    } cases[] = {
        {{}, graphic, false, false},
        {{CF_TEXT}, text, false, true},
        {{svg}, text, false, false},
        {{svg}, graphic, false, true},
        {{shape}, graphic, false, true},  // the editor's own format goes anywhere
        {{CF_DIB}, text, false, false},
        {{CF_DIB}, graphic, false, true},
        {{touch}, text, false, false},
        {{touch}, graphic, true, true},
        // Fields have no place on special pages, even beside text.
        {{field, CF_TEXT}, graphic, true, false},
        {{field}, text, false, true},
    };
    for (const auto& c : cases) {
        // Stands in for the clipboard, so the result depends on the row's formats and not on what
        // happens to be copied on the machine.
        auto available = [&](UINT format) {
            return std::find(c.formats.begin(), c.formats.end(), format) != c.formats.end();
        };
        EXPECT_EQ(IsPasteEnabled(available, c.panel, c.special), c.enabled)
            << c.formats.size() << " formats, special " << c.special;
    }
}

}  // namespace

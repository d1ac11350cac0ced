// The image open dialog: the preview follows the chosen file, the two
// information lines describe the picture, and the preview control is placed
// by the larger excess.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "afxui/CWinApp.h"
#include "controls/CDIBFileOpenDialog.h"
#include "controls/ImageFileLoading.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "modelservices/PanelDescription.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/FileDialogAnswer.h"
#include "testsupport/MetafileShapes.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "controls/resource.h"

namespace {

// A picture file of width x height at `bits` (1, 8 or 24) in the folder.
std::string WritePicture(const testsupport::TempFolder& folder, const std::string& name, int width, int height,
                         int bits) {
    // A 1-bit picture is built in the 8-bit indexed format too; the depth goes to saveBmp
    // separately and decides what is written.
    QImage image(width, height, bits == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (bits != 24) {
        image.setColorCount(1 << bits);
        // A grey table with 2 entries for 1 bit and 256 for 8 bits. The tests look at size and
        // depth, not at these colours.
        for (int i = 0; i < (1 << bits); ++i) image.setColor(i, qRgb(i, i, i));
    }
    // A new QImage has undefined pixels. Zero is the first table entry in an indexed picture and
    // black in a 24-bit one.
    image.fill(0);
    const std::string path = (folder.path() / name).string();
    // EXPECT because the function returns a value, which rules out the ASSERT macros.
    EXPECT_TRUE(imaging::saveBmp(imaging::Picture{image, bits}, path, bits));
    return path;
}

// Gives each test a folder of its own and the application object that windows need.
class ImageOpenDialogTest : public ::testing::Test {
protected:
    ImageOpenDialogTest() { win32::ensureGuiApplication(); }
    // A test that stops early may leave a script behind, which must not answer the next test's
    // dialog.
    ~ImageOpenDialogTest() override { win32::clearDialogScripts(); }
    testsupport::TempFolder folder;
};

TEST_F(ImageOpenDialogTest, TheFilterListIsTheImageFormatsOfTheStringTable) {
    CDIBFileOpenDialog dialog;
    // Fatal, because the checks below index up to entry 25.
    ASSERT_EQ(dialog.m_filters.size(), 26u);
    EXPECT_EQ(std::string(dialog.m_filters[0].first), "Supported Image Formats");
    EXPECT_EQ(std::string(dialog.m_filters[1].second), "*.bmp;*.dib;*.rle");
    // The space at the end belongs to the expected text.
    EXPECT_EQ(std::string(dialog.m_filters[5].first), "Windows Metafile ");
    EXPECT_EQ(std::string(dialog.m_filters[25].first), "ESRI shape format");
    EXPECT_TRUE(dialog.m_strDefExt.IsEmpty());
    EXPECT_TRUE(dialog.m_dwFlags & OFN_FILEMUSTEXIST);
}

TEST_F(ImageOpenDialogTest, ThePreviewFollowsTheFileNameAndHidesWithoutAnExtension) {
    const std::string picture = WritePicture(folder, "wide.bmp", 32, 16, 8);
    // The same picture as above under a name without an extension, so only the name can be the
    // reason for a hidden preview.
    const std::string bare = WritePicture(folder, "noext", 32, 16, 8);
    CDIBFileOpenDialog dialog;
    // The script is queued first and runs inside DoModal below. It captures by reference, which
    // holds because DoModal returns before the locals go.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(IDC_DIB_PREVIEW_CHECK, true);
        pilot.setText(IDC_DIB_FILE_NAME, picture);
        // Inside the script a fatal assertion leaves the lambda only; the test body goes on after
        // DoModal.
        ASSERT_NE(dialog.GetPreviewControl(), nullptr);
        EXPECT_TRUE(dialog.GetPreviewControl()->IsWindowVisible());
        EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "Pixel Size:32 W x 16 H");
        // 8 bits give 2 to the power of 8, 256 colours. The two spaces are part of the text.
        EXPECT_EQ(pilot.text(IDC_DIB_COLOURS), "Colors:  256");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "controls-dib-open-171.png").string());

        // Unchecked the preview hides; checked again the same file shows
        // without being read again.
        pilot.check(IDC_DIB_PREVIEW_CHECK, false);
        EXPECT_FALSE(dialog.GetPreviewControl()->IsWindowVisible());
        // Hiding the preview also empties the information lines, so they do not describe a picture
        // that is not shown.
        EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "");
        pilot.check(IDC_DIB_PREVIEW_CHECK, true);
        EXPECT_TRUE(dialog.GetPreviewControl()->IsWindowVisible());

        pilot.setText(IDC_DIB_FILE_NAME, bare);
        EXPECT_FALSE(dialog.GetPreviewControl()->IsWindowVisible());
        EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "");
        EXPECT_EQ(pilot.text(IDC_DIB_COLOURS), "");

        // A file that is no picture hides the preview too.
        const std::string junk = folder.write("junk.bmp", "not a picture").string();
        // The extension is a good one here, so hiding depends on the content as well as on the
        // name.
        pilot.setText(IDC_DIB_FILE_NAME, junk);
        EXPECT_FALSE(dialog.GetPreviewControl()->IsWindowVisible());
        EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "");

        // Goes back to the good file, so that the path returned after OK differs from the names
        // tried in between.
        pilot.setText(IDC_DIB_FILE_NAME, picture);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), picture);
}

TEST_F(ImageOpenDialogTest, OkNeedsAnExistingFileAndBrowseFillsTheName) {
    const std::string picture = WritePicture(folder, "mono.bmp", 8, 8, 1);
    // Answers the file dialog that Browse opens, so it has to be alive while DoModal runs.
    testsupport::FileDialogAnswer answer;
    answer.answer = picture;
    CDIBFileOpenDialog dialog;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_DIB_FILE_NAME, (folder.path() / "missing.bmp").string());
        pilot.press(IDOK);
        // OK with a missing file leaves the dialog open, which is why the script can go on with
        // the same pilot.
        EXPECT_FALSE(pilot.ended());
        pilot.check(IDC_DIB_PREVIEW_CHECK, true);
        pilot.press(IDC_DIB_BROWSE);
        EXPECT_EQ(pilot.text(IDC_DIB_FILE_NAME), picture);
        // A name filled in by Browse loads the preview just as a typed one does.
        EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "Pixel Size:8 W x 8 H");
        EXPECT_EQ(pilot.text(IDC_DIB_COLOURS), "");  // 1 bit: the empty line
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), picture);
}

// The colour line by the depth of the loaded picture.
class DepthDialog : public CDIBFileOpenDialog {
public:
    // Set by the script before each new name; LoadPreview hands it on as the depth.
    int bits = 8;
    int LoadPreview(const CString&) override {
        // The image is RGB32 at each depth, so the colour line can only follow the picture's
        // separate bits value. No file is read, and the names need not exist.
        GetPreviewControl()->SetPicture(imaging::Picture{QImage(4, 2, QImage::Format_RGB32), bits});
        return 0;
    }
};

TEST_F(ImageOpenDialogTest, TheColourLineFollowsTheDepth) {
    // 15 and 16 bits share one line, and so do 24 and 32. Depths 1, 2 and the unlisted 12 give an
    // empty line.
    const struct {
        int bits;
        const char* line;
    } cases[] = {{1, ""},
                 {2, ""},
                 {4, "Colors:  16"},
                 {8, "Colors:  256"},
                 {15, "Colors: Hi Res[32 k]"},
                 {16, "Colors: Hi Res[32 k]"},
                 {24, "Colors: True Color"},
                 {32, "Colors: True Color"},
                 {12, ""}};
    DepthDialog dialog;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(IDC_DIB_PREVIEW_CHECK, true);
        for (const auto& c : cases) {
            dialog.bits = c.bits;
            // A new name for each depth, such as x4.bmp, makes the dialog load again; an unchanged
            // name would keep the old picture.
            pilot.setText(IDC_DIB_FILE_NAME, "x" + std::to_string(c.bits) + ".bmp");
            EXPECT_EQ(pilot.text(IDC_DIB_COLOURS), c.line) << c.bits;
            // The size line is filled even for the depths whose colour line is empty.
            EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "Pixel Size:4 W x 2 H");
        }
        // Cancel, since OK would be refused: none of these names is a file.
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A plain TEST without the fixture, because FitPreviewRect is static and needs no window.
TEST(ImageOpenDialogFitTest, TheLargerExcessShrinksThePreviewAndEqualOnesLetTheHeightDecide) {
    const RECT area{0, 0, 100, 70};
    // The excess is how far the picture goes past the area on each axis. 400 x 80 exceeds by 300
    // and 10, so the width is set to 100, the height becomes 20 and the top (70 - 20) / 2 = 25.
    // 100 x 140 exceeds by 0 and 70, so it becomes 50 x 70 with its left at 25.
    const struct {
        SIZE picture;
        // Edges, not sizes. For 150 x 120 the width 87.5 is cut to 87, the left is (100 - 87) / 2
        // = 6 and the right 6 + 87 = 93. Had the width decided, the height would be 80 and overrun
        // the 70.
        RECT expected;
    } cases[] = {
        {{40, 20}, {30, 25, 70, 45}},     // fits: own size, centred
        {{400, 80}, {0, 25, 100, 45}},    // much wider, slightly taller: the width's excess
        {{150, 120}, {6, 0, 93, 70}},     // equal excesses (50, 50): the height decides, 87.5 x 70
        {{100, 140}, {25, 0, 75, 70}},    // only taller
    };
    for (const auto& c : cases) {
        const RECT got = CDIBFileOpenDialog::FitPreviewRect(c.picture, area);
        EXPECT_EQ(got.left, c.expected.left) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(got.top, c.expected.top) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(got.right, c.expected.right) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.picture.cx << "x" << c.picture.cy;
    }
}

TEST_F(ImageOpenDialogTest, AnImageFileIsReadIntoADibAndAFailureIsShown) {
    const std::string picture = WritePicture(folder, "true.bmp", 5, 3, 24);
    // Created before the first load, so that message boxes are recorded and do not wait for a
    // user.
    win32::MessageBoxSink boxes;
    HGLOBAL dib = LoadImageFileAsDib(picture.c_str(), nullptr);
    ASSERT_NE(dib, HGLOBAL{});
    const imaging::Picture back = imaging::fromDibHandle(dib);
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.height(), 3);
    // The caller owns the returned block and frees it.
    GlobalFree(dib);
    EXPECT_TRUE(boxes.shown().empty());

    // A bitmap signature and a size field, after which the file ends. The explicit length 6 is
    // needed because the text contains zero bytes.
    const std::string junk = folder.write("x.bmp", std::string("BM\x10\x00\x00\x00", 6)).string();
    EXPECT_EQ(LoadImageFileAsDib(junk.c_str(), nullptr), HGLOBAL{});
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
    // The type also holds the button flags, so the icon part is masked out first.
    EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));

    // A file that is not there at all says the same.
    boxes.clear();
    EXPECT_EQ(LoadImageFileAsDib((folder.path() / "gone.png").string().c_str(), nullptr), HGLOBAL{});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");

    // The image mode of the project-file loader adds its own message.
    boxes.clear();
    // The general message comes first and then the one of this mode, which names the file without
    // its folder.
    EXPECT_EQ(LoadImageFileInImageMode(junk.c_str(), nullptr), HGLOBAL{});
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
    EXPECT_EQ(boxes.shown()[1].text, "Can not load x.bmp.");
}

// A panel display of 40 x 16 cells of 8 x 16 pixels: 320 x 256.
class MetafilePanel : public model::PanelDescription {
public:
    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 8; }
    int CharHeight() const override { return 16; }
    bool HasColour() const override { return true; }
    int ColourBits() const override { return 8; }
    bool IsPixelAddressed() const override { return true; }
    bool Has256ColourObjects() const override { return true; }
};

// Adds a current panel to the dialog fixture, because a metafile has no pixel size of its own and
// is fitted to the panel display.
class MetafileLoadingTest : public ImageOpenDialogTest {
protected:
    MetafileLoadingTest() { model::SetCurrentPanelDescription(&panel); }
    // The body runs before the member panel is destroyed, so the global pointer does not outlive
    // the object.
    ~MetafileLoadingTest() override { model::SetCurrentPanelDescription(nullptr); }
    static std::string metafile(const char* name) { return testsupport::metafileFolder() + "/" + name; }
    MetafilePanel panel;
};

// Fitted to the panel display: the smaller of 96 x 320 / 200 and 96 x 256 /
// 150 dots per inch, 153, makes the 200 x 150 picture 318 x 239.
TEST_F(MetafileLoadingTest, MetafilesLoadFittedToThePanelDisplayAndDamagedOnesAreReported) {
    win32::MessageBoxSink boxes;
    for (const char* name : {"shapes.wmf", "shapes.emf"}) {
        SCOPED_TRACE(name);
        const HGLOBAL dib = LoadImageFileAsDib(metafile(name).c_str(), nullptr);
        ASSERT_NE(dib, HGLOBAL{});
        const imaging::Picture picture = imaging::fromDibHandle(dib);
        GlobalFree(dib);
        // 96 x 320 / 200 is 153.6 and 96 x 256 / 150 is 163.84; the smaller is cut to 153. Then
        // 200 x 153 / 96 = 318.75 gives 318 and 150 x 153 / 96 = 239.06 gives 239. The size checks
        // are fatal because the comparison below draws its reference at this size.
        ASSERT_EQ(picture.width(), 318);
        ASSERT_EQ(picture.height(), 239);
        // Compares filled areas with a share of 0.97 and not pixel by pixel, which leaves room for
        // differences along the edges of the shapes.
        EXPECT_GE(testsupport::filledAreaAgreement(picture.image, testsupport::drawMetafileShapes(QSize(318, 239))), 0.97);
    }
    EXPECT_TRUE(boxes.shown().empty());
    for (const char* name : {"cut.emf", "oversized.wmf"}) {
        EXPECT_EQ(LoadImageFileAsDib(metafile(name).c_str(), nullptr), HGLOBAL{});
        ASSERT_FALSE(boxes.shown().empty());
        // The sink keeps earlier messages, so the newest one is read from the back.
        EXPECT_EQ(boxes.shown().back().text, "The file could not be opened.");
    }
}

// The preview shows a metafile at the panel display's size; a damaged one
// hides the preview and empties the information lines.
TEST_F(MetafileLoadingTest, ThePreviewShowsMetafilesAtThePanelSize) {
    CDIBFileOpenDialog dialog;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(IDC_DIB_PREVIEW_CHECK, true);
        for (const char* name : {"shapes.wmf", "shapes.emf"}) {
            pilot.setText(IDC_DIB_FILE_NAME, metafile(name));
            EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "Pixel Size:318 W x 239 H") << name;
            // A metafile is drawn into a true colour picture, whatever colours its shapes use.
            EXPECT_EQ(pilot.text(IDC_DIB_COLOURS), "Colors: True Color") << name;
            // Fetched again for each name, since it refers to the picture held by the control.
            const imaging::Picture& shown = dialog.GetPreviewControl()->GetPicture();
            EXPECT_GE(testsupport::filledAreaAgreement(shown.image, testsupport::drawMetafileShapes(QSize(318, 239))), 0.97)
                << name;
        }
        // Follows a good metafile, so the information lines have text that must be emptied.
        pilot.setText(IDC_DIB_FILE_NAME, metafile("cut.wmf"));
        EXPECT_EQ(pilot.text(IDC_DIB_PIXEL_SIZE), "");
        EXPECT_EQ(pilot.text(IDC_DIB_COLOURS), "");
        EXPECT_FALSE(IsWindowVisible(dialog.GetPreviewControl()->GetSafeHwnd()));
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace

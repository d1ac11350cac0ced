// The bitmap item's sheet through the tree's command: picture files read
// (and refused) from a folder of the test's own, the size with its locked
// ratio, and the nine places of the position page.
#include <QImage>
#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "win32/memory.h"
#include "reportitemdialogs/BitmapItemSheet.h"
#include "reporteditor/resource.h"

namespace {

namespace fs = std::filesystem;

class BitmapItemSheetTest : public EditorFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because place() needs the report it builds, with its body
        // band and tree.
        EditorFixture::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("bitmap-sheet-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        item = place(new CBitmapItem);
        item->SetPosition(20, 30, 40, 70);  // 20 wide, 40 high
        // The presenter captures this fixture, so TearDown must put the earlier one back before
        // the fixture is destroyed.
        previous = AfxSetFileDialogPresenter([this](CFileDialog& dialog) {
            // Records the pattern of the first filter, or an empty string when the dialog has no
            // filters.
            asked.push_back(dialog.m_filters.empty() ? "" : dialog.m_filters[0].second.GetString());
            // An empty answer plays a user who cancels the file dialog.
            if (answer.empty()) return static_cast<INT_PTR>(IDCANCEL);
            dialog.m_strFileName = answer.c_str();
            return static_cast<INT_PTR>(IDOK);
        });
    }
    void TearDown() override {
        AfxSetFileDialogPresenter(previous);
        fs::remove_all(folder);
        EditorFixture::TearDown();
    }
    // A picture file of the given size written by Qt, a reader of its own.
    std::string pictureFile(const std::string& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        const std::string path = (folder / name).string();
        // The format is given by name, not taken from the extension, so a file called LOGO.DIB
        // gets the same BMP content as a .bmp.
        EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        return path;
    }
    // Runs the sheet on the item's tree node and returns the modal result. If the window that
    // opens is not the expected sheet, the assertion leaves the lambda and the script is not run.
    INT_PTR runSheet(const std::function<void(CBitmapPropertiesDialog&, win32::DialogPilot&)>& script) {
        return run(ID_BITMAP_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CBitmapPropertiesDialog*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(*sheet, pilot);
        });
    }
    static win32::DialogPilot show(CBitmapPropertiesDialog& sheet, CPropertyPage& page) {
        // The page is activated before it is wrapped, because a property page gets its window when
        // it is first shown and pageOf takes m_hWnd as it is at that moment.
        sheet.SetActivePage(&page);
        win32::DialogPilot::settle();
        return pageOf(page);
    }
    static void typeAndLeave(win32::DialogPilot& page, int edit, const std::string& text, int next) {
        page.setText(edit, text);
        // The typed text is checked and reformatted when the edit loses the focus, so next must be
        // a different control from edit.
        moveFocus(page.dialog(), edit, next);
    }
    // Height comes first and width second, the order of GetSize and also of PictureSize.
    std::vector<float> sizeOf() const {
        float height, width;
        item->GetSize(height, width);
        return {height, width};
    }

    fs::path folder;
    CBitmapItem* item = nullptr;
    FileDialogPresenter previous;
    std::string answer;
    std::vector<std::string> asked;
};

TEST_F(BitmapItemSheetTest, BrowseLoadsThePictureAtOnceAndCancelKeepsIt) {
    answer = pictureFile("LOGO.DIB", 192, 96);
    EXPECT_EQ(runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
                  win32::DialogPilot file = pageOf(sheet.GetFilePage());
                  file.press(IDC_BITMAP_BROWSE);
                  EXPECT_EQ(file.text(IDC_BITMAP_PATH), answer);
                  savePicture(file.dialog(), "report-bitmap-file-page.png");
                  savePicture(pilot.dialog(), "report-bitmap-properties.png", false);
                  pilot.press(IDCANCEL);
              }),
              IDCANCEL);
    // Just one file dialog was opened, and its first filter is *.bmp even though the file picked
    // was a .DIB.
    EXPECT_EQ(asked, std::vector<std::string>{"*.bmp"});
    EXPECT_EQ(item->GetFileKind(), CBitmapItem::kDibFile);
    EXPECT_EQ(item->IsEmbedded(), 1);
    EXPECT_NE(item->GetImage(), 0u);
    EXPECT_EQ(item->GetFilePath(), answer.c_str());
    EXPECT_EQ(item->GetName(), "LOGO.DIB");
    // 192 × 96 pixels at 96 dpi: 50 × 25 mm, from the item's left and top.
    float left, top, right, bottom;
    item->GetPosition(left, top, right, bottom);
    // The right edge is 20 + 50 = 70 and the bottom edge 30 + 25 = 55. Cancel did not undo this,
    // since Browse had already changed the item.
    EXPECT_EQ((std::vector<float>{left, top, right, bottom}), (std::vector<float>{20, 30, 70, 55}));
    EXPECT_FALSE(structure.notices.empty()) << "the tree shows the new label";
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(item->GetImage()));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, 192);
    // A DIB may store its rows top down, which makes biHeight negative, so only the magnitude is
    // compared.
    EXPECT_EQ(std::abs(header->biHeight), 96);
    GlobalUnlock(item->GetImage());

    // A second picture replaces the first; a .bmp sets kind 6.
    answer = pictureFile("plant.bmp", 96, 96);
    runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
        pageOf(sheet.GetFilePage()).press(IDC_BITMAP_BROWSE);
        pilot.press(IDOK);
    });
    EXPECT_EQ(item->GetFileKind(), CBitmapItem::kBmpFile);
    EXPECT_EQ(item->GetName(), "plant.bmp");
}

TEST_F(BitmapItemSheetTest, APictureThatCannotBeReadLeavesTheItemAsItWas) {
    const std::string good = pictureFile("good.bmp", 40, 20);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const struct {
        const char* name;
        std::string content;
        const char* message;
    } cases[] = {
        {"cut.bmp", bytes.substr(0, 60), "Pavimo could not load BMP file: %s!"},
        {"empty.dib", "", "Pavimo could not load DIB file: %s!"},
        {"text.bmp", "BM not a picture at all", "Pavimo could not load BMP file: %s!"},
    };
    // A good picture is loaded first, so that each refusal below has a state to preserve.
    answer = good;
    runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
        pageOf(sheet.GetFilePage()).press(IDC_BITMAP_BROWSE);
        pilot.press(IDOK);
    });
    const HGLOBAL picture = item->GetImage();
    ASSERT_NE(picture, 0u);
    win32::MessageBoxSink boxes;
    for (const auto& c : cases) {
        answer = (folder / c.name).string();
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the sheet tries to read it.
        std::ofstream(answer, std::ios::binary) << c.content;
        boxes.clear();
        runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
            pageOf(sheet.GetFilePage()).press(IDC_BITMAP_BROWSE);
            pilot.press(IDOK);
        });
        ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
        CString expected;
        expected.Format(c.message, answer.c_str());
        EXPECT_EQ(boxes.shown()[0].text, expected.GetString());
        // The icon codes share bits (stop is 0x10, question 0x20, warning 0x30), so the masked
        // value is compared with the whole code instead of being tested for nonzero.
        EXPECT_EQ(boxes.shown()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(item->IsEmbedded(), 1) << c.name;
        // The handle itself is compared, so a refused file must leave the very same memory block
        // in the item.
        EXPECT_EQ(item->GetImage(), picture) << c.name;
        EXPECT_EQ(item->GetFilePath(), good.c_str()) << c.name;
    }
    // Another kind of file is not read and says nothing.
    answer = (folder / "picture.png").string();
    boxes.clear();
    runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
        pageOf(sheet.GetFilePage()).press(IDC_BITMAP_BROWSE);
        pilot.press(IDCANCEL);
    });
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(item->GetFileKind(), CBitmapItem::kBmpFile);
    EXPECT_EQ(item->GetImage(), picture);
}

TEST_F(BitmapItemSheetTest, ResizingKeepsTheRatioWithinThePage) {
    // What remains of A4 below a top of 30 mm and right of a left edge of 20 mm: 267 high and 190
    // wide.
    const PictureSize bounds{297 - 30, 210 - 20};
    // The flag height tells which side was typed. With the lock on, a bound hit by either side
    // rescales the other: 40 × 100 asked for 1000 high stops at width 190, so the height is 190 ×
    // 40 / 100 = 76. The floor of 0.1 works the same way: 0.05 high would make the width 0.025, so
    // the width becomes 0.1 and the height 0.2.
    const struct {
        PictureSize now;
        bool height;
        float wanted;
        bool lock;
        PictureSize expected;
    } cases[] = {
        {{40, 20}, true, 80, true, {80, 40}},
        {{40, 20}, true, 80, false, {80, 20}},
        {{40, 20}, true, 1000, true, {267, 133.5f}},
        {{40, 100}, true, 1000, true, {76, 190}} /* the width reaches its bound first */,
        {{40, 20}, false, 500, false, {40, 190}},
        {{40, 20}, true, 0.05f, true, {0.2f, 0.1f}},
        {{40, 20}, true, -3, false, {0.1f, 20}},
        {{0, 20}, true, 30, true, {30, 20}} /* no ratio to keep */,
    };
    for (const auto& c : cases) {
        const PictureSize size = ResizePicture(c.now, c.height, c.wanted, c.lock, bounds);
        EXPECT_NEAR(size.height, c.expected.height, 1e-3) << c.wanted;
        EXPECT_NEAR(size.width, c.expected.width, 1e-3) << c.wanted;
    }
}

TEST_F(BitmapItemSheetTest, SizePageTypedSpunAndOriginalSize) {
    // Only the pixel counts are set, without a picture; the original size page button needs no
    // more than these.
    item->SetImageWidth(96);
    item->SetImageHeight(192);
    runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot size = show(sheet, sheet.GetSizePage());
        EXPECT_TRUE(size.isChecked(IDC_BITMAP_LOCK_ASPECT));
        typeAndLeave(size, IDC_BITMAP_HEIGHT, "80", IDC_BITMAP_WIDTH);
        // The item is 40 high and 20 wide, so a height of 80 under the lock gives a width of 80 ×
        // 20 / 40 = 40.
        EXPECT_EQ(size.text(IDC_BITMAP_WIDTH), "40.0 mm");
        size.press(IDC_BITMAP_LOCK_ASPECT);
        typeAndLeave(size, IDC_BITMAP_WIDTH, "500", IDC_BITMAP_HEIGHT);
        // The width stops at 210 - 20 = 190, and with the lock off the height stays at 80.
        EXPECT_EQ(size.text(IDC_BITMAP_WIDTH), "190.0 mm");
        EXPECT_EQ(size.text(IDC_BITMAP_HEIGHT), "80.0 mm");
        typeAndLeave(size, IDC_BITMAP_HEIGHT, "0.3", IDC_BITMAP_WIDTH);
        // Three steps down from 0.3 would reach zero, but the size stops at 0.1.
        for (int i = 0; i < 3; ++i) size.spin(IDC_BITMAP_HEIGHT_SPIN, false);
        EXPECT_EQ(size.text(IDC_BITMAP_HEIGHT), "0.1 mm");
        size.press(IDC_BITMAP_FIT_LEFT_RIGHT);
        EXPECT_FALSE(size.isEnabled(IDC_BITMAP_WIDTH));
        EXPECT_TRUE(size.isEnabled(IDC_BITMAP_HEIGHT));
        size.press(IDC_BITMAP_LOCK_ASPECT);
        EXPECT_FALSE(size.isEnabled(IDC_BITMAP_HEIGHT_SPIN)) << "locked, one fit fixes both";
        savePicture(size.dialog(), "report-bitmap-size-page.png");
        size.press(IDC_BITMAP_ORIGINAL_SIZE);
        // 192 pixels make 50 mm and 96 make 25 mm. Going back to the original size also clears the
        // fit and enables the width again.
        EXPECT_EQ(size.text(IDC_BITMAP_HEIGHT), "50.0 mm");
        EXPECT_EQ(size.text(IDC_BITMAP_WIDTH), "25.0 mm");
        EXPECT_FALSE(size.isChecked(IDC_BITMAP_FIT_LEFT_RIGHT));
        EXPECT_TRUE(size.isEnabled(IDC_BITMAP_WIDTH));
        size.press(IDC_BITMAP_FIT_TOP_BOTTOM);
        pilot.press(IDOK);
    });
    // The fit is stored as a flag beside the size; it does not change the 50 × 25 itself.
    EXPECT_EQ(sizeOf(), (std::vector<float>{50, 25}));
    EXPECT_EQ(item->GetFitTopBottom(), 1);
    EXPECT_EQ(item->GetLockAspect(), 1);

    runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot size = show(sheet, sheet.GetSizePage());
        typeAndLeave(size, IDC_BITMAP_HEIGHT, "90", IDC_BITMAP_WIDTH);
        pilot.press(IDCANCEL);
    });
    // Unlike a browsed picture, a typed size reaches the item only through OK.
    EXPECT_EQ(sizeOf(), (std::vector<float>{50, 25}));
}

TEST_F(BitmapItemSheetTest, NinePlacesLockThePositionUntilReleased) {
    // Places count row by row from the top left, so 5 is the centre and 7 the bottom left; 0 means
    // no place. The second argument switches the horizontal line from margins to page.
    EXPECT_EQ(DescribeAlignment(5, 0, 0), "Align center inside margins\nCenter vertically inside margins");
    EXPECT_EQ(DescribeAlignment(7, 1, 0), "Align left on page\nAlign bottom inside margins");
    EXPECT_EQ(DescribeAlignment(0, 0, 0), "User defined");
    runSheet([&](CBitmapPropertiesDialog& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        EXPECT_TRUE(position.isChecked(IDC_BITMAP_ALIGN_1)) << "a new item sits at the top left";
        EXPECT_EQ(position.items(IDC_BITMAP_HORZ_FROM), std::vector<std::string>{"Margin"});
        // Relies on the nine buttons having consecutive ids; adding 4 gives place 5.
        position.press(IDC_BITMAP_ALIGN_1 + 4);
        EXPECT_EQ(position.text(IDC_BITMAP_ALIGN_TEXT), "Align center inside margins\nCenter vertically inside margins");
        EXPECT_FALSE(position.isEnabled(IDC_BITMAP_HORIZONTAL));
        EXPECT_FALSE(position.isEnabled(IDC_BITMAP_VERTICAL_SPIN));
        EXPECT_TRUE(position.isChecked(IDC_BITMAP_ALIGN_LOCK));
        savePicture(position.dialog(), "report-bitmap-position-page.png");
        position.press(IDC_BITMAP_ALIGN_LOCK);
        EXPECT_EQ(position.text(IDC_BITMAP_ALIGN_TEXT), "User defined");
        EXPECT_TRUE(position.isEnabled(IDC_BITMAP_HORIZONTAL));
        // Once released, the lock is disabled.
        EXPECT_FALSE(position.isEnabled(IDC_BITMAP_ALIGN_LOCK));
        typeAndLeave(position, IDC_BITMAP_HORIZONTAL, "500", IDC_BITMAP_VERTICAL);
        EXPECT_EQ(position.text(IDC_BITMAP_HORIZONTAL), "190.0 mm");
        // The largest typed top is 297 - 40 = 257. One step up from 256.95 passes it, and the spin
        // then jumps to the full page height.
        typeAndLeave(position, IDC_BITMAP_VERTICAL, "256.95", IDC_BITMAP_HORIZONTAL);
        position.spin(IDC_BITMAP_VERTICAL_SPIN, true);
        EXPECT_EQ(position.text(IDC_BITMAP_VERTICAL), "297.0 mm") << "the spin runs to the page edge";
        pilot.press(IDOK);
    });
    EXPECT_EQ(item->GetAlignment(), 0);
    float left, top, right, bottom;
    item->GetPosition(left, top, right, bottom);
    // OK brings the top back from 297 to 257, so the bottom lies on the page edge at 297; the left
    // edge of 190 plus 20 gives 210.
    EXPECT_EQ((std::vector<float>{left, top, right, bottom}), (std::vector<float>{190, 257, 210, 297}))
        << "OK bounds the position and keeps the size";
}

TEST_F(BitmapItemSheetTest, ASheetGivenNoItemSaysSo) {
    // The sink stands before DoModal so that it catches the message box.
    win32::MessageBoxSink boxes;
    CBitmapPropertiesDialog sheet("Bitmap Properties");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "NULL pointer");
}

}  // namespace

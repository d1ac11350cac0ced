// Image replacement: replacements collected one by one or from a folder,
// the folder's file names, the confirm dialog's dithering, Cancel, and the
// command that applies the replacements and undoes them.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "draw/ModelPictureServices.h"
#include "grid/CBrowseDirEdit.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "mec/CLeadViewerWnd.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkUtils.h"
#include "modelservices/PanelDescription.h"
#include "replace/CReplaceImageConfirmDlg.h"
#include "replace/CReplaceImageDlg.h"
#include "replace/PanelImageAdaptation.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/MetafileShapes.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "replace/resource.h"

namespace {

constexpr int kFileName = 1152;     // the image open dialog's name field
constexpr int kToolBarId = 0xE800;  // dialog tool bars take the standard id

// A panel of 40 x 16 cells of 8 x 8 pixels, that is 320 x 128, with 4 colour bits. The 24-bit
// files the tests write are deeper, so replacing from them brings up the image settings dialog.
class FourBitPanel : public model::PanelDescription {
public:
    // Being constructed makes it the current panel, which the dialogs ask for; the destructor
    // takes it back so that no later test sees a dangling pointer.
    FourBitPanel() { model::SetCurrentPanelDescription(this); }
    ~FourBitPanel() override { model::SetCurrentPanelDescription(nullptr); }
    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 8; }
    int CharHeight() const override { return 8; }
    bool HasColour() const override { return true; }
    int ColourBits() const override { return 4; }
    bool IsPixelAddressed() const override { return true; }
    bool Has256ColourObjects() const override { return false; }
};

// A picture file: a gradient, so that dithering shows.
std::string WriteGradient(const testsupport::TempFolder& folder, const std::string& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows with x and green with y while blue stays at 128. At a width of 10 red runs from 0
    // to 229 (9 * 255 / 10), so neighbouring pixels differ and few of them match a 16 colour
    // palette exactly.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    const std::string path = (folder.path() / name).string();
    EXPECT_TRUE(imaging::saveBmp(imaging::Picture{image, 24}, path, 24));
    return path;
}

// The handle returned is not freed here; the fixture gives it to a bitmap.
HGLOBAL SolidDib(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return imaging::toDibHandle(imaging::Picture{image, 24});
}

LONG WidthOf(HGLOBAL dib) { return imaging::fromDibHandle(dib).width(); }

class ImageReplaceTest : public ::testing::Test {
protected:
    // The panel member is constructed before this body runs, so a current panel already exists.
    // The picture services are needed because adapting a deep image asks them for the settings
    // dialog.
    ImageReplaceTest() {
        win32::ensureGuiApplication();
        draw::InstallModelPictureServices();
        for (const char* name : {"BMP_1", "BMP_2"}) {
            auto* bitmap = new CBitmapData;
            bitmap->SetBitmapName(name);
            // Both bitmaps are 8 pixels wide, unlike the files the tests replace them with, so the
            // width alone tells an old image from a new one.
            bitmap->SetDibHandle(SolidDib(8, 8, qRgb(255, 0, 0)));
            bitmaps.push_back(bitmap);
        }
    }
    ~ImageReplaceTest() override {
        // Scripts and the folder presenter are global; without the reset, leftovers of a failed
        // test would answer the dialogs of the next one.
        win32::clearDialogScripts();
        grid::setFolderDialogPresenter({});
        for (CBitmapData* bitmap : bitmaps) delete bitmap;
    }
    // Replaces the selected bitmap from a file through the image open
    // dialog; the image settings dialog, when it comes, is answered.
    static void ReplaceFromFile(win32::DialogPilot& pilot, const std::string& path, int settingsAnswer = 0) {
        // The scripts are queued before the button is pressed because the modal dialogs run inside
        // that press. They are used in order: the first answers the open dialog, the second the
        // image settings.
        win32::scriptNextDialog([path](win32::DialogPilot& open) {
            open.setText(kFileName, path);
            open.press(IDOK);
        });
        // 0 stands for no settings dialog expected, as with a file that does not load. A script
        // queued for it would stay pending.
        if (settingsAnswer != 0)
            win32::scriptNextDialog([settingsAnswer](win32::DialogPilot& settings) { settings.press(settingsAnswer); });
        pilot.pressToolbarButton(kToolBarId, IDC_REPLACE_IMAGE);
        // Nothing pending shows that each expected dialog really came up.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    }
    FourBitPanel panel;
    CBitmapDB bitmaps;
    testsupport::TempFolder folder;
};

// Replaces the first bitmap twice, checks that the project changes only when the command runs, and
// then undoes the command.
TEST_F(ImageReplaceTest, ABitmapReplacedTwiceKeepsOneRecordWithTheSecondImage) {
    const std::string first = WriteGradient(folder, "first.bmp", 10, 10);
    const std::string second = WriteGradient(folder, "second.bmp", 12, 7);
    CReplaceBmpDataVector records;
    CReplaceImageDlg dialog(&bitmaps, records);
    // The script is only queued here; it runs when DoModal opens the dialog further down.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Replace Project Images");
        // Nothing has been clicked yet: the dialog itself selects the first item when it opens.
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_NAME), "BMP_1");
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_WIDTH), "8");
        EXPECT_EQ(dialog.GetList().GetCount(), 2);
        EXPECT_EQ(win32::toolbarTip(pilot.control(kToolBarId), IDC_REPLACE_IMAGE), "Replace Image");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "controls-replace-504.png").string());
        // A 24-bit picture on a 4-bit panel goes through the image settings.
        ReplaceFromFile(pilot, first, IDOK);
        // The same item is replaced again, now from a 12 x 7 file, and the fields must follow the
        // second image. The 24-bit file was reduced to the panel's 4 bits, hence 16 colours.
        ReplaceFromFile(pilot, second, IDOK);
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_WIDTH), "12");
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_HEIGHT), "7");
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_BITS), "4");
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_COLOURS), "16");
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // A second record for the same bitmap would make the size 2.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetFirstBitmap(), bitmaps[0]);
    EXPECT_EQ(WidthOf(records[0]->GetDib()), 12);
    EXPECT_EQ(WidthOf(bitmaps[0]->GetDibHandle()), 8) << "the project is untouched";

    // The command applies the replacement; its undo gives the old image back.
    const HGLOBAL before = model::CopyDibHandle(bitmaps[0]->GetDibHandle());
    // The command takes the records over, so the vector is not used after this line.
    CReplaceBmpListCmd command(nullptr, std::move(records));
    command.Execute();
    EXPECT_EQ(WidthOf(bitmaps[0]->GetDibHandle()), 12);
    command.Unexecute();
    EXPECT_TRUE(DibsEqual(bitmaps[0]->GetDibHandle(), before));
    GlobalFree(before);
}

// Cancel is tested at two levels: in the image settings, where one replacement is dropped, and in
// the dialog itself, where all of them are.
TEST_F(ImageReplaceTest, CancelFreesEveryPreparedImageAndTheConversionCancelEndsAReplacement) {
    const std::string picture = WriteGradient(folder, "picture.bmp", 10, 10);
    CReplaceBmpDataVector records;
    CReplaceImageDlg dialog(&bitmaps, records);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Cancelling the settings makes the adaptation answer 0, so neither the item nor the
        // records change and the width stays 8.
        ReplaceFromFile(pilot, picture, IDCANCEL);
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_WIDTH), "8") << "not replaced";
        // This replacement succeeds, so there is a record for the dialog's Cancel to discard.
        ReplaceFromFile(pilot, picture, IDOK);
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_WIDTH), "10");
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(records.empty());  // the sanitizer sees the freed image
}

// The menu sink records the pop-up instead of leaving it open for input, so the test can read what
// was offered.
TEST_F(ImageReplaceTest, ARightClickSelectsTheItemAndOffersTheReplacementCommands) {
    win32::PopupMenuSink menus;
    CReplaceBmpDataVector records;
    CReplaceImageDlg dialog(&bitmaps, records);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The rectangle of item 1 gives a point 5 pixels inside the second bitmap's item. The
        // button-up message alone is enough, because the list opens its menu on release.
        RECT second{};
        ::SendMessage(pilot.control(IDC_REPLACE_LIST), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
        ::SendMessage(pilot.control(IDC_REPLACE_LIST), WM_RBUTTONUP, 0, MAKELPARAM(second.left + 5, second.top + 5));
        // The first item was selected before; the new name shows that the list also notified the
        // dialog of the changed selection.
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_NAME), "BMP_2");
        ASSERT_EQ(menus.shown().size(), 1u);
        std::vector<std::string> offered;
        for (const auto& entry : menus.shown()[0].items) offered.push_back(entry.text);
        EXPECT_EQ(offered, (std::vector<std::string>{"Replace Image", "Replace All Images", "Edit Image"}));
        EXPECT_TRUE(pilot.isToolbarButtonEnabled(kToolBarId, IDC_EDIT_IMAGE));
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
}

// A metafile replaces a bitmap drawn at the size that fits the panel's
// display (40 x 16 cells of 8 x 8 pixels).
TEST_F(ImageReplaceTest, AMetafileReplacesABitmapFittedToThePanelDisplay) {
    // Both metafile formats run through the same steps, each with its own dialog and records.
    for (const char* name : {"shapes.wmf", "shapes.emf"}) {
        SCOPED_TRACE(name);
        const std::string file = testsupport::metafileFolder() + "/" + name;
        imaging::FileInfo info;
        ASSERT_TRUE(imaging::readFileInfo(file, info));
        imaging::Picture fitted;
        // The expected size is worked out apart from the dialog, by loading the file at the
        // resolution that fits 320 x 128, the panel's display in pixels. The dialog's fields and
        // the stored record must both agree with it.
        ASSERT_TRUE(imaging::loadFile(file, fitted, imaging::metafileResolutionToFit(info, 320, 128)));
        CReplaceBmpDataVector records;
        CReplaceImageDlg dialog(&bitmaps, records);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            ReplaceFromFile(pilot, file, IDOK);
            EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_WIDTH), std::to_string(fitted.width()));
            EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_HEIGHT), std::to_string(fitted.height()));
            pilot.press(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(WidthOf(records[0]->GetDib()), fitted.width());
    }
}

// The file has the right extension but no picture inside, so the failure comes from loading it and
// not from choosing it.
TEST_F(ImageReplaceTest, AFileThatCannotBeLoadedIsReportedAndChangesNothing) {
    const std::string junk = folder.write("junk.bmp", "no picture").string();
    win32::MessageBoxSink boxes;
    CReplaceBmpDataVector records;
    CReplaceImageDlg dialog(&bitmaps, records);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        ReplaceFromFile(pilot, junk);
        // OK rather than Cancel, because Cancel empties the records anyway and would hide a record
        // stored by mistake.
        pilot.press(IDOK);
    });
    dialog.DoModal();
    EXPECT_TRUE(records.empty());
    // Two messages in this order: first that the file could not be opened, then the one that names
    // it.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
    EXPECT_EQ(boxes.shown()[1].text, "Can not load junk.bmp.");
}

// The folder does hold a bitmap file, but its name belongs to no project bitmap. The confirm
// dialog must not open, and one message says why.
TEST_F(ImageReplaceTest, AFolderWithoutMatchingFilesIsRefused) {
    WriteGradient(folder, "OTHER.bmp", 4, 4);
    // Answers the folder dialog with the test's folder, without showing it.
    grid::setFolderDialogPresenter([&](const std::string&) { return folder.path().string(); });
    win32::MessageBoxSink boxes;
    CReplaceBmpDataVector records;
    CReplaceImageDlg dialog(&bitmaps, records);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kToolBarId, IDC_REPLACE_ALL_IMAGES);
        // Closed with OK, so the empty vector shows that nothing was collected rather than that it
        // was cleared.
        pilot.press(IDOK);
    });
    dialog.DoModal();
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Selected folder does not contain any bitmaps used in this project");
}

TEST_F(ImageReplaceTest, AFolderFileIsTheFolderTheNameAndBmp) {
    WriteGradient(folder, "BMP_1.bmp", 4, 4);
    const std::string base = folder.path().string();
    // Only BMP_1.bmp exists. A trailing separator makes no difference, and a name that already
    // ends in .bmp looks for BMP_1.bmp.bmp and finds nothing. "../BMP_1" is refused for its
    // separator before the disk is asked. An empty name or an empty folder never matches.
    const struct {
        std::string folder, name;
        bool found;
    } cases[] = {
        {base, "BMP_1", true},
        {base + "/", "BMP_1", true},
        {base, "BMP_2", false},
        {base, "BMP_1.bmp", false},
        {base + "/sub", "../BMP_1", false},
        {base, "..", false},
        {base, "", false},
        {"", "BMP_1", false},
    };
    for (const auto& c : cases) {
        const std::string file = CReplaceImageConfirmDlg::BitmapFileIn(c.folder, c.name);
        // The message names folder and name, so a failure tells which row it was.
        EXPECT_EQ(!file.empty(), c.found) << c.folder << " + " << c.name;
    }
}

// The pairs found in the folder are shown; the dithering chosen on the sheet
// applies to what OK takes over.
TEST_F(ImageReplaceTest, ReplaceAllTakesTheFolderFilesWithTheDitheringChosen) {
    // Only the second bitmap gets a file, so the confirm dialog must show one pair, at index 0,
    // although the bitmap is at position 1 in the project.
    WriteGradient(folder, "BMP_2.bmp", 40, 30);
    grid::setFolderDialogPresenter([&](const std::string&) { return folder.path().string(); });
    CReplaceBmpDataVector records;
    CReplaceImageDlg dialog(&bitmaps, records);
    HGLOBAL previewed = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Queued from inside the outer script, before the button press below that opens the
        // confirm dialog.
        win32::scriptNextDialog([&](win32::DialogPilot& confirm) {
            EXPECT_EQ(confirm.caption(), "Confirm Images");
            auto* shown = dynamic_cast<CReplaceImageConfirmDlg*>(CWnd::FromHandle(confirm.dialog()));
            ASSERT_NE(shown, nullptr);
            ASSERT_EQ(shown->GetList().GetCount(), 1);
            const auto* pair = reinterpret_cast<const CCustomImageListBox::PicturePair*>(shown->GetList().GetItemData(0));
            // The pair refers to the project's own handle and not to a copy, so the handles
            // themselves can be compared.
            EXPECT_EQ(pair->first, bitmaps[1]->GetDibHandle());
            // Copied because the confirm dialog frees its previews when it closes, while the
            // comparison happens after that.
            previewed = model::CopyDibHandle(pair->second);
            for (const auto& problem : win32::findLayoutProblems(confirm.dialog())) ADD_FAILURE() << problem;
            win32::renderWindowToPng(confirm.dialog(),
                                     (testsupport::dialogPictureFolder() / "controls-confirm-images-507.png").string());
            ASSERT_NE(shown->GetViewer(), nullptr);
            // Switches to a dithering other than the current one, whichever that is, after the
            // preview was made. Only a new conversion on OK can pick the change up.
            shown->GetViewer()->SetDither(shown->GetViewer()->GetDither() == 0 ? 1 : 0, FALSE);
            confirm.press(IDOK);
        });
        pilot.pressToolbarButton(kToolBarId, IDC_REPLACE_ALL_IMAGES);
        // The first bitmap was selected when the dialog opened; taking the files over moves the
        // selection to the bitmap replaced.
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_NAME), "BMP_2");
        EXPECT_EQ(pilot.text(IDC_BITMAP_INFO_WIDTH), "40");
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The folder is kept as the starting point for the next folder choice.
    EXPECT_EQ(std::string(dialog.GetLastFolder()), folder.path().string());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetFirstBitmap(), bitmaps[1]);
    ASSERT_NE(previewed, HGLOBAL{});
    // Had OK handed over the preview, both images would be equal.
    EXPECT_FALSE(DibsEqual(records[0]->GetDib(), previewed)) << "converted again with the other dithering";
    GlobalFree(previewed);
}

}  // namespace

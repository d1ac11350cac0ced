// The graphics library manager of the started editor: opened from the
// menu with its window icon, a library picture imported onto the page stays
// there after the project was saved, closed and opened again.
#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "afxui/ResourceChain.h"
#include "graphlib/CGraphLibDlg.h"
#include "graphlib/CProjBmpList.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "mec/CFileListTree.h"
#include "mec/CMainViewerWnd.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "PageDrawing.h"
#include "pageview/views/PageView.h"
#include "shell/app/Managers.h"
#include "touchobjects/TCCustomBmpPpg.h"
#include "win32/memory.h"
#include "win32/resources.h"
#include "win32ui/testing.h"
#include "testsupport/DialogPictures.h"

namespace {

constexpr UINT kGraphicsLibraryCommand = 32801;
constexpr int kImportButton = 2296;
constexpr int kExitButton = 2298;
constexpr UINT kLibraryIcon = 1030;
constexpr int kViewerControl = 2300;

// Only objects that dynamic_cast accepts as CBitmapData are kept, in the order the page hands them
// over. The result is used after `objects` has been cleared, so the pointers rely on the page's
// objects outliving this vector.
std::vector<CBitmapData*> bitmapsOf(CPavimoDoc* doc, int page) {
    CObDataChunkVector objects;
    doc->FindEntry(page)->CollectObjects(objects);
    std::vector<CBitmapData*> found;
    for (CObDataChunk* object : objects)
        if (auto* bitmap = dynamic_cast<CBitmapData*>(object)) found.push_back(bitmap);
    objects.clear();
    return found;
}

// The first match wins, and nullptr means no bitmap has that name. Once a picture has been
// imported several times, this need not find the newest one.
CBitmapData* namedBitmap(const std::vector<CBitmapData*>& bitmaps, const std::string& name) {
    const auto found = std::find_if(bitmaps.begin(), bitmaps.end(),
                                    [&](CBitmapData* bitmap) { return bitmap->GetBitmapName() == name; });
    return found == bitmaps.end() ? nullptr : *found;
}

// Each test starts with a running editor, one new project and one picture on disk. A failed ASSERT
// in SetUp makes gtest skip the test body, so the tests use `frame`, `doc` and g_pProjectMgr
// without checking them again.
class GraphicsLibraryCommandTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        // The picture has to lie below Symbols, the folder that LibraryFolder() is expected to
        // report.
        std::filesystem::create_directories(folder.path() / "Symbols" / "Valves");
        picture = (folder.path() / "Symbols" / "Valves" / "valve.bmp").string();
        imaging::Picture image;
        // Width and height differ, so a swap of the two would show in the size checks of the
        // imported picture.
        image.image = QImage(24, 16, QImage::Format_RGB32);
        image.image.fill(0x000000FF);
        image.bits = 24;
        ASSERT_TRUE(imaging::saveBmp(image, picture, 24));
        // A graphic colour panel, which shows graphic files.
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
        // Both settings files are written before startFrame(), so that the editor finds the panel
        // setup when it starts.
        writeIni("Pavimo32.ini", main);
        writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
        newProjectThroughWizard("Plant");
        // The document exists only after the wizard has run, so it is fetched here and not along
        // with the frame.
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(g_pProjectMgr, nullptr);
    }

    CMainFrame* frame = nullptr;
    CPavimoDoc* doc = nullptr;
    std::string picture;
};

TEST_F(GraphicsLibraryCommandTest, APictureImportedFromTheLibraryIsOnThePageAfterSaveAndReopen) {
    EXPECT_TRUE(shelltest::enabledInMenu(frame->m_hWnd, kGraphicsLibraryCommand));
    // This window is not modal: SendMessage returns while it is still open, and the manager then
    // holds its pointer. Sending the command a second time must leave that pointer unchanged.
    frame->SendMessage(WM_COMMAND, kGraphicsLibraryCommand);
    CGraphLibDlg* dialog = g_pProjectMgr->GetGraphicsLibraryDialog();
    ASSERT_NE(dialog, nullptr);
    frame->SendMessage(WM_COMMAND, kGraphicsLibraryCommand);
    EXPECT_EQ(g_pProjectMgr->GetGraphicsLibraryDialog(), dialog) << "one window only";
    EXPECT_STREQ(CGraphLibDlg::LibraryFolder().GetString(), (folder.path() / "Symbols").string().c_str());

    win32::DialogPilot pilot(dialog->m_hWnd);
    EXPECT_TRUE(pilot.isVisible(kImportButton));
    // Its window shows the library's icon, big and small.
    const LPCSTR icon = MAKEINTRESOURCE(kLibraryIcon);
    // LoadIcon returns the same shared handle when the same resource is loaded again, so the
    // window's big icon can be compared by handle. The small icon is only checked for being there.
    const HICON big = ::LoadIcon(AfxFindResourceHandle(icon, RT_GROUP_ICON), icon);
    EXPECT_NE(big, nullptr);
    EXPECT_EQ(dialog->GetIcon(TRUE), big);
    EXPECT_NE(dialog->GetIcon(FALSE), nullptr);
    // The image's context menu shows the tool bar's pictures beside Copy and
    // Properties.
    {
        // The sink has to exist before the notification is sent, because it records the menu that
        // the handler shows.
        win32::PopupMenuSink menus;
        // The viewer's notification is built by hand and sent straight to the dialog, with the
        // control's window, id and code filled in as the header of a WM_NOTIFY message needs them.
        NMVIEWERPOINT click{};
        click.hdr.hwndFrom = dialog->GetDlgItem(kViewerControl)->m_hWnd;
        click.hdr.idFrom = kViewerControl;
        click.hdr.code = VIEWER_NOTIFY_CONTEXT_MENU;
        dialog->SendMessage(WM_NOTIFY, kViewerControl, reinterpret_cast<LPARAM>(&click));
        // The sizes are asserted before the elements are read; an empty list would otherwise be
        // indexed.
        ASSERT_EQ(menus.shown().size(), 1u);
        const auto& items = menus.shown()[0].items;
        ASSERT_EQ(items.size(), 2u);
        for (const auto& item : items) EXPECT_TRUE(item.picture) << item.text;
    }
    // The tree's handler is called directly instead of clicking an item. The text control then
    // shows the file name without its folder, behind the mark of the tab it came from.
    dialog->GetLibraryTree()->OnFileSelected(picture.c_str());
    EXPECT_EQ(pilot.text(2301), "[Library] valve.bmp");
    // Counted before the import, so the test doesn't depend on how many bitmaps a new page already
    // holds.
    const std::size_t before = bitmapsOf(doc, 1).size();
    pilot.press(kImportButton);
    const auto bitmaps = bitmapsOf(doc, 1);
    ASSERT_EQ(bitmaps.size(), before + 1);
    // The bitmap takes its name from the file without the extension: valve.bmp becomes "valve".
    const CBitmapData* imported = namedBitmap(bitmaps, "valve");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetRect().Width(), 24);
    EXPECT_EQ(imported->GetRect().Height(), 16);
    // The Project tab follows the project: the new bitmap is listed.
    CProjBmpList* list = dialog->GetProjectList();
    bool listed = false;
    // Only the direct children of the root are walked. An item may have no bitmap, so the pointer
    // is tested before its name is read.
    for (HTREEITEM item = list->GetChildItem(list->GetRootItem()); item; item = list->GetNextSiblingItem(item))
        listed = listed || (list->GetItemBitmap(item) && list->GetItemBitmap(item)->GetBitmapName() == "valve");
    EXPECT_TRUE(listed);
    // The window has to be drawn before Exit is pressed, since that closes it.
    EXPECT_TRUE(win32::renderWindowToPng(dialog->m_hWnd,
                                         (testsupport::dialogPictureFolder() / "Pavimo_GraphicsLibrary.png").string()));
    // From here on neither `dialog` nor `pilot` may be used; the manager giving nullptr shows that
    // it has let go of the window.
    pilot.press(kExitButton);
    EXPECT_EQ(g_pProjectMgr->GetGraphicsLibraryDialog(), nullptr);

    // The project is closed on the way, so only `reopened` is used afterwards and the bitmaps are
    // collected again from it. The pointers gathered earlier belong to the closed document.
    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    const auto kept = bitmapsOf(reopened, 1);
    // The exact count catches a picture stored twice as well as one that was lost.
    ASSERT_EQ(kept.size(), before + 1);
    const CBitmapData* again = namedBitmap(kept, "valve");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRect().Width(), 24);
    EXPECT_EQ(again->GetRect().Height(), 16);
}

// Import puts the picture at the caret, at its own size, wherever the user
// clicked on the page; on a panel without 256-colour objects too, whose
// objects lie on the character grid (cells of 8 x 16 here, which the carets
// and the picture keep to).
TEST_F(GraphicsLibraryCommandTest, ImportPutsThePictureAtTheCaretAtItsOwnSize) {
    // All carets lie on the 8 x 16 grid: 616 is 77 * 8 and 464 is 29 * 16. The last one places the
    // 24 x 16 picture so that it ends exactly at 640 and 480. A caret off the grid would not suit
    // the second pass, which expects the same positions.
    const struct {
        int x, y;
    } carets[] = {{0, 0}, {160, 96}, {320, 368}, {616, 464}};
    for (const bool colourObjects : {true, false}) {
        SCOPED_TRACE(colourObjects ? "256-colour objects" : "objects on the character grid");
        // A reference to the current record, so the change takes effect at once. Only the one
        // capability bit is set or cleared; the others stay as the panel setup gave them.
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.capabilities = static_cast<WORD>(colourObjects ? display.capabilities | DISPLAY_CAP_256_COLOUR_OBJECTS
                                                               : display.capabilities & ~DISPLAY_CAP_256_COLOUR_OBJECTS);
        // The window is opened anew in each pass, after the capability has changed, and closed
        // again at the end of the pass.
        frame->SendMessage(WM_COMMAND, kGraphicsLibraryCommand);
        CGraphLibDlg* dialog = g_pProjectMgr->GetGraphicsLibraryDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->GetLibraryTree()->OnFileSelected(picture.c_str());
        win32::DialogPilot pilot(dialog->m_hWnd);
        for (const auto& caret : carets) {
            SCOPED_TRACE(std::to_string(caret.x) + "," + std::to_string(caret.y));
            CPageView* view = shelltest::pageViewOf(doc);
            ASSERT_NE(view, nullptr);
            view->SetCaret(caret.x, caret.y);
            const std::size_t before = bitmapsOf(doc, 1).size();
            pilot.press(kImportButton);
            // gtest evaluates the streamed message only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
            boxes.clear();
            const auto bitmaps = bitmapsOf(doc, 1);
            ASSERT_EQ(bitmaps.size(), before + 1);
            // Earlier rounds leave the same picture on the page, so a search by name could return
            // an old one. The test takes the last bitmap collected, which it expects to be the one
            // just imported.
            const model::Rect rect = bitmaps.back()->GetRect();
            EXPECT_EQ(rect.left, caret.x);
            EXPECT_EQ(rect.top, caret.y);
            EXPECT_EQ(rect.Width(), 24);
            EXPECT_EQ(rect.Height(), 16);
        }
        pilot.press(kExitButton);
    }
}

// The bitmap pages of objects reach the same library, modal: OK hands them
// the picture in panel colours and its name.
TEST_F(GraphicsLibraryCommandTest, TheObjectPagesChooseAPictureInTheModalLibrary) {
    touch::GraphicsLibrary* library = touch::CurrentGraphicsLibrary();
    ASSERT_NE(library, nullptr);
    // The script is queued before ChoosePicture is called, because that call returns only when the
    // modal dialog has closed.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(IDOK));
        // The same dialog class serves both uses: opened modal it offers OK and hides Import.
        EXPECT_FALSE(pilot.isVisible(kImportButton));
        auto* dialog = dynamic_cast<CGraphLibDlg*>(CWnd::FromHandle(pilot.dialog()));
        ASSERT_NE(dialog, nullptr);
        dialog->GetLibraryTree()->OnFileSelected(picture.c_str());
        pilot.press(IDOK);
    });
    HGLOBAL dib = 0;
    std::string name;
    ASSERT_TRUE(library->ChoosePicture(frame, dib, name));
    EXPECT_EQ(name, "valve");
    const imaging::Picture chosen = imaging::fromDibHandle(dib);
    EXPECT_EQ(chosen.width(), 24);
    EXPECT_EQ(chosen.image.height(), 16);
    // On success the picture's handle belongs to the caller, who frees it after copying out what
    // is needed.
    GlobalFree(dib);
    // Cancel chooses nothing.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(library->ChoosePicture(frame, dib, name));
}

// A window left open goes with its project.
TEST_F(GraphicsLibraryCommandTest, TheWindowClosesWithItsProject) {
    frame->SendMessage(WM_COMMAND, kGraphicsLibraryCommand);
    ASSERT_NE(g_pProjectMgr->GetGraphicsLibraryDialog(), nullptr);
    // The answer is queued beforehand, so a question asked while closing gets No and can't hold up
    // the test.
    boxes.queueAnswer(IDNO);
    doc->OnCloseDocument();
    EXPECT_EQ(g_pProjectMgr->GetGraphicsLibraryDialog(), nullptr);
    // Without a project the command is disabled again, the opposite of the state at the start of
    // the first test.
    EXPECT_FALSE(shelltest::enabledInMenu(frame->m_hWnd, kGraphicsLibraryCommand));
}

}  // namespace

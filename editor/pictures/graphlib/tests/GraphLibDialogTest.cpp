// The graphics library dialog: what a chosen file shows, the name, OK's
// image, Import, the project list and its refill, the enabling of Paste,
// Rename and Delete, the property sheet's kept position and the tool bar's
// pictures in the pop-ups.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "afxui/SECMenuImages.h"
#include "afxui/afxwin.h"
#include "draw/ModelPictureServices.h"
#include "graphlib/CGraphLibDlg.h"
#include "graphlib/CProjBmpList.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "mec/CFileListTree.h"
#include "mec/CViewerPps.h"
#include "model/pages/BitmapData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageEditHost.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32/user_settings.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/menuitems.h"
#include "win32ui/shellapi.h"
#include "win32ui/testing.h"
#include "graphlib/resource.h"
#include "GraphLibTestSupport.h"

namespace {

// Drives the graphics library dialog in-process, against a stand-alone fixture of panel, project
// and temporary folder. For a modal dialog, a script is registered first; it runs while DoModal
// blocks, works the controls through a pilot and ends by pressing a button, which lets DoModal
// return so the result can be read from the dialog object. The modeless dialog is created directly
// and needs no script. Library base, importer, sheet position and current panel are shared static
// state, so the fixture sets or clears them around each test.
constexpr int kToolBarId = 0xE800;
constexpr UINT kIdleUpdateMessage = 0x0363;

// Makes itself the current panel description for as long as it lives and clears that on
// destruction, so two of these must not overlap. Four colour bits give 2^4 = 16 colours, and 40
// columns of 8 pixels by 16 rows of 8 give 320 x 128.
class FourBitPanel : public model::PanelDescription {
public:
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

// Holds just enough of a page host for the dialog: the document with its bitmaps, the layer list
// and the observers. The other calls do nothing or answer empty, so a test changes the project by
// editing the document and then calling Tell.
class ProjectHost : public PageEditHost {
public:
    void BroadcastCommand(CPavCmd*) override {}
    void NotifyObservers(void*, MvcCommand*) override {}
    void OnCommandExecuted(void*, CPavCmd*, void*, int) override {}
    CPageData* FindEntry(int) override { return nullptr; }
    std::vector<CPageData*> GetAllPages() override { return {}; }
    CLayerList& GetLayerList() override { return layers; }
    model::PavimoDocServices* GetServices() override { return &document; }
    int RunCommand(CPavCmd*) override { return 0; }
    int GetCurrentPageNumber() override { return 1; }
    void AddModelObserver(IMvcObserver* observer) override { observers.push_back(observer); }
    // Removes every entry equal to the observer, and does nothing when it isn't registered.
    void RemoveModelObserver(IMvcObserver* observer) override { std::erase(observers, observer); }
    void Tell(MvcCommand& message) {
        // Walks a copy of the list, because an observer may unregister itself inside OnUpdate: the
        // unload message makes the dialog close and leave the list, which would invalidate
        // iterators into the original. An observer removed during the pass is still called from
        // the copy, so it must stay alive until the pass ends.
        for (IMvcObserver* observer : std::vector<IMvcObserver*>(observers)) observer->OnUpdate(nullptr, &message);
    }
    BitmapsDocument document;
    CLayerList layers;
    // Not owned. The import test reads the size of this list to see whether the dialog is still
    // listening.
    std::vector<IMvcObserver*> observers;
};

// A message that carries nothing but its type number, which is all a test needs to send through
// Tell.
class Hint : public MvcCommand {
public:
    explicit Hint(UINT type) : type_(type) {}
    UINT GetTypeID() const override { return type_; }

private:
    UINT type_;
};

// Returns a new global memory handle at 24 bits per pixel; the caller must pass it on, here to a
// bitmap or to the clipboard.
HGLOBAL SolidDib(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return imaging::toDibHandle(imaging::Picture{image, 24});
}

// Only reads the handle and does not free it, so callers measure first and call GlobalFree
// afterwards.
QSize SizeOf(HGLOBAL dib) {
    return imaging::fromDibHandle(dib).image.size();
}

// Emptying comes before setting, so only the given format is on offer; otherwise a picture from an
// earlier call would still be there beside a file list. Once set, the handle belongs to the
// clipboard and the caller must not free it.
void PutOnClipboard(UINT format, HGLOBAL data) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(format, data);
    ::CloseClipboard();
}

class GraphLibDialogTest : public ::testing::Test {
protected:
    GraphLibDialogTest() {
        // Comes first because the later steps and the tests use windows and pictures that need the
        // GUI application.
        win32::ensureGuiApplication();
        draw::InstallModelPictureServices();
        // Makes both levels at once. WritePicture can only write into folders that exist, and the
        // Paste test expects "Pumps" under the library root.
        std::filesystem::create_directories(folder.path() / "Symbols" / "Pumps");
        CGraphLibDlg::SetLibraryBase(folder.path().string().c_str());
        // The position outlives a dialog, so without this a sheet moved in one test would open at
        // that place in the next.
        CGraphLibDlg::ResetSheetPosition();
        for (const char* name : {"BMP_1", "BMP_2"}) {
            auto* bitmap = new CBitmapData;
            bitmap->SetBitmapName(name);
            bitmap->SetDibHandle(SolidDib(12, 6, qRgb(0, 0, 255)));
            // The list holds plain pointers; the fixture's destructor deletes whatever is in it at
            // the end, including bitmaps a test adds.
            project.document.bitmaps.push_back(bitmap);
        }
    }
    ~GraphLibDialogTest() override {
        win32::clearDialogScripts();
        // The import test's importer captures a local vector by reference, so it must not stay
        // installed after that test returns.
        CGraphLibDlg::SetImporter({});
        CGraphLibDlg::SetLibraryBase("");
        for (CBitmapData* bitmap : project.document.bitmaps) delete bitmap;
    }
    // Writes a solid red 24-bit picture below "Symbols" and returns its full path in the form the
    // tree and the clipboard checks use. A subfolder in the name must already exist.
    std::string WritePicture(const std::string& relative, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 0));
        const std::string path = (folder.path() / "Symbols" / relative).string();
        EXPECT_TRUE(imaging::saveBmp(imaging::Picture{image, 24}, path, 24));
        return path;
    }
    // The pilot knows only the window handle; the handle map leads back to the C++ object, on
    // which the tests call the dialog's own methods.
    static CGraphLibDlg& DialogOf(win32::DialogPilot& pilot) {
        return *dynamic_cast<CGraphLibDlg*>(CWnd::FromHandle(pilot.dialog()));
    }
    static bool ButtonEnabled(win32::DialogPilot& pilot, int command) {
        ::SendMessage(pilot.dialog(), kIdleUpdateMessage, FALSE, 0);
        // Read only after the update message has been sent: the buttons' state is refreshed by
        // that message, and a script does not wait for the dialog to go idle between its steps.
        return pilot.isToolbarButtonEnabled(kToolBarId, command);
    }

    // Declared first, so the panel is registered before the other members are built and cleared
    // only after they are destroyed.
    FourBitPanel panel;
    ProjectHost project;
    testsupport::TempFolder folder;
};

// A file chosen in the library shows its name (cut to 8), the tab and file,
// and its size; OK hands back that name and the picture in panel colours.
TEST_F(GraphLibDialogTest, ALibraryFileShowsItsNameAndSizeAndOkHandsItBack) {
    // "LONGNAME12" has 10 characters and loses the last two. The sizes also cover the padding to
    // three places: 32 x 16 shows as " 32 x  16" and 120 x 7 as "120 x   7".
    const struct {
        std::string file, name;
        int width, height;
    } cases[] = {
        {"a.bmp", "a", 32, 16},
        {"LONGNAME12.bmp", "LONGNAME", 120, 7},
    };
    for (const auto& c : cases) {
        const std::string path = WritePicture(c.file, c.width, c.height);
        CGraphLibDlg dialog(&project, &panel);
        // Must be registered before DoModal, which does not return until the dialog closes. The
        // captures by reference hold because the script runs inside that call, while the loop's
        // locals are alive.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Graphics Library Manager");
            EXPECT_TRUE(pilot.isVisible(IDOK));
            EXPECT_FALSE(pilot.isVisible(IDC_GRAPHLIB_IMPORT));
            EXPECT_FALSE(pilot.isEnabled(IDOK)) << "nothing chosen yet";
            // Calls the tree's selection handler directly, so the test does not depend on
            // expanding folders or on mouse positions.
            DialogOf(pilot).GetLibraryTree()->OnFileSelected(path.c_str());
            EXPECT_EQ(pilot.text(IDC_GRAPHLIB_IMAGE_TEXT), "[Library] " + c.file);
            char size[32];
            std::snprintf(size, sizeof size, "%3d x %3d", c.width, c.height);
            EXPECT_EQ(pilot.text(IDC_GRAPHLIB_SIZE_TEXT), size);
            EXPECT_EQ(pilot.text(IDC_GRAPHLIB_NAME), c.name);
            EXPECT_EQ(DialogOf(pilot).GetSource(), CGraphLibDlg::kFromLibrary);
            EXPECT_TRUE(pilot.isEnabled(IDOK));
            // Tool tips, icon, layout and the saved picture do not depend on the chosen file, so
            // one case is enough for them.
            if (c.file == "a.bmp") {
                // The tool bar's tips are the commands' own.
                const HWND bar = pilot.control(kToolBarId);
                EXPECT_EQ(win32::toolbarTip(bar, ID_GRAPHLIB_COPY), "Copy");
                EXPECT_EQ(win32::toolbarTip(bar, ID_GRAPHLIB_INSERT_FOLDER), "Insert Folder");
                ExpectLibraryWindowIcon(pilot.dialog());
                for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
                win32::renderWindowToPng(pilot.dialog(),
                                         (testsupport::dialogPictureFolder() / "controls-graphics-library-1820.png").string());
            }
            pilot.press(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.file;
        EXPECT_EQ(std::string(dialog.GetImageName()), c.name);
        // The window is gone by now but the dialog object still holds the picture. Detaching
        // passes ownership to the caller, who frees it below; a second call gives 0, so the handle
        // cannot be freed twice.
        const HGLOBAL image = dialog.DetachImage();
        ASSERT_NE(image, HGLOBAL{});
        EXPECT_EQ(SizeOf(image), QSize(c.width, c.height));
        EXPECT_EQ(dialog.DetachImage(), HGLOBAL{}) << "handed over once";
        GlobalFree(image);
    }
}

// A typed name longer than 8 characters is cut; an unreadable file leaves
// the shown picture and texts as they were.
TEST_F(GraphLibDialogTest, ATypedNameIsCutToEightAndAnUnreadableFileChangesNothing) {
    const std::string good = WritePicture("good.bmp", 10, 10);
    const std::string junk = (folder.path() / "Symbols" / "junk.bmp").string();
    // Plain text under a ".bmp" name: the file exists and has the right extension, so only reading
    // it can fail.
    folder.write("Symbols/junk.bmp", "no picture");
    CGraphLibDlg dialog(&project, &panel);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        DialogOf(pilot).GetLibraryTree()->OnFileSelected(good.c_str());
        // Chosen after the good file, so there are a picture and texts in place that the failure
        // could have disturbed.
        DialogOf(pilot).GetLibraryTree()->OnFileSelected(junk.c_str());
        EXPECT_EQ(pilot.text(IDC_GRAPHLIB_IMAGE_TEXT), "[Library] good.bmp");
        EXPECT_EQ(pilot.text(IDC_GRAPHLIB_NAME), "good");
        // Ten characters are typed and the name handed back has the first eight, "ABCDEFGH".
        pilot.setText(IDC_GRAPHLIB_NAME, "ABCDEFGHIJ");
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetImageName()), "ABCDEFGH");
    GlobalFree(dialog.DetachImage());
}

// Modeless: Import and Exit show; Import hands the panel picture and the
// name to the page. Exit, or the project going, closes the dialog, which
// then stops listening to the project.
TEST_F(GraphLibDialogTest, ImportHandsThePictureAndItsNameToThePage) {
    const std::string path = WritePicture("Pumps/pump.bmp", 20, 10);
    std::vector<std::pair<std::string, QSize>> imported;
    // The importer receives ownership of the picture, so it measures it, then frees it.
    CGraphLibDlg::SetImporter([&](HGLOBAL dib, const std::string& name) {
        imported.emplace_back(name, SizeOf(dib));
        GlobalFree(dib);
        return TRUE;
    });
    for (const bool byExit : {true, false}) {
        imported.clear();
        // Created on the heap and deleted at the end of the loop: closing destroys only the
        // window, and the object stays valid until then.
        auto* dialog = new CGraphLibDlg(&project, &panel);
        ASSERT_TRUE(dialog->Create(CGraphLibDlg::kTemplateId, nullptr));
        dialog->ShowWindow(SW_SHOW);
        // Create returns at once, so the pilot is put straight onto the window instead of being
        // passed to a script.
        win32::DialogPilot pilot(dialog->m_hWnd);
        EXPECT_TRUE(pilot.isVisible(IDC_GRAPHLIB_IMPORT));
        EXPECT_TRUE(pilot.isVisible(IDC_GRAPHLIB_EXIT));
        EXPECT_FALSE(pilot.isVisible(IDOK));
        EXPECT_FALSE(pilot.isEnabled(IDC_GRAPHLIB_IMPORT));
        dialog->GetLibraryTree()->OnFileSelected(path.c_str());
        EXPECT_TRUE(pilot.isEnabled(IDC_GRAPHLIB_IMPORT));
        pilot.press(IDC_GRAPHLIB_IMPORT);
        // Fatal on failure, because the next lines read the first element.
        ASSERT_EQ(imported.size(), 1u);
        // Folder and extension are both dropped: "Pumps/pump.bmp" gives "pump".
        EXPECT_EQ(imported[0].first, "pump");
        EXPECT_EQ(imported[0].second, QSize(20, 10));
        EXPECT_EQ(project.observers.size(), 1u);
        if (byExit) {
            pilot.press(IDC_GRAPHLIB_EXIT);
        } else {
            Hint unload(PAVCMD_PROJECT_UNLOAD);
            // Runs synchronously: when it returns, the dialog has closed its window and removed
            // itself from the observers.
            project.Tell(unload);
        }
        EXPECT_TRUE(project.observers.empty()) << (byExit ? "Exit" : "unload");
        EXPECT_FALSE(::IsWindow(pilot.dialog()));
        delete dialog;
    }
}

// The Project tab lists the project's bitmaps; a bitmap chosen there shows
// as "[Project] NAME"; a project change fills the list again and keeps the
// bitmap selected.
TEST_F(GraphLibDialogTest, TheProjectListShowsTheBitmapsAndFollowsTheProject) {
    CGraphLibDlg dialog(&project, &panel);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CProjBmpList* list = DialogOf(pilot).GetProjectList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetAddedCount(), 2);
        EXPECT_EQ(std::string(list->GetItemText(list->GetRootItem())), "Project");
        DialogOf(pilot).GetTabWnd();
        const HTREEITEM second = list->FindBitmapItem(project.document.bitmaps[1]);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(std::string(list->GetItemText(second)), "BMP_2");
        // The source value serves as the tab's index too, so the two numberings must stay the
        // same.
        DialogOf(pilot).GetTabWnd()->ActivateTab(CGraphLibDlg::kFromProject);
        list->SelectItem(second);
        EXPECT_EQ(pilot.text(IDC_GRAPHLIB_IMAGE_TEXT), "[Project] BMP_2");
        // Each number is padded to three places, so 12 x 6 gives a leading blank and three blanks
        // before the 6.
        EXPECT_EQ(pilot.text(IDC_GRAPHLIB_SIZE_TEXT), " 12 x   6");
        EXPECT_EQ(DialogOf(pilot).GetSource(), CGraphLibDlg::kFromProject);

        auto* added = new CBitmapData;
        added->SetBitmapName("BMP_3");
        added->SetDibHandle(SolidDib(4, 4, qRgb(0, 255, 0)));
        // Inserted at the front on purpose: BMP_2 moves from index 1 to 2, so a selection kept by
        // position would land on another bitmap. The document owns the new bitmap from here on.
        project.document.bitmaps.insert(project.document.bitmaps.begin(), added);
        const struct {
            UINT hint;
            int listed;
        } hints[] = {{81, 2}, {84, 3}};
        // The order matters. The document already has three bitmaps, yet 81 must leave the list at
        // 2; 84 then refills it to 3. The other way round, the row for 81 could not show that it
        // does nothing.
        for (const auto& h : hints) {
            Hint message(h.hint);
            project.Tell(message);
            EXPECT_EQ(list->GetAddedCount(), h.listed) << h.hint;
        }
        // Asks for the selected item again instead of using the earlier handle, which need not
        // name the same item after a refill, and compares the bitmap behind it.
        EXPECT_EQ(list->GetItemBitmap(list->GetSelectedItem()), project.document.bitmaps[2]) << "BMP_2 again";
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetImageName()), "BMP_2");
    const HGLOBAL image = dialog.DetachImage();
    EXPECT_EQ(SizeOf(image), QSize(12, 6));
    GlobalFree(image);
}

// Paste needs a folder and something to paste; the library's root folder
// is neither renamed nor deleted; Copy puts a file's path and picture on
// the clipboard.
TEST_F(GraphLibDialogTest, PasteRenameAndDeleteFollowTheSelectionAndTheClipboard) {
    const std::string path = WritePicture("Pumps/copied.bmp", 6, 3);
    CGraphLibDlg dialog(&project, &panel);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CFileListTree* tree = DialogOf(pilot).GetLibraryTree();
        tree->SetFocus();
        const HTREEITEM root = tree->GetRootItem();
        ASSERT_NE(root, nullptr);
        tree->SelectItem(root);
        EXPECT_FALSE(ButtonEnabled(pilot, ID_GRAPHLIB_RENAME)) << "the library root";
        EXPECT_FALSE(ButtonEnabled(pilot, ID_GRAPHLIB_DELETE));
        EXPECT_TRUE(ButtonEnabled(pilot, ID_GRAPHLIB_INSERT_FOLDER));
        // Expanded before its child is asked for, so the test holds even if the tree fills a
        // folder only when it opens. "Pumps" is the sole entry there, so the first child is that
        // folder.
        tree->Expand(root, TVE_EXPAND);
        const HTREEITEM pumps = tree->GetChildItem(root);
        ASSERT_NE(pumps, nullptr);
        tree->SelectItem(pumps);
        EXPECT_TRUE(ButtonEnabled(pilot, ID_GRAPHLIB_RENAME));
        EXPECT_TRUE(ButtonEnabled(pilot, ID_GRAPHLIB_DELETE));

        // The folder stays selected throughout, so only the clipboard decides. The empty name
        // stands between two rows that enable Paste, which shows that the button also goes off
        // again. Each handle passes to the clipboard when its row is reached.
        const struct {
            const char* what;
            UINT format;
            HGLOBAL data;
            bool enabled;
        } clipboards[] = {
            {"a picture alone", CF_DIB, SolidDib(4, 4, qRgb(0, 0, 0)), true},
            {"a file list whose first name is empty", CF_HDROP, win32::ui::makeDropFilesBlock({""}), false},
            {"a file list", CF_HDROP, win32::ui::makeDropFilesBlock({"/tmp/x.bmp"}), true},
        };
        for (const auto& c : clipboards) {
            PutOnClipboard(c.format, c.data);
            EXPECT_EQ(ButtonEnabled(pilot, ID_GRAPHLIB_PASTE), c.enabled) << c.what;
        }
        // Copy of a library file: its path and its picture.
        tree->Expand(pumps, TVE_EXPAND);
        const HTREEITEM file = tree->GetTreeFileItem(path.c_str(), pumps);
        ASSERT_NE(file, nullptr);
        tree->SelectItem(file);
        tree->SetFocus();
        EXPECT_TRUE(ButtonEnabled(pilot, ID_GRAPHLIB_COPY));
        // The clipboard still holds the file list from the last row, which enabled Paste on the
        // folder; only the selection has changed.
        EXPECT_FALSE(ButtonEnabled(pilot, ID_GRAPHLIB_PASTE)) << "not onto a file";
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_GRAPHLIB_COPY, 0);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        // The handle belongs to the clipboard, so it is read while the clipboard is open and is
        // not freed.
        const auto files = win32::ui::readDropFiles(::GetClipboardData(CF_HDROP));
        ASSERT_TRUE(files.has_value());
        EXPECT_EQ(*files, std::vector<std::string>{path});
        EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
        ::CloseClipboard();
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel leaves nothing to hand over, so there is nothing to free here.
    EXPECT_EQ(dialog.DetachImage(), HGLOBAL{});
}

// The sheet opens left of the image the first time; moved and closed, it
// opens where it was left, also in the next dialog.
TEST_F(GraphLibDialogTest, ThePropertySheetOpensLeftOfTheImageAndThenWhereItWasLeft) {
    const std::string path = WritePicture("sheet.bmp", 8, 8);
    CPoint first, moved(40, 30);
    // A new dialog is built in each round, so the second can know the position only from what the
    // class keeps between dialogs.
    for (int round = 0; round < 2; ++round) {
        CGraphLibDlg dialog(&project, &panel);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            CGraphLibDlg& shown = DialogOf(pilot);
            shown.GetLibraryTree()->OnFileSelected(path.c_str());
            ::SendMessage(pilot.dialog(), WM_COMMAND, ID_GRAPHLIB_PROPERTIES, 0);
            CViewerPps* sheet = shown.GetPropertySheet();
            ASSERT_TRUE(sheet && sheet->GetSafeHwnd());
            CRect where, image;
            sheet->GetWindowRect(&where);
            ::GetWindowRect(pilot.control(IDC_GRAPHLIB_VIEWER), &image);
            if (round == 0) {
                // A gap of 10 pixels with the tops level: if the image began at x = 300, the sheet
                // would end at 290.
                EXPECT_EQ(where.right, image.left - 10);
                EXPECT_EQ(where.top, image.top);
                // SWP_NOSIZE makes the two zeros be ignored, so the sheet moves to (40, 30) and
                // keeps its size.
                sheet->SetWindowPos(nullptr, moved.x, moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            } else {
                EXPECT_EQ(where.left, moved.x);
                EXPECT_EQ(where.top, moved.y);
            }
            pilot.press(IDCANCEL);
        });
        dialog.DoModal();
    }
    // Read after both dialogs are gone. The second round did not move the sheet, so closing it
    // must have kept the same point.
    EXPECT_EQ(CGraphLibDlg::GetSheetPosition().x, moved.x);
    EXPECT_EQ(CGraphLibDlg::GetSheetPosition().y, moved.y);
}

}  // namespace

namespace {

// Looks the item up by position, not by command. Null means either that the query failed or that
// the item has no picture.
HBITMAP ItemBitmap(HMENU menu, int position) {
    MENUITEMINFO info{};
    // The structure's size must be filled in before the call, or GetMenuItemInfo rejects it.
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    return GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info) ? info.hbmpItem : nullptr;
}


// The library tab of the program folder's "Symbols" lists the user's own
// "Symbols" as a second root: the shipped one is only read once installed,
// so what the user keeps goes there, and the selection stays on the first.
TEST_F(GraphLibDialogTest, TheLibraryListsTheUsersSymbolsBesideTheShippedOnes) {
    // Replaces the temporary base set by the fixture, whose destructor clears it again.
    CGraphLibDlg::SetLibraryBase(win32::programFolder().c_str());
    const std::filesystem::path users = std::filesystem::path(win32::userDataFolder()) / "Symbols";
    // Deletes the folder with all its contents, so its existence at the end proves that the dialog
    // made it. A folder that isn't there is no error.
    std::filesystem::remove_all(users);
    CGraphLibDlg dialog(&project, &panel);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CFileListTree* tree = DialogOf(pilot).GetLibraryTree();
        std::vector<std::string> roots;
        // Both libraries are top-level items, so the walk goes along siblings and not into
        // children. The comparison below also fixes their order.
        for (HTREEITEM root = tree->GetRootItem(); root != nullptr; root = tree->GetNextSiblingItem(root)) {
            CString path;
            tree->GetItemPath(root, path);
            roots.push_back(path.GetString());
        }
        EXPECT_EQ(roots, (std::vector<std::string>{win32::programFolder() + "/Symbols", users.string()}));
        EXPECT_EQ(tree->GetSelectedItem(), tree->GetRootItem());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(std::filesystem::is_directory(users));
}

}  // namespace

// Every pop-up the dialog opens shows the tool bar's picture beside each
// command the tool bar has: all items of "Tree Context", "Folder Context" and
// "Image Context".
TEST_F(GraphLibDialogTest, ItsPopUpsShowTheToolBarsPictures) {
    CGraphLibDlg dialog(&project, &panel);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const SECMenuImages* images = DialogOf(pilot).GetMenuImages();
        ASSERT_NE(images, nullptr);
        for (UINT menuId : {UINT(IDR_GRAPHLIB_TREE_MENU), UINT(IDR_GRAPHLIB_IMAGE_MENU)}) {
            const LPCSTR name = MAKEINTRESOURCE(menuId);
            // Loaded fresh from the resource, so any picture found later was put there by the
            // dialog. The pop-ups belong to this menu and go when it is destroyed.
            const HMENU bar = ::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name);
            ASSERT_NE(bar, nullptr) << menuId;
            for (int index = 0; index < ::GetMenuItemCount(bar); ++index) {
                // The pop-up is not really opened, which would wait for the user; the message sent
                // next is the one Windows sends just before showing it, and that is when the
                // dialog adds the pictures.
                const HMENU popup = ::GetSubMenu(bar, index);
                ::SendMessage(pilot.dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, FALSE));
                for (int position = 0; position < ::GetMenuItemCount(popup); ++position) {
                    const UINT command = ::GetMenuItemID(popup, position);
                    // Needed beside the equality below, which would also hold if the item and the
                    // image list both had no picture.
                    EXPECT_NE(ItemBitmap(popup, position), nullptr) << menuId << " " << command;
                    EXPECT_EQ(ItemBitmap(popup, position), images->ImageOf(command)) << menuId << " " << command;
                }
            }
            ::DestroyMenu(bar);
        }
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

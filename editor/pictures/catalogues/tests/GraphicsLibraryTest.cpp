// The graphics-library window: the drag record beside a dragged bitmap,
// pastes, picture-file imports and exports.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "CatalogueTestSupport.h"
#include "ModelTestSupport.h"
#include "catalogues/CGraphLibCatMgr.h"
#include "catalogues/CGraphLibCatWnd.h"
#include "afxui/Controls.h"
#include "mcat/CCatManager.h"
#include "imaging/ImageFile.h"
#include "sBITMAPENTRY.h"
#include "testsupport/FileDialogAnswer.h"
#include "testsupport/TempFolder.h"
#include "win32/clipformat.h"
#include "win32ui/droptarget.h"
#include "win32ui/testing.h"

namespace {

using cattest::folderOf;

// Each test runs a catalogue manager over a temporary folder that holds one empty catalogue,
// symbols.pca. Dialogs, message boxes and drags are answered by test doubles, so nothing waits for
// a user. The member order matters: project is built from model.document, so model has to come
// before it, and destruction runs the other way round.
class GraphicsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue file has to be on disk before LoadCatalogueFolder reads the folder.
        cattest::writeCatalogue(folder.path() / "symbols.pca", 0);
        manager.SetAttributes(WorkspaceCatAttributes());
        ASSERT_TRUE(manager.Create("", WS_VISIBLE, CRect(0, 0, 240, 300), nullptr, 28611));
        manager.LoadCatalogueFolder(folderOf(folder.path()).c_str());
    }
    // The window is destroyed here, while the members it may use still live. The name block is
    // freed only if a test left one, so a test that frees it itself has to set names back to 0.
    void TearDown() override {
        manager.DestroyWindow();
        if (names) GlobalFree(names);
    }
    // The cast gives null if the manager's window is of another class; the tests use the result
    // unchecked.
    CGraphLibCatWnd* window() { return dynamic_cast<CGraphLibCatWnd*>(manager.GetCatWnd()); }
    CCatalogue* catalogue() { return manager.GetActiveCatalogue(); }
    // The open project lists bitmaps of these names.
    void projectBitmaps(const std::vector<std::string>& list) {
        // GHND zeroes the block, so the fields other than the name stay zero. The old handle is
        // overwritten, so an earlier list has to be freed before the next call. strncpy copies at
        // most 8 characters and adds no terminator to a name of exactly 8, such as PICTURE1.
        names = GlobalAlloc(GHND, sizeof(sBITMAPENTRY) * list.size());
        auto entries = win32::resolve(names, sizeof(sBITMAPENTRY) * list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            std::strncpy(reinterpret_cast<sBITMAPENTRY*>(entries.data())[i].name, list[i].c_str(), 8);
        // The project's table and names refer to the same block, so whoever frees it has to clear
        // both.
        project->Project().bitmapTable.bitmapCount = static_cast<WORD>(list.size());
        project->Project().bitmapTable.bitmaps = names;
    }
    // Adds a bitmap object with the label; its index.
    int addPicture(const char* label) {
        // The paste goes in at the current size, that is at the end, which is why the new object's
        // index is the size less 1. The check is an EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        COleDataObject data = cattest::dataWith(CF_DIB, cattest::solidDib(12, 6, 0x0000FF));
        EXPECT_TRUE(window()->DoPasteItem(&data, catalogue()->GetSize()));
        const int index = catalogue()->GetSize() - 1;
        catalogue()->GetAt(index)->SetLabel(label);
        return index;
    }
    // What a drag of the object offers, as the layer's drag hands it over.
    win32::ui::DragRequest dragOf(int index) {
        // The presenter takes the place of the real drag loop: it copies the request and reports a
        // copy as the drop effect. It refers to a local variable, so the previous presenter has to
        // be put back before the function returns.
        win32::ui::DragRequest offered;
        const auto previous = win32::ui::setDragPresenter([&](const win32::ui::DragRequest& request) {
            offered = request;
            return static_cast<DWORD>(DROPEFFECT_COPY);
        });
        EXPECT_EQ(window()->DragItem(index), static_cast<DWORD>(DROPEFFECT_COPY));
        win32::ui::setDragPresenter(previous);
        return offered;
    }

    ModelEnvironment model;
    std::unique_ptr<TestImage> project = std::make_unique<TestImage>(model.document);
    HGLOBAL names = 0;
    testsupport::TempFolder folder;
    testsupport::FileDialogAnswer answer;
    win32::MessageBoxSink boxes;
    CGraphLibCatMgr manager;
};

// The offered name has at most 8 characters. The label PICTURE12 has 9 and is cut to PICTURE1; if
// the project already holds that name, the first six characters stay and _A follows, giving
// PICTUR_A.
TEST_F(GraphicsLibraryTest, ADraggedBitmapCarriesItsNameUniqueInTheProject) {
    const int index = addPicture("PICTURE12");
    const struct {
        const char* name;
        std::vector<std::string> projectNames;
        const char* offered;
    } cases[] = {
        {"name free", {"LAMP"}, "PICTURE1"},
        {"name taken", {"LAMP", "PICTURE1"}, "PICTUR_A"},
    };
    for (const auto& test : cases) {
        projectBitmaps(test.projectNames);
        const auto drag = dragOf(index);
        ASSERT_EQ(drag.formats.count(CF_DIB), 1u) << test.name;
        // The bitmap offered is byte for byte the one the catalogue stores; only the record beside
        // it depends on the project.
        EXPECT_EQ(drag.formats.at(CF_DIB), *catalogue()->GetAt(index)->GetData(CF_DIB));
        const auto record = drag.formats.find(RegisterClipboardFormat("PavDibInfo"));
        ASSERT_NE(record, drag.formats.end()) << test.name;
        // The record is 300 bytes long. Bytes 0 to 259 are zero, the name starts at 260 as a
        // zero-terminated string, and the 8 bytes from 292 on are zero again.
        ASSERT_EQ(record->second.size(), 300u);
        EXPECT_STREQ(reinterpret_cast<const char*>(record->second.data() + 260), test.offered) << test.name;
        // The path, the settings and the flags stay zero.
        EXPECT_EQ(std::count(record->second.begin(), record->second.begin() + 260, 0), 260);
        EXPECT_EQ(std::count(record->second.begin() + 292, record->second.end(), 0), 8);
        // The block goes before the next case allocates its own. names is set to 0 so that
        // TearDown does not free it a second time, and the table is emptied so that the project
        // keeps no handle to freed memory.
        GlobalFree(names);
        names = 0;
        project->Project().bitmapTable = {};
    }
    // Without a project the name is empty.
    project.reset();
    // The object still has its label PICTURE12, yet all 300 bytes are zero. The record itself is
    // still offered: at() would throw if the format were missing.
    const auto drag = dragOf(index);
    const auto& record = drag.formats.at(RegisterClipboardFormat("PavDibInfo"));
    EXPECT_EQ(std::count(record.begin(), record.end(), 0), 300);
}

// Both refusals leave the catalogue empty: one object has the wrong format, the other the right
// format but only 3 bytes, fewer than a bitmap header needs.
TEST_F(GraphicsLibraryTest, OnlyADeviceIndependentBitmapIsPasted) {
    COleDataObject ddb = cattest::dataWith(CF_BITMAP, {});
    EXPECT_FALSE(window()->DoPasteItem(&ddb, 0));
    COleDataObject broken = cattest::dataWith(CF_DIB, {1, 2, 3});
    EXPECT_FALSE(window()->DoPasteItem(&broken, 0));
    EXPECT_EQ(catalogue()->GetSize(), 0);
    const int index = addPicture("Bitmap");
    EXPECT_STREQ(catalogue()->GetAt(index)->GetLabel().GetString(), "Bitmap");
    EXPECT_EQ(catalogue()->GetAt(index)->GetIconSize(), 50);
    // A drop reaches the window through the paste query.
    COleDataObject dropped = cattest::dataWith(CF_DIB, cattest::solidDib(5, 5, 0x00FF00));
    // The drop adds a second object and selects it at index 1, behind the pasted one.
    EXPECT_TRUE(window()->OnDrop(&dropped, DROPEFFECT_COPY, CPoint(5, 5)));
    EXPECT_EQ(catalogue()->GetSize(), 2);
    EXPECT_EQ(window()->GetSelected(), 1);
    // A locked catalogue takes nothing from a drop.
    catalogue()->m_bLocked = TRUE;
    // The refusal already shows while dragging: the effect is none, so the user sees it before
    // letting go.
    EXPECT_EQ(window()->OnDragOver(&dropped, 0, CPoint(5, 5)), static_cast<DWORD>(DROPEFFECT_NONE));
}

// The import dialog takes several files; each becomes an entry named by its
// file, in the order chosen, and one that cannot be read is reported and
// left out while the others come in.
TEST_F(GraphicsLibraryTest, SeveralChosenPictureFilesComeInOneByOne) {
    // One source image serves for both readable files, since only the names and the order are
    // checked.
    imaging::Picture picture;
    picture.image = QImage(6, 4, QImage::Format_RGB32);
    picture.image.fill(0x112233);
    picture.bits = 24;
    std::vector<std::string> chosen;
    // The unreadable file stands between the two good ones, so Tank coming in shows that the loop
    // goes on after a failure. It has a picture's extension but holds plain text, so it is its
    // content that fails.
    for (const char* name : {"Pump.png", "Broken.png", "Tank.png"}) {
        const auto file = folder.path() / name;
        if (std::string(name) == "Broken.png") folder.write(name, "not a picture");
        else ASSERT_TRUE(picture.image.save(QString::fromStdString(file.string())));
        chosen.push_back(file.string());
    }
    // Starting from 0 makes the multi-select check fail if the dialog is never presented.
    DWORD flags = 0;
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        flags = dialog.m_dwFlags;
        dialog.SetChosenPaths(chosen);
        return IDOK;
    });
    // Import returns TRUE although one of the three files was refused; the message box is what
    // reports the failure.
    EXPECT_TRUE(window()->Import());
    AfxSetFileDialogPresenter(previous);
    EXPECT_NE(flags & OFN_ALLOWMULTISELECT, 0u);
    // An ASSERT, because the next lines index both entries. The labels are the file names without
    // their extension.
    ASSERT_EQ(catalogue()->GetSize(), 2);
    EXPECT_STREQ(catalogue()->GetAt(0)->GetLabel().GetString(), "Pump");
    EXPECT_STREQ(catalogue()->GetAt(1)->GetLabel().GetString(), "Tank");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
}

TEST_F(GraphicsLibraryTest, PictureFilesComeInNamedByTheirFileAndGoOutAsBitmapFiles) {
    imaging::Picture picture;
    picture.image = QImage(16, 8, QImage::Format_RGB32);
    picture.image.fill(0x336699);
    picture.bits = 24;
    const auto file = folder.path() / "Valve.png";
    ASSERT_TRUE(picture.image.save(QString::fromStdString(file.string())));
    // The same answer serves the open and the save dialog, so it has to be set before each command
    // that needs another path.
    answer.answer = file.string();
    EXPECT_TRUE(window()->Import());
    ASSERT_EQ(catalogue()->GetSize(), 1);
    EXPECT_STREQ(catalogue()->GetAt(0)->GetLabel().GetString(), "Valve");
    // A file the imaging kit cannot read is reported and left out.
    answer.answer = folder.write("notes.png", "not a picture").string();
    // The result is TRUE even when the only chosen file is refused, so it does not tell whether an
    // entry was added.
    EXPECT_TRUE(window()->Import());
    EXPECT_EQ(catalogue()->GetSize(), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
    // The export is a bitmap file another reader opens; never over a file.
    window()->SelectItem(0);
    // out.bmp does not exist yet, so the first export creates it. The second export gets the same
    // answer and meets its own file.
    answer.answer = (folder.path() / "out.bmp").string();
    EXPECT_TRUE(window()->Export());
    imaging::FileInfo info;
    // The size is read back from the file, not from the catalogue, and has to be the 16 by 8 of
    // the imported picture.
    ASSERT_TRUE(imaging::readFileInfo(answer.answer, info));
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 8);
    // The list still holds the message of the refused import; without clearing it the count below
    // would be 2.
    boxes.clear();
    EXPECT_FALSE(window()->Export());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not overwrite");
}

}  // namespace

namespace {

TEST_F(GraphicsLibraryTest, ARenamedObjectIsStoredAndALockedCatalogueRefusesChanges) {
    const int index = addPicture("Bitmap");
    // The rename and delete commands work on the selected object, so it is selected before their
    // state is asked.
    window()->SelectItem(index);
    CCmdUI rename;
    window()->UpdateUI(ID_CAT_RENAME, &rename);
    EXPECT_TRUE(rename.m_bEnabled);
    ASSERT_TRUE(window()->BeginLabelEdit());
    window()->GetLabelEdit()->SetWindowText("Tank");
    EXPECT_TRUE(window()->EndLabelEdit(TRUE));
    // A second catalogue object reads the file from disk. The label was Bitmap before the edit, so
    // finding Tank there proves that ending the edit stored it.
    CCatalogue reread;
    ASSERT_TRUE(reread.Open((folder.path() / "symbols.pca").string().c_str()));
    EXPECT_STREQ(reread.GetAt(index)->GetLabel().GetString(), "Tank");

    // The library's paste query: 1 while the catalogue may change, 0 once locked.
    CCatPasteQuery query;
    window()->UpdateUI(ID_CAT_PASTE, &query);
    EXPECT_EQ(query.m_nIndex, 1u);
    catalogue()->m_bLocked = TRUE;
    // A fresh query is used so that the 1 from the first one cannot carry over.
    CCatPasteQuery locked;
    window()->UpdateUI(ID_CAT_PASTE, &locked);
    EXPECT_EQ(locked.m_nIndex, 0u);
    EXPECT_FALSE(window()->BeginLabelEdit());
    CCmdUI remove;
    window()->UpdateUI(ID_CAT_DELETE, &remove);
    EXPECT_FALSE(remove.m_bEnabled);
    COleDataObject picture = cattest::dataWith(CF_DIB, cattest::solidDib(4, 4, 0xFF0000));
    // The result is not checked; what counts is that the size below is still 1.
    window()->DoPasteItem(&picture, 0);
    EXPECT_EQ(catalogue()->GetSize(), 1);
}

}  // namespace

namespace {

TEST_F(GraphicsLibraryTest, TheIconEditorGivesTheObjectItsEditedIcon) {
    const int index = addPicture("Bitmap");
    CCatalogueOb* object = catalogue()->GetAt(index);
    // A pasted object starts without an icon mask, which makes the check after Cancel meaningful.
    ASSERT_TRUE(object->GetIconMask().empty());
    // The script has to be set before EditIcon, because the modal dialog runs inside that call.
    // Each script serves one dialog, so the OK run sets its own.
    win32::scriptNextDialog([](win32::DialogPilot& editor) { editor.press(IDCANCEL); });
    EXPECT_FALSE(manager.EditIcon(catalogue(), index, 0));
    EXPECT_TRUE(object->GetIconMask().empty());
    win32::scriptNextDialog([](win32::DialogPilot& editor) { editor.press(IDOK); });
    ASSERT_TRUE(manager.EditIcon(catalogue(), index, 0));
    // A pasted object has an icon size of 50, so 12 shows that the edited icon replaced the first
    // one.
    EXPECT_EQ(object->GetIconSize(), 12);
    EXPECT_FALSE(object->GetIconImage().empty());
    // Index 5 lies beyond the single object, and the call returns FALSE with no dialog scripted
    // for it.
    EXPECT_FALSE(manager.EditIcon(catalogue(), 5, 0));
}

}  // namespace

namespace {

// The window's menu on a right click offers the catalogue commands as they
// apply; Delete takes the object out of the stored catalogue.
TEST_F(GraphicsLibraryTest, TheMenuOfAnObjectDeletesIt) {
    const int index = addPicture("Bitmap");
    // The middle of the cell is used so that the click surely hits the object.
    const RECT cell = window()->GetItemRect(index);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    win32::PopupMenuSink menus;
    // The choice is queued first, because the menu opens and is answered inside SendMessage.
    menus.queueChoice(ID_CAT_DELETE);
    window()->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    POINT screen{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    // WM_RBUTTONDOWN takes client coordinates but WM_CONTEXTMENU takes screen coordinates, so the
    // same point is converted.
    window()->ClientToScreen(&screen);
    window()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window()->m_hWnd), MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(menus.shown().size(), 1u);
    // An item that is not in the menu counts as disabled, so each check below also proves that the
    // command is offered.
    auto enabled = [&](UINT id) {
        for (const auto& item : menus.shown()[0].items)
            if (item.id == id) return item.enabled;
        return false;
    };
    EXPECT_TRUE(enabled(ID_CAT_DELETE));
    EXPECT_TRUE(enabled(ID_CAT_RENAME));
    EXPECT_TRUE(enabled(ID_CAT_EXPORT));
    EXPECT_TRUE(enabled(ID_CAT_NEW));
    // The sink recorded the items as the menu opened; by now Delete has run and the catalogue is
    // empty.
    EXPECT_EQ(catalogue()->GetSize(), 0);
    CCatalogue reread;
    ASSERT_TRUE(reread.Open((folder.path() / "symbols.pca").string().c_str()));
    EXPECT_EQ(reread.GetSize(), 0);
}


// A catalogue that cannot be stored keeps nothing of a paste or an import, and
// the user is told so once per command, however many objects it brought.
TEST_F(GraphicsLibraryTest, ARefusedStoreIsUndoneAndToldOnce) {
    const auto file = folder.path() / "symbols.pca";
    // The text is kept before any command runs, so that the last check can compare the stored file
    // with it.
    const std::string before = cattest::fileText(file);
    // Its data folder cannot be made: a file holds the name.
    std::filesystem::remove_all(folder.path() / "symbols");
    folder.write("symbols", "in the way");
    COleDataObject data = cattest::dataWith(CF_DIB, cattest::solidDib(12, 6, 0x0000FF));
    EXPECT_FALSE(window()->DoPasteItem(&data, 0));
    EXPECT_EQ(catalogue()->GetSize(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The message has to name the catalogue file; the rest of its wording is left open.
    EXPECT_NE(boxes.shown()[0].text.find("symbols.pca"), std::string::npos) << boxes.shown()[0].text;

    boxes.clear();
    imaging::Picture picture;
    picture.image = QImage(6, 4, QImage::Format_RGB32);
    picture.image.fill(0x112233);
    picture.bits = 24;
    std::vector<std::string> chosen;
    // Both pictures are readable, so a refusal can only come from storing them. Two files but a
    // single message show that the report is made per command, not per object.
    for (const char* name : {"Pump.png", "Tank.png"}) {
        chosen.push_back((folder.path() / name).string());
        ASSERT_TRUE(picture.image.save(QString::fromStdString(chosen.back())));
    }
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        dialog.SetChosenPaths(chosen);
        return IDOK;
    });
    window()->Import();
    AfxSetFileDialogPresenter(previous);
    EXPECT_EQ(catalogue()->GetSize(), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(cattest::fileText(file), before) << "the stored catalogue changed";
}

}  // namespace

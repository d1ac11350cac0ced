// The file list tree: file-drop blocks, copying and moving with the tree
// kept in step, drops and the drag-hover timer, renaming, pasting from the
// clipboard, the new-folder dialog and the notifications to the parent. All
// folders live in a temporary documents folder; timers are fired by hand.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "imaging/Dib.h"
#include "mec/CFileFilterCombo.h"
#include "mec/CFileListTree.h"
#include "mec/FileListIds.h"
#include "mec/PavDibInfo.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/testing.h"

namespace fs = std::filesystem;

namespace {

// Hears the tree's notifications; answers a right click with 42.
class Host : public CWnd {
public:
    // The text field depends on the code: a path for a selection or a drag, the entry's data in
    // decimal for a combo change, and "0" for a right click.
    struct Heard {
        UINT code;
        std::string path;
    };
    std::vector<Heard> heard;

protected:
    // The code decides which larger structure starts at the header, so it is tested before the
    // cast; reading a path from another notice would read past its end. Selections and drags leave
    // the result alone, while the second group also sets it to 42.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == FLTN_FILESELECTED || header->code == FLTN_BEGINDRAG) {
            heard.push_back({header->code, reinterpret_cast<const NMFILELISTTREE*>(header)->path});
            return TRUE;
        }
        if (header->code == FLTN_RCLICK || header->code == FFCN_SELCHANGE) {
            heard.push_back({header->code, std::to_string(header->code == FFCN_SELCHANGE
                                                              ? reinterpret_cast<const NMFILTERCOMBO*>(header)->data
                                                              : 0)});
            *result = 42;
            return TRUE;
        }
        // Whatever is not one of the four recorded codes goes to the base class, which reflects it
        // to the child window that sent it. That is how the tree gets the notices the tests send
        // to the host.
        return CWnd::OnNotify(wParam, lParam, result);
    }
};

// Copies exactly GlobalSize bytes, so comparing with an expected vector also catches a block that
// is too long.
std::vector<BYTE> bytesOf(HGLOBAL block) {
    const std::size_t size = GlobalSize(block);
    const auto span = win32::resolve(block, size);
    return std::vector<BYTE>(span.begin(), span.begin() + static_cast<std::ptrdiff_t>(size));
}

TEST(FileDropBlockTest, CacheDataOffersTheListBehindATwentyByteHeader) {
    COleDataSource source;
    ASSERT_TRUE(CFileListTree::CacheData(source, JoinFileList({"/a/b.bmp", "/c.bmp"})));
    const std::vector<BYTE> block = bytesOf(source.GetGlobalData(CF_HDROP));
    // The first four bytes are the list's offset, 20 in little-endian order; the drop point and
    // the two flags stay zero. With 9 and 7 bytes for the terminated paths and one closing NUL,
    // the whole block is 20 + 9 + 7 + 1 = 37 bytes.
    std::vector<BYTE> expected = {0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const char* text : {"/a/b.bmp", "/c.bmp"}) expected.insert(expected.end(), text, text + std::strlen(text) + 1);
    expected.push_back(0);
    EXPECT_EQ(block, expected);
}

TEST(FileDropBlockTest, MalformedBlocksHoldNoFiles) {
    // Puts the list straight behind the 20 header bytes whatever offset the header claims, so a
    // case can make the two disagree.
    const auto block = [](DWORD offset, bool wide, const std::string& list) {
        std::vector<BYTE> bytes(sizeof(DROPFILES), 0);
        DROPFILES header{offset, 0, 0, FALSE, wide ? TRUE : FALSE};
        std::memcpy(bytes.data(), &header, sizeof header);
        bytes.insert(bytes.end(), list.begin(), list.end());
        return bytes;
    };
    struct Case { const char* what; std::vector<BYTE> bytes; bool good; };
    // The explicit length of 7 is needed because a string built from the literal alone would stop
    // at the first NUL and hold just "/a".
    const std::string good("/a\0/b\0\0", 7);
    const std::vector<Case> cases = {
        {"a good block", block(20, false, good), true},
        {"an empty list", block(20, false, std::string("\0\0", 2)), true},
        {"the offset past the end", block(400, false, good), false},
        {"the offset inside the header", block(4, false, good), false},
        {"no final NUL", block(20, false, std::string("/a\0/b", 5)), false},
        {"a path running past the block", block(20, false, "/abc"), false},
        {"wide characters", block(20, true, good), false},
        {"shorter than the header", std::vector<BYTE>(10, 0), false},
    };
    for (const Case& c : cases) {
        const auto paths = win32::ui::readDropFiles(c.bytes.data(), c.bytes.size());
        // An empty list is well formed and yields an optional holding no paths; a malformed block
        // yields no optional at all. Testing has_value keeps the two apart.
        EXPECT_EQ(paths.has_value(), c.good) << c.what;
    }
    const std::vector<BYTE> bytes = block(20, false, good);
    EXPECT_EQ(*win32::ui::readDropFiles(bytes.data(), bytes.size()), (std::vector<std::string>{"/a", "/b"}));
}

class FileListTreeTest : public ::testing::Test {
protected:
    // The order matters: the documents variable must be set before LoadTree reads the folder, and
    // timers must be manual before the tree can start one. The tree also needs the host window as
    // its parent.
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; remove_all clears what an earlier run with the same id may have left.
        documents = fs::temp_directory_path() / ("filelisttree-" + std::to_string(::getpid()));
        fs::remove_all(documents);
        for (const char* folder : {"src", "dst", "closed/inner"}) fs::create_directories(documents / folder);
        // Each file contains its own relative path, so a test can tell by the text which file
        // ended up under a name.
        for (const char* file : {"src/a.bmp", "src/b.bmp", "dst/c.bmp"}) std::ofstream(documents / file) << file;
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        win32::setManualTimers(true);
        ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0));
        ASSERT_TRUE(tree.CreateEx(WS_EX_ACCEPTFILES, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 400, 600), &host, 5));
        tree.LoadTree();
        // The pattern is in capitals while the files end in ".bmp"; the tests find them in the
        // tree, so the filter ignores case.
        tree.SetFilterExt("*.BMP");
        // Opening src and dst puts their files into the tree, where item() can find them. The
        // folder "closed" stays shut for the tests about collapsed folders.
        for (const char* folder : {"src", "dst"}) tree.Expand(item(folder), TVE_EXPAND);
    }
    void TearDown() override {
        // Destroying the host also destroys the tree, its child window, before manual timers are
        // switched off and the folder is deleted.
        host.DestroyWindow();
        win32::setManualTimers(false);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(documents);
    }

    // The item of a path below the documents folder, "" for the folder.
    HTREEITEM item(const std::string& relative) {
        // Goes down one level per path part and never expands anything, so a file in a folder not
        // yet filled gives null. Null thus means "not shown in the tree", whatever the disk holds.
        HTREEITEM at = tree.GetRootItem();
        std::size_t start = 0;
        while (at != nullptr && start < relative.size()) {
            const std::size_t slash = relative.find('/', start);
            // For "dst/c.bmp" the slash is at 3, so the first part is "dst" and start becomes 4.
            // The second search finds no slash, takes "c.bmp" and sets start to the full length 9,
            // which ends the loop.
            const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            HTREEITEM child = tree.GetChildItem(at);
            while (child != nullptr && tree.GetItemText(child) != part.c_str()) child = tree.GetNextSiblingItem(child);
            // When no sibling matches, this stores null, and the loop ends with that as the
            // result.
            at = child;
            start = slash == std::string::npos ? relative.size() : slash + 1;
        }
        return at;
    }
    CPoint centreOf(HTREEITEM of) {
        CRect rect;
        // TRUE asks for the rectangle of the text alone, so the centre lies on the label and not
        // on the expand button or the blank rest of the row.
        EXPECT_TRUE(tree.GetItemRect(of, &rect, TRUE));
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    bool expanded(HTREEITEM of) { return (tree.GetItemState(of, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
    std::string path(const char* relative) { return (documents / relative).string(); }

    // Reflected to the tree as the tree view would send it.
    LRESULT notifyFromTree(NMHDR& header) {
        // The handle and the id 5 must match the tree created in SetUp, for the base class uses
        // them to find the child to reflect to. SendMessage returns the notice's result, so
        // callers can read the tree's answer.
        header.hwndFrom = tree.m_hWnd;
        header.idFrom = 5;
        return ::SendMessage(host.m_hWnd, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    }
    // Tells the tree just which item is dragged. The files themselves arrive later, with drop().
    void beginDrag(HTREEITEM of) {
        NMTREEVIEW notice{};
        notice.hdr.code = TVN_BEGINDRAG;
        notice.itemNew.hItem = of;
        notifyFromTree(notice.hdr);
    }
    // The point travels inside the block in the tree's client coordinates; the tree has to work
    // out the target folder from it.
    void drop(const std::vector<std::string>& files, POINT at) {
        ::SendMessage(tree.m_hWnd, WM_DROPFILES, static_cast<WPARAM>(win32::ui::makeDropFilesBlock(files, at)), 0);
    }
    LRESULT endLabelEdit(HTREEITEM of, const char* text) {
        // The notice wants a writable string, hence the copy. It may live on the stack because
        // SendMessage returns only after the notice has been handled.
        std::string buffer = text;
        NMTVDISPINFO notice{};
        notice.hdr.code = TVN_ENDLABELEDIT;
        notice.item.hItem = of;
        notice.item.pszText = buffer.data();
        return notifyFromTree(notice.hdr);
    }

    fs::path documents;
    Host host;
    CFileListTree tree;
};

TEST_F(FileListTreeTest, VerifyCopiedFilesCountsOnlyFilesThatArrived) {
    std::string arrived;
    // Neither source exists, which shows that the sources are not looked at: the file name of each
    // is sought in the target folder. There c.bmp is found and missing.bmp is not, and the list
    // handed back holds target paths.
    const std::string list = JoinFileList({"/elsewhere/c.bmp", "/elsewhere/missing.bmp"});
    EXPECT_EQ(CFileListTree::VerifyCopiedFiles(path("dst").c_str(), list, arrived), 1);
    EXPECT_EQ(SplitFileList(arrived), std::vector<std::string>{path("dst/c.bmp")});
}

TEST_F(FileListTreeTest, DroppingOnTheDraggedFilesOwnFolderDoesNothing) {
    beginDrag(item("src/a.bmp"));
    ASSERT_TRUE(tree.IsDragging());
    // The target src already holds a.bmp, so a move would put the file onto itself. The drag must
    // still end, or the tree would go on treating later drops as its own.
    drop({path("src/a.bmp")}, centreOf(item("src")));
    EXPECT_TRUE(fs::exists(path("src/a.bmp")));
    EXPECT_NE(item("src/a.bmp"), nullptr);
    EXPECT_FALSE(tree.IsDragging());
}

TEST_F(FileListTreeTest, DroppingOnAFileMovesIntoItsFolder) {
    beginDrag(item("src/a.bmp"));
    // The point lies on a file, so the target is the folder that holds it. No control key was
    // reported, and the files are therefore moved.
    drop({path("src/a.bmp")}, centreOf(item("dst/c.bmp")));
    EXPECT_FALSE(fs::exists(path("src/a.bmp")));
    EXPECT_TRUE(fs::exists(path("dst/a.bmp")));
    EXPECT_EQ(item("src/a.bmp"), nullptr) << "the moved source leaves the tree";
    EXPECT_NE(item("dst/a.bmp"), nullptr) << "an open folder shows the arrival at once";
}

TEST_F(FileListTreeTest, CopyingWithControlKeepsTheSource) {
    COleDataObject files({path("src/a.bmp")});
    beginDrag(item("src/a.bmp"));
    // The key state is given here and not in the drop message, so the tree has to remember the
    // copy choice until the drop arrives.
    EXPECT_EQ(tree.OnDragEnter(&files, MK_CONTROL, centreOf(item("dst"))), DWORD(DROPEFFECT_COPY));
    drop({path("src/a.bmp")}, centreOf(item("dst")));
    EXPECT_TRUE(fs::exists(path("src/a.bmp")));
    EXPECT_TRUE(fs::exists(path("dst/a.bmp")));
    EXPECT_NE(item("src/a.bmp"), nullptr);
    EXPECT_FALSE(win32::isTimerActive(tree.m_hWnd, FLT_DRAG_TIMER)) << "the drop stops the hover timer";
}

TEST_F(FileListTreeTest, MovingIntoACollapsedFolderRefillsItWhenOpened) {
    const HTREEITEM closed = item("closed");
    // Opening and closing once makes the tree fill the folder before the move. Its entries are
    // then out of date, and the next opening has to read the disk again for b.bmp to appear.
    tree.Expand(closed, TVE_EXPAND);
    tree.Expand(closed, TVE_COLLAPSE);
    beginDrag(item("src/b.bmp"));
    drop({path("src/b.bmp")}, centreOf(closed));
    EXPECT_TRUE(fs::exists(path("closed/b.bmp")));
    EXPECT_FALSE(expanded(closed));
    tree.Expand(closed, TVE_EXPAND);
    EXPECT_NE(item("closed/b.bmp"), nullptr);
}

TEST_F(FileListTreeTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    std::ofstream(path("dst/a.bmp")) << "old";
    // Takes the place of the user: message boxes are recorded, and each queued answer serves one
    // of them.
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDNO);
    // Answering No is not a failure: the call still returns TRUE, and the old text shows that the
    // file was left alone.
    EXPECT_TRUE(tree.CopyFileItems(JoinFileList({path("src/a.bmp")}), item("dst")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    std::ifstream kept(path("dst/a.bmp"));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "old");
    boxes.queueAnswer(IDYES);
    EXPECT_TRUE(tree.CopyFileItems(JoinFileList({path("src/a.bmp")}), item("dst")));
    std::ifstream replaced(path("dst/a.bmp"));
    replaced >> text;
    // The text is the one SetUp wrote into the source, so the contents were replaced and not just
    // the name kept.
    EXPECT_EQ(text, "src/a.bmp");
}

TEST_F(FileListTreeTest, AFolderNeverMovesIntoItself) {
    // The target lies below the folder being moved, so the move would put a directory inside its
    // own subtree. It must be refused before anything on disk changes.
    EXPECT_FALSE(tree.MoveFileItems(JoinFileList({path("closed")}), {}, item("closed/inner")));
    EXPECT_TRUE(fs::is_directory(path("closed/inner")));
    EXPECT_FALSE(fs::exists(path("closed/inner/closed")));
}

TEST_F(FileListTreeTest, RenamingAnOpenFolderRereadsItsEntries) {
    const HTREEITEM folder = item("src");
    EXPECT_EQ(endLabelEdit(folder, "moved"), TRUE);
    ASSERT_TRUE(fs::exists(path("moved/a.bmp")));
    CString inside;
    ASSERT_TRUE(tree.GetItemPath(tree.GetChildItem(folder), inside));
    // Position 0 means the child's path starts with the new folder name. Entries read before the
    // renaming would still point into src, where nothing is left.
    EXPECT_EQ(inside.Find(path("moved/").c_str()), 0) << inside;
}

TEST_F(FileListTreeTest, DragFeedbackAndHoverOpenACollapsedFolderOnTheSeventhTick) {
    COleDataObject nothing;
    COleDataObject files({path("src/a.bmp")});
    const HTREEITEM closed = item("closed");
    const CPoint over = centreOf(closed);
    EXPECT_EQ(tree.OnDragEnter(&nothing, 0, over), DWORD(DROPEFFECT_NONE)) << "no file list, no drop";
    // With a file list and no control key the effect is a move, and the folder under the pointer
    // gets the drop highlight.
    EXPECT_EQ(tree.OnDragOver(&files, 0, over), DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_DROPHILITE), closed);
    ASSERT_TRUE(win32::isTimerActive(tree.m_hWnd, FLT_DRAG_TIMER));
    EXPECT_EQ(win32::timerInterval(tree.m_hWnd, FLT_DRAG_TIMER), 100u);
    // The check comes before each tick, so the folder must still be shut after six of them and
    // open on the seventh. At 100 ms a tick that is 700 ms of hovering.
    for (int tick = 1; tick <= 7; ++tick) {
        EXPECT_FALSE(expanded(closed)) << "before tick " << tick;
        win32::fireTimer(tree.m_hWnd, FLT_DRAG_TIMER);
        win32::DialogPilot::settle();
    }
    EXPECT_TRUE(expanded(closed));
    // Leaving clears the highlight; the timer is checked only after the button-up message that
    // follows.
    tree.OnDragLeave();
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_DROPHILITE), nullptr);
    ::SendMessage(tree.m_hWnd, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(win32::isTimerActive(tree.m_hWnd, FLT_DRAG_TIMER)) << "releasing the button stops the timer";
}

TEST_F(FileListTreeTest, RenamingTakesOnlyAPlainNewName) {
    const HTREEITEM file = item("src/a.bmp");
    // These are an empty name, the unchanged name, both kinds of path separator and the two dot
    // names. FALSE as the result tells the tree view to keep the old label.
    for (const char* refused : {"", "a.bmp", "x/y.bmp", "x\\y.bmp", ".", ".."}) {
        EXPECT_EQ(endLabelEdit(file, refused), FALSE) << refused;
        EXPECT_TRUE(fs::exists(path("src/a.bmp"))) << refused;
    }
    EXPECT_FALSE(fs::exists(path("x")));
    EXPECT_EQ(endLabelEdit(file, "renamed.bmp"), TRUE);
    EXPECT_TRUE(fs::exists(path("src/renamed.bmp")));
    CString now;
    ASSERT_TRUE(tree.GetItemPath(file, now));
    EXPECT_STREQ(now, path("src/renamed.bmp").c_str()) << "the item follows its file";
    // The item stands for renamed.bmp by now, and b.bmp still lies beside it, so accepting the
    // name would overwrite that file.
    EXPECT_EQ(endLabelEdit(file, "b.bmp"), FALSE) << "another file's name is never taken";
    EXPECT_TRUE(fs::exists(path("src/b.bmp")));
}

class ClipboardPaste : public FileListTreeTest {
protected:
    // Replaces the whole clipboard with a small picture and, on request, the record that names it.
    // Emptying first matters, since a record left from an earlier call would otherwise go with the
    // new picture.
    void put(bool withRecord, const char* name) {
        ASSERT_TRUE(OpenClipboard(host.m_hWnd));
        EmptyClipboard();
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_NE(SetClipboardData(CF_DIB, imaging::toDibHandle(imaging::fromImage(image))), 0u);
        if (withRecord) {
            // GHND zero-fills the block, so a name shorter than the field ends in a NUL although
            // the copy below writes none. A name as long as the field or longer fills it with no
            // NUL.
            const HGLOBAL block = GlobalAlloc(GHND, sizeof(sPAVDIBINFO));
            auto* record = win32::resolveAs<sPAVDIBINFO>(block);
            std::memcpy(record->name, name, std::min(std::strlen(name), sizeof record->name));
            record->colorBits = 8;
            SetClipboardData(RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME), block);
        }
        CloseClipboard();
    }
};

TEST_F(ClipboardPaste, APictureWithoutItsRecordPastesNothing) {
    put(false, "");
    EXPECT_FALSE(tree.DoPaste(item("dst")));
}

TEST_F(ClipboardPaste, TheRecordsNameIsKeptInsideTheTargetFolder) {
    struct Case { const char* name; const char* file; };
    // Only the part after the last separator is kept, of either kind, and ".bmp" is added:
    // "../../x" becomes x.bmp inside dst and cannot climb out of it.
    for (const Case& c : {Case{"../../x", "x.bmp"}, Case{"pic", "pic.bmp"}, Case{"..\\..\\y", "y.bmp"}}) {
        put(true, c.name);
        EXPECT_TRUE(tree.DoPaste(item("dst"))) << c.name;
        EXPECT_TRUE(fs::exists(documents / "dst" / c.file)) << c.name;
        EXPECT_NE(item(std::string("dst/") + c.file), nullptr) << c.name;
    }
    put(true, "../..");
    EXPECT_FALSE(tree.DoPaste(item("dst"))) << "an empty name pastes nothing";
    // A name that fills the whole field without a NUL is read within it.
    put(true, "0123456789012345678901234567890123456789");
    EXPECT_TRUE(tree.DoPaste(item("dst")));
    // Of the 40 digits given, the 32 that fit the field make up the name, which shows that reading
    // stops at the end of the field.
    EXPECT_TRUE(fs::exists(documents / "dst" / "01234567890123456789012345678901.bmp"));
}

TEST_F(ClipboardPaste, AFileListPastesIntoTheItemsFolder) {
    ASSERT_TRUE(OpenClipboard(host.m_hWnd));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_HDROP, win32::ui::makeDropFilesBlock({path("src/a.bmp")})), 0u);
    CloseClipboard();
    // The item is a file, so the list goes into its folder dst. Pasting copies, and the source
    // must still be there afterwards.
    EXPECT_TRUE(tree.DoPaste(item("dst/c.bmp")));
    EXPECT_TRUE(fs::exists(path("dst/a.bmp")));
    EXPECT_TRUE(fs::exists(path("src/a.bmp")));
}

TEST_F(FileListTreeTest, NewFolderDialogMakesAPlainNameOnly) {
    // The script has to be in place before DoNewFolder, which does not return until its dialog is
    // closed. It serves one dialog, so the loop below sets a new one for each name.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "New Folder");
        EXPECT_EQ(::GetFocus(), pilot.control(IDC_MEC_NEW_FOLDER_NAME));
        pilot.setText(IDC_MEC_NEW_FOLDER_NAME, "made");
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "mec-new-folder.png").string());
        pilot.press(IDOK);
    });
    EXPECT_TRUE(tree.DoNewFolder(item("dst/c.bmp")));
    EXPECT_TRUE(fs::is_directory(path("dst/made")));
    EXPECT_NE(item("dst/made"), nullptr);

    for (const char* refused : {"../out", "..", "a/b"}) {
        win32::scriptNextDialog([refused](win32::DialogPilot& pilot) {
            pilot.setText(IDC_MEC_NEW_FOLDER_NAME, refused);
            pilot.press(IDOK);
        });
        EXPECT_FALSE(tree.DoNewFolder(item("dst"))) << refused;
    }
    // Taken from dst, "../out" would name a folder beside it, and this is where that folder would
    // appear.
    EXPECT_FALSE(fs::exists(path("out")));
    EXPECT_FALSE(fs::exists(path("a")));
}

TEST_F(FileListTreeTest, ParentHearsOfSelectionDragAndRightClick) {
    tree.SelectItem(item("src/b.bmp"));
    ASSERT_FALSE(host.heard.empty());
    EXPECT_EQ(host.heard.back().code, UINT(FLTN_FILESELECTED));
    EXPECT_EQ(host.heard.back().path, path("src/b.bmp"));

    beginDrag(item("src/a.bmp"));
    // Starting the drag also selects the item; looking at the last notice requires the drag to be
    // reported after anything the selection sends.
    EXPECT_EQ(host.heard.back().code, UINT(FLTN_BEGINDRAG));
    EXPECT_EQ(host.heard.back().path, path("src/a.bmp"));
    EXPECT_EQ(tree.GetSelectedItem(), item("src/a.bmp"));

    // The click notice carries no position, so the tree must take the item from the cursor. That
    // is why the cursor is put over dst in screen coordinates first.
    POINT screen = centreOf(item("dst"));
    ::ClientToScreen(tree.m_hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    NMHDR click{};
    click.code = NM_RCLICK;
    // The notice goes from the host back to the tree, which sends its own right-click notice to
    // the host. The host's 42 then returns along the same path.
    EXPECT_EQ(notifyFromTree(click), 42) << "the parent's answer is the click's result";
    EXPECT_EQ(host.heard.back().code, UINT(FLTN_RCLICK));
    EXPECT_EQ(tree.GetSelectedItem(), item("dst"));
}

TEST_F(FileListTreeTest, FilterComboTellsTheSelectedEntrysData) {
    CFileFilterCombo combo;
    ASSERT_TRUE(combo.CreateEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &host, 6));
    combo.SetItemData(combo.AddString("Bitmaps"), 7);
    combo.SetItemData(combo.AddString("All"), 9);
    win32::DialogPilot pilot(host.m_hWnd);
    // Index 1 is the second entry, "All", because the combo is not sorted. Its data is 9, so the
    // "9" heard by the host cannot be the index.
    ASSERT_TRUE(pilot.choose(6, 1));
    ASSERT_FALSE(host.heard.empty());
    EXPECT_EQ(host.heard.back().code, UINT(FFCN_SELCHANGE));
    EXPECT_EQ(host.heard.back().path, "9");
}

}  // namespace

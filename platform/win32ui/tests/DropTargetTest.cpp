// Windows as drop targets, dropped files as WM_DROPFILES, file lists on the
// clipboard, and the tree view's sorting, child buttons and label editing.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/droptarget.h"
#include "win32ui/shellapi.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// The drag tests send hand-built Qt events to the widget behind a window, the clipboard test
// passes CF_HDROP blocks through the clipboard, and the tree test works by messages. The host
// windows share targetProcedure, a plain function that leaves what it sees in the variables here;
// endEditAnswer goes the other way, from test to procedure. A drag reaches the Recorder registered
// for the window, and dropped files then also arrive as WM_DROPFILES. The variables outlive each
// test, so a test clears or sets the ones it relies on.
std::vector<std::string> dropped;
POINT droppedAt{};
LRESULT endEditAnswer = FALSE;
std::string endEditText;

LRESULT CALLBACK targetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a path.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // With a null buffer the call gives the length without the closing NUL, so one is
            // added to hold it. The second call returns the characters copied, and resizing to
            // that drops the NUL again: for "/data/a.bmp" the string is 12 long, then 11.
            std::string path(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
            path.resize(DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size())));
            dropped.push_back(path);
        }
        DragQueryPoint(drop, &droppedAt);
        // The receiver of WM_DROPFILES has to release the drop handle, and only after the last
        // query on it.
        DragFinish(drop);
        return 0;
    }
    // A WM_NOTIFY structure begins with an NMHDR, so the code can be read before the full type is
    // known.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TVN_ENDLABELEDIT) {
        const auto* info = reinterpret_cast<const NMTVDISPINFO*>(lParam);
        // A cancelled edit brings a null pszText, which must not be assigned to a std::string.
        endEditText = info->item.pszText ? info->item.pszText : "";
        // A nonzero answer lets the tree take the new label; zero makes it keep the old one.
        return endEditAnswer;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Logs each call by name and keeps the latest state, so a test can check both the order and the
// data. The answer to enter and over can be set by the test; drop answers DROPEFFECT_NONE, which
// leaves the files untaken, so WM_DROPFILES is still expected after it.
struct Recorder : win32::ui::DropTarget {
    std::vector<std::string> calls;
    win32::ui::DragState last;
    DWORD answer = DROPEFFECT_MOVE;
    DWORD dragEnter(HWND, const win32::ui::DragState& state) override {
        calls.push_back("enter");
        last = state;
        return answer;
    }
    DWORD dragOver(HWND, const win32::ui::DragState& state) override {
        calls.push_back("over");
        last = state;
        return answer;
    }
    void dragLeave(HWND) override { calls.push_back("leave"); }
    DWORD drop(HWND, const win32::ui::DragState& state) override {
        calls.push_back("drop");
        last = state;
        return DROPEFFECT_NONE;
    }
};

// Each call registers DropTargetHost and ignores the result, so the tests can call this in any
// order. The class registered is fixed while className picks the one created, so any other name
// must exist already. A parent makes the window a child; without one it is a pop-up.
HWND makeWindow(const char* className, DWORD exStyle, HWND parent = nullptr) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &targetProcedure;
    windowClass.lpszClassName = "DropTargetHost";
    RegisterClass(&windowClass);
    return CreateWindowEx(exStyle, className, "", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, 0, 0, 200, 200, parent,
                          nullptr, nullptr, nullptr);
}

TEST(DropTarget, QtDragsReachTheTargetAndDropsArriveAsDroppedFiles) {
    const HWND window = makeWindow("DropTargetHost", WS_EX_ACCEPTFILES);
    Recorder recorder;
    ASSERT_TRUE(win32::ui::registerDropTarget(window, &recorder));
    QWidget* widget = win32::widgetOfWindow(window);
    ASSERT_NE(widget, nullptr);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/data/a.bmp"), QUrl::fromLocalFile("/data/a long name.bmp")});
    // The x and y differ, so swapped coordinates would fail the checks.
    QDragEnterEvent enter(QPoint(12, 34), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(widget, &enter);
    ASSERT_EQ(recorder.calls, std::vector<std::string>{"enter"});
    EXPECT_TRUE(recorder.last.hasFiles);
    EXPECT_EQ(recorder.last.files.size(), 2u);
    EXPECT_EQ(recorder.last.point.x, 12);
    EXPECT_EQ(recorder.last.point.y, 34);
    EXPECT_TRUE(recorder.last.keyState & MK_CONTROL);
    EXPECT_TRUE(enter.isAccepted());

    QMimeData text;
    text.setText("not files");
    // Text instead of files, and a target that refuses: the new state must lose the hasFiles that
    // the enter had set, and the event must come out unaccepted.
    recorder.answer = DROPEFFECT_NONE;
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    EXPECT_FALSE(recorder.last.hasFiles);
    EXPECT_FALSE(move.isAccepted());

    dropped.clear();
    // Recorder::drop does not take the files, so they go on to targetProcedure in their order, the
    // blanks in the second name kept, and the point comes back through DragQueryPoint.
    QDropEvent drop(QPointF(20, 30), Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    EXPECT_EQ(dropped, (std::vector<std::string>{"/data/a.bmp", "/data/a long name.bmp"}));
    EXPECT_EQ(droppedAt.x, 20);
    EXPECT_EQ(droppedAt.y, 30);

    // Without WS_EX_ACCEPTFILES a drop delivers nothing.
    DragAcceptFiles(window, FALSE);
    dropped.clear();
    EXPECT_FALSE(win32::ui::deliverDroppedFiles(window, {"/x"}, POINT{0, 0}));
    EXPECT_TRUE(dropped.empty());
    DestroyWindow(window);
    // The registration must end with the window, since the recorder it points to is a local of
    // this test.
    EXPECT_EQ(win32::ui::dropTargetOf(window), nullptr);
}

// Plain text reaches the target with the drag and with the drop.
TEST(DropTarget, DraggedTextReachesTheTargetWhichMayTakeTheDrop) {
    const HWND window = makeWindow("DropTargetHost", WS_EX_ACCEPTFILES);
    Recorder recorder;
    ASSERT_TRUE(win32::ui::registerDropTarget(window, &recorder));
    QWidget* widget = win32::widgetOfWindow(window);
    ASSERT_NE(widget, nullptr);

    QMimeData text;
    text.setText("Menu");
    recorder.answer = DROPEFFECT_COPY;
    QDragEnterEvent enter(QPoint(3, 4), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(recorder.last.hasText);
    EXPECT_EQ(recorder.last.text, "Menu");
    EXPECT_FALSE(recorder.last.hasFiles);

    dropped.clear();
    // Clears what the enter left, so the text found below can only have come with the drop.
    recorder.last = {};
    QDropEvent drop(QPointF(7, 8), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    EXPECT_EQ(recorder.calls.back(), "drop");
    EXPECT_EQ(recorder.last.text, "Menu");
    EXPECT_EQ(recorder.last.point.x, 7);
    EXPECT_TRUE(dropped.empty()) << "text is no file list";
    DestroyWindow(window);
}

TEST(DropTarget, DroppedPathsAreReadWholeOrCutToTheBuffer) {
    // 1 + 400 + 9 = 410 characters, more than MAX_PATH (260), so a fixed path buffer on the way
    // would show as a shorter length.
    const std::string longPath = "/" + std::string(400, 'p') + "/file.bmp";
    const HGLOBAL block = win32::ui::makeDropFilesBlock({longPath});
    const auto drop = reinterpret_cast<HDROP>(static_cast<ULONG_PTR>(block));
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), longPath.size());
    char small[8] = {};
    // Eight bytes hold seven characters and the closing NUL, and the returned count leaves the NUL
    // out.
    EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 7u);
    EXPECT_STREQ(small, "/pppppp");
    EXPECT_EQ(DragQueryFile(drop, 1, small, sizeof small), 0u);
    // DragFinish frees the block, so no GlobalFree follows.
    DragFinish(drop);
}

TEST(ClipboardFiles, FileListsTravelAsBlocksAndMalformedOnesAreRefused) {
    const HWND owner = makeWindow("DropTargetHost", 0);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Once SetClipboardData succeeds the block belongs to the clipboard, so the test does not free
    // it.
    ASSERT_NE(SetClipboardData(CF_HDROP, win32::ui::makeDropFilesBlock({"/a/b.bmp"})), 0u);
    auto paths = win32::ui::readDropFiles(GetClipboardData(CF_HDROP));
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(*paths, std::vector<std::string>{"/a/b.bmp"});

    const HGLOBAL bad = GlobalAlloc(GHND, 24);
    auto* header = win32::resolveAs<DROPFILES>(bad);
    // The header places the file list at byte 500 of a 24-byte block, far past its end.
    header->pFiles = 500;
    EXPECT_EQ(SetClipboardData(CF_HDROP, bad), 0u) << "a damaged block stays the caller's";
    GlobalFree(bad);
    CloseClipboard();

    // A file list the desktop put there (file URLs) arrives as a block.
    auto* desktop = new QMimeData;
    desktop->setUrls({QUrl::fromLocalFile("/home/u/pic.bmp")});
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QApplication::clipboard()->setMimeData(desktop);
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    paths = win32::ui::readDropFiles(GetClipboardData(CF_HDROP));
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(*paths, std::vector<std::string>{"/home/u/pic.bmp"});
    CloseClipboard();
    DestroyWindow(owner);
}

// Adds an item behind its siblings and returns its handle. children goes into cChildren, which
// only declares that the item has children: 1 gives it a button before any child is inserted. The
// const_cast is there because pszText is a char*, as the same structure is also used to read text
// back.
HTREEITEM insert(HWND tree, HTREEITEM parent, const char* text, LPARAM data, int children = 0) {
    TVINSERTSTRUCT item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    item.item.pszText = const_cast<char*>(text);
    item.item.lParam = data;
    item.item.cChildren = children;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

// A positive result puts a behind b, so the larger lParam comes first: for a = 1 and b = 2 it is
// 1, and 2 goes ahead. The cut to int relies on small values such as the 1 to 4 used here.
int CALLBACK byDataDescending(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }

TEST(TreeViewItems, SortingChildButtonsAndLabelEditing) {
    // A tree view notifies its parent, so the parent has to run targetProcedure for endEditAnswer
    // to count.
    const HWND parent = makeWindow("DropTargetHost", 0);
    const HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, 0, 0, 200, 200, parent,
                                     reinterpret_cast<HMENU>(4), nullptr, nullptr);
    // Builds one > inner > leaf, with two beside one. Both levels are opened so that the sort,
    // which moves one behind two, has an open branch to carry along.
    const HTREEITEM one = insert(tree, TVI_ROOT, "one", 1, 1);
    const HTREEITEM two = insert(tree, TVI_ROOT, "two", 2);
    const HTREEITEM inner = insert(tree, one, "inner", 3, 1);
    insert(tree, inner, "leaf", 4);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(one));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(inner));

    TVSORTCB sort{TVI_ROOT, byDataDescending, 0};
    ASSERT_TRUE(SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), two);
    TVITEM state{};
    state.mask = TVIF_STATE;
    state.stateMask = TVIS_EXPANDED;
    state.hItem = inner;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_TRUE(state.state & TVIS_EXPANDED) << "open descendants stay open";

    TVITEM children{};
    children.mask = TVIF_CHILDREN;
    children.hItem = two;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children.cChildren, 0);
    // This takes leaf along and leaves one without any child item, yet its cChildren must stay at
    // the 1 given on insertion.
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(inner));
    children.hItem = one;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children.cChildren, 1) << "the button stays until the children are read";

    // Replaces the label through the in-place editor and ends the edit with Return. The editor is
    // found as the focused widget, so settle() comes before that lookup, and again after Return
    // before the caller looks at the result. A failed ASSERT leaves only this lambda, not the
    // test.
    const auto editTo = [&](const char* text) {
        ASSERT_TRUE(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(two)));
        win32::DialogPilot::settle();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        win32::DialogPilot::settle();
    };
    // TVM_GETITEM copies the label into this buffer, so each query below refills text.
    char text[32] = {};
    TVITEM label{};
    label.mask = TVIF_TEXT;
    label.hItem = two;
    label.pszText = text;
    label.cchTextMax = sizeof text;

    // The parent sees "refused", but its FALSE makes the tree keep "two"; with TRUE the next edit
    // replaces the label.
    endEditAnswer = FALSE;
    editTo("refused");
    EXPECT_EQ(endEditText, "refused");
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&label));
    EXPECT_STREQ(text, "two");
    endEditAnswer = TRUE;
    editTo("taken");
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&label));
    EXPECT_STREQ(text, "taken");
    DestroyWindow(parent);
}

}  // namespace

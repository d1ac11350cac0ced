// The exports around the coder: the placeholders, SizeofProject, the yield
// hook's handling of waiting messages, and the cursor after every run.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "GraphicsTestProject.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

using namespace xsgtest;

// Base fixture that records each message box and answers it with OK, so a box neither stops the
// run nor goes unnoticed. The coder library is loaded afresh for each test.
class XsgExports : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& box) {
            boxes.push_back(box);
            return IDOK;
        });
    }
    // The presenter captures this fixture, so the former one has to be back before the object goes
    // away.
    void TearDown() override { win32::setMessageBoxPresenter(previous_); }

    Coder coder;
    std::vector<win32::MessageBoxRequest> boxes;

private:
    win32::MessageBoxPresenter previous_;
};

// The arguments are arbitrary small numbers. What counts is that each export can be called with
// its own argument count, returns 0 and shows exactly one box.
TEST_F(XsgExports, PlaceholdersOnlySaySo) {
    using Two = WORD (*)(DWORD, DWORD);
    using Four = DWORD (*)(DWORD, DWORD, DWORD, DWORD);
    using Five = WORD (*)(DWORD, DWORD, DWORD, DWORD, DWORD);
    using Seven = DWORD (*)(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);
    using Nine = DWORD (*)(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);
    auto find = [&](const char* name) { return GetProcAddress(coder.module(), name); };
    ASSERT_NE(find("CalculateCRC"), nullptr);
    // Two names must lead to the same address, so calling one of them below covers both.
    EXPECT_EQ(find("CRC16OfBuffer"), find("CalculateCRC"));
    struct Call {
        const char* name;
        std::function<DWORD()> call;
    };
    // Each lambda casts to the export's own signature and widens a WORD result to DWORD, which
    // lets one loop check them all.
    const Call calls[] = {
        {"CalculateCRC", [&]() -> DWORD { return reinterpret_cast<Two>(find("CalculateCRC"))(1, 2); }},
        {"ExpPavimoToSSFDCBitmap", [&]() -> DWORD { return reinterpret_cast<Nine>(find("ExpPavimoToSSFDCBitmap"))(1, 2, 3, 4, 5, 6, 7, 8, 9); }},
        {"ExpPutSSFDCChecksum", [&]() -> DWORD { return reinterpret_cast<Five>(find("ExpPutSSFDCChecksum"))(1, 2, 3, 4, 5); }},
        {"ExpXILINXBitmapSize", [&]() -> DWORD { return reinterpret_cast<Four>(find("ExpXILINXBitmapSize"))(1, 2, 3, 4); }},
        {"ExpXILINXToSSFDCBitmap", [&]() -> DWORD { return reinterpret_cast<Seven>(find("ExpXILINXToSSFDCBitmap"))(1, 2, 3, 4, 5, 6, 7); }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // Emptied per call, so that the size check counts the boxes of this export alone.
        boxes.clear();
        EXPECT_EQ(c.call(), 0U);
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, " Not Implemented...");
        EXPECT_EQ(boxes[0].caption, "");
        EXPECT_EQ(boxes[0].owner, nullptr);
    }
}

// The size is read little-endian from bytes 1 to 4; byte 0 is skipped. The bytes 01 02 03 04
// therefore give 0x04030201.
TEST_F(XsgExports, SizeofProjectReadsTheWordAtOffsetOne) {
    TestProject project;
    auto p = coder.params(project, 0, false);
    EXPECT_EQ(coder.sizeofProject(p), 0U);  // no data
    struct Case {
        std::vector<BYTE> data;
        DWORD size;
    };
    const Case cases[] = {
        {{0, 0x01, 0x02, 0x03, 0x04, 9}, 0x04030201},
        {{2, 0x10, 0x20, 0x30, 0x40}, 0x40302010},  // whatever the kind
        {{0, 1, 2}, 0},                             // too short to hold it
    };
    for (const Case& c : cases) {
        // Replaces the block in the same data handle slot that p already points to, so p needs no
        // update.
        coder.giveFile(c.data);
        EXPECT_EQ(coder.sizeofProject(p), c.size);
    }
    project.setFont(8, 8, 40);
    ASSERT_NE(coder.saveProject(p), 0U);
    // This time the size comes from the file that SaveProject has just left in the data handle.
    EXPECT_EQ(coder.sizeofProject(p), 514U);
    EXPECT_TRUE(boxes.empty());
}

// One pointer type serves all five names because each takes just the parameter block and returns a
// DWORD.
TEST_F(XsgExports, NullParameterBlockIsRefused) {
    for (const char* name : {"GetProject", "SaveProject", "SaveTTFBitmapFile", "SaveAlarmIconsFile", "SizeofProject"})
        EXPECT_EQ(reinterpret_cast<GFXGETPROJECTPROC>(GetProcAddress(coder.module(), name))(nullptr), 0U) << name;
}

// --- with the window layer ------------------------------------------------------

std::vector<std::pair<HWND, UINT>> received;

// Messages below WM_USER come from the window system itself and would make the expected list
// unpredictable, so they are passed on without being recorded.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) received.emplace_back(window, message);
    return DefWindowProc(window, message, wParam, lParam);
}

// Adds a real window and a project worth coding. The tests post a message, run a save and then
// look at two places: what the window procedure received and what is still in the queue.
class XsgHostWindow : public XsgExports {
protected:
    void SetUp() override {
        XsgExports::SetUp();
        win32::ensureGuiApplication();
        WNDCLASS recording{};
        recording.lpfnWndProc = recordingProcedure;
        recording.lpszClassName = "GraphicsCoderTestWindow";
        RegisterClass(&recording);
        window = CreateWindowEx(0, "GraphicsCoderTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Messages left over from creating the window would be taken by the hook ahead of the one
        // a test posts. The list is cleared afterwards because it is global and outlives each
        // test.
        drain();
        received.clear();
        project.setFont(8, 8, 2);
        project.setSecondTable({{makePicture(64, 64, 8, 0, [](DWORD x, DWORD y) { return (x / 4 + y) % 5; }), 8, 8}});
    }
    // The window goes first, so that the drain also removes whatever its destruction posted and
    // the next test starts with an empty queue.
    void TearDown() override {
        DestroyWindow(window);
        drain();
        XsgExports::TearDown();
    }
    // Peeks without removing, so the check itself does not alter the queue.
    static bool queueIsEmpty() {
        MSG message{};
        return !PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    // Discards without dispatching, so nothing drained here reaches recordingProcedure.
    static void drain() {
        MSG message{};
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Compression is on so that the item coder runs, which calls the yield hook. A null host
    // becomes window 0, the case in which waiting messages are dropped.
    DWORD saveWith(HWND host) {
        auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, true);
        p.window = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(host));
        return coder.saveProject(p);
    }

    TestProject project;
    HWND window = nullptr;
};

TEST_F(XsgHostWindow, WaitingMessageGoesToTheHostWindow) {
    PostMessage(window, WM_USER + 1, 0, 0);
    ASSERT_NE(saveWith(window), 0U);
    // Comparing the whole list also proves that the message arrived once and went to no other
    // window.
    EXPECT_EQ(received, (std::vector<std::pair<HWND, UINT>>{{window, WM_USER + 1}}));
}

TEST_F(XsgHostWindow, WithoutHostWindowWaitingMessagesAreDropped) {
    PostMessage(window, WM_USER + 2, 0, 0);
    ASSERT_NE(saveWith(nullptr), 0U);
    EXPECT_TRUE(received.empty());
    // An empty list alone would also fit a message that was still waiting; the empty queue shows
    // it was really taken.
    EXPECT_TRUE(queueIsEmpty());
}

TEST_F(XsgHostWindow, QuitRequestStaysForTheProgramsLoop) {
    PostQuitMessage(3);
    ASSERT_NE(saveWith(nullptr), 0U);
    MSG message{};
    // The save must leave the quit request in place. Removing it here also keeps it from reaching
    // later tests.
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

// Successful and failing runs are mixed on purpose, and their results are ignored: the cursor has
// to be restored on either way out.
TEST_F(XsgHostWindow, ArrowCursorAfterEveryRun) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    project.setTrueTypeTable(1, {{makePicture(8, 8, 1, 0, [](DWORD, DWORD) { return 1U; })}});
    struct Run {
        const char* what;
        std::function<DWORD()> run;
    };
    const Run runs[] = {
        {"SaveProject", [&] { return saveWith(window); }},
        {"SaveProject failing", [&] {
             // A project with no font and no tables, to take the failing path.
             TestProject bare;
             auto p = coder.params(bare, 0, false);
             return coder.saveProject(p);
         }},
        {"GetProject", [&] {
             project.setFirstTable(1);
             auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, false);
             return coder.getProject(p);
         }},
        {"SaveTTFBitmapFile", [&] {
             auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, false);
             return coder.saveTrueType(p);
         }},
        {"SaveAlarmIconsFile failing", [&] {
             // No alarm icons were set in this project, so this run has nothing to save.
             auto p = coder.params(project, GFX_FLAG_PIXEL_FORMAT, false);
             return coder.saveAlarmIcons(p);
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        // Starting from the wait cursor means an arrow afterwards can only come from the run
        // itself.
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        r.run();
        EXPECT_EQ(GetCursor(), arrow);
    }
}

}  // namespace

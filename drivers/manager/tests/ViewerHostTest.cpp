// The viewer list, its registry kinds, and the host that shows one viewer at a time.
#include <gtest/gtest.h>

#include <vector>

#include "ViewerTestSupport.h"
#include "mec/CLeadViewerWnd.h"
#include "mec/CMainViewerWnd.h"
#include "testsupport/TempFolder.h"
#include "win32/registry.h"

namespace {

using namespace viewertest;

// What the host's parent heard.
struct Heard {
    UINT code;
    // Null for a context menu notification, which carries a point instead; for the other codes the
    // point stays 0, 0.
    CViewerWnd* viewer;
    POINT point;
};
// Global because a window procedure is a plain function and cannot reach the fixture. SetUp
// empties it, so entries do not carry over between tests.
std::vector<Heard> heard;

LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        // Each notification structure begins with an NMHDR, so the code can be read first and then
        // decides which larger structure lParam really points to.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Heard entry{header->code, nullptr, {0, 0}};
        if (header->code == VIEWER_NOTIFY_CONTEXT_MENU) entry.point = reinterpret_cast<const NMVIEWERPOINT*>(lParam)->point;
        else entry.viewer = reinterpret_cast<const NMVIEWER*>(lParam)->viewer;
        heard.push_back(entry);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class ViewerHost : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = parentProcedure;
        wc.lpszClassName = "ViewerHostParent";
        RegisterClass(&wc);
        parent = CreateWindowEx(0, "ViewerHostParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_TRUE(host.Create(WS_VISIBLE, CRect(0, 0, 380, 280), CWnd::FromHandle(parent), 55));
        // Cleared last, so that nothing the parent heard while the host was being created counts
        // in a test.
        heard.clear();
    }
    // The order matters: the host lets go of its viewers before the list deletes them, and the
    // host's window goes before the parent it lies in.
    void TearDown() override {
        host.Reset();
        list.DeleteAll();
        host.DestroyWindow();
        DestroyWindow(parent);
    }

    HWND parent = nullptr;
    CMainViewerWnd host;
    CViewerList list;
};

TEST_F(ViewerHost, FindsTheViewerByAPlainSubstringOfTheExtension) {
    CViewerWnd* bitmaps = list.AddViewer(1, 0, "*.bmp;*.dib|Bitmaps");
    CViewerWnd* photos = list.AddViewer(1, 0, "*.jpg;*.jpeg|Photos");
    host.AddViewerList(list);
    struct Case {
        const char* path;
        CViewerWnd* expected;
    };
    // The case of letters is ignored. "x.jp" matches because ".jp" is part of "*.jpg", and
    // "README", having no extension to look for, falls to the first viewer in the list. ".avi"
    // occurs in neither list.
    const Case cases[] = {
        {"C:\\pics\\A.JPG", photos}, {"x.jp", photos},  {"logo.Bmp", bitmaps},
        {"README", bitmaps},         {"movie.avi", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(host.FindViewer(c.path), c.expected) << c.path;
    EXPECT_EQ(list.AddViewer(7, 0, "*.x"), nullptr);  // no such kind
}

TEST_F(ViewerHost, SetViewerHidesShowsAndTellsTheParent) {
    list.AddViewer(1, VIEWER_STYLE_TABS, "*.bmp|Bitmaps");
    host.AddViewerList(list);
    Palettes palettes;
    // Depth, palettes and size are given to the host, not to the viewer. The checks after
    // SetViewer read them back from the viewer, so the host must have passed them on.
    host.SetColorInfo(8, palettes.p16, palettes.p256, nullptr, palettes.p8);
    host.SetImageSize(CSize(40, 30));
    CViewerWnd* viewer = host.GetViewer(1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(host.GetViewer(2), nullptr);

    EXPECT_TRUE(host.SetViewer(viewer));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, UINT(VIEWER_NOTIFY_OPENED));
    EXPECT_EQ(heard[0].viewer, viewer);
    EXPECT_EQ(viewer->GetPanelColorBits(), 8);
    EXPECT_EQ(viewer->GetTargetSize().cx, 40);
    EXPECT_TRUE(viewer->IsWindowVisible());

    heard.clear();
    // Choosing the viewer that already shows is no change: the answer is FALSE and the parent
    // hears nothing.
    EXPECT_FALSE(host.SetViewer(viewer));
    EXPECT_TRUE(heard.empty());

    // Null closes the current viewer. The notification still names the one that was closed,
    // although the host has no current viewer afterwards.
    EXPECT_TRUE(host.SetViewer(nullptr));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, UINT(VIEWER_NOTIFY_CLOSED));
    EXPECT_EQ(heard[0].viewer, viewer);
    EXPECT_EQ(host.GetCurViewer(), nullptr);
    EXPECT_FALSE(viewer->IsWindowVisible());
    CString name;
    EXPECT_FALSE(host.GetCurFileName(name));
    EXPECT_EQ(host.GetPanelImage(), 0u);

    // The context menu is passed on only while a viewer shows.
    heard.clear();
    host.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(12, 34));
    EXPECT_TRUE(heard.empty());
    host.SetViewer(viewer);
    heard.clear();
    host.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(12, 34));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, UINT(VIEWER_NOTIFY_CONTEXT_MENU));
    EXPECT_EQ(heard[0].point.x, 12);
    EXPECT_EQ(heard[0].point.y, 34);
}

TEST_F(ViewerHost, TwoHostsNumberTheirViewerWindowsFromOneCounter) {
    CViewerList second;
    list.AddViewer(1, 0, "*.bmp");
    second.AddViewer(1, 0, "*.bmp");
    host.AddViewerList(list);
    CMainViewerWnd other;
    ASSERT_TRUE(other.Create(WS_VISIBLE, CRect(0, 0, 100, 100), CWnd::FromHandle(parent), 56));
    other.AddViewerList(second);
    // The counter is the process's: earlier tests in this process may have
    // moved it on from 1000.
    const UINT first = CMainViewerWnd::m_nChildId;
    EXPECT_GE(first, 1000u);
    ASSERT_NE(host.GetViewer(1), nullptr);
    ASSERT_NE(other.GetViewer(1), nullptr);
    EXPECT_EQ(host.GetViewer(1)->GetDlgCtrlID(), static_cast<int>(first));
    EXPECT_EQ(other.GetViewer(1)->GetDlgCtrlID(), static_cast<int>(first + 1));
    // GetViewer was called twice on each host, yet the counter moved by only two: asking again for
    // the same viewer uses up no further number.
    EXPECT_EQ(CMainViewerWnd::m_nChildId, first + 2);
    // The same order as in TearDown, for the second pair: the host gives up its viewer before the
    // list deletes it.
    other.Reset();
    second.DeleteAll();
}

TEST_F(ViewerHost, LoadFileAnswersTheViewersOwnResultAndCacheDataLoadsOtherFiles) {
    list.AddViewer(1, 0, "*.bmp|Bitmaps");
    host.AddViewerList(list);
    testsupport::TempFolder folder;
    const std::string good = (folder.path() / "good.bmp").string();
    const std::string other = (folder.path() / "other.bmp").string();
    // The two pictures differ in width, 12 and 5, so the width alone tells later which file was
    // loaded.
    ASSERT_TRUE(imaging::saveBmp(gradient(12, 9), good, 24));
    ASSERT_TRUE(imaging::saveBmp(gradient(5, 4), other, 24));
    const std::string bad = folder.write("bad.bmp", "garbage").string();

    // No viewer takes .txt, so this fails before a file is looked at, whereas the next one fails
    // in the viewer's own loading. Callers get the same FALSE for both.
    EXPECT_FALSE(host.LoadFile("nothing.txt"));
    EXPECT_FALSE(host.LoadFile(bad.c_str()));  // a viewer was found, the file did not load
    EXPECT_TRUE(host.LoadFile(good.c_str()));
    CString name;
    ASSERT_TRUE(host.GetCurFileName(name));
    EXPECT_STREQ(name, good.c_str());
    CSize size;
    ASSERT_TRUE(host.GetImageSize(size));
    EXPECT_EQ(size.cx, 12);

    COleDataSource source;
    EXPECT_TRUE(host.CacheData(&source, good.c_str()));
    EXPECT_EQ(pictureOf(source.GetGlobalData(CF_DIB)).width(), 12);
    // The good file is the current one, but other.bmp is not. A width of 5 shows that CacheData
    // read the file it was given and did not hand out the picture on show.
    COleDataSource another;
    EXPECT_TRUE(host.CacheData(&another, other.c_str()));
    EXPECT_EQ(pictureOf(another.GetGlobalData(CF_DIB)).width(), 5);
    EXPECT_FALSE(host.CacheData(&another, bad.c_str()));
    EXPECT_FALSE(host.CacheData(&another, "x.txt"));
}

TEST_F(ViewerHost, HasFocusLooksAtTheWindowItsFollowersAndTheirChildren) {
    list.AddViewer(1, VIEWER_STYLE_TABS, "*.bmp");
    host.AddViewerList(list);
    CViewerWnd* viewer = host.GetViewer(1);
    ASSERT_NE(viewer, nullptr);
    host.SetViewer(viewer);
    ::SetFocus(static_cast<CLeadViewerWnd*>(viewer)->GetPanelFrame()->m_hWnd);
    // Some platforms without a real screen never grant the focus. The checks below would then say
    // nothing about HasFocus, so the test is skipped instead of failing.
    if (::GetFocus() != static_cast<CLeadViewerWnd*>(viewer)->GetPanelFrame()->m_hWnd) GTEST_SKIP() << "no focus offscreen";
    EXPECT_TRUE(host.HasFocus(nullptr));
    EXPECT_TRUE(host.HasFocus(viewer));
    ::SetFocus(parent);
    // The focus is now on the host's parent. That window is neither the viewer nor below it, so
    // both forms of the question answer FALSE.
    EXPECT_FALSE(host.HasFocus(nullptr));
    EXPECT_FALSE(host.HasFocus(viewer));
}

TEST(ViewerList, ReadsViewerKindsFromTheRegistryAndSkipsBadSubkeys) {
    win32::ensureGuiApplication();
    const char* root = "Software\\ViewerListTest\\Viewers";
    // With numbers set, Type and Style are written as REG_DWORD, otherwise as REG_SZ holding
    // digits. The text sizes include the terminating zero: 2 bytes for "1", and strlen + 1 for the
    // file info.
    auto addSubkey = [&](const char* name, bool numbers, const char* info) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, (std::string(root) + "\\" + name).c_str(), 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const DWORD type = 1, style = VIEWER_STYLE_TABS;
        if (numbers) {
            RegSetValueEx(key, "Type", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&type), 4);
            RegSetValueEx(key, "Style", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&style), 4);
        } else {
            RegSetValueEx(key, "Type", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
            RegSetValueEx(key, "Style", 0, REG_SZ, reinterpret_cast<const BYTE*>("0"), 2);
        }
        RegSetValueEx(key, "File Info", 0, REG_SZ, reinterpret_cast<const BYTE*>(info), DWORD(std::strlen(info) + 1));
        RegCloseKey(key);
    };
    CViewerList list;
    EXPECT_FALSE(list.LoadFromRegistry(root));  // no key yet
    addSubkey("Images", true, "*.bmp;*.png|Images");
    addSubkey("Broken", false, "*.jpg|Photos");
    ASSERT_TRUE(list.LoadFromRegistry(root));
    // "Broken" has a well-formed file info, but its Type and Style are text and are not converted.
    // That subkey is left out and loading still succeeds with the other one.
    ASSERT_EQ(list.GetCount(), 1);
    CViewerWnd* viewer = list.GetHead();
    EXPECT_EQ(viewer->GetType(), 1u);
    EXPECT_EQ(viewer->GetViewerStyle(), DWORD(VIEWER_STYLE_TABS));
    // The file info is split at the bar: the patterns before it become the extension list, the
    // words after it the filter name.
    EXPECT_STREQ(viewer->GetExt(), "*.bmp;*.png");
    EXPECT_STREQ(viewer->GetFilter(), "Images");
    EXPECT_NE(dynamic_cast<CLeadViewerWnd*>(viewer), nullptr);
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

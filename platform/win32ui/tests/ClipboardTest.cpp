// The clipboard: text and registered formats through Qt's clipboard, and the
// viewer chain told of each change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

HGLOBAL blockOf(const std::string& bytes) {
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
    std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string textOf(HGLOBAL block) {
    const auto bytes = win32::resolve(block);
    return std::string(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seen;

LRESULT CALLBACK viewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWCLIPBOARD || message == WM_CHANGECBCHAIN) seen.push_back({window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class Clipboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = viewerProcedure;
        wc.lpszClassName = "ClipboardViewerTest";
        RegisterClass(&wc);
    }
    HWND window() { return CreateWindowEx(0, "ClipboardViewerTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); }
};

TEST_F(Clipboard, TextAndRegisteredFormatsComeBackAsTheyWentIn) {
    const HWND owner = window();
    const UINT format = RegisterClipboardFormat("PavTestCells");
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("pavtestcells"), format);
    EXPECT_EQ(SetClipboardData(CF_TEXT, blockOf("x")), 0u);  // not open
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x1234)));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_NE(SetClipboardData(CF_TEXT, blockOf("1\t2\r\n3\t\r\n")), 0u);
    EXPECT_NE(SetClipboardData(format, blockOf("cells")), 0u);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_EQ(textOf(GetClipboardData(CF_TEXT)), "1\t2\r\n3\t\r\n");
    EXPECT_EQ(textOf(GetClipboardData(format)), "cells");
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0u);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0u);  // closed
    DestroyWindow(owner);
}

TEST_F(Clipboard, ViewersAreToldOfChangesAndOfTheChainChanging) {
    seen.clear();
    const HWND first = window();
    const HWND second = window();
    EXPECT_EQ(SetClipboardViewer(first), nullptr);
    EXPECT_EQ(SetClipboardViewer(second), first);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].window, second);
    seen.clear();
    ASSERT_TRUE(OpenClipboard(second));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, blockOf("new"));
    CloseClipboard();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().window, second);  // the head passes it on to the next itself
    EXPECT_EQ(seen.back().message, UINT(WM_DRAWCLIPBOARD));
    seen.clear();
    EXPECT_TRUE(ChangeClipboardChain(first, nullptr));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, second);
    EXPECT_EQ(seen[0].message, UINT(WM_CHANGECBCHAIN));
    EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(first));
    EXPECT_TRUE(ChangeClipboardChain(second, nullptr));
    seen.clear();
    ASSERT_TRUE(OpenClipboard(second));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_TRUE(seen.empty());
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace

// The clipboard: text and registered formats through Qt's clipboard, and the
// viewer chain told of each change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

HGLOBAL blockOf(const std::string& bytes) {
    // One byte more than the text, so the terminating zero that CF_TEXT needs is copied with it.
    // The block is left unlocked and belongs to the caller until SetClipboardData accepts it.
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
    std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string textOf(HGLOBAL block) {
    const auto bytes = win32::resolve(block);
    // The search for the zero stops at the block's size, so a block without one is not read past
    // its end.
    return std::string(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by the windows of the test class in the order messages arrive; the viewer test clears it
// between its steps.
std::vector<Seen> seen;

LRESULT CALLBACK viewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Records the two viewer messages without sending them on to the next viewer, so the records
    // show which window the clipboard itself notified.
    if (message == WM_DRAWCLIPBOARD || message == WM_CHANGECBCHAIN) seen.push_back({window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class Clipboard : public ::testing::Test {
protected:
    // Runs once for this suite and once more for ClipboardPictures, which inherits it; the result
    // of registering the same class name again is not looked at.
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
    // Registered formats start at 0xC000 on Windows, and names differing in case alone share one
    // number.
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("pavtestcells"), format);
    EXPECT_EQ(SetClipboardData(CF_TEXT, blockOf("x")), 0u);  // not open
    ASSERT_TRUE(OpenClipboard(owner));
    // While one window holds the clipboard open, another cannot open it.
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x1234)));
    ASSERT_TRUE(EmptyClipboard());
    // Tabs, an empty cell and CR LF line ends must survive the way through the clipboard
    // unchanged.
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
    // A window joining the chain is sent one message, so two joins leave two records, and the
    // newest viewer is the head.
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
    // The first window is no longer the head, so the second is told, and wParam names the window
    // that leaves.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, second);
    EXPECT_EQ(seen[0].message, UINT(WM_CHANGECBCHAIN));
    EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(first));
    EXPECT_TRUE(ChangeClipboardChain(second, nullptr));
    seen.clear();
    ASSERT_TRUE(OpenClipboard(second));
    EmptyClipboard();
    CloseClipboard();
    // Both viewers have left the chain, so emptying the clipboard reaches neither.
    EXPECT_TRUE(seen.empty());
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace

namespace {

// A packed DIB of a 3 x 2 picture at 24 bits, or at 4 bits with a two-colour table.
HGLOBAL dibBlock(int bits) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    // One corner pixel differs from the rest, so swapped rows, columns or colour channels would
    // show in the comparison.
    image.setPixel(2, 1, qRgb(200, 100, 50));
    imaging::Picture picture{image, 24};
    if (bits == 4) {
        const std::vector<QRgb> palette = {qRgb(10, 20, 30), qRgb(200, 100, 50)};
        picture = imaging::reduceColors(picture, 4, imaging::kUserPalette, imaging::Dither::None, 16, palette);
    }
    return imaging::toDibHandle(picture);
}

class ClipboardPictures : public Clipboard {};

TEST_F(ClipboardPictures, DibComesBackAsDibBitmapAndPalette) {
    const HWND owner = window();
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    const HGLOBAL dib = dibBlock(4);
    // Copied before the hand-over, because the clipboard owns the block after SetClipboardData.
    const std::vector<BYTE> original(win32::resolve(dib).begin(), win32::resolve(dib).begin() + GlobalSize(dib));
    EXPECT_EQ(SetClipboardData(CF_DIB, dib), dib);
    for (UINT format : {CF_DIB, CF_BITMAP, CF_PALETTE}) EXPECT_TRUE(IsClipboardFormatAvailable(format)) << format;

    const HGLOBAL back = GetClipboardData(CF_DIB);
    ASSERT_NE(back, 0u);
    ASSERT_EQ(GlobalSize(back), original.size());
    EXPECT_EQ(std::memcmp(win32::resolve(back).data(), original.data(), original.size()), 0);

    const HGLOBAL palette = GetClipboardData(CF_PALETTE);
    ASSERT_NE(palette, 0u);
    const BYTE* record = win32::resolve(palette).data();
    // The record is a LOGPALETTE: version 0x300 and the entry count, two bytes each and low byte
    // first, then 4 bytes per entry, so entry 1 starts at byte 4 + 4 = 8.
    EXPECT_EQ(record[0] | record[1] << 8, 0x300);
    EXPECT_EQ(record[2] | record[3] << 8, 2);
    EXPECT_EQ(record[8], 200);  // red of entry 1

    HBITMAP bitmap = GetClipboardBitmap();
    ASSERT_NE(bitmap, nullptr);
    // The top byte is set on the picture's side because qRgb makes opaque colours.
    EXPECT_EQ(win32::imageOfBitmap(bitmap)->pixel(2, 1) | 0xFF000000u, qRgb(200, 100, 50));
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    CloseClipboard();
    DestroyWindow(owner);
}

TEST_F(ClipboardPictures, PictureOfAnotherProgramIsOfferedAsDibAndBitmap) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    // Set through Qt, past SetClipboardData, as a picture from another program would arrive.
    QGuiApplication::clipboard()->setImage(image);
    const HWND owner = window();
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_PALETTE));  // true colour has no table
    imaging::Picture dib = imaging::fromDibHandle(GetClipboardData(CF_DIB));
    ASSERT_FALSE(dib.isNull());
    EXPECT_EQ(dib.image.pixel(3, 3) | 0xFF000000u, qRgb(1, 2, 3));
    HBITMAP bitmap = GetClipboardBitmap();
    ASSERT_NE(bitmap, nullptr);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));

    // A bitmap handed in shows up the same way; a damaged DIB is refused.
    ASSERT_TRUE(EmptyClipboard());
    HBITMAP ours = win32::bitmapFromImage(image);
    EXPECT_TRUE(SetClipboardBitmap(ours));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(SetClipboardBitmap(nullptr));
    DeleteObject(reinterpret_cast<HGDIOBJ>(ours));
    // 20 bytes are fewer than the 40 of a BITMAPINFOHEADER. A refused block stays the caller's,
    // hence the GlobalFree below.
    const HGLOBAL damaged = GlobalAlloc(GHND, 20);
    EXPECT_EQ(SetClipboardData(CF_DIB, damaged), 0u);
    GlobalFree(damaged);
    CloseClipboard();
    DestroyWindow(owner);
}

}  // namespace

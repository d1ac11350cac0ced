// Icons of a module's icon groups and of one image's bytes: the image a size
// picks, transparency from alpha and from the mask, drawing them into a
// device context, and damaged bytes that make no icon.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon_ids.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "win32ui/menus.h"
#include "win32ui/windows.h"

namespace {

// Loads icons from this module's resources or from bytes built in memory, draws them on a white 40
// x 40 bitmap and checks single pixels for the colour expected there. The address of kAnchor
// stands for the module: thisModule() turns it into the handle the loads use, and the test that
// takes the resources away passes the same address. WindowIconTest builds on IconTest and adds a
// window class, so icons are also checked through window messages and the Qt window.
const int kAnchor = 0;

HINSTANCE thisModule() { return win32::moduleOfAddress(&kAnchor); }

class IconTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 40, 40);
        previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        const RECT all{0, 0, 40, 40};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // A bitmap still selected into a device context cannot be deleted, so the one kept from
        // SetUp goes back in first.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    }
    // Without flags a size of 0 x 0 asks for the image's own size; LR_DEFAULTSIZE turns the zeros
    // into the system's size. A handle loaded without LR_SHARED belongs to the test, which
    // destroys it.
    HICON load(int id, int cx, int cy, UINT flags = 0) {
        return static_cast<HICON>(LoadImage(thisModule(), MAKEINTRESOURCE(id), IMAGE_ICON, cx, cy, flags));
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

constexpr COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);

// Each case draws with width and height 0 and no DI_DEFAULTSIZE, so the icon appears at the size
// it was loaded in, and the pixels around its lower right corner tell that size. For 24 x 24,
// pixel 23, 23 is blue and 24, 24 still white.
TEST_F(IconTest, TheSizeAskedForPicksTheGroupsImage) {
    struct Case {
        int cx, cy;
        UINT flags;
        COLORREF drawn;  // at 8, 8
        int side;        // the size drawn at its own size
    };
    const Case cases[] = {
        {16, 16, 0, red, 16},              // the 16 x 16 image
        {32, 32, 0, blue, 32},             // the 32 x 32 image
        {0, 0, 0, red, 16},                // the group's first image
        {0, 0, LR_DEFAULTSIZE, blue, 32},  // the system's size
        {24, 24, 0, blue, 24},             // the larger image, scaled down
        {48, 48, 0, blue, 48},             // the largest, scaled up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << " flags " << c.flags);
        const RECT all{0, 0, 40, 40};
        // The bitmap is shared by the cases: after the 32 x 32 one, blue left at 16, 16 would fail
        // the white check of the next 16 x 16 case.
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HICON icon = load(IDI_TWO_SIZES, c.cx, c.cy, c.flags);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(GetPixel(dc, 8, 8), c.drawn);
        // At 48 the icon covers the bitmap and its corner lies outside, where GetPixel has no
        // pixel to answer, so both corner checks are skipped.
        if (c.side < 40) {
            EXPECT_EQ(GetPixel(dc, c.side - 1, c.side - 1), c.drawn);
            EXPECT_EQ(GetPixel(dc, c.side, c.side), white);
        }
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST_F(IconTest, ClearPixelsLetTheBackgroundShow) {
    HICON alpha = load(IDI_TWO_SIZES, 16, 16);
    HICON masked = load(IDI_MASKED, 16, 16);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(masked, nullptr);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, alpha, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 1, 1), white);  // the clear corner
    EXPECT_EQ(GetPixel(dc, 5, 5), red);
    EXPECT_TRUE(DrawIconEx(dc, 20, 20, masked, 16, 16, 0, nullptr, DI_NORMAL));
    // Pixel 23, 30 is the image's own 3, 10 and 32, 30 is its 12, 10, on either side of the middle
    // at 8.
    EXPECT_EQ(GetPixel(dc, 23, 30), RGB(0, 128, 0));  // the left half shows
    EXPECT_EQ(GetPixel(dc, 32, 30), white);           // the right half is clear
    DestroyIcon(alpha);
    DestroyIcon(masked);
}

TEST_F(IconTest, DrawingTakesASizeABrushOrOneHalf) {
    HICON icon = load(IDI_TWO_SIZES, 16, 16);
    ASSERT_NE(icon, nullptr);
    // Stretched to 32 x 32: the clear corner is 8 pixels now.
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 6, 6), white);
    EXPECT_EQ(GetPixel(dc, 31, 31), red);
    // Over a brush the clear corner takes its colour.
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 16, 16, 0, green, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
    DeleteObject(reinterpret_cast<HGDIOBJ>(green));
    // The mask alone: white where clear, black where the icon shows.
    EXPECT_TRUE(DrawIconEx(dc, 20, 0, icon, 16, 16, 0, nullptr, DI_MASK));
    EXPECT_EQ(GetPixel(dc, 21, 1), white);
    EXPECT_EQ(GetPixel(dc, 30, 10), RGB(0, 0, 0));
    // DrawIcon draws at the system's icon size.
    const RECT all{0, 0, 40, 40};
    // The stretched icon above already left 31, 31 red; without a fresh white the next check would
    // pass even if DrawIcon drew nothing.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(dc, 31, 31), red);
    EXPECT_EQ(GetPixel(dc, 32, 32), white);
    DestroyIcon(icon);
    EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));  // destroyed
}

TEST_F(IconTest, LoadIconIsSharedAndMissingIconsAreNone) {
    HICON first = LoadIcon(thisModule(), MAKEINTRESOURCE(IDI_TWO_SIZES));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadIcon(thisModule(), MAKEINTRESOURCE(IDI_TWO_SIZES)), first);
    EXPECT_TRUE(DestroyIcon(first));  // a shared icon stays loaded
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, first, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 20, 20), blue);  // the system's size, 32
    EXPECT_EQ(LoadIcon(thisModule(), MAKEINTRESOURCE(999)), nullptr);
    EXPECT_EQ(load(999, 16, 16), nullptr);
    EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
}

TEST_F(IconTest, ASharedIconFollowsTheModulesResources) {
    // Loading it first puts a shared icon in place, so the null after unregistering shows that
    // this handle was dropped with the resources.
    const HICON before = LoadIcon(thisModule(), MAKEINTRESOURCE(IDI_TWO_SIZES));
    ASSERT_NE(before, nullptr);
    // The test program's compiled resources, as the build made them.
    std::ifstream file(kCompiledResources, std::ios::binary);
    const std::vector<BYTE> compiled((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Checked before anything is unregistered: a failed ASSERT leaves the test at once, and the
    // tests that follow in this process need the module's resources.
    ASSERT_FALSE(compiled.empty());
    // Gone with the module's resources, not kept from before.
    win32::unregisterModuleResources(&kAnchor);
    EXPECT_EQ(LoadIcon(thisModule(), MAKEINTRESOURCE(IDI_TWO_SIZES)), nullptr);
    // Registered again (a module loaded anew): loaded from the new bytes.
    ASSERT_TRUE(win32::registerModuleResources(&kAnchor, compiled.data(), compiled.size()));
    const HICON again = LoadIcon(thisModule(), MAKEINTRESOURCE(IDI_TWO_SIZES));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, again, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 20, 20), blue);
}

// One 4 x 4 icon image: 32-bit colours of one value, then the mask.
std::string iconImage(int width, int height, int bitCount, std::size_t keep = std::string::npos) {
    // These 40 bytes are a BITMAPINFOHEADER: its size at 0, width at 4, height at 8, planes at 12
    // and bits per pixel at 14. The fields left at zero include the compression, which then means
    // plain pixels.
    std::string bytes(40, '\0');
    // An icon's header counts the colour rows and the mask rows together, so a 4 x 4 image states
    // a height of 8.
    const int words[] = {40, width, height * 2};
    std::memcpy(&bytes[0], &words[0], 4);
    std::memcpy(&bytes[4], &words[1], 4);
    std::memcpy(&bytes[8], &words[2], 4);
    bytes[12] = 1;
    bytes[14] = static_cast<char>(bitCount);
    // Up to 8 bits a pixel is an index into a colour table of 4-byte entries: 4 bits give 16
    // entries, 64 bytes. 24-bit pixels carry their colours and need no table.
    const std::size_t colours = bitCount <= 8 ? (std::size_t{1} << bitCount) * 4 : 0;
    // Rows are padded to whole 32-bit units: 4 pixels of 24 bits are 96 bits, 12 bytes; 4 pixels
    // of 4 bits are 16 bits, padded to 4 bytes.
    const std::size_t stride = ((std::size_t(width) * bitCount + 31) / 32) * 4;
    bytes += std::string(colours, '\0');
    bytes += std::string(stride * std::size_t(height), '\x40');
    // The mask has one bit a pixel in rows padded the same way, 4 bytes for a width of 4. Zero
    // bits leave the pixel opaque.
    bytes += std::string(((std::size_t(width) + 31) / 32) * 4 * std::size_t(height), '\0');
    return keep < bytes.size() ? bytes.substr(0, keep) : bytes;
}

// Size 0 x 0 keeps the image's own size; refused bytes give null.
HICON fromBytes(const std::string& bytes) {
    return CreateIconFromResourceEx(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                    TRUE, 0x00030000, 0, 0, 0);
}

TEST_F(IconTest, ImageBytesMakeAnIconOnlyWhenWhole) {
    const std::string whole = iconImage(4, 4, 24);
    struct Case {
        const char* what;
        std::string bytes;
        bool made;
    };
    std::string oddHeight = whole;
    // Byte 8 is the lowest byte of the height: 8 becomes 7, which does not split into equal colour
    // and mask halves.
    oddHeight[8] = 7;
    std::string huge = whole;
    const int wide = 100000;
    std::memcpy(&huge[4], &wide, 4);
    // The whole 24-bit image has 40 + 48 + 16 = 104 bytes. Four bytes less loses the last mask
    // row, 60 bytes end 20 bytes into the colours, and 20 bytes end inside the header.
    const Case cases[] = {
        {"a whole 24-bit image", whole, true},
        {"a whole 4-bit image", iconImage(4, 4, 4), true},
        {"without its mask", iconImage(4, 4, 24, whole.size() - 4), false},
        {"cut in its colours", iconImage(4, 4, 24, 60), false},
        {"only a header", whole.substr(0, 40), false},
        {"shorter than a header", whole.substr(0, 20), false},
        {"an odd height", oddHeight, false},
        {"too wide", huge, false},
        {"a PNG signature and nothing else", std::string("\x89PNG\r\n\x1a\n", 8), false},
        {"no bytes", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HICON icon = fromBytes(c.bytes);
        EXPECT_EQ(icon != nullptr, c.made);
        if (icon) DestroyIcon(icon);
    }
}

TEST_F(IconTest, APngImageIsAnIcon) {
    QImage picture(8, 8, QImage::Format_ARGB32);
    // Pure blue would come out red if the two channels were swapped on the way from QImage's
    // pixels to the context's COLORREF.
    picture.fill(qRgba(0, 0, 255, 255));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    HICON icon = fromBytes(png.toStdString());
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 0, 0), white);
    EXPECT_EQ(GetPixel(dc, 7, 7), blue);
    EXPECT_EQ(GetPixel(dc, 8, 8), white);
    DestroyIcon(icon);
}

}  // namespace

// A window's icons: WM_SETICON keeps one handle per kind and answers the one
// it replaces; the Qt window shows the pictures, also when a menu bar puts
// the window into a frame.
class WindowIconTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.hInstance = thisModule();
        windowClass.lpszClassName = "WindowIconTest";
        // The result is not read: the class stays registered for the process, so in a second test
        // this call fails and the first registration serves on.
        RegisterClass(&windowClass);
    }
    HWND create(HMENU menu = nullptr) {
        return CreateWindowEx(0, "WindowIconTest", "Icons", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, menu,
                              thisModule(), nullptr);
    }
    static HICON icon(HWND window, WPARAM which) {
        return reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, which, 0));
    }
    static HICON set(HWND window, WPARAM which, HICON given) {
        return reinterpret_cast<HICON>(SendMessage(window, WM_SETICON, which, reinterpret_cast<LPARAM>(given)));
    }
    static QList<QSize> shownSizes(HWND window) {
        // With a menu bar the widget sits inside a frame, so the icon is read from the top-level
        // widget that window() finds.
        return win32::widgetOfWindow(window)->window()->windowIcon().availableSizes();
    }
};

TEST_F(WindowIconTest, EachKindKeepsItsIconAndTheSmallOneFallsBackToTheBig) {
    const HWND window = create();
    ASSERT_NE(window, nullptr);
    const HICON big = load(IDI_TWO_SIZES, 32, 32, LR_SHARED), small = load(IDI_TWO_SIZES, 16, 16, LR_SHARED);
    ASSERT_TRUE(big && small);
    for (WPARAM which : {ICON_BIG, ICON_SMALL, ICON_SMALL2}) EXPECT_EQ(icon(window, which), nullptr) << which;

    EXPECT_EQ(set(window, ICON_BIG, big), nullptr);
    EXPECT_EQ(icon(window, ICON_BIG), big);
    EXPECT_EQ(icon(window, ICON_SMALL), nullptr);
    EXPECT_EQ(icon(window, ICON_SMALL2), big);

    // The previous small icon is null although ICON_SMALL2 just answered the big one: the fallback
    // is worked out when asked and not stored.
    EXPECT_EQ(set(window, ICON_SMALL, small), nullptr);
    EXPECT_EQ(icon(window, ICON_SMALL2), small);
    EXPECT_EQ(set(window, ICON_BIG, nullptr), big);
    EXPECT_EQ(icon(window, ICON_BIG), nullptr);
    EXPECT_EQ(icon(window, ICON_SMALL), small);

    // An unknown kind changes nothing.
    EXPECT_EQ(set(window, 7, big), nullptr);
    EXPECT_EQ(icon(window, 7), nullptr);
    EXPECT_EQ(icon(window, ICON_BIG), nullptr);
    DestroyWindow(window);
}

TEST_F(WindowIconTest, TheQtWindowShowsTheIconsPictures) {
    const HICON big = load(IDI_TWO_SIZES, 32, 32, LR_SHARED), small = load(IDI_TWO_SIZES, 16, 16, LR_SHARED);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 100, "&File");
    for (HMENU menu : {HMENU(nullptr), bar}) {
        const HWND window = create(menu);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(shownSizes(window).isEmpty());
        set(window, ICON_BIG, big);
        set(window, ICON_SMALL, small);
        const QList<QSize> sizes = shownSizes(window);
        EXPECT_TRUE(sizes.contains(QSize(32, 32))) << (menu != nullptr);
        EXPECT_TRUE(sizes.contains(QSize(16, 16))) << (menu != nullptr);
        set(window, ICON_SMALL, nullptr);
        EXPECT_EQ(shownSizes(window), QList<QSize>{QSize(32, 32)});
        DestroyWindow(window);
    }
}

TEST_F(WindowIconTest, AnIconWithoutAPictureShowsNone) {
    // The system icon has no picture of its own: the window keeps the handle
    // and the title bar stays without one.
    const HWND window = create();
    const HICON system = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(system, nullptr);
    set(window, ICON_BIG, system);
    EXPECT_EQ(icon(window, ICON_BIG), system);
    EXPECT_TRUE(shownSizes(window).isEmpty());
    DestroyWindow(window);
}

// The page picture of a project the project editor saved (an MC640 page with
// a rectangle, an oval and the static text "Pump"), read through the file
// codec and drawn with the program folder's panel models and fonts: the
// rectangle has its four edges and the text's cells show the shipped panel
// font's glyphs, as FreeType reads them.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestProject.h"
#include "rpproject/CIniFile.h"
#include "rpproject/CProject.h"
#include "rpproject/CRPFont.h"
#include "testsupport/FreeTypeReader.h"
#include "win32/path.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Where the editor put the objects, in panel pixels; the picture with its
// ruler draws the panel from pixel 27 on.
constexpr int kOrigin = 27;
constexpr QRect kRectangle(392, 16, 80, 64);
constexpr QPoint kText(24, 160);
constexpr int kCellWidth = 8, kCellHeight = 16;

bool dark(const QImage& picture, int x, int y) { return qGray(picture.pixel(x + kOrigin, y + kOrigin)) < 128; }

// The project image the codec reads from the file's body.
HGLOBAL loadSavedProject(const mprjtest::Codec& codec) {
    std::ifstream in(PAV_EDITOR_SAVED_PROJECT, std::ios::binary);
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), {});
    const auto bodyEnd = std::find(file.begin(), file.end(), BYTE(0x1A));
    if (bodyEnd == file.end()) return 0;
    return mprjtest::Load(codec, std::vector<BYTE>(bodyEnd + 1, file.end()));
}

TEST(EditorProjectPicture, TheRectangleHasItsFourEdgesAndTheTextIsDrawnInThePanelFont) {
    win32::ensureGuiApplication();
    win32::MessageBoxSink boxes;  // the project's controller driver is not in this build
    mprjtest::Codec codec;
    const HGLOBAL loaded = loadSavedProject(codec);
    ASSERT_NE(loaded, 0u);
    const CString savedIni = CDisplaysInfo::GetDisplaysIniPath();
    CDisplaysInfo::SetDisplaysIniPath(CIniFile::getDisplaysIni());
    QImage picture;
    std::string fontPath;
    {
        CProject project;
        project.GetDisplayInfo()->LoadModels();
        project.displayFontFolder = (win32::programFolder() + "/").c_str();
        project.setProjectHandle(static_cast<sPROJECT*>(GlobalLock(loaded)));
        CBitmap target;
        ASSERT_EQ(project.CreatePage(0, &target, static_cast<HDC>(nullptr), 0, true), 1);
        const QImage* drawn = win32::imageOfBitmap(static_cast<HBITMAP>(target));
        ASSERT_NE(drawn, nullptr);
        picture = drawn->convertToFormat(QImage::Format_RGB32);
        fontPath = project.getDisplayFontName().GetString();
        GlobalUnlock(loaded);
    }
    CDisplaysInfo::SetDisplaysIniPath(savedIni);
    GlobalFree(loaded);
    ASSERT_EQ(picture.width(), 80 * kCellWidth + 31);

    // A filled rectangle: its edges are the object's first and last pixels.
    const QRect r = kRectangle;
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
        top += dark(picture, x, r.top());
        bottom += dark(picture, x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        left += dark(picture, r.left(), y);
        right += dark(picture, r.right(), y);
    }
    EXPECT_EQ(top, r.width()) << "top edge";
    EXPECT_EQ(bottom, r.width()) << "bottom edge";
    EXPECT_EQ(left, r.height()) << "left edge";
    EXPECT_EQ(right, r.height()) << "right edge";
    EXPECT_FALSE(dark(picture, r.left() + 10, r.top() + 10)) << "the rectangle's white inside";

    // "Pump", left aligned from the object's corner, one cell a character.
    CRPFont font(fontPath.c_str());
    ASSERT_TRUE(font.IsFound()) << fontPath;
    const int first = font.GetFirstDefChar(0);
    const auto reference = glyphs::testing::readWithFreeType(fontPath, 256 - first);
    ASSERT_TRUE(reference.loaded) << fontPath;
    const std::string text = "Pump";
    int inked = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& rows = reference.glyphs.at(static_cast<unsigned char>(text[i]) - first);
        ASSERT_EQ(static_cast<int>(rows.size()), kCellHeight);
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                const bool ink = rows[y][x / 8] & (0x80 >> (x % 8));
                inked += ink;
                ASSERT_EQ(dark(picture, kText.x() + 8 * static_cast<int>(i) + x, kText.y() + y), ink)
                    << "'" << text[i] << "' at " << x << ", " << y;
            }
    }
    EXPECT_GT(inked, 0);
}

}  // namespace

// Page pictures with the program folder as it ships: its panel model file
// and the panel fonts made for its display types. A project of each shipped
// model draws its page text, not the notice that a model or font is missing,
// and names its model.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "rpproject/CIniFile.h"
#include "rpproject/CProject.h"
#include "win32/path.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using namespace projectrecord;

// Dark pixels of the rectangle.
int ink(const QImage& picture, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom && y < picture.height(); ++y)
        for (int x = left; x < right && x < picture.width(); ++x) n += qGray(picture.pixel(x, y)) < 128;
    return n;
}

TEST(ShippedPanels, EveryShippedModelDrawsItsPageTextAndIsNamed) {
    win32::ensureGuiApplication();
    const CString savedIni = CDisplaysInfo::GetDisplaysIniPath();
    CDisplaysInfo::SetDisplaysIniPath(CIniFile::getDisplaysIni());
    const struct {
        int code;
        const char* model;
        int width, height, rows, columns;
    } models[] = {{1, "MK40", 6, 8, 4, 40},
                  {12, "MG320", 8, 8, 30, 40},
                  {14, "MC640 Color", 8, 16, 30, 80},
                  {16, "MC800 Color", 10, 15, 40, 80}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        win32::MessageBoxSink boxes;
        rptest::BareProject image;
        CProject project;
        project.GetDisplayInfo()->LoadModels();
        project.displayFontFolder = (win32::programFolder() + "/").c_str();
        image.setByte(kOptionByte7, BYTE(m.code));
        image.setByte(kTransferOptions, 0x40);  // touch cells: the model's rows count
        // The text "HHHHHHHH" from the first cell on, white on black.
        const VADDR page = image.block(76);
        image.setWord(kPageCount, 1);
        image.setDword(kPages, page);
        const auto string = [&](std::size_t offset, std::vector<BYTE> coded) {
            const DWORD count = DWORD(coded.size());
            coded.insert(coded.begin(), reinterpret_cast<const BYTE*>(&count), reinterpret_cast<const BYTE*>(&count) + 4);
            const VADDR block = image.block(coded.size());
            std::memcpy(image.bytes(block), coded.data(), coded.size());
            std::memcpy(image.bytes(page) + offset, &block, 4);
        };
        string(45, {0xFF, 8, 'H'});
        string(62, {0xFF, 8, 0xF0});
        project.setProjectHandle(image.get());

        EXPECT_EQ(project.GPIDisplayModel(), m.model);
        CBitmap target;
        ASSERT_EQ(project.CreatePage(0, &target, static_cast<HDC>(nullptr), 0, true), 1);
        const QImage* drawn = win32::imageOfBitmap(static_cast<HBITMAP>(target));
        ASSERT_NE(drawn, nullptr);
        const QImage picture = drawn->convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(picture.width(), m.columns * m.width + 31);
        EXPECT_EQ(picture.height(), m.rows * m.height + 31);
        // Eight characters of the panel font: strokes and their background.
        const int left = 27, top = 27, right = 27 + 8 * m.width, bottom = 27 + m.height;
        const int dark = ink(picture, left, top, right, bottom);
        EXPECT_GT(dark, 0) << "no character drawn";
        EXPECT_LT(dark, (right - left) * (bottom - top)) << "no character drawn";
        // Beyond them the panel's background, without a notice's text.
        EXPECT_EQ(ink(picture, right, top + m.height, 27 + m.columns * m.width, 27 + m.rows * m.height), 0);
        // (The test's project names no controller driver, which is said.)
        for (const auto& box : boxes.shown()) EXPECT_NE(box.text.find("Controller driver"), std::string::npos) << box.text;
    }
    CDisplaysInfo::SetDisplaysIniPath(savedIni);
}

}  // namespace

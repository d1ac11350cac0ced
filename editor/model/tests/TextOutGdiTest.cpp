// Text output through the window layer's GDI with a real font: the layout
// keeps every line inside the rectangle, and drawing stays inside it.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTextDevice.h"
#include "model/text/StaticText.h"
#include "model/text/TextOutUtil.h"

namespace {

class TextOutGdiTest : public ::testing::Test {
protected:
    TextOutGdiTest() { model::SetCurrentTextDeviceFactory(&factory); }
    ~TextOutGdiTest() override { model::SetCurrentTextDeviceFactory(nullptr); }

    GdiTextDeviceFactory factory;
    model::LogFontBytes font = model::DefaultTrueTypeFont();
};

TEST_F(TextOutGdiTest, LinesFitTheRectangle) {
    const model::Rect rect{0, 0, 80, 400};
    CTextOutUtil out("several words of a label that cannot fit on one line", rect, font);
    ASSERT_GT(out.GetLineCount(), 1u);
    GdiTextDevice measure(1, 1);
    measure.SelectFont(font);
    std::string joined;
    for (std::size_t i = 0; i < out.GetLineCount(); ++i) {
        EXPECT_LE(measure.GetTextExtent(out.GetLine(i)).cx, rect.Width()) << out.GetLine(i);
        joined += (i ? " " : "") + out.GetLine(i);
    }
    EXPECT_EQ(joined, "several words of a label that cannot fit on one line");
}

TEST_F(TextOutGdiTest, DrawingStaysInsideTheRectangle) {
    // Narrower than one character: each line is wider than the rectangle
    // and goes out with explicit advances, clipped.
    const model::Rect rect{10, 10, 16, 60};
    CTextOutUtil out("WW\r\nMM", rect, font);
    ASSERT_GE(out.GetLineCount(), 2u);
    GdiTextDevice device(80, 80);
    out.Draw(device, model::kTextAlignLeft);
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            if (!device.IsInked(x, y)) continue;
            rect.Contains({x, y}) ? ++inside : ++outside;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

}  // namespace

// Faces as the keypad draws them: value boxes with their short names, keys
// with their icons. The faces are also written as PNG files beside the test
// ("faces/") to be looked at.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "IconFiles.h"
#include "keypad/MirButton.h"
#include "keypad/MirKeyModel.h"
#include "keypad/SymValue.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

using namespace keypad;

namespace {

const diagram::CODViewport kViewport;

// The symbol's current face, as an image.
QImage face(CODMirSymbol& symbol) {
    win32::ensureGuiApplication();
    symbol.GetPanelWidth(kViewport);
    symbol.GetPanelHeight(kViewport);
    HBITMAP bitmap = symbol.RenderFaceBitmap();
    EXPECT_NE(bitmap, nullptr);
    QImage image = bitmap ? win32::imageOfBitmap(bitmap)->convertToFormat(QImage::Format_RGB32) : QImage();
    if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return image;
}

void keep(const QImage& image, const std::string& name) {
    std::filesystem::create_directories("faces");
    image.save(QString::fromStdString("faces/" + name + ".png"));
}

// The columns and rows that hold pixels of the given colour.
struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Extent extentOf(const QImage& image, QRgb colour) {
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
            }
    return e;
}

TEST(ValueBoxFace, ShortNamesInTheForegroundColourPlacedByTheAlignment) {
    CMirKeyModel model;  // 16 colours, grid 8 x 16
    auto* box = static_cast<CSymValue*>(model.AppendChild(std::make_unique<CSymValue>()));
    box->InitSymbol(6, 2);
    box->SetBounds({0, 0, 96, 32});

    const QImage standard = face(*box);
    keep(standard, "value-box");
    ASSERT_EQ(standard.size(), QSize(96, 32));
    EXPECT_EQ(standard.pixel(1, 1) & 0xFFFFFF, 0xC0C0C0u);
    const Extent right = extentOf(standard, qRgb(255, 0, 0));
    ASSERT_GE(right.right, 0) << "no text";
    EXPECT_GT(right.left, 48);
    EXPECT_LE(std::abs((right.top + right.bottom) - 31), 3) << right.top << ".." << right.bottom;

    const struct {
        int alignment;
        bool leftHalf;
    } cases[] = {{0, true}, {1, false}, {3, false}};
    for (const auto& c : cases) {
        box->Properties().Set(CSymValue::Alignment, int32_t{c.alignment});
        const QImage image = face(*box);
        const Extent e = extentOf(image, qRgb(255, 0, 0));
        if (c.leftHalf) {
            EXPECT_LT(e.right, 48) << c.alignment;
        } else if (c.alignment == 3) {
            EXPECT_EQ(image, standard) << "default is drawn right-aligned";
        } else {
            EXPECT_LT(e.left, 48) << c.alignment;
            EXPECT_GT(e.right, 48) << c.alignment;
        }
    }

    // Out of range, only the slash stays: far narrower text.
    box->Properties().Set(CSymValue::Alignment, int32_t{2});
    box->Properties().Set(CSymValue::ValueType, int32_t{7});
    box->Properties().Set(CSymValue::FontSize, int32_t{-1});
    const Extent slash = extentOf(face(*box), qRgb(255, 0, 0));
    ASSERT_GE(slash.right, 0);
    EXPECT_LT(slash.right - slash.left, (right.right - right.left) / 3);
}

// An 8 x 8 icon of 24 bits, all blue, with its top-left pixel transparent.
std::vector<uint8_t> blueIcon() {
    std::vector<uint8_t> image = keypad::testing::iconImage(8, 8, 24);
    const size_t colours = 40, mask = 40 + 8 * 24;
    for (size_t i = colours; i < mask; i += 3) image[i] = 0xFF, image[i + 1] = 0, image[i + 2] = 0;
    std::fill(image.begin() + static_cast<long>(mask), image.end(), 0);
    image[mask + 7 * 4] = 0x80;  // mask rows run bottom up: the last is the top row
    return keypad::testing::iconFile({image});
}

TEST(KeyFace, TheIconSitsInsideTheTextRectangleAwayFromTheLabel) {
    const auto icon = std::filesystem::temp_directory_path() / ("keypad-face-" + std::to_string(::getpid()) + ".ico");
    const auto bytes = blueIcon();
    std::ofstream(icon, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    CMirKeyModel model;
    auto* key = static_cast<CMirButton*>(model.AppendChild(std::make_unique<CMirButton>()));
    key->InitSymbol(48, 32);
    key->SetBounds({0, 0, 48, 32});
    key->Properties().Set(CMirButton::Picture, icon.string());
    const QRgb blue = qRgb(0, 0, 255);

    // Released, the text rectangle is (2, 2, 46, 30).
    const struct {
        int horizontal, vertical;
        Extent icon;
    } cases[] = {
        {0, 1, {38, 12, 45, 19}},  // label left: icon at the right edge
        {2, 0, {2, 2, 9, 9}},      // label right: icon at the left edge
        {1, 0, {20, 22, 27, 29}},  // label centred at the top: icon centred at the bottom
        {1, 2, {20, 2, 27, 9}},
    };
    for (const auto& c : cases) {
        key->Properties().Set(CMirButton::HorzAlign, int32_t{c.horizontal});
        key->Properties().Set(CMirButton::VertAlign, int32_t{c.vertical});
        key->Properties().Set(CMirButton::Label, std::string());
        const QImage image = face(*key);
        const Extent e = extentOf(image, blue);
        EXPECT_EQ(std::tie(e.left, e.top, e.right, e.bottom), std::tie(c.icon.left, c.icon.top, c.icon.right, c.icon.bottom))
            << c.horizontal << "," << c.vertical;
        EXPECT_NE(image.pixel(c.icon.left, c.icon.top) & 0xFFFFFF, blue & 0xFFFFFF) << "transparent corner";
    }
    std::filesystem::remove(icon);

    // The icon stays with the key once the file is gone; a larger one is cut
    // to the text rectangle.
    key->Properties().Set(CMirButton::Label, std::string("F1"));
    key->Properties().Set(CMirButton::HorzAlign, int32_t{0});
    key->Properties().Set(CMirButton::VertAlign, int32_t{1});
    const QImage released = face(*key);
    EXPECT_EQ(extentOf(released, blue).left, 38);
    keep(released, "key-released");
    key->ToggleState();
    keep(face(*key), "key-pressed");
    key->ToggleState();
    // Released 8 x 16, the text rectangle (2, 2, 6, 14) shows the icon's
    // right half only.
    key->SetBounds({0, 0, 8, 16});
    const Extent cut = extentOf(face(*key), blue);
    EXPECT_EQ(std::tie(cut.left, cut.top, cut.right, cut.bottom), std::make_tuple(2, 4, 5, 11));

    model.SetColorCount(2);
    key->SetBounds({0, 0, 48, 32});
    keep(face(*key), "key-two-colours");
}

}  // namespace

// Enhanced metafiles played into a DC: the records our pictures use, drawn
// stretched over the target, and damaged pictures refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/gdi_metafile.h"
#include "win32ui/windows.h"

namespace {

// Each word is appended as its four bytes in host order; on a little-endian machine that is the
// order metafile records use.
void Put(std::vector<BYTE>& out, std::initializer_list<DWORD> words) {
    for (DWORD word : words) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&word);
        out.insert(out.end(), bytes, bytes + 4);
    }
}

// A 10 x 10 picture: a red rectangle filling its left half, with a blue
// brush, and a green ellipse on the right.
std::vector<BYTE> Picture() {
    std::vector<BYTE> body;
    // A record starts with its type and its size in bytes, both words included: seven words make
    // 28. The word after them is the object's index, which EMR_SELECTOBJECT names later. The null
    // pen leaves the shapes without an outline, so only the brushes colour the pixels.
    Put(body, {EMR_CREATEPEN, 28, 1, PS_NULL, 0, 0, 0});
    Put(body, {EMR_CREATEBRUSHINDIRECT, 24, 2, 0, RGB(255, 0, 0), 0});
    Put(body, {EMR_SELECTOBJECT, 12, 1});
    Put(body, {EMR_SELECTOBJECT, 12, 2});
    Put(body, {EMR_RECTANGLE, 24, 0, 0, 5, 10});
    Put(body, {EMR_CREATEBRUSHINDIRECT, 24, 3, 0, RGB(0, 255, 0), 0});
    Put(body, {EMR_SELECTOBJECT, 12, 3});
    Put(body, {EMR_ELLIPSE, 24, 5, 0, 10, 10});
    Put(body, {EMR_EOF, 20, 0, 16, 20});
    std::vector<BYTE> picture;
    // These 22 words are the 88-byte header. The body's nine records take 180 bytes, so the size
    // word is 268. The counts are 10 records with the header, and 4 handles: objects 1 to 3 and
    // the reserved index 0.
    Put(picture, {EMR_HEADER, 88, 0, 0, 9, 9, 0, 0, 100, 100, ENHMETA_SIGNATURE, 0x10000,
                  static_cast<DWORD>(88 + body.size()), 10, 4, 0, 0, 0, 1024, 768, 320, 240});
    picture.resize(88);
    picture.insert(picture.end(), body.begin(), body.end());
    return picture;
}

class MetafileTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 40, 40);
        old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        // Starts white, so a pixel the picture leaves alone compares equal to RGB(255, 255, 255).
        PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    }
    void TearDown() override {
        // The bitmap has to leave the DC before it is deleted, as GDI does not delete a selected
        // bitmap.
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(MetafileTest, APictureIsStretchedOverTheTarget) {
    const std::vector<BYTE> bytes = Picture();
    HENHMETAFILE picture = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(picture, nullptr);
    const RECT target{0, 0, 40, 40};
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    ASSERT_TRUE(PlayEnhMetaFile(dc, picture, &target));
    // Ten units over 40 pixels is a factor of 4: the rectangle covers x 0 to 20 and the ellipse's
    // box x 20 to 40, with its centre at (30, 20).
    EXPECT_EQ(GetPixel(dc, 5, 20), RGB(255, 0, 0)) << "the left half, four times as large";
    EXPECT_EQ(GetPixel(dc, 30, 20), RGB(0, 255, 0)) << "the ellipse's middle";
    EXPECT_EQ(GetPixel(dc, 21, 1), RGB(255, 255, 255)) << "outside the ellipse";
    // SelectObject returns the pen it replaces, so this checks that playing undid its own null pen
    // and also puts the earlier pen back.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN)) << "the DC's pen given back";
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
}

TEST_F(MetafileTest, DamagedPicturesAreRefused) {
    const std::vector<BYTE> good = Picture();
    // Each case overwrites the word at byte offset "at", then drops "cut" bytes from the end.
    // Offset 40 is the signature and 88 + 4 the size word of the first record. Cutting 20 bytes
    // removes exactly the end record, and writing EMR_HEADER at 0 changes nothing there.
    const struct {
        const char* name;
        std::size_t at;
        DWORD value;
        std::size_t cut;
    } cases[] = {
        {"not a header", 0, EMR_EOF, 0},
        {"no signature", 40, 0, 0},
        {"a record past the end", 88 + 4, 0x1000, 0},
        {"a record of size 0", 88 + 4, 0, 0},
        {"an odd record size", 88 + 4, 27, 0},
        {"no end record", 0, EMR_HEADER, 20},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = good;
        std::memcpy(&bytes[c.at], &c.value, sizeof c.value);
        bytes.resize(bytes.size() - c.cut);
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()), nullptr) << c.name;
    }
    // A polygon claiming more points than its record holds draws nothing
    // past it.
    std::vector<BYTE> polygon;
    Put(polygon, {EMR_HEADER, 88, 0, 0, 9, 9, 0, 0, 100, 100, ENHMETA_SIGNATURE, 0x10000, 88 + 36 + 20, 3, 1, 0, 0, 0,
                  1024, 768, 320, 240});
    polygon.resize(88);
    // The 36 bytes have room for two 16-bit points, (0, 0) and (9, 9), while the count says 1000.
    // The picture still loads and plays; only this record draws nothing. A line between the two
    // points would cross the target's middle, where the pixel is checked.
    Put(polygon, {EMR_POLYGON16, 36, 0, 0, 9, 9, 1000, 0x00000000, 0x00090009});
    Put(polygon, {EMR_EOF, 20, 0, 16, 20});
    HENHMETAFILE picture = SetEnhMetaFileBits(static_cast<UINT>(polygon.size()), polygon.data());
    ASSERT_NE(picture, nullptr);
    const RECT target{0, 0, 40, 40};
    EXPECT_TRUE(PlayEnhMetaFile(dc, picture, &target));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 255, 255));
    DeleteEnhMetaFile(picture);
}

}  // namespace

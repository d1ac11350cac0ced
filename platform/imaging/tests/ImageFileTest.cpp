/*
 * Writes pictures into a temporary folder and reads them back through readFileInfo and loadFile,
 * which must agree on what the file holds. BMP files come from saveBmp and are also examined byte
 * by byte; the damaged ones are made by editing or cutting a good one. Input that can't be used
 * must make the calls return false.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "TestPictures.h"
#include "imaging/ColorReduction.h"
#include "imaging/ImageFile.h"
#include "testsupport/TempFolder.h"
#include "win32/types.h"

namespace imaging {
namespace {

using testing::gradient;
using testing::pixel;

// Binary mode keeps the bytes unchanged on every platform. A file that can't be opened gives an
// empty string, so callers check the size or compare contents.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ImageFile, SavedBmpLoadsBackWithItsDepthAndColours) {
    testsupport::TempFolder folder;
    const Picture source = gradient(21, 11);
    struct Case {
        int bits;
        int storedBits;
        std::int64_t colors;
    };
    // Three bits are stored as four, so that file reports 16 colours and not 8.
    for (Case c : {Case{1, 1, 2}, Case{3, 4, 16}, Case{4, 4, 16}, Case{8, 8, 256}, Case{24, 24, 1 << 24}}) {
        SCOPED_TRACE(c.bits);
        const std::string path = (folder.path() / ("picture" + std::to_string(c.bits) + ".bmp")).string();
        ASSERT_TRUE(saveBmp(source, path, c.bits));
        const std::string bytes = readBytes(path);
        // 54 is the 14-byte file header plus the 40-byte picture header; the reads below rely on
        // at least that much.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        DWORD fileSize;
        // The file header holds the length of the whole file at offset 2.
        std::memcpy(&fileSize, bytes.data() + 2, 4);
        EXPECT_EQ(fileSize, bytes.size());

        FileInfo info;
        ASSERT_TRUE(readFileInfo(path, info));
        EXPECT_EQ(info.width, 21);
        EXPECT_EQ(info.height, 11);
        EXPECT_EQ(info.bits, c.storedBits);
        EXPECT_EQ(info.colors, c.colors);
        EXPECT_EQ(info.format, "bmp");

        Picture loaded;
        ASSERT_TRUE(loadFile(path, loaded));
        EXPECT_EQ(loaded.width(), 21);
        // Lower depths lose colours of the gradient when saved, so a pixel can be compared with
        // the source at 24 bits alone.
        if (c.bits == 24) {
            EXPECT_EQ(pixel(loaded, 20, 10), pixel(source, 20, 10));
        }
        // Saving the same picture again gives the same file.
        ASSERT_TRUE(saveBmp(source, path + "2", c.bits));
        // Comparing whole files covers the headers, the colour table and the row padding as well
        // as the pixels.
        EXPECT_EQ(readBytes(path + "2"), bytes);
    }
}

TEST(ImageFile, PalettePictureSavedAtItsDepthKeepsItsPalette) {
    testsupport::TempFolder folder;
    const std::vector<QRgb> palette = {qRgb(1, 2, 3), qRgb(250, 0, 9)};
    // The two palette colours are unusual on purpose of the check: if saving at 4 bits chose a
    // palette of its own, the exact pixel comparison below would fail.
    Picture reduced = reduceColors(gradient(9, 9), 4, kUserPalette, Dither::FloydSteinberg, 16, palette);
    const std::string path = (folder.path() / "p.bmp").string();
    ASSERT_TRUE(saveBmp(reduced, path, 4));
    Picture loaded;
    ASSERT_TRUE(loadFile(path, loaded));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(pixel(loaded, x, y), pixel(reduced, x, y));
}

TEST(ImageFile, MissingCorruptAndHugeFilesGiveNothing) {
    testsupport::TempFolder folder;
    const std::string good = (folder.path() / "good.bmp").string();
    ASSERT_TRUE(saveBmp(gradient(4, 4), good, 24));
    std::string bytes = readBytes(good);

    std::string huge = bytes;  // 65535 x 65535 in the header
    const LONG side = 65535;
    // Width and height sit at offsets 4 and 8 of the picture header, so at 18 and 22 of the file.
    // 65535 x 65535 is 4294836225, beyond a signed 32-bit integer, while the file still has the
    // pixels of a 4 x 4 picture.
    std::memcpy(huge.data() + 18, &side, 4);
    std::memcpy(huge.data() + 22, &side, 4);

    // The cut at 30 bytes ends inside the picture header, which runs to byte 54.
    const std::pair<const char*, std::string> files[] = {
        {"text.bmp", "not a picture at all"},
        {"cut.bmp", bytes.substr(0, 30)},
        {"huge.bmp", huge},
        {"drawing.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0')},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const std::string path = folder.write(name, content).string();
        // Fresh objects for each file keep one case from leaving its result to the next.
        FileInfo info;
        Picture picture;
        EXPECT_FALSE(readFileInfo(path, info));
        EXPECT_FALSE(loadFile(path, picture));
    }
    FileInfo info;
    Picture picture;
    EXPECT_FALSE(readFileInfo((folder.path() / "absent.png").string(), info));
    // A null picture has nothing to save, so the call fails even though the path is usable.
    EXPECT_FALSE(saveBmp(Picture{}, (folder.path() / "empty.bmp").string(), 8));
}

TEST(ImageFile, ReadsOtherFormatsTheReadersKnow) {
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "picture.png").string();
    // Qt writes this file directly, without saveBmp. PNG is lossless, so the exact pixel can be
    // compared after loading.
    ASSERT_TRUE(gradient(6, 5).image.save(QString::fromStdString(path), "PNG"));
    FileInfo info;
    ASSERT_TRUE(readFileInfo(path, info));
    // The format is reported in lower case, although the file was written as "PNG".
    EXPECT_EQ(info.format, "png");
    EXPECT_EQ(info.width, 6);
    Picture picture;
    ASSERT_TRUE(loadFile(path, picture));
    EXPECT_EQ(pixel(picture, 5, 4), pixel(gradient(6, 5), 5, 4));
}

}  // namespace
}  // namespace imaging

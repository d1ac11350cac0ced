/*
 * Builds keypad images in memory or on disk and compares their bytes with a layout written out as
 * plain offsets, so a moved field shows up as a failed number. The first group drives KeypadImage
 * and PackPixels directly. The later groups build a CMirKeyModel, let it produce its records and
 * check either the written file or the records themselves. Many offsets depend on the length L of
 * the keypad name and, behind the header, on the number N of field kinds. Failures that the user
 * would see in a message box are caught by a MessageBoxSink, which has to exist before the call
 * that fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

#include "IconFiles.h"
#include "keypad/KeypadImage.h"
#include "keypad/MirKeyModel.h"
#include "keypad/SymValue.h"
#include "testsupport/CutWrite.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

using namespace keypad;

namespace {

// Reads four bytes in the byte order of the host. An offset past the end fails the test but
// doesn't stop it, so the second check keeps memcpy inside the vector and the caller gets 0.
uint32_t u32(const std::vector<uint8_t>& d, std::size_t offset) {
    uint32_t v = 0;
    EXPECT_LE(offset + 4, d.size());
    if (offset + 4 <= d.size()) std::memcpy(&v, d.data() + offset, 4);
    return v;
}

uint16_t u16(const std::vector<uint8_t>& d, std::size_t offset) {
    uint16_t v = 0;
    EXPECT_LE(offset + 2, d.size());
    if (offset + 2 <= d.size()) std::memcpy(&v, d.data() + offset, 2);
    return v;
}

// Wraps raw bytes as a record whose type is the first data byte, the same byte the encoded file
// starts the record with. The type has to be read before the vector is moved away; empty data
// gives type 0.
std::unique_ptr<KeypadImageRecord> record(std::vector<uint8_t> data) {
    auto r = std::make_unique<KeypadImageRecord>();
    r->type = data.empty() ? 0 : data[0];
    r->data = std::move(data);
    return r;
}

// A fixed time makes the header bytes predictable. The tm fields count months from 0 and years
// from 1900, so 11 and 126 must come out as month 12 and year 2026.
const std::tm kWritten = [] {
    std::tm t{};
    t.tm_sec = 5, t.tm_min = 6, t.tm_hour = 7, t.tm_mday = 18, t.tm_mon = 11, t.tm_year = 126;
    return t;
}();

TEST(KeypadImage, HeaderRecordsAndTrailingSum) {
    KeypadImage image;
    image.SetName(1, "Keypad1", 0);  // L = 7
    image.AddRecord(record({17, 0, 0, 9}));
    image.AddRecord(record({21, 2, 0x82}));
    image.SetKeypadSize(96, 48);
    const std::vector<uint8_t> d = image.Encode(kWritten);

    // The time lies at 5 to 11 as second, minute, hour, day, month and a two-byte year, and the
    // name follows its length byte at 12. From there on each offset shifts with the name: the file
    // size is at 17 + L, here 24, the keypad size at 37 + L and 39 + L, the record count at 41 + L
    // and the number of field kinds at 56 + L.
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(u32(d, 1), 1u);
    EXPECT_EQ(d[5], 5);
    EXPECT_EQ(d[9], 12);
    EXPECT_EQ(u16(d, 10), 2026);
    EXPECT_EQ(d[12], 7);
    EXPECT_EQ(std::string(d.begin() + 13, d.begin() + 20), "Keypad1");
    EXPECT_EQ(u32(d, 24), d.size());
    EXPECT_EQ(d[28], 12);
    EXPECT_EQ(d[29], 34);
    EXPECT_EQ(d[30], 16);
    EXPECT_EQ(u16(d, 44), 96);
    EXPECT_EQ(u16(d, 46), 48);
    EXPECT_EQ(u32(d, 48), 2u);  // record count
    EXPECT_EQ(d[63], 0);        // no field kinds
    // Records start at 57 + L + N, here 64. Each has a 12-byte prefix of marker, data length and
    // the sum of its data bytes, 17 + 0 + 0 + 9 = 26 for the first one. Its data fills 76 to 79,
    // which puts the next marker at 80.
    EXPECT_EQ(u32(d, 64), 0xFFFFFFFFu);
    EXPECT_EQ(u32(d, 68), 4u);
    EXPECT_EQ(u32(d, 72), 17u + 9u);
    EXPECT_EQ(u32(d, 80), 0xFFFFFFFFu);  // second record follows the first's 4 bytes
    // Size: 57 + L + N + records (12 + length each) + 16.
    EXPECT_EQ(d.size(), 57u + 7 + 0 + (12 + 4) + (12 + 3) + 16);
    // The file ends in 16 bytes: three zero words and then the sum of every byte before the last
    // word. The loop bound i + 4 < size leaves out those last four bytes, since the sum can't
    // include itself.
    for (std::size_t offset : {d.size() - 16, d.size() - 12, d.size() - 8}) EXPECT_EQ(u32(d, offset), 0u);
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 4 < d.size(); ++i) sum += d[i];
    EXPECT_EQ(u32(d, d.size() - 4), sum);
}

TEST(KeypadImage, LongNamesAreCutToWhatTheLengthByteHolds) {
    KeypadImage image;
    // The length is a single byte, so 300 characters are cut to 255. The size field must move by
    // the cut length, to 17 + 255 = 272; writing all 300 characters would shift everything behind
    // the name.
    image.SetName(1, std::string(300, 'k'), 0);
    const std::vector<uint8_t> d = image.Encode(kWritten);
    EXPECT_EQ(d[12], 255);
    EXPECT_EQ(u32(d, 17 + 255), d.size());
}

TEST(KeypadImage, PlacementAndFieldKindsFromTheModel) {
    const PanelRect keypad{24, 32, 120, 96};
    const struct {
        int absolute, horzFrom, horzAlignment, vertFrom, vertAlignment;
        uint8_t horzFlags;
        uint16_t horzPosition;
        uint8_t vertFlags;
        uint16_t vertPosition;
    } cases[] = {
        {0, 1, 2, 0, 1, 0x80, 100, 0x00, 50},
        {0, 0, 0, 1, 7, 0x00, 0, 0x80, 0},  // an unknown alignment places at 0
        {1, 1, 2, 0, 0, 0x42, 24, 0x02, 32},
        {1, 0, 1, 0, 2, 0x02, 24, 0x42, 32},
    };
    for (const auto& c : cases) {
        CMirKeyModel model;
        model.Properties().Set(CMirKeyModel::AbsoluteCoordinates, int32_t{c.absolute});
        model.Properties().Set(CMirKeyModel::HorzFrom, int32_t{c.horzFrom});
        model.Properties().Set(CMirKeyModel::HorzAlignment, int32_t{c.horzAlignment});
        model.Properties().Set(CMirKeyModel::VertFrom, int32_t{c.vertFrom});
        model.Properties().Set(CMirKeyModel::VertAlignment, int32_t{c.vertAlignment});
        // The value is a bit set: 0x9 has bits 0 and 3, and the file lists bit number plus one, so
        // kinds 1 and 4 are expected below. Having two kinds also raises the byte at 22 + L from
        // 34 to 36.
        model.Properties().Set(CMirKeyModel::AssociatedFields, int32_t{0x9});
        KeypadImage image;
        image.SetName(1, "K", 0);  // L = 1
        image.SetPlacementFrom(model, keypad);
        const std::vector<uint8_t> d = image.Encode(kWritten);
        EXPECT_EQ(d[22 + 1], 34 + 2);
        EXPECT_EQ(u16(d, 37 + 1), 96);
        EXPECT_EQ(u16(d, 39 + 1), 64);
        EXPECT_EQ(d[45 + 1], 1);  // avoid field by default
        EXPECT_EQ(d[46 + 1], c.horzFlags) << c.absolute << c.horzAlignment;
        EXPECT_EQ(u16(d, 47 + 1), c.horzPosition);
        EXPECT_EQ(d[49 + 1], c.vertFlags);
        EXPECT_EQ(u16(d, 50 + 1), c.vertPosition);
        ASSERT_EQ(d[56 + 1], 2);
        EXPECT_EQ(d[57 + 1], 1);
        EXPECT_EQ(d[58 + 1], 4);
    }
}

TEST(KeypadImage, SaveReplacesTheTargetWholeAndReportsAnUnwritablePath) {
    const auto dir = std::filesystem::temp_directory_path() / ("keypad-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "MirKeyboard.rom").string();
    KeypadImage image;
    image.SetName(1, "K", 0);
    image.AddRecord(record({22, 0, 0}));
    ASSERT_TRUE(image.Save(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The size field takes bytes 18 to 21 because the name has one letter, so a shorter file must
    // stop the test here.
    ASSERT_GE(bytes.size(), 25u);
    EXPECT_EQ(u32(bytes, 18), bytes.size());

    // The sink is set up after the good save, so the single box counted below belongs to the path
    // whose folder doesn't exist.
    win32::MessageBoxSink boxes;
    const std::string missing = (dir / "no-such-folder" / "x.rom").string();
    EXPECT_FALSE(image.Save(missing));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not open file: " + missing);
    std::filesystem::remove_all(dir);
}

// A ROM export the disk cuts short keeps the file written before and says so.
TEST(KeypadImage, AnExportTheDiskCutsShortLeavesTheFileThatWasThere) {
    testsupport::TempFolder folder;
    testsupport::expectACutWriteKeepsTheFile(folder.path() / "MirKeyboard.rom", [](const std::string& path, int round) {
        win32::MessageBoxSink boxes;
        KeypadImage image;
        image.SetName(1, "K", 0);
        // The fill byte differs from round to round, so the content of an earlier export can be
        // told from that of the one cut short. The first byte is then set to 22 because record()
        // takes the type from it.
        std::vector<uint8_t> data(3000, static_cast<uint8_t>(round + 1));
        data[0] = 22;
        image.AddRecord(record(std::move(data)));
        const bool saved = image.Save(path);
        // The sink lives for one round, so the count covers this save alone: no box on success and
        // exactly one on failure. The result goes back to the helper, which runs the rounds.
        EXPECT_EQ(boxes.shown().size(), saved ? 0u : 1u) << "the failed export was not shown";
        return saved;
    });
}

TEST(KeypadImage, PixelsPackAsPaletteIndexesWholeBytesPerRow) {
    CPanelPalette two;
    two.SetColorCount(2);
    // A 20-pixel row on 2 colours: 3 bytes, the last with 4 zero bits.
    const int32_t size = GetImageDataSize(20, 2, two.GetBitsPerPixel());
    ASSERT_EQ(size, 6);
    std::vector<uint8_t> out;
    ASSERT_TRUE(PackPixels(two, 20, 2, [](int32_t x, int32_t) { return x < 4 ? COLORREF(0) : COLORREF(0xFFFFFF); },
                           size, out));
    // Black takes index 1 and white index 0, and the leftmost pixel sits in the highest bit. Four
    // black pixels therefore give 0xF0, and each row starts on a new byte.
    EXPECT_EQ(out, (std::vector<uint8_t>{0xF0, 0x00, 0x00, 0xF0, 0x00, 0x00}));

    CPanelPalette sixteen;
    sixteen.SetColorCount(16);
    // With 4 bits per pixel the left pixel takes the high half of the byte: grey 8, red 9, grey 8
    // and a zero half as padding give 0x89 0x80. The vector still holds the six bytes of the first
    // call, so the comparison also shows that packing replaces the old content.
    ASSERT_TRUE(PackPixels(sixteen, 3, 1, [](int32_t x, int32_t) { return x == 1 ? COLORREF(0x0000FF) : COLORREF(0xC0C0C0); },
                           GetImageDataSize(3, 1, 4), out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x89, 0x80}));
}

TEST(KeypadImage, PixelsOfAnotherSizeStopAtTheExpectedSize) {
    win32::MessageBoxSink boxes;
    CPanelPalette palette;
    palette.SetColorCount(16);
    std::vector<uint8_t> out;
    // Sixteen pixels at 4 bits need 2 bytes in each of 4 rows, 8 in all, but 3 are announced.
    // Packing must stop there, keep what fits and return false.
    EXPECT_FALSE(PackPixels(palette, 4, 4, [](int32_t, int32_t) { return COLORREF(0); }, 3, out));
    EXPECT_EQ(out.size(), 3u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Wrong Bitmap Size");
}

}  // namespace

namespace {

// Gives a test its own folder, named after the process so that parallel runs don't share it, and
// removes it with all content when the test ends, also after a failed ASSERT. Reading a file that
// isn't there yields an empty vector.
struct TempImage {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("keypad-model-image-" + std::to_string(::getpid()));
    TempImage() { std::filesystem::create_directories(dir); }
    ~TempImage() { std::filesystem::remove_all(dir); }
    std::string path() const { return (dir / "k.rom").string(); }
    std::vector<uint8_t> read() const {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(KeypadImageOfModel, EmptyProjectWritesNothing) {
    win32::MessageBoxSink boxes;
    TempImage temp;
    CMirKeyModel model;
    EXPECT_FALSE(WriteKeypadImage(model, diagram::CODViewport{}, "", temp.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Empty project !");
    EXPECT_FALSE(std::filesystem::exists(temp.path()));
}

TEST(KeypadImageOfModel, SymbolRecordsThenBackgroundBitmapAndObject) {
    TempImage temp;
    CMirKeyModel model;
    model.SetColorCount(2);
    auto box = std::make_unique<CSymValue>();
    box->InitSymbol(6, 2);
    box->SetBounds({16, 16, 36, 32});  // 20 x 16 on grid 8 x 16 snaps to 24 x 16
    model.AppendChild(std::move(box));
    ASSERT_TRUE(WriteKeypadImage(model, diagram::CODViewport{}, "", temp.path()));

    const std::vector<uint8_t> d = temp.read();
    const std::size_t L = std::string("Keyboard").size();
    ASSERT_GT(d.size(), 57 + L + 1);
    EXPECT_EQ(u32(d, 17 + L), d.size());
    EXPECT_EQ(u32(d, 41 + L), 3u);
    // With L = 8 the first record starts at 66. The loop then steps by the stored lengths, so a
    // wrong length makes the next marker check fail.
    std::size_t at = 57 + L + 1;  // one field kind
    // Value box, then the background bitmap, then the object naming it.
    const uint8_t types[] = {22, 18, 21};
    int32_t bitmapId = 0;
    // The bitmap has to come before the object, because the object's check at data + 29 compares
    // with the id picked up from the bitmap. At 1 bit per pixel a row of 24 pixels takes 3 bytes,
    // so the bitmap's length is 29 + 16 * 3 = 77.
    for (uint8_t type : types) {
        ASSERT_EQ(u32(d, at), 0xFFFFFFFFu);
        const uint32_t length = u32(d, at + 4);
        const std::size_t data = at + 12;
        ASSERT_LE(data + length, d.size());
        EXPECT_EQ(d[data], type);
        if (type == 18) {
            EXPECT_EQ(u16(d, data + 21), 24);
            EXPECT_EQ(u16(d, data + 23), 16);
            EXPECT_EQ(d[data + 25], 1);
            EXPECT_EQ(length, 29u + 16 * 3);
            bitmapId = static_cast<int32_t>(u32(d, data + 3));
        }
        if (type == 21) {
            EXPECT_EQ(length, 33u);
            EXPECT_EQ(d[data + 1], 2);
            EXPECT_EQ(d[data + 2], 0x82);
            EXPECT_EQ(static_cast<int32_t>(u32(d, data + 29)), bitmapId);
        }
        at = data + length;
    }
}

}  // namespace

namespace {

TEST(KeypadImageOfModel, BorderIsARaisedFrameWithASunkenEdgeAroundTheSymbols) {
    CMirKeyModel model;  // 16 colours, grid 8 x 16
    model.Properties().Set(CMirKeyModel::Border, int32_t{1});
    auto symbol = std::make_unique<CODMirSymbol>();
    symbol->InitSymbol(6, 2);
    symbol->SetBounds({16, 32, 64, 64});
    model.AppendChild(std::move(symbol));
    auto records = model.BuildImageRecords(diagram::CODViewport{});
    ASSERT_EQ(records.size(), 2u);
    const std::vector<uint8_t>& d = records[0]->data;
    // The border adds one grid cell on every side, 8 pixels left and right and 16 above and below,
    // so symbols of 48 x 32 give a bitmap of 64 x 64. Pixel data starts at byte 29 with two pixels
    // to a byte.
    const int w = 48 + 16;
    const int h = 32 + 32;
    ASSERT_EQ(d.size(), 29u + static_cast<std::size_t>(h * (w / 2)));
    auto index = [&](int x, int y) {
        const uint8_t byte = d[29 + static_cast<std::size_t>(y * (w / 2) + x / 2)];
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    const int l = 8, t = 16;
    const struct {
        int x, y, index;
    } pixels[] = {
        {0, 0, 8},            // face
        {1, 1, 15},           // white top-left edge
        {l, t, 0},            // line along the symbols' top and left
        {l - 1, t - 1, 7},    // shadow outside them
        {w - 1, h / 2, 7},    // shadow right edge
        {l + 4, t + 4, 15},   // background colour under the symbols
    };
    for (const auto& p : pixels) EXPECT_EQ(index(p.x, p.y), p.index) << p.x << "," << p.y;
    EXPECT_EQ(records[1]->type, 21);
    EXPECT_EQ(records[1]->subtype, 2);
    EXPECT_EQ(records[1]->id, records[0]->id);
}

}  // namespace

namespace {

// A background image is stretched over the symbols instead of the
// background colour.
TEST(KeypadImageOfModel, TheBackgroundImageCoversTheSymbolsRectangle) {
    const std::vector<uint8_t> bmp = keypad::testing::bitmapFile(255, 0, 0);
    const auto file = std::filesystem::temp_directory_path() / ("keypad-back-" + std::to_string(::getpid()) + ".bmp");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the model loads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));

    CMirKeyModel model;  // 16 colours, white background, no border
    const bool loaded = model.LoadBackgroundImage(file);
    // The file goes before the result is checked, so a failed load leaves nothing behind. It also
    // means the records below must come from the image held by the model.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    auto symbol = std::make_unique<CODMirSymbol>();
    symbol->InitSymbol(6, 2);
    symbol->SetBounds({16, 32, 64, 64});
    model.AppendChild(std::move(symbol));
    auto records = model.BuildImageRecords(diagram::CODViewport{});
    ASSERT_EQ(records.size(), 2u);
    const std::vector<uint8_t>& d = records[0]->data;
    ASSERT_EQ(d.size(), 29u + 32 * 24);
    // Every pixel must have index 9, the red of the packing test above, which makes each byte
    // 0x99. The plain white background would give 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(d.begin() + 29, d.end()), std::vector<uint8_t>(32 * 24, 0x99));
}

}  // namespace

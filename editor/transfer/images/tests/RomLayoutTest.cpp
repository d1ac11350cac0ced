// The ROM layouts and the readers that take them apart: the driver at the
// end of a ROM of its size, the driver block in front of an external memory
// image, the options' texts, and every size a reader finds checked against
// the file that holds it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "images/ImageReaders.h"
#include "images/RomLayout.h"
#include "images/RomOptions.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

using Buffer = std::vector<BYTE>;

// The sink holds a reference, so the buffer must outlive it. It appends, which is why tests that
// write twice into one buffer clear it in between.
images::ByteSink into(Buffer& out) {
    return [&out](const BYTE* data, std::size_t count) {
        out.insert(out.end(), data, data + count);
        return true;
    };
}

// A driver of `blocks` 16 KB blocks, each filled with its own number.
Buffer driverOf(std::size_t blocks) {
    // Numbering starts at 1: three blocks are filled with 1, 2 and 3, so a single byte tells which
    // block lies at a place.
    Buffer driver(blocks * images::kDriverBlockSize);
    for (std::size_t block = 0; block < blocks; ++block)
        std::memset(driver.data() + block * images::kDriverBlockSize, static_cast<int>(block + 1), images::kDriverBlockSize);
    return driver;
}

// One helper makes all the headers: a first byte of 1 marks a driver's, and a length of 40 makes a
// graphics header. The size is stored as given, so tests can also write a wrong one.
Buffer headerOf(DWORD size, BYTE first = 0, std::size_t length = images::kImageHeaderSize) {
    Buffer header(length, 0);
    header[0] = first;
    std::memcpy(header.data() + images::kHeaderSizeAt, &size, sizeof size);
    return header;
}

Buffer cat(std::initializer_list<Buffer> parts) {
    Buffer all;
    for (const Buffer& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(RomOptionsTextTest, FlashTypesAndFirmwareEntriesGiveTheOptionsNumbers) {
    EXPECT_EQ(images::MemorySizeFromText("Flash 1024"), 1048576u);
    // The number is read after the space. Without a space, as with zero or a number too large, the
    // result falls back to 524288, which is 512 KB.
    EXPECT_EQ(images::MemorySizeFromText("Flash1024"), 524288u);
    EXPECT_EQ(images::MemorySizeFromText("Flash 0"), 524288u);
    EXPECT_EQ(images::MemorySizeFromText("Flash 99999999999"), 524288u) << "past 4 GB is no number";
    EXPECT_EQ(images::FirmwareVersionFromText("4.60b"), 0x043C6200u);
    // Without a dot the 5 serves as both parts, giving 0x05 and 0x05. With one, "4.50" gives 0x04
    // and 0x32, which is 50.
    EXPECT_EQ(images::FirmwareVersionFromText("5"), 0x05050000u);
    EXPECT_EQ(images::FirmwareVersionFromText("4.50"), 0x04320000u);
    EXPECT_EQ(images::FirmwareVersionFromText(""), 0u);
    EXPECT_EQ(images::ExternalMemoryRomSize(1), 2u * 1024 * 1024);
    EXPECT_EQ(images::ExternalMemoryRomSize(11), 0x80000000u);
    // Codes outside 1 to 11 give an empty optional and not a size of 0, so a caller has to check
    // before using the value.
    EXPECT_FALSE(images::ExternalMemoryRomSize(0));
    EXPECT_FALSE(images::ExternalMemoryRomSize(12));
    EXPECT_FALSE(images::FlashTypeValueUsable("0,0,00"));
    EXPECT_TRUE(images::FlashTypeValueUsable("0,1"));
}

TEST(RomLayoutTest, ProtocolOnlyFillsTheRomAndPutsTheDriversLastBlockFirst) {
    const Buffer driver = driverOf(3);
    const Buffer image(1000, 0x5A);
    const DWORD romSize = 128 * 1024;
    struct Case {
        DWORD contents;
        // Says how much of the image must appear at the start of the ROM: none for the protocol
        // alone, all 1000 bytes for both.
        std::size_t imageBytes;
    } cases[] = {{ROM_PROTOCOL_ONLY, 0}, {ROM_BOTH, image.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        Buffer rom;
        bool noRoom = false;
        images::RomBody body;
        body.options = {romSize, c.contents, ROM_FIRMWARE_4_0};
        body.image = image;
        body.driver = driver;
        body.noRoomForDriver = [&noRoom] { noRoom = true; };
        ASSERT_TRUE(images::WriteRomBody(into(rom), body));
        EXPECT_FALSE(noRoom);
        ASSERT_EQ(rom.size(), romSize);
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + std::ptrdiff_t(c.imageBytes), rom.begin()));
        // Three blocks are 49152 bytes, so in a ROM of 131072 the driver starts at 81920.
        const std::size_t driverAt = romSize - driver.size();
        // For the protocol alone this loop starts at 0, so it is what proves that no image byte
        // was written; the comparison above covers no bytes in that case.
        for (std::size_t at = c.imageBytes; at < driverAt; ++at) ASSERT_EQ(rom[at], 0xFF) << at;
        // Blocks 3, 2, 1: the driver's first block is the ROM's last 16 KB.
        for (std::size_t block = 0; block < 3; ++block)
            EXPECT_EQ(rom[driverAt + block * images::kDriverBlockSize], 3 - block);
        EXPECT_EQ(rom.back(), 1);
    }
}

TEST(RomLayoutTest, ProjectOnlyIsTheImageAloneAndATooSmallRomKeepsTheImage) {
    const Buffer driver = driverOf(2);
    const Buffer image(5000, 0x11);
    images::RomBody body;
    body.image = image;
    body.driver = driver;
    int noRoom = 0;
    body.noRoomForDriver = [&noRoom] { ++noRoom; };

    Buffer rom;
    body.options = {1024 * 1024, ROM_PROJECT_ONLY, 0};
    ASSERT_TRUE(images::WriteRomBody(into(rom), body));
    // The options give 1 MB, but with the project alone the size is not used: the output stays at
    // 5000 bytes, and no complaint about room is made.
    EXPECT_EQ(rom, image);
    EXPECT_EQ(noRoom, 0);

    // The ROM exactly as large as image and driver holds no driver.
    rom.clear();
    // Here 5000 + 32768 = 37768, which leaves not one byte over. The ROM has to be larger than
    // both together, otherwise the driver is left out and the callback is told once. The write
    // still succeeds.
    body.options = {static_cast<DWORD>(image.size() + driver.size()), ROM_BOTH, 0};
    ASSERT_TRUE(images::WriteRomBody(into(rom), body));
    EXPECT_EQ(rom, image);
    EXPECT_EQ(noRoom, 1);

    // A fixed-ROM or single-file panel takes its driver elsewhere.
    rom.clear();
    body.options = {1024 * 1024, ROM_BOTH, 0};
    // Size and contents would allow the driver here, so this flag alone keeps it out.
    body.driverAtEndAllowed = false;
    ASSERT_TRUE(images::WriteRomBody(into(rom), body));
    EXPECT_EQ(rom, image);
}

TEST(RomLayoutTest, ExternalMemoryPutsTheDriverBlockWithItsHeaderFirst) {
    const Buffer driver = driverOf(1);
    const Buffer image = cat({headerOf(300), Buffer(300, 0x22)});
    // All three contents give the same file, because with external memory the choice has no
    // influence on the layout.
    for (DWORD contents : {ROM_PROJECT_ONLY, ROM_PROTOCOL_ONLY, ROM_BOTH}) {
        SCOPED_TRACE(contents);
        Buffer rom;
        images::RomBody body;
        body.options = {*images::ExternalMemoryRomSize(11), contents, ROM_FIRMWARE_4_0};
        body.externalMemory = true;
        body.image = image;
        body.driver = driver;
        ASSERT_TRUE(images::WriteRomBody(into(rom), body));
        // The output is 36 + 16384 + 336 = 16756 bytes, though the ROM size is 2048 MB: this
        // layout is not filled up.
        EXPECT_EQ(rom, cat({headerOf(static_cast<DWORD>(driver.size()), 1), driver, image}));
    }
}

TEST(RomLayoutTest, AnExternalMemoryImageWithoutItsHeaderGetsOne) {
    const Buffer driver = driverOf(1);
    const Buffer image(300, 0x22);
    Buffer rom;
    images::RomBody body;
    body.options = {*images::ExternalMemoryRomSize(1), ROM_PROJECT_ONLY, ROM_FIRMWARE_4_0};
    body.externalMemory = true;
    body.image = image;
    body.driver = driver;
    ASSERT_TRUE(images::WriteRomBody(into(rom), body));
    EXPECT_EQ(rom, cat({headerOf(static_cast<DWORD>(driver.size()), 1), driver, headerOf(300), image}));
    // ImageBody gives the same 300 bytes with or without a header: it strips one that is there and
    // leaves a bare image whole.
    EXPECT_EQ(images::ImageBody(image).size(), 300u);
    const Buffer withHeader = cat({headerOf(300), image});
    EXPECT_EQ(images::ImageBody(withHeader).size(), 300u);
}

TEST(RomLayoutTest, AFailingSinkStopsTheLayout) {
    const Buffer driver = driverOf(1);
    const Buffer image(10, 1);
    images::RomBody body;
    body.options = {64 * 1024, ROM_BOTH, 0};
    body.image = image;
    body.driver = driver;
    int writes = 0;
    // The sink accepts the first write and refuses the second. A count of exactly 2 shows that
    // nothing more was sent after the refusal.
    EXPECT_FALSE(images::WriteRomBody([&writes](const BYTE*, std::size_t) { return ++writes < 2; }, body));
    EXPECT_EQ(writes, 2);
}

// The readers over files the test writes: what reaches the codec and the
// graphics coder.
class ImageReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        readers.decodeImage = [this](HGLOBAL image, DWORD size, HGLOBAL recipe, bool& externalMemory) -> HGLOBAL {
            const auto bytes = win32::resolve(image, size);
            decodedImage.assign(bytes.begin(), bytes.end());
            // Set anew on each decode, while decodedRecipe keeps its last content when no recipe
            // comes. Tests for an absent recipe therefore have to look at this flag.
            recipeGiven = recipe != 0;
            if (recipe != 0) {
                const auto held = win32::resolve(recipe, GlobalSize(recipe));
                decodedRecipe.assign(held.begin(), held.end());
            }
            externalMemory = projectHasExternalMemory;
            return GlobalAlloc(GMEM_MOVEABLE, 16);
        };
        readers.decodeGraphics = [this](HGLOBAL project, HGLOBAL graphics, DWORD size, bool) {
            // The graphics are decoded into a project, so the image has to be decoded first.
            EXPECT_NE(project, 0u);
            const auto bytes = win32::resolve(graphics, size);
            decodedGraphics.assign(bytes.begin(), bytes.end());
        };
    }
    void TearDown() override {
        if (project != 0) GlobalFree(project);
    }

    std::string write(const char* name, const Buffer& bytes) {
        const auto path = folder.path() / name;
        // Names may contain a folder, as in "Mirak/project.rom". The call does nothing when the
        // folder is already there.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }

    // Takes ownership of the loaded handle and frees the one before, so a test can load many
    // times. A failed load stores 0, which TearDown skips, and the handle is passed on for the
    // check.
    HGLOBAL keep(HGLOBAL loaded) {
        if (project != 0) GlobalFree(project);
        project = loaded;
        return loaded;
    }

    testsupport::TempFolder folder;
    images::ImageReaders readers;
    bool projectHasExternalMemory = true;
    HGLOBAL project = 0;
    Buffer decodedImage, decodedRecipe, decodedGraphics;
    bool recipeGiven = false;
};

TEST_F(ImageReadersTest, AnExternalMemoryRomFileGivesItsImageRecipesAndGraphics) {
    const Buffer driver = driverOf(1);
    const Buffer image(700, 0x33);
    // The 90 in this header includes its own 40 bytes, while the image's header says 700 for an
    // image of exactly that length.
    const Buffer graphics = cat({headerOf(40 + 50, 0, 40), Buffer(50, 0x44)});
    const std::string rom = write("Panel.rom", cat({headerOf(DWORD(driver.size()), 1), driver, headerOf(700), image, graphics}));
    write("Recipedefault.dat", Buffer(12, 0x55));
    ASSERT_NE(keep(images::LoadProjectFromRomFile(rom, readers)), 0u);
    EXPECT_EQ(decodedImage, image);
    EXPECT_EQ(decodedRecipe, Buffer(12, 0x55));
    EXPECT_EQ(decodedGraphics, graphics);

    // "recipe.dat" is read instead when the upload option asks for it.
    readers.recipeUpload = 1;
    // No "recipe.dat" was written, and the reader does not fall back to Recipedefault.dat, which
    // is still in the folder. The project loads all the same, just without recipes.
    ASSERT_NE(keep(images::LoadProjectFromRomFile(rom, readers)), 0u);
    EXPECT_FALSE(recipeGiven);
}

TEST_F(ImageReadersTest, SizesTheFileDoesNotHoldGiveNoProject) {
    const Buffer driver = driverOf(1);
    const auto driverHeader = headerOf(DWORD(driver.size()), 1);
    // Each case breaks one boundary. The closest is an image header that says 701 with 700 bytes
    // behind it; in another, 10 bytes are left where a 36-byte header should be.
    const struct {
        const char* name;
        Buffer bytes;
    } cases[] = {
        {"driver past the end", cat({headerOf(0xFFFFFFF0u, 1), Buffer(100, 0)})},
        {"no image header", cat({driverHeader, driver, Buffer(10, 0)})},
        {"image past the end", cat({driverHeader, driver, headerOf(701), Buffer(700, 0x33)})},
        // D + I + 72 would wrap in 32 bits.
        {"sizes that wrap", cat({headerOf(0xFFFFFF00u, 1)})},
        {"empty image", cat({driverHeader, driver, headerOf(0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        decodedImage.clear();
        EXPECT_EQ(keep(images::LoadProjectFromRomFile(write("Bad.rom", c.bytes), readers)), 0u);
        // The buffer was emptied just before, so this shows that the codec was never called, not
        // just that no project came back.
        EXPECT_TRUE(decodedImage.empty());
    }
    EXPECT_EQ(keep(images::LoadProjectFromRomFile((folder.path() / "None.rom").string(), readers)), 0u);
}

TEST_F(ImageReadersTest, AGraphicsHeaderOutsideTheFileDecodesNoPictures) {
    const Buffer driver = driverOf(1);
    const Buffer image(64, 0x33);
    // The block has exactly 40 bytes: 39 is less than its own header, 41 is one byte more than the
    // file holds, and the last is the largest 32-bit value. The project still loads each time.
    for (DWORD size : {DWORD{39}, DWORD{41}, DWORD{0xFFFFFFFF}}) {
        SCOPED_TRACE(size);
        const Buffer graphics = cat({headerOf(size, 0, 40)});
        const std::string rom =
            write("Panel.rom", cat({headerOf(DWORD(driver.size()), 1), driver, headerOf(64), image, graphics}));
        decodedGraphics.clear();
        ASSERT_NE(keep(images::LoadProjectFromRomFile(rom, readers)), 0u);
        EXPECT_TRUE(decodedGraphics.empty());
    }
}

TEST_F(ImageReadersTest, ACompanionAppMakesAFixedRomSetAndAnOlderRomFileStartsWithItsImage) {
    const Buffer image = cat({headerOf(0, 1), Buffer(100, 0x66)});  // even one that looks like a driver header
    const std::string rom = write("Fixed.rom", image);
    // The file with the same name and the extension app decides the case: the ROM is then taken
    // whole, even though its first byte is 1.
    write("Fixed.app", driverOf(1));
    write("Fixed.xsg", Buffer(30, 0x77));
    ASSERT_NE(keep(images::LoadProjectFromRomFile(rom, readers)), 0u);
    EXPECT_EQ(decodedImage, image);
    EXPECT_EQ(decodedGraphics, Buffer(30, 0x77));

    // No app file has this name and the first byte is not 1, so all 1200 bytes go to the codec,
    // the 0xFF fill included.
    const Buffer older = cat({Buffer(200, 0x12), Buffer(1000, 0xFF)});
    ASSERT_NE(keep(images::LoadProjectFromRomFile(write("Old.rom", older), readers)), 0u);
    EXPECT_EQ(decodedImage, older) << "the codec reads its own length";
}

TEST_F(ImageReadersTest, AUsbFolderGivesItsImageARecipeHeadAndItsGraphics) {
    write("Mirak/project.rom", Buffer(90, 0x21));
    write("Mirak/project.app", driverOf(1));
    // The header says 45, which is 40 + 5, and 20 more bytes follow it. With external memory the
    // header's size counts, so the tail is dropped.
    const Buffer graphics = cat({headerOf(45, 0, 40), Buffer(5, 0x31), Buffer(20, 0xEE)});
    write("Mirak/project.xrm", graphics);
    write("Mirak/Recipedefault.dat", Buffer(3, 0x41));
    const std::string stick = (folder.path() / "Mirak").string();
    ASSERT_NE(keep(images::LoadProjectFromUsbFolder(stick, readers)), 0u);
    EXPECT_EQ(decodedImage, Buffer(90, 0x21));
    // The expected recipe is a 40-byte head, zero but for byte 12, with the file's 3 bytes behind
    // it: 43 bytes in all.
    Buffer recipe(40, 0);
    recipe[12] = 17;
    recipe.insert(recipe.end(), 3, 0x41);
    EXPECT_EQ(decodedRecipe, recipe);
    EXPECT_EQ(decodedGraphics, Buffer(graphics.begin(), graphics.begin() + 45));

    // Without external memory the whole graphics file is the image; no
    // recipe file decodes with no recipe data.
    std::filesystem::remove(folder.path() / "Mirak/Recipedefault.dat");
    projectHasExternalMemory = false;
    ASSERT_NE(keep(images::LoadProjectFromUsbFolder(stick, readers)), 0u);
    EXPECT_FALSE(recipeGiven);
    // The same file now arrives with all its 65 bytes, because without external memory the
    // header's size is not used.
    EXPECT_EQ(decodedGraphics, graphics);

    // The driver and the graphics are still in the folder, but without the image there is nothing
    // to decode and no project is returned.
    std::filesystem::remove(folder.path() / "Mirak/project.rom");
    EXPECT_EQ(keep(images::LoadProjectFromUsbFolder(stick, readers)), 0u);
}

}  // namespace

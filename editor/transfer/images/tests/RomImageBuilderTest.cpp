// The card and USB image builder over a document double: the ROM layouts of
// each panel kind, the companion files, the USB folder, and what the readers
// take back out of them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "images/ImageReaders.h"
#include "images/RomImageBuilder.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

namespace fs = std::filesystem;
using Buffer = std::vector<BYTE>;

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Turns a buffer into a string so that it can be compared directly with what readAll returns.
std::string text(const Buffer& bytes) { return {bytes.begin(), bytes.end()}; }

// An image as the encoder makes it for external memory: its own 36-byte
// header with the size of the rest at bytes 8 to 11.
Buffer imageWithHeader(DWORD size, BYTE fill) {
    Buffer image(36, 0);
    // The size counts what follows the header and not the header itself: for 2000 the bytes at 8
    // are D0 07 00 00 and the whole image is 2036 bytes long.
    std::memcpy(image.data() + 8, &size, sizeof size);
    image.insert(image.end(), size, fill);
    return image;
}

class FakeDocument : public images::RomImageHost {
public:
    // The return value is the image's size, so clearing image is the way to make an encoding fail:
    // it then returns 0.
    LONG EncodeImage(HGLOBAL, DWORD, const BYTE*, const BYTE*, HGLOBAL& out, HGLOBAL& recipe, DWORD& recipeSize) override {
        out = win32::globalCopy(image);
        if (!recipeBlock.empty()) {
            recipe = win32::globalCopy(recipeBlock);
            recipeSize = static_cast<DWORD>(recipeBlock.size());
        }
        return static_cast<LONG>(image.size());
    }
    bool MemoryExceeded(DWORD) override { return false; }
    bool HasExternalMemory() override { return false; }
    images::Bytes Driver() override { return driver; }
    void ReleaseDriver() override {}
    void NoRoomForDriver() override { messages.push_back("Not enough memory"); }
    std::string RecipeDefaultsPath() override { return {}; }
    // A cancel returns before the options are touched, but the dialog has been counted by then.
    bool AskRomOptions(sROMOPTIONS& options) override {
        ++dialogs;
        if (!answer) return false;
        options = chosen;
        return true;
    }
    void BeforeTransfer() override { steps.push_back("before"); }
    void AfterTransfer() override { steps.push_back("after"); }
    std::string EncodeGraphics(const images::ImageStamp*) override { return graphics; }
    // The text names the target it was asked for, so a file's content shows whether the builder
    // passed the right flag.
    std::string EncodeTrueTypeBitmaps(bool usb, const images::ImageStamp*) override { return usb ? "ttf-usb" : "ttf-card"; }
    std::string EncodeAlarmIcons(bool, const images::ImageStamp*) override { return "icons"; }
    // There are entries for 2 and 4 but none for 3. On a card this leaves the middle font file,
    // the one ending in -l, without content.
    std::vector<std::pair<int, std::string>> SmoothFontImages() override { return {{2, "small"}, {4, "large"}}; }
    std::string SmoothFontFileName() override { return "MK40"; }
    bool SmoothFontSourceExists() override { return fontSource; }
    std::vector<std::string> TrueTypeFontFiles() override { return trueTypeFiles; }
    std::string FontsFolder() override { return fontsFolder; }
    std::string BitmapMasterData() override { return "master"; }
    std::string GraphicsExtension() override { return "xsg"; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    Buffer image = Buffer(3000, 0x5A);
    Buffer driver = Buffer(2 * images::kDriverBlockSize, 0xD0);
    Buffer recipeBlock;
    std::string graphics;
    bool answer = true;
    sROMOPTIONS chosen{64 * 1024, ROM_PROJECT_ONLY, 0x04320000};
    bool fontSource = false;
    std::vector<std::string> trueTypeFiles;
    std::string fontsFolder;
    int dialogs = 0;
    std::vector<std::string> steps, messages;
};

class RomImageBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second driver block differs, so its order shows.
        std::memset(document.driver.data() + images::kDriverBlockSize, 0xD1, images::kDriverBlockSize);
        // The bytes are copied into the fixture because the tests compare them after the loader
        // has returned. The captured pointer also means that the panel's settings at the time of
        // the read count, not those at SetUp.
        readers.decodeImage = [this](HGLOBAL image, DWORD size, HGLOBAL recipe, bool& externalMemory) -> HGLOBAL {
            const auto bytes = win32::resolve(image, size);
            readImage.assign(bytes.begin(), bytes.end());
            // Cleared on each read, so recipe data from an earlier read cannot pass for this
            // one's.
            readRecipe.clear();
            if (recipe != 0) {
                // The recipe arrives as a bare handle without a length, so its size has to be
                // asked of the memory block.
                const auto held = win32::resolve(recipe, GlobalSize(recipe));
                readRecipe.assign(held.begin(), held.end());
            }
            externalMemory = panel.externalMemoryCode != 0;
            // The caller needs just a handle that is not zero to count as a project; readBack
            // frees it.
            return GlobalAlloc(GMEM_MOVEABLE, 8);
        };
        readers.decodeGraphics = [this](HGLOBAL, HGLOBAL graphics, DWORD size, bool) {
            const auto bytes = win32::resolve(graphics, size);
            readGraphics.assign(bytes.begin(), bytes.end());
        };
    }

    // Builds one target; the builder's result.
    BOOL build(int target, const fs::path& path) {
        // Each call makes a new builder, so nothing carries over between builds. The steps run in
        // a fixed order: Proceed settles the options, Prepare encodes, and the build writes the
        // files.
        images::CRomImageBuilder builder(document, panel, path.string());
        if (!builder.Proceed()) return FALSE;
        // Read between Proceed and Prepare, because the options are settled by then and the
        // builder is gone when this method returns.
        romSize = builder.Options().romSize;
        if (!builder.Prepare(target)) return FALSE;
        return target == images::ROM_TARGET_CARD ? builder.BuildCardImage() : builder.BuildUsbImage();
    }

    // Takes over the handle and frees it at once. The content to compare was stored by the reader
    // callbacks, so the project itself is not needed any more.
    bool readBack(HGLOBAL project) {
        if (project == 0) return false;
        GlobalFree(project);
        return true;
    }

    fs::path at(const char* name) const { return folder.path() / name; }

    testsupport::TempFolder folder;
    FakeDocument document;
    images::RomPanel panel;
    images::ImageReaders readers;
    DWORD romSize = 0;
    Buffer readImage, readRecipe, readGraphics;
};

TEST_F(RomImageBuilderTest, TheRomOptionsDecideTheCardRom) {
    ASSERT_TRUE(build(images::ROM_TARGET_CARD, at("P.rom")));
    EXPECT_EQ(document.dialogs, 1);
    // Using == inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(readAll(at("P.rom")) == text(document.image)) << "project only: the image alone";
    EXPECT_EQ(document.steps, (std::vector<std::string>{"before", "after"}));

    document.chosen.contents = ROM_PROTOCOL_ONLY;
    ASSERT_TRUE(build(images::ROM_TARGET_CARD, at("P.rom")));
    const std::string rom = readAll(at("P.rom"));
    ASSERT_EQ(rom.size(), 64u * 1024);
    // The first byte that is not fill lies at 65536 - 32768 = 32768. This also proves that the
    // image is absent, since its 0x5A bytes would have been found earlier.
    EXPECT_EQ(rom.find_first_not_of('\xFF'), rom.size() - document.driver.size());
    EXPECT_TRUE(rom.substr(rom.size() - 2 * images::kDriverBlockSize, images::kDriverBlockSize) ==
                std::string(images::kDriverBlockSize, '\xD1')) << "the last driver block comes first";
    EXPECT_EQ(rom.back(), '\xD0');

    // Cancel writes nothing.
    document.answer = false;
    EXPECT_FALSE(build(images::ROM_TARGET_CARD, at("None.rom")));
    EXPECT_FALSE(fs::exists(at("None.rom")));
}

TEST_F(RomImageBuilderTest, AnExternalMemoryCardRomReadsBackEqual) {
    panel.externalMemoryCode = 11;
    panel.colourGraphics = true;
    document.image = imageWithHeader(2000, 0x61);
    Buffer graphics(40, 0);
    // This header counts itself: 40 + 24 = 64. The image's header differs, as it holds just the
    // 2000 bytes that follow it.
    const DWORD graphicsSize = 40 + 24;
    std::memcpy(graphics.data() + 8, &graphicsSize, sizeof graphicsSize);
    graphics.insert(graphics.end(), 24, 0x47);
    document.graphics = text(graphics);
    document.recipeBlock = Buffer(60, 0x52);
    ASSERT_TRUE(build(images::ROM_TARGET_CARD, at("Ext.rom")));
    EXPECT_EQ(document.dialogs, 0);
    // The value is 2 to the power of 31, one more than a signed 32-bit number can hold, so ROM
    // sizes have to stay unsigned.
    EXPECT_EQ(romSize, 0x80000000u) << "2048 MB";
    const std::string rom = readAll(at("Ext.rom"));
    // In numbers: 36 + 32768 + 2036 + 64 = 34904. The image already brings its header, so it gets
    // no second one, and the file is not filled up to 2048 MB.
    ASSERT_EQ(rom.size(), 36 + document.driver.size() + document.image.size() + graphics.size());
    EXPECT_EQ(rom[0], 1);
    DWORD driverSize = 0;
    std::memcpy(&driverSize, rom.data() + 8, 4);
    EXPECT_EQ(driverSize, document.driver.size());
    EXPECT_EQ(readAll(at("PavImgMF.dat")), "master");
    EXPECT_EQ(readAll(at("Recipedefault.dat")), text(document.recipeBlock));

    ASSERT_TRUE(readBack(images::LoadProjectFromRomFile(at("Ext.rom").string(), readers)));
    // Reading strips the 36-byte header, so the codec gets the 2000 bytes behind it. The graphics
    // keep theirs and come back whole.
    EXPECT_TRUE(readImage == Buffer(document.image.begin() + 36, document.image.end()));
    EXPECT_EQ(readGraphics, graphics);
    EXPECT_EQ(readRecipe, document.recipeBlock);
}

TEST_F(RomImageBuilderTest, AFixedRomPanelGetsItsDriverBesideTheRomAndReadsBackAsASet) {
    panel.firstFirmwareType = 54;
    panel.memoryCode = 4;
    ASSERT_TRUE(build(images::ROM_TARGET_CARD, at("Fix.rom")));
    // The size follows from the panel's memory code, 4 times 32768 = 131072 bytes, and not from
    // the 64 KB in the document's options.
    EXPECT_EQ(romSize, 4u * 32768);
    EXPECT_TRUE(readAll(at("Fix.rom")) == text(document.image));
    const std::string app = readAll(at("Fix.app"));
    ASSERT_EQ(app.size(), document.driver.size());
    // The companion file holds the driver with its last block first, the same order as at the end
    // of a ROM.
    EXPECT_EQ(app.front(), '\xD1');
    ASSERT_TRUE(readBack(images::LoadProjectFromRomFile(at("Fix.rom").string(), readers)));
    EXPECT_TRUE(readImage == document.image);
}

TEST_F(RomImageBuilderTest, AUsbFolderHoldsTheImageTheDriverAndThePicturesAndReadsBackEqual) {
    panel.externalMemoryCode = 3;
    panel.graphicPanel = panel.trueTypeText = panel.enhancedAlarms = true;
    panel.smoothFonts = true;
    document.image = imageWithHeader(500, 0x62);
    // The helper writes 4 as the size, while a graphics header counts itself, so the field is
    // overwritten with the full 40 below.
    document.graphics = text(imageWithHeader(4, 0x48)).substr(0, 40);
    DWORD size = 40;
    std::memcpy(document.graphics.data() + 8, &size, 4);
    document.recipeBlock = Buffer(50, 0x52);
    const fs::path stick = at("Mirak");
    fs::create_directories(stick);
    std::ofstream(stick / "old.pgx") << "x";
    // Appending an empty name leaves a separator at the end of the path, so the builder is given a
    // folder and not a file called Mirak.
    ASSERT_TRUE(build(images::ROM_TARGET_USB, stick / ""));
    EXPECT_FALSE(fs::exists(stick / "old.pgx"));
    EXPECT_TRUE(readAll(stick / "project.app") == text(document.driver)) << "raw, in order";
    // On the stick the image goes without its 36-byte header, so 500 bytes remain of 536.
    EXPECT_EQ(readAll(stick / "project.rom"), text(Buffer(500, 0x62)));
    EXPECT_EQ(readAll(stick / "project.xrm"), document.graphics);
    EXPECT_EQ(readAll(stick / "Graphics.gfx"), "ttf-usb");
    EXPECT_EQ(readAll(stick / "Alarm_icons.gfx"), "icons");
    EXPECT_EQ(readAll(stick / "Recipedefault.dat"), std::string(10, 0x52)) << "without the 40-byte head";
    // Without a source file the card gets no smooth fonts; the stick does.
    EXPECT_EQ(readAll(stick / "2_MK40.NFT"), "small");
    EXPECT_EQ(readAll(stick / "4_MK40.NFT"), "large");

    ASSERT_TRUE(readBack(images::LoadProjectFromUsbFolder(stick.string(), readers)));
    EXPECT_EQ(readImage, Buffer(500, 0x62));
    EXPECT_EQ(text(readGraphics), document.graphics);
    // The file held 10 bytes, and the reader puts a 40-byte head back in front, which makes 50
    // again. Just the length is compared, because the head is made anew.
    EXPECT_EQ(readRecipe.size(), 50u);
}

TEST_F(RomImageBuilderTest, AKeptDriverMustBeNamedExactly) {
    panel.externalMemoryCode = 1;
    panel.doNotDownloadProtocol = true;
    const fs::path stick = at("Mirak");
    fs::create_directories(stick);
    std::ofstream(stick / "project.app") << "kept";
    ASSERT_TRUE(build(images::ROM_TARGET_USB, stick / ""));
    EXPECT_EQ(readAll(stick / "project.app"), "kept");
    // Removal must come first: on a file system that ignores case, opening PROJECT.APP would write
    // into the existing project.app and leave its old name in place.
    fs::remove(stick / "project.app");
    std::ofstream(stick / "PROJECT.APP") << "other";
    ASSERT_TRUE(build(images::ROM_TARGET_USB, stick / ""));
    // Written under the name the folder has, as a FAT stick would.
    EXPECT_TRUE(readAll(stick / "PROJECT.APP") == text(document.driver));
}

TEST_F(RomImageBuilderTest, CardFontsAndTrueTypeFilesGoBesideTheRom) {
    panel.smoothFonts = true;
    panel.graphicPanel = true;
    document.fontSource = true;
    const fs::path fonts = at("Fonts");
    fs::create_directories(fonts);
    std::ofstream(fonts / "arial.ttf") << "arial";
    // The file really exists one level above the fonts folder, so "../outside.ttf" would find it.
    // Its absence from the card therefore shows that the name was refused.
    std::ofstream(at("outside.ttf")) << "secret";
    document.fontsFolder = fonts.string();
    // The list mixes a good name, its duplicate, a name with a path and one without a file. Just
    // the last leads to a message, as the exact comparison at the end shows.
    document.trueTypeFiles = {"arial.ttf", "arial.ttf", "../outside.ttf", "missing.ttf"};
    fs::create_directories(at("card"));
    std::ofstream(at("card") / "stale.TTF") << "old";
    ASSERT_TRUE(build(images::ROM_TARGET_CARD, at("card") / "Line.rom"));
    // The length 9 is needed because the text contains zero bytes: four bytes of head and five
    // letters. Without it the string would end at the first zero. The second byte is the font's
    // number.
    EXPECT_EQ(readAll(at("card") / "Line-d.rom"), std::string("\x02\x02\0\0small", 9));
    // Existence is checked apart from the content, because readAll gives an empty string for an
    // absent file as well.
    EXPECT_TRUE(fs::exists(at("card") / "Line-l.rom")) << "made empty";
    EXPECT_EQ(readAll(at("card") / "Line-l.rom"), "");
    EXPECT_EQ(readAll(at("card") / "Line-xl.rom"), std::string("\x02\x04\0\0large", 9));
    EXPECT_EQ(readAll(at("card") / "arial.ttf"), "arial");
    EXPECT_FALSE(fs::exists(at("card") / "stale.TTF"));
    EXPECT_FALSE(fs::exists(at("card") / "outside.ttf")) << "a font name is never a path";
    EXPECT_EQ(document.messages, std::vector<std::string>{"Font file missing.ttf not found "});
}

TEST_F(RomImageBuilderTest, AFileThatCannotBeMadeFailsTheBuildWithItsName) {
    const fs::path missing = at("none") / "X.rom";
    // The builder is made here and not through build, because its error text has to be read after
    // the failure.
    images::CRomImageBuilder builder(document, panel, missing.string());
    ASSERT_TRUE(builder.Prepare(images::ROM_TARGET_CARD));
    EXPECT_FALSE(builder.BuildCardImage());
    // Prepare succeeds although the folder is absent, so the failure shows up when the file is
    // opened, and the text gives the full path.
    EXPECT_EQ(builder.ErrorText(), "Can not open file: " + missing.string());
    builder.ReportError();
    EXPECT_EQ(document.messages.back(), builder.ErrorText());

    // An encoding that fails prepares nothing.
    document.image.clear();
    images::CRomImageBuilder failing(document, panel, at("Y.rom").string());
    EXPECT_FALSE(failing.Prepare(images::ROM_TARGET_CARD));
    EXPECT_EQ(failing.ErrorText(), "Error during buffer creation");
    // Building after a failed Prepare has to fail too, so a caller that overlooks the first result
    // still gets no image.
    EXPECT_FALSE(failing.BuildCardImage());
}

}  // namespace

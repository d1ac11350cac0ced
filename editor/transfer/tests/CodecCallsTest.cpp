// The codec calls: the option and callback block as the editor fills it, the
// capability lookup, and a project encoded through the panel image codec
// with the reference plug-in and decoded back.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "sPROJECT.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"
#include "transfer/CodecCalls.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

using transfer::CapabilityNumbers;
using transfer::EncodeSettings;
using transfer::FirmwareVersion;

std::vector<BYTE> Bytes(const sCODECBLOCK& block) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&block);
    return {bytes, bytes + sizeof block};
}

BYTE At(const sCODECBLOCK& block, std::size_t offset) { return Bytes(block)[CodecBlockAt(offset)]; }

TEST(CodecBlockTest, WithoutIdentificationTheDefaultsAndTheOptionsApply) {
    EncodeSettings settings;
    settings.colourGraphics = true;
    settings.externalMemory = true;
    settings.downloadNewTags = true;
    settings.downloadTextObInfo = true;
    settings.downloadObFormatInfo = true;
    sMEMORYUSE use{};
    sCODECBLOCK block = transfer::FillEncodeBlock(settings, nullptr, {4, 50, 0}, &use);
    EXPECT_EQ(At(block, 12), 1);
    EXPECT_EQ(At(block, 13), 60);
    EXPECT_EQ(At(block, 14), 255);
    EXPECT_EQ(At(block, 56), 80);
    EXPECT_EQ(At(block, 37), 0x02 | 0x08 | 0x10 | 0x40 | 0x80);
    EXPECT_EQ(At(block, 44), 0x01);
    EXPECT_EQ(use.externalMemory, 1);

    // "Disable Upload" takes away what only an upload reads.
    settings.disableUpload = true;
    settings.largeRecipeSupport = true;
    block = transfer::FillEncodeBlock(settings, nullptr, {4, 50, 0}, &use);
    EXPECT_EQ(At(block, 44), 0x02 | 0x04);
    EXPECT_EQ(At(block, 37) & 0xC0, 0);
    EXPECT_EQ(At(block, 37), 0x02 | 0x08 | 0x10);
}

TEST(CodecBlockTest, ThePanelsIdentificationGivesItsOwnBytes) {
    std::vector<BYTE> identification(0x40, 0);
    identification[0x2B] = 7;
    identification[0x2C] = 9;
    identification[0x21] = 2;     // colour panel
    identification[0x0F] = 0x70;  // external memory
    identification[0x2F] = 33;
    identification[0x1A] = 0x34;
    identification[0x1B] = 0x12;
    identification[0x32] = 0x78;
    identification[0x33] = 0x56;
    EncodeSettings settings;
    settings.colourGraphics = false;
    sCODECBLOCK block = transfer::FillEncodeBlock(settings, identification.data(), {4, 50, 0}, nullptr);
    EXPECT_EQ(At(block, 13), 7);
    EXPECT_EQ(At(block, 14), 9);
    EXPECT_EQ(At(block, 20), 33);
    EXPECT_EQ(block.recipeMemory, 0x1234);
    EXPECT_EQ(At(block, 37), 0x02 | 0x10);  // no report folder: byte 0x39 is 0
    settings.networkEnabled = true;
    block = transfer::FillEncodeBlock(settings, identification.data(), {4, 50, 0}, nullptr);
    EXPECT_EQ(block.recipeMemory, 0x5678);
}

TEST(PanelCapabilitiesTest, AVersionWithoutAKeyTakesTheLastKeyNotAboveIt) {
    testsupport::TempFolder folder;
    const std::string ini = folder.write("Pavimo32.ini",
                                         "[PanelCapabilities]\n4.50=1,2,3,4,5\n"
                                         "4.55=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n4.70=6,7,8,9,10\n"
                                         "5=11,12,13,14,15\n5.10b=21,22,23,24,25\n")
                                .string();
    // "5" keeps the minor number of the key before it: it stands for 5.70.
    // The value of 4.55 does not parse (more numbers than a version has):
    // 4.60 skips it for 4.50.
    struct Case {
        const char* version;
        LONG first;
    };
    for (const Case& test : std::vector<Case>{{"4.50", 1}, {"4.60", 1}, {"4.70", 6}, {"4.99", 6}, {"5.5", 6},
                                              {"5.70", 21}, {"5.10a", 6}, {"5.10c", 21}, {"3.0", 1}}) {
        SCOPED_TRACE(test.version);
        CapabilityNumbers numbers{};
        EXPECT_TRUE(transfer::LookupPanelCapabilities(ini, test.version, numbers));
        EXPECT_EQ(numbers[0], test.first);
        EXPECT_EQ(numbers[4], test.first + 4);
    }
    // The capability numbers reach the block; without the section all are 0
    // and the recipe memory follows capability 3.
    EncodeSettings settings;
    settings.iniFile = ini;
    sCODECBLOCK block = transfer::FillEncodeBlock(settings, nullptr, {4, 60, 0}, nullptr);
    EXPECT_EQ(At(block, 18), 1);
    EXPECT_EQ(At(block, 19), 2);
    EXPECT_EQ(At(block, 20), 4);
    EXPECT_EQ(block.capability5, 5);
    EXPECT_EQ(block.recipeMemory, 0x4000);
    settings.iniFile = (folder.path() / "missing.ini").string();
    CapabilityNumbers none{};
    EXPECT_FALSE(transfer::LookupPanelCapabilities(settings.iniFile, "4.50", none));
    block = transfer::FillEncodeBlock(settings, nullptr, {4, 60, 0}, nullptr);
    EXPECT_EQ(block.recipeMemory, 0);
    EXPECT_EQ(At(block, 18), 0);
}

// The codec asks for the project's plug-in: the reference plug-in here.
HMODULE LoadReference(DWORD, DriverRequest*) { return LoadLibrary("P32MPLC014.dll"); }
void Release(HMODULE module) {
    if (module != nullptr) FreeLibrary(module);
}
HMODULE NoOtherPlugin(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) { return nullptr; }

class CodecRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The codec allocates through the application's allocator.
        codec_ = testsupport::loadWithApplicationAllocator("P32SAVEGET.dll");
        ASSERT_NE(codec_, nullptr);
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 12;
        spec.languages = 1;
        spec.referenceAddresses = true;
        project = testsupport::BuildSyntheticProject(spec);
        settings.loadDriver = &LoadReference;
        settings.releaseDriver = &Release;
        settings.loadDriverByProtocol = &NoOtherPlugin;
        settings.environment = environment.data();
        decode.loadDriver = &LoadReference;
        decode.releaseDriver = &Release;
        decode.loadDriverByProtocol = &NoOtherPlugin;
        decode.environment = environment.data();
        decode.releaseProject = &testsupport::ReleaseProject;
        decode.showMessage = [this](const char* text) { messages.emplace_back(text); };
    }
    void TearDown() override {
        if (project) testsupport::ReleaseProject(project);
        if (codec_) FreeLibrary(codec_);
    }

    HGLOBAL Upload(const std::vector<BYTE>& image) {
        const HGLOBAL block = win32::globalCopy(image);
        transfer::DecodeResult result;
        const HGLOBAL decoded = transfer::DecodePanelImage({block, 0, 0}, nullptr, nullptr, 0, 0, result,
                                                           LoadLibrary(transfer::kPanelImageCodec), decode);
        GlobalFree(block);
        return decoded;
    }

    std::vector<BYTE> Encode(HGLOBAL source, sMEMORYUSE* use) {
        HGLOBAL image = 0;
        const LONG size = transfer::EncodePanelImage({source, 0, 0}, &image, nullptr, nullptr, false, {4, 50, 0}, use,
                                                     settings);
        std::vector<BYTE> bytes;
        if (size > 0 && image != 0) {
            const auto held = win32::resolve(image, static_cast<std::size_t>(size));
            bytes.assign(held.begin(), held.end());
        }
        if (image != 0) GlobalFree(image);
        return bytes;
    }

    HMODULE codec_ = nullptr;
    HGLOBAL project = 0;
    std::vector<BYTE> environment = std::vector<BYTE>(512, 0);
    EncodeSettings settings;
    transfer::DecodeSettings decode;
    std::vector<std::string> messages;
};

TEST_F(CodecRoundTripTest, AProjectEncodesThroughTheCodecAndComesBack) {
    sMEMORYUSE use{};
    use.firmwareType = 5;
    const std::vector<BYTE> image = Encode(project, &use);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(use.imageSize, image.size());
    EXPECT_GT(use.countedImageSize, 0u);
    EXPECT_EQ(use.firmwareType, 5) << "set by the editor after the codec cleared the record";
    EXPECT_EQ(use.flags, 0u);

    const HGLOBAL decoded = Upload(image);
    ASSERT_NE(decoded, 0u);
    const auto* original = win32::resolveAs<sPROJECT>(project);
    const auto* back = win32::resolveAs<sPROJECT>(decoded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pageCount, original->pageCount);
    // The uploaded project can go to the panel again.
    EXPECT_FALSE(Encode(decoded, nullptr).empty());
    testsupport::ReleaseProject(decoded);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CodecRoundTripTest, AProtectedImageOpensOnlyWithItsPassword) {
    auto* root = reinterpret_cast<BYTE*>(win32::resolveAs<sPROJECT>(project));
    std::memcpy(root + projectrecord::kUploadPassword, "s3cret", 6);
    const std::vector<BYTE> image = Encode(project, nullptr);
    ASSERT_FALSE(image.empty());

    decode.askUploadPassword = [] { return std::optional<std::string>("S3CRET"); };
    EXPECT_EQ(Upload(image), 0u);
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid password for project upload!"});
    messages.clear();
    decode.askUploadPassword = [] { return std::optional<std::string>(); };  // cancelled
    EXPECT_EQ(Upload(image), 0u);
    EXPECT_EQ(messages.size(), 1u);

    messages.clear();
    decode.askUploadPassword = [] { return std::optional<std::string>("s3cret"); };
    const HGLOBAL decoded = Upload(image);
    ASSERT_NE(decoded, 0u);
    EXPECT_TRUE(messages.empty());
    testsupport::ReleaseProject(decoded);
}

TEST_F(CodecRoundTripTest, TooManyInternalVariablesStopTheEncoding) {
    settings.internalVariables = 100;
    settings.showMessage = [this](const char* text) { messages.emplace_back(text); };
    HGLOBAL image = 0;
    EXPECT_EQ(transfer::EncodePanelImage({project, 0, 0}, &image, nullptr, nullptr, false, {4, 50, 0}, nullptr, settings),
              -1);
    EXPECT_EQ(image, 0u);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't save project due to too many Internal variables defined"});
    settings.manyInternalVariables = true;
    EXPECT_FALSE(Encode(project, nullptr).empty());
}

}  // namespace

namespace {

TEST_F(CodecRoundTripTest, ALargeRecipePanelsRecipeBlockCarriesTheEncodingDate) {
    settings.largeRecipeSupport = true;
    HGLOBAL image = 0;
    HGLOBAL recipes = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ASSERT_GT(transfer::EncodePanelImage({project, 0, 0}, &image, &recipes, nullptr, false, {4, 50, 0}, nullptr, settings),
              0);
    const auto block = win32::resolve(recipes, 12);
    ASSERT_FALSE(block.empty()) << "the codec gives the recipe defaults a block of their own";
    EXPECT_EQ(std::vector<BYTE>(block.begin(), block.begin() + 5), std::vector<BYTE>(5, 0));
    EXPECT_GE(block[9], 1);
    EXPECT_LE(block[9], 12);
    const int year = block[10] | block[11] << 8;
    EXPECT_GE(year, local.tm_year + 1900);
    EXPECT_LE(year, local.tm_year + 1901);
    GlobalFree(image);
    GlobalFree(recipes);
}

}  // namespace

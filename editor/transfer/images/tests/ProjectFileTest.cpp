// The project's disk files and the EPROM file: magic, 0x1A and the codec's
// body; the EPROM layout from the ROM options; every failure leaves the old
// file byte for byte and says "Can not save".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "P32MPRJ200.h"
#include "ProjectRecordOffsets.h"
#include "images/ProjectFile.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace {

using Buffer = std::vector<BYTE>;

// Binary mode matters here: in text mode on Windows, CR LF pairs would shrink and the 0x1A after
// the magic could end the read early. A file that cannot be opened reads as an empty string, so an
// empty result alone does not prove that the file exists.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next call opens it. Opening it this way also cuts an existing file to
    // nothing first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The document as the writer sees it: a fixed image, a driver of two 16 KB
// blocks, the options the user picks and the graphics of a colour panel.
class FakeHost : public images::ProjectFileHost {
public:
    // Results of 0 and 1 mean failure and return before the output handles are touched. Above
    // that, the return value is the image's size in bytes, 600 by default, and not encodeResult
    // itself.
    LONG EncodeImage(HGLOBAL, DWORD firmwareVersion, const BYTE* time, const BYTE* date, HGLOBAL& out, HGLOBAL& recipe,
                     DWORD& recipeSize) override {
        // Both records are taken before the failure exit and overwritten by the next call, so they
        // describe the latest encoding, even a refused one.
        encodedFor = firmwareVersion;
        stamped = time != nullptr && date != nullptr;
        if (encodeResult <= 1) return encodeResult;
        out = win32::globalCopy(image);
        // With no recipe data the recipe handle and size keep the values the caller gave them, so
        // the caller has to set them to zero before the call.
        if (!recipeDefaults.empty()) {
            recipe = win32::globalCopy(recipeDefaults);
            recipeSize = static_cast<DWORD>(recipeDefaults.size());
        }
        return static_cast<LONG>(image.size());
    }
    bool MemoryExceeded(DWORD) override { return excess; }
    bool HasExternalMemory() override { return externalMemory; }
    images::Bytes Driver() override { return driver; }
    void ReleaseDriver() override { ++driverReleases; }
    void NoRoomForDriver() override { ++noRoom; }
    std::string RecipeDefaultsPath() override { return recipePath; }
    void StoreTouchMode() override { ++touchModes; }
    // The options are filled in whatever the answer is. A cancelled save is therefore stopped by
    // the answer 0 alone, and with -1 the values in chosen still reach the writer.
    INT_PTR AskRomOptions(sROMOPTIONS& options) override {
        ++optionDialogs;
        options = chosen;
        return optionsAnswer;
    }
    // The file type's number goes into the text, so one comparison of steps checks the type, the
    // order of the two calls and the outcome, as in "before 1", "after 1 written".
    void BeforeWrite(int type) override { steps.push_back("before " + std::to_string(type)); }
    void AfterWrite(int type, bool written) override {
        steps.push_back("after " + std::to_string(type) + (written ? " written" : " failed"));
    }
    // One string drives both calls: setting graphics to something non-empty switches the graphics
    // on and is also the content that gets encoded.
    bool NeedsGraphics() override { return !graphics.empty(); }
    std::string EncodeGraphics() override { return graphics; }
    void WriteTrueTypeFiles() override { ++trueTypeFiles; }
    void MarkSaved() override { ++saved; }
    void ShowError(const std::string& text) override { errors.push_back(text); }

    // The fill has no 36-byte header in front, which is why the external memory test expects the
    // writer to add one.
    Buffer image = Buffer(600, 0x5A);
    Buffer recipeDefaults;
    // Both blocks hold the same byte, so these tests can show where the driver lies but not the
    // order of its blocks.
    Buffer driver = Buffer(2 * images::kDriverBlockSize, 0xD0);
    std::string graphics;
    std::string recipePath;
    LONG encodeResult = 2;
    bool excess = false;
    bool externalMemory = false;
    // The firmware number packs its parts into bytes: 0x04 is the 4, 0x3C is 60 and 0x62 is the
    // letter b, so this is version 4.60b. At 64 KB the ROM has room for the 600-byte image and the
    // 32768-byte driver.
    sROMOPTIONS chosen{64 * 1024, ROM_BOTH, 0x043C6200};
    INT_PTR optionsAnswer = 1;
    DWORD encodedFor = 0;
    bool stamped = false;
    int driverReleases = 0, noRoom = 0, touchModes = 0, optionDialogs = 0, trueTypeFiles = 0, saved = 0;
    std::vector<std::string> steps, errors;
};

class ProjectFileTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so the handles start at
    // zero and are checked there before they are released.
    void SetUp() override {
        codec = testsupport::loadWithApplicationAllocator(images::kProjectCodecFile);
        ASSERT_NE(codec, nullptr);
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 2;
        project = testsupport::BuildSyntheticProject(spec);
        ASSERT_NE(project, 0u);
        host.recipePath = (folder.path() / "Recipedefault.dat").string();
    }
    void TearDown() override {
        if (project != 0) testsupport::ReleaseProject(project);
        if (codec != nullptr) FreeLibrary(codec);
    }

    // The expected body comes from the codec's own exported function, so the test compares the
    // writer with the codec and not with typed-in bytes. The text is copied out before GlobalFree,
    // because the resolved bytes belong to that block.
    std::string codecBody() {
        auto save = reinterpret_cast<SAVEPROJECTPROC>(GetProcAddress(codec, "SaveProject"));
        HGLOBAL body = 0;
        const DWORD size = save(sPROJECTREF{project, 0, 0}, &body);
        const auto bytes = win32::resolve(body, size);
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        GlobalFree(body);
        return text;
    }

    // Returns a reference into the project's own memory, so an assignment changes the project that
    // the next save encodes. It must not be kept past TearDown.
    BYTE& projectByte(std::size_t at) { return win32::resolveAs<BYTE>(project)[at]; }
    std::filesystem::path at(const char* name) const { return folder.path() / name; }

    testsupport::TempFolder folder;
    HMODULE codec = nullptr;
    HGLOBAL project = 0;
    FakeHost host;
};

TEST_F(ProjectFileTest, ADataFileIsItsMagicTheEndOfTextByteAndTheCodecsBody) {
    ASSERT_TRUE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_DATA, nullptr, at("Line.mpr").string()));
    // The comparison covers the whole file, so it also proves that nothing follows the codec's
    // body.
    EXPECT_EQ(readAll(at("Line.mpr")), std::string("Mirak Project File\x1A") + codecBody());
    EXPECT_EQ(host.saved, 1);
    EXPECT_EQ(host.touchModes, 1);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"before 1", "after 1 written"}));
    EXPECT_EQ(host.optionDialogs, 0);

    // The element files carry their own magic; the tag file's is 15 bytes.
    EXPECT_EQ(images::FileMagic(images::PROJECT_FILE_TAGS).size() + 1, 15u);
    // The size of a magic does not count the 0x1A: "Mirak Network File" is 18 characters, and the
    // end byte makes it the 19 that are cut from the file below.
    EXPECT_EQ(images::FileMagic(images::PROJECT_FILE_NETWORK).size() + 1, 19u);
    BYTE network[75] = {};  // the network element: 3 bytes, then the network folder record
    ASSERT_TRUE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_NETWORK, network, at("Net.net").string()));
    EXPECT_EQ(readAll(at("Net.net")).substr(0, 19), std::string("Mirak Network File\x1A"));
    // The counter is not reset between the two saves, so a value still at 1 shows that the network
    // save added nothing.
    EXPECT_EQ(host.saved, 1) << "only the data file marks the document saved";
}

TEST_F(ProjectFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
    const std::string old = std::string("Mirak Project File\x1A") + "the old body";
    struct Case {
        const char* name;
        int type;
        // Each case spoils one thing on a fresh host. The tag case leaves the host alone, because
        // there the argument is what makes the save fail.
        std::function<void(FakeHost&)> breakIt;
    } cases[] = {
        {"encoder refuses", images::PROJECT_FILE_EPROM, [](FakeHost& h) { h.encodeResult = 1; }},
        {"memory excess", images::PROJECT_FILE_EPROM, [](FakeHost& h) { h.excess = true; }},
        {"tag element without its tags", images::PROJECT_FILE_TAGS, [](FakeHost&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(at("Old.mpr"), old);
        // A new host per case keeps flags and messages from carrying over, which lets the checks
        // below demand exactly one error.
        FakeHost broken;
        c.breakIt(broken);
        sTAGELEMENT noTags{};
        // The argument's meaning depends on the type: the tag file takes a tag element, here one
        // that is all zero, while the EPROM cases pass none.
        const void* argument = c.type == images::PROJECT_FILE_TAGS ? static_cast<const void*>(&noTags) : nullptr;
        EXPECT_FALSE(images::SaveProjectDataFile(broken, project, c.type, argument, at("Old.mpr").string()));
        EXPECT_EQ(readAll(at("Old.mpr")), old);
        // The message carries the bare file name, without the folder, although the save was given
        // the full path.
        EXPECT_EQ(broken.errors, std::vector<std::string>{"Can not save Old.mpr."});
        // The closing step is reported after a failure too, so a host can undo there what it did
        // in BeforeWrite.
        EXPECT_EQ(broken.steps.back(), "after " + std::to_string(c.type) + " failed");
        // The count of 1 is Old.mpr itself. The folder is shared by all the cases, so a leftover
        // from one would also break the count in the next.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file stays";
    }

    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_DATA, nullptr,
                                             (folder.path() / "none" / "X.mpr").string()));
    EXPECT_EQ(host.errors, std::vector<std::string>{"Can not save X.mpr."});
}

TEST_F(ProjectFileTest, AnEpromFileFollowsTheChosenOptions) {
    host.recipeDefaults = Buffer(44, 0x4D);
    ASSERT_TRUE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_EPROM, nullptr, at("Card.rom").string()));
    EXPECT_EQ(host.optionDialogs, 1);
    EXPECT_EQ(host.encodedFor, 0x043C6200u);
    EXPECT_TRUE(host.stamped);
    const std::string rom = readAll(at("Card.rom"));
    // Worked through: the image takes bytes 0 to 599, 0xFF fills 600 to 32767, and the 32768 bytes
    // of the driver take the rest up to 65535.
    ASSERT_EQ(rom.size(), 64u * 1024);
    EXPECT_EQ(rom.substr(0, host.image.size()), std::string(host.image.begin(), host.image.end()));
    EXPECT_EQ(static_cast<BYTE>(rom[host.image.size()]), 0xFF);
    EXPECT_EQ(static_cast<BYTE>(rom.back()), 0xD0);
    EXPECT_EQ(host.driverReleases, 1);
    EXPECT_EQ(readAll(at("Recipedefault.dat")), std::string(44, 0x4D));
    // Writing a ROM is an export: the document still counts as unsaved afterwards.
    EXPECT_EQ(host.saved, 0);

    // Cancel in "ROM_SELECTION" writes nothing; no dialog (-1) goes on.
    host.optionsAnswer = 0;
    EXPECT_FALSE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_EPROM, nullptr, at("None.rom").string()));
    EXPECT_FALSE(std::filesystem::exists(at("None.rom")));
    // A cancel is not a failure, so the save returns false without an error text.
    EXPECT_TRUE(host.errors.empty());
    host.optionsAnswer = -1;
    // A size of 0 does no harm with the project alone: the file is the 600 image bytes, neither
    // cut nor filled up to a ROM size.
    host.chosen = {0, ROM_PROJECT_ONLY, 0x03000000};
    ASSERT_TRUE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_EPROM, nullptr, at("Old.rom").string()));
    // The first save left this flag true, so false here can come only from a later encoding
    // without a time or date.
    EXPECT_FALSE(host.stamped) << "firmware 3 takes no stamp";
    EXPECT_EQ(readAll(at("Old.rom")), std::string(host.image.begin(), host.image.end()));

    // A colour panel's graphics go to a file of their own.
    host.graphics = "pictures";
    ASSERT_TRUE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_EPROM, nullptr, at("Colour.rom").string()));
    // The companion takes the ROM's name with the extension XRM and lies beside it. The answer -1
    // and the firmware 3 options are still in force for this save.
    EXPECT_EQ(readAll(at("Colour.XRM")), "pictures");
}

TEST_F(ProjectFileTest, AnExternalMemoryEpromFileAsksNothingAndCarriesItsGraphics) {
    // The code in the project and the host's flag are set together, so that both describe a panel
    // with external memory.
    projectByte(projectrecord::kExtendedMemoryCode) = 3;
    host.externalMemory = true;
    host.graphics = "pictures";
    ASSERT_TRUE(images::SaveProjectDataFile(host, project, images::PROJECT_FILE_EPROM, nullptr, at("Ext.rom").string()));
    EXPECT_EQ(host.optionDialogs, 0);
    // The host's chosen options still say 4.60b. Getting 4.0 instead shows that the writer used
    // options of its own and not just that the dialog stayed closed.
    EXPECT_EQ(host.encodedFor, ROM_FIRMWARE_4_0);
    const std::string rom = readAll(at("Ext.rom"));
    // The fake encoder's image has no header of its own: it gets one.
    ASSERT_EQ(rom.size(), 36 + host.driver.size() + 36 + host.image.size() + 8);
    EXPECT_EQ(rom[0], 1);
    EXPECT_EQ(rom.substr(rom.size() - 8), "pictures");
    EXPECT_FALSE(std::filesystem::exists(at("Ext.XRM")));
    EXPECT_EQ(host.trueTypeFiles, 1);
}

// The loader of the open command.
struct FakeLoader : images::ProjectFileLoader {
    // The type is noted before the answer is given, so an empty list proves that the loader was
    // never reached.
    bool LoadProjectFile(int type, const std::string&, void*) override {
        types.push_back(type);
        return loads;
    }
    void ShowError(const std::string& text, UINT) override { errors.push_back(text); }
    bool loads = true;
    std::vector<int> types;
    std::vector<std::string> errors;
};

TEST_F(ProjectFileTest, OpeningAFileNeedsItThereAndTheLoadersYes) {
    FakeLoader loader;
    EXPECT_FALSE(images::OpenAndLoadProjectFile(loader, images::PROJECT_FILE_NETWORK, nullptr, at("No.net").string()));
    EXPECT_EQ(loader.errors, std::vector<std::string>{"Can not open No.net."});
    EXPECT_TRUE(loader.types.empty());

    // One byte is enough, because opening checks just that the file is there; judging its content
    // is left to the loader.
    writeAll(at("Yes.net"), "x");
    EXPECT_TRUE(images::OpenAndLoadProjectFile(loader, images::PROJECT_FILE_NETWORK, nullptr, at("Yes.net").string()));
    loader.loads = false;
    EXPECT_FALSE(images::OpenAndLoadProjectFile(loader, images::PROJECT_FILE_DATA, nullptr, at("Yes.net").string()));
    // The file exists this time, so the text says "load" where the absent file gave "open". The
    // wording tells the two failures apart.
    EXPECT_EQ(loader.errors.back(), "Can not load Yes.net.");

    // Images are the picture loader's: no DIB until one is set.
    EXPECT_EQ(images::LoadImageFileAsDib(at("Yes.net").string().c_str()), 0u);
}

}  // namespace

// SaveProject through the loaded codec, with the real S5 plug-in P32MPLC014 as
// the project's controller and the editor's driver callbacks of the fixture.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestSupport.h"
#include "ImageWalker.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace savegettest {
namespace {

constexpr const char* kReferencePlugin = "P32MPLC014.dll";

// GoogleTest builds a new fixture object for each test, so every test starts with its own project,
// a zero image handle and a fresh result block.
class SaveProjectTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can call the codec
    // without checking the entry point again.
    void SetUp() override {
        ASSERT_NE(codec.saveProject, nullptr);
        project.setTitle("Line 3");
        project.addPanelInfo(2, 5, 0);
        resultBlock = project.keep(sizeof(SaveResult));
    }
    // The image block belongs to the caller after a save. A save that yields no image leaves the
    // handle 0, and nothing is freed then.
    void TearDown() override {
        if (image) GlobalFree(image);
    }
    SaveResult& result() { return *win32::resolveAs<SaveResult>(resultBlock); }
    // Takes the callbacks by value, so filling in the result block does not touch the caller's
    // copy. Tests set only the fields they are about and read the outcome through result().
    LONG save(SaveCallbacks callbacks) {
        callbacks.result = resultBlock;
        return codec.saveProject(project.reference(), &image, &recipeDefaults, &callbacks, capability);
    }

    Codec codec;
    TestProject project;
    VADDR resultBlock = 0;
    HGLOBAL image = 0;
    HGLOBAL recipeDefaults = 0;
    BYTE capability[200] = {};
};

TEST_F(SaveProjectTest, EncodesASyntheticProjectThatAnIndependentReaderWalks) {
    MessageLog log;
    const LONG size = save(callbacksFor(kReferencePlugin));
    ASSERT_GT(size, 0);
    ASSERT_NE(image, 0u);
    EXPECT_TRUE(log.boxes.empty());
    EXPECT_EQ(GlobalSize(image), static_cast<SIZE_T>(size));
    // The braces make a temporary copy of the field. EXPECT_EQ binds its arguments to references,
    // which a member of a packed struct would not allow.
    EXPECT_EQ(DWORD{result().imageSize}, static_cast<DWORD>(size));
    EXPECT_EQ(DWORD{result().reportedSize}, static_cast<DWORD>(size));
    EXPECT_EQ(DWORD{result().recipeMemory}, 0x8000u);
    EXPECT_EQ(int{result().prefixForm}, 0);

    const auto bytes = blockBytes(image);
    const WalkedImage walked = WalkImage(bytes);
    // Each fault becomes a failure of its own without ending the test, so one run shows all that
    // the walker found.
    for (const std::string& fault : walked.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(walked.projectName, "Line 3");
    EXPECT_FALSE(walked.controllerName.empty());
    EXPECT_EQ(walked.parameterSets, 1u);
    // Only the elements every image carries: recipe element, password timeout, modem strings, panel
    // information and the (empty) binding table of the page objects.
    EXPECT_EQ(walked.presentSlots, (std::vector<DWORD>{12, 54, 93, 120, 165}));

    // The expected address length is asked from the plug-in itself instead of being written down
    // here. The function pointer leads into the loaded module, so the call has to come before
    // FreeLibrary.
    const HMODULE plugin = LoadLibrary(kReferencePlugin);
    const auto gaLength = reinterpret_cast<DWORD (*)()>(GetProcAddress(plugin, "ExpGetGALength"));
    EXPECT_EQ(walked.addressLength, gaLength());
    EXPECT_EQ(bytes[walked.panelSetup + 24], 30);  // controller type
    FreeLibrary(plugin);

    EXPECT_EQ(codec.sizeofProject(bytes.data()), static_cast<DWORD>(size));
    EXPECT_EQ(codec.isUploadSupported(bytes.data(), static_cast<DWORD>(size)), 1);
    // The counters belong to DriverCallbacks and not to this fixture, so the exact counts hold
    // only when they are zero at the start of the test.
    EXPECT_EQ(DriverCallbacks::loads, 1);
    EXPECT_EQ(DriverCallbacks::releases, 1);
    EXPECT_EQ(DWORD{DriverCallbacks::lastRequest.kind}, 2u);
    EXPECT_EQ(DriverCallbacks::lastRequest.protocol, 30);
    EXPECT_EQ(DriverCallbacks::lastRequest.protocolAgain, 30);
}

TEST_F(SaveProjectTest, LeavesTheProjectAsItWas) {
    project.project().targetSetup.features1 = 0x02;  // long addresses: every area goes through the plug-in
    project.project().targetSetup.keysArea.bytes[0] = 7;
    project.project().targetSetup.keysArea.bytes[25] = 0x80;  // bound to a tag
    // The copy is taken after the edits above and before the save, so only changes made by the
    // save can show. It covers the sPROJECT structure itself, not the blocks its addresses lead
    // to.
    const std::vector<BYTE> before(project.bytes(), project.bytes() + sizeof(sPROJECT));
    ASSERT_GT(save(callbacksFor(kReferencePlugin)), 0);
    EXPECT_EQ(std::vector<BYTE>(project.bytes(), project.bytes() + sizeof(sPROJECT)), before);
}

TEST_F(SaveProjectTest, MarksTheImageNotUploadableOnRequest) {
    SaveCallbacks callbacks = callbacksFor(kReferencePlugin);
    // The first test expects 1 from isUploadSupported for a save without this flag, so the 0 below
    // comes from the flag alone.
    callbacks.optionFlagsB = kOptionNotUploadable;
    const LONG size = save(callbacks);
    ASSERT_GT(size, 0);
    const auto bytes = blockBytes(image);
    EXPECT_EQ(codec.isUploadSupported(bytes.data(), static_cast<DWORD>(size)), 0);
}

// The product name of the about-box library: the caption of the pass's errors.
std::string productName() {
    // Reads the caption at run time, so the test holds no copy of the text. If the library or the
    // string cannot be loaded, the zeroed buffer gives an empty name, which the test below rejects
    // before it compares captions.
    const HMODULE about = LoadLibrary("PavAbout.dll");
    char name[128] = {};
    if (about) LoadString(about, 101, name, sizeof name);
    if (about) FreeLibrary(about);
    return name;
}

// The last case uses the same plug-in as the successful saves, where the driver request carries
// protocol 30. Only the protocol number 31 turns it into a refusal.
TEST_F(SaveProjectTest, RefusesWhatItCannotBindWithAMessage) {
    const std::string caption = productName();
    ASSERT_FALSE(caption.empty());
    struct Case {
        const char* plugin;
        WORD protocol;
        const char* message;
    } cases[] = {
        {"", 30, "Can't load PLC Driver"},
        {"SaveGetStubDriverLacking.dll", 30, "Can't find exported function"},
        {kReferencePlugin, 31, "Bad PLC Driver"},
    };
    for (const Case& c : cases) {
        MessageLog log;
        project.project().targetSetup.protocolNumber = c.protocol;
        // A nonzero start value makes the check for 0 meaningful: the codec has to clear the
        // handle itself on a refusal.
        image = 0xDEAD;
        EXPECT_EQ(save(callbacksFor(c.plugin)), 0) << c.message;
        EXPECT_EQ(image, 0u) << c.message;
        ASSERT_EQ(log.boxes.size(), 1u) << c.message;
        EXPECT_EQ(log.boxes[0].text, c.message);
        // Only the icon bits are compared; the button style of the box is left open.
        EXPECT_EQ(log.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(log.boxes[0].owner, nullptr);
        EXPECT_EQ(log.boxes[0].caption, caption);
        // Only the balance is checked, because a refusal can come before or after a driver was
        // loaded.
        EXPECT_EQ(DriverCallbacks::releases, DriverCallbacks::loads) << c.message;
    }
}

// The prefix takes 36 bytes: the form byte 1, three identity bytes, four value bytes, then at 8
// the size of what follows the prefix and at 12 the position of the first checksum.
TEST_F(SaveProjectTest, PrefixFormCarriesSizesAndTheCallersIdentity) {
    SaveCallbacks callbacks = callbacksFor(kReferencePlugin);
    callbacks.optionFlagsA = kOptionPrefixForm;
    const VADDR identity = project.keep(3);
    std::memcpy(win32::resolve(identity, 3).data(), "\x11\x22\x33", 3);
    const VADDR value = project.keep(4);
    std::memcpy(win32::resolve(value, 4).data(), "\x44\x55\x66\x77", 4);
    callbacks.prefixIdentity = identity;
    callbacks.prefixValue = value;
    const LONG size = save(callbacks);
    // Keeps the subtraction of 36 further down from wrapping around.
    ASSERT_GT(size, 36);
    const auto bytes = blockBytes(image);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(int{result().prefixForm}, 1);
    EXPECT_EQ(DWORD{result().imageSize}, static_cast<DWORD>(size));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(std::memcmp(bytes.data() + 1, "\x11\x22\x33\x44\x55\x66\x77", 7), 0);
    DWORD afterPrefix = 0, firstChecksum = 0;
    std::memcpy(&afterPrefix, bytes.data() + 8, 4);
    std::memcpy(&firstChecksum, bytes.data() + 12, 4);
    EXPECT_EQ(afterPrefix + 36, static_cast<DWORD>(size));
    // The walker counts offsets from the start of the image proper, so the prefix is cut off
    // first. The checksum position in the prefix counts from the start of the whole block, hence
    // the 36 added in the last check.
    const std::span<const BYTE> rest(bytes.data() + 36, bytes.size() - 36);
    const WalkedImage walked = WalkImage(rest);
    for (const std::string& fault : walked.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(firstChecksum, walked.endOfData + 36);
}

TEST_F(SaveProjectTest, WritesTheCallersCharacterTranslationTable) {
    SaveCallbacks callbacks = callbacksFor(kReferencePlugin);
    const VADDR table = project.keep(256);
    // A reversed table differs from an identity table in every entry: entry 0 is 255 and entry 255
    // is 0.
    for (int i = 0; i < 256; ++i) win32::resolve(table, 256)[i] = static_cast<BYTE>(255 - i);
    callbacks.translationFlag = 1;
    callbacks.panelTranslation = table;
    callbacks.textTranslation = table;
    ASSERT_GT(save(callbacks), 0);
    const auto bytes = blockBytes(image);
    const WalkedImage walked = WalkImage(bytes);
    // Faults end the test here, since the raw reads below rely on a sound directory.
    ASSERT_TRUE(walked.faults.empty());
    EXPECT_EQ(walked.presentSlots, (std::vector<DWORD>{12, 30, 54, 93, 120, 165}));
    // A slot holds a bank number counted from 1 and a little-endian offset within a bank of 32 KB.
    // The bytes 2, 0x34, 0x12 would give 0x8000 + 0x1234 = 0x9234.
    const BYTE* slot = bytes.data() + walked.directory + 30;
    const DWORD at = (slot[0] - 1) * 0x8000 + (slot[1] | slot[2] << 8);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + at, bytes.begin() + at + 4), std::vector<BYTE>(4, 0));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes[at + 4 + i], 255 - i);
}

TEST_F(SaveProjectTest, ImageBeyondThePanelMemoryReturnsTheNeededSize) {
    MessageLog log;
    project.project().targetSetup.projectMemory = 1;  // 32 KB
    // The test loads the stub first and keeps it loaded across the save. The codec then gets the
    // same module instance, and with it the value set below.
    const HMODULE stub = LoadLibrary("SaveGetStubDriver.dll");
    ASSERT_NE(stub, nullptr);
    // The directory lands at 0x9000, past the 32 KB limit.
    reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetSpecialFileEnd"))(0x9000);
    const LONG needed = save(callbacksFor("SaveGetStubDriver.dll"));
    reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetSpecialFileEnd"))(0);
    FreeLibrary(stub);
    // Directory, then the password table (1 byte), the empty message table,
    // the empty page table, the two shared file names, the password timeout,
    // the empty byte strings and the recipe head with its form word before
    // the first check.
    const DWORD end = 0x9000 + 257 + 1 + 1280 + 2 + 16 + 13 + 2 + 2 + 12;
    // The parts after 0x9000 add up to 1585, so end is 38449 and the expected size is 38449 + 3844
    // = 42293. A positive return value therefore does not prove success by itself; the zero image
    // handle tells the two outcomes apart.
    EXPECT_EQ(needed, static_cast<LONG>(end + end / 10));
    EXPECT_EQ(image, 0u);
    EXPECT_EQ(DWORD{result().reportedSize}, static_cast<DWORD>(needed));
    EXPECT_TRUE(log.boxes.empty());
    EXPECT_EQ(DriverCallbacks::releases, 1);
}

// Calls the codec directly because save() passes project.reference(). That is why the result block
// has to be set by hand here.
TEST_F(SaveProjectTest, EncodesAProjectPassedByPointer) {
    sPROJECTREF byPointer{project.handle(), 1, 0};
    SaveCallbacks callbacks = callbacksFor(kReferencePlugin);
    callbacks.result = resultBlock;
    const LONG size = codec.saveProject(byPointer, &image, &recipeDefaults, &callbacks, capability);
    ASSERT_GT(size, 0);
    EXPECT_TRUE(WalkImage(blockBytes(image)).faults.empty());
}

}  // namespace
}  // namespace savegettest

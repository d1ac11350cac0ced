// The project information and panel setup blocks as SaveProject writes them,
// read back at the places the image format gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CodecTestSupport.h"
#include "ImageWalker.h"
#include "ProjectFields.h"
#include "win32/ini.h"
#include "win32/module.h"

namespace savegettest {
namespace {

using saveget::project::kArea;

constexpr const char* kStub = "SaveGetStubDriver.dll";

class PanelSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(codec.saveProject, nullptr);
        stub = LoadLibrary(kStub);
        ASSERT_NE(stub, nullptr);
        setType = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetPLCType"));
        project.setTitle("Mixer");
    }
    void TearDown() override {
        setType(30);
        if (image) GlobalFree(image);
        FreeLibrary(stub);
    }
    // Encodes and walks; the image bytes.
    std::vector<BYTE> encode(SaveCallbacks callbacks = callbacksFor(kStub)) {
        if (image) GlobalFree(image);
        image = 0;
        HGLOBAL defaults = 0;
        const LONG size = codec.saveProject(project.reference(), &image, &defaults, &callbacks, capability);
        EXPECT_GT(size, 0);
        if (size <= 0) return {};
        auto bytes = blockBytes(image);
        walked = WalkImage(bytes);
        for (const std::string& fault : walked.faults) ADD_FAILURE() << fault;
        return bytes;
    }
    BYTE setupByte(const std::vector<BYTE>& bytes, DWORD at) { return bytes[walked.panelSetup + at]; }
    WORD setupWord(const std::vector<BYTE>& bytes, DWORD at) {
        return static_cast<WORD>(bytes[walked.panelSetup + at] | bytes[walked.panelSetup + at + 1] << 8);
    }

    Codec codec;
    TestProject project;
    HMODULE stub = nullptr;
    void (*setType)(DWORD) = nullptr;
    HGLOBAL image = 0;
    BYTE capability[200] = {};
    WalkedImage walked;
};

TEST_F(PanelSetupTest, ProjectInformationCarriesNameAndFlags) {
    auto bytes = encode();
    EXPECT_EQ(walked.projectName, "Mixer");
    EXPECT_EQ(bytes[37 + 15], 0xFF);  // uploadable, memory flag bit 0 clear, bits 2-7
    project.setTitle("");
    bytes = encode();
    EXPECT_EQ(bytes[37 + 30], 0);
    EXPECT_EQ(walked.projectName, "");
}

TEST_F(PanelSetupTest, ControllerAndMemoryFields) {
    struct Case {
        BYTE memoryCode;
        BYTE extendedCode;
        BYTE expected;
    } memory[] = {{0, 0, 0}, {4, 0, 3}, {4, 3, 0x83}};
    for (const Case& c : memory) {
        project.project().targetSetup.projectMemory = c.memoryCode;
        project.project().targetSetup.memoryCardCode = c.extendedCode;
        const auto bytes = encode();
        EXPECT_EQ(setupByte(bytes, 13), c.expected) << int(c.memoryCode) << "/" << int(c.extendedCode);
        EXPECT_EQ(setupByte(bytes, 24), 30);
        EXPECT_EQ(setupByte(bytes, 26), 5);  // the plug-in's address length
        EXPECT_EQ(walked.controllerName, "Stub controller");
    }
}

TEST_F(PanelSetupTest, OwnNodeOfControllerTypeKIsStoredMinus0x8000) {
    project.project().targetSetup.networkNode = 0x0105;  // only the low byte counts
    auto bytes = encode();
    EXPECT_EQ(setupWord(bytes, 16), 0x0005);
    setType(0x6B);
    project.project().targetSetup.protocolNumber = 0x6B;
    bytes = encode();
    EXPECT_EQ(setupByte(bytes, 24), 0x6B);
    EXPECT_EQ(setupWord(bytes, 16), 0x8005);
}

TEST_F(PanelSetupTest, LongAddressFormUsesFourteenBytes) {
    project.project().targetSetup.features1 = 0x02;  // a transfer option that needs node numbers
    const auto bytes = encode();
    EXPECT_EQ(walked.addressLength, 14u);
}

TEST_F(PanelSetupTest, ReservedAreaCyclesAndDisabledAreas) {
    project.project().targetSetup.keysAreaCycle = 0;
    project.project().targetSetup.panelAreaCycle = 25;
    project.project().targetSetup.keysAreaOff = 0xFFFF;
    project.project().targetSetup.alarmAreaOff = 0xFFFF;
    const auto bytes = encode();
    const DWORD a = walked.addressLength;
    EXPECT_EQ(setupByte(bytes, 33 + a), 10);
    EXPECT_EQ(setupByte(bytes, 34 + a), 0xFF);
    EXPECT_EQ(setupByte(bytes, 36 + 2 * a), 25);
    EXPECT_EQ(setupByte(bytes, 37 + 2 * a), 0);
    EXPECT_EQ(setupByte(bytes, 45 + 4 * a), 0xFF);
}

TEST_F(PanelSetupTest, PluginSpecialDataIsLinkedFromTheSetupBlock) {
    auto bytes = encode();
    const DWORD a = walked.addressLength;
    EXPECT_EQ(setupWord(bytes, 79 + 8 * a), 0);  // the plug-in added nothing
    const DWORD setsEnd = walked.directory;      // the directory follows the sets

    auto setSpecialEnd = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetSpecialFileEnd"));
    setSpecialEnd(0x400);
    bytes = encode();
    setSpecialEnd(0);
    EXPECT_EQ(setupWord(bytes, 79 + 8 * a), setsEnd);
    EXPECT_EQ(walked.directory, 0x400u);
}

// The plug-in's own section of PAVIMO32.INI in the program folder.
class PluginSection {
public:
    explicit PluginSection(const char* params) {
        const std::string path = win32::iniFilePath("PAVIMO32.INI");
        created_ = std::fopen(path.c_str(), "r") == nullptr;
        WritePrivateProfileString("SaveGetStubDriver", "params", params, "PAVIMO32.INI");
        WritePrivateProfileString("SaveGetStubDriver", "GArdPLC", "1,2,3", "PAVIMO32.INI");
        WritePrivateProfileString("SaveGetStubDriver", "PLCrdCycle", "77", "PAVIMO32.INI");
    }
    ~PluginSection() {
        WritePrivateProfileString("SaveGetStubDriver", nullptr, nullptr, "PAVIMO32.INI");
        if (created_) std::remove(win32::iniFilePath("PAVIMO32.INI").c_str());
    }

private:
    bool created_ = false;
};

TEST_F(PanelSetupTest, PluginSectionReplacesTheReadArea) {
    project.project().targetSetup.extraArea1Cycle = 9;  // the project's read cycle
    {
        PluginSection section("");  // no params: the project's values stay
        const auto bytes = encode();
        EXPECT_EQ(setupByte(bytes, 59 + 8 * walked.addressLength), 9);
    }
    PluginSection section("4,5");
    const auto bytes = encode();
    const DWORD a = walked.addressLength;
    EXPECT_EQ(setupByte(bytes, 59 + 6 * a), 1);
    EXPECT_EQ(setupByte(bytes, 60 + 6 * a), 2);
    EXPECT_EQ(setupByte(bytes, 61 + 6 * a), 3);
    EXPECT_EQ(setupByte(bytes, 59 + 8 * a), 77);
    EXPECT_EQ(setupByte(bytes, 61 + 8 * a), 4);
    EXPECT_EQ(setupByte(bytes, 62 + 8 * a), 5);
}

}  // namespace
}  // namespace savegettest

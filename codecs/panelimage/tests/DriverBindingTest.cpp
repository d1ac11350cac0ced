// Choosing the plug-in of a controller reference and converting field
// addresses, with P32MPLC014 as the run's main plug-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "DriverBinding.h"
#include "ProjectFields.h"
#include "sTAGREC.h"
#include "win32/module.h"

namespace saveget {
namespace {

using savegettest::TestProject;

// The editor's load-by-protocol function over one plug-in file.
struct NodePlugins {
    // An empty name makes load return null, which is how a test gets a node without a plug-in.
    // SetUp empties it, so a test that needs one sets it afterwards.
    static std::string file;
    static std::vector<WORD> askedWords;
    static int releases;
    static HMODULE load(WORD word, sPROJECT*, WORD, uPLCSETUP* setup, WORD, HMODULE) {
        askedWords.push_back(word);
        // The setup is cleared even when no plug-in is loaded, so the caller never works with
        // leftover bytes. A null setup is allowed.
        if (setup) std::memset(setup->bytes, 0, sizeof setup->bytes);
        return file.empty() ? nullptr : LoadLibrary(file.c_str());
    }
    static void release(HMODULE module) {
        // Counts before freeing, so tests can compare the number of releases with the conversions
        // they made.
        ++releases;
        FreeLibrary(module);
    }
};
std::string NodePlugins::file;
std::vector<WORD> NodePlugins::askedWords;
int NodePlugins::releases = 0;

class DriverBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = LoadLibrary("P32MPLC014.dll");
        ASSERT_NE(main, nullptr);
        // The run is shared state that the conversion functions read without receiving it as a
        // parameter. It is reset first, so nothing from an earlier test remains.
        DriverRun& run = CurrentRun();
        run = {};
        ASSERT_TRUE(BindDriverExports(main, run.exports));
        run.mainModule = main;
        run.project = &project.project();
        run.releaseDriver = &NodePlugins::release;
        run.loadDriverByProtocol = &NodePlugins::load;
        // The length comes from the plug-in itself, so the exports must be bound before this call.
        run.addressLength = run.exports.getGaLength();
        NodePlugins::file.clear();
        NodePlugins::askedWords.clear();
        NodePlugins::releases = 0;
        field = {};
        field.address.reference.area = 1;  // data block
        field.address.reference.offset = 12;
        field.address.reference.format = 3;
        field.address.reference.node = 5;
    }
    void TearDown() override {
        // The run goes first, because its export pointers lead into the module that the next line
        // frees.
        CurrentRun() = {};
        FreeLibrary(main);
    }
    // Switches the project and the run together: the option bit in the project decides
    // UsesLongAddresses, and the length has to match it. Call it before the first conversion,
    // since the conversions read the run.
    void useLongAddresses() {
        project.bytes()[project::kTransferOptions] = 0x02;
        CurrentRun().longAddress = UsesLongAddresses(project.project());
        CurrentRun().addressLength = kLongAddressLength;
    }
    BYTE* fieldBytes() { return reinterpret_cast<BYTE*>(&field); }

    TestProject project;
    HMODULE main = nullptr;
    tagFIELDREC field{};
};

TEST_F(DriverBindingTest, BindsEveryExportOfTheReferencePluginButNotOfAShortOne) {
    DriverExports exports;
    const HMODULE lacking = LoadLibrary("SaveGetStubDriverLacking.dll");
    ASSERT_NE(lacking, nullptr);
    // Binding into a local table keeps the run's own exports out of the attempt; the check at the
    // end confirms that they are still bound.
    EXPECT_FALSE(BindDriverExports(lacking, exports));
    FreeLibrary(lacking);
    EXPECT_NE(CurrentRun().exports.isWriteOptimizationSupported, nullptr);
}

TEST_F(DriverBindingTest, MainProtocolFieldUsesTheBoundExports) {
    BYTE generic[kGenericAddressRoom] = {};
    // Preset to a value other than 0, so that bytes left untouched would show in the comparison
    // below. ConvertFieldAddressProject2PLC returns 1 on success.
    BYTE type0 = 0xEE, type1 = 0xEE;
    ASSERT_EQ(ConvertFieldAddressProject2PLC(project.project(), type0, type1, field, generic), 1);
    EXPECT_TRUE(NodePlugins::askedWords.empty());
    EXPECT_EQ(NodePlugins::releases, 0);

    // The same conversion asked of the plug-in directly.
    BYTE direct[kGenericAddressRoom] = {};
    BYTE scratch[4] = {};
    uPLCSETUP setup;
    std::memcpy(setup.bytes, project.bytes() + project::kCommRecord, sizeof setup);
    CurrentRun().exports.addressProject2Plc(direct, &field.address, &setup, scratch, 0, 1);
    // Only addressLength bytes are compared, as the buffer has more room than the address uses.
    EXPECT_EQ(std::memcmp(generic, direct, CurrentRun().addressLength), 0);
    BYTE pair[2] = {};
    // Runs after the address conversion because it takes the scratch byte that was handed to that
    // call.
    CurrentRun().exports.dataFormProject2Plc(&field.address, 0, scratch[0], 1, pair);
    EXPECT_EQ(type0, pair[0]);
    EXPECT_EQ(type1, pair[1]);
}

TEST_F(DriverBindingTest, LongAddressCarriesFlagBitsAndNode) {
    useLongAddresses();
    // Bit 7 of the flags must not reach the image: 0xFF becomes 0xFF & 0x7F = 0x7F. The node
    // follows at 11 and 12, and the preset 0x99 at 13 has to be cleared. Node 0x0034 needs no
    // plug-in of its own, since none is on offer here and the conversion still succeeds.
    fieldBytes()[field::kAddressFlags] = 0xFF;
    writeField<WORD>(fieldBytes(), field::kNodeNumber, 0x0034);
    BYTE generic[kGenericAddressRoom] = {};
    generic[13] = 0x99;
    BYTE type0 = 0, type1 = 0;
    ASSERT_EQ(ConvertFieldAddressProject2PLC(project.project(), type0, type1, field, generic), 1);
    EXPECT_EQ(generic[10], 0x7F);
    EXPECT_EQ(readField<WORD>(generic, 11), 0x0034);
    EXPECT_EQ(generic[13], 0);
}

TEST_F(DriverBindingTest, FieldOfAnotherNodeUsesItsPluginOnce) {
    useLongAddresses();
    writeField<WORD>(fieldBytes(), field::kNodeNumber, 0x0300);
    NodePlugins::file = "P32MPLC030.dll";
    BYTE generic[kGenericAddressRoom] = {};
    BYTE type0 = 0, type1 = 0;
    ASSERT_EQ(ConvertFieldAddressProject2PLC(project.project(), type0, type1, field, generic), 1);
    // The whole node word is passed to the loader, not just its high byte. One request and one
    // release show that the plug-in is fetched once for the field and given back.
    EXPECT_EQ(NodePlugins::askedWords, std::vector<WORD>{0x0300});
    EXPECT_EQ(NodePlugins::releases, 1);
}

TEST_F(DriverBindingTest, PluginWithoutTagIndexFailsBothDirections) {
    useLongAddresses();
    writeField<WORD>(fieldBytes(), field::kNodeNumber, 0x0300);
    NodePlugins::file = "SaveGetStubDriverNoTagIndex.dll";
    BYTE generic[kGenericAddressRoom] = {1, 2, 3, 4, 5};
    const std::vector<BYTE> before(generic, generic + 5);
    BYTE type0 = 0, type1 = 0;
    EXPECT_EQ(ConvertFieldAddressProject2PLC(project.project(), type0, type1, field, generic), 0);
    // A failed conversion leaves the caller's address bytes as they were.
    EXPECT_EQ(std::vector<BYTE>(generic, generic + 5), before);
    // Decoding takes the node from the address in the image form, so it must be there for the same
    // plug-in to be chosen.
    writeField<WORD>(generic, 11, 0x0300);
    // The result codes are opposite: decoding returns 0 for success and 1 for failure, while the
    // conversion before returns 0 for failure. Both failures still release the plug-in, hence 2.
    EXPECT_EQ(DecodeFieldAddress(project.project(), field, generic, 2, 0), 1);
    EXPECT_EQ(NodePlugins::releases, 2);
}

TEST_F(DriverBindingTest, NoPluginForTheNodeFails) {
    useLongAddresses();
    writeField<WORD>(fieldBytes(), field::kNodeNumber, 0x0300);
    BYTE generic[kGenericAddressRoom] = {};
    BYTE type0 = 0, type1 = 0;
    // SetUp left the file name empty, so the loader returns null and the conversion reports
    // failure with 0.
    EXPECT_EQ(ConvertFieldAddressProject2PLC(project.project(), type0, type1, field, generic), 0);
}

TEST_F(DriverBindingTest, UploadRestoresOnlyBitZeroOfTheAddressFlags) {
    useLongAddresses();
    fieldBytes()[field::kAddressFlags] = 0x05;
    writeField<WORD>(fieldBytes(), field::kNodeNumber, 0x0012);
    BYTE generic[kGenericAddressRoom] = {};
    BYTE type0 = 0, type1 = 0;
    ASSERT_EQ(ConvertFieldAddressProject2PLC(project.project(), type0, type1, field, generic), 1);
    EXPECT_EQ(generic[10], 0x05);

    tagFIELDREC back{};
    // Preset so that the check for 0 below proves the decoder clears the byte.
    reinterpret_cast<BYTE*>(&back)[field::kFlagByte] = 0x33;
    ASSERT_EQ(DecodeFieldAddress(project.project(), back, generic, type0, type1), 0);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&back);
    // The image holds 0x05, but only bit 0 comes back: 0x05 & 0x01 = 0x01. Bit 2 is lost on the
    // way, so a round trip does not restore the flags in full.
    EXPECT_EQ(bytes[field::kAddressFlags], 0x01);
    EXPECT_EQ(bytes[field::kFlagByte], 0);
    EXPECT_EQ(readField<WORD>(bytes, field::kNodeNumber), 0x0012);
    EXPECT_EQ(readField<WORD>(bytes, field::kKindWord), 2);
    EXPECT_EQ(WORD{back.address.reference.offset}, WORD{field.address.reference.offset});
}

TEST_F(DriverBindingTest, SetupAddressGoesToTheImageAndBack) {
    BYTE reference[32] = {};
    // The converters work on plain reference bytes here. 22 of them come from the field's address
    // and the rest of the 32 stay zero.
    std::memcpy(reference, &field.address, 22);
    BYTE generic[kGenericAddressRoom] = {};
    WriteControllerAddress(project.project(), generic, reference, false);
    uPLCADR back{};
    DecodeSetupAddress(project.project(), generic, back.bytes);
    // The image form of an area carries no data format: the place comes back.
    EXPECT_EQ(WORD{back.reference.area}, WORD{field.address.reference.area});
    EXPECT_EQ(WORD{back.reference.offset}, WORD{field.address.reference.offset});
    EXPECT_EQ(BYTE{back.reference.node}, BYTE{field.address.reference.node});
}

TEST_F(DriverBindingTest, NodeCheckClearsTheRemoteFlagForLocalLineProtocols) {
    useLongAddresses();
    struct Case {
        WORD protocolWord;
        WORD node;
        bool nodeCheck;
        BYTE remote;
    } cases[] = {{25, 3, true, 0}, {62, 3, true, 0}, {25, 3, false, 0x80}, {24, 3, true, 0x80}, {25, 0, true, 0x80}};
    for (const Case& c : cases) {
        writeField<WORD>(project.bytes(), project::kCommRecord + comm::kProtocolWord, c.protocolWord);
        BYTE reference[32] = {};
        writeField<WORD>(reference, reference::kNodeNumber, c.node);
        BYTE generic[kGenericAddressRoom] = {};
        WriteControllerAddress(project.project(), generic, reference, c.nodeCheck);
        EXPECT_EQ(generic[10] & 0x80, c.remote) << c.protocolWord << "/" << c.node << "/" << c.nodeCheck;
        // The node number is written in every case, whether or not the remote bit is cleared.
        EXPECT_EQ(readField<WORD>(generic, 11), c.node);
    }
}

// The tag index export as the tag step calls it.
struct TagIndexCall {
    static std::vector<std::pair<int, DWORD>> calls;
    static DWORD answer;
    // Keeps the set flag and the value, and returns the preset answer. The values are static, so a
    // test that changes them has to put them back.
    static DWORD record(BYTE*, int set, DWORD value, DWORD) {
        calls.emplace_back(set, value);
        return answer;
    }
};
std::vector<std::pair<int, DWORD>> TagIndexCall::calls;
DWORD TagIndexCall::answer = 0;

TEST_F(DriverBindingTest, TagStepMovesTheTagBinding) {
    // A folder of three tags with the ids 7, 9 and 4.
    const VADDR records = project.keep(3 * sizeof(sTAGREC));
    auto* tags = win32::resolveAs<sTAGREC>(records);
    tags[0].id = 7;
    tags[1].id = 9;
    tags[2].id = 4;
    project.project().tagFolder.tagCount = 3;
    project.project().tagFolder.records = records;

    BYTE reference[32] = {};
    BYTE generic[kGenericAddressRoom] = {};
    struct Case {
        BYTE flags;
        WORD tag;
        DWORD expected;
    } downloads[] = {{0x80, 9, 2}, {0x80, 5, 0}, {0x00, 9, 0}};
    for (const Case& c : downloads) {
        TagIndexCall::calls.clear();
        reference[reference::kAddressFlags] = c.flags;
        writeField<WORD>(reference, reference::kTagNumber, c.tag);
        TagIndexStep(project.project(), reference, generic, 1, &TagIndexCall::record);
        ASSERT_EQ(TagIndexCall::calls.size(), 1u);
        EXPECT_EQ(TagIndexCall::calls[0], std::make_pair(1, c.expected)) << c.tag;
    }

    TagIndexCall::answer = 3;
    // With 0 as the direction the step works as an upload. The answer 3 is stored as it is, not
    // replaced by the third tag's id 4, and bit 0x80 marks the reference as bound.
    TagIndexStep(project.project(), reference, generic, 0, &TagIndexCall::record);
    EXPECT_EQ(readField<WORD>(reference, reference::kTagNumber), 3);
    EXPECT_EQ(reference[reference::kAddressFlags] & 0x80, 0x80);

    project.project().tagFolder.tagCount = 0;  // no folder: the binding goes
    TagIndexStep(project.project(), reference, generic, 0, &TagIndexCall::record);
    EXPECT_EQ(readField<WORD>(reference, reference::kTagNumber), 0);
    EXPECT_EQ(reference[reference::kAddressFlags] & 0x80, 0);
    project.project().tagFolder.records = 0;
    // The answer outlives the test because it is static, so it returns to its starting value.
    TagIndexCall::answer = 0;
}

TEST_F(DriverBindingTest, TagStepWithoutTheExportKeepsAddressAndUnbinds) {
    BYTE reference[32] = {};
    reference[reference::kAddressFlags] = 0x80;
    writeField<WORD>(reference, reference::kTagNumber, 9);
    BYTE generic[kGenericAddressRoom] = {};
    generic[0] = 0x5a;
    // A missing export is not an error for the step. A download changes neither side, while an
    // upload clears the tag number and bit 0x80, as no tag can be looked up.
    TagIndexStep(project.project(), reference, generic, 1, nullptr);
    EXPECT_EQ(generic[0], 0x5a);
    EXPECT_EQ(reference[reference::kAddressFlags] & 0x80, 0x80);  // download leaves the project alone
    TagIndexStep(project.project(), reference, generic, 0, nullptr);
    EXPECT_EQ(readField<WORD>(reference, reference::kTagNumber), 0);
    EXPECT_EQ(reference[reference::kAddressFlags] & 0x80, 0);
}

}  // namespace
}  // namespace saveget

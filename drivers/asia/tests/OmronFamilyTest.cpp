// The Omron family through the driver manager: identity, address texts, the
// FLOAT BCD form, the Ethernet member's driver data, read lengths and
// datagrams, and the setup dialogs.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "plcframework/PlcExports.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

using plctest::picture;
using plctest::ReferencePage;

// The numbers are part of the data, not just labels: addressOf copies them into bytes 1 and 2 of
// the address, and the panel arrays below carry them in byte 6. Order matters, so kWord must stay
// 4 and kFloatBcd 9; a new name in the middle would shift the ones after it.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloatBcd, kFloatPoint };
// A subset of the area numbers. The tests also use bare 6, 12 and 13, which the texts TPV3, IR3
// and DR1 give on model 15. The same prefix can name another area on another model: IR10 gives
// kCio on model 11.
enum Area : WORD { kCio = 1, kTimer = 5, kDm = 7, kCounter = 8, kEm = 10 };

// The Omron member of uPLCADR.
struct Omron {
    // bit is one-based, with 0 for no bit: the text "D100 15" is stored as 16 and "D100 03" as 4.
    // A timer flag such as T5 has the bit format and still keeps bit 0.
    WORD format = 0, area = 0, offset = 0, bit = 0;
    BYTE position = 0;
    WORD bank = 0;
    // Compares all six fields, so an expected value that leaves out position or bank demands 0
    // there.
    bool operator==(const Omron&) const = default;
};
// Packs the fields from byte 1 on; byte 0 and whatever follows byte 11 stay zero. The words start
// at odd offsets, hence memcpy rather than a cast pointer. {kWord, kDm, 100} gives bytes 1 to 6 as
// 4, 0, 7, 0, 100, 0.
uPLCADR addressOf(const Omron& o) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &o.format, 2);
    std::memcpy(a.bytes + 3, &o.area, 2);
    std::memcpy(a.bytes + 5, &o.offset, 2);
    std::memcpy(a.bytes + 7, &o.bit, 2);
    a.bytes[9] = o.position;
    std::memcpy(a.bytes + 10, &o.bank, 2);
    return a;
}
// The inverse of addressOf and bound to the same offsets, so a change to one needs the same change
// in the other. Byte 0 is not looked at.
Omron read(const uPLCADR& a) {
    Omron o;
    std::memcpy(&o.format, a.bytes + 1, 2);
    std::memcpy(&o.area, a.bytes + 3, 2);
    std::memcpy(&o.offset, a.bytes + 5, 2);
    std::memcpy(&o.bit, a.bytes + 7, 2);
    o.position = a.bytes[9];
    std::memcpy(&o.bank, a.bytes + 10, 2);
    return o;
}
// GoogleTest picks this operator up when a comparison fails and prints the fields instead of a raw
// byte dump.
std::ostream& operator<<(std::ostream& out, const Omron& o) {
    return out << "{format " << o.format << ", area " << o.area << ", offset " << o.offset << ", bit " << o.bit
               << ", bank " << o.bank << "}";
}

class OmronMember : public plctest::MemberFixture {};

TEST_F(OmronMember, EveryMemberNamesItselfAndCarriesItsPanelDriver) {
    const struct {
        unsigned short dll;
        DWORD type;
        // Holds the type twice and then the version byte in decimal: 0x46 is 70, so type 208 gives
        // 208.208.70. The hex digits of the same byte appear in the header as V4.06.
        const char* string1;
        BYTE interface;
        BYTE version;
        const char* header;
    } members[] = {
        {190, 208, "208.208.70", 0xC0, 0x46, "Omron FINS/SER V4.06"},
        {206, 224, "224.224.72", 0x88, 0x48, "Omron FINS/ETH V4.08"},
        {7, 26, "26.26.64", 0xC0, 0x40, "Omron C-Series V4.00"},
    };
    for (const auto& m : members) {
        load(m.dll);
        // decltype takes just the signature from the declaration; the function called is the one
        // exported by the module that load has just brought in.
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        EXPECT_EQ(text(1), m.string1);
        expectPanelDriver(m.interface, static_cast<BYTE>(m.type), m.version, m.header);
        // Releases this member before the next pass loads another one.
        driver.FreeDrivers();
    }
}

struct TextCase {
    unsigned short dll;
    WORD model;
    // The address before parsing. It matters because parsing builds on it: plain "D100" entered
    // over a bit address turns the format into kWord but keeps the old bit 3, while "D32767" is
    // refused because the start format is a double word.
    Omron start;
    const char* input;
    bool taken;
    Omron expected;
    const char* written;  // what the address formats back to
};

TEST_F(OmronMember, AddressTextsReadAndWriteBack) {
    const TextCase cases[] = {
        // A prefix needs its digits: "C" (the current area) does not take CIO10.
        {190, 15, {kBit, kCounter, 3, 0}, "CIO10", true, {kWord, kCio, 10, 0}, "CIO10"},
        {190, 15, {kWord, kDm, 0, 0}, "d100 15", true, {kBit, kDm, 100, 16}, "D100 15"},
        {190, 15, {kWord, kDm, 0, 0}, "  D100 03", true, {kBit, kDm, 100, 4}, "D100 03"},
        // A number that names no bit text leaves format and bit as they were.
        {190, 15, {kWord, kDm, 0, 0}, "D100 16", true, {kWord, kDm, 100, 0}, "D100"},
        {190, 15, {kWord, kDm, 0, 0}, "D100 A", true, {kWord, kDm, 100, 0}, "D100"},
        {190, 15, {kBit, kDm, 0, 3}, "D100", true, {kWord, kDm, 100, 3}, "D100"},
        {190, 15, {kWord, kDm, 0, 0}, "E2.100", true, {kWord, kEm, 100, 0, 0, 2}, "E2.100"},
        {190, 15, {kWord, kDm, 0, 0}, "E12.32767", true, {kWord, kEm, 32767, 0, 0, 12}, "E12.32767"},
        {190, 15, {kWord, kDm, 0, 0}, "T5", true, {kBit, kTimer, 5, 0}, "T5"},
        // A format the area does not take becomes the area's own.
        {190, 15, {kWord, kDm, 0, 0}, "TPV3", true, {kWord, 6, 3, 0}, "TPV3"},
        {190, 15, {kWord, kDm, 0, 0}, "IR3", true, {kDword, 12, 3, 0}, "IR3"},
        {190, 15, {kWord, kDm, 0, 0}, "DR1", true, {kWord, 13, 1, 0}, "DR1"},
        // Model 15 has banks 0 to 12 only; a double word must fit below 32767.
        {190, 15, {kWord, kDm, 0, 0}, "E13.5", false, {}, nullptr},
        {190, 15, {kDword, kDm, 0, 0}, "D32767", false, {}, nullptr},
        {190, 15, {kWord, kDm, 0, 0}, "D100X", false, {}, nullptr},
        {190, 15, {kWord, kDm, 0, 0}, "Q5", false, {}, nullptr},
        {190, 15, {kWord, kDm, 0, 0}, "D99999999999", false, {}, nullptr},
        // The C series: model 9 names the I/O area and the timer flags as the CV series do.
        {7, 9, {kWord, kDm, 0, 0}, "CIO10", true, {kWord, kCio, 10, 0}, "CIO10"},
        {7, 9, {kWord, kDm, 0, 0}, "T5", true, {kBit, kTimer, 5, 0}, "T5"},
        {7, 9, {kWord, kDm, 0, 0}, "IR10", false, {}, nullptr},
        {7, 11, {kWord, 0, 0, 0}, "IR10", true, {kWord, kCio, 10, 0}, "IR10"},
        {7, 14, {kWord, 12, 0, 0}, "EM15.0", true, {kWord, kEm, 0, 0, 0, 15}, "EM15.0"},
        {7, 14, {kWord, kDm, 0, 0}, "EM16.0", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        load(c.dll);
        uPLCADR address = addressOf(c.start);
        // Kept so that a refused text can be shown to leave every byte alone, including those that
        // read does not extract.
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
        // Refused cases have no expected address and a null written text, so they must leave the
        // loop before the comparisons below.
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        // Formats the address just parsed, not the start address, so this is a full round trip. It
        // also shows the normal form: "  D100 03" comes back without its blanks and "d100 15" with
        // a capital D.
        EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
    }
}

TEST_F(OmronMember, ControllerStringsNameTheModel) {
    for (const unsigned short dll : {190, 206, 7}) {
        load(dll);
        auto project = std::make_unique<sPROJECT>();
        // The project is all zero bytes, so the expected name is the one the three members give
        // for a model that was not set.
        std::memset(project.get(), 0, sizeof(sPROJECT));
        const auto toText = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
        char out[64] = {};
        toText(out, project.get());
        EXPECT_STREQ(out, "Omron-CS1.") << dll;
    }
}

TEST_F(OmronMember, FloatBcdLimitsTravelInTheControllersForm) {
    const struct {
        float value;
        // Swap the two hex digits of each byte to read it: 0x14520000 becomes 41 25 00 00. The
        // first digit is twice the exponent, plus 1 if the exponent is negative; the other seven
        // are decimals after the point. So 4 and 1250000 mean 0.125 x 10^2 = 12.5, and for 0.0125
        // the first digit is 3, for 10^-1.
        DWORD neutral;
        // Differs from value where the form runs out of range. 1e9 is held at seven nines with
        // exponent 7 and returns as 9999999, while 1e-20 is too small and becomes 0.
        float back;
    } cases[] = {
        {12.5f, 0x14520000, 12.5f},
        {0.0125f, 0x13520000, 0.0125f},
        {1e-20f, 0, 0.0f},
        {0.7f, 0x70000000, 0.7f},
        {1e9f, 0x9E999999, 9999999.0f},
    };
    for (const unsigned short dll : {190, 7}) {
        load(dll);
        const auto toPanel = exportOf<decltype(&ExpConvertMaxMinProject2PLC)>("ExpConvertMaxMinProject2PLC");
        const auto fromPanel = exportOf<decltype(&ExpConvertMaxMinPLC2Project)>("ExpConvertMaxMinPLC2Project");
        for (const auto& c : cases) {
            sDISPFORMAT display{};
            // The same number goes into both limits, since minimum is checked on the way to the
            // panel and maximum on the way back.
            std::memcpy(&display.minimum, &c.value, 4);
            std::memcpy(&display.maximum, &c.value, 4);
            BYTE block[8] = {};
            ASSERT_TRUE(toPanel(block, &display, 3, 129, 0, nullptr));
            DWORD minimum = 0;
            std::memcpy(&minimum, block, 4);
            EXPECT_EQ(minimum, c.neutral) << c.value;
            sDISPFORMAT back{};
            ASSERT_TRUE(fromPanel(block, &back, 3, 129, 0, nullptr));
            float value = 0;
            std::memcpy(&value, &back.maximum, 4);
            EXPECT_FLOAT_EQ(value, c.back) << c.value;
        }
    }
}

TEST_F(OmronMember, NeutralAddressesCarryBankAndFormat) {
    load(190);
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 7u);
    uPLCSETUP setup = setupOf(15);
    uPLCADR address = addressOf({kWord, kEm, 100, 0, 0, 7});
    BYTE panel[8] = {};
    BYTE bit = 0;
    ASSERT_TRUE(toPanel(panel, &address, &setup, &bit, 0, 2));
    // Byte 1 is the area's code and bytes 2 and 3 the offset in bytes, low byte first: word 100
    // becomes 200. The bank follows in byte 4 and the format in byte 6.
    const BYTE expected[7] = {0, 69, 200, 0, 7, 0, kWord};
    EXPECT_EQ(std::memcmp(panel, expected, 7), 0);
    uPLCADR back = addressOf({});
    ASSERT_TRUE(fromPanel(&back, panel, &setup, nullptr, 0, 7));
    // Area, offset and bank return, with 200 halved to word 100. The format is expected as 0
    // although byte 6 of the panel form holds kWord.
    EXPECT_EQ(read(back), (Omron{0, kEm, 100, 0, 0, 7}));
    // A bank no EM area has, from an uploaded image, is not taken.
    panel[4] = 40;
    ASSERT_TRUE(fromPanel(&back, panel, &setup, nullptr, 0, 7));
    // The conversion still succeeds and just drops the bank. back held bank 7 from the first
    // conversion, so the 0 shows that the field was really written.
    EXPECT_EQ(read(back).bank, 0);
}

// A serial setup may ask for the panel's bytes mirrored in their word (flag
// bit 3 with byte 57 below 54); the Ethernet member never mirrors them.
TEST_F(OmronMember, SerialSetupsMayMirrorTheBytesOfAnUploadedAddress) {
    const struct {
        unsigned short dll;
        BYTE flags, limit;
        BYTE position;  // of the byte at neutral offset 201
    } cases[] = {
        {190, 0x08, 0, 0}, {190, 0x08, 53, 0}, {190, 0x08, 54, 1}, {190, 0x00, 0, 1},
        {7, 0x08, 0, 0},   {206, 0x08, 0, 1},
    };
    for (const auto& c : cases) {
        load(c.dll);
        uPLCSETUP setup = setupOf(15);
        setup.bytes[44] = c.flags;
        setup.bytes[57] = c.limit;
        // Offset 201 is 2 x 100 + 1, the second byte of word 100. It therefore reads as position 1
        // when taken as it stands and as position 0 when mirrored; the word offset is 100 either
        // way.
        BYTE panel[7] = {0, 68, 201, 0, 0, 0, kByte};
        BYTE byteForm[2] = {1, 1};
        uPLCADR back = addressOf({});
        ASSERT_TRUE(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
            &back, panel, &setup, byteForm, 0, 7));
        EXPECT_EQ(read(back).area, kDm) << c.dll;
        EXPECT_EQ(read(back).offset, 100) << c.dll;
        EXPECT_EQ(read(back).position, c.position) << c.dll << " flags " << int{c.flags} << " byte 57 " << int{c.limit};
    }
}

// The panel's FINS address travels in the project as driver data of kind 7.
class OmronEthernet : public OmronMember {
protected:
    void SetUp() override {
        load(206);
        project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
    }
    // Frees the block the project holds at the end of the test. A test that puts in a new block
    // has to free the earlier one itself.
    void TearDown() override {
        if (project->driverData) GlobalFree(project->driverData);
        OmronMember::TearDown();
    }
    // Makes a movable, zero-filled block with the given bytes and returns it unlocked. The caller
    // owns it; stored in project->driverData, it is freed by TearDown.
    HGLOBAL block(std::initializer_list<BYTE> bytes) {
        HGLOBAL b = GlobalAlloc(GHND, bytes.size());
        std::memcpy(GlobalLock(b), std::data(bytes), bytes.size());
        GlobalUnlock(b);
        return b;
    }
    // This overload would hide the fixture's load by member number, which is why the using
    // declaration further down brings that one back. The hook is looked up by name in the loaded
    // member.
    bool load(sPROJECT& p) {
        return reinterpret_cast<bool (*)(sPROJECT*, WORD)>(GetProcAddress(driver.GetHandle(), "ExpAfterPrjLoadAndUpload"))(&p, 0);
    }
    bool save(sPROJECT& p, WORD flags = 0) {
        return reinterpret_cast<bool (*)(sPROJECT*, WORD)>(
            GetProcAddress(driver.GetHandle(), "ExpBeforePrjSaveAndDownload"))(&p, flags);
    }
    // Reads the panel values the member holds by letting it save into a fresh, zeroed project, so
    // nothing comes from the test's own project. The block made by the save is copied and freed
    // here, because TearDown knows only about project.
    std::array<BYTE, 7> saved() {
        auto fresh = std::make_unique<sPROJECT>();
        std::memset(fresh.get(), 0, sizeof(sPROJECT));
        EXPECT_TRUE(save(*fresh));
        EXPECT_EQ(fresh->driverDataSize, 7u);
        // The block is larger than the data: 7 bytes count, as driverDataSize says, in an
        // allocation of 103.
        EXPECT_EQ(GlobalSize(fresh->driverData), 103u);
        std::array<BYTE, 7> out{};
        std::memcpy(out.data(), GlobalLock(fresh->driverData), out.size());
        GlobalUnlock(fresh->driverData);
        GlobalFree(fresh->driverData);
        return out;
    }
    using OmronMember::load;
    std::unique_ptr<sPROJECT> project;
};

TEST_F(OmronEthernet, PanelValuesAreSavedAndLoadedWithTheirMagic) {
    project->driverDataSize = 7;
    project->driverData = block({0xAC, 0xCD, 0x4F, 0x00, 5, 10, 0});
    EXPECT_TRUE(load(*project));
    // The first four bytes are the magic; 5, 10 and 0 are the panel's own values, which the later
    // loads must not replace.
    EXPECT_EQ(saved(), (std::array<BYTE, 7>{0xAC, 0xCD, 0x4F, 0x00, 5, 10, 0}));
    // Without the magic, or too short, the values stay.
    GlobalFree(project->driverData);
    project->driverData = block({0, 0, 0, 0, 9, 9, 9});
    EXPECT_TRUE(load(*project));
    GlobalFree(project->driverData);
    // The magic is right but the block has six bytes, while driverDataSize still says 7. Keeping
    // the old values therefore depends on looking at the block's size as well.
    project->driverData = block({0xAC, 0xCD, 0x4F, 0x00, 9, 9});
    EXPECT_TRUE(load(*project));
    EXPECT_EQ(saved(), (std::array<BYTE, 7>{0xAC, 0xCD, 0x4F, 0x00, 5, 10, 0}));
    // A protocol code that names no slot loads nothing and answers 0.
    EXPECT_FALSE(reinterpret_cast<bool (*)(sPROJECT*, WORD)>(
        GetProcAddress(driver.GetHandle(), "ExpAfterPrjLoadAndUpload"))(project.get(), 0x3000));
}

TEST_F(OmronEthernet, ModelFifteenReadsLongerBlocks) {
    const auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    const auto setLength = exportOf<decltype(&SetMaxOptMsgLen)>("SetMaxOptMsgLen");
    uPLCSETUP setup = setupOf(15);
    uPLCADR dm = addressOf({kWord, kDm, 0, 0}), ir = addressOf({kDword, 12, 0, 0});
    // 0 selects the member's own default, here 60 bytes for DM on model 15. Other values are taken
    // up to a ceiling: 100 gives 100, but 500 gives 200.
    setLength(0);
    EXPECT_EQ(bytes(&setup, &dm), 60u);
    EXPECT_EQ(bytes(&setup, &ir), 30u);
    setLength(100);
    EXPECT_EQ(bytes(&setup, &dm), 100u);
    setLength(500);
    EXPECT_EQ(bytes(&setup, &dm), 200u);
    // The length is kept in the module, not in the setup, so it has to go back to the default
    // before the model 1 reading of 30 means anything.
    setLength(0);
    setup = setupOf(1);
    EXPECT_EQ(bytes(&setup, &dm), 30u);
}

TEST_F(OmronEthernet, DatagramItemsAreFinsWordAddresses) {
    const auto createGram = exportOf<decltype(&ExpCreateNewDataGram)>("ExpCreateNewDataGram");
    const auto place = exportOf<decltype(&ExpPlaceDataItemInDataGram)>("ExpPlaceDataItemInDataGram");
    const auto write = exportOf<decltype(&ExpPlaceDataGramsInProjectFile)>("ExpPlaceDataGramsInProjectFile");
    const auto align = exportOf<decltype(&ExpAlignPointersToDataGrams)>("ExpAlignPointersToDataGrams");
    uPLCSETUP setup = setupOf(15);
    HGLOBAL imageBlock = GlobalAlloc(GHND, 4096);
    auto* image = static_cast<BYTE*>(GlobalLock(imageBlock));
    // One block serves for everything: the message at 0, its length at 16, and the written
    // datagrams from 1024 on, clear of both.
    BYTE* message = image;
    BYTE* length = image + 16;
    WORD messages = 0, total = 0;
    // The offsets are in bytes, as in the panel form above, so 20 stands for word 10, which
    // appears as 0x0A in the finished item.
    BYTE cio[7] = {0, 82, 20, 0, 0, 0, kWord}, timer[7] = {0, 71, 2, 0, 0, 0, kBit};
    EXPECT_TRUE(createGram(message, length, &messages, &total, 1, &setup, 0, nullptr, cio));
    EXPECT_TRUE(place(2, cio, message, length, &messages, &total, 1, 0, &setup));
    // Placing the same item again succeeds without adding anything: the count below is 1 and the
    // output has room for one item.
    EXPECT_TRUE(place(2, cio, message, length, &messages, &total, 1, 0, &setup));
    // The timer flag is a bit item and is refused for this datagram.
    EXPECT_FALSE(place(1, timer, message, length, &messages, &total, 1, 0, &setup));
    const DWORD end = write(image, 1024);
    // Three bytes of head, the last of them the item count, and four bytes for the single item.
    EXPECT_EQ(end, 1024u + 3 + 4);
    // A FINS memory address: area code 0xB0 for CIO words, the word number 10 with its high byte
    // first, then bit 0. The panel form has its low byte first, so the order is turned here.
    const BYTE item[4] = {0xB0, 0x00, 0x0A, 0x00};
    EXPECT_EQ(image[1024 + 2], 1);
    EXPECT_EQ(std::memcmp(image + 1024 + 3, item, 4), 0);
    EXPECT_EQ(length[0] | length[1] << 8, 2);
    align(0);
    GlobalUnlock(imageBlock);
    GlobalFree(imageBlock);
}

// A new project's reserved blocks end at the top of the DM the reserved
// area may use (9999 for the members' default model), not at its start.
TEST_F(OmronMember, ANewProjectsReservedBlocksEndAtTheTopOfTheirArea) {
    for (const unsigned short dll : {190, 206, 7}) {
        load(dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 7));
        const BYTE* t = reinterpret_cast<const BYTE*>(target.get());
        // Reads a record's start address, low byte first, at fixed distances into the structure:
        // for record 83 these are bytes 88 and 89. The offsets follow the layout of sTARGSETUP and
        // must move with it.
        const auto start = [&](std::size_t record) { return t[record + 5] | t[record + 6] << 8; };
        EXPECT_GT(start(83), 9900) << dll << ": keys at " << start(83);
        EXPECT_LE(start(187), 9999) << dll;
        // The records lie one after another in the area, so the keys at 83 must start below the
        // block of record 116.
        EXPECT_LT(start(83), start(116)) << dll;
        driver.FreeDrivers();
    }
}

// The slave id edit keeps 0 to 31; anything else is stored as 0.
TEST_F(OmronMember, SerialSetupKeepsTheSlaveIdInRange) {
    for (const char* typed : {"40", "abc", "17"}) {
        load(190);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        EXPECT_EQ(WORD{setup.common.model}, 15);
        // The script has to be in place before DoPlc, which opens the dialog and runs it; the
        // checks after DoPlc see the result of the OK pressed here.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_FALSE(pilot.isEnabled(537));
            EXPECT_FALSE(pilot.isEnabled(517));
            // Controls 537 and 517 are disabled until this box is checked, so the slave id cannot
            // be typed before it. The same box sets byte 3 of the setup to 1.
            pilot.check(520, true);
            EXPECT_TRUE(pilot.isEnabled(537));
            EXPECT_TRUE(pilot.isEnabled(517));
            pilot.setText(517, typed);
            if (std::string(typed) == "17") picture(pilot.dialog(), "P32MPLC190-500.png");
            pilot.press(IDOK);
        });
        EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(WORD{setup.common.nodeId}, std::string(typed) == "17" ? 17 : 0) << typed;
        EXPECT_EQ(setup.bytes[3], 1) << "multipoint";
    }
}

TEST_F(OmronMember, CSeriesSetupOffersEveryModel) {
    load(7);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(SendMessage(GetDlgItem(pilot.dialog(), 518), CB_GETCOUNT, 0, 0), 16);
        picture(pilot.dialog(), "P32MPLC007-500.png");
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
}

TEST_F(OmronEthernet, SetupEditsControllerAndPanelAddresses) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // The port is stored low byte first: 9600 is 0x2580, so byte 10 holds 0x80 and byte 11 holds
    // 0x25.
    EXPECT_EQ(setup.bytes[10] | setup.bytes[11] << 8, 9600);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(SendMessage(GetDlgItem(pilot.dialog(), 518), CB_GETCOUNT, 0, 0), 1);
        EXPECT_FALSE(pilot.isVisible(510));
        pilot.setText(550, "192");
        // 300 does not fit an address byte and is stored as 0, not cut to its low eight bits.
        pilot.setText(551, "300");
        pilot.setText(525, "200");
        // Unlike the address bytes, the node wraps: 260 - 256 = 4.
        pilot.setText(533, "260");
        // The panel's network is held at the top of its range, so 200 becomes 127, whereas the
        // same 200 typed for the controller in 525 becomes 0.
        pilot.setText(534, "200");
        pilot.setText(536, "10");
        pilot.setText(541, "-4");
        picture(pilot.dialog(), "P32MPLC206-500.png");
        pilot.press(IDOK);
    });
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[3], 192);
    EXPECT_EQ(setup.bytes[4], 0);
    EXPECT_EQ(setup.bytes[7], 0) << "a network above 127";
    EXPECT_EQ(setup.bytes[8], 4) << "a node kept modulo 256";
    // The panel's address is not part of setup; the member keeps it, so it is read back through a
    // save. The -4 typed in 541 has become 0.
    EXPECT_EQ(saved(), (std::array<BYTE, 7>{0xAC, 0xCD, 0x4F, 0x00, 127, 10, 0}));
}

// One IP address may serve several controllers told apart by their FINS
// address; the second takes the next free slave address.
TEST_F(OmronEthernet, ControllersOfOneIpAddressAreToldApartByFinsAddress) {
    win32::MessageBoxSink boxes;
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // Several controllers with none configured: the dialog stays open and the
    // panel's address typed meanwhile is not taken when it is cancelled.
    const auto before = saved();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        pilot.setText(534, "9");
        pilot.press(IDOK);
        // OK with an empty list must not close the dialog, so the script needs the Cancel below to
        // end it.
        EXPECT_TRUE(IsWindow(pilot.dialog()));
        pilot.press(IDCANCEL);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    EXPECT_EQ(saved(), before);
    // Drops whatever the first dialog reported, so that the single box expected later can only
    // come from the duplicate controller.
    boxes.clear();
    // Builds the script for one controller's dialog: the IP address is the same each time and just
    // the node differs. The node is captured by value because the script runs after this call has
    // returned.
    const auto controller = [](const char* node) {
        return [node](win32::DialogPilot& pilot) {
            EXPECT_FALSE(pilot.isEnabled(534)) << "the panel's address belongs to the whole setup";
            for (const auto& [id, text] : {std::pair<int, const char*>{550, "10"}, {551, "0"}, {552, "0"}, {553, "7"}})
                pilot.setText(id, text);
            pilot.setText(533, node);
            pilot.press(IDOK);
        };
    };
    std::vector<std::string> lines;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(537, true);
        // The second "2" repeats both the IP address and the FINS address, so it is the entry that
        // must be refused; the first two differ in the node and are accepted.
        for (const char* node : {"1", "2", "2"}) {
            // The inner dialog's script must be set before 539 is pressed, because that press
            // opens the dialog.
            win32::scriptNextDialog(controller(node));
            pilot.press(539);
        }
        // Taken before OK, while the list still exists.
        lines = pilot.items(528);
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(lines, (std::vector<std::string>{"010.000.000.007 (000/001/000)\tCJ1", "010.000.000.007 (000/002/000)\tCJ1"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Entry not accepted. An IP address already exists.", 0), 0u);
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&setup);
    std::vector<WORD> slaves;
    sNETNODEREC node;
    // Walks the stored controllers by index until the call answers false, so the comparison below
    // also proves that no third one was stored.
    for (DWORD index = 0; ExpGetNetNodeData(&root, FALSE, index, &node); ++index)
        slaves.push_back(reinterpret_cast<const uPLCSETUP*>(&node)->common.nodeId);
    EXPECT_EQ(slaves, (std::vector<WORD>{0, 1}));
}

TEST_F(OmronMember, PageEditsTheBankOnlyWhereTheAreaHasBanks) {
    load(190);
    ReferencePage page(driver.GetHandle(), addressOf({kWord, kEm, 100, 0, 0, 3}), setupOf(15));
    // Everything below works on the page's window, so the test stops here if it was not created.
    ASSERT_TRUE(page.attached);
    EXPECT_TRUE(page.pilot().isEnabled(405));
    EXPECT_EQ(page.pilot().text(405), "3");
    EXPECT_EQ(page.pilot().text(407), "E3.100");
    picture(plctest::g_page, "P32MPLC190-FIELDREFPPG.png");
    // enter also sends the lost-focus notice, which makes the page take the text. Moving from EM
    // to DM must switch off the bank edit, and bit 05 is stored one-based as 6.
    page.enter(407, "D20 05");
    EXPECT_FALSE(page.pilot().isEnabled(405));
    EXPECT_EQ(read(page.field->address).area, kDm);
    EXPECT_EQ(read(page.field->address).bit, 6);
}

}  // namespace

// The SMS GSM plug-in through the driver manager: identity, the modems and
// texts of its INI file, address texts, the neutral address, the local
// protocol record and the SMS data block kept in the project.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "testsupport/ProgramFolderFile.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/findwindow.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace {

constexpr unsigned short kDll = 191;
enum Format : WORD { kBit = 1, kByte, kWord = 4, kDword = 6, kAscii = 8, kWordInv = 9 };

struct Address {
    WORD format, area, offset, bit;
    BYTE position;
};
uPLCADR make(const Address& a) {
    uPLCADR out{};
    std::memcpy(out.bytes + 1, &a.format, 2);
    std::memcpy(out.bytes + 3, &a.area, 2);
    std::memcpy(out.bytes + 5, &a.offset, 2);
    std::memcpy(out.bytes + 7, &a.bit, 2);
    out.bytes[9] = a.position;
    return out;
}
Address read(const uPLCADR& in) {
    Address a{};
    std::memcpy(&a.format, in.bytes + 1, 2);
    std::memcpy(&a.area, in.bytes + 3, 2);
    std::memcpy(&a.offset, in.bytes + 5, 2);
    std::memcpy(&a.bit, in.bytes + 7, 2);
    a.position = in.bytes[9];
    return a;
}

const char* const kThreeModems =
    "[Modem1]\nName=Falcom A2D\nsend=AT+S\ndelete=AT+D\nservice=AT+SV\nlist=AT+L\nMODE=AT+M\nERROR=ERR\n"
    "NETREG=AT+N\nSIGNALQ=AT+Q\nNEWSMSIND=+CMTI=1,2x\n"
    "[Modem2]\nName=Siemens MC35 with a long name\nDefModel=  1 \nsend=AT+SEND\n"
    "[Modem3]\nName=Wavecom\nDefModel=10\nNEWSMSIND=+CMTIX=1\n"
    "[Modem5]\nName=Not read\n"
    "[PredefinedSMS]\nSMS0=Pump failure\nSMS1=Tank full\nSMS3=not read\n"
    "[WRITEprotection]\nPassword=ab\n";

class SmsGsm : public plctest::MemberFixture {
protected:
    void loadWith(const char* ini) {
        ini_ = std::make_unique<testsupport::ProgramFolderFile>("P32MPLC191.ini", ini);
        load(kDll);
    }
    void TearDown() override {
        MemberFixture::TearDown();
        ini_.reset();
    }
    std::unique_ptr<sPROJECT> project() {
        auto p = std::make_unique<sPROJECT>();
        std::memset(p.get(), 0, sizeof(sPROJECT));
        return p;
    }
    bool save(sPROJECT& p, WORD flags = 0) {
        return exportOf<bool (*)(sPROJECT*, WORD)>("ExpBeforePrjSaveAndDownload")(&p, flags);
    }
    bool take(sPROJECT& p, WORD flags = 0) {
        return exportOf<bool (*)(sPROJECT*, WORD)>("ExpAfterPrjLoadAndUpload")(&p, flags);
    }
    static std::vector<BYTE> bytesOf(HGLOBAL block, std::size_t size) {
        std::vector<BYTE> out(size);
        std::memcpy(out.data(), GlobalLock(block), size);
        GlobalUnlock(block);
        return out;
    }
    static HGLOBAL blockOf(const std::vector<BYTE>& bytes) {
        HGLOBAL b = GlobalAlloc(GHND, bytes.size());
        std::memcpy(GlobalLock(b), bytes.data(), bytes.size());
        GlobalUnlock(b);
        return b;
    }
    // The block a save writes for a fresh project.
    std::vector<BYTE> saved() {
        auto p = project();
        EXPECT_TRUE(save(*p));
        if (p->driverData == 0) return {};
        std::vector<BYTE> out = bytesOf(p->driverData, p->driverDataSize);
        GlobalFree(p->driverData);
        return out;
    }
    static WORD word(const std::vector<BYTE>& b, std::size_t at) { return static_cast<WORD>(b[at] | b[at + 1] << 8); }
    std::string modelName(WORD model) {
        char name[64] = {};
        uPLCSETUP setup = setupOf(model);
        exportOf<decltype(&ExpGetModelName)>("ExpGetModelName")(reinterpret_cast<sSETUPNETINFO*>(&setup), 0, name,
                                                                 sizeof name);
        return name;
    }

    win32::MessageBoxSink boxes;
    // The INI file beside the plug-in, written before it is loaded; the shipped
    // one comes back after.
    std::unique_ptr<testsupport::ProgramFolderFile> ini_;
};

TEST_F(SmsGsm, IdentityAndPanelDriver) {
    loadWith(kThreeModems);
    EXPECT_EQ(text(1), "209.209.87");
    EXPECT_EQ(text(2), "SMS GSM   ");
    EXPECT_EQ(text(3), "5.21");
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 209u);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 3u);
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(driver.GetHandle(), found), 49152u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    EXPECT_EQ(bytes[15], 0xC0);
    EXPECT_EQ(bytes[16], 3);
    EXPECT_EQ(bytes[256], 209);
    EXPECT_EQ(bytes[257], 0x57);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), "SMS GSM v4.23");
    // Request 2 writes the protocol triple into the target setup.
    auto target = std::make_unique<sTARGSETUP>();
    std::memset(target.get(), 0, sizeof(sTARGSETUP));
    EXPECT_TRUE(exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(target.get(), nullptr, nullptr, nullptr, 2));
    const auto* t = reinterpret_cast<const BYTE*>(target.get());
    EXPECT_EQ(t[15] | t[16] << 8, 209);
    EXPECT_EQ(t[81], 209);
    EXPECT_EQ(t[82], 0x75);
}

TEST_F(SmsGsm, ModemsComeFromTheIniFileUpToTheFirstSectionWithoutName) {
    loadWith(kThreeModems);
    const auto arrays = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
    EXPECT_EQ(arrays(nullptr, nullptr, nullptr) & 0xFFFF, 3);
    EXPECT_EQ(modelName(1), "Falcom A2D");
    EXPECT_EQ(modelName(2), "Siemens MC35 with a");  // cut to its 20-byte slot
    EXPECT_EQ(modelName(3), "Wavecom");
    EXPECT_EQ(modelName(4), "");
    // "DefModel=1" (blanks around it) marks model 2; "10" marks nothing.
    uPLCSETUP setup{};
    exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(nullptr, nullptr, &setup, nullptr, 0);
    WORD model;
    std::memcpy(&model, setup.bytes + 1, 2);
    EXPECT_EQ(model, 2);
    // The controller string names the family and the modem.
    auto p = project();
    p->targetSetup.plcSetup[1] = 3;
    char out[64] = {};
    EXPECT_EQ(exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, p.get()),
              std::strlen("SMS GSM-Wavecom") + 1);
    EXPECT_STREQ(out, "SMS GSM-Wavecom");
}

TEST_F(SmsGsm, AFirstSectionWithoutNameIsTheUserDefinedModem) {
    loadWith("[Modem1]\nsend=AT\n[Modem2]\nName=Second\n");
    EXPECT_EQ(modelName(1), "User Defined");
    EXPECT_EQ(modelName(2), "Second");
    auto p = project();
    p->targetSetup.plcSetup[1] = 7;  // no such modem: the default one
    char out[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, p.get());
    EXPECT_STREQ(out, "SMS GSM-User Defined");
}

TEST_F(SmsGsm, TheDataBlockCarriesModemRecordsTextsAndPassword) {
    loadWith(kThreeModems);
    const std::vector<BYTE> b = saved();
    const std::size_t texts = 900 + 3 * 95;
    const std::string expectedTexts = std::string("\0Pump failure\0\0Tank full\0", 25);
    ASSERT_EQ(b.size(), texts + expectedTexts.size() + 8);
    EXPECT_EQ(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24, 5229996);
    EXPECT_EQ(word(b, 4), 3);
    EXPECT_EQ(word(b, 6), texts);
    EXPECT_EQ(word(b, 52), 4);
    EXPECT_EQ(std::memcmp(b.data() + 54, "ab\0\0", 4), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + texts), expectedTexts.size()), expectedTexts);
    // Modem 1's record: its commands at their places and the indication split at "=".
    const BYTE* m1 = b.data() + 900;
    struct Field { std::size_t at, width; const char* value; };
    for (const Field& f : {Field{0, 1, ""}, Field{1, 5, "AT+S"}, Field{6, 5, "AT+D"}, Field{11, 5, "AT+SV"},
                           Field{16, 5, "AT+L"}, Field{21, 5, "+CMTI"}, Field{26, 5, "AT+M"}, Field{31, 5, "ERR"},
                           Field{36, 11, "=1,2"}, Field{47, 5, "AT+N"}, Field{52, 5, "AT+Q"}}) {
        std::string stored(reinterpret_cast<const char*>(m1 + f.at), f.width);
        stored.resize(std::strlen(stored.c_str()));
        EXPECT_EQ(stored, f.value) << "byte " << f.at;
    }
    // A command of six characters is not stored; an "=" at position 6 stores no indication.
    const BYTE* m2 = b.data() + 900 + 95;
    const BYTE* m3 = b.data() + 900 + 2 * 95;
    EXPECT_EQ(m2[0], 1);
    EXPECT_EQ(m3[0], 2);
    for (std::size_t at = 1; at < 95; ++at) {
        EXPECT_EQ(m2[at], 0) << "modem 2 byte " << at;
        EXPECT_EQ(m3[at], 0) << "modem 3 byte " << at;
    }
}

TEST_F(SmsGsm, AStoredBlockGivesBackTargetsSlotsAndCounter) {
    loadWith(kThreeModems);
    std::vector<BYTE> stored = saved();
    ASSERT_FALSE(stored.empty());
    const char interactive[44] = "49\0\0\0" "172\0\0" "123456789012" "39\0\0\0" "333\0\0" "5550001";
    std::memcpy(stored.data() + 8, interactive, 44);
    std::memcpy(stored.data() + 66 + 9 * 44 + 22, "44\0\0\0" "77\0\0\0" "999", 13);  // target 10
    stored[64] = 17;
    for (std::size_t at = 600; at < 856; ++at) stored[at] = static_cast<BYTE>(at);
    // A block of another magic gives back the interactive target only.
    std::vector<BYTE> foreign(60, 0);
    std::memcpy(foreign.data() + 8, interactive, 44);
    auto p = project();
    p->driverDataSize = static_cast<DWORD>(foreign.size());
    p->driverData = blockOf(foreign);
    EXPECT_TRUE(take(*p));
    std::vector<BYTE> b = saved();
    EXPECT_EQ(std::memcmp(b.data() + 8, interactive, 44), 0);
    EXPECT_EQ(b[64], 0);
    EXPECT_EQ(b[600], 0);
    GlobalFree(p->driverData);
    p->driverDataSize = static_cast<DWORD>(stored.size());
    p->driverData = blockOf(stored);
    EXPECT_TRUE(take(*p));
    b = saved();
    EXPECT_EQ(std::memcmp(b.data() + 8, stored.data() + 8, 58), 0);
    EXPECT_EQ(std::memcmp(b.data() + 600, stored.data() + 600, 300), 0);
    EXPECT_EQ(std::memcmp(b.data() + 66, stored.data() + 66, 440), 0);
    GlobalFree(p->driverData);
    // A block the project names but that cannot be opened is reported.
    p->driverDataSize = 60;
    p->driverData = HGLOBAL{0x7FFFFFF0};
    const std::size_t before = boxes.shown().size();
    EXPECT_TRUE(take(*p));
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_EQ(boxes.shown().back().text, "Can't open INI file data");
    p->driverData = 0;
    // A protocol code that names no slot takes nothing.
    EXPECT_FALSE(take(*p, 0x3000));
    EXPECT_FALSE(save(*p, 0x3000));
}

TEST_F(SmsGsm, ACounterAddressOutsideTheRegistersIsReportedAndStoredAsZero) {
    loadWith(kThreeModems);
    std::vector<BYTE> stored = saved();
    stored[64] = 200;
    auto p = project();
    p->driverDataSize = static_cast<DWORD>(stored.size());
    p->driverData = blockOf(stored);
    EXPECT_TRUE(take(*p));
    GlobalFree(p->driverData);
    const std::size_t before = boxes.shown().size();
    const std::vector<BYTE> b = saved();
    EXPECT_EQ(word(b, 64), 0);
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_EQ(boxes.shown().back().caption, "Error");
}

TEST_F(SmsGsm, TooManyTextsOrAMissingIniFileAreReported) {
    std::string many = "[Modem1]\nName=A\n[PredefinedSMS]\n";
    for (int n = 0; n < 400; ++n) many += "SMS" + std::to_string(n) + "=" + std::string(100, 'x') + "\n";
    loadWith(many.c_str());
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "Initialization failed!");
    EXPECT_EQ(boxes.shown().back().caption, "INI file");
    MemberFixture::TearDown();
    ini_.reset();  // the shipped file back, before it is taken away
    ini_ = std::make_unique<testsupport::ProgramFolderFile>("P32MPLC191.ini");
    const std::size_t before = boxes.shown().size();
    driver.LoadDriverByDllCode(kDll);
    ASSERT_TRUE(driver.IsValid());
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpDoSpecialInit")(), FALSE);
    EXPECT_EQ(boxes.shown().size(), before) << "loading alone, as the editor's scan of the folder does, tells nothing";
    {
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup = setupOf(1);
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
        driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
    ASSERT_EQ(boxes.shown().size(), before + 2) << "setting the modem up tells the missing file";
    EXPECT_EQ(boxes.shown()[before].caption, "Error");
    EXPECT_EQ(boxes.shown()[before + 1].text, "Initialization failed!");
    // The model of a project still answers, and a save without modems stores nothing.
    EXPECT_EQ(modelName(1), "User Defined");
    auto p = project();
    EXPECT_FALSE(save(*p));
    const HGLOBAL block = p->driverData;
    EXPECT_EQ(block, HGLOBAL{});
}

TEST_F(SmsGsm, AddressTextsBothWays) {
    loadWith(kThreeModems);
    struct Case { Address address; const char* written; };
    for (const Case& c : {Case{{kWord, 4, 6, 0, 0}, "CH3 START Command"},
                          Case{{kAscii, 1, 8, 0, 0}, "CHM Message Body"},
                          Case{{kWord, 12, 17, 0, 0}, "INTR 17"},
                          Case{{kByte, 13, 0, 0, 0}, "SMSD 0"},
                          Case{{kByte, 17, 1, 0, 0}, "NETR1"},
                          Case{{kWord, 15, 0, 0, 0}, "D0"},
                          Case{{kWord, 11, 9, 0, 0}, "CH10 "},
                          Case{{kWord, 20, 0, 0, 0}, ""}})
        EXPECT_EQ(format(make(c.address), setupOf(1)), c.written);
    struct Parse { const char* text; bool taken; WORD area; WORD offset; };
    for (const Parse& c : {Parse{"CH2 6", true, 3, 6}, Parse{"  ch10 7", true, 11, 7}, Parse{"INTR 17", true, 12, 17},
                           Parse{"D", true, 15, 0}, Parse{"SMSD ", true, 13, 0}, Parse{"NETR", true, 17, 1},
                           Parse{"D0", false, 0, 0}, Parse{"INTR 128", false, 0, 0},
                           Parse{"CH3 START Command", false, 0, 0}, Parse{"CH11 1", false, 0, 0}}) {
        uPLCADR a = make({kWord, 12, 5, 0, 0});
        EXPECT_EQ(parse(c.text, a, setupOf(1)), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(read(a).area, c.area) << c.text;
            EXPECT_EQ(read(a).offset, c.offset) << c.text;
        }
    }
}

TEST_F(SmsGsm, NeutralAddressBothWays) {
    loadWith(kThreeModems);
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(1);
    struct Case { Address address; std::array<BYTE, 3> neutral; BYTE bit; std::array<BYTE, 2> form; };
    for (const Case& c : {Case{{kWord, 12, 17, 0, 0}, {11, 34, 0}, 0, {2, 3}},
                          Case{{kBit, 12, 3, 13, 0}, {11, 7, 0}, 4, {0, 4}},
                          Case{{kByte, 12, 40, 0, 1}, {11, 81, 0}, 0, {1, 3}},
                          Case{{kWord, 2, 300, 0, 0}, {1, 0x58, 2}, 0, {2, 3}},
                          Case{{kByte, 17, 1, 0, 0}, {16, 1, 0}, 0, {1, 3}}}) {
        uPLCADR a = make(c.address);
        std::array<BYTE, 3> neutral{};
        BYTE bit = 0xFF;
        EXPECT_EQ(toPanel(neutral.data(), &a, &setup, &bit, 0, 0), 1u);
        EXPECT_EQ(neutral, c.neutral) << c.address.area << " " << c.address.offset;
        EXPECT_EQ(bit, c.bit);
        uPLCADR back = make({c.address.format, 1, 0, 0, 0});
        std::array<BYTE, 2> form = c.form;
        form[1] = c.bit;
        EXPECT_EQ(fromPanel(&back, neutral.data(), &setup, form.data(), 0, 3), 1u);
        EXPECT_EQ(read(back).area, c.address.area);
        EXPECT_EQ(read(back).offset, c.address.offset);
        EXPECT_EQ(read(back).bit, c.address.bit);
        EXPECT_EQ(read(back).position, c.address.position);
    }
    // A code beyond the areas leaves the address alone; an offset beyond the area is kept within it.
    uPLCADR a = make({kWord, 12, 5, 0, 0});
    std::array<BYTE, 3> bad = {0x7F, 0, 0};
    EXPECT_EQ(fromPanel(&a, bad.data(), &setup, nullptr, 0, 3), 0u);
    EXPECT_EQ(read(a).area, 12);
    std::array<BYTE, 3> far = {0x80 | 11, 0xFF, 0xFF};
    EXPECT_EQ(fromPanel(&a, far.data(), &setup, nullptr, 0, 3), 1u);
    EXPECT_EQ(read(a).offset, 127);
    EXPECT_EQ(a.bytes[0], 1);  // no data form: the node bit
    // The panel's node of the last protocol conversion goes out as bit 7.
    std::array<BYTE, 13> record{};
    std::array<BYTE, 100> context{};
    context[83] = 1;
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
        record.data(), &setup, context.data());
    uPLCADR word = make({kWord, 12, 17, 0, 0});
    std::array<BYTE, 3> neutral{};
    toPanel(neutral.data(), &word, &setup, nullptr, 0, 0);
    EXPECT_EQ(neutral[0], 0x80 | 11);
    context[83] = 0;
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
        record.data(), &setup, context.data());
}

TEST_F(SmsGsm, LocalProtocolRecordKeepsModeTimeoutAndRetriesValid) {
    loadWith(kThreeModems);
    const auto toPanel = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    const auto fromPanel = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    uPLCSETUP setup = setupOf(2);
    const BYTE bytes[] = {0, 0, 0, 5, 1, 30, 20, 30, 1, 0xFF, 0x03, 120, 3};
    std::memcpy(setup.bytes, bytes, sizeof bytes);
    setup.common.model = 2;
    setup.common.nodeId = 1;
    setup.common.flags = kPlcSetupNodeIdSet;
    std::array<BYTE, 13> record{};
    EXPECT_EQ(toPanel(record.data(), &setup, nullptr), 1u);
    EXPECT_EQ(record, (std::array<BYTE, 13>{5, 1, 30, 20, 30, 1, 0xFF, 0x03, 120, 3, 2, 1, 0x80}));
    uPLCSETUP back{};
    EXPECT_EQ(fromPanel(record.data(), &back, nullptr), 1u);
    EXPECT_EQ(std::memcmp(back.bytes + 3, setup.bytes + 3, 10), 0);
    EXPECT_EQ(back.bytes[1], 2);
    // A mode outside 0..1 becomes Interactive, a time-out or retries of 0 become 1, both ways.
    setup.bytes[4] = 7;
    setup.bytes[11] = setup.bytes[12] = 0;
    toPanel(record.data(), &setup, nullptr);
    EXPECT_EQ(record[1], 0);
    EXPECT_EQ(record[8], 1);
    EXPECT_EQ(record[9], 1);
    record[1] = 2;
    record[8] = record[9] = 0;
    fromPanel(record.data(), &back, nullptr);
    EXPECT_EQ(back.bytes[4], 0);
    EXPECT_EQ(back.bytes[11], 1);
    EXPECT_EQ(back.bytes[12], 1);
}

TEST_F(SmsGsm, AModemChangeStartsTheSmsSettingsAfresh) {
    loadWith(kThreeModems);
    uPLCSETUP setup{};
    std::memset(setup.bytes, 0x55, sizeof setup.bytes);
    setup.common.model = 3;
    setup.common.nodeList = 0;
    setup.common.nodeCount = 0;
    exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults")(nullptr, nullptr, &setup, nullptr, 3);
    const BYTE expected[] = {0, 0, 1, 2, 2, 0};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(setup.bytes[3 + i], expected[i]) << "byte " << 3 + i;
    EXPECT_EQ(setup.bytes[9], 0x55);  // the alarm list offset adjust stays
    EXPECT_EQ(setup.bytes[10], 0x55);
    EXPECT_EQ(setup.bytes[11], 6);
    EXPECT_EQ(setup.bytes[12], 1);
}

using plctest::g_page;
using plctest::ReferencePage;
constexpr BYTE kNumericField = 0, kAsciiField = 2;

TEST_F(SmsGsm, CommandHeaderFieldsArePickedByNameUnderTheCommandFieldRule) {
    loadWith(kThreeModems);
    struct Case {
        BYTE displayType;
        Address start;
        std::vector<std::string> fields;
        std::vector<std::string> formats;
        WORD offset, format;
    };
    const std::vector<std::string> textFields = {
        "Service Center: Inter. Country Code", "Service Center: GSM network", "Service Center Number",
        "Telephone Target: Inter. Country Code", "Telephone Target: GSM network", "Telephone Target Number",
        "Message Body"};
    for (const Case& c : {Case{kAsciiField, {kAscii, 5, 6, 0, 0}, textFields, {"ASCII"}, 0, kAscii},
                          Case{kAsciiField, {kAscii, 5, 8, 0, 0}, textFields, {"ASCII"}, 8, kAscii},
                          Case{kNumericField, {kDword, 5, 2, 0, 0}, {"START Command", "FUNCTION"},
                               {"WORD(Bin)", "WORD INV (Bin)"}, 6, kWord},
                          Case{kNumericField, {kWordInv, 5, 7, 0, 0}, {"START Command", "FUNCTION"},
                               {"WORD(Bin)", "WORD INV (Bin)"}, 7, kWordInv}}) {
        ReferencePage page(driver.GetHandle(), make(c.start), setupOf(1), 0, c.displayType);
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        EXPECT_TRUE(pilot.isVisible(405));
        EXPECT_FALSE(pilot.isVisible(404));
        EXPECT_FALSE(pilot.isVisible(407));
        EXPECT_EQ(pilot.items(405), c.fields);
        EXPECT_EQ(pilot.items(402), c.formats);
        EXPECT_EQ(read(page.field->address).offset, c.offset);
        EXPECT_EQ(read(page.field->address).format, c.format);
    }
    ReferencePage page(driver.GetHandle(), make({kWord, 4, 6, 0, 0}), setupOf(1), 0, kNumericField);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(407), "CH3 START Command");
    ASSERT_TRUE(pilot.chooseText(405, "FUNCTION"));
    EXPECT_EQ(read(page.field->address).offset, 7);
    EXPECT_EQ(pilot.text(407), "CH3 FUNCTION word");
    plctest::picture(g_page, "P32MPLC191-FIELDREFPPG.png");
}

TEST_F(SmsGsm, RegistersShowTheirNumberAndSingleCellsNeither) {
    loadWith(kThreeModems);
    {
        ReferencePage page(driver.GetHandle(), make({kWord, 12, 17, 0, 0}), setupOf(1));
        auto pilot = page.pilot();
        EXPECT_TRUE(pilot.isVisible(404));
        EXPECT_FALSE(pilot.isVisible(405));
        EXPECT_EQ(pilot.text(404), "17");
        ASSERT_TRUE(pilot.chooseText(402, "BIT"));
        EXPECT_TRUE(pilot.isVisible(428));
        EXPECT_EQ(pilot.items(428).size(), 16u);
        EXPECT_EQ(pilot.items(428).back(), "15");
    }
    ReferencePage page(driver.GetHandle(), make({kByte, 13, 0, 0, 0}), setupOf(1));
    auto pilot = page.pilot();
    for (const int id : {404, 405, 414, 417}) EXPECT_FALSE(pilot.isVisible(id)) << id;
    EXPECT_EQ(pilot.text(407), "SMSD 0");
}

TEST_F(SmsGsm, AreasOfferedFollowModeAndUsage) {
    loadWith(kThreeModems);
    const auto areas = [&](BYTE mode, DWORD kindFlags) {
        uPLCSETUP setup = setupOf(1);
        setup.bytes[4] = mode;
        ReferencePage page(driver.GetHandle(), make({kWord, 12, 0, 0, 0}), setup, kindFlags, kNumericField);
        return page.pilot().items(403);
    };
    const std::vector<std::string> interactive = areas(0, 0);
    ASSERT_FALSE(interactive.empty());
    EXPECT_EQ(interactive.front(), "Command Header - Manual");
    EXPECT_EQ(std::count(interactive.begin(), interactive.end(), "Erase SMS queue"), 0);
    EXPECT_EQ(std::count(interactive.begin(), interactive.end(), "Network registration"), 1);
    const std::vector<std::string> alarm = areas(1, 0);
    EXPECT_EQ(std::count(alarm.begin(), alarm.end(), "Command Header - Manual"), 0);
    EXPECT_EQ(alarm.size() + 1, interactive.size());
    // Fields that may use reserved areas get the erase command too.
    const std::vector<std::string> reserved = areas(0, 1u << 28);
    EXPECT_EQ(std::count(reserved.begin(), reserved.end(), "Erase SMS queue"), 1);
}

// --- the setup dialog and its Reference window ---------------------------------

constexpr int kMode = 534, kTargetSpin = 416, kTargetLabel = 556, kAlarmBlock = 546, kStatusBlock = 558;
constexpr int kCentreCountry = 525, kTargetNumber = 542, kStatusWords = 560, kStatusSpin = 419;
constexpr int kOffsetAdjust = 561, kTimeout = 522, kRetries = 523, kCounter = 524, kFreeQueue = 554;
constexpr int kFreeQueueButton = 559, kLoHi = 548, kMemory = 520;
constexpr int kReferenceOk = 23251;

// A project root in a global block with SMS GSM as first protocol and, on
// request, a second protocol.
class Project {
public:
    Project() {
        handle = GlobalAlloc(GHND, sizeof(sPROJECT));
        bytes = static_cast<BYTE*>(GlobalLock(handle));
        root()->targetSetup.protocolNumber = 209;
    }
    ~Project() {
        for (const HGLOBAL block : owned) GlobalFree(block);
        GlobalFree(handle);
    }
    sPROJECT* root() { return reinterpret_cast<sPROJECT*>(bytes); }
    uPLCSETUP& firstSetup() { return *reinterpret_cast<uPLCSETUP*>(root()->targetSetup.plcSetup); }
    void addSecondProtocol(WORD protocol, const uPLCSETUP& setup, bool active = true) {
        owned.push_back(GlobalAlloc(GHND, 80));
        auto* r = static_cast<BYTE*>(GlobalLock(owned.back()));
        r[11] = active ? 1 : 0;
        std::memcpy(r + 12, &protocol, 2);
        std::memcpy(r + 16, &setup, sizeof setup);
        root()->secondProtocol = owned.back();
    }
    HGLOBAL handle = 0;
    BYTE* bytes = nullptr;

private:
    std::vector<HGLOBAL> owned;
};

std::function<void(HWND)> g_onReference;
void CALLBACK lookForReference(HWND, UINT, UINT_PTR id, DWORD) {
    HWND window = FindWindow("DatalogicWndClass", nullptr);
    if (window == nullptr || GetDlgItem(window, kReferenceOk) == nullptr || !g_onReference) return;
    KillTimer(nullptr, id);
    auto act = std::move(g_onReference);
    g_onReference = nullptr;
    act(window);
}

class SmsSetup : public SmsGsm {
protected:
    void SetUp() override {
        loadWith(kThreeModems);
        uPLCSETUP setup{};
        auto target = std::make_unique<sTARGSETUP>();
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        project.firstSetup() = setup;
    }
    void TearDown() override {
        g_onReference = nullptr;
        win32::clearDialogScripts();
        SmsGsm::TearDown();
    }
    bool runSetup(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 1, &project.root()->targetSetup, &project.firstSetup(), nullptr,
                            static_cast<int>(project.handle), 0);
    }
    static void openReference(win32::DialogPilot& pilot, int button, std::function<void(HWND)> act) {
        g_onReference = std::move(act);
        SetTimer(nullptr, 0, 10, lookForReference);
        pilot.press(button);
    }
    static void press(HWND window, int id) {
        SendMessage(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    static void spin(win32::DialogPilot& pilot, int id, bool up) {
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(GetDlgItem(pilot.dialog(), id)), up ? 0 : 1);
    }
    static void leave(win32::DialogPilot& pilot, int id) {
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(pilot.dialog(), id)));
    }
    Project project;
};

TEST_F(SmsSetup, AlarmModeNeedsASecondProtocol) {
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "SMS GSM - Controller Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"Falcom A2D", "Siemens MC35 with a", "Wavecom"}));
        EXPECT_EQ(pilot.items(kMode), (std::vector<std::string>{"Interactive", "Alarm"}));
        EXPECT_FALSE(pilot.isEnabled(kAlarmBlock));
        ASSERT_TRUE(pilot.chooseText(kMode, "Alarm"));
        EXPECT_EQ(pilot.text(kMode), "Interactive");
        EXPECT_FALSE(pilot.isVisible(kTargetSpin));
        pilot.press(IDOK);
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Warning");
    EXPECT_EQ(project.firstSetup().bytes[4], 0);
}

TEST_F(SmsSetup, NumbersAreKeptInRangeAndSpinsWrap) {
    uPLCSETUP other{};
    other.common.model = 1;
    project.addSecondProtocol(30, other);
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        ASSERT_TRUE(pilot.chooseText(kMode, "Alarm"));
        EXPECT_TRUE(pilot.isEnabled(kAlarmBlock));
        EXPECT_TRUE(pilot.isVisible(kTargetSpin));
        EXPECT_EQ(pilot.text(kTargetLabel), "CH 1");
        spin(pilot, kTargetSpin, false);
        EXPECT_EQ(pilot.text(kTargetLabel), "CH 10");
        spin(pilot, kTargetSpin, true);
        EXPECT_EQ(pilot.text(kTargetLabel), "CH 1");
        // The status block steps by two and wraps; a typed odd number stays.
        pilot.setText(kStatusWords, "30");
        spin(pilot, kStatusSpin, true);
        EXPECT_EQ(pilot.text(kStatusWords), "2");
        pilot.setText(kStatusWords, "7");
        leave(pilot, kStatusWords);
        EXPECT_FALSE(pilot.isEnabled(kFreeQueueButton));
        pilot.check(kFreeQueue, true);
        EXPECT_TRUE(pilot.isEnabled(kFreeQueueButton));
        pilot.setText(kOffsetAdjust, "2000");
        pilot.setText(kTimeout, "0");
        pilot.setText(kRetries, "5");
        pilot.setText(kCounter, "200");  // kept within the 128 registers
        pilot.check(kLoHi, true);
        ASSERT_TRUE(pilot.chooseText(kMemory, "DoubleWord"));
        pilot.press(IDOK);
    }));
    const uPLCSETUP& s = project.firstSetup();
    EXPECT_EQ(s.bytes[4], 1);
    EXPECT_EQ(s.bytes[7], 7);
    EXPECT_EQ(s.bytes[8], 1);
    EXPECT_EQ(s.bytes[9] | s.bytes[10] << 8, 1023);
    EXPECT_EQ(s.bytes[11], 1);
    EXPECT_EQ(s.bytes[12], 3);
    EXPECT_EQ(s.bytes[3], 1 | 2 << 1);
    EXPECT_TRUE(s.common.flags & kPlcSetupNodeIdSet);
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kOffsetAdjust), "1023");
        EXPECT_EQ(pilot.text(kCounter), "127");
        pilot.setText(kCounter, "1x");  // not digits: the counter stays
        leave(pilot, kCounter);
        EXPECT_EQ(pilot.text(kCounter), "1x");
        pilot.setText(kOffsetAdjust, "300");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(project.firstSetup().bytes[9] | project.firstSetup().bytes[10] << 8, 300);
    EXPECT_EQ(word(saved(), 64), 127);
}

TEST_F(SmsSetup, TargetsOfTheDialogAreTakenOnOkOnlyAndGoIntoTheBlock) {
    EXPECT_FALSE(runSetup([&](win32::DialogPilot& pilot) {
        pilot.setText(kCentreCountry, "49");
        pilot.setText(kTargetNumber, "5550001");
        pilot.press(IDCANCEL);
    }));
    EXPECT_EQ(saved()[8], 0) << "Cancel drops the copy";
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        pilot.setText(kCentreCountry, "49");
        leave(pilot, kCentreCountry);
        pilot.setText(kCentreCountry, "4a");  // not all digits: the stored text stays
        pilot.setText(kTargetNumber, "5550001");
        pilot.press(IDOK);
    }));
    const std::vector<BYTE> b = saved();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 8), 2), "49");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 8 + 32), 7), "5550001");
}

TEST_F(SmsSetup, TheReferenceWindowHostsTheOtherControllersPageAndFillsTheSlot) {
    uPLCSETUP other{};
    other.common.model = 1;
    project.addSecondProtocol(30, other);  // the 3964R plug-in, file 014
    project.firstSetup().bytes[4] = 1;
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC191-500.png").string()));
        openReference(pilot, kStatusBlock, [&](HWND window) {
            char title[32] = {};
            GetWindowText(window, title, sizeof title);
            EXPECT_STREQ(title, "Reference");
            EXPECT_TRUE(win32::renderWindowToPng(window, (testsupport::dialogPictureFolder() / "P32MPLC191-Reference.png").string()));
            press(window, kReferenceOk);
        });
        pilot.press(IDOK);
    }));
    const std::vector<BYTE> b = saved();
    const BYTE* slot = b.data() + 600 + 3 * 64;
    EXPECT_NE(slot[3], 0) << "the 3964R page left an area in its address";
    MECPlcDriver destination;
    ASSERT_TRUE(destination.LoadDriverByDllCode(14));
    uPLCADR address{};
    std::memcpy(address.bytes, slot, 22);
    BYTE panel[15] = {};
    BYTE bit = 0;
    auto convert = reinterpret_cast<decltype(&ExpConvertAddressProject2PLC)>(
        GetProcAddress(destination.GetHandle(), "ExpConvertAddressProject2PLC"));
    convert(panel, &address, &other, &bit, 0, 1);
    EXPECT_EQ(std::vector<BYTE>(slot + 32, slot + 47), std::vector<BYTE>(panel, panel + 15));
    EXPECT_EQ(slot[47], bit);
    for (const std::size_t s : {0, 1, 2})
        for (std::size_t at = 0; at < 64; ++at) EXPECT_EQ(b[600 + s * 64 + at], 0) << "slot " << s;
}

TEST_F(SmsSetup, WithoutTheOtherPluginTheWindowShowsNoPageAndOkLeavesTheSlot) {
    uPLCSETUP other{};
    other.common.model = 1;
    project.addSecondProtocol(11, other);  // driver 001, not installed
    project.firstSetup().bytes[4] = 1;
    bool shown = false;
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        openReference(pilot, kAlarmBlock, [&](HWND window) {
            shown = true;
            EXPECT_NE(GetDlgItem(window, kReferenceOk), nullptr);
            press(window, kReferenceOk);
        });
        pilot.press(IDOK);
    }));
    EXPECT_TRUE(shown);
    const std::vector<BYTE> b = saved();
    for (std::size_t at = 600; at < 900; ++at) EXPECT_EQ(b[at], 0) << "byte " << at;
}

TEST_F(SmsGsm, BlockAddressesTakeTheAreasDefaultOrSecondFormat) {
    loadWith(kThreeModems);
    const auto valid = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
    const HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
    field->fieldClass = 2;
    _tagDEFIELD context{};
    context.version = kDeFieldVersion;
    context.field = block;
    context.nodeSetup = setupOf(1);
    struct Case { WORD area; WORD format; DWORD kindFlags; BOOL expected; };
    for (const Case& c : {Case{12, kWord, 1u << 22, TRUE}, Case{12, kWordInv, 1u << 22, TRUE},
                          Case{12, kByte, 1u << 22, FALSE}, Case{12, kByte, 0, TRUE},
                          Case{13, kByte, 1u << 22, TRUE}, Case{17, kByte, 1u << 22, FALSE},
                          Case{17, kByte, 0, TRUE}, Case{16, kWord, 0, FALSE}, Case{16, kWord, 1u << 28, TRUE}}) {
        context.kindFlags = c.kindFlags;
        uPLCADR address = make({c.format, c.area, c.area == 17 ? WORD{1} : WORD{0}, 0, 0});
        EXPECT_EQ(valid(&context, &address, c.format), c.expected) << c.area << "/" << c.format << " " << c.kindFlags;
    }
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace

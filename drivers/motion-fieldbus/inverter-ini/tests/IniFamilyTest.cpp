// The INI-driven inverter plug-ins through the driver manager: their tables
// come from an INI file each test writes into the program folder in place of
// the shipped one.
#include <gtest/gtest.h>

#include "sTARGSETUP.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "plcframework/PlcExports.h"
#include "testsupport/ProgramFolderFile.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;
using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// These numbers are stored as they are in the address bytes, so they must match the driver's own
// format numbers.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kCounter };

// Two models: the first with commands, parameters and a freeform parameter,
// the second with a command the first lacks. The lines marked "skipped" are
// refused while the rest loads.
constexpr const char* kTwoModels = R"([ProtocolParameters1]
ModelString=SJ100
ParameterBase=20480
[CommandInfo1]
Run=3,0,1,0
Status=5,0,0,1
Name=9,0,1,9
TooHigh=80,0,1,6
Negative=-1,0,1,6
Empty=
[ParameterInfo1]
Frequency=5,5,1,3,0x1234,0
Flag=6,6,1,1,0x10,102
Letter=7,7,1,255,0,0
Free=-20,0,1,6,0,0
Below=-101,0,1,6,0,0
Far=1900,0,1,6,0,0
Blank=
[ProtocolParameters2]
ModelString=L100
[CommandInfo2]
Stop=3,0,1,0
Extra=60,0,1,6
)";

// One address of the inverters' member.
struct Inverter {
    // The cases below fill these by position, so the order counts: {kWord, 80, 0, 0, 0, 0, 4096}
    // puts 4096 into registerWord, and moving a field would quietly change the meaning of every
    // table.
    WORD format = 0;
    WORD area = 0;
    WORD offset = 0;
    WORD bit = 0;
    BYTE position = 0;
    WORD realAddress = 0;
    WORD registerWord = 0;
};

// Lays the fields out as the driver expects: format at byte 1, area at 3, offset at 5, bit at 7,
// position at 9, real address at 10, register word at 12. Byte 0 stays zero. The words start at
// odd places, hence memcpy rather than a cast.
uPLCADR addressOf(const Inverter& i) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &i.format, 2);
    std::memcpy(a.bytes + 3, &i.area, 2);
    std::memcpy(a.bytes + 5, &i.offset, 2);
    std::memcpy(a.bytes + 7, &i.bit, 2);
    a.bytes[9] = i.position;
    std::memcpy(a.bytes + 10, &i.realAddress, 2);
    std::memcpy(a.bytes + 12, &i.registerWord, 2);
    return a;
}

// The reverse of addressOf. Byte 0, where the driver puts the node, is not taken over; tests that
// care look at it directly.
Inverter IniFamilyRead(const uPLCADR& a) {
    Inverter i;
    std::memcpy(&i.format, a.bytes + 1, 2);
    std::memcpy(&i.area, a.bytes + 3, 2);
    std::memcpy(&i.offset, a.bytes + 5, 2);
    std::memcpy(&i.bit, a.bytes + 7, 2);
    i.position = a.bytes[9];
    std::memcpy(&i.realAddress, a.bytes + 10, 2);
    std::memcpy(&i.registerWord, a.bytes + 12, 2);
    return i;
}

// Copies the two bytes because panel records hold words at odd places, where a direct read would
// be misaligned.
WORD wordAt(const BYTE* at) {
    WORD w;
    std::memcpy(&w, at, 2);
    return w;
}

// The plug-ins' INI files of the program folder: the shipped ones are taken
// away while a test runs, which writes its own there, and come back after.
class IniFolder {
public:
    void write(const std::string& name, const std::string& body) const { file(name).write(body); }
    void remove(const std::string& name) const { std::remove(file(name).path().c_str()); }

private:
    // Any name other than the first two falls through to the third file, so a test for a further
    // plug-in needs its own line here.
    const testsupport::ProgramFolderFile& file(const std::string& name) const {
        if (name == "P32MPLC147.ini") return p147_;
        if (name == "P32MPLC158.ini") return p158_;
        return p140_;
    }
    testsupport::ProgramFolderFile p147_{"P32MPLC147.ini"}, p158_{"P32MPLC158.ini"}, p140_{"P32MPLC140.ini"};
};

class IniMember : public plctest::MemberFixture {
protected:
    void SetUp() override {
        // Message boxes are recorded and answered with OK instead of being shown, so a test does
        // not wait for a user and can count them afterwards.
        previousPresenter = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& r) {
            messages.push_back(r);
            return IDOK;
        });
    }
    void TearDown() override {
        // The base class is taken down while the recorder is still in place, so a message raised
        // meanwhile does not reach the screen.
        plctest::MemberFixture::TearDown();
        win32::setMessageBoxPresenter(previousPresenter);
    }
    // The file must be written before the load, since the plug-in may read it as soon as it is
    // asked for its description.
    void loadWith(unsigned short dll, const std::string& body) {
        folder.write("P32MPLC" + std::to_string(dll) + ".ini", body);
        load(dll);
    }
    // Asks twice: without buffers the export returns the model count in the low word and the text
    // size in the high word, then it fills buffers of that size.
    std::vector<std::string> modelNames() {
        auto names = exportOf<decltype(&ExpGetModelIDandNameArrays)>("ExpGetModelIDandNameArrays");
        const LONG size = names(nullptr, nullptr, nullptr);
        const int count = size & 0xFFFF;
        std::vector<int> ids(static_cast<std::size_t>(count) + 1);
        std::vector<char> text(static_cast<std::size_t>(size >> 16) + 1);
        names(nullptr, ids.data(), text.data());
        std::vector<std::string> out;
        // The names lie one after another, each with its terminator, so the walk advances by the
        // last name's length plus 1.
        for (const char* at = text.data(); out.size() < static_cast<std::size_t>(count); at += out.back().size() + 1)
            out.emplace_back(at);
        return out;
    }
    // The node number counts only together with the flag that says it is set.
    static uPLCSETUP nodeSetup(WORD model, WORD node) {
        uPLCSETUP setup = setupOf(model);
        setup.common.nodeId = node;
        setup.common.flags = kPlcSetupNodeIdSet;
        return setup;
    }
    // Whether a field of the display type and class may use the address's format there.
    bool formatAllowed(WORD model, WORD displayType, Inverter i, WORD fieldClass = 2, DWORD kindFlags = 0) {
        auto valid = exportOf<decltype(&ExpIsValidAddressAndDataFormat)>("ExpIsValidAddressAndDataFormat");
        // GHND gives zeroed, movable memory. The context takes the handle, not the pointer, so the
        // block stays allocated until the export has returned.
        HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
        field->fieldClass = fieldClass;
        field->display.displayType = static_cast<BYTE>(displayType);
        _tagDEFIELD context{};
        context.version = kDeFieldVersion;
        context.field = block;
        context.nodeSetup = setupOf(model);
        context.kindFlags = kindFlags;
        uPLCADR address = addressOf(i);
        const bool allowed = valid(&context, &address, i.format) != FALSE;
        GlobalUnlock(block);
        GlobalFree(block);
        return allowed;
    }

    IniFolder folder;
    std::vector<win32::MessageBoxRequest> messages;
    win32::MessageBoxPresenter previousPresenter;
};

// The panel driver's version is stored as the byte 0x40, the 64 in the version text, and reaches
// the target setup with its nibbles exchanged.
TEST_F(IniMember, NamesItselfAndCarriesItsPanelDriver) {
    loadWith(147, kTwoModels);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 165u);
    EXPECT_EQ(text(1), "165.165.64");
    EXPECT_EQ(text(2), "Hitachi L/SJ100");
    EXPECT_EQ(text(3), "5.04");
    EXPECT_EQ(text(4), "");
    EXPECT_EQ(text(5), "5.01");
    expectPanelDriver(0xC0, 165, 0x40, "Hitachi L/SJ100 4.00");
    sTARGSETUP target{};
    auto defaults = exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults");
    // The target is read back as raw bytes; the type number 165 is expected both as a word at 15
    // and as a single byte at 81.
    ASSERT_TRUE(defaults(&target, nullptr, nullptr, nullptr, 2));
    const auto* bytes = reinterpret_cast<const BYTE*>(&target);
    EXPECT_EQ(wordAt(bytes + 15), 165);
    EXPECT_EQ(bytes[81], 165);
    EXPECT_EQ(bytes[82], 0x04);  // 64 with its nibbles exchanged
}

// The model word of the project's controller setup.
WORD projectModel(const sPROJECT& project) { return wordAt(project.targetSetup.plcSetup + 1); }
void setProjectModel(sPROJECT& project, WORD model) { std::memcpy(project.targetSetup.plcSetup + 1, &model, 2); }

TEST_F(IniMember, ModelsComeFromTheFileWithTheirTexts) {
    loadWith(147, kTwoModels);
    // This member adds a full stop to each name taken from the file, so "SJ100" is listed as
    // "SJ100.".
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"SJ100.", "L100."}));
    sPROJECT project{};
    char controller[128] = {};
    auto toPanel = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project");
    setProjectModel(project, 1);
    // The returned length includes the terminator.
    EXPECT_EQ(toPanel(controller, &project), std::strlen("HIT-L-SJ-SJ100.") + 1);
    EXPECT_STREQ(controller, "HIT-L-SJ-SJ100.");
    setProjectModel(project, 7);  // no such model: the first one's text
    toPanel(controller, &project);
    EXPECT_STREQ(controller, "HIT-L-SJ-SJ100.");
    fromPanel("HIT-L-SJ-L100.", &project);
    EXPECT_EQ(projectModel(project), 2);
    // A text that names no model of the file leads to model 1 as well, just as an unknown model
    // number does on the way out.
    fromPanel("HIT-L-SJ-OTHER", &project);
    EXPECT_EQ(projectModel(project), 1);
}

// Only sections 1 and 3 exist. Model 1 has no name and gets the member's default text, which
// carries no added full stop; model 3 is not reached because reading ends at the missing model 2.
TEST_F(IniMember, FirstModelWithoutNameIsTheDefaultTextAndLoadingStopsAtAGap) {
    loadWith(147, "[CommandInfo1]\nRun=3,0,1,0\n[ProtocolParameters3]\nModelString=SJ100\n");
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"L100"}));
    // The command of the nameless model has loaded too: its text shows real address 0 followed by
    // a full stop.
    EXPECT_EQ(format(addressOf({kWord, 3}), setupOf(1)), "INT0.");
}

// A case with written false also expects an empty text, not an untouched buffer.
struct TextCase {
    WORD model;
    Inverter address;
    bool written;
    const char* text;
};

// Covers how each kind of entry is written: the panel memory by its offset, a parameter by its
// name, a command by its real address, a freeform entry by its register after the full stop.
TEST_F(IniMember, AddressTextsNameTheEntry) {
    loadWith(147, kTwoModels);
    auto write = exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag");
    // Bits are stored from 1 but written from 0, so stored bit 3 appears as ".02". Entry 108 is
    // the first past the table, since the highest parameter number 7 gives 107.
    const TextCase cases[] = {
        {1, {kByte, 96, 12}, true, "INT12"},
        {1, {kBit, 96, 12, 3}, true, "INT12.02"},
        {1, {kByte, 96, 511}, true, "INT511"},
        {1, {kWord, 96, 4}, true, "INT4"},
        {1, {kWord, 105, 0}, true, "Frequency"},        // a parameter keeps its name's case
        {1, {kBit, 106, 0, 3}, true, "Flag"},
        {1, {kWord, 3, 0, 0, 0, 17}, true, "INT17."},   // a command: its real-address word
        {1, {kWord, 80, 0, 0, 0, 0, 4096}, true, "INT0.4096"},
        {1, {kAscii, 9, 12}, true, "INT0.12"},          // a string command has offsets
        {2, {kWord, 60}, true, "INT0."},
        {1, {kWord, 60}, false, ""},                    // model 1 has no entry 60
        {1, {kWord, 108}, false, ""},                   // beyond the entry count
        {3, {kByte, 96, 12}, false, ""},                // no third model
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        // The question mark shows whether the export cleared the buffer when it refuses an
        // address.
        char out[256] = {'?'};
        EXPECT_EQ(write(out, &setup, &address) != FALSE, c.written) << c.text;
        EXPECT_STREQ(out, c.text);
    }
}

// This member cannot turn text into an address. Even texts it writes itself are refused, and the
// address must keep every byte.
TEST_F(IniMember, NoTextIsReadBack) {
    loadWith(147, kTwoModels);
    for (const char* text : {"INT12", "int12.02", "Frequency", "Run", ""}) {
        uPLCADR address = addressOf({kByte, 96, 1});
        const uPLCADR before = address;
        EXPECT_FALSE(parse(text, address, setupOf(1))) << text;
        EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << text;
    }
}

// The expected record, apart from the node. The bit travels beside the record in a byte of its
// own.
struct PanelCase {
    const char* name;
    Inverter address;
    WORD area;
    WORD offset;
    WORD realAddress;
    BYTE type;
    BYTE bit;
};

// The 8-byte record holds the node at 0, the area at 1, the offset at 3, the real address at 5 and
// the type byte at 7.
TEST_F(IniMember, AddressesGoToThePanelRecord) {
    loadWith(147, kTwoModels);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 8u);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    // Areas follow from the registers: Frequency has area code 105, so 0x6063 - 105 = 0x5FFA; Flag
    // with 106 gives 0x5FF9; the freeform register 0x1000 gives 0x5FFF - 0x1000 = 0x4FFF. In the
    // type byte 0x20 marks the panel memory, 0x80 a command, 0x40 any format and 0x10 freeform.
    const PanelCase cases[] = {
        {"panel memory", {kWord, 96, 12}, 1, 12, 0, 0x25, 0},
        {"panel memory bit", {kBit, 96, 12, 3}, 1, 12, 0, 0x25, 2},
        {"command", {kWord, 3, 0, 0, 0, 9}, 3, 0, 9, 0x86, 0},
        {"parameter", {kWord, 105, 0, 0, 0, 0x1234}, 0x5FFA, 0, 0x1234, 0x03, 0},
        {"bit of a boolean", {kBit, 106, 0, 3, 0, 0x10}, 0x5FF9, 0, 0x10, 0x01, 2},
        {"any-format parameter", {kByte, 107}, 0x5FF8, 0, 0, 0x42, 0},
        {"freeform", {kWord, 80, 0, 0, 0, 0, 0x1000}, 0x4FFF, 0, 0, 0x16, 0},
        {"string offset", {kAscii, 9, 7}, 9, 7, 0, 0x89, 0},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = nodeSetup(1, 5);
        uPLCADR address = addressOf(c.address);
        std::array<BYTE, 8> panel{};
        // A value that no case expects, so a bit byte left unwritten would be noticed.
        BYTE bit = 0xEE;
        ASSERT_EQ(toPanel(panel.data(), &address, &setup, &bit, 0, 0), 1u) << c.name;
        EXPECT_EQ(panel[0], 5) << c.name;
        EXPECT_EQ(wordAt(&panel[1]), c.area) << c.name;
        EXPECT_EQ(wordAt(&panel[3]), c.offset) << c.name;
        EXPECT_EQ(wordAt(&panel[5]), c.realAddress) << c.name;
        EXPECT_EQ(panel[7], c.type) << c.name;
        // The panel counts bits from 0, the address from 1, so bit 3 is sent as 2.
        EXPECT_EQ(bit, c.bit) << c.name;
    }
}

// Sends addresses to the panel record and back. The area must return as the project's code (0x5FFA
// as 105), while the register word comes back holding the panel's own area code.
TEST_F(IniMember, PanelRecordsComeBackToTheirEntry) {
    loadWith(147, kTwoModels);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const BYTE bitForm[2] = {0x00, 2};  // BIT class, bit index 2
    const BYTE wordForm[2] = {0x02, 0};
    const struct {
        const char* name;
        Inverter address;
        const BYTE* form;
        Inverter back;
        BYTE node;
    } cases[] = {
        {"panel memory, no form", {kWord, 96, 12}, nullptr, {kWord, 96, 12, 0, 0, 0, 1}, 5},
        {"panel memory bit", {kBit, 96, 12, 3}, bitForm, {kBit, 96, 12, 3, 0, 0, 1}, 255},
        {"parameter", {kWord, 105, 0, 0, 0, 0x1234}, wordForm, {kWord, 105, 0, 0, 0, 0x1234, 0x5FFA}, 255},
        {"command", {kWord, 3, 0, 0, 0, 9}, nullptr, {kWord, 3, 0, 0, 0, 9, 3}, 5},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = nodeSetup(1, 5);
        uPLCADR address = addressOf(c.address);
        std::array<BYTE, 8> panel{};
        BYTE bit = 0;
        toPanel(panel.data(), &address, &setup, &bit, 0, 0);
        // Only the format is carried over, so each other field checked below must come from the
        // record or the form.
        uPLCADR back = addressOf({c.address.format});
        ASSERT_EQ(fromPanel(&back, panel.data(), &setup, const_cast<BYTE*>(c.form), 0, 8), 1u) << c.name;
        const Inverter got = IniFamilyRead(back);
        EXPECT_EQ(got.area, c.back.area) << c.name;
        EXPECT_EQ(got.offset, c.back.offset) << c.name;
        EXPECT_EQ(got.bit, c.back.bit) << c.name;
        EXPECT_EQ(got.realAddress, c.back.realAddress) << c.name;
        EXPECT_EQ(got.registerWord, c.back.registerWord) << c.name;
        // With a form the node byte comes back as 255, without one as the record's node 5; the
        // node key is 5 in both cases.
        EXPECT_EQ(back.bytes[0], c.node) << c.name;
        EXPECT_EQ(back.record.nodeKey, 5) << c.name;
    }
}

// Field class 2 is a field and 3 a tag. A field needs the type's exact format, so a short is
// refused as a byte, while a tag may read any width that fits into its two bytes.
TEST_F(IniMember, FormatsFollowTheEntryType) {
    loadWith(147, kTwoModels);
    const struct {
        const char* name;
        WORD displayType;
        Inverter address;
        WORD fieldClass;
        bool allowed;
    } cases[] = {
        {"short parameter as word", 0, {kWord, 105}, 2, true},
        {"short parameter as byte", 0, {kByte, 105}, 2, false},
        {"short parameter tag as byte", 0, {kByte, 105}, 3, true},
        {"short parameter tag as dword", 0, {kDword, 105}, 3, false},
        {"short parameter as text", 2, {kAscii, 105}, 2, false},
        {"any-format char as text", 2, {kAscii, 107}, 2, true},
        {"any-format char as byte", 0, {kByte, 107}, 2, true},
        {"string command as text", 2, {kAscii, 9}, 2, true},
        {"string command as a number", 0, {kAscii, 9}, 2, false},
        {"panel memory as text", 2, {kAscii, 96}, 2, true},
        {"panel memory text field as byte", 2, {kByte, 96}, 2, false},
        {"panel memory as dword", 0, {kDword, 96}, 2, true},
        {"boolean as bit", 0, {kBit, 106}, 2, true},
        {"absent entry", 0, {kWord, 60}, 2, false},
    };
    for (const auto& c : cases) EXPECT_EQ(formatAllowed(1, c.displayType, c.address, c.fieldClass), c.allowed) << c.name;
    // The checks move from model 1 to model 2 and back. The driver's format table answers for one
    // model at a time, so a table left over from the other model would show here.
    EXPECT_TRUE(formatAllowed(2, 0, {kWord, 60})) << "the second model has entry 60";
    EXPECT_FALSE(formatAllowed(2, 0, {kWord, 105})) << "the second model has no parameters";
    EXPECT_TRUE(formatAllowed(1, 0, {kWord, 105})) << "the first model's tables again";
}

// Of this file's entries only those whose type has the bit format may be read together. The panel
// memory is refused even for a bit, because the entry's own type decides, not the address's
// format.
TEST_F(IniMember, OnlyBooleanBitsJoinOptimisedReads) {
    loadWith(147, kTwoModels);
    auto supported = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    auto bytes = exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization");
    uPLCSETUP setup = setupOf(1);
    for (const auto& [address, joins] : {std::pair{Inverter{kBit, 106, 0, 3}, true}, {Inverter{kWord, 105}, false},
                                         {Inverter{kBit, 96, 0, 1}, false}}) {
        tagFIELDREC field{};
        field.fieldClass = 2;
        field.address = addressOf(address);
        BYTE count = 0;
        EXPECT_EQ(supported(&setup, &field, &count), joins ? 1u : 0u) << address.area;
        // An address that does not join must also give a count of 0.
        EXPECT_EQ(count, joins ? 1 : 0) << address.area;
        EXPECT_EQ(bytes(&setup, &field.address), joins ? 1u : 0u) << address.area;
    }
}

// One file with an overlong name, overlong lists and odd numbers. Each bad line may cost only
// itself, so the good lines between them must still load.
TEST_F(IniMember, BadLinesAreSkippedAndTheRestLoads) {
    std::string body = "[ProtocolParameters1]\nModelString=";
    body += std::string(80, 'M');  // cut to 49 characters
    body += "\n[CommandInfo1]\nLong=" + std::string(300, '1') + "\nMany=";
    // With the last number added below this makes 51 items, well past the limit of 38.
    for (int i = 0; i < 50; ++i) body += "1,";
    body += "1\nOk=4,0,1,7\nHex=0x0A,0,1,6\n[ParameterInfo1]\nWide=";
    for (int i = 0; i < 50; ++i) body += "2,";
    // "2z" reads as 20 and gives entry 120; its register 2 makes the area code 102. "0x3" gives
    // entry 103 with register 0, hence area code 100, and its type 15 has no row.
    body += "2\nJunk=2z,2,1,6,0,0\nHexa=0x3,0,1,0xF,0,0\n";
    loadWith(147, body);
    ASSERT_EQ(modelNames().size(), 1u);
    EXPECT_EQ(modelNames()[0], std::string(49, 'M') + ".");
    EXPECT_TRUE(formatAllowed(1, 0, {kDword, 4})) << "command 4 of type ULong";
    EXPECT_TRUE(formatAllowed(1, 0, {kWord, 10})) << "command 0x0A";
    EXPECT_FALSE(formatAllowed(1, 0, {kWord, 1})) << "a list longer than 38 items is skipped";
    // This also proves that Wide was refused. It would have become entry 102 with register 2 and
    // type 2, claimed area code 102 first and taken bytes instead of words.
    EXPECT_TRUE(formatAllowed(1, 0, {kWord, 102})) << "2z reads as 20: entry 120, register 2, area code 102";
    EXPECT_FALSE(formatAllowed(1, 0, {kWord, 100})) << "type 0xF names no type: no format";
    EXPECT_FALSE(formatAllowed(1, 0, {kBit, 100}));
}

// No file is written, so the plug-in finds none. It must still load, list no models and write
// empty texts, and keep its message until a controller is set up.
TEST_F(IniMember, AMissingFileIsToldOnceWhenAControllerIsSetUp) {
    load(147);
    EXPECT_TRUE(messages.empty()) << "loading alone, as the editor's scan of the folder does, tells nothing";
    EXPECT_TRUE(modelNames().empty());
    EXPECT_EQ(format(addressOf({kByte, 96, 12}), setupOf(1)), "");
    // The reload reports failure by 0 and adds no message of its own.
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpDoSpecialInit")(), 0);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup = setupOf(1);
    // The setup is opened twice and cancelled each time. The second opening must not repeat the
    // message, and each opening needs its own script, placed before the dialog starts.
    for (int open = 0; open < 2; ++open) {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
        driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text,
              "INI file \"P32MPLC147.ini\" not found in Pavimo directory.\nInvalid project parameters can appear.");
    EXPECT_EQ(messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

// The second file has one model fewer, so the list shows that a reload replaces the old tables and
// does not add to them.
TEST_F(IniMember, SpecialInitReadsTheFileAgain) {
    loadWith(147, kTwoModels);
    ASSERT_EQ(modelNames().size(), 2u);
    folder.write("P32MPLC147.ini", "[ProtocolParameters1]\nModelString=Only\n");
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpDoSpecialInit")(), 1);
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"Only."}));
}

// The page's field, read back.
Inverter addressOn(const ReferencePage& page) { return IniFamilyRead(page.field->address); }

// Walks the reference page through the four kinds of entry in turn. List 403 picks the entry, 410
// labels its kind, 404 takes the number and 407 shows the finished text; the address is read back
// from the field after each step.
TEST_F(IniMember, PageShowsWhatTheEntryKindHas) {
    loadWith(147, kTwoModels);
    ReferencePage page(driver.GetHandle(), addressOf({kByte, 96, 12}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    // For a number field the list leaves out absent entries and strings. Entry 97 has a name but
    // is not marked present.
    const auto entries = pilot.items(403);
    for (const char* name : {"Run", "Free", "Internal Panel Memory", "Frequency", "Letter"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), name), entries.end()) << name;
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "KEY INFORMATION"), entries.end()) << "entry 97 is absent";
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "Name"), entries.end()) << "a string is no number";
    EXPECT_EQ(pilot.text(410), "Control Variable");
    EXPECT_EQ(pilot.text(404), "12");
    EXPECT_EQ(pilot.text(407), "INT12");
    EXPECT_TRUE(pilot.isVisible(417));
    EXPECT_FALSE(pilot.isVisible(405)) << "the real-address number stays hidden";
    // The panel memory runs from 0 to 511. Going past either end wraps round: 512 gives 0, and one
    // step down from there gives 511.
    page.enter(404, "512");
    EXPECT_EQ(addressOn(page).offset, 0) << "above 511 wraps to the lowest";
    page.spin(1);
    EXPECT_EQ(addressOn(page).offset, 511) << "below 0 wraps to the highest";
    EXPECT_EQ(pilot.text(407), "INT511");
    picture(g_page, "P32MPLC147-FIELDREFPPG.png");

    // For a freeform entry the same number box sets the register instead of the offset, so the
    // register word is what changes from here on.
    ASSERT_TRUE(pilot.chooseText(403, "Free"));
    EXPECT_EQ(pilot.text(410), "Freeform Parameter");
    EXPECT_EQ(pilot.text(404), "0");
    page.enter(404, "4096");
    EXPECT_EQ(addressOn(page).registerWord, 4096);
    EXPECT_EQ(pilot.text(407), "INT0.4096");
    // spin(0) steps up and spin(1) steps down.
    page.spin(0);
    EXPECT_EQ(addressOn(page).registerWord, 4097);

    // The register was 4097 a moment ago. Moving to a command must clear it, or the old register
    // would stay in the address.
    ASSERT_TRUE(pilot.chooseText(403, "Run"));
    EXPECT_EQ(pilot.text(410), "Standard Command");
    EXPECT_EQ(pilot.text(404), "3");
    EXPECT_FALSE(pilot.isEnabled(404));
    EXPECT_FALSE(pilot.isVisible(417));
    EXPECT_EQ(addressOn(page).registerWord, 0) << "only a freeform parameter keeps a register";

    // A parameter is fully set by its line in the file, so the number box disappears and the
    // format and real address are taken from the entry.
    ASSERT_TRUE(pilot.chooseText(403, "Frequency"));
    EXPECT_EQ(pilot.text(410), "Parameter");
    EXPECT_FALSE(pilot.isVisible(404));
    EXPECT_EQ(addressOn(page).area, 105);
    EXPECT_EQ(addressOn(page).format, kWord);
    EXPECT_EQ(addressOn(page).realAddress, 0x1234) << "a parameter's real address is its key";
    EXPECT_EQ(pilot.text(407), "Frequency");
}

// The panel memory starts with a free choice of bit. Flag names its bit in the last number of its
// line, so choosing it must set that bit and lock control 428.
TEST_F(IniMember, PageTakesABooleanParameterBitFromItsCode) {
    loadWith(147, kTwoModels);
    ReferencePage page(driver.GetHandle(), addressOf({kBit, 96, 0, 1}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_TRUE(pilot.isEnabled(428)) << "the panel memory's bits are chosen";
    ASSERT_TRUE(pilot.chooseText(403, "Flag"));
    EXPECT_EQ(addressOn(page).bit, 3) << "bit code 102 is the third bit";
    EXPECT_FALSE(pilot.isEnabled(428));
}

TEST_F(IniMember, SetupListsTheFileModelsAndHidesTheNodeControls) {
    loadWith(147, kTwoModels);
    uPLCSETUP setup = setupOf(2);
    auto target = std::make_unique<sTARGSETUP>();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "L100/SJ100 Controller Setup");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"SJ100.", "L100."}));
        // List positions count from 0 and models from 1, so model 2 is selection 1.
        EXPECT_EQ(pilot.selection(518), 1);
        EXPECT_FALSE(pilot.isVisible(517));
        EXPECT_FALSE(pilot.isVisible(537));
        picture(pilot.dialog(), "P32MPLC147-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    // Confirming without a change must leave the model as it was.
    EXPECT_EQ(WORD{setup.common.model}, 2);
}

// A limit typed with fewer decimals than the display has is filled up, not taken as the raw
// number: with two decimals "1.5" becomes 150 and "7" becomes 700.
TEST_F(IniMember, FixedPointLimitsWithFewerDecimalsAreCompleted) {
    loadWith(147, kTwoModels);
    auto limit = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    sDISPFORMAT display{};
    display.flags = kDispFixedPoint | kDispSigned | 2 << kDispBaseShift;
    display.decimals = 2;
    uPLCADR address = addressOf({kWord, 105});
    for (const auto& [text, value] : {std::pair{"1.5", 150u}, {"1.25", 125u}, {"7", 700u}, {"0.1", 10u}}) {
        DWORD out = 0;
        char input[16];
        // Copied into a writable buffer because the export takes a plain char pointer.
        std::strcpy(input, text);
        limit(&display, &out, input, &address, 0);
        EXPECT_EQ(out, value) << text;
    }
}

// Loads a file with a single command in area 1, once with each type. A new field must start there,
// with sign and maximum from the type: type 3 is signed up to 32767, type 6 unsigned up to 65535,
// both as words.
TEST_F(IniMember, NewFieldTakesAreaOneSignedByItsType) {
    for (const auto& [type, isSigned, maximum] : {std::tuple{3, true, 32767u}, {6, false, 65535u}}) {
        loadWith(147, "[ProtocolParameters1]\nModelString=SJ100\n[CommandInfo1]\nFirst=1,0,1," + std::to_string(type) + "\n");
        auto defaults = exportOf<decltype(&InitPlcDefaults)>("InitPlcDefaults");
        uPLCSETUP setup = setupOf(1);
        sTARGSETUP target{};
        tagFIELDREC field{};
        ASSERT_TRUE(defaults(&target, &setup, &setup, &field, 4));
        const Inverter got = IniFamilyRead(field.address);
        EXPECT_EQ(got.area, 1) << type;
        EXPECT_EQ(got.format, kWord) << type;
        EXPECT_EQ((field.display.flags & kDispSigned) != 0, isSigned) << type;
        EXPECT_EQ(DWORD{field.display.maximum}, maximum) << type;
    }
}

// --- the L300P/SJ300 member: groups, INT texts read back, the 6-byte record ---------

constexpr const char* kGroupedModels = R"([ProtocolParameters1]
ModelString=L300P
[CommandInfo1]
Run=3,1,6
[ParameterInfo1]
Cmd=1,1,1
Terminal=20,2,1
Accel=303,1,6
Trip=1505,1,3
Free=-20,1,6
[ProtocolParameters2]
ModelString=SJ300
[ParameterInfo2]
Trip=1505,1,3
)";

// A field whose kind flags carry this bit may use entries with access code 2. In the file above
// that is Terminal, number 20, so area 120.
constexpr DWORD kMarkedField = 1u << 28;

// This member's value lists are shorter (number, access, type), its model names get no full stop
// and its panel records have 6 bytes.
TEST_F(IniMember, GroupedMemberNamesItself) {
    loadWith(158, kGroupedModels);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 176u);
    EXPECT_EQ(text(1), "176.176.64");
    EXPECT_EQ(text(2), "Hitachi L/SJ300");
    EXPECT_EQ(text(3), "5.05");
    EXPECT_EQ(text(5), "5.04");
    expectPanelDriver(0xC0, 176, 0x40, "Hitachi L/SJ300 4.00");
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"L300P", "SJ300"})) << "names without a full stop";
    sPROJECT project{};
    setProjectModel(project, 2);
    char controller[128] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(controller, &project);
    EXPECT_STREQ(controller, "HIT-L/SJ300-SJ300");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
}

// Here commands appear under their names in capitals, parameters keep their case, and the texts of
// the panel memory can be read back.
TEST_F(IniMember, GroupedMemberWritesAndReadsIntTexts) {
    loadWith(158, kGroupedModels);
    const TextCase written[] = {
        {1, {kByte, 96, 12}, true, "INT12"},
        {1, {kBit, 96, 12, 3}, true, "INT12.02"},
        {1, {kWord, 3}, true, "RUN"},
        {1, {kWord, 80, 0, 0, 0, 0, 7}, true, "FREE7."},
        {1, {kWord, 403}, true, "Accel"},
        {1, {kWord, 95}, false, ""},
    };
    auto write = exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag");
    for (const auto& c : written) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        char out[256] = {'?'};
        EXPECT_EQ(write(out, &setup, &address) != FALSE, c.written) << c.text;
        EXPECT_STREQ(out, c.text);
    }
    // The start address often has another area or format, so the result must come from the text.
    // Bits are typed from 0 and stored from 1: "INT12.03" gives bit 4.
    const struct {
        const char* text;
        Inverter start;
        bool taken;
        Inverter expected;
    } read[] = {
        {"INT12", {kByte, 403}, true, {kByte, 96, 12}},
        {"  int12", {kByte, 403}, true, {kByte, 96, 12}},
        {"INT12.03", {kBit, 96}, true, {kBit, 96, 12, 4}},
        {"INT12", {kBit, 96}, true, {kByte, 96, 12}},  // a BIT text without its bit is the whole byte
        {"INT511", {kByte, 96}, true, {kByte, 96, 511}},
        {"INT512", {kByte, 96}, false, {}},
        {"INT12X", {kByte, 96}, false, {}},
        {"INT", {kByte, 96}, false, {}},
        {"TEMP", {kByte, 96}, false, {}},
        {"Accel", {kWord, 96}, false, {}},  // a parameter is never read back from text
    };
    for (const auto& c : read) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(parse(c.text, address, setupOf(1)), c.taken) << c.text;
        // A refused text must leave the address byte for byte as it was, so nothing may be stored
        // before the whole text has been accepted.
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text;
            continue;
        }
        const Inverter got = IniFamilyRead(address);
        EXPECT_EQ(got.area, c.expected.area) << c.text;
        EXPECT_EQ(got.offset, c.expected.offset) << c.text;
        EXPECT_EQ(got.format, c.expected.format) << c.text;
        EXPECT_EQ(got.bit, c.expected.bit) << c.text;
    }
}

// Parameters go to the panel by their plain number, 403 as 303 and 1605 as 1505, not counted down
// from a base as in the first member. The 6 bytes are node, area at 1, offset at 3 and type at 5.
TEST_F(IniMember, GroupedMemberSendsParameterNumbers) {
    loadWith(158, kGroupedModels);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        Inverter address;
        WORD area;
        WORD offset;
        BYTE type;
    } cases[] = {
        {{kWord, 403}, 303, 0, 0x06},
        {{kWord, 1605}, 1505, 0, 0x03},
        {{kByte, 96, 12}, 1, 12, 0x25},
        {{kWord, 3}, 3, 0, 0x86},
        {{kWord, 80, 0, 0, 0, 0, 0x1000}, 0x4FFF, 0, 0x16},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = nodeSetup(1, 9);
        uPLCADR address = addressOf(c.address);
        std::array<BYTE, 8> panel{};
        // The filler shows where writing stops: byte 6 must still hold 0xEE.
        panel.fill(0xEE);
        BYTE bit = 0;
        toPanel(panel.data(), &address, &setup, &bit, 0, 0);
        EXPECT_EQ(panel[0], 9) << c.area;
        EXPECT_EQ(wordAt(&panel[1]), c.area);
        EXPECT_EQ(wordAt(&panel[3]), c.offset) << c.area;
        EXPECT_EQ(panel[5], c.type) << c.area;
        EXPECT_EQ(panel[6], 0xEE) << "the record has 6 bytes";
        if (c.address.area == 80) continue;  // a freeform parameter is not found again
        // Only the format is given, so area and offset have to be found from the record alone.
        uPLCADR back = addressOf({c.address.format});
        fromPanel(&back, panel.data(), &setup, nullptr, 0, 6);
        EXPECT_EQ(IniFamilyRead(back).area, c.address.area) << c.area;
        EXPECT_EQ(IniFamilyRead(back).offset, c.address.offset) << c.area;
    }
}

// Area 120 has access code 2 and is refused until the field is marked; area 101 has access code 1
// and needs no mark.
TEST_F(IniMember, AccessCodeTwoEntriesOnlyForMarkedFields) {
    loadWith(158, kGroupedModels);
    EXPECT_FALSE(formatAllowed(1, 0, {kBit, 120}));
    EXPECT_TRUE(formatAllowed(1, 0, {kBit, 120}, 2, kMarkedField));
    EXPECT_TRUE(formatAllowed(1, 0, {kBit, 101}));
}

// The file changes after the load, yet the reload reports success and the models stay, because
// this member reads its file only once while it is loaded.
TEST_F(IniMember, GroupedMemberReadsTheFileOnceAndTellsNoMissingFile) {
    loadWith(158, kGroupedModels);
    folder.write("P32MPLC158.ini", "[ProtocolParameters1]\nModelString=Other\n");
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpDoSpecialInit")(), 1);
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"L300P", "SJ300"})) << "not read again";
    // Unloading drops the tables. Loaded again without a file, the plug-in has nothing to keep, so
    // the models are gone and the reload returns 0.
    driver.FreeDrivers();
    folder.remove("P32MPLC158.ini");
    load(158);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(modelNames().empty());
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpDoSpecialInit")(), 0);
}

std::vector<std::string> itemsOf(const win32::DialogPilot& pilot, int id) { return pilot.items(id); }
bool holds(const std::vector<std::string>& items, const std::string& text) {
    return std::find(items.begin(), items.end(), text) != items.end();
}

// This page first picks a group in list 408 and then an entry of that group in list 403. The
// starting area 403, parameter 303, must open the group that holds it.
TEST_F(IniMember, GroupedPageListsTheGroupsEntries) {
    loadWith(158, kGroupedModels);
    ReferencePage page(driver.GetHandle(), addressOf({kWord, 403}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(408), "A group - standard functions");
    EXPECT_FALSE(holds(itemsOf(pilot, 408), "Intelligent terminals")) << "only for marked fields";
    EXPECT_EQ(itemsOf(pilot, 403), (std::vector<std::string>{"Accel"}));
    EXPECT_FALSE(pilot.isVisible(404));
    EXPECT_TRUE(pilot.isVisible(417));
    EXPECT_EQ(pilot.text(407), "Accel");
    picture(g_page, "P32MPLC158-FIELDREFPPG.png");

    // Changing the group moves the address to an entry of the new group at once, so that it does
    // not keep an area the list no longer shows.
    ASSERT_TRUE(pilot.chooseText(408, "Command"));
    EXPECT_EQ(addressOn(page).area, 101);
    EXPECT_EQ(itemsOf(pilot, 403), (std::vector<std::string>{"Cmd"}));

    ASSERT_TRUE(pilot.chooseText(408, "Internal panel memory"));
    EXPECT_EQ(addressOn(page).area, 96);
    EXPECT_FALSE(pilot.isVisible(403)) << "the panel memory has one entry";
    EXPECT_TRUE(pilot.isVisible(404));
    EXPECT_EQ(pilot.text(407), "INT0");
    // Text typed into the page goes through the same reading as the INT texts above and sets the
    // offset.
    page.enter(407, "INT33");
    EXPECT_EQ(addressOn(page).offset, 33);
}

// Both models have parameter 1505, but it belongs to a different group in each, so the page must
// choose its group list by the model.
TEST_F(IniMember, GroupsFollowTheModel) {
    loadWith(158, kGroupedModels);
    for (const auto& [model, group] : {std::pair<WORD, const char*>{1, "C group - intelligent terminal functions"},
                                       {2, "H group - motor constants functions"}}) {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 1605}), setupOf(model));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(408), group) << model;
    }
}

TEST_F(IniMember, MarkedFieldsAreOfferedTheIntelligentTerminals) {
    loadWith(158, kGroupedModels);
    ReferencePage page(driver.GetHandle(), addressOf({kBit, 101}), setupOf(1), kMarkedField);
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    ASSERT_TRUE(pilot.chooseText(408, "Intelligent terminals"));
    EXPECT_EQ(addressOn(page).area, 120) << "the group's first entry the field may use";
    // Confirming writes the result into the host's flags. Going back to an ordinary entry
    // afterwards must clear the bit again, not just leave it unset the first time.
    page.command(IDOK);
    EXPECT_EQ(page.context->kindFlags & 1u, 1u) << "the host learns the entry has access code 2";
    ASSERT_TRUE(pilot.chooseText(408, "Command"));
    page.command(IDOK);
    EXPECT_EQ(page.context->kindFlags & 1u, 0u);
}

// --- the Lenze CAN member: codes with sub-indexes, ranges and decimals -------------

constexpr const char* kLenzeDrives = R"([ProtocolParameters1]
ParameterBase=20480
[CommandInfo1]
Start=3,1,6
Hex=0x10,1,6
[ParameterInfo1]
Speed=11,1,4,2,-30000,30000
Ratio=12,1,3,255,0,100
Word=0x10,1,6,0,0,10
Plain=20,1,0,1,0,10
Text=21,1,255,0,0,0
Free=-20,1,6,0,0,0
)";

// The Lenze member's address: the sub-index in byte 10, the freeform code at 11.
uPLCADR lenzeAddress(WORD format, WORD area, WORD offset = 0, BYTE subIndex = 0, WORD freeform = 0, WORD bit = 0) {
    // The 14 bytes are the same up to byte 9, then differ from the other members: one byte of
    // sub-index, followed directly by the register word at the odd place 11.
    uPLCADR a = addressOf({format, area, offset, bit});
    a.bytes[10] = subIndex;
    std::memcpy(a.bytes + 11, &freeform, 2);
    return a;
}

// The file gives no ModelString, yet the section still counts as a model. Its name is the member's
// default, whose full stop belongs to the text.
TEST_F(IniMember, LenzeNamesItselfAndListsAnUnnamedModel) {
    loadWith(140, kLenzeDrives);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 158u);
    EXPECT_EQ(text(1), "158.158.68");
    EXPECT_EQ(text(2), "Lenze CAN");
    EXPECT_EQ(text(3), "5.07");
    EXPECT_EQ(text(5), "5.00");
    expectPanelDriver(0x90, 158, 0x44, "Lenze CAN V4.4");
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"LENZE9300."}));
    sPROJECT project{};
    setProjectModel(project, 1);
    char controller[128] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(controller, &project);
    EXPECT_STREQ(controller, "Lenze CAN  -LENZE9300.");
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 7u);
}

// Commands and codes read "0x10" differently in this member: a command gives 16, while a code is
// read as decimal, stops at the x and gives 0, so it lands in area 100 and leaves 116 absent.
TEST_F(IniMember, LenzeValueListsAndTypes) {
    loadWith(140, kLenzeDrives);
    EXPECT_TRUE(formatAllowed(1, 0, {kWord, 16})) << "a command's 0x10 is 16";
    EXPECT_TRUE(formatAllowed(1, 0, {kWord, 100})) << "a code's 0x10 reads as 0: code 0";
    EXPECT_FALSE(formatAllowed(1, 0, {kWord, 116}));
    EXPECT_TRUE(formatAllowed(1, 0, {kWord, 120})) << "type 0 is UShort";
    EXPECT_TRUE(formatAllowed(1, 2, {kAscii, 121})) << "type 255 is Char with the any-format mark";
    EXPECT_FALSE(formatAllowed(1, 0, {kWord, 111})) << "a NUMERIC field takes a Long code whole";
    EXPECT_TRUE(formatAllowed(1, 1, {kWord, 111})) << "a MESSAGE field may take a word of it";
    EXPECT_TRUE(formatAllowed(1, 0, {kDword, 111}));
    EXPECT_TRUE(formatAllowed(1, 0, {kCounter, 96})) << "the panel memory holds floats";
}

// The sub-index follows the number without a gap: code 11 with sub-index 0 is "PARAM 110." and
// with 7 "PARAM 117.". For a command it follows the name, as in "START2.".
TEST_F(IniMember, LenzeTextsCarryTheSubIndex) {
    loadWith(140, kLenzeDrives);
    auto write = exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag");
    const struct {
        uPLCADR address;
        const char* text;
    } cases[] = {
        {lenzeAddress(kDword, 111), "PARAM 110."},
        {lenzeAddress(kDword, 111, 0, 7), "PARAM 117."},
        {lenzeAddress(kByte, 96, 12), "INTERNAL PANEL MEMORY12"},
        {lenzeAddress(kBit, 96, 12, 0, 0, 4), "INTERNAL PANEL MEMORY12.03"},
        {lenzeAddress(kWord, 3, 0, 2), "START2."},
        {lenzeAddress(kWord, 80, 0, 1, 4096), "FREE1.4096"},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(1);
        uPLCADR address = c.address;
        char out[256] = {};
        EXPECT_TRUE(write(out, &setup, &address)) << c.text;
        EXPECT_STREQ(out, c.text);
    }
    const struct {
        const char* text;
        WORD area;
        WORD offset;
        BYTE subIndex;
    } read[] = {
        {"PARAM 110.", 111, 0, 0},
        {"param 117.", 111, 0, 7},
        {"INTERNAL PANEL MEMORY12", 96, 12, 0},
        {"START2.", 3, 0, 2},
    };
    for (const auto& c : read) {
        // Each reading starts at code 11, so a text for another area must replace the area and the
        // sub-index.
        uPLCADR address = lenzeAddress(kDword, 111);
        ASSERT_TRUE(parse(c.text, address, setupOf(1))) << c.text;
        EXPECT_EQ(IniFamilyRead(address).area, c.area) << c.text;
        EXPECT_EQ(IniFamilyRead(address).offset, c.offset) << c.text;
        EXPECT_EQ(address.bytes[10], c.subIndex) << c.text;
    }
    uPLCADR address = lenzeAddress(kDword, 111);
    const uPLCADR before = address;
    EXPECT_FALSE(parse("NOTHING", address, setupOf(1)));
    EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0);
}

// The 7-byte record holds the node, the area at 1, the type at 3, the sub-index at 4 and the
// offset at 5. Code 11 has area code 111, which gives 0x6063 - 111 = 0x5FF4.
TEST_F(IniMember, LenzeRecordsHoldTheSubIndex) {
    loadWith(140, kLenzeDrives);
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    const struct {
        uPLCADR address;
        WORD area;
        BYTE type;
        BYTE subIndex;
        WORD offset;
    } cases[] = {
        {lenzeAddress(kDword, 111, 0, 3), 0x5FF4, 0x04, 3, 0},
        {lenzeAddress(kWord, 80, 0, 0, 0x1000), 0x4FFF, 0x16, 0, 0},
        {lenzeAddress(kByte, 96, 12), 1, 0x25, 0, 12},
        {lenzeAddress(kWord, 3, 0, 5), 3, 0x86, 5, 0},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = nodeSetup(1, 4);
        uPLCADR address = c.address;
        std::array<BYTE, 8> panel{};
        panel.fill(0xEE);
        BYTE bit = 0;
        toPanel(panel.data(), &address, &setup, &bit, 0, 0);
        EXPECT_EQ(panel[0], 4) << c.area;
        EXPECT_EQ(wordAt(&panel[1]), c.area);
        EXPECT_EQ(panel[3], c.type) << c.area;
        EXPECT_EQ(panel[4], c.subIndex) << c.area;
        EXPECT_EQ(wordAt(&panel[5]), c.offset) << c.area;
        EXPECT_EQ(panel[7], 0xEE) << "the record has 7 bytes";
        // The way back is not checked for the freeform entry.
        if (IniFamilyRead(c.address).area == 80) continue;
        uPLCADR back = lenzeAddress(IniFamilyRead(c.address).format, 1);
        fromPanel(&back, panel.data(), &setup, nullptr, 0, 7);
        EXPECT_EQ(IniFamilyRead(back).area, IniFamilyRead(c.address).area) << c.area;
        EXPECT_EQ(back.bytes[10], c.subIndex) << c.area;
    }
}

// Speed has decimals 2 and the range -30000 to 30000 in its line. The limits are asked for with an
// empty text, the last argument being 1 for the maximum and 2 for the minimum.
TEST_F(IniMember, LenzeCodesGiveTheirRangeAndDecimals) {
    loadWith(140, kLenzeDrives);
    auto limit = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    uPLCSETUP setup = setupOf(1);
    char probe[64] = {};
    exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag")(probe, &setup, nullptr);  // the tables answer model 1
    sDISPFORMAT display{};
    display.flags = kDispSigned | 2 << kDispBaseShift;
    uPLCADR address = lenzeAddress(kDword, 111);
    DWORD maximum = 0, minimum = 0;
    char none[1] = {};
    limit(&display, &maximum, none, &address, 1);
    limit(&display, &minimum, none, &address, 2);
    EXPECT_EQ(static_cast<LONG>(maximum), 30000);
    EXPECT_EQ(static_cast<LONG>(minimum), -30000);

    ReferencePage page(driver.GetHandle(), lenzeAddress(kByte, 96, 0), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    page.field->width = 6;
    // Choosing an entry must carry its decimals into the display: 2 decimals mean fixed point with
    // denominator 100. Ratio then has to undo this, since 255 stands for none and the denominator
    // returns to 1.
    ASSERT_TRUE(pilot.chooseText(403, "Speed"));
    EXPECT_EQ(addressOn(page).area, 111);
    EXPECT_EQ(page.field->display.decimals, 2);
    EXPECT_TRUE(page.field->display.flags & kDispFixedPoint);
    EXPECT_EQ(DWORD{page.field->display.denominator}, 100u);
    EXPECT_EQ(pilot.text(410), "Parameter Name");
    EXPECT_EQ(pilot.text(404), "11");
    EXPECT_TRUE(pilot.isVisible(405)) << "a code has sub-indexes";
    picture(g_page, "P32MPLC140-FIELDREFPPG.png");
    ASSERT_TRUE(pilot.chooseText(403, "Ratio"));
    EXPECT_FALSE(page.field->display.flags & kDispFixedPoint) << "255: no decimals";
    EXPECT_EQ(DWORD{page.field->display.denominator}, 1u);
}

// The panel memory of this member runs to 999, not 511. For a command or a code the number box
// names the entry itself, so typing 12 moves from the command Start to code 12.
TEST_F(IniMember, LenzePageIndexAndPanelMemory) {
    loadWith(140, kLenzeDrives);
    ReferencePage page(driver.GetHandle(), lenzeAddress(kByte, 96, 0), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(410), "Control Variable");
    EXPECT_FALSE(pilot.isEnabled(405)) << "the panel memory has no sub-index";
    page.enter(404, "999");
    EXPECT_EQ(addressOn(page).offset, 999);
    page.enter(404, "1000");
    EXPECT_EQ(addressOn(page).offset, 0) << "above 999 wraps to the lowest";
    ASSERT_TRUE(pilot.chooseText(403, "Start"));
    EXPECT_EQ(pilot.text(410), "Standard Command");
    EXPECT_EQ(pilot.text(404), "3");
    page.enter(404, "12");
    EXPECT_EQ(addressOn(page).area, 112) << "a typed 12 names code 12";
    page.enter(404, "99");
    EXPECT_EQ(addressOn(page).area, 112) << "no code 99: nothing changes";
}

// Byte 4 of the setup is the position in the bit rate list: 3 shows "500 kbps", and choosing
// position 5, "1 Mbps", must store 5.
TEST_F(IniMember, LenzeSetupKeepsTheBitRate) {
    loadWith(140, kLenzeDrives);
    uPLCSETUP setup = setupOf(1);
    setup.bytes[4] = 3;
    auto target = std::make_unique<sTARGSETUP>();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "CANopen interface to Lenze - Setup");
        EXPECT_EQ(pilot.items(536), (std::vector<std::string>{"100 kbps", "125 kbps", "250 kbps", "500 kbps",
                                                               "800 kbps", "1 Mbps"}));
        EXPECT_EQ(pilot.text(536), "500 kbps");
        EXPECT_EQ(pilot.items(518), (std::vector<std::string>{"LENZE9300."}));
        pilot.choose(536, 5);
        picture(pilot.dialog(), "P32MPLC140-500.png");
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_EQ(setup.bytes[4], 5);
}

// --- hostile input -----------------------------------------------------------------

// A small fixed-seed generator: the same bytes on every run.
struct Bytes {
    // The state must keep its fixed start value, or a failing run could not be repeated.
    std::uint32_t state = 12345;
    BYTE next() {
        state = state * 1103515245u + 12345u;
        // The higher bits are taken because the lowest bits of such a generator repeat after a few
        // steps.
        return static_cast<BYTE>(state >> 16);
    }
};

// Beyond the length check on written text, the test passes by running to its end. It sends a
// scrambled file and random addresses, records and texts through all three plug-ins.
TEST_F(IniMember, ScrambledFilesAndAddressesNeverCrash) {
    Bytes random;
    std::string scrambled =
        "[ProtocolParameters1]\nModelString=X\n[CommandInfo1]\nRun=3,0,1,0\nText=9,0,1,9\nBits=4,0,1,1\n";
    for (int line = 0; line < 200; ++line) {
        scrambled += "K" + std::to_string(line) + "=";
        for (int i = 0; i < 20; ++i) {
            const char c = static_cast<char>(random.next() % 96 + 32);
            // A bracket is replaced so that no line can open a section of its own and take the
            // lines after it out of the two lists.
            scrambled += c == '[' ? ',' : c;
        }
        scrambled += "\n";
        // The parameter section starts halfway, so both the command and the parameter reader meet
        // scrambled lines.
        if (line == 100) scrambled += "[ParameterInfo1]\nP=5,5,1,3,0,0\nF=-20,0,1,6,0,0\nT=7,7,1,9,0,0\n";
    }
    for (const unsigned short dll : {147, 158, 140}) {
        loadWith(dll, scrambled);
        auto write = exportOf<decltype(&ExpGetLogicalTag)>("ExpGetLogicalTag");
        auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
        auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
        for (int round = 0; round < 300; ++round) {
            uPLCADR address{};
            for (BYTE& b : address.bytes) b = random.next();
            // Models 0 to 3 include numbers the file does not have, so the fallback for unknown
            // models is used as well.
            uPLCSETUP setup = setupOf(static_cast<WORD>(random.next() % 4));
            char text[256] = {};
            write(text, &setup, &address);
            EXPECT_LT(std::strlen(text), sizeof text);
            // Twice the longest record of 8 bytes, so each member's record fits.
            std::array<BYTE, 16> panel{};
            BYTE bit = 0;
            toPanel(panel.data(), &address, &setup, &bit, random.next() & 1, 0);
            for (BYTE& b : panel) b = random.next();
            const BYTE form[2] = {static_cast<BYTE>(random.next() & 0x3F), random.next()};
            // Odd rounds pass a form and even rounds none, since the way back takes a different
            // path for each.
            fromPanel(&address, panel.data(), &setup, (round & 1) ? const_cast<BYTE*>(form) : nullptr, 0, 8);
            char typed[24] = {};
            // Only 23 of the 24 characters are filled, which leaves the terminator in place.
            for (int i = 0; i < 23; ++i) typed[i] = static_cast<char>(random.next() % 95 + 32);
            parse(typed, address, setup);
        }
        driver.FreeDrivers();
    }
}

}  // namespace

// The prefix-table drives through the driver manager: identity and panel
// driver, address texts over each member's prefix table, the neutral address
// both ways, new setups and fields, the reference page and the setup dialog.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

using plctest::g_page;
using plctest::picture;
using plctest::ReferencePage;

// Drives six prefix-table members through the entry points of their driver DLLs and compares the
// results with literal expected values. The PrefixTableMember fixture loads one member by its
// number and its helpers then fetch exports by name, so loading comes first in each test. Address
// is the readable form of the raw address record: addressOf packs it before a call and read
// unpacks it afterwards. Typed texts run through checkTexts, neutral addresses through toNeutral
// and fromNeutral, and the dialogs and the reference page through pilots that type, choose and
// press as a user would.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kReal };
constexpr DWORD kRestrictedAreas = 0x20000000;  // field-kind bit 29

// The family's member of uPLCADR: node, format, area, offset, 1-based bit,
// byte position and, on two members, byte 10.
struct Address {
    WORD format = 0, area = 0, offset = 0, bit = 0;
    BYTE position = 0;
    BYTE extra = 0;
    // Compares all six members, so a field left out of an expected value is still checked: it must
    // come back as zero. An expected {kWord, 2, 12} also says no bit, byte position 0 and byte 10
    // clear.
    bool operator==(const Address&) const = default;
};
// Packs the fields at their byte positions: four WORDs at 1, 3, 5 and 7, then two single bytes.
// The WORDs begin at odd positions, hence memcpy instead of a pointer cast. Byte 0, the node,
// stays zero.
uPLCADR addressOf(const Address& a) {
    uPLCADR u{};
    std::memcpy(u.bytes + 1, &a.format, 2);
    std::memcpy(u.bytes + 3, &a.area, 2);
    std::memcpy(u.bytes + 5, &a.offset, 2);
    std::memcpy(u.bytes + 7, &a.bit, 2);
    u.bytes[9] = a.position;
    u.bytes[10] = a.extra;
    return u;
}
// The inverse of addressOf for bytes 1 to 10. Byte 0 is not read, so a node that a conversion
// writes there never takes part in a comparison of two Address values.
Address read(const uPLCADR& u) {
    Address a;
    std::memcpy(&a.format, u.bytes + 1, 2);
    std::memcpy(&a.area, u.bytes + 3, 2);
    std::memcpy(&a.offset, u.bytes + 5, 2);
    std::memcpy(&a.bit, u.bytes + 7, 2);
    a.position = u.bytes[9];
    a.extra = u.bytes[10];
    return a;
}
// Lets a failed EXPECT_EQ print the fields by name. The two BYTE members are widened to int
// because a stream would otherwise print them as characters.
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Address& a) {
    return out << "{format " << a.format << ", area " << a.area << ", offset " << a.offset << ", bit " << a.bit
               << ", position " << int{a.position} << ", byte 10 " << int{a.extra} << "}";
}

// One typed text: the address before it, whether it is taken, and the address and text expected
// afterwards. When taken is false, checkTexts reads neither expected nor written, which is why
// refused cases pass {} and nullptr.
struct TextCase {
    WORD model;
    Address start;
    const char* input;
    bool taken;
    Address expected;
    const char* written;
};

// What tells one member from another: the strings of its DLL and some header bytes of the panel
// driver image it carries as a resource. Length is not stored per string, so trailing blanks in
// the literals count.
struct Identity {
    unsigned short dll;
    DWORD type;
    const char* strings[4];  // 1, 2, 3, 5
    const char* mismatch;    // string 50
    DWORD size;
    BYTE interface, blocks, version;
    const char* header;
};

// The helpers look up each export in the driver that is loaded at that moment, by its exported
// name and with the type of the declared function. Loading another member in the same test
// therefore redirects all later helper calls to it.
class PrefixTableMember : public plctest::MemberFixture {
protected:
    // Reads each text into its start address and writes the result back; a
    // text no area takes leaves the address alone.
    void checkTexts(std::initializer_list<TextCase> cases) {
        for (const TextCase& c : cases) {
            uPLCADR address = addressOf(c.start);
            // Kept to prove that a refusal has no side effect. The start values of a refused case
            // matter for this reason: the parser must not leave a half-read area or offset behind.
            const uPLCADR before = address;
            EXPECT_EQ(parse(c.input, address, setupOf(c.model)), c.taken) << c.input;
            if (!c.taken) {
                // Compares the whole record, including the bytes that read does not report.
                EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
                continue;
            }
            EXPECT_EQ(read(address), c.expected) << c.input;
            // Writes the address just parsed, not the expected one, so each accepted case is a
            // round trip. The written text is the normal form: "parameter12" comes back as
            // "PARAMETER12".
            EXPECT_EQ(format(address, setupOf(c.model)), c.written) << c.input;
        }
    }
    // A text read for a field of the special usage (a block address).
    bool parseSpecial(const char* input, uPLCADR& address, uPLCSETUP setup, BYTE width = 4) {
        // The export takes a writable text, so the literal is copied into a string whose buffer
        // may be changed.
        std::string text = input;
        const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
        return decode(text.data(), nullptr, &setup, &address, width, 1, 1) != FALSE;
    }
    // Loads the member itself, so a test that begins with this call needs no load of its own and
    // can go on to read further strings.
    void checkIdentity(const Identity& m) {
        load(m.dll);
        EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), m.type);
        const UINT ids[] = {1, 2, 3, 5};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(text(ids[i]), m.strings[i]) << "string " << ids[i];
        for (const UINT absent : {4u, 6u, 7u}) EXPECT_EQ(text(absent), "") << "string " << absent;
        EXPECT_EQ(text(50), m.mismatch);
        HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
        // An ASSERT in a helper leaves only the helper. The calling test goes on with its next
        // line, so a missing image shows up as one failure here and the remaining strings are
        // still checked.
        ASSERT_NE(found, nullptr) << m.dll;
        EXPECT_EQ(SizeofResource(driver.GetHandle(), found), m.size) << m.dll;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes[15], m.interface) << m.dll;
        EXPECT_EQ(bytes[16], m.blocks) << m.dll;
        // Only the low byte of the type is kept in the image, which is enough for the protocol
        // numbers used here, such as 170.
        EXPECT_EQ(bytes[256], static_cast<BYTE>(m.type)) << m.dll;
        // The version byte holds the major number in its high digit and the minor in its low one:
        // 0x41 belongs to the header text "V4.01" and 0x39 to "V3.09".
        EXPECT_EQ(bytes[257], m.version) << m.dll;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 263), m.header);
    }
    // Writes the model where the export expects it, as a WORD at byte 18 of an otherwise zeroed
    // project, and returns the controller string made from it. The project record lives on the
    // heap and is freed on return.
    std::string plcString(WORD model) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
        char out[64] = {};
        exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, project.get());
        return out;
    }
    // The way back: the project starts zeroed, so a model other than 0 at byte 18 can only have
    // come from the export.
    WORD modelOfPlcString(const char* stored) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        exportOf<decltype(&ExpConvertPLCStringPLC2Project)>("ExpConvertPLCStringPLC2Project")(stored, project.get());
        WORD model = 0;
        std::memcpy(&model, reinterpret_cast<BYTE*>(project.get()) + 18, 2);
        return model;
    }
    // The neutral address of a field address: node, area code, byte offset word.
    std::vector<BYTE> toNeutral(const Address& a, uPLCSETUP setup, BYTE* bit = nullptr) {
        // The address is a local copy because the export may write to it; for some members it
        // updates byte 10. A caller's Address never changes.
        uPLCADR address = addressOf(a);
        BYTE panel[8] = {};
        BYTE bitOut = 0;
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(
                      panel, &address, &setup, &bitOut, 0, 0),
                  1u);
        if (bit) *bit = bitOut;
        // Returns the first five of the eight bytes: node, area code, offset low byte, offset high
        // byte and the extra byte. {7, 1, 44, 1, 0} therefore stands for byte offset 1 * 256 + 44
        // = 300.
        return {panel, panel + 5};
    }
    Address fromNeutral(std::vector<BYTE> panel, uPLCSETUP setup, BYTE* dataForm, Address start = {}) {
        uPLCADR address = addressOf(start);
        // Pads short literals with zeros, so a test may leave out the extra byte 4 while the
        // export can still read it. The length passed on stays 5.
        panel.resize(8);
        EXPECT_EQ(exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
                      &address, panel.data(), &setup, dataForm, 0, 5),
                  1u);
        // The format in the result comes from start, not from the neutral bytes. With the default
        // start the tests expect format 0 even though dataForm names a WORD or DWORD.
        return read(address);
    }
    uPLCSETUP newSetup() {
        auto target = std::make_unique<sTARGSETUP>();
        // Zeroed before request 0, so the nonzero values the tests look for, such as a node of 255
        // or a baud code of 7, must have been written by the driver.
        uPLCSETUP setup{};
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        return setup;
    }
    Address newField(uPLCSETUP setup) {
        auto target = std::make_unique<sTARGSETUP>();
        tagFIELDREC field{};
        field.fieldClass = 2;
        // Starts from bit 2 at offset 9 of area 3 instead of zeros. None of the tests expects
        // format BIT or offset 9 as a default, so a driver that leaves the old address in place is
        // noticed.
        field.address = addressOf({kBit, 3, 9, 2, 1});
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, &field, 4));
        return read(field.address);
    }
    // The setup dialog with a node typed into the slave edit; its caption
    // and a picture of it on the way.
    uPLCSETUP setupDialog(uPLCSETUP setup, const char* node, std::string* caption, const char* pictureName) {
        auto target = std::make_unique<sTARGSETUP>();
        // The script must be waiting before DoPlc is called, since DoPlc returns only after the
        // dialog has closed. A null node leaves the edit as the dialog filled it, and a null
        // pictureName takes no picture, but caption must always point to a string.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            *caption = pilot.caption();
            if (pictureName) picture(pilot.dialog(), pictureName);
            if (node) pilot.setText(517, node);
            pilot.press(IDOK);
        });
        EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        // The setup is passed by value and DoPlc works on that copy, so the caller's setup stays
        // as it was and can serve for several dialogs in a row.
        return setup;
    }
};

// Request 1 writes the protocol number, then the numbers of string 1, the
// version with its nibbles swapped.
TEST_F(PrefixTableMember, EveryMemberWritesItsProtocolIntoTheTargetSetup) {
    // The version column can be worked out from string 1 of each member. For 90 that string is
    // "108.108.57": 57 is 0x39, and with its nibbles swapped 0x93. For 92 it ends in 65, which is
    // 0x41 and becomes 0x14.
    const struct {
        unsigned short dll;
        WORD protocol;
        BYTE second, version;
    } members[] = {{152, 170, 170, 0x04}, {92, 110, 110, 0x14}, {68, 86, 86, 0x04},
                   {90, 108, 108, 0x93}, {79, 97, 97, 0x04},   {47, 65, 65, 0x14}};
    for (const auto& m : members) {
        load(m.dll);
        // A fresh, zeroed target for each member keeps one driver's numbers from passing as the
        // next one's.
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup = setupOf(1);
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 1)) << m.dll;
        const WORD protocol = target->protocolNumber;
        EXPECT_EQ(protocol, m.protocol) << m.dll;
        EXPECT_EQ(target->protocolVersionMinor, m.second) << m.dll;
        EXPECT_EQ(target->protocolVersion, m.version) << m.dll;
    }
}

// Texts and uploaded neutral addresses from outside: refused or brought into
// an area's range, never read or written past their size.
TEST_F(PrefixTableMember, HostileTextsAndNeutralAddressesStayInRange) {
    const std::string longText = "PARAMETER" + std::string(400, '9');
    const char* texts[] = {longText.c_str(), "ANI99999 1", "ANI3", "\x01\xFF", "  .  ", "VAR-1", "MENU 0.99999999999"};
    for (const unsigned short dll : {152, 92, 68, 90, 79, 47}) {
        load(dll);
        // Model 8 exists in the Compumotor table, while Pac Sci has nothing beyond model 1, so the
        // same loop covers a valid model and one past the end of a table.
        for (const WORD model : {1, 8}) {
            for (const char* text : texts) {
                uPLCADR address = addressOf({kWord, 1, 1});
                // A refusal is a good outcome here. What counts is that the call returns and that
                // an accepted text can be written back within bounds.
                if (!parse(text, address, setupOf(model))) continue;
                // Twice the permitted length and zeroed, so a text that grew past 31 characters
                // would still be terminated and measured rather than run on.
                char written[64] = {};
                driver.GetLogicalAddress(written, nullptr, &address);
                EXPECT_LT(std::strlen(written), 32u) << dll << " " << text;
            }
            BYTE wordForm[2] = {2, 0};
            for (const BYTE code : {0, 1, 7, 99, 255}) {
                uPLCSETUP setup = setupOf(model);
                // Offset 0xFFFF is the largest the neutral form can carry. Combined with area
                // codes that a member may not know, it must still produce an address the writer
                // can turn into a short text.
                const Address got = fromNeutral({0, code, 0xFF, 0xFF}, setup, wordForm);
                uPLCADR back = addressOf(got);
                char written[64] = {};
                driver.GetLogicalAddress(written, &setup, &back);
                EXPECT_LT(std::strlen(written), 32u) << dll << " code " << int{code};
            }
        }
    }
}

// --- P32MPLC152 Pac Sci -------------------------------------------------------------------

TEST_F(PrefixTableMember, PacSciNamesItselfAndCarriesItsPanelDriver) {
    checkIdentity({152, 170, {"170.170.64", "Pac Sci        ", "5.03", "5.01"},
                   "The Attached Panel is Made for Pac Sci PLC but the Current Project Specifies a Different Type",
                   32768, 0xC0, 2, 0x40, "Pac Sci V4.00"});
    EXPECT_EQ(text(301), "1) PC800");
    // The 32 bit names run in hexadecimal from string 1001, so string 1032 is number 31, written
    // 1F.
    EXPECT_EQ(text(1001), "00");
    EXPECT_EQ(text(1032), "1F");
    // Filled with a value that is not expected, so the 1 in the low byte must come from the export
    // and not from a cleared array.
    DWORD capability[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(exportOf<decltype(&ExpGetDriverCapability)>("ExpGetDriverCapability")(capability));
    EXPECT_EQ(capability[0] & 0xFF, 1u);
}

// Areas 1 and 2 share the prefix PARAMETER. The current area is tried first if it is one of them,
// otherwise the lower one. The cases at the upper end show the fall-through: a DWORD at 65533
// would need element 65536, so area 1 fails and area 2 takes it as a WORD at 65533 and 65534. At
// 65535 even a WORD has no room, and the text is refused.
TEST_F(PrefixTableMember, PacSciTextsResolveTheSharedParameterPrefixByTheCurrentArea) {
    load(152);
    checkTexts({
        {1, {kReal, 2, 0}, "parameter12", true, {kReal, 2, 12}, "PARAMETER12"},
        {1, {kWord, 3, 0}, "parameter12", true, {kWord, 1, 12}, "PARAMETER12"},
        // A whole DWORD must fit: four one-byte elements end at 65535.
        {1, {kDword, 1, 7}, "  Parameter65532", true, {kDword, 1, 65532}, "PARAMETER65532"},
        // Beyond that the float variables take it as their default WORD.
        {1, {kDword, 1, 7}, "PARAMETER65533", true, {kWord, 2, 65533}, "PARAMETER65533"},
        {1, {kDword, 1, 7}, "PARAMETER65535", false, {}, nullptr},
        {1, {kWord, 4, 0}, "PARAMETER5", true, {kWord, 1, 5}, "PARAMETER5"},
        // The command area ends at 10: a text field reaches it, a word ends at 9.
        {1, {kAscii, 3, 0}, "COMMAND10", true, {kAscii, 3, 10}, "COMMAND10"},
        {1, {kAscii, 3, 0}, "COMMAND11", false, {}, nullptr},
        {1, {kWord, 1, 0}, "command9  ", true, {kWord, 3, 9}, "COMMAND9"},
        {1, {kWord, 1, 0}, "COMMAND10", false, {}, nullptr},
        {1, {kWord, 1, 0}, "PARAMETER", false, {}, nullptr},
        {1, {kWord, 1, 0}, "PARAMETER65536", false, {}, nullptr},
        {1, {kWord, 1, 0}, "PARAMETER12X", false, {}, nullptr},
        {1, {kWord, 1, 0}, "PARAM12", false, {}, nullptr},
        {1, {kWord, 1, 0}, "", false, {}, nullptr},
        // The T and TC areas are in no field's area list, but a typed text
        // reaches them: only a special field's text asks for its area.
        {1, {kWord, 1, 0}, "TO100", true, {kWord, 4, 100}, "TO100"},
        {1, {kWord, 1, 0}, "CT5", true, {kWord, 5, 5}, "CT5"},
        // A word takes two one-byte elements: the T area's last one starts at 190.
        {1, {kWord, 1, 0}, "TO190", true, {kWord, 4, 190}, "TO190"},
        {1, {kWord, 1, 0}, "TO191", false, {}, nullptr},
        // A current area beyond the table refuses the text unchanged.
        {1, {kWord, 6, 0}, "PARAMETER5", false, {}, nullptr},
    });
    // The areas a field cannot use still write their text.
    EXPECT_EQ(format(addressOf({kWord, 4, 100}), setupOf(1)), "TO100");
    EXPECT_EQ(format(addressOf({kWord, 5, 95}), setupOf(1)), "CT95");
    EXPECT_EQ(format(addressOf({kWord, 4, 100}), setupOf(2)), "") << "no model 2";
}

TEST_F(PrefixTableMember, PacSciAddressesTravelThroughTheNeutralForm) {
    load(152);
    uPLCSETUP setup = setupOf(1);
    setup.common.nodeId = 7;
    setup.common.flags = kPlcSetupNodeIdSet;
    // Area 2 travels under code 1 and area 3 under code 2. The elements are one byte long, so
    // offset 300 stays 300, split into 44 and 1.
    EXPECT_EQ(toNeutral({kReal, 2, 300}, setup), (std::vector<BYTE>{7, 1, 44, 1, 0}));
    EXPECT_EQ(toNeutral({kWord, 3, 10}, setup), (std::vector<BYTE>{7, 2, 10, 0, 0}));
    BYTE wordForm[2] = {2, 0};
    EXPECT_EQ(fromNeutral({7, 1, 44, 1}, setup, wordForm), (Address{0, 2, 300, 0, 0}));
    // The command area ends at 10: the range test brings 11 back into it.
    EXPECT_EQ(fromNeutral({7, 2, 11, 0}, setup, wordForm).area, 3);
    EXPECT_LE(fromNeutral({7, 2, 11, 0}, setup, wordForm).offset, 10);
    // No area of code 9: the model's default area and its first offset.
    const Address none = fromNeutral({7, 9, 5, 0}, setup, wordForm);
    // Code 9 belongs to no area, and the conversion still reports success. The caller gets a
    // usable address at the start of the default area instead of an error.
    EXPECT_EQ(none.area, 1);
    EXPECT_EQ(none.offset, 0);
}

TEST_F(PrefixTableMember, PacSciNewSetupsAndFieldsTakeTheModelsDefaults) {
    load(152);
    const uPLCSETUP setup = newSetup();
    const WORD model = setup.common.model;
    EXPECT_EQ(model, 1);
    // The low four bits of byte 0 hold the baud code and the high four the frame, so the two
    // halves are compared apart.
    EXPECT_EQ(setup.bytes[0] & 0x0F, 7) << "19200 baud";
    EXPECT_EQ(setup.bytes[0] & 0xF0, 0x10) << "8 data bits, no parity, one stop bit";
    const WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 255);
    // WORD is the area's default but numeric fields may not use it there.
    const Address field = newField(setup);
    EXPECT_EQ(field.area, 1);
    EXPECT_EQ(field.format, kDword);
    EXPECT_EQ(plcString(1), "Pac Sci-PCH400     ");
    // Model 0 is outside the table and takes the default model's string. In the same way, an
    // unknown stored string reads back as the default model.
    EXPECT_EQ(plcString(0), "Pac Sci-PCH400     ");
    EXPECT_EQ(modelOfPlcString("Pac Sci-PCH400     "), 1);
    EXPECT_EQ(modelOfPlcString("anything"), 1);
}

TEST_F(PrefixTableMember, PacSciSetupDialogReplacesADriveAddressOutOfRange) {
    load(152);
    std::string caption;
    const uPLCSETUP kept = setupDialog(newSetup(), "12", &caption, "P32MPLC152-500.png");
    EXPECT_EQ(caption, "Pac Sci - Setup");
    WORD node = kept.common.nodeId;
    EXPECT_EQ(node, 12);
    // 256 is one past the largest address. The result 255 is this member's default node as well as
    // its upper limit; the Seco and Atos dialogs, where the two differ, show that it is the
    // default that is taken.
    node = setupDialog(newSetup(), "256", &caption, nullptr).common.nodeId;
    EXPECT_EQ(node, 255);
}

TEST_F(PrefixTableMember, PacSciPageOffersTheCommandAreaOnlyToRestrictedFields) {
    load(152);
    {
        ReferencePage page(driver.GetHandle(), addressOf({kDword, 1, 12}), setupOf(1));
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        // The command area is missing from the list because it is restricted and this field's kind
        // does not admit such areas.
        EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Integer Variable", "Float Variable"}));
        EXPECT_EQ(pilot.text(407), "PARAMETER12");
        EXPECT_TRUE(pilot.isEnabled(402));
        EXPECT_FALSE(pilot.isVisible(428)) << "no BIT in a numeric field's area";
        picture(g_page, "P32MPLC152-FIELDREFPPG.png");
        page.enter(407, "parameter40000");
        EXPECT_EQ(read(page.field->address).offset, 40000);
        // Choosing another area brings the address into line with it: the DWORD format is not
        // kept, and the offset goes back from 40000 to the area's first.
        ASSERT_TRUE(pilot.chooseText(403, "Float Variable"));
        EXPECT_EQ(read(page.field->address).format, kReal);
        EXPECT_EQ(pilot.text(407), "PARAMETER0");
        // A static attribute field has no address to show: only the apply step runs.
        page.field->fieldClass = 3;
        page.field->attribute = 0;
        page.enter(404, "77");
        EXPECT_EQ(read(page.field->address).offset, 77);
        EXPECT_EQ(pilot.text(407), "PARAMETER0") << "the controls stay as they are";
    }
    // Commands are texts: an ASCII field that admits restricted areas.
    ReferencePage page(driver.GetHandle(), addressOf({kAscii, 3, 4}), setupOf(1), kRestrictedAreas, 2);
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Command"}));
    EXPECT_EQ(pilot.text(407), "COMMAND4");
    EXPECT_EQ(read(page.field->address).area, 3);
    // Both controls are off because the member locks the page in restricted areas. The page
    // refresh applies this from the area of the field's address, so it holds as soon as the page
    // opens.
    EXPECT_FALSE(pilot.isEnabled(402)) << "the command area fixes the format";
    EXPECT_FALSE(pilot.isEnabled(407)) << "and the address text";
}

// --- P32MPLC092 Warner SECO -------------------------------------------------------------

TEST_F(PrefixTableMember, SecoNamesItselfAndCarriesItsPanelDriver) {
    checkIdentity({92, 110, {"110.110.65", "Warner SECO", "5.03", "5.01"},
                   "The Attached Panel is Made for a SECO Drive but the Current Project Specifies a Different Type",
                   32768, 0xC0, 2, 0x41, "SECO V4.01"});
    EXPECT_EQ(text(302), "2) Danaher");
    EXPECT_EQ(text(901), "MENU.0");
    // Strings 901 to 935 name 35 menus in area order. The names do not count on evenly: area 10 is
    // menu 9, but area 35 is menu 91.
    EXPECT_EQ(text(935), "MENU.91");
    EXPECT_EQ(text(601), "") << "no short area names";
}

// The menu prefixes begin with a blank, which the writer keeps; typed texts
// (their leading blanks dropped) still find their menu.
TEST_F(PrefixTableMember, SecoTextsNameTheMenuAndTheParameter) {
    // Menu n is area n + 1 for menus 0 to 9, so "MENU 9.999" gives area 10. A digit after a second
    // point selects a bit in hexadecimal: F is 15, stored counting from 1 as 16 and written with
    // two digits as 0F. Naming a bit also turns the WORD format into BIT.
    load(92);
    checkTexts({
        {1, {kWord, 1, 0}, " MENU 0.12", true, {kWord, 1, 12}, " MENU 0.12"},
        {1, {kWord, 1, 0}, "menu 0.12", true, {kWord, 1, 12}, " MENU 0.12"},
        {1, {kWord, 0, 0}, "MENU 9.999", true, {kWord, 10, 999}, " MENU 9.999"},
        // A DWORD takes two of the Warner Seco's two-byte elements.
        {1, {kDword, 1, 0}, "MENU 9.998", true, {kDword, 10, 998}, " MENU 9.998"},
        {1, {kDword, 1, 0}, "MENU 9.999", false, {}, nullptr},
        {2, {kWord, 36, 0}, "MENU 6.0", true, {kWord, 7, 0}, " MENU 6.0"},
        {1, {kWord, 1, 0}, "MENU 0.12.F", true, {kBit, 1, 12, 16}, " MENU 0.12.0F"},
        {1, {kWord, 1, 0}, "MENU 9.1000", false, {}, nullptr},
        {1, {kWord, 1, 0}, "MENU 1.", false, {}, nullptr},
        {1, {kWord, 1, 0}, "MENU 12", false, {}, nullptr},
        // Menu 7 serves only fields of the special usage.
        {1, {kWord, 1, 0}, "MENU 7.5", false, {}, nullptr},
    });
    EXPECT_EQ(format(addressOf({kWord, 35, 3}), setupOf(2)), " MENU 91.3");
}

TEST_F(PrefixTableMember, SecoNeutralAddressCarriesTheModelInByteFour) {
    load(92);
    uPLCSETUP danaher = setupOf(2);
    danaher.common.nodeId = 4;
    danaher.common.flags = kPlcSetupNodeIdSet;
    // Danaher elements are four bytes; bits 4-5 of byte 10 take the model.
    EXPECT_EQ(toNeutral({kWord, 3, 10, 0, 0, 0x8F}, danaher), (std::vector<BYTE>{4, 2, 40, 0, 0xAF}));
    // The same offset under model 1 counts two-byte elements and gives 20, and the model alone
    // makes byte 4 0x10.
    EXPECT_EQ(toNeutral({kWord, 3, 10}, setupOf(1)), (std::vector<BYTE>{0, 2, 20, 0, 0x10}));
    BYTE wordForm[2] = {2, 0};
    EXPECT_EQ(fromNeutral({4, 2, 40, 0, 0xAF}, danaher, wordForm), (Address{0, 3, 10, 0, 0, 0xAF}));
    // Menu 7 is no area of an ordinary field: the default menu and its first parameter.
    const Address special = fromNeutral({4, 7, 40, 0, 0x20}, danaher, wordForm, {kWord, 3, 3});
    EXPECT_EQ(special.area, 1);
    EXPECT_EQ(special.offset, 0);

    const auto pack = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    const auto unpack = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    BYTE record[16] = {};
    uPLCSETUP setup = setupOf(1);
    setup.bytes[4] = 0x5A;
    ASSERT_EQ(pack(record, &setup, nullptr), 1u);
    // Byte 0 of the record counts models from zero, while byte 10 holds the model id as it is.
    // Model 1 therefore appears as 0 and as 1.
    EXPECT_EQ(record[0], 0) << "model 1";
    EXPECT_EQ(record[1], 0x5A);
    EXPECT_EQ(record[10], 1);
    setup.common.model = 7;
    pack(record, &setup, nullptr);
    // Model 7 is in no row of this member, and the index written is 2 instead of 7 - 1 = 6, so the
    // record never names a model beyond the table.
    EXPECT_EQ(record[0], 2) << "an unknown model names the default index";
    uPLCSETUP back{};
    record[10] = 2;
    ASSERT_EQ(unpack(record, &back, nullptr), 1u);
    EXPECT_EQ(back.bytes[4], 0x5A);
    const WORD model = back.common.model;
    EXPECT_EQ(model, 2);

    EXPECT_EQ(plcString(1), "SECO-Seco");
    EXPECT_EQ(plcString(2), "SECO-Danaher");
    // Models and strings that are not in the table lead to Danaher, the default controller name,
    // even though a new setup is free to start with another model.
    EXPECT_EQ(plcString(9), "SECO-Danaher");
    EXPECT_EQ(modelOfPlcString("SECO-Seco"), 1);
    EXPECT_EQ(modelOfPlcString("SECO-?"), 2);
}

TEST_F(PrefixTableMember, SecoNewSetupsAndTheSetupDialog) {
    load(92);
    const uPLCSETUP setup = newSetup();
    EXPECT_EQ(setup.bytes[0] & 0x0F, 6) << "9600 baud";
    WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 0);
    std::string caption;
    // 300 is replaced by the default node 0, not by the nearest permitted value 255.
    node = setupDialog(setup, "300", &caption, "P32MPLC092-500.png").common.nodeId;
    EXPECT_EQ(caption, "SECO - Setup");
    EXPECT_EQ(node, 0);
    node = setupDialog(setup, "200", &caption, nullptr).common.nodeId;
    EXPECT_EQ(node, 200);
}

TEST_F(PrefixTableMember, SecoPageFindsTheFirstFormatAndMarksByteTen) {
    load(92);
    // BYTE, the Warner Seco default, is no numeric field's format: BIT in
    // menus 0 to 5, WORD in the others.
    ReferencePage page(driver.GetHandle(), addressOf({kByte, 1, 5}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(410), "&Menu #");
    EXPECT_EQ(pilot.text(411), "&Parameter");
    EXPECT_EQ(pilot.items(403).size(), 8u) << "menus 0 to 6 and 9";
    // The page opened with BYTE, which no numeric field may use here, so it moved to the first
    // format the area allows.
    EXPECT_EQ(read(page.field->address).format, kBit);
    EXPECT_EQ(pilot.items(428).size(), 16u);
    EXPECT_EQ(pilot.text(407), " MENU 0.5.00");
    picture(g_page, "P32MPLC092-FIELDREFPPG.png");
    // Byte 10 follows the display flags at each refresh: the decimals of a
    // fixed-point field and bit 6 for an unsigned value; the model bits stay.
    page.field->address.bytes[10] = 0x30;
    page.field->display.flags |= kDispFixedPoint;
    page.field->display.decimals = 3;
    ASSERT_TRUE(pilot.chooseText(403, "MENU.6"));
    EXPECT_EQ(read(page.field->address).format, kWord);
    EXPECT_EQ(read(page.field->address).area, 7);
    const bool isSigned = (page.field->display.flags & kDispSigned) != 0;
    // Three decimals fill the low bits, and model bits 0x30 stay. A signed field gives 0x33, an
    // unsigned one 0x70 | 3 = 0x73. The expectation follows the field's own sign flag, so the test
    // does not depend on how the fixture sets it.
    EXPECT_EQ(page.field->address.bytes[10], (isSigned ? 0x30 : 0x70) | 3);

    // An ASCII field finds no format in any menu.
    ReferencePage text(driver.GetHandle(), addressOf({kAscii, 1, 5}), setupOf(1), 0, 2);
    // With no menu that offers a text format the area list is empty, and the page must still open.
    EXPECT_TRUE(text.pilot().items(403).empty());
}

// --- P32MPLC068 Atos ----------------------------------------------------------------------

TEST_F(PrefixTableMember, AtosNamesItselfAndCarriesItsPanelDriver) {
    checkIdentity({68, 86, {"86.86.64", "Atos               ", "5.04", "5.01"},
                   "The Attached Panel is Made for Atos PLCs but the Current Project Specifies a Different Type",
                   32768, 0xC0, 2, 0x40, "ATOS ver 4.00"});
    EXPECT_EQ(text(301), "1)Atos         ");
    EXPECT_EQ(text(903), "") << "the BLOC area has no name";
    EXPECT_EQ(plcString(1), "Atos-Atos  ");
}

TEST_F(PrefixTableMember, AtosOffsetsAreHexadecimal) {
    // The digits in these texts are hexadecimal while the expected offsets are decimal: 400 is
    // 1024, 3FF is 1023, 1F3E is 7998 and 1F3F is 7999. The variables end at 7999, so a WORD,
    // which takes two bytes, can start no later than 7998. In "BYT10.7" the byte is 16 and the bit
    // 7, stored from 1 as 8.
    load(68);
    checkTexts({
        {1, {kWord, 2, 1024}, "VAR400", true, {kWord, 2, 1024}, "VAR400"},
        {1, {kByte, 1, 0}, "byt3ff", true, {kByte, 1, 1023}, "BYT3FF"},
        {1, {kWord, 2, 1024}, "var1f3e", true, {kWord, 2, 7998}, "VAR1F3E"},
        // The last byte of the variables holds a BYTE, not a WORD.
        {1, {kByte, 2, 1024}, "VAR1F3F", true, {kByte, 2, 7999}, "VAR1F3F"},
        {1, {kWord, 2, 1024}, "VAR1F3F", false, {}, nullptr},
        {1, {kByte, 2, 1024}, "VAR1F40", false, {}, nullptr},
        // The variables start at 400; BYT is no prefix of the text.
        {1, {kWord, 2, 1024}, "VAR3FF", false, {}, nullptr},
        {1, {kBit, 1, 0}, "BYT10.7", true, {kBit, 1, 16, 8}, "BYT10.07"},
        {1, {kByte, 1, 0}, "BYT10G", false, {}, nullptr},
        // BLOC serves tags and the optimisation; fields do not reach it.
        {1, {kByte, 1, 0}, "BLOC10", false, {}, nullptr},
    });
    EXPECT_EQ(format(addressOf({kWord, 2, 4096}), setupOf(1)), "VAR1000");
    EXPECT_EQ(format(addressOf({kByte, 3, 255}), setupOf(1)), "BLOCFF");
}

TEST_F(PrefixTableMember, AtosOptimisedReadsStartOnFourByteBounds) {
    load(68);
    const auto span = exportOf<decltype(&ExpGetByteOffsetAndLengthForOpt)>("ExpGetByteOffsetAndLengthForOpt");
    const auto place = exportOf<decltype(&ExpSetPLCAddressForOpt)>("ExpSetPLCAddressForOpt");
    struct Case {
        // The neutral offset in each case is 0x40B with 5 bytes to read. Rounded down to a
        // multiple of four it becomes 0x408, and the three bytes gained in front raise the length
        // to 8, so the end of the read stays at 0x40F.
        BYTE code;
        DWORD align;
        DWORD offset, length;
    } cases[] = {
        {3, 1, 0x408, 8}, {3, 0, 0x40B, 5}, {'F', 1, 0x40B, 5}, {'I', 1, 0x40B, 5}, {'O', 1, 0x40B, 5}, {2, 1, 0x408, 8},
    };
    for (const Case& c : cases) {
        BYTE neutral[5] = {1, c.code, 0x0B, 0x04, 0};
        DWORD length = 0;
        EXPECT_EQ(span(neutral, nullptr, 5, c.align, &length), c.offset) << int{c.code} << " " << c.align;
        EXPECT_EQ(length, c.length) << int{c.code} << " " << c.align;
        BYTE out[5] = {};
        // This export gets no align argument. It rounds by the area code alone, so the case with
        // align 0 still expects 0x08 in the low byte here.
        ASSERT_EQ(place(out, neutral, nullptr), 1u);
        const BYTE expected[5] = {1, c.code, static_cast<BYTE>(c.code == 'F' || c.code == 'I' || c.code == 'O' ? 0x0B : 0x08),
                                  0x04, 0};
        EXPECT_EQ(std::memcmp(out, expected, 5), 0) << int{c.code};
    }
    EXPECT_EQ(span(nullptr, nullptr, 5, 1, nullptr), 0u);

    uPLCSETUP setup = setupOf(1);
    uPLCADR bloc = addressOf({kByte, 3, 16});
    // 60 is the read span set for the area, independent of the offset 16 in the address.
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&setup, &bloc), 60u);
    const auto supported = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    tagFIELDREC field{};
    field.fieldClass = 2;
    BYTE count = 0;
    field.address = bloc;
    EXPECT_EQ(supported(&setup, &field, &count), 1u);
    EXPECT_EQ(count, 1);
    field.address = addressOf({kByte, 2, 1024});
    EXPECT_EQ(supported(&setup, &field, &count), 0u) << "only the BLOC area joins optimised reads";
}

TEST_F(PrefixTableMember, AtosSlaveIdsRunFromOneTo31) {
    load(68);
    const uPLCSETUP setup = newSetup();
    WORD node = setup.common.nodeId;
    EXPECT_EQ(node, 1);
    const Address field = newField(setup);
    EXPECT_EQ(field.area, 2);
    EXPECT_EQ(field.format, kWord);
    // The variables begin at 400 hexadecimal, so a new field starts at 1024 and not at 0, an
    // offset the area would refuse.
    EXPECT_EQ(field.offset, 1024);
    std::string caption;
    for (const char* refused : {"0", "32"}) {
        node = setupDialog(setup, refused, &caption, nullptr).common.nodeId;
        // 0 and 32 lie just outside 1 to 31. Both give the default 1, so 32 is not pulled back to
        // 31.
        EXPECT_EQ(node, 1) << refused;
    }
    node = setupDialog(setup, "31", &caption, "P32MPLC068-500.png").common.nodeId;
    EXPECT_EQ(node, 31);
    EXPECT_EQ(caption, "Atos Setup");

    ReferencePage page(driver.GetHandle(), addressOf({kWord, 2, 4096}), setupOf(1));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"BYTE", "VARIABLE"}));
    EXPECT_EQ(pilot.text(404), "1000");
    EXPECT_EQ(pilot.text(407), "VAR1000");
    picture(g_page, "P32MPLC068-FIELDREFPPG.png");
    // The offset edit reads and shows hexadecimal like the address text: 4096 appears as 1000, and
    // 1f3e is taken as 7998.
    page.enter(404, "1f3e");
    EXPECT_EQ(read(page.field->address).offset, 7998);
    page.spin(0);
    EXPECT_EQ(read(page.field->address).offset, 1024) << "a WORD above 1F3E wraps to the first";
}

// --- P32MPLC090 BRU -----------------------------------------------------------------------

TEST_F(PrefixTableMember, BruNamesItselfAndCarriesTheOlderPanelDriver) {
    // 48 KB of image, of which the header sends two blocks.
    checkIdentity({90, 108, {"108.108.57", "BRU + Link       ", "5.05", "5.01"},
                   "The Attached Panel is made for an BRU Drive but the Current Project Specifies a Different Type",
                   49152, 0, 2, 0x39, "BRU Advantage V3.09"});
    EXPECT_EQ(text(901), "Velocity");
    EXPECT_EQ(text(963), "Velocity Scale ");
    EXPECT_EQ(text(999), "G3");
    EXPECT_EQ(text(1000), "Internal Variables");
    EXPECT_EQ(text(699), "P99");
    EXPECT_EQ(text(700), "");
    EXPECT_NE(FindResource(driver.GetHandle(), "DEFINEFIELDDLG", RT_DIALOG), nullptr);
    EXPECT_NE(FindResource(driver.GetHandle(), "ALARMDLG", RT_DIALOG), nullptr);
    EXPECT_EQ(plcString(1), "AB Ultra-Ultra Series");
    EXPECT_EQ(modelOfPlcString("AB Ultra-Ultra Series"), 1);
}

// Every prefix is the whole 16-character mnemonic field, blanks included.
TEST_F(PrefixTableMember, BruTextsHoldTheWholeParameterName) {
    // A prefix is compared with its full width. "MV 14C" lacks the inner blanks and fails, and in
    // "IT   1D4 1D5    8" the number begins only at character 17. Areas with one element take no
    // number at all, so a digit after their name is refused.
    load(90);
    checkTexts({
        {1, {kWord, 3, 0}, "MV   14C        ", true, {kWord, 1, 0}, "MV   14C        "},
        {1, {kWord, 3, 0}, "  mv   14c        ", true, {kWord, 1, 0}, "MV   14C        "},
        {1, {kWord, 3, 0}, "MV 14C", false, {}, nullptr},
        {1, {kWord, 3, 0}, "MV   14C        1", false, {}, nullptr},
        {1, {kDword, 5, 0}, "IT   1D4 1D5    8", true, {kDword, 5, 8}, "IT   1D4 1D5    8"},
        // The full range ends at 8 though the read/write range reaches 9.
        {1, {kDword, 5, 0}, "IT   1D4 1D5    9", false, {}, nullptr},
        {1, {kDword, 5, 0}, "IT   1D4 1D5    ", false, {}, nullptr},
        {1, {kDword, 100, 0}, "INV             40", true, {kDword, 100, 40}, "INV             40"},
        {1, {kDword, 100, 0}, "INV             41", false, {}, nullptr},
        // Two areas share the gear and the fault-status prefixes: the
        // current one of the pair, else the lower id.
        {1, {kWord, 28, 0}, "GM   042 043    ", true, {kWord, 28, 0}, "GM   042 043    "},
        {1, {kWord, 1, 0}, "GM   042 043    ", true, {kWord, 27, 0}, "GM   042 043    "},
        {1, {kWord, 31, 0}, "FS   135        ", true, {kWord, 31, 0}, "FS   135        "},
        {1, {kWord, 1, 0}, "FS   135        ", true, {kWord, 4, 0}, "FS   135        "},
        {1, {kWord, 1, 0}, "SI       12E    ", true, {kWord, 47, 0}, "SI       12E    "},
        // The G areas are offered to no ordinary field.
        {1, {kWord, 1, 0}, "MFW  002        ", false, {}, nullptr},
    });
    uPLCADR address = addressOf({kDword, 5, 0});
    // The same text was refused above for an ordinary field. Here the special usage applies, and
    // the end of the range is 9 instead of 8.
    ASSERT_TRUE(parseSpecial("IT   1D4 1D5    9", address, setupOf(1)))
        << "a field of the special usage takes the read/write range";
    EXPECT_EQ(read(address).offset, 9);
    EXPECT_EQ(read(address).area, 5);
}

TEST_F(PrefixTableMember, BruInternalVariablesCarryTheirBiasInTheNeutralForm) {
    load(90);
    const uPLCSETUP setup = setupOf(1);
    // The bias is added before scaling to bytes: variable 3 plus 8 is 11, times four is 44. Area 5
    // has no bias, so its offset 2 is simply 8.
    EXPECT_EQ(toNeutral({kDword, 100, 3}, setup), (std::vector<BYTE>{0, 100, 44, 0, 0}));
    EXPECT_EQ(toNeutral({kDword, 5, 2}, setup), (std::vector<BYTE>{0, 5, 8, 0, 0}));
    BYTE dwordForm[2] = {3, 0};
    EXPECT_EQ(fromNeutral({0, 100, 44, 0}, setup, dwordForm), (Address{0, 100, 3, 0, 0}));
    EXPECT_EQ(fromNeutral({0, 5, 8, 0}, setup, dwordForm), (Address{0, 5, 2, 0, 0}));
    // A position before the bias names no variable: the range test's offset.
    EXPECT_EQ(fromNeutral({0, 100, 4, 0}, setup, dwordForm).area, 100);
    EXPECT_LE(fromNeutral({0, 100, 4, 0}, setup, dwordForm).offset, 40);
}

TEST_F(PrefixTableMember, BruRestrictedParametersAreListedOnlyToRestrictedFields) {
    load(90);
    {
        ReferencePage page(driver.GetHandle(), addressOf({kWord, 1, 0}), setupOf(1));
        ASSERT_TRUE(page.attached);
        const auto areas = page.pilot().items(403);
        EXPECT_EQ(areas.front(), "Velocity");
        // The first four are restricted areas; G1 is one of the areas offered to no ordinary
        // field. Each must be absent, whatever the reason.
        for (const char* restricted : {"Define Home", "Reset Faults", "Reset Drive", "Start Index", "G1"})
            EXPECT_EQ(std::count(areas.begin(), areas.end(), restricted), 0) << restricted;
        EXPECT_EQ(page.pilot().text(407), "MV   14C        ");
        EXPECT_FALSE(page.pilot().isEnabled(404)) << "a single offset";
        picture(g_page, "P32MPLC090-FIELDREFPPG.png");
    }
    ReferencePage page(driver.GetHandle(), addressOf({kAscii, 44, 0}), setupOf(1), kRestrictedAreas, 2);
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    // The whole list is compared, so the field that admits restricted areas sees these four and
    // none of the ordinary parameters.
    EXPECT_EQ(pilot.items(403),
              (std::vector<std::string>{"Define Home", "Reset Faults", "Reset Drive", "Start Index"}));
    EXPECT_EQ(pilot.text(407), "RESET FAULTS    ");
    EXPECT_FALSE(pilot.isEnabled(402));
    EXPECT_FALSE(pilot.isEnabled(407));

    std::string caption;
    setupDialog(newSetup(), nullptr, &caption, "P32MPLC090-500.png");
    EXPECT_EQ(caption, "BRU - Setup");
}

// The older build's field definition dialog, its caption followed by the
// panel driver's version, the reference part the page's.
TEST_F(PrefixTableMember, BruDefinesAFieldInItsOwnDialog) {
    load(90);
    // The dialog's context carries global memory handles, not pointers, so the field and the setup
    // are placed in such blocks. GHND also zeroes them, and only the members set below differ from
    // zero.
    HGLOBAL fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
    field->fieldClass = 2;
    field->width = 6;
    field->height = 1;
    field->display.flags = 2 << 3;
    field->address = addressOf({kDword, 5, 3});
    HGLOBAL setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
    *static_cast<uPLCSETUP*>(GlobalLock(setupBlock)) = setupOf(1);
    // Both blocks stay locked while the dialog runs, so the pointers used to fill them remain
    // valid until the unlock at the end.
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = fieldBlock;
    context->plcSetup = setupBlock;
    context->nodeSetup = setupOf(1);
    std::string caption, reference;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        reference = pilot.text(407);
        // The framework's template lays the offset edit and its list on one place.
        const auto file = testsupport::dialogPictureFolder() / "P32MPLC090-DEFINEFIELDDLG.png";
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), file.string()));
        // Cancel closes the dialog without applying anything. The texts to be checked were copied
        // out before, because the controls are gone once the dialog has ended.
        pilot.press(IDCANCEL);
    });
    exportOf<decltype(&ExecPLCFieldDlg)>("ExecPLCFieldDlg")(nullptr, context.get());
    // Drops a script that was never used. Had the dialog failed to open, the waiting script would
    // otherwise answer the next test's dialog.
    win32::clearDialogScripts();
    EXPECT_EQ(caption, "BRU Define Field - ver. 3.09");
    EXPECT_EQ(reference, "IT   1D4 1D5    3");
    // Each block is unlocked before it is freed, after the last use of the context that names it.
    GlobalUnlock(setupBlock);
    GlobalFree(setupBlock);
    GlobalUnlock(fieldBlock);
    GlobalFree(fieldBlock);
}

// --- P32MPLC079 Electro Craft --------------------------------------------------------------

TEST_F(PrefixTableMember, ElectroCraftNamesItselfAndCarriesItsPanelDriver) {
    checkIdentity({79, 97, {"97.97.64", "Electro Craft     ", "5.03", "5.01"},
                   "The Attached Panel is made for an Electro Craft-Drive but the Current Project Specifies a Different "
                   "Type",
                   32768, 0xC0, 2, 0x40, "Electro-Craft V4.00"});
    EXPECT_EQ(text(919), "l1p1");
    EXPECT_EQ(text(945), "Macro");
    EXPECT_EQ(text(635), "Pg");
    EXPECT_EQ(text(636), "") << "short names end with area 35";
    EXPECT_EQ(plcString(1), "ELECTRO-CRAFT-iQ Series");
    // Model 3 is not in the table, so the string is that of the default model.
    EXPECT_EQ(plcString(3), "ELECTRO-CRAFT-iQ Series");
}

// One-letter prefixes need digits (or, for S, nothing but blanks), so the
// longer names that start with the same letter fall through to their areas.
TEST_F(PrefixTableMember, ElectroCraftTextsFallThroughToTheLongerNames) {
    // Prefixes are tried in turn and one that matches can still fail on what follows it: "IAVE"
    // begins with I, but AVE is no number, so the search goes on to area 23. A DWORD takes two of
    // the input elements, which is why I52, using 52 and 53, is the last one accepted.
    load(79);
    checkTexts({
        {1, {kDword, 4, 1}, "I1", true, {kDword, 1, 1}, "I1"},
        {1, {kDword, 4, 1}, "i52", true, {kDword, 1, 52}, "I52"},
        // A DWORD at input 53 would reach past the last input.
        {1, {kDword, 4, 1}, "I53", false, {}, nullptr},
        {1, {kDword, 4, 1}, "I54", false, {}, nullptr},
        {1, {kDword, 4, 1}, "I0", false, {}, nullptr},
        {1, {kDword, 4, 1}, "IAVE", true, {kDword, 23, 0}, "IAVE"},
        {1, {kDword, 4, 1}, "GPOS", true, {kDword, 18, 0}, "GPOS"},
        {1, {kDword, 4, 1}, "FE", true, {kDword, 17, 0}, "FE"},
        {1, {kDword, 4, 1}, "G", false, {}, nullptr},
        {1, {kDword, 4, 1}, "S   ", true, {kDword, 7, 0}, "S"},
        {1, {kDword, 4, 1}, "V64", true, {kDword, 4, 64}, "V64"},
        {1, {kDword, 0, 1}, "V65", false, {}, nullptr},
        // Shared prefixes: the current area of the pair, else the lower id.
        {1, {kAscii, 4, 1}, "SLEW", true, {kAscii, 10, 0}, "SLEW"},
        {1, {kDword, 11, 0}, "slew", true, {kDword, 11, 0}, "SLEW"},
        {1, {kDword, 4, 1}, "l1p1", true, {kDword, 19, 0}, "L1P1"},
        {1, {kDword, 25, 0}, "L1P1", true, {kDword, 25, 0}, "L1P1"},
        {1, {kDword, 34, 0}, "PCMD", true, {kDword, 34, 0}, "PCMD"},
        {1, {kDword, 4, 1}, "PCMD", true, {kDword, 30, 0}, "PCMD"},
        {1, {kDword, 4, 1}, "PVE1", true, {kDword, 40, 0}, "PVE1"},
        // The macro area's commands are texts.
        {1, {kDword, 4, 1}, "CMD", true, {kAscii, 45, 0}, "CMD"},
        {1, {kBit, 4, 1}, "B9.F", true, {kBit, 5, 9, 16}, "B9.0F"},
        // The range test takes the field's format before the bit part: a
        // DWORD at the last bit register would reach past it.
        {1, {kDword, 4, 1}, "B9.F", false, {}, nullptr},
        {1, {kDword, 4, 1}, "O3.0", true, {kBit, 2, 3, 1}, "O3.00"},
    });
}

TEST_F(PrefixTableMember, ElectroCraftPageListsTheMacroOnlyToRestrictedFields) {
    load(79);
    const uPLCSETUP setup = newSetup();
    const Address field = newField(setup);
    EXPECT_EQ(field.area, 4);
    EXPECT_EQ(field.format, kDword);
    EXPECT_EQ(field.offset, 1);
    {
        ReferencePage page(driver.GetHandle(), addressOf({kBit, 5, 3, 2}), setup);
        ASSERT_TRUE(page.attached);
        auto pilot = page.pilot();
        const auto areas = pilot.items(403);
        // Every area but the macro and GEAR, which holds texts only.
        EXPECT_EQ(areas.size(), 43u);
        EXPECT_EQ(std::count(areas.begin(), areas.end(), "Macro"), 0);
        EXPECT_EQ(std::count(areas.begin(), areas.end(), "GEAR"), 0);
        EXPECT_EQ(pilot.items(428).size(), 16u);
        EXPECT_EQ(pilot.text(407), "B3.01");
        picture(g_page, "P32MPLC079-FIELDREFPPG.png");
    }
    ReferencePage page(driver.GetHandle(), addressOf({kAscii, 45, 0}), setup, kRestrictedAreas);
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.items(403), (std::vector<std::string>{"Macro"}));
    // Restricted areas are only filtered from the list here. This member leaves the page unlocked,
    // unlike Pac Sci and BRU, where the same control is disabled.
    EXPECT_TRUE(pilot.isEnabled(402)) << "the macro area locks no control";

    // Offset 10 times two-byte elements gives 20, and the next conversion divides it back to 10.
    EXPECT_EQ(toNeutral({kDword, 4, 10}, setup), (std::vector<BYTE>{0, 4, 20, 0, 0}));
    BYTE dwordForm[2] = {3, 0};
    EXPECT_EQ(fromNeutral({0, 4, 20, 0}, setup, dwordForm), (Address{0, 4, 10, 0, 0}));

    std::string caption;
    const WORD node = setupDialog(setup, "256", &caption, "P32MPLC079-500.png").common.nodeId;
    EXPECT_EQ(caption, "Electro-Craft - Setup");
    // The out-of-range 256 falls back to the default node 0.
    EXPECT_EQ(node, 0);
}

// --- P32MPLC047 Compumotor 6000 ----------------------------------------------------------

TEST_F(PrefixTableMember, CompumotorNamesItselfAndCarriesItsPanelDriver) {
    // The image is 48 KB and the header counts three blocks, against two for the 32 KB images. BRU
    // has the same size but counts only two.
    checkIdentity({47, 65, {"65.65.65", "Compumotor 6000 ", "5.06", "5.01"},
                   "The Attached Panel is Made for Compumotor 6000 but the Current Project Specifies a Different Type",
                   49152, 0xC0, 3, 0x41, "Compumotor 6000 4.01"});
    EXPECT_EQ(text(308), "8) Compumotor 6K");
    EXPECT_EQ(text(601), "CMND ");
    EXPECT_EQ(text(922), "Master Encoder Pos. ");
    EXPECT_EQ(plcString(4), "Compumotor 6000-AT6450.");
    EXPECT_EQ(plcString(0), "Compumotor 6000-6200.") << "an unknown model takes index 6";
    EXPECT_EQ(modelOfPlcString("Compumotor 6000-AT6450."), 4);
    EXPECT_EQ(modelOfPlcString("Compumotor 6000-Compumotor6K"), 8);
    EXPECT_EQ(modelOfPlcString("nothing"), 6);
}

TEST_F(PrefixTableMember, CompumotorTextsFollowEachModelsRanges) {
    // The model of each case decides the range: VAR150 is refused for models 1 and 2 but taken for
    // model 3, and VAR225 for model 8. The same holds for the form of a text: model 8 needs a
    // block before the number, as in "ANI3 17", while model 3 refuses that form. The block is kept
    // in byte 10. Bit 1F is 31, stored from 1 as 32, and WORD 1 of a four-byte element is byte
    // position 2.
    load(47);
    checkTexts({
        {3, {kReal, 2, 1}, "VAR150", true, {kReal, 2, 150}, "VAR150"},
        {1, {kReal, 2, 1}, "VAR150", false, {}, nullptr},
        {2, {kReal, 2, 1}, "VAR150", false, {}, nullptr},
        {3, {kReal, 2, 1}, "VAR0", false, {}, nullptr},
        {8, {kReal, 2, 1}, "var225", true, {kReal, 2, 225}, "VAR225"},
        // The 6K's analog inputs come in blocks; the parser keeps any block number.
        {8, {kReal, 8, 1}, "ANI3 17", true, {kReal, 8, 17, 0, 0, 3}, "ANI3 17"},
        {8, {kReal, 8, 1}, "ANI9 5", true, {kReal, 8, 5, 0, 0, 9}, "ANI9 5"},
        {8, {kReal, 8, 1}, "ANI 5", false, {}, nullptr},
        {8, {kReal, 8, 1}, "ANI3 33", false, {}, nullptr},
        {3, {kReal, 8, 1}, "ANI4", true, {kReal, 8, 4}, "ANI4"},
        {3, {kReal, 8, 1}, "ANI5", false, {}, nullptr},
        {3, {kReal, 8, 1}, "ANI3 17", false, {}, nullptr},
        // The command channel is one text element: no number follows.
        {1, {kAscii, 1, 1}, "CMND", true, {kAscii, 1, 1}, "CMND"},
        {1, {kAscii, 1, 1}, "CMND1", false, {}, nullptr},
        {8, {kAscii, 1, 1}, "CMND1", false, {}, nullptr},
        {1, {kBit, 3, 1}, "VARB3.1F", true, {kBit, 3, 3, 32}, "VARB3.1F"},
        // BYTE numbers its byte, WORD its word of the four-byte element.
        {1, {kByte, 3, 1}, "VARB3.3", true, {kByte, 3, 3, 0, 3}, "VARB3.3"},
        {1, {kWord, 3, 1}, "VARB3.1", true, {kWord, 3, 3, 0, 2}, "VARB3.1"},
        {1, {kWord, 3, 1}, "VARB3", true, {kWord, 3, 3, 0, 0}, "VARB3.0"},
        {4, {kReal, 2, 1}, "PMAS", true, {kReal, 24, 1}, "PMAS"},
        // The DAC and LIM entries stand behind FB in area 21's place.
        {4, {kReal, 2, 1}, "DAC", false, {}, nullptr},
        // A bit address without its bit names the whole input word.
        {8, {kBit, 5, 1}, "IN", true, {kDword, 5, 1}, "IN"},
        {8, {kBit, 5, 1}, "IN3 .1F", true, {kBit, 30, 1, 32, 0, 3}, "IN3 .1F"},
        {8, {kBit, 5, 1}, "IN3 ", true, {kDword, 30, 1, 0, 0, 3}, "IN3 "},
        {8, {kBit, 40, 1}, "IN", false, {}, nullptr},
    });
}

TEST_F(PrefixTableMember, CompumotorRealLimitsAndRecipeValues) {
    load(47);
    const auto limit = exportOf<decltype(&ExpConvertString2MaxMin)>("ExpConvertString2MaxMin");
    sDISPFORMAT display{};
    display.flags = 2 << 3;  // decimal
    uPLCADR real = addressOf({kReal, 2, 1});
    const struct {
        // Values beyond 1e9 in either direction are cut to that limit, and text without a number
        // counts as 0. With an empty text, action 1 yields the upper limit and action 2 the lower
        // one.
        const char* text;
        int action;
        float expected;
    } cases[] = {
        {"2e9", 0, 1e9f}, {"-3e10", 0, -1e9f}, {" 12.5", 0, 12.5f}, {"abc", 0, 0.0f}, {"", 1, 1e9f}, {"", 2, -1e9f},
    };
    for (const auto& c : cases) {
        // The result is a float carried in a DWORD, so it is preset to a foreign pattern and read
        // back with memcpy rather than by a numeric conversion.
        DWORD value = 0xEEEEEEEE;
        std::string text = c.text;
        ASSERT_TRUE(limit(&display, &value, text.data(), &real, c.action)) << c.text;
        float got = 0;
        std::memcpy(&got, &value, 4);
        EXPECT_EQ(got, c.expected) << c.text << " action " << c.action;
    }
    DWORD value = 7;
    std::string text = "100";
    // Format 10 is the first of the special formats. The value starts as 7, so the 0 expected here
    // has been written, not merely left alone.
    uPLCADR special = addressOf({10, 3, 1});
    ASSERT_TRUE(limit(&display, &value, text.data(), &special, 0));
    EXPECT_EQ(value, 0u) << "the special forms have no limits";
    uPLCADR dword = addressOf({kDword, 3, 1});
    ASSERT_TRUE(limit(&display, &value, text.data(), &dword, 0));
    EXPECT_EQ(value, 100u);

    const auto toImage = exportOf<decltype(&ExpConvertRecDefProject2PLC)>("ExpConvertRecDefProject2PLC");
    const auto fromImage = exportOf<decltype(&ExpConvertRecDefPLC2Project)>("ExpConvertRecDefPLC2Project");
    const float stored = 1.5f;
    DWORD bits = 0;
    std::memcpy(&bits, &stored, 4);
    BYTE pair[2] = {3, 0};
    BYTE image[4] = {};
    ASSERT_EQ(toImage(image, bits, &display, pair, 129), 1u);
    // 1.5 is 0x3FC00000 as a 32-bit float, written here with its highest byte first. The way back
    // must restore the same bits, so the swap has to happen in both directions.
    const BYTE mostSignificantFirst[4] = {0x3F, 0xC0, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(image, mostSignificantFirst, 4), 0);
    DWORD back = 0;
    ASSERT_EQ(fromImage(image, &back, &display, pair, 129), 1u);
    EXPECT_EQ(back, bits);
    // A DWORD value keeps the panel's own order.
    ASSERT_EQ(toImage(image, 0x11223344, &display, pair, 2), 1u);
    // The lowest byte of 0x11223344 comes first, the opposite order to the float above.
    EXPECT_EQ(image[0], 0x44);
}

TEST_F(PrefixTableMember, CompumotorSetupAndTheNeutralForm) {
    load(47);
    const uPLCSETUP setup = newSetup();
    EXPECT_EQ(setup.bytes[0] & 0x0F, 6);
    const Address field = newField(setupOf(8));
    EXPECT_EQ(field.area, 3);
    EXPECT_EQ(field.format, kDword);
    EXPECT_EQ(field.offset, 1);

    // Offset 1 is byte 0, so 12 becomes (12 - 1) * 4 = 44, and the conversion back adds the 1
    // again. Without it, each variable would be read one element too far.
    EXPECT_EQ(toNeutral({kReal, 2, 12}, setupOf(3)), (std::vector<BYTE>{0, 1, 44, 0, 0})) << "offsets count from 1";
    BYTE realForm[2] = {3, 0};
    EXPECT_EQ(fromNeutral({0, 1, 44, 0}, setupOf(3), realForm), (Address{0, 2, 12, 0, 0}));

    const auto pack = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    const auto unpack = exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project");
    uPLCSETUP sixK = setupOf(8);
    sixK.bytes[3] = 0x42;
    BYTE record[16] = {};
    ASSERT_EQ(pack(record, &sixK, nullptr), 1u);
    // Byte 3 of the setup travels as byte 0 of the record and the model id as byte 10. The record
    // comes back into an empty setup, so the 0x42 found there was carried by the record.
    EXPECT_EQ(record[0], 0x42);
    EXPECT_EQ(record[10], 8);
    uPLCSETUP back{};
    ASSERT_EQ(unpack(record, &back, nullptr), 1u);
    EXPECT_EQ(back.bytes[3], 0x42);

    uPLCSETUP optimised = setupOf(1);
    tagFIELDREC text{};
    text.fieldClass = 2;
    text.width = 8;
    text.address = addressOf({kAscii, 22, 1});
    BYTE count = 0;
    const auto supported = exportOf<decltype(&ExpOptimizationSupported)>("ExpOptimizationSupported");
    EXPECT_EQ(supported(&optimised, &text, &count), 1u);
    text.address = addressOf({kAscii, 4, 1});
    EXPECT_EQ(supported(&optimised, &text, &count), 0u);
    // The span is reported for area 4 even though its field was just refused for optimised reads:
    // the two exports answer separate questions.
    EXPECT_EQ(exportOf<decltype(&ExpNumBytesForOptimization)>("ExpNumBytesForOptimization")(&optimised, &text.address),
              58u);

    std::string caption;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        EXPECT_EQ(pilot.items(518).size(), 8u);
        // The setupDialog helper offers to type a node into this control, so it does not suit this
        // member, and the test scripts the dialog itself.
        EXPECT_EQ(GetDlgItem(pilot.dialog(), 517), nullptr) << "no node edit";
        picture(pilot.dialog(), "P32MPLC047-500.png");
        pilot.press(IDOK);
    });
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP chosen = setupOf(8);
    EXPECT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &chosen, nullptr, 0, 0));
    EXPECT_EQ(caption, "Compumotor 6000 - Setup");
    const WORD model = chosen.common.model;
    EXPECT_EQ(model, 8);
}

TEST_F(PrefixTableMember, CompumotorPageKeepsTheBlockInItsRange) {
    load(47);
    ReferencePage page(driver.GetHandle(), addressOf({kReal, 8, 17, 0, 0, 3}), setupOf(8));
    ASSERT_TRUE(page.attached);
    auto pilot = page.pilot();
    EXPECT_EQ(pilot.text(412), "B&lock or Axis");
    EXPECT_EQ(pilot.text(411), "Parameter Value");
    EXPECT_EQ(pilot.text(405), "3");
    EXPECT_TRUE(pilot.isEnabled(405));
    EXPECT_EQ(pilot.text(407), "ANI3 17");
    picture(g_page, "P32MPLC047-FIELDREFPPG.png");
    // The parser accepts block 9, as the text cases show, so the limit of 8 can only come from the
    // page. The test accepts any block from 1 to 8, but the offset 5 must survive.
    page.enter(407, "ANI9 5");
    const BYTE block = read(page.field->address).extra;
    EXPECT_GE(block, 1);
    EXPECT_LE(block, 8) << "the page brings the block back into 1 to 8";
    EXPECT_EQ(read(page.field->address).offset, 5);
    ASSERT_TRUE(pilot.chooseText(403, "Binary Variable"));
    EXPECT_FALSE(pilot.isEnabled(405)) << "no block in the binary variables";
    // Byte 10 would otherwise keep the old block in an area that has none. The offset also returns
    // to 1, the first binary variable.
    EXPECT_EQ(read(page.field->address).extra, 0);
    EXPECT_EQ(pilot.text(407), "VARB1");
    // OK drops the field's tag link.
    page.field->address.record.linkFlags = 0x81;
    page.field->address.record.tagIndex = 9;
    page.command(IDOK);
    // Only the top bit of the flags is cleared, from 0x81 to 0x01, and the tag index goes to 0
    // with it.
    EXPECT_EQ(page.field->address.record.linkFlags, 0x01);
    const WORD tag = page.field->address.record.tagIndex;
    EXPECT_EQ(tag, 0);
}

}  // namespace

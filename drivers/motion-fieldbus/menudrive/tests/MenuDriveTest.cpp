// The menu-addressed drives through the driver manager: identity, menu
// address texts, the drive flags of the address, the neutral form, the
// setup and the reference page's menu list.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

using plctest::picture;
using plctest::ReferencePage;

// Loads a driver by number, 73 or 67, and checks it through its exports, its setup dialog and its
// reference page. Text and conversion cases start from a plain Address, which addressOf packs into
// the driver's byte layout and read unpacks again. The MenuDrive fixture wraps the two text
// exports, and MenuDrivePage adds an open reference page. These format numbers repeat the driver's
// own and must stay equal to them, because they go into the address bytes as they are.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };

// The bit is counted from one, with 0 for no bit: the text "03" is expected as bit 4. The
// defaulted comparison covers all five fields, so an unexpected position fails a case too.
struct Address {
    WORD format = 0, area = 0, offset = 0, bit = 0;
    BYTE position = 0;
    bool operator==(const Address&) const = default;
};
// The words lie at odd byte offsets, so they are copied with memcpy rather than through a WORD
// pointer. Bytes 0 and 10 stay zero; a test that needs drive flags sets byte 10 afterwards.
uPLCADR addressOf(const Address& a) {
    uPLCADR u{};
    std::memcpy(u.bytes + 1, &a.format, 2);
    std::memcpy(u.bytes + 3, &a.area, 2);
    std::memcpy(u.bytes + 5, &a.offset, 2);
    std::memcpy(u.bytes + 7, &a.bit, 2);
    u.bytes[9] = a.position;
    return u;
}
// Leaves out byte 0 and the drive flags in byte 10, so comparing two results says nothing about
// those bytes.
Address read(const uPLCADR& u) {
    Address a;
    std::memcpy(&a.format, u.bytes + 1, 2);
    std::memcpy(&a.area, u.bytes + 3, 2);
    std::memcpy(&a.offset, u.bytes + 5, 2);
    std::memcpy(&a.bit, u.bytes + 7, 2);
    a.position = u.bytes[9];
    return a;
}
// Lets a failed expectation print the address in readable form. The position is widened to int
// because a BYTE would be printed as a character.
std::ostream& operator<<(std::ostream& out, const Address& a) {
    return out << "{format " << a.format << ", area " << a.area << ", offset " << a.offset << ", bit " << a.bit
               << ", position " << int{a.position} << "}";
}

class MenuDrive : public plctest::MemberFixture {
protected:
    // Takes address and setup by value, so the export works on copies and the caller's address
    // stays as it was. The zeroed buffer yields an empty string if the export writes nothing.
    std::string write(uPLCADR address, uPLCSETUP setup) {
        char out[64] = {};
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup,
                                                                                          &address, 1, 0, 1);
        return out;
    }
    // The address is a reference because the export stores its result there, while the setup is a
    // copy. The cast is needed because the export takes a non-const text.
    bool decode(const char* text, uPLCADR& address, uPLCSETUP setup) {
        return exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString")(
                   const_cast<char*>(text), nullptr, &setup, &address, 1, 0, 1) != FALSE;
    }
};

TEST_F(MenuDrive, UnidriveNamesItself) {
    load(73);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 91u);
    EXPECT_EQ(text(1), "91.91.73");
    EXPECT_EQ(text(2), "CT UNIDRIVE");
    EXPECT_EQ(text(3), "5.10");
    EXPECT_EQ(text(4), "10");
    HRSRC found = FindResource(driver.GetHandle(), "PROTOCOLBIN", "MPAPP");
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(driver.GetHandle(), found)));
    // Stops the test here on a null pointer, since the lines below index into the resource.
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0xC0);
    EXPECT_EQ(bytes[16], 3);
    // Bytes 256 and 257 repeat the first and last numbers of text(1): 91, and 0x49, which is 73.
    EXPECT_EQ(bytes[256], 91);
    EXPECT_EQ(bytes[257], 0x49);
}

// One text to decode for one model. The start address matters because parts of it can survive
// decoding, such as the format or the bit. `expected` and `written` are read only when `taken` is
// true, so refused cases leave them empty.
struct TextCase {
    WORD model;
    Address start;
    const char* input;
    bool taken;
    Address expected;
    const char* written;
};

TEST_F(MenuDrive, UnidriveAddressTextsReadAndWriteBack) {
    load(73);
    // The same text can mean different things to two models. "MENU 0.5" is parameter 5 for model
    // 2, but bit 05, stored as 6, for model 1, whose menu 0 has no parameter numbers:
    // ParseMenuAddress puts a blank after the prefix and parses again. "MENU 0.G" is refused
    // because G is no hexadecimal digit. "1F" is bit 31, stored as 32, and needs the 4-byte
    // elements of model 5. "MENU 1.1000" lies above the highest offset, 999.
    const TextCase cases[] = {
        {1, {kWord, 2, 0, 0}, "MENU 1.21", true, {kWord, 2, 21, 0}, "MENU 1.21"},
        {1, {kWord, 2, 0, 0}, "menu 1.21 03", true, {kBit, 2, 21, 4}, "MENU 1.21 03"},
        {1, {kWord, 2, 0, 0}, "MENU 10.5", true, {kWord, 11, 5, 0}, "MENU 10.5"},
        {1, {kWord, 2, 0, 0}, "MENU 75.3", false, {}, nullptr},
        {5, {kWord, 2, 0, 0}, "MENU 75.3", true, {kWord, 39, 3, 0}, "MENU 75.3"},
        {5, {kBit, 2, 0, 0}, "MENU 1.21 1F", true, {kBit, 2, 21, 32}, "MENU 1.21 1F"},
        // Menu 0 of model 1 has no parameter number; a bit text may follow the prefix.
        {1, {kWord, 2, 0, 0}, "MENU 0.", true, {kWord, 1, 0, 0}, "MENU 0."},
        {1, {kWord, 2, 0, 0}, "MENU 0. 05", true, {kBit, 1, 0, 6}, "MENU 0. 05"},
        {1, {kWord, 2, 0, 0}, "MENU 0.05", true, {kBit, 1, 0, 6}, "MENU 0. 05"},
        {1, {kWord, 2, 0, 0}, "menu 0.5", true, {kBit, 1, 0, 6}, "MENU 0. 05"},
        {1, {kWord, 2, 0, 0}, "MENU 0.G", false, {}, nullptr},
        {2, {kWord, 2, 0, 0}, "MENU 0.5", true, {kWord, 1, 5, 0}, "MENU 0.5"},
        // A 2-byte element has bits 00 to 0F: 10 names none, and the bit stays.
        {1, {kBit, 2, 0, 3}, "MENU 1.21 10", true, {kBit, 2, 21, 3}, "MENU 1.21 02"},
        // A format no numeric or ASCII field may use gives way to the menu's preferred one.
        {1, {kDword, 2, 0, 0}, "MENU 1.21", true, {kWord, 2, 21, 0}, "MENU 1.21"},
        {5, {kDword, 2, 0, 0}, "MENU 1.21", true, {kDword, 2, 21, 0}, "MENU 1.21"},
        {1, {kWord, 2, 0, 0}, "MENU 1.1000", false, {}, nullptr},
        {4, {kWord, 2, 0, 0}, "MENU 13.1", false, {}, nullptr},
        {4, {kWord, 2, 0, 0}, "MENU 21.1", true, {kWord, 36, 1, 0}, "MENU 21.1"},
        {1, {kWord, 2, 0, 0}, "MENU 1.x", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        // Kept to prove that a refused text leaves the address alone. The comparison runs over the
        // whole structure, so it also covers the bytes that read() skips.
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input << " model " << c.model;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        // Writing gives the normal form rather than the typed one: "menu 0.5" comes back as "MENU
        // 0. 05".
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
    }
}

// The field dialog's notifications keep the decimals in the low nibble of address byte 10.
TEST_F(MenuDrive, UnidriveKeepsTheDecimalsInTheAddress) {
    load(73);
    using Notify = tagFIELDREC* (*)(tagFIELDREC*, BOOL);
    using Precision = tagFIELDREC* (*)(tagFIELDREC*, BYTE);
    const auto fixedPoint = exportOf<Notify>("ExpOnFixedPointChanged");
    const auto precision = exportOf<Precision>("ExpOnPrecChanged");
    ASSERT_NE(fixedPoint, nullptr);
    ASSERT_NE(precision, nullptr);
    auto field = std::make_unique<tagFIELDREC>();
    // The record starts zeroed so that the fixed-point flag and the address bytes have known
    // values before the first notification.
    std::memset(field.get(), 0, sizeof(tagFIELDREC));
    // Bit 7 is the "Display Format Only" flag, which the decimals share the byte with and must not
    // disturb.
    field->address.bytes[10] = 0x80;
    // The value reaches beyond one nibble on purpose: only 0x13 & 0x0F = 3 may enter the address,
    // giving 0x80 | 3 = 0x83.
    field->display.decimals = 0x13;
    EXPECT_EQ(fixedPoint(field.get(), TRUE), field.get());
    EXPECT_TRUE(field->display.flags & kDispFixedPoint);
    EXPECT_EQ(field->address.bytes[10], 0x83);
    // Off clears the nibble and keeps the decimals.
    fixedPoint(field.get(), FALSE);
    EXPECT_FALSE(field->display.flags & kDispFixedPoint);
    EXPECT_EQ(field->address.bytes[10], 0x80);
    EXPECT_EQ(field->display.decimals, 0x13);
    // A new placement writes the nibble whatever the fixed point.
    EXPECT_EQ(precision(field.get(), 2), field.get());
    EXPECT_EQ(field->display.decimals, 2);
    EXPECT_EQ(field->address.bytes[10], 0x82);
    // Both notifications hand a null field straight back without touching anything.
    EXPECT_EQ(fixedPoint(nullptr, TRUE), nullptr);
    EXPECT_EQ(precision(nullptr, 1), nullptr);
}

TEST_F(MenuDrive, UnidriveTellsThePanelMenuAndDriveFamily) {
    load(73);
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    // `code` is the menu number, not the area id: area 39 is menu 75. `position` is the offset
    // times the element size, so offset 21 gives 42 with 2-byte elements and 84 with the 4-byte
    // ones of model 5. `family` is the model's family code moved up to bits 4 and 5, so code 2
    // becomes 0x20.
    const struct {
        WORD model;
        Address address;
        BYTE code;
        WORD position;
        BYTE family;
    } cases[] = {
        {2, {kWord, 39, 3, 0}, 75, 6, 0x20},
        {3, {kWord, 2, 21, 0}, 1, 42, 0x30},
        {4, {kWord, 36, 1, 0}, 21, 2, 0x10},
        {5, {kDword, 2, 21, 0}, 1, 84, 0x00},
    };
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        uPLCADR address = addressOf(c.address);
        // Sets the display flag and two decimals first, to show that the conversion replaces only
        // the family bits. For model 2 the byte goes from 0x82 to 0xA2.
        address.bytes[10] = 0x82;
        BYTE panel[8] = {};
        BYTE bit = 0;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u) << c.address;
        EXPECT_EQ(panel[1], c.code) << c.address;
        WORD position = 0;
        std::memcpy(&position, panel + 2, 2);
        EXPECT_EQ(position, c.position) << c.address;
        // The family code is written into the address that was passed in, not into the panel
        // buffer.
        EXPECT_EQ(address.bytes[10], 0x82 | c.family) << c.address;
    }
}

TEST_F(MenuDrive, UnidriveSetupsAndOptionModule) {
    load(73);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(setup.common.serial, 0x45);
    EXPECT_EQ(WORD{setup.common.nodeId}, 11);
    // A fresh setup has UD71 as its option module.
    EXPECT_EQ(setup.bytes[6], 0);
    // The script has to be registered before DoPlc, because the dialog opens and closes inside
    // that call.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(SendMessage(GetDlgItem(pilot.dialog(), 518), CB_GETCOUNT, 0, 0), 5);
        // Radio 523 is checked because setup byte 6 is still 0; pressing 524 and then IDOK stores
        // 1 there.
        EXPECT_EQ(IsDlgButtonChecked(pilot.dialog(), 523), BST_CHECKED);
        picture(pilot.dialog(), "P32MPLC073-500.png");
        pilot.press(524);
        pilot.press(IDOK);
    });
    driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    EXPECT_EQ(setup.bytes[6], 1);
    // The panel learns the option module in protocol byte 0, and back.
    std::array<BYTE, 13> record{};
    exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC")(
        record.data(), &setup, nullptr);
    EXPECT_EQ(record[0], 1);
    // Starts from zero, so the 1 found in byte 6 afterwards must have come out of the record.
    uPLCSETUP back{};
    exportOf<decltype(&ExpConvertLocalProtocParamPLC2Project)>("ExpConvertLocalProtocParamPLC2Project")(
        record.data(), &back, nullptr);
    EXPECT_EQ(back.bytes[6], 1);
}

// Each area's prefix is its menu's; both members' menus, area by area, as
// every model of the member writes them.
TEST_F(MenuDrive, EveryAreaIsWrittenAsItsMenu) {
    // The lists run by area id, which is not menu order: for 73, menus 21, 22, 74 and 75 are areas
    // 36 to 39. For 67, menus 10 and 20 each appear twice, as areas 2 and 11 and as areas 3 and
    // 21. The check therefore goes from area to text, since the text alone would not tell such a
    // pair apart.
    const struct {
        int plugin;
        WORD models;
        std::vector<int> menus;  // by area id from 1
    } members[] = {
        {67, 1, {0,  10, 20, 30, 40, 50, 60, 7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                 18, 19, 20, 70, 71, 72, 73, 80, 81, 82, 83, 84, 85, 86, 88, 90, 91}},
        {73, 5, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                 20, 70, 71, 72, 73, 80, 81, 82, 83, 84, 85, 86, 88, 90, 91, 21, 22, 74, 75}},
    };
    for (const auto& member : members) {
        load(member.plugin);
        for (WORD model = 1; model <= member.models; ++model)
            for (std::size_t area = 1; area <= member.menus.size(); ++area) {
                // Areas that a model does not offer are written too. Model 1 refuses to read "MENU
                // 75.3", yet area 39 still gets its prefix.
                const std::string written = write(addressOf({kWord, static_cast<WORD>(area), 1, 0}), setupOf(model));
                // Compares up to and including the dot, so it does not matter whether a parameter
                // number follows. A text without a dot gives an empty string and fails, because
                // npos + 1 wraps to 0.
                EXPECT_EQ(written.substr(0, written.find('.') + 1), "MENU " + std::to_string(member.menus[area - 1]) + ".")
                    << member.plugin << " model " << model << " area " << area;
            }
    }
}

TEST_F(MenuDrive, DinverterBNamesItselfAndReadsHexadecimalParameters) {
    load(67);
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 85u);
    EXPECT_EQ(text(1), "85.85.64");
    EXPECT_EQ(text(2), "CT Dinverter_b");
    EXPECT_EQ(text(3), "5.02");
    EXPECT_EQ(text(4), "");
    // 0x40 is 64, the last number of text(1), and not the 67 by which the driver is loaded.
    expectPanelDriver(0xC0, 85, 0x40, "CT Dinverter_b V4.00");
    // Without drive flags it has no fixed-point notifications.
    EXPECT_EQ(GetProcAddress(driver.GetHandle(), "ExpOnFixedPointChanged"), nullptr);
    // Parameter numbers are hexadecimal here: 1A is 26, and 3E7 is 999, the highest offset, so 3E8
    // is refused. A dot stands before the bit where the other member has a blank. "MENU 10." is
    // expected to give area 2, the first of the two areas with that menu.
    const TextCase cases[] = {
        {1, {kWord, 1, 0, 0}, "MENU 10.1A", true, {kWord, 2, 26, 0}, "MENU 10.1A"},
        {1, {kBit, 1, 0, 0}, "menu 10.1a.02", true, {kBit, 2, 26, 3}, "MENU 10.1A.02"},
        {1, {kWord, 1, 0, 0}, "MENU 10.3E7", true, {kWord, 2, 999, 0}, "MENU 10.3E7"},
        // Typed in decimal, read in hexadecimal.
        {1, {kWord, 1, 0, 0}, "MENU 0.10", true, {kWord, 1, 16, 0}, "MENU 0.10"},
        {1, {kWord, 1, 0, 0}, "MENU 10.3E8", false, {}, nullptr},
        // Menus beyond the first six are no ordinary field's.
        {1, {kWord, 1, 0, 0}, "MENU 7.1", false, {}, nullptr},
    };
    for (const TextCase& c : cases) {
        uPLCADR address = addressOf(c.start);
        const uPLCADR before = address;
        EXPECT_EQ(decode(c.input, address, setupOf(c.model)), c.taken) << c.input;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input << " changed the address";
            continue;
        }
        EXPECT_EQ(read(address), c.expected) << c.input;
        EXPECT_EQ(write(address, setupOf(c.model)), c.written) << c.input;
    }
    // The neutral area code is the area id less one; no drive flags are written.
    const auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    uPLCSETUP setup = setupOf(1);
    uPLCADR address = addressOf({kWord, 2, 26, 0});
    // 0x5A has bit 4 set, so clearing the family bits would show up as 0x4A.
    address.bytes[10] = 0x5A;
    BYTE panel[8] = {};
    BYTE bit = 0;
    ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 0), 1u);
    // Area 2 gives code 1, although its menu number is 10.
    EXPECT_EQ(panel[1], 1);
    WORD position = 0;
    std::memcpy(&position, panel + 2, 2);
    // Offset 26 times the 2-byte element size.
    EXPECT_EQ(position, 52);
    EXPECT_EQ(address.bytes[10], 0x5A);
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP fresh{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &fresh, nullptr, 0));
    EXPECT_EQ(fresh.common.serial, 0x45);
    EXPECT_EQ(WORD{fresh.common.nodeId}, 0);
}

// Loads 73 for each page test; a test for the other member loads 67 over it.
class MenuDrivePage : public MenuDrive {
protected:
    void SetUp() override { load(73); }
    // The page must be attached before InitFieldControls fills its controls from the context. The
    // caller owns the returned page and has to keep it while it looks at the controls.
    std::unique_ptr<ReferencePage> open(const Address& address, WORD model) {
        auto page = std::make_unique<ReferencePage>(driver.GetHandle(), addressOf(address), setupOf(model));
        EXPECT_TRUE(page->attached);
        driver.InitFieldControls(plctest::g_page, page->context.get(), 0);
        return page;
    }
};

TEST_F(MenuDrivePage, MenusAreListedInMenuOrder) {
    // Positions count from zero. For model 5, menus 21 and 22 follow 20 although their area ids
    // are 36 and 37, which shows that the display order is applied. Model 1 lacks those menus, so
    // 70 comes straight after 20. Model 4 has no menu 13, so 14 moves up to position 13.
    const struct {
        WORD model;
        std::size_t count;
        std::vector<std::pair<std::size_t, std::string>> at;
    } cases[] = {
        {5, 39, {{20, "MENU.20"}, {21, "MENU.21"}, {22, "MENU.22"}, {23, "MENU.70"}, {27, "MENU.74"}, {29, "MENU.80"}}},
        {1, 35, {{20, "MENU.20"}, {21, "MENU.70"}}},
        {4, 19, {{12, "MENU.12"}, {13, "MENU.14"}, {17, "MENU.20"}, {18, "MENU.21"}}},
    };
    for (const auto& c : cases) {
        auto page = open({kWord, 2, 21, 0}, c.model);
        const auto items = page->pilot().items(403);
        // The count is asserted first, so that the positions below stay inside the list.
        ASSERT_EQ(items.size(), c.count) << "model " << c.model;
        for (const auto& [position, name] : c.at) EXPECT_EQ(items[position], name) << "model " << c.model;
    }
}

TEST_F(MenuDrivePage, DinverterBOffersSixMenusToOrdinaryFields) {
    load(67);
    auto page = open({kWord, 2, 26, 0}, 1);
    EXPECT_EQ(page->pilot().items(403),
              (std::vector<std::string>{"MENU.0", "MENU.10", "MENU.20", "MENU.30", "MENU.40", "MENU.50"}));
    // The parameter box shows offset 26 in the member's hexadecimal notation.
    EXPECT_EQ(page->pilot().text(404), "1A");
    // The "Display Format Only" box belongs to the drive flags, which this member does not have.
    EXPECT_EQ(GetDlgItem(plctest::g_page, 405), nullptr);
    picture(plctest::g_page, "P32MPLC067-FIELDREFPPG.png");
}

TEST_F(MenuDrivePage, DisplayFormatOnlyIsAFlagOfTheAddress) {
    auto page = open({kWord, 2, 21, 0}, 1);
    EXPECT_EQ(page->pilot().text(407), "MENU 1.21");
    EXPECT_EQ(IsDlgButtonChecked(plctest::g_page, 405), BST_UNCHECKED);
    // The press toggles the box, and the page's command hook copies its state into bit 7 of
    // address byte 10. A second press must clear the bit again.
    page->pilot().press(405);
    EXPECT_EQ(page->field->address.bytes[10] & 0x80, 0x80);
    page->pilot().press(405);
    EXPECT_EQ(page->field->address.bytes[10] & 0x80, 0);
    picture(plctest::g_page, "P32MPLC073-FIELDREFPPG.png");
}

}  // namespace

// The TI 500/505 family through the driver manager: identity of the serial
// and the Profibus member, address texts and the panel address record.
#include <gtest/gtest.h>

#include "MemberFixture.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "testsupport/DialogPictures.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

// These ids go into byte 1 of an address. The implicit value makes kByteBin 2, and ids 3 and 5 are
// skipped because no test here uses them.
enum Format : WORD { kBit = 1, kByteBin, kWordBin = 4, kDwordBin = 6 };
// The values run on from 1, so kX is 4, kDCP is 11 and kDCB is 13. The order is part of the
// expectation: the Profibus rows below expect the area number less one as the panel's first byte,
// so inserting a name in the middle would shift the rest.
enum Area : WORD { kV = 1, kWX, kWY, kX, kY, kCR, kTCP, kTCC, kDSP, kDSC, kDCP, kDCC, kDCB };

// The 11-byte member: node 0, format 1, area 3, offset 6, bit number + 1 at 8, byte select 10.
WORD wordAt(const uPLCADR& a, std::size_t at) { return static_cast<WORD>(a.bytes[at] | a.bytes[at + 1] << 8); }
// Bytes not set here stay zero, the byte select at 10 among them. A bitField of 0 means no bit is
// chosen, and 16 means bit 15.
uPLCADR addressOf(WORD area, WORD offset, WORD format, WORD bitField = 0) {
    uPLCADR a{};
    // Stores the low byte first, the order wordAt reads back: 1024 at position 6 becomes 0x00 at 6
    // and 0x04 at 7.
    const auto put = [&](std::size_t at, WORD v) { a.bytes[at] = static_cast<BYTE>(v); a.bytes[at + 1] = static_cast<BYTE>(v >> 8); };
    put(1, format);
    put(3, area);
    put(6, offset);
    put(8, bitField);
    return a;
}
// Everything but the model stays zero, so a result that varies between two such setups comes from
// the model alone.
uPLCSETUP setupOf(WORD model) {
    uPLCSETUP setup{};
    setup.common.model = model;
    return setup;
}

// The page made by the latest createPage call. The attach export returns only a number, so the
// tests reach the window through this variable.
HWND g_page = nullptr;

// Passed to AttachPLCFieldDialog as the callback that makes the page. It ignores the parent it is
// offered and builds its own host; 1 means the page exists, 0 that creation failed, and the tests
// expect attach to hand back the 1.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM parameter,
               DWORD) {
    // The host is created visible because Windows counts a child as visible only while its parents
    // are, and the tests ask whether controls on the page can be seen.
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 150, nullptr, nullptr, nullptr, nullptr);
    // The parameter must go through unchanged, since the dialog procedure receives it with
    // WM_INITDIALOG.
    g_page = CreateDialogParam(module, name, host, procedure, parameter);
    return g_page ? 1 : 0;
}

// Wraps the address calls of whichever member the test loaded last, so load must come first. Each
// helper builds a fresh setup from the model number, and no setup state passes from one call to
// the next.
class TiMember : public plctest::MemberFixture {
protected:
    // Takes the address by value, so the caller's copy stays as it was. The buffer starts zeroed,
    // so a driver that writes nothing yields an empty text.
    std::string write(uPLCADR address, WORD model) {
        uPLCSETUP setup = setupOf(model);
        char out[256] = {};
        driver.GetLogicalAddress(out, &setup, &address);
        return out;
    }
    // The address goes by reference: it supplies the format the text is read under and receives
    // the result. Callers compare it afterwards to see what a refused text left behind.
    bool read(const char* input, uPLCADR& address, WORD model) {
        uPLCSETUP setup = setupOf(model);
        return driver.SetLogicalTag(const_cast<char*>(input), &setup, &address) != FALSE;
    }
    // Converts to the panel form and returns record bytes 1 to 5 as ints, which print as numbers
    // when a comparison fails. The bit inside the addressed byte comes back through the reference.
    std::vector<int> panel(uPLCADR address, WORD model, BYTE& bit) {
        uPLCSETUP setup = setupOf(model);
        std::array<BYTE, 6> record;
        // A filler other than zero shows up bytes the driver did not write: they appear as 238
        // where the rows expect a value or a plain 0.
        record.fill(0xEE);
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(record.data(), &address,
                                                                                          &setup, &bit, 0, 0);
        return {record.begin() + 1, record.end()};
    }
};

TEST_F(TiMember, MembersIdentifyThemselvesAndCarryTheirPanelDriver) {
    // The version byte and the header text have to move together: 0x41 stands beside V4.01 and
    // 0x40 beside v4.00.
    const struct { unsigned short dll; BYTE type; const char* strings[3]; BYTE interfaceByte; BYTE version; const char* header; const char* controller; }
        members[] = {
            {8, 24, {"24.24.65", "Simatic TI 500", "5.06"}, 0xC0, 0x41, "Simatic TI 500 V4.01", "Simatic TI500-545."},
            {119, 137, {"137.137.64", "Profibus DP TI", "5.02"}, 0x90, 0x40, "Profibus DP TI v4.00", "Profibus DP TI-545."},
        };
    for (const auto& m : members) {
        load(m.dll);
        EXPECT_EQ(driver.GetPlcType(), m.type);
        for (UINT id = 1; id <= 3; ++id) EXPECT_EQ(text(id), m.strings[id - 1]) << m.dll << " string " << id;
        sSPROTINFO header{};
        // The size call comes before the data call and takes the same header, whose version is
        // checked further down.
        EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
        char* data = nullptr;
        // An assertion and not an expectation, because the following lines read through data and
        // must not run if nothing was delivered.
        ASSERT_GT(driver.GetQuenBinaryResource(&data, &header), 0);
        // The cast matters where char is signed: 0xC0 would otherwise compare as -64 and not as
        // 192.
        EXPECT_EQ(static_cast<BYTE>(data[15]), m.interfaceByte);
        EXPECT_EQ(static_cast<BYTE>(data[16]), 2);
        EXPECT_EQ(header.version, m.version);
        EXPECT_STREQ(reinterpret_cast<const char*>(data + 256 + 7), m.header);
        // Comes after the last read of data, which must not be used once the resource has been
        // released.
        driver.FreeQuenBinaryResource();
        auto project = std::make_unique<sPROJECT>();
        const WORD model = 3;
        // The model sits at byte 1 of the raw setup bytes, an odd position, so it is copied
        // bytewise and not assigned through a WORD pointer.
        std::memcpy(project->targetSetup.plcSetup + 1, &model, sizeof model);
        char written[64] = {};
        exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(written, project.get());
        EXPECT_STREQ(written, m.controller);
    }
}

TEST_F(TiMember, AddressTextsFollowTheModelsRanges) {
    load(8);
    // Refused rows leave area, offset and text at zero or empty, and the loop does not look at
    // them. The same text can pass or fail by model, as X1024 does on models 1 and 3, and by
    // format: V2048 as a double word also needs V2049, which model 1 refuses.
    const struct { const char* input; WORD model; WORD format; bool accepted; WORD area; WORD offset; const char* written; } cases[] = {
        {"X1024", 1, kBit, false, 0, 0, ""},
        {"X1024", 3, kBit, true, kX, 1024, "X1024"},
        {"DCB5", 1, kWordBin, true, kDCB, 5, "DCB5"},
        {"dcp19", 1, kWordBin, true, kDCP, 19, "DCP19"},
        {"  WX5", 1, kWordBin, true, kWX, 5, "WX5"},
        {"V100.0F", 1, kWordBin, true, kV, 100, "V100"},
        {"V2049", 1, kWordBin, false, 0, 0, ""},
        {"V2048", 1, kDwordBin, false, 0, 0, ""},  // a double word would run past the end
        {"V32767", 4, kWordBin, true, kV, 32767, "V32767"},
        {"V0", 1, kWordBin, false, 0, 0, ""},
        {"V", 1, kWordBin, false, 0, 0, ""},
        {"V5X", 1, kWordBin, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Starts from TCP7 with bit field 3. No accepted row expects that area or offset, so a
        // driver that returned success without storing anything would fail.
        uPLCADR address = addressOf(kTCP, 7, c.format, 3);
        const uPLCADR before = address;
        ASSERT_EQ(read(c.input, address, c.model), c.accepted) << c.input << " on model " << c.model;
        if (!c.accepted) {
            // Compares the whole structure, so a refused text may not leave even a partly parsed
            // area or offset behind.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input;
            continue;
        }
        EXPECT_EQ(wordAt(address, 3), c.area) << c.input;
        EXPECT_EQ(wordAt(address, 6), c.offset) << c.input;
        EXPECT_EQ(wordAt(address, 8), 3) << c.input << ": the bit stays";
        // Writes the address back as normalised text: "dcp19" returns in capitals, leading blanks
        // vanish, and V100.0F read under a word format loses its bit.
        EXPECT_EQ(write(address, c.model), c.written) << c.input;
    }
    // Bit field 16 is bit 15, written as two hexadecimal digits after the point, hence 0F.
    EXPECT_EQ(write(addressOf(kV, 100, kBit, 16), 1), "V100.0F");
    load(119);
    uPLCADR address = addressOf(kV, 1, kWordBin);
    // The serial member accepted this same text on model 4 in the table above, so the limit
    // belongs to the member and not to the model number alone.
    EXPECT_FALSE(read("V32767", address, 4)) << "the Profibus member's V ends at 8192";
}

TEST_F(TiMember, PanelRecordsOfBothMembers) {
    // Offsets count from 1 and the panel from 0, so WX5 lies at 2 x (5 - 1) = 8. Bit field 12 of
    // V100 is bit 11, which is bit 3 of the high byte. The word starts at 2 x 99 = 0xC6, so the
    // serial member finds that byte at 0xC7 and the Profibus member at 0xC6.
    const struct { unsigned short dll; uPLCADR address; std::vector<int> record; BYTE bit; } cases[] = {
        {8, addressOf(kWX, 5, kWordBin), {0x01, 0x00, 0x60, 0x08, 0x00}, 0},
        {8, addressOf(kX, 9, kBit), {18, 0x00, 0x40, 0x08, 0x00}, 0},
        {8, addressOf(kV, 100, kBit, 12), {0x01, 0x00, 0x00, 0xC7, 0x00}, 3},
        {8, addressOf(kDCC, 3, kWordBin), {7, 0, 0, 4, 0}, 0},
        {119, addressOf(kX, 9, kBit), {kX - 1, 0, 0, 1, 0}, 0},
        {119, addressOf(kV, 100, kBit, 12), {0, 0, 0, 0xC6, 0}, 3},       // high byte first on the bus
        {119, addressOf(kDCP, 19, kWordBin), {kDCP - 1, 1, 0, 4, 0}, 0},  // drum 2, step 3
    };
    for (const auto& c : cases) {
        load(c.dll);
        // Starts at a value no row expects, so a conversion that leaves the bit unset fails even
        // where 0 is wanted.
        BYTE bit = 0xFF;
        EXPECT_EQ(panel(c.address, 1, bit), c.record) << c.dll << " area " << wordAt(c.address, 3);
        EXPECT_EQ(bit, c.bit) << c.dll;
    }
    // Back from the serial record of WX5.
    load(8);
    // Bytes 1 to 5 are those the first row above expects for WX5, so this checks the way back
    // against the way out.
    BYTE record[6] = {0, 1, 0x00, 0x60, 0x08, 0x00};
    uPLCSETUP setup = setupOf(1);
    // Begins at V1, so both the area and the offset have to change for the checks to hold.
    uPLCADR back = addressOf(kV, 1, kWordBin);
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, record, &setup, nullptr, 0, 0);
    EXPECT_EQ(wordAt(back, 3), kWX);
    EXPECT_EQ(wordAt(back, 6), 5);
}

TEST_F(TiMember, SetupDialogsAndThePanelNode) {
    for (const unsigned short dll : {8, 119}) {
        load(dll);
        auto target = std::make_unique<sTARGSETUP>();
        uPLCSETUP setup{};
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        // The sum is 38. Bit 4 stays clear for 7 data bits; the TI 305/405 test below expects it
        // set for 8.
        EXPECT_EQ(setup.common.serial, 6 | 1 << 5) << "9600 baud, 7 data bits, odd parity, 1 stop bit";
        if (dll == 119) {
            EXPECT_EQ(setup.bytes[4], 3);
        }
        // The entries are brought to the nearest limit of 3 to 127: 200 becomes 127 and 1 becomes
        // 3. The setup is kept between the rounds, so the second one starts from 127 and must
        // really store its value.
        for (const auto& typed : {std::pair<const char*, int>{"200", 127}, {"1", 3}}) {
            // The script has to be in place before DoPlc, which opens the dialog it acts on. Both
            // rounds of a member use the same picture name, so the later picture replaces the
            // earlier.
            win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
                const std::string name = "P32MPLC" + std::string(dll == 8 ? "008" : "119") + "-500.png";
                EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / name).string()));
                // Control 534 takes the station number and is used for the Profibus member only;
                // the serial member's dialog is just confirmed.
                if (dll == 119) pilot.setText(534, typed.first);
                pilot.press(IDOK);
            });
            ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
            if (dll == 119) {
                EXPECT_EQ(setup.bytes[4], typed.second) << typed.first;
            }
        }
    }
}

TEST_F(TiMember, ThePageShowsADrumAndItsStep) {
    load(8);
    // The context takes a global memory handle and not a pointer. GHND zeroes the block, so fields
    // not set below start at 0.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    // The block stays locked until the end of the test, which keeps this pointer valid and lets
    // the checks read what the page stores.
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
    field->fieldClass = 2;
    field->width = 4;
    field->display.flags = 2 << 3;
    // Sixteen steps make a drum, so drum 2, step 3 is (2 - 1) x 16 + 3 = 19.
    field->address = addressOf(kDCP, 19, kWordBin);  // drum 2, step 3
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = block;
    context->nodeSetup = setupOf(3);  // drums up to offset 512
    const auto attach = exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog");
    // Attaching runs createPage, which sets g_page, so the pilot can only be built after this
    // line.
    ASSERT_EQ(attach(context.get(), createPage, nullptr, 0), 1);
    win32::DialogPilot pilot(g_page);
    win32::DialogPilot::settle();
    EXPECT_EQ(pilot.text(407), "DCP19");
    EXPECT_EQ(pilot.text(404), "2");
    EXPECT_EQ(pilot.text(405), "3");
    EXPECT_EQ(pilot.text(411), "Drum Number");
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC008-FIELDREFPPG.png").string()));

    // Setting a text by program does not move the focus, so the notification an edit control sends
    // on losing it is sent by hand.
    const auto enter = [&](int id, const char* text) {
        pilot.setText(id, text);
        SendMessage(g_page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, id)));
    };
    // The drum is kept while the step is replaced: (2 - 1) x 16 + 1 = 17.
    enter(405, "20");
    EXPECT_EQ(wordAt(field->address, 6), 17) << "a step outside 1..16 becomes 1";
    EXPECT_EQ(pilot.text(405), "1");
    // Now the step is kept and the drum changes: (3 - 1) x 16 + 1 = 33.
    enter(404, "3");
    EXPECT_EQ(wordAt(field->address, 6), 33) << "drum 3 keeps step 1";
    // Sends the spin message for control 418 with direction 1, which is down. The step wraps
    // inside its drum, giving 32 + 16 = 48, and does not fall back to the last step of drum 2.
    SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, 418)), 1);
    EXPECT_EQ(wordAt(field->address, 6), 48) << "the step spins down from 1 to 16";
    // Leaving the drum areas turns the two-part entry into a single offset: the label changes and
    // the step box disappears.
    ASSERT_TRUE(pilot.chooseText(403, "V   -Var. Mem."));
    EXPECT_EQ(pilot.text(411), "Address Offset");
    EXPECT_FALSE(pilot.isVisible(405));
    // The page goes first, while the field block it works on is still locked and allocated.
    DestroyWindow(g_page);
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace

namespace {

// The TI 305/405 plug-in over the 10-byte member: format at 1, area at 3,
// offset at 5, bit number + 1 at 7, byte select at 9.
enum Ti305Area : WORD { kTW = 1, kT, kCTW, kCT, kUser, kXInput, kYOutput, kGX, kSH, kRelay };
// Has the value of kWordBin above. The bit and byte formats in these tests come from the earlier
// enum.
enum Ti305Format : WORD { kWord305 = 4 };

// The counterpart of addressOf for the shorter layout: offset, bit field and byte select each sit
// one byte earlier, so the two helpers cannot stand in for each other.
uPLCADR ti305Address(WORD area, WORD offset, WORD format, WORD bitField = 0, BYTE byteSelect = 0) {
    uPLCADR a{};
    const auto put = [&](std::size_t at, WORD v) { a.bytes[at] = static_cast<BYTE>(v); a.bytes[at + 1] = static_cast<BYTE>(v >> 8); };
    put(1, format);
    put(3, area);
    put(5, offset);
    put(7, bitField);
    a.bytes[9] = byteSelect;
    return a;
}

// Loads the TI 305/405 member before each test and inherits the read and write helpers, which then
// act on it.
class Ti305 : public TiMember {
protected:
    void SetUp() override { load(3); }
};

TEST_F(Ti305, IdentifiesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(driver.GetPlcType(), 21);
    EXPECT_EQ(text(1), "21.21.64");
    EXPECT_EQ(text(2), "Simatic TI 3/4");
    EXPECT_EQ(text(3), "5.02");
    EXPECT_EQ(text(5), "5.01");
    expectPanelDriver(0xC0, 21, 0x40, "Simatic TI 3/4 V4.00");
    auto project = std::make_unique<sPROJECT>();
    const WORD model = 2;
    std::memcpy(project->targetSetup.plcSetup + 1, &model, sizeof model);
    char written[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(written, project.get());
    // The doubled backslash is one character in the text; a single one would start the octal
    // escape \335.
    EXPECT_STREQ(written, "Simatic TI 300/400-TI325\\335");
}

TEST_F(Ti305, OctalTextsOverTheModelsAreas) {
    // Offsets are octal, so V1400 is 1 x 512 + 4 x 64 = 768 and CTW600 is 6 x 64 = 384. The bit
    // text is decimal: "15" is stored as 16, one more than the bit number. format2 is the format
    // after reading, which may differ from the one asked for, as when T0 turns a word into a bit.
    const struct {
        const char* input; WORD model; WORD format; bool accepted;
        WORD area; WORD offset; WORD format2; WORD bit; BYTE byteSelect; const char* written;
    } cases[] = {
        {"V1400", 1, kWord305, true, kUser, 768, kWord305, 0, 0, "V1400"},
        {"V8", 1, kWord305, false, 0, 0, 0, 0, 0, ""},            // 8 is no octal digit
        {"V400", 1, kWord305, false, 0, 0, 0, 0, 0, ""},          // below the user area of a TI 405
        {"V1400 15", 1, kBit, true, kUser, 768, kBit, 16, 0, "V1400 15"},
        {"v1400  00", 1, kBit, true, kUser, 768, kBit, 1, 0, "V1400 00"},
        {"V1400", 1, kBit, true, kUser, 768, kWord305, 0, 0, "V1400"},  // no bit text: the whole word
        {"V1400 1", 4, kByteBin, true, kUser, 768, kByteBin, 0, 1, "V1400 1"},
        // The net port models have no bytes in the user area: the word's format.
        {"V1400 1", 1, kByteBin, true, kUser, 768, kWord305, 0, 0, "V1400"},
        {"TW17", 1, kWord305, true, kTW, 15, kWord305, 0, 0, "TW17"},
        {"T0", 1, kWord305, true, kT, 0, kBit, 0, 0, "T0"},
        {"CTW600", 2, kWord305, true, kCTW, 384, kWord305, 0, 0, "CTW600"},
        {"X20", 1, kBit, true, kXInput, 16, kBit, 0, 0, "X20"},
        {"CR377", 1, kBit, true, kRelay, 255, kBit, 0, 0, "CR377"},
        {"SH400", 1, kBit, false, 0, 0, 0, 0, 0, ""},             // a TI 405 has no shift register
        {"SH400", 2, kBit, true, kSH, 256, kBit, 0, 0, "SH400"},
        {"V200", 3, kWord305, false, 0, 0, 0, 0, 0, ""},          // a TI 315 has no user area
    };
    for (const auto& c : cases) {
        // Starts at TW0 without a bit or byte chosen, so a value other than 0 in those columns
        // must come from the text.
        uPLCADR address = ti305Address(kTW, 0, c.format);
        const uPLCADR before = address;
        ASSERT_EQ(read(c.input, address, c.model), c.accepted) << c.input << " on model " << c.model;
        if (!c.accepted) {
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input;
            continue;
        }
        EXPECT_EQ(wordAt(address, 3), c.area) << c.input;
        EXPECT_EQ(wordAt(address, 5), c.offset) << c.input;
        // Reading a text may change the format, and the write below uses the changed one, so V1400
        // read under the bit format returns without a bit.
        EXPECT_EQ(wordAt(address, 1), c.format2) << c.input;
        EXPECT_EQ(wordAt(address, 7), c.bit) << c.input;
        EXPECT_EQ(address.bytes[9], c.byteSelect) << c.input;
        EXPECT_EQ(write(address, c.model), c.written) << c.input;
    }
}

TEST_F(Ti305, ThePanelRecordIsTheTypeCharacterAndTheByteAddress) {
    // The record holds the type character and then the byte address, low byte first: 0x8480
    // appears as 0x80, 0x84. The same area can have another base in another model, as the user
    // area does in models 1 and 2.
    const struct { WORD model; uPLCADR address; std::vector<int> record; BYTE bit; } cases[] = {
        {1, ti305Address(kT, 0, kBit), {'1', 0x80, 0x84}, 0},              // (0x42400 + 0) / 8
        {1, ti305Address(kUser, 768, kWord305), {'1', 0x00, 0x06}, 0},     // 2 x 768
        {1, ti305Address(kUser, 768, kBit, 16), {'1', 0x01, 0x06}, 7},     // bit 16: the second byte's bit 7
        {4, ti305Address(kUser, 768, kByteBin, 0, 1), {'1', 0x01, 0x06}, 0},
        {1, ti305Address(kCTW, 2, kWord305), {'1', 0x04, 0x04}, 0},        // 2 x (0x200 + 2)
        {2, ti305Address(kXInput, 16, kBit), {'3', 3, 0}, 0},              // (8 + 16) / 8
        {2, ti305Address(kTW, 385, kWord305), {'1', 2, 0}, 0},             // 2 x (385 - 384)
        {2, ti305Address(kUser, 256, kByteBin), {'1', 128, 0}, 0},         // a byte area: 256 - 128
    };
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 4u);
    for (const auto& c : cases) {
        uPLCSETUP setup = setupOf(c.model);
        setup.common.nodeId = 7;
        // Marks the node id as set, so that the 7 is expected in byte 0 of the record.
        setup.common.flags = kPlcSetupNodeIdSet;
        std::array<BYTE, 6> record;
        record.fill(0xEE);
        BYTE bit = 0xFF;
        uPLCADR address = c.address;
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(record.data(), &address,
                                                                                          &setup, &bit, 0, 0);
        EXPECT_EQ(record[0], 7);
        EXPECT_EQ(std::vector<int>(record.begin() + 1, record.begin() + 4), c.record) << wordAt(c.address, 3);
        // The conversion works in a six-byte record of its own and copies four bytes out, so the
        // filler behind them has to survive.
        EXPECT_EQ(record[4], 0xEE) << "the record has four bytes";
        EXPECT_EQ(bit, c.bit) << wordAt(c.address, 3);
    }
    // The timer status bit comes back from its byte address.
    uPLCSETUP setup = setupOf(1);
    // Byte address 0x8480 times 8 is 0x42400, the base of the timer status bits in the first row
    // above, so the offset must come back as 0.
    BYTE record[4] = {0, '1', 0x80, 0x84};
    const BYTE bitForm[2] = {0, 0};
    // Begins at V1400 in word format, so area and offset both have to be replaced.
    uPLCADR back = ti305Address(kUser, 768, kWord305);
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(
        &back, record, &setup, const_cast<BYTE*>(bitForm), 0, 4);
    EXPECT_EQ(wordAt(back, 3), kT);
    EXPECT_EQ(wordAt(back, 5), 0);
}

TEST_F(Ti305, SetupSlaveIdAndPerSlaveRecord) {
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    // The sum is 54, which matches the baud rate, parity and data bits the model entries carry as
    // defaults.
    EXPECT_EQ(setup.common.serial, 6 | 1 << 4 | 1 << 5) << "9600 baud, 8 data bits, odd parity, 1 stop bit";
    EXPECT_EQ(WORD{setup.common.nodeId}, 1);
    // The highest slave id is 90. Beyond it the entry becomes 1 and is not cut to the limit,
    // unlike the Profibus station number above.
    for (const auto& [typed, stored] : {std::pair<const char*, WORD>{"91", 1}, {"90", 90}}) {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Simatic TI 305/405 - PLC Setup");
            EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                                 (testsupport::dialogPictureFolder() / "P32MPLC003-500.png").string()));
            EXPECT_EQ(pilot.items(518).size(), 4u);
            pilot.setText(517, typed);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        EXPECT_EQ(WORD{setup.common.nodeId}, stored) << typed;
    }
    const auto pack = exportOf<decltype(&ExpConvertLocalProtocParamProject2PLC)>("ExpConvertLocalProtocParamProject2PLC");
    // Byte 0 is the model's interface byte, bytes 1 and 2 repeat its programming port byte, and
    // byte 3 is 0.
    const struct { WORD model; std::vector<int> bytes; } records[] = {
        {1, {0, 0, 0, 0}}, {2, {1, 0, 0, 0}}, {3, {1, 0, 0, 0}}, {4, {0, 1, 1, 0}},
    };
    for (const auto& r : records) {
        setup.common.model = r.model;
        BYTE record[13];
        // With this filler the expected zeros must have been written and cannot be left over from
        // an empty record.
        std::memset(record, 0xEE, sizeof record);
        pack(record, &setup, nullptr);
        EXPECT_EQ(std::vector<int>(record, record + 4), r.bytes) << r.model;
        EXPECT_EQ(record[10], r.model);
    }
}

}  // namespace

namespace {

// The framework's page over the TI 305/405 tables: the offset in octal, the
// bit list of a user word.
TEST_F(Ti305, ThePageShowsOctalOffsets) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
    field->fieldClass = 2;
    field->width = 4;
    field->display.flags = 2 << 3;
    // Bit field 16 is bit 15 of V1400, which the page has to show as "1400" with "15" behind it in
    // the full text.
    field->address = ti305Address(kUser, 768, kBit, 16);
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = block;
    context->nodeSetup = setupOf(1);
    ASSERT_EQ(exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr, 0), 1);
    // The host fills the page as it shows it.
    ASSERT_TRUE(exportOf<decltype(&ExpInitFieldControls)>("ExpInitFieldControls")(g_page, context.get(), 0));
    win32::DialogPilot pilot(g_page);
    win32::DialogPilot::settle();
    EXPECT_EQ(pilot.text(404), "1400");
    EXPECT_EQ(pilot.text(407), "V1400 15");
    EXPECT_TRUE(pilot.isVisible(428));
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC003-FIELDREFPPG.png").string()));
    // Direction 0 spins up by one element. The stored offset goes from 768 to 769 and the box
    // shows it in octal as 1401.
    SendMessage(g_page, 4056, reinterpret_cast<WPARAM>(GetDlgItem(g_page, 417)), 0);
    EXPECT_EQ(wordAt(field->address, 5), 769);
    EXPECT_EQ(pilot.text(404), "1401");
    // Typed digits are read as octal too: 7777 is 8 x 8 x 8 x 8 - 1 = 4095.
    pilot.setText(404, "7777");
    SendMessage(g_page, WM_COMMAND, MAKEWPARAM(404, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(g_page, 404)));
    EXPECT_EQ(wordAt(field->address, 5), 4095);
    DestroyWindow(g_page);
    g_page = nullptr;
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace

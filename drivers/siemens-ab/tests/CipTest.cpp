// The EtherNet/IP CIP plug-in through the driver manager: identity, address
// texts, the panel address record with its tag index, the setup and the page.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MemberFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

// The values are those stored in the address at byte 1 and count up from 1: kWordBin is 4,
// kDwordBin 6, kFloat 9. A name put in between would change the ones behind it.
enum Format : WORD { kBit = 1, kByteBin, kByteBcd, kWordBin, kWordBcd, kDwordBin, kDwordBcd, kAscii, kFloat };
// The gaps matter, as the numbers are the stored data types: the count restarts at 16, 19, 22 and
// 31, which makes kLongIntegerArray 20 and kStringData 34.
enum Type : WORD {
    kBoolean = 1, kBitArray, kShortInteger, kInteger, kLongInteger, kReal, kTimerCtl, kTimerPreset, kTimerActual,
    kBooleanArray = 16, kBitArrayArray, kIntegerArray = 19, kLongIntegerArray, kTimerCtlArray = 22,
    kStringLenArray = 31, kStringDataArray, kStringLen, kStringData,
};

// The member: node 0, format 1, data type 3, index 5, bit number + 1 at 7, byte select 9.
WORD wordAt(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
WORD wordAt(const uPLCADR& a, std::size_t at) { return wordAt(a.bytes + at); }
// Low byte first, the reverse of wordAt. Writing single bytes also allows the odd positions 1, 3,
// 5 and 7 that the address uses.
void putWord(BYTE* at, WORD v) {
    at[0] = static_cast<BYTE>(v);
    at[1] = static_cast<BYTE>(v >> 8);
}
// Builds an address from zero, so fields not named here stay 0. The bit field is one higher than
// the bit: 6 stands for bit 5 and 0 for no bit at all.
uPLCADR addressOf(WORD type, WORD index, WORD format, WORD bitField = 0, BYTE select = 0) {
    uPLCADR a{};
    putWord(a.bytes + 1, format);
    putWord(a.bytes + 3, type);
    putWord(a.bytes + 5, index);
    putWord(a.bytes + 7, bitField);
    a.bytes[9] = select;
    return a;
}

// Set by createPage, which the plug-in calls through a plain function pointer; the test has no
// other way to get at the window.
HWND g_page = nullptr;

// Plays the host's part when the plug-in asks for its page: it makes a parent window, creates the
// dialog from the plug-in's own template and procedure, and answers 1 or 0. The parameter is
// handed on untouched because the page's procedure receives it at its start.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM parameter,
               DWORD) {
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 150, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, host, procedure, parameter);
    return g_page ? 1 : 0;
}

class CipPlugin : public plctest::MemberFixture {
protected:
    void SetUp() override { load(159); }
    std::string write(uPLCADR address) { return format(address, setupOf(1)); }
    bool read(const char* input, uPLCADR& address) { return parse(input, address, setupOf(1)); }
    // Converts a project address to the six-byte panel record and gives the bit number within the
    // byte separately. The address is a copy, so the test's own one stays as it was.
    std::array<BYTE, 6> panel(uPLCADR address, uPLCSETUP setup, BYTE& bit) {
        std::array<BYTE, 6> record;
        // Filled with a pattern first, so a byte the export does not write shows up and cannot
        // pass for an expected 0.
        record.fill(0xEE);
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(record.data(), &address,
                                                                                          &setup, &bit, 0, 0);
        return record;
    }
};

TEST_F(CipPlugin, IdentifiesItselfAndCarriesItsPanelDriver) {
    EXPECT_EQ(driver.GetPlcType(), 177);
    const char* strings[] = {"177.177.0", "Ethernet/IP CIP", "5.32", "", "5.01", "4", "16"};
    // The string ids start at 1 and the array at 0.
    for (UINT id = 1; id <= 7; ++id) EXPECT_EQ(text(id), strings[id - 1]) << "string " << id;
    EXPECT_EQ(text(2519), "RSLogix Format (*.csv)|*.csv|");
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 32768u);
    char* data = nullptr;
    ASSERT_GT(driver.GetQuenBinaryResource(&data, &header), 0);
    // Plain char may be signed, and 0x88 would then compare as -120; hence the casts.
    EXPECT_EQ(static_cast<BYTE>(data[15]), 0x88);
    EXPECT_EQ(static_cast<BYTE>(data[16]), 2);
    // The block repeats the number that GetPlcType returns, and the driver's name starts seven
    // bytes further on, at 263.
    EXPECT_EQ(static_cast<BYTE>(data[256]), 177);
    EXPECT_EQ(header.version, 0x50);
    EXPECT_STREQ(reinterpret_cast<const char*>(data + 256 + 7), "Ethernet/IP CIP v4.16");
    // The data pointer is used for the last time just above; the driver gives the memory back
    // here.
    driver.FreeQuenBinaryResource();
    EXPECT_EQ(exportOf<BOOL (*)()>("ExpUseTagforAllFormats")(), TRUE);
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 6u);
    // make_unique zeroes the project, so the model set below is the one thing in its setup that
    // differs from 0.
    auto project = std::make_unique<sPROJECT>();
    const WORD model = 1;
    std::memcpy(project->targetSetup.plcSetup + 1, &model, sizeof model);
    char written[64] = {};
    exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(written, project.get());
    EXPECT_STREQ(written, "Ethernet/IP CIP-LOGIX 5000.");
}

// What follows the dot depends on the format the address had before. For LI.31 as a bit it is the
// bit, stored as 32; for LI.3 as a byte it is byte 3; for LI.1 as a word it is the second word,
// stored as its byte position 2. An empty part behind the dot drops the bit and takes the format
// of the whole element.
TEST_F(CipPlugin, AddressTextsReadAndWriteTypeIndexBitAndByte) {
    // {input, format before, accepted, type, index, format, bit field, byte select, written}
    const struct { const char* input; WORD before; bool accepted; WORD type; WORD index; WORD format; WORD bit; BYTE select; const char* written; } cases[] = {
        {"INA10000", kWordBin, true, kIntegerArray, 10000, kWordBin, 0, 0, "INA10000"},
        {"INA10001", kWordBin, false, 0, 0, 0, 0, 0, ""},
        {"IN5", kWordBin, false, 0, 0, 0, 0, 0, ""},  // Integer has no index
        {"IN", kWordBin, true, kInteger, 0, kWordBin, 0, 0, "IN"},
        {"ina12", kWordBin, true, kIntegerArray, 12, kWordBin, 0, 0, "INA12"},
        {"LI.31", kBit, true, kLongInteger, 0, kBit, 32, 0, "LI.31"},
        {"LI.05", kBit, true, kLongInteger, 0, kBit, 6, 0, "LI.05"},
        {"LI.09", kBit, true, kLongInteger, 0, kBit, 10, 0, "LI.09"},
        {"LI.32", kBit, false, 0, 0, 0, 0, 0, ""},  // no bit text "32"
        {"LI.", kBit, true, kLongInteger, 0, kDwordBin, 0, 0, "LI"},
        {"IN.", kBit, true, kInteger, 0, kWordBin, 0, 0, "IN"},
        {"BAA3.31", kBit, true, kBitArrayArray, 3, kBit, 32, 0, "BAA3.31"},
        {"SDA0", kAscii, true, kStringDataArray, 0, kAscii, 0, 0, "SDA0"},
        {"LI.3", kByteBin, true, kLongInteger, 0, kByteBin, 0, 3, "LI.3"},
        {"LI.4", kByteBin, false, 0, 0, 0, 0, 0, ""},  // past the element
        {"LI.1", kWordBin, true, kLongInteger, 0, kWordBin, 0, 2, "LI.1"},  // the second word
        {"FL", kWordBin, true, kReal, 0, kFloat, 0, 0, "FL"},  // the preferred format where WORD is refused
        {"BO", kBit, true, kBoolean, 0, kBit, 0, 0, "BO"},
        {"BOA17", kBit, true, kBooleanArray, 17, kBit, 0, 0, "BOA17"},
        {"XY", kWordBin, false, 0, 0, 0, 0, 0, ""},
        {"INA", kWordBin, false, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Begins with a type that no row expects, so a type left over from before cannot look like
        // a result.
        uPLCADR address = addressOf(kTimerCtl, 0, c.before);
        const uPLCADR before = address;
        ASSERT_EQ(read(c.input, address), c.accepted) << c.input;
        if (!c.accepted) {
            // A refused text must leave the whole address alone, not just the type, because the
            // caller goes on using it.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.input;
            continue;
        }
        EXPECT_EQ(wordAt(address, 3), c.type) << c.input;
        EXPECT_EQ(wordAt(address, 5), c.index) << c.input;
        // The format may differ from the one before: FL read as a word becomes Float, and LI. read
        // as a bit becomes the double word.
        EXPECT_EQ(wordAt(address, 1), c.format) << c.input;
        EXPECT_EQ(wordAt(address, 7), c.bit) << c.input;
        EXPECT_EQ(address.bytes[9], c.select) << c.input;
        // The way back gives the normal form, so ina12 returns as INA12 and LI. as LI.
        EXPECT_EQ(write(address), c.written) << c.input;
    }
}

TEST_F(CipPlugin, ThePanelRecordCarriesOffsetAndTagIndex) {
    uPLCSETUP setup = setupOf(1);
    // The number goes into byte 0 of the records below; the flag set next marks it as present.
    setup.common.nodeId = 7;
    setup.common.flags = 0x02;  // node set
    uPLCADR bound = addressOf(kIntegerArray, 12, kWordBin);
    bound.record.tagListIndex = 0x1234;
    // The same address with a tag table entry. Its record carries 0 in the tag bytes, where the
    // first one has 0x1234 stored as 0x34, 0x12.
    uPLCADR fromTable = bound;
    fromTable.record.tagIndex = 3;
    // {address, record, bit}
    const struct { uPLCADR address; std::array<BYTE, 6> record; BYTE bit; } cases[] = {
        {bound, {7, 35, 24, 0, 0x34, 0x12}, 0},
        {fromTable, {7, 35, 24, 0, 0, 0}, 0},  // the host sets a table entry's index
        {addressOf(kLongInteger, 0, kBit, 6), {7, 4, 0, 0, 0, 0}, 5},
        {addressOf(kBitArrayArray, 3, kBit, 32), {7, 33, 15, 0, 0, 0}, 7},
        {addressOf(kBooleanArray, 17, kBit), {7, 32, 2, 0, 0, 0}, 1},
        {addressOf(kLongInteger, 0, kByteBin, 0, 3), {7, 4, 3, 0, 0, 0}, 0},
        {addressOf(kStringLen, 0, kDwordBin), {7, 15, 0, 0, 0, 0}, 0},
        {addressOf(kStringDataArray, 5, kAscii), {7, 48, 5, 0, 0, 0}, 0},
    };
    // The offsets count bytes: INT element 12 lies at 12 x 2 = 24. Bit 31 of bit array element 3
    // lies at 3 x 4 + 31 / 8 = 15, leaving bit 7. Boolean 17 lies in byte 2 as bit 1, and byte 3
    // of a DINT simply at 3.
    for (const auto& c : cases) {
        // Starts at 255, so the 0 expected for addresses without a bit has to be written by the
        // export.
        BYTE bit = 0xFF;
        EXPECT_EQ(panel(c.address, setup, bit), c.record) << "type " << wordAt(c.address, 3);
        EXPECT_EQ(bit, c.bit) << "type " << wordAt(c.address, 3);
    }

    const auto tagIndex = exportOf<decltype(&ExpGetSetGATagIndex)>("ExpGetSetGATagIndex");
    BYTE record[6] = {7, 35, 24, 0, 9, 0};
    // The last argument is the record's length and the second one asks for storing. A length of 5
    // gives 0 back in either case and leaves the record untouched.
    EXPECT_EQ(tagIndex(record, 0, 0, 5), 0u) << "a record shorter than 6 bytes";
    EXPECT_EQ(tagIndex(record, 1, 77, 5), 0u);
    EXPECT_EQ(record[4], 9) << "nothing is stored into a short record";
    EXPECT_EQ(tagIndex(record, 1, 0, 6), 9u) << "value 0 stores nothing";
    // Stores 300 as 0x2C, 1 and returns it. The comparison further down builds on this value, so
    // the order of these calls matters.
    EXPECT_EQ(tagIndex(record, 1, 300, 6), 300u);
    EXPECT_EQ(wordAt(record + 4), 300);

    const auto compatible = exportOf<decltype(&ExpMemoryAreasCompatible)>("ExpMemoryAreasCompatible");
    // Both differ from record in one place: same has offset 80 for 24, otherTag has tag 301 for
    // 300. Records with the same tag may be read together wherever they lie in it.
    BYTE same[6] = {7, 35, 80, 0, 0x2C, 1}, otherTag[6] = {7, 35, 24, 0, 0x2D, 1};
    EXPECT_EQ(compatible(record, same), 1u) << "the offset does not matter";
    EXPECT_EQ(compatible(record, otherTag), 0u);

    // Back: the type by its panel code, the index from the byte offset.
    uPLCADR back = addressOf(kInteger, 0, kWordBin);
    // Code 35 is the INT array, so offset 24 divided by 2 bytes gives index 12. The address starts
    // as a single Integer, which shows that the type comes from the code.
    BYTE fromPanel[6] = {7, 35, 24, 0, 0, 0};
    exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, fromPanel, &setup,
                                                                                      nullptr, 0, 0);
    EXPECT_EQ(wordAt(back, 3), kIntegerArray);
    EXPECT_EQ(wordAt(back, 5), 12);
}

TEST_F(CipPlugin, AFieldTakesTheTagsTypeButKeepsItsIndex) {
    const auto take = exportOf<decltype(&SetToTagAddress)>("SetToTagAddress");
    uPLCSETUP setup = setupOf(1);
    uPLCADR tag = addressOf(kLongIntegerArray, 0, kDwordBin);
    tag.bytes[0] = 4;
    tag.record.nodeKey = 2;
    // Differs from the tag in type, format and byte choice, so it shows which parts are taken over
    // and which stay.
    uPLCADR field = addressOf(kIntegerArray, 12, kByteBin, 0, 1);
    take(&field, &tag, &setup);
    EXPECT_EQ(wordAt(field, 3), kLongIntegerArray);
    EXPECT_EQ(wordAt(field, 5), 12) << "its own index";
    EXPECT_EQ(wordAt(field, 1), kDwordBin) << "a new type brings the tag's format";
    // The byte choice made sense for the old byte format; the whole double word has none, so it
    // goes back to 0.
    EXPECT_EQ(field.bytes[9], 0);
    EXPECT_EQ(field.bytes[0], 4);
    EXPECT_EQ(WORD{field.record.nodeKey}, 2);
    // Now the type already matches, and the field's own format, bit and index all have to survive.
    field = addressOf(kLongIntegerArray, 5, kBit, 7);
    take(&field, &tag, &setup);
    EXPECT_EQ(wordAt(field, 1), kBit) << "the same type keeps the field's format and bit";
    EXPECT_EQ(wordAt(field, 7), 7);
    EXPECT_EQ(wordAt(field, 5), 5);
}

TEST_F(CipPlugin, TheSetupKeepsAddressAndSlotInRange) {
    const auto nodeText = exportOf<void (*)(uPLCSETUP*, char*)>("ExpGetPLCNodeStringAsIP");
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(WORD{setup.common.model}, 1);
    // InitPlcDefaults runs first; the bad slot is then put straight into the setup, as a stored
    // project could hold it.
    setup.bytes[7] = 40;  // a stored slot out of range shows as 0
    // {typed IP bytes, typed slot, stored IP, stored slot, text}
    const struct { const char* ip[4]; const char* slot; std::array<BYTE, 4> stored; BYTE storedSlot; const char* text; } cases[] = {
        {{"192", "168", "0", "10"}, "", {192, 168, 0, 10}, 0, "192.168.  0. 10 Slot 0"},
        {{"10", "300", "x", "1"}, "15", {10, 0, 0, 1}, 15, " 10.  0.  0.  1 Slot 15"},
        {{"10", "1", "2", "3"}, "16", {10, 1, 2, 3}, 0, " 10.  1.  2.  3 Slot 0"},
    };
    // Just the first dialog opens on the slot that is out of range; the later ones start from what
    // the round before stored.
    bool first = true;
    for (const auto& c : cases) {
        // Queued before DoPlc, which runs the dialog to its end before it returns. The references
        // the script holds are therefore still good.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            if (first) {
                EXPECT_EQ(pilot.text(525), "0");
                EXPECT_FALSE(pilot.isVisible(517)) << "the node is not edited";
                EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                                     (testsupport::dialogPictureFolder() / "P32MPLC159-500.png").string()));
            }
            // The four edit fields have consecutive ids from 550. A number above 255 and a text
            // that is no number are both stored as 0: 10, 300, x, 1 becomes 10.0.0.1.
            for (int i = 0; i < 4; ++i) pilot.setText(550 + i, c.ip[i]);
            pilot.setText(525, c.slot);
            pilot.press(IDOK);
        });
        ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
        first = false;
        // The address is stored in bytes 3 to 6 and the slot in byte 7. 15 is still accepted,
        // while 16 and an empty text give 0.
        EXPECT_EQ((std::array<BYTE, 4>{setup.bytes[3], setup.bytes[4], setup.bytes[5], setup.bytes[6]}), c.stored);
        EXPECT_EQ(setup.bytes[7], c.storedSlot);
        char written[32] = {};
        nodeText(&setup, written);
        // The text pads each part of the address to three places, but not the slot.
        EXPECT_STREQ(written, c.text);
    }
}

TEST_F(CipPlugin, ThePageEditsTypeIndexAndBitWithoutAddressText) {
    // The page reaches the field through this handle, while the test keeps it locked to read each
    // change in place.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(block));
    field->fieldClass = 2;
    field->width = 4;
    field->display.flags = 2 << 3;
    // Element 3 with bit 31, stored as 32; the page has to show both.
    field->address = addressOf(kLongIntegerArray, 3, kBit, 32);
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = block;
    context->nodeSetup = setupOf(1);
    const auto attach = exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog");
    // attach calls createPage, which sets g_page, so the pilot can be made after it and not
    // before.
    ASSERT_EQ(attach(context.get(), createPage, nullptr, 0), 1);
    win32::DialogPilot pilot(g_page);
    win32::DialogPilot::settle();
    EXPECT_FALSE(pilot.isVisible(407));
    EXPECT_EQ(pilot.text(404), "3");
    EXPECT_TRUE(pilot.isEnabled(404));
    EXPECT_EQ(pilot.items(428).size(), 32u);
    EXPECT_EQ(pilot.items(428).back(), "31");
    EXPECT_EQ(pilot.items(403).size(), 32u) << "every data type a numeric field reads: not the string data";
    EXPECT_TRUE(win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPLC159-FIELDREFPPG.png").string()));
    // A change of type resets what no longer fits: the index is locked, the bit format gives way
    // to the word and the bit list disappears.
    ASSERT_TRUE(pilot.chooseText(403, "Integer"));
    EXPECT_EQ(wordAt(field->address, 3), kInteger);
    EXPECT_FALSE(pilot.isEnabled(404)) << "a scalar type has no index";
    EXPECT_EQ(wordAt(field->address, 1), kWordBin) << "the type's preferred format";
    EXPECT_FALSE(pilot.isVisible(428));
    ASSERT_TRUE(pilot.chooseText(402, "BIT"));
    // The list follows the size of the type: 16 entries for an Integer, 32 for the double word
    // above.
    EXPECT_EQ(pilot.items(428).size(), 16u) << "the bits of an INT";
    // A byte or a word of a DINT is chosen with the position buttons.
    ASSERT_TRUE(pilot.chooseText(403, "Long Integer"));
    ASSERT_TRUE(pilot.chooseText(402, "BYTE(Bin)"));
    EXPECT_TRUE(pilot.isVisible(497));
    // The buttons set the choice as a byte position. Button 496 stands for byte 2; in the word
    // format below, 492 gives 2 as well, since the second word starts there.
    pilot.check(496, true);
    EXPECT_EQ(field->address.bytes[9], 2);
    ASSERT_TRUE(pilot.chooseText(402, "WORD(Bin)"));
    EXPECT_TRUE(pilot.isVisible(492));
    EXPECT_FALSE(pilot.isVisible(494));
    pilot.check(492, true);
    EXPECT_EQ(field->address.bytes[9], 2) << "the second word";
    // Back to the first word, which shows that the 2 above came from the button and can be undone.
    pilot.check(491, true);
    EXPECT_EQ(field->address.bytes[9], 0);
    // The page goes first, as it works on the field's block, which is unlocked and freed right
    // after.
    DestroyWindow(g_page);
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace

// The object section of graphic panels through the loaded codec: saved with
// the field stub plug-in at directory slot 90, and uploaded again with the
// controller references of every object in their order.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "PageFixtures.h"
#include "ProjectFields.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace savegettest {
namespace {

constexpr DWORD kObjectSectionSlot = 90;

using saveget::readField;
using saveget::writeField;

class ObjectSectionImage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(fixture.codec.getProject, nullptr); }

    BYTE* object(BYTE kind, std::size_t size) {
        const VADDR block = fixture.project.keep(size);
        BYTE* bytes = win32::resolve(block, size).data();
        bytes[0] = kind;
        writeField<DWORD>(bytes, 6, 500 + static_cast<DWORD>(objects.size()));
        objects.push_back(block);
        return bytes;
    }
    // A directory (version 4 unless given) with page 0's list of the objects
    // made so far.
    void directory(BYTE version = 4) {
        const VADDR dir = fixture.project.keep(70);
        BYTE* d = win32::resolve(dir, 70).data();
        d[6] = version;
        const VADDR array = fixture.project.keep(4 * objects.size());
        std::memcpy(win32::resolve(array, 4 * objects.size()).data(), objects.data(), 4 * objects.size());
        const VADDR heads = fixture.project.keep(10);
        BYTE* h = win32::resolve(heads, 10).data();
        writeField<SHORT>(h, 0, 100);
        writeField<WORD>(h, 4, static_cast<WORD>(objects.size()));
        writeField<VADDR>(h, 6, array);
        writeField<WORD>(d, 56, 1);
        writeField<VADDR>(d, 58, heads);
        writeField<VADDR>(fixture.project.bytes(), projectrecord::kTouchDescriptor, dir);
        fixture.project.bytes()[projectrecord::kObjectFlags] = 1;
    }
    std::vector<BYTE> save() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    // The read message and the offset in it of each entry of the object
    // section's field-reference table (entries of 20 bytes after the count,
    // the message at 5 and the offset at 6); empty without a section.
    static std::vector<std::pair<int, int>> readMessages(const std::vector<BYTE>& image) {
        std::vector<std::pair<int, int>> entries;
        const DWORD section = DirectorySlot(image, kObjectSectionSlot);
        if (section == 0) return entries;
        const DWORD references = FarPtr(image, section + 40);
        for (DWORD i = 0; i < U16(image, references); ++i)
            entries.emplace_back(image.at(references + 2 + 20 * i + 5), image.at(references + 2 + 20 * i + 6));
        return entries;
    }
    // Saved with the field stub answering reads of `span` bytes, so that
    // references near each other can share one read message.
    std::vector<BYTE> saveWithReadSpan(DWORD span) {
        const HMODULE stub = LoadLibrary("SaveGetFieldDriver.dll");
        const auto setSpan = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetReadSpan"));
        EXPECT_NE(setSpan, nullptr);
        if (!setSpan) return {};
        setSpan(span);
        std::vector<BYTE> image = save();
        setSpan(0);
        FreeLibrary(stub);
        return image;
    }

    // The records of page 0's object list in the project the codec rebuilds
    // from the image; the project stays locked until the test ends.
    std::vector<const BYTE*> uploadedObjects(const std::vector<BYTE>& image) {
        decoded = fixture.upload(image);
        std::vector<const BYTE*> records;
        if (!decoded) return records;
        GlobalLock(decoded);
        sPROJECT& project = *win32::resolveAs<sPROJECT>(decoded);
        const auto dir = win32::resolve(readField<VADDR>(&project, projectrecord::kTouchDescriptor), 70);
        if (dir.empty() || dir[6] < 3) return records;
        const auto heads = win32::resolve(readField<VADDR>(dir.data(), 58), 10);
        if (heads.empty()) return records;
        const WORD count = readField<WORD>(heads.data(), 4);
        const auto pointers = win32::resolve(readField<VADDR>(heads.data(), 6), 4u * count);
        for (WORD i = 0; i < count && !pointers.empty(); ++i)
            records.push_back(win32::resolve(readField<VADDR>(pointers.data(), 4u * i)).data());
        return records;
    }
    void TearDown() override {
        if (!decoded) return;
        GlobalUnlock(decoded);
        GlobalFree(decoded);
    }

    // A zero-terminated picture name kept with the project.
    VADDR PictureName(const char* name) {
        const std::size_t size = std::strlen(name) + 1;
        const VADDR block = fixture.project.keep(size);
        std::memcpy(win32::resolve(block, size).data(), name, size);
        return block;
    }

    PageProject fixture;
    std::vector<VADDR> objects;
    HGLOBAL decoded = 0;
};

class ObjectSectionFlags : public ObjectSectionImage, public ::testing::WithParamInterface<WORD> {};

// History (bits 1 and 11) gives the buffer's field two entries; bit 1 alone
// gives it one, which the upload reads too.
INSTANTIATE_TEST_SUITE_P(BufferFlags, ObjectSectionFlags, ::testing::Values(WORD{0x0802}, WORD{0x0002}));

TEST_P(ObjectSectionFlags, ObjectsAndTheirReferencesComeBack) {
    const FieldBytes first = DataField(0, 1, 4, 2, 3, 0x0111);
    const FieldBytes second = DataField(0, 2, 4, 2, 4, 0x0222);
    const FieldBytes third = DataField(0, 3, 4, 2, 5, 0x0333);
    fixture.setPages({{"Main", {first}}});
    BYTE* buffer = object(7, 1031);
    writeField<WORD>(buffer, 297, GetParam());
    std::memcpy(buffer + 319, second.data(), 111);
    // the next object's reference must still be its own
    BYTE* button = object(2, 438);
    std::memcpy(button + 295, third.data(), 111);
    BYTE* date = object(23, 174);
    writeField<WORD>(date, 44, 0);
    directory();
    const std::vector<BYTE> image = save();

    const DWORD section = DirectorySlot(image, kObjectSectionSlot);
    ASSERT_NE(section, 0u);
    EXPECT_EQ(image[section + 3], 4);
    const DWORD references = FarPtr(image, section + 40);
    EXPECT_EQ(U16(image, references), GetParam() == 0x0802 ? 3 : 2);
    // the date object points at the page's first field record
    const DWORD table = FarPtr(image, section + 49);
    const DWORD dateRecord = FarPtr(image, table + 2 + 6);
    EXPECT_EQ(FarPtr(image, dateRecord + 27), FieldRecordAt(image, 0, 0));

    const auto back = uploadedObjects(image);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(std::memcmp(back[0] + 319 + 63, second.data() + 63, 7), 0);
    EXPECT_EQ(std::memcmp(back[1] + 295 + 63, third.data() + 63, 7), 0);
    EXPECT_EQ(readField<DWORD>(back[1], 6), 501u);
    EXPECT_EQ(back[2][0], 23);
}

// Every kind that names controller data reads its references back in the
// order the table holds them: one misplaced entry would shift every later one.
TEST_F(ObjectSectionImage, EveryKindReadsItsReferencesInTableOrder) {
    fixture.setPages({{"Main", {}}});
    struct Reference {
        std::size_t object, at;
        FieldBytes field;
    };
    std::vector<Reference> references;
    std::vector<BYTE*> records;
    WORD next = 0x100;
    const auto refer = [&](std::size_t index, BYTE* bytes, std::size_t at) {
        const FieldBytes field = DataField(0, 1, 4, 2, 3, next++);
        std::memcpy(bytes + at, field.data(), field.size());
        references.push_back({index, at, field});
    };
    BYTE* illuminated = object(3, 585);
    refer(0, illuminated, 410);
    refer(0, illuminated, 299);
    BYTE* switchButton = object(4, 813);
    switchButton[289] = 2;
    refer(1, switchButton, 313);
    refer(1, switchButton, 424);
    BYTE* light = object(5, 480);
    writeField<DWORD>(light, 289, 3);
    refer(2, light, 297);
    BYTE* command = object(6, 480);
    command[173] = 2;
    writeField<DWORD>(command, 301, 1);
    refer(3, command, 305);
    BYTE* window = object(8, 825);
    window[363] = 1;
    window[820] = 1;
    const VADDR curves = fixture.project.keep(400);
    BYTE* curve = win32::resolve(curves, 400).data();
    curve[4] = 1;
    writeField<VADDR>(window, 821, curves);
    refer(4, window, 535);
    refer(4, window, 646);
    BYTE* meter = object(9, 864);
    refer(5, meter, 696);
    BYTE* time = object(11, 464);
    time[303] = 0x80;
    refer(6, time, 305);
    const FieldBytes pen = DataField(0, 1, 4, 2, 3, 0x200), pen2 = DataField(0, 1, 4, 2, 3, 0x201);
    std::memcpy(curve + 166, pen.data(), 111);
    std::memcpy(curve + 277, pen2.data(), 111);
    directory();
    const std::vector<BYTE> image = save();

    const auto back = uploadedObjects(image);
    ASSERT_EQ(back.size(), objects.size());
    for (const Reference& r : references)
        EXPECT_EQ(std::memcmp(back[r.object] + r.at + 63, r.field.data() + 63, 7), 0) << r.object << " at " << r.at;
    const BYTE* curveBack = win32::resolve(readField<VADDR>(back[4], 821), 400).data();
    ASSERT_NE(curveBack, nullptr);
    EXPECT_EQ(std::memcmp(curveBack + 166 + 63, pen.data() + 63, 7), 0);
    EXPECT_EQ(std::memcmp(curveBack + 277 + 63, pen2.data() + 63, 7), 0);
}

// In extended memory the section's tables all lie before its records, and the
// reported size is where the tables end.
TEST_F(ObjectSectionImage, ExtendedMemoryReportsTheEndOfTheTables) {
    fixture.setPages({{"Main", {}}, {"Second", {}}});
    object(2, 438);
    object(23, 174);
    object(27, 172);
    directory();
    fixture.project.addPanelInfo(4, 60, 0x02);
    fixture.callbacks.optionFlagsA = kOptionPrefixForm;
    fixture.project.bytes()[404] = 1;
    std::vector<BYTE> image = save();
    image.erase(image.begin(), image.begin() + 36);
    const DWORD section = DirectorySlot(image, kObjectSectionSlot);
    ASSERT_NE(section, 0u);
    const DWORD table = FarPtr(image, section + 49);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(FarPtr(image, section + 52), 0u);  // the second page has no list
    const DWORD tablesEnd = table + 2 + 3 * 3;
    const DWORD reported = fixture.result().reportedSize;
    EXPECT_EQ(reported, tablesEnd);
    for (DWORD j = 0; j < 3; ++j) EXPECT_GE(FarPtr(image, table + 2 + 3 * j), tablesEnd) << j;
    EXPECT_GT(FarPtr(image, section + 40), section);  // the field-reference table comes first
    EXPECT_LT(FarPtr(image, section + 40), table);
}

// A touch object's reference names the read message of its page that covers
// its field, with the field's offset in it.
TEST_F(ObjectSectionImage, ReferenceEntriesNameTheirReadMessage) {
    fixture.setPages({{"Main", {DataField(0, 1, 4, 2, 1, 0), DataField(0, 2, 4, 2, 1, 2)}}});
    BYTE* inside = object(2, 438);
    const FieldBytes covered = DataField(0, 1, 4, 2, 1, 2);
    std::memcpy(inside + 295, covered.data(), 111);
    BYTE* outside = object(2, 438);
    const FieldBytes elsewhere = DataField(0, 1, 4, 2, 2, 0);
    std::memcpy(outside + 295, elsewhere.data(), 111);
    directory();
    const std::vector<BYTE> image = saveWithReadSpan(20);
    ASSERT_FALSE(image.empty());

    // message, then offset, for each reference
    EXPECT_EQ(readMessages(image), (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}}));
}

// A light of more than two states takes its status index from its lamp, the
// reference the upload and the reference walks read: a status index taken from
// other bytes would not stand for the address the panel reads.
TEST_F(ObjectSectionImage, ALightOfMoreStatesTakesItsStatusIndexFromItsLamp) {
    // The field stub answers the size class as the data-type code: 2 takes a
    // status index, 5 none (0xFFFF).
    const struct {
        const char* what;
        BYTE version;
        DWORD states;
        BYTE sizeClass;
        DWORD statusAt;  // in the light's record
        WORD status;
    } cases[] = {
        {"graphic panel, two states", 4, 2, 2, 25, 0},
        {"graphic panel, two states, no index", 4, 2, 5, 25, 0xFFFF},
        {"graphic panel, three states", 4, 3, 2, 28, 0},
        {"graphic panel, three states, no index", 4, 3, 5, 28, 0xFFFF},
        {"character cells, two states", 3, 2, 2, 12, 0},
        {"character cells, two states, no index", 3, 2, 5, 12, 0xFFFF},
        {"character cells, three states", 3, 3, 2, 15, 0},
        {"character cells, three states, no index", 3, 3, 5, 15, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        objects.clear();
        fixture.setPages({{"Main", {}}});
        BYTE* light = object(5, 480);
        writeField<DWORD>(light, 289, c.states);
        for (std::size_t at : {176u, 180u, 184u, 188u}) writeField<DWORD>(light, at, 2);
        const FieldBytes lamp = DataField(0, 1, 4, c.sizeClass, 3, 0x0120);
        std::memcpy(light + 297, lamp.data(), lamp.size());
        directory(c.version);
        const std::vector<BYTE> image = save();

        const DWORD section = DirectorySlot(image, kObjectSectionSlot);
        ASSERT_NE(section, 0u);
        const DWORD table = FarPtr(image, section + 49);
        ASSERT_EQ(U16(image, table), 1);
        // The list's counter starts at 0, and an align keeps it there.
        EXPECT_EQ(U16(image, FarPtr(image, table + 2) + c.statusAt), c.status);
    }
}

// A trend buffer gated by a controller stop variable (flags bits 2 and 8)
// numbers that variable, so the page's read messages are planned for it and
// its reference entry finds the message it shares with a field near it; the
// record's second reference, which no page edits, stands for no number.
TEST_F(ObjectSectionImage, ATrendBufferStopVariableIsReadInAMessage) {
    fixture.setPages({{"Main", {}}});
    BYTE* buffer = object(7, 1031);
    writeField<WORD>(buffer, 297, 0x0104);
    const FieldBytes second = DataField(0, 1, 4, 2, 2, 0x0300), stop = DataField(0, 1, 4, 2, 1, 2);
    std::memcpy(buffer + 430, second.data(), second.size());
    std::memcpy(buffer + 652, stop.data(), stop.size());
    // The page has no fields: only the two touch references can share a read.
    BYTE* button = object(2, 438);
    const FieldBytes near = DataField(0, 1, 4, 2, 1, 6);
    std::memcpy(button + 295, near.data(), near.size());
    directory();
    const std::vector<BYTE> image = saveWithReadSpan(20);
    ASSERT_FALSE(image.empty());

    // the stop variable's, then the button's
    EXPECT_EQ(readMessages(image), (std::vector<std::pair<int, int>>{{1, 0}, {1, 4}}));
}

// A panel variable's reference is looked up through the system-variable
// plug-in, which goes back through the editor's release function; the panel
// reads such a variable apart from every message.
TEST_F(ObjectSectionImage, PanelVariableReferencesAskTheSystemVariablePlugin) {
    fixture.setPages({{"Main", {}}});
    BYTE* button = object(2, 438);
    FieldBytes variable = DataField(0, 1, 4, 2, 1, 2);
    variable[95] = 1;
    std::memcpy(button + 295, variable.data(), 111);
    directory();
    const std::vector<BYTE> image = save();
    const DWORD section = DirectorySlot(image, kObjectSectionSlot);
    ASSERT_NE(section, 0u);
    const DWORD references = FarPtr(image, section + 40);
    ASSERT_EQ(U16(image, references), 1);
    EXPECT_EQ(image[references + 2 + 5], 0);
    EXPECT_EQ(image[references + 2 + 6], 0);
    // the main plug-in, and the system-variable plug-in given back as well
    EXPECT_EQ(DriverCallbacks::releases, DriverCallbacks::loads + 1);
}

// A cell without width still gets its record, and the pass then refuses the
// image with the wrong-data message.
TEST_F(ObjectSectionImage, ACellWithoutWidthEndsThePassWithTheWrongDataMessage) {
    fixture.setPages({{"Main", {}}});
    BYTE* button = object(2, 438);
    writeField<DWORD>(button, 176, 3);
    writeField<DWORD>(button, 180, 2);
    writeField<DWORD>(button, 188, 1);
    directory(3);
    MessageLog log;
    EXPECT_EQ(fixture.save(), 0);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_NE(log.boxes[0].text.find("Project contain some wrong data"), std::string::npos);
}

// A character-cell panel's directory takes the version 3 records, and the
// project's object position list learns where each listed object went.
TEST_F(ObjectSectionImage, VersionThreeDirectoryWritesCellRecordsAndTheirPositions) {
    fixture.setPages({{"Main", {}}});
    BYTE* key = object(0, 327);
    BYTE* button = object(2, 438);
    for (BYTE* o : {key, button}) {
        writeField<DWORD>(o, 176, 3);
        writeField<DWORD>(o, 180, 2);
        writeField<DWORD>(o, 184, 4);
        writeField<DWORD>(o, 188, 2);
    }
    writeField<WORD>(button, 268, 0x4000);  // a label in the fixed font
    writeField<VADDR>(button, 422, PictureName("BTNUP"));
    writeField<VADDR>(button, 426, PictureName("BTNDOWN"));
    directory(3);
    // entries for the button (501), an object that is not written (777) and the key (500)
    const VADDR extension = fixture.project.keep(420);
    const VADDR list = fixture.project.keep(8);
    const VADDR entries = fixture.project.keep(21);
    BYTE* e = win32::resolve(entries, 21).data();
    writeField<DWORD>(e, 0, 501);
    writeField<DWORD>(e, 7, 777);
    writeField<DWORD>(e, 14, 500);
    BYTE* l = win32::resolve(list, 8).data();
    writeField<DWORD>(l, 0, 3);
    writeField<VADDR>(l, 4, entries);
    writeField<VADDR>(win32::resolve(extension, 420).data(), 52, list);
    writeField<VADDR>(fixture.project.bytes(), projectrecord::kSetupBlock, extension);
    const std::vector<BYTE> image = save();

    const DWORD section = DirectorySlot(image, kObjectSectionSlot);
    ASSERT_NE(section, 0u);
    EXPECT_EQ(image[section + 3], 3);
    const DWORD table = FarPtr(image, section + 49);
    ASSERT_EQ(U16(image, table), 2);
    const DWORD keyRecord = FarPtr(image, table + 2), buttonRecord = FarPtr(image, table + 5);
    EXPECT_EQ(image[keyRecord], 1);
    EXPECT_EQ(image[buttonRecord], 4);
    // the capability record's bit 7 of byte 176 is clear: the label takes a row
    EXPECT_EQ(image[buttonRecord + 7], 3);
    EXPECT_EQ(image[buttonRecord + 9], 1);
    EXPECT_EQ(image[keyRecord + 7], 2);

    // The positions are in the image's far-pointer form: page from 1, then the offset in it.
    const auto farPtrOf = [](DWORD linear) {
        return std::vector<BYTE>{static_cast<BYTE>(linear / 0x8000 + 1), static_cast<BYTE>(linear % 0x8000),
                                 static_cast<BYTE>((linear % 0x8000) >> 8)};
    };
    EXPECT_EQ(std::vector<BYTE>(e + 4, e + 7), farPtrOf(buttonRecord));
    EXPECT_EQ(std::vector<BYTE>(e + 11, e + 14), std::vector<BYTE>(3, 0));
    EXPECT_EQ(std::vector<BYTE>(e + 18, e + 21), farPtrOf(keyRecord));
    // With no object binding list, the binding block carries each entry as
    // a value record: its object number and where its record lies.
    const DWORD block = DirectorySlot(image, 159);
    ASSERT_NE(block, 0u);
    ASSERT_EQ(readField<DWORD>(image.data(), block), 3u);
    const std::vector<std::pair<DWORD, std::vector<BYTE>>> expected = {
        {501, farPtrOf(buttonRecord)}, {777, std::vector<BYTE>(3, 0)}, {500, farPtrOf(keyRecord)}};
    DWORD at = FarPtr(image, block + 8);
    for (const auto& [number, value] : expected) {
        EXPECT_EQ(readField<DWORD>(image.data(), at), number);
        EXPECT_EQ(image[at + 4], 2);
        EXPECT_EQ(std::vector<BYTE>(image.begin() + at + 5, image.begin() + at + 8), value) << number;
        EXPECT_EQ(image[at + 8], 0);
        at += 9;
    }

    // The codec reads the section back: the label's row returns to the cell,
    // and the picture names come back under both sets of names.
    const auto back = uploadedObjects(image);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1][0], 2);
    EXPECT_EQ(readField<DWORD>(back[1], 180), 2u);
    EXPECT_EQ(readField<DWORD>(back[1], 188), 2u);
    for (const std::size_t pointer : {414, 422})
        EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(readField<VADDR>(back[1], pointer)).data()), "BTNUP");
    for (const std::size_t pointer : {418, 426})
        EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(readField<VADDR>(back[1], pointer)).data()), "BTNDOWN");
}

}  // namespace
}  // namespace savegettest

// The address member rows read and written through the framework's
// accessors: the byte positions that stored projects and tag files rely on.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/TypedAddress.h"

namespace plc {
namespace {
// Checks which bytes of an address member the framework's accessors read and write under each
// layout. The accessors answer from the layout in driverDescription(), defined here over one
// mutable object: a test installs a layout with use(), calls the accessors, and TearDown puts a
// default description back. Read tests start from a member with numbered bytes, so an expected
// value shows which bytes it came from. Write tests compare single bytes, and 0xEE marks the
// host's area from byte 22 on, which no write may change.
DriverDescription g_description;
}
const DriverDescription& driverDescription() { return g_description; }
}  // namespace plc

using namespace plc;

namespace {

constexpr WORD kBitFormat = 1, kWordFormat = 4;

// Bytes 0-21 hold 1..22, the host's words behind the member 0xEE.
uPLCADR numbered() {
    uPLCADR a;
    // A two-byte field at bytes 1-2 finds 0x02 and 0x03 there and reads, low byte first, as
    // 0x0302. Since no two of the 22 bytes are equal, a field read from the wrong place gives a
    // wrong number.
    for (BYTE i = 0; i < sizeof a.bytes; ++i) a.bytes[i] = i < 22 ? static_cast<BYTE>(i + 1) : 0xEE;
    return a;
}

// Holds the answers of the twelve accessors widened to DWORD, so one comparison covers a whole
// layout and also proves that a field the layout lacks reads 0.
struct Fields {
    DWORD node, format, area, offset, bitField, byteIndex, block, file, element, subElement, passThrough, size;
    bool operator==(const Fields&) const = default;
};

Fields fieldsOf(const uPLCADR& a) {
    // The values are matched to the members by position and all have one type, so a swapped pair
    // would still compile. Keep this order equal to the declaration order in Fields.
    return {AddressNode(a),      AddressFormat(a),      AddressArea(a),       AddressOffset(a),
            AddressBitField(a),  AddressByteIndex(a),   AddressBlock(a),      AddressFileNumber(a),
            AddressElement(a),   AddressSubElement(a),  AddressPassThrough(a), static_cast<DWORD>(AddressMemberSize())};
}

// Prints in hexadecimal so that a failed comparison can be read as byte numbers: "offset 706"
// points at bytes 5 and 6.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << std::hex << "{node " << f.node << ", format " << f.format << ", area " << f.area << ", offset "
               << f.offset << ", bit " << f.bitField << ", byte " << f.byteIndex << ", block " << f.block
               << ", file " << f.file << ", element " << f.element << ", sub " << f.subElement << ", pass "
               << f.passThrough << ", size " << f.size << "}";
}

class AddressLayoutTest : public ::testing::Test {
protected:
    // The description is shared by every test of the program, so a layout or a hook left behind
    // would answer in the next test.
    void TearDown() override { description() = DriverDescription{}; }
    // Casting the const away is allowed only because the object behind driverDescription() is
    // itself not const; writing to a const object this way would be undefined.
    static DriverDescription& description() { return const_cast<DriverDescription&>(driverDescription()); }
    static void use(const AddressLayout& layout) { description().addressLayout = layout; }
};

TEST_F(AddressLayoutTest, EachMemberReadsItsFieldsFromItsBytes) {
    // In the layout with the high word, the offset 0x0C0B0706 is joined from bytes 5-6 and bytes
    // 10-11, which is why its block reads 0. In the file layout, offset and element both read
    // 0x0A09 because they share bytes 8-9; its bit reads 0 because format 0x0302 is not the bit
    // format.
    const struct { const char* name; AddressLayout layout; Fields fields; } cases[] = {
        {"10-byte", TenByteMember(),
         {0x01, 0x0302, 0x0504, 0x0706, 0x0908, 0x0A, 0x0C0B, 0, 0, 0, 0, 10}},
        {"10-byte with the offset's high word", TenByteMemberWithOffsetHighWord(),
         {0x01, 0x0302, 0x0504, 0x0C0B0706, 0x0908, 0x0A, 0, 0, 0, 0, 0, 12}},
        {"12-byte", TwelveByteMember(),
         {0x01, 0x0302, 0x0504, 0x09080706, 0x0B0A, 0x0C, 0, 0, 0, 0, 0, 12}},
        // Byte 3 (format 4) is no bit address: its bit number does not count.
        {"7-byte", SevenByteMember(), {0, 0x04, 0x0706, 0x0302, 0, 0, 0x01, 0, 0, 0, 0, 7}},
        {"file", FileMember(),
         {0x01, 0x0302, 0x0504, 0x0A09, 0, 0x0F, 0, 0x0807, 0x0A09, 0x0C0B, 0x06, 15}},
        {"11-byte", ElevenByteMember(), {0x01, 0x0302, 0x0504, 0x0807, 0x0A09, 0x0B, 0, 0, 0, 0, 0, 11}},
    };
    for (const auto& c : cases) {
        use(c.layout);
        EXPECT_EQ(fieldsOf(numbered()), c.fields) << c.name;
    }
}

TEST_F(AddressLayoutTest, EachMemberWritesOnlyItsOwnBytes) {
    // Rows shorter than 16 bytes are filled up with zeros, so bytes behind a short member are
    // expected to stay 0. The bit 0x55 appears as 0x54 in the 7-byte and file members, which store
    // the number less one. Where a layout has no block, the 0x77 written last leaves no trace.
    const struct { const char* name; AddressLayout layout; std::array<BYTE, 16> bytes; } cases[] = {
        {"10-byte", TenByteMember(), {0x11, 0x22, 0, 0x33, 0, 0x44, 0x44, 0x55, 0, 0x66, 0x77, 0}},
        {"10-byte with the offset's high word", TenByteMemberWithOffsetHighWord(),
         {0x11, 0x22, 0, 0x33, 0, 0x44, 0x44, 0x55, 0, 0x66, 0x44, 0x44}},
        {"12-byte", TwelveByteMember(), {0x11, 0x22, 0, 0x33, 0, 0x44, 0x44, 0x44, 0x44, 0x55, 0, 0x66}},
        {"7-byte", SevenByteMember(), {0x77, 0x44, 0x44, 0x22, 0x54, 0x33, 0}},
        {"file", FileMember(),
         {0x11, 0x22, 0, 0x33, 0, 0x99, 0x88, 0, 0x44, 0x44, 0xAA, 0, 0x54, 0, 0x66}},
        {"11-byte", ElevenByteMember(), {0x11, 0x22, 0, 0x33, 0, 0, 0x44, 0x44, 0x55, 0, 0x66}},
    };
    for (const auto& c : cases) {
        use(c.layout);
        uPLCADR a;
        std::memset(a.bytes, 0, sizeof a.bytes);
        // Marks the host's words before the writes, so that a setter running past byte 21 is
        // caught by the last loop below.
        std::memset(a.bytes + 22, 0xEE, 10);
        SetAddressNode(a, 0x11);
        SetAddressFormat(a, 0x22);
        SetAddressArea(a, 0x33);
        SetAddressFileNumber(a, 0x88);
        SetAddressPassThrough(a, 0x99);
        SetAddressSubElement(a, 0xAA);
        // The value fills all four bytes, so its width shows in the result: members with a
        // two-byte offset keep 0x4444 and must leave the bytes beside it alone.
        SetAddressOffset(a, 0x44444444);
        SetAddressBitField(a, 0x55);
        SetAddressByteIndex(a, 0x66);
        SetAddressBlock(a, 0x77);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(a.bytes[i], c.bytes[i]) << c.name << " byte " << i;
        for (std::size_t i = c.bytes.size(); i < 22; ++i) EXPECT_EQ(a.bytes[i], 0) << c.name << " byte " << i;
        for (std::size_t i = 22; i < sizeof a.bytes; ++i) EXPECT_EQ(a.bytes[i], 0xEE) << c.name << " byte " << i;
    }
}

// A member that stores the bit number itself answers the framework's 1-based
// bit field for a bit address only, and keeps "the whole element" as bit 0.
TEST_F(AddressLayoutTest, StoredBitNumbersAnswerTheOneBasedBitField) {
    for (const AddressLayout& layout : {SevenByteMember(), FileMember()}) {
        use(layout);
        // Written 6 is stored as 5 and read as 6. Written 0 is stored as 0, not as 0 - 1, and
        // therefore reads back as 1. With the word format the 5 is still stored, but the read
        // answers 0.
        const struct { WORD format; WORD written; BYTE stored; WORD read; } cases[] = {
            {kBitFormat, 6, 5, 6}, {kBitFormat, 1, 0, 1}, {kBitFormat, 0, 0, 1}, {kWordFormat, 6, 5, 0}};
        for (const auto& c : cases) {
            uPLCADR a{};
            SetAddressFormat(a, c.format);
            SetAddressBitField(a, c.written);
            // The place is taken from the layout under test, as the two members keep their bit
            // number at different bytes.
            EXPECT_EQ(a.bytes[layout.place(AddressField::Bit).at], c.stored) << c.written;
            EXPECT_EQ(AddressBitField(a), c.read) << c.written;
        }
    }
}

// A family whose arithmetic is no place and width (here an offset kept in
// BCD) answers through its hooks; the other fields still come from the data.
TEST_F(AddressLayoutTest, AFamilyHookReadsAndWritesItsOwnField) {
    AddressLayout layout = TenByteMember();
    // Returning false hands the field back to the layout's own place and width; true means that
    // value has been set here.
    layout.hooks.read = [](AddressField field, const uPLCADR& a, DWORD& value) {
        if (field != AddressField::Offset) return false;
        value = (a.bytes[6] >> 4) * 1000u + (a.bytes[6] & 15) * 100u + (a.bytes[5] >> 4) * 10u + (a.bytes[5] & 15);
        return true;
    };
    layout.hooks.write = [](AddressField field, uPLCADR& a, DWORD value) {
        if (field != AddressField::Offset) return false;
        // For 1234 the tens and ones give 3 << 4 | 4 = 0x34 in byte 5, and the next line puts
        // thousands and hundreds as 0x12 in byte 6. Digits above the thousands are dropped.
        a.bytes[5] = static_cast<BYTE>((value / 10 % 10) << 4 | value % 10);
        a.bytes[6] = static_cast<BYTE>((value / 1000 % 10) << 4 | value / 100 % 10);
        return true;
    };
    use(layout);
    uPLCADR a{};
    SetAddressOffset(a, 1234);
    // The area is not the hook's field, so this write and the read below must still go through the
    // layout's data.
    SetAddressArea(a, 7);
    EXPECT_EQ(a.bytes[5], 0x34);
    EXPECT_EQ(a.bytes[6], 0x12);
    EXPECT_EQ(AddressOffset(a), 1234u);
    EXPECT_EQ(AddressArea(a), 7u);
}

// A place outside the member's 22 bytes or wider than 4 bytes is no field:
// a faulty description never reaches the host's words behind the member.
TEST_F(AddressLayoutTest, PlacesBeyondTheMemberAreNoFields) {
    // The first place starts on the last member byte and would run into byte 22, the second lies
    // wholly in the host's words, and the third starts inside the member but is wider than a
    // DWORD.
    for (const AddressFieldPlace place : {AddressFieldPlace{21, 2}, AddressFieldPlace{26, 2}, AddressFieldPlace{0, 8}}) {
        AddressLayout layout = TenByteMember();
        layout.set(AddressField::Block, place.at, place.width);
        use(layout);
        uPLCADR a = numbered();
        const uPLCADR before = a;
        SetAddressBlock(a, 0x1234);
        // Compares the whole address, host's words included, so a partial write of the byte that
        // still lies inside the member would fail too.
        EXPECT_EQ(std::memcmp(a.bytes, before.bytes, sizeof a.bytes), 0) << int{place.at};
        EXPECT_EQ(AddressBlock(a), 0) << int{place.at};
    }
}

}  // namespace

// The symbol member keeps the 12-byte fields where they were and adds the
// tag's format, the value count and the array flag behind them, none of them
// reaching the host's words.
TEST_F(AddressLayoutTest, TheSymbolMemberAddsTagFieldsBehindTheTwelveBytes) {
    use(SeventeenByteMember());
    const uPLCADR read = numbered();
    EXPECT_EQ(fieldsOf(read), (Fields{0x01, 0x0302, 0x0504, 0x09080706, 0x0B0A, 0x0C, 0, 0, 0, 0, 0, 17}));
    // The added fields follow byte 11 directly: bytes 12-13 give 0x0E0D, bytes 14-15 give 0x100F
    // and byte 16 gives 0x11, which makes 17 bytes.
    EXPECT_EQ(AddressFieldValue(read, AddressField::NativeFormat), 0x0E0Du);
    EXPECT_EQ(AddressFieldValue(read, AddressField::ValueCount), 0x100Fu);
    EXPECT_EQ(AddressFieldValue(read, AddressField::ArrayFlag), 0x11u);

    uPLCADR a;
    std::memset(a.bytes, 0, 22);
    std::memset(a.bytes + 22, 0xEE, 10);
    SetAddressFieldValue(a, AddressField::NativeFormat, 0x1234);
    // Values wider than their field are cut to its low bytes: 0x15678 leaves 0x5678 in bytes
    // 14-15, and the flag's 0x101 leaves 0x01 in byte 16.
    SetAddressFieldValue(a, AddressField::ValueCount, 0x15678);
    SetAddressFieldValue(a, AddressField::ArrayFlag, 0x101);
    const BYTE expected[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 0x01};
    for (std::size_t i = 0; i < 22; ++i) EXPECT_EQ(a.bytes[i], expected[i]) << "byte " << i;
    for (std::size_t i = 22; i < sizeof a.bytes; ++i) EXPECT_EQ(a.bytes[i], 0xEE) << "byte " << i;
}

TEST_F(AddressLayoutTest, TheChannelMemberAddsChannelAndSetpointGroupBehindTheCpuId) {
    use(TenByteMemberWithChannel());
    const uPLCADR read = numbered();
    EXPECT_EQ(fieldsOf(read), (Fields{0x01, 0x0302, 0x0504, 0x0706, 0x0908, 0x0A, 0x0C0B, 0, 0, 0, 0, 16}));
    EXPECT_EQ(AddressFieldValue(read, AddressField::Channel), 0x0E0Du);
    EXPECT_EQ(AddressFieldValue(read, AddressField::SetpointGroup), 0x100Fu);
    uPLCADR a;
    std::memset(a.bytes, 0, sizeof a.bytes);
    SetAddressFieldValue(a, AddressField::Channel, 0x10A);
    SetAddressFieldValue(a, AddressField::SetpointGroup, 3);
    const BYTE expected[18] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x01, 0x03, 0, 0, 0};
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(a.bytes[i], expected[i]) << "byte " << i;
    use(TenByteMember());
    // Bytes 12-13 still hold 0x0D and 0x0E, but the plain 10-byte layout defines no channel, so
    // the answer is 0.
    EXPECT_EQ(AddressFieldValue(read, AddressField::Channel), 0u);
}

TEST_F(AddressLayoutTest, TheSegmentedMemberAddsSegmentAndFlagBehindTheTwelveBytes) {
    use(SegmentedMember());
    const uPLCADR read = numbered();
    EXPECT_EQ(fieldsOf(read), (Fields{0x01, 0x0302, 0x0504, 0x09080706, 0x0B0A, 0x0C, 0, 0, 0, 0, 0, 14}));
    EXPECT_EQ(AddressFieldValue(read, AddressField::Segment), 0x0Du);
    EXPECT_EQ(AddressFieldValue(read, AddressField::ByteBoolean), 0x0Eu);

    uPLCADR a;
    std::memset(a.bytes, 0, 22);
    std::memset(a.bytes + 22, 0xEE, 10);
    // The segment is one byte wide, so 0x104 is stored as 0x04 in byte 12; the flag has byte 13 to
    // itself.
    SetAddressFieldValue(a, AddressField::Segment, 0x104);
    SetAddressFieldValue(a, AddressField::ByteBoolean, 1);
    const BYTE expected[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x01};
    for (std::size_t i = 0; i < 22; ++i) EXPECT_EQ(a.bytes[i], expected[i]) << "byte " << i;
    // The other members have neither field.
    use(SeventeenByteMember());
    EXPECT_EQ(AddressFieldValue(read, AddressField::Segment), 0u);
}

TEST_F(AddressLayoutTest, TheNibbleMemberKeepsTheSegmentBesideTheFamilysMarks) {
    use(SegmentNibbleMember());
    const uPLCADR read = numbered();
    // Segment and flags both come from byte 12. Its high nibble is zero here, so the two reads
    // agree, and only the writes below show the split.
    EXPECT_EQ(AddressFieldValue(read, AddressField::Segment), 0x0Du);
    EXPECT_EQ(AddressFieldValue(read, AddressField::Flags), 0x0Du);
    EXPECT_EQ(AddressFieldValue(read, AddressField::NativeFormat), 0x11100F0Eu);
    EXPECT_EQ(AddressFieldValue(read, AddressField::ElementIndex), 0x12u);
    EXPECT_EQ(AddressMemberSize(), 18u);

    uPLCADR a;
    std::memset(a.bytes, 0, sizeof a.bytes);
    a.bytes[12] = 0x30;
    SetAddressFieldValue(a, AddressField::Segment, 0x1B);
    // 0x1B is cut to its low nibble 0xB and joined to the 0x30 already there. The later 4 gives
    // 0x34, which proves the old nibble is cleared first and not merged.
    EXPECT_EQ(a.bytes[12], 0x3B) << "the segment takes the low nibble only";
    SetAddressFieldValue(a, AddressField::Segment, 4);
    EXPECT_EQ(a.bytes[12], 0x34);
}

// The keyed member's byte position and array flag are bits of one flags
// byte: each write keeps the other's bits and the family's.
TEST_F(AddressLayoutTest, TheKeyedMemberSharesItsFlagsByte) {
    use(KeyedArrayMember());
    uPLCADR a{};
    a.bytes[15] = 0x18;
    SetAddressByteIndex(a, 3);
    SetAddressFieldValue(a, AddressField::ArrayFlag, 1);
    // 0x18 holds the family's bits; byte index 3 adds 0x03 and the array flag adds 0x04, which
    // gives 0x1F.
    EXPECT_EQ(a.bytes[15], 0x1F);
    SetAddressByteIndex(a, 6);  // cut to the two bits it has
    EXPECT_EQ(a.bytes[15], 0x1E);
    SetAddressFieldValue(a, AddressField::ArrayFlag, 0);
    EXPECT_EQ(a.bytes[15], 0x1A);
    EXPECT_EQ(AddressByteIndex(a), 2);
    EXPECT_EQ(AddressFieldValue(a, AddressField::ArrayFlag), 0u);
    SetAddressOffset(a, 0x1A2B3C4D);
    // The upper bound takes bytes 20-21, the last two before the host's words, so this member uses
    // all 22 bytes.
    SetAddressFieldValue(a, AddressField::UpperBound, 0xBEEF);
    EXPECT_EQ(a.bytes[9], 0x4D);
    EXPECT_EQ(a.bytes[12], 0x1A);
    EXPECT_EQ(a.bytes[20], 0xEF);
    EXPECT_EQ(a.bytes[21], 0xBE);
    EXPECT_EQ(AddressMemberSize(), 22u);

    use(TwelveByteMemberWithArrayElement());
    const uPLCADR read = numbered();
    EXPECT_EQ(AddressFieldValue(read, AddressField::ArrayFlag), 0x0Du);
    EXPECT_EQ(AddressFieldValue(read, AddressField::ElementIndex), 0x0F0Eu);
    EXPECT_EQ(AddressFieldValue(read, AddressField::LowerBound), 0x1110u);
    EXPECT_EQ(AddressFieldValue(read, AddressField::UpperBound), 0x1312u);
    EXPECT_EQ(AddressMemberSize(), 19u);
}

TEST_F(AddressLayoutTest, AReadAddressIsStoredWithItsByteIndexOnlyWhereTheReaderHasOne) {
    use(TenByteMember());
    struct WithByteIndex { WORD area, format, bit; DWORD offset; BYTE byteIndex; };
    struct WithoutByteIndex { WORD area, format, bit; DWORD offset; };
    uPLCADR a = numbered();
    // The node and the block word are not part of what a reader returns, so they keep 0x01 and
    // 0x0C0B from the numbered address.
    StoreParsedAddress(a, WithByteIndex{3, kWordFormat, 0, 0x1234, 1});
    EXPECT_EQ(fieldsOf(a), (Fields{0x01, kWordFormat, 3, 0x1234, 0, 1, 0x0C0B, 0, 0, 0, 0, 10}));

    a = numbered();
    StoreParsedAddress(a, WithoutByteIndex{2, kBitFormat, 5, 40});
    // The byte index (and the block word) keep what the address held.
    EXPECT_EQ(fieldsOf(a), (Fields{0x01, kBitFormat, 2, 40, 5, 0x0A, 0x0C0B, 0, 0, 0, 0, 10}));
}

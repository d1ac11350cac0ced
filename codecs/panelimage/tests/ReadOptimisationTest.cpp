// The optimised read messages through the loaded codec with the field stub
// plug-in: the element at head bytes 10-12 with one list per page, messages
// that join the fields one read reaches, and the field records that name
// the message reading them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PageFixtures.h"
#include "DriverBinding.h"
#include "Image.h"
#include "ProjectFields.h"
#include "ReadOptimisation.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace savegettest {
namespace {

using saveget::writeField;

constexpr DWORD kAddressLength = 5;  // the stub's generic address
constexpr DWORD kEntry = kAddressLength + 1;

// What the page writer notes of each page's fields for the read
// optimisation, for pages written without the writer.
std::vector<std::vector<saveget::FieldReadFacts>> NotedCandidates(PageProject& fixture,
                                                                  const std::vector<PageSpec>& pages) {
    std::vector<std::vector<saveget::FieldReadFacts>> noted(pages.size());
    for (WORD p = 0; p < pages.size(); ++p)
        for (WORD k = 0; k < pages[p].fields.size(); ++k) noted[p].push_back(saveget::ReadFactsOf(fixture.field(p, k)));
    return noted;
}

class ReadOptimisation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.saveProject, nullptr);
        stub = LoadLibrary("SaveGetFieldDriver.dll");
        setSpan = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetReadSpan"));
        ASSERT_NE(setSpan, nullptr);
    }
    void TearDown() override {
        setSpan(0);
        FreeLibrary(stub);
    }
    std::vector<BYTE> save() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
        return fixture.bytes();
    }
    // The list of page p: the element's in-page offset of it.
    static DWORD list(const std::vector<BYTE>& image, DWORD element, WORD p) {
        return element / 0x8000 * 0x8000 + U16(image, element + 32 + 2 * p);
    }

    PageProject fixture;
    HMODULE stub = nullptr;
    void (*setSpan)(DWORD) = nullptr;
};

TEST_F(ReadOptimisation, NeighbouringFieldsShareAMessageAndTheirRecordsNameIt) {
    setSpan(20);
    // area 1: words at 0 and 2 and a double word at 10; area 2: one lone word
    fixture.setPages({{"Main",
                       {DataField(0, 1, 4, 2, 1, 0), DataField(0, 2, 4, 2, 1, 2), DataField(0, 3, 8, 3, 1, 10),
                        DataField(0, 4, 4, 2, 2, 0)}},
                      {"Empty", {}}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD element = FarPtr(image, 10);
    ASSERT_NE(element, 0u);
    for (DWORD i = 0; i < 29; ++i) EXPECT_EQ(image[element + i], 0) << i;
    EXPECT_EQ(image[element + 29], 0);  // no data outside the pages

    const DWORD first = list(image, element, 0);
    EXPECT_EQ(first, element + 32 + 2 * 2);
    ASSERT_EQ(U16(image, first), 1);
    const BYTE* message = image.data() + first + 2;
    EXPECT_EQ(message[0], 1);  // area 1 from byte 0 ...
    EXPECT_EQ(U16(image, first + 2 + 1), 0);
    EXPECT_EQ(message[kAddressLength], 14);  // ... to the double word's last byte

    // A page without fields: a list of its count alone.
    const DWORD second = list(image, element, 1);
    EXPECT_EQ(second, first + 2 + kEntry);
    EXPECT_EQ(U16(image, second), 0);

    const BYTE expected[] = {1, 1, 1, 0};
    for (WORD k = 0; k < 4; ++k) EXPECT_EQ(image[FieldRecordAt(image, 0, k) + 10 + kAddressLength], expected[k]) << k;
}

// Fields that one read cannot span stay apart: each is read on its own.
TEST_F(ReadOptimisation, FieldsBeyondTheSpanGetNoMessage) {
    setSpan(8);
    fixture.setPages({{"Main", {DataField(0, 1, 4, 2, 1, 0), DataField(0, 2, 4, 2, 1, 40)}}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD element = FarPtr(image, 10);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(image, list(image, element, 0)), 0);
    for (WORD k = 0; k < 2; ++k) EXPECT_EQ(image[FieldRecordAt(image, 0, k) + 10 + kAddressLength], 0) << k;
}

// A grouped field's special sub-fields are read with the page's fields: one
// that a read reaches together with its group shares the group's message,
// and both records name it.
TEST_F(ReadOptimisation, ASpecialSubFieldSharesItsGroupsMessage) {
    setSpan(20);
    FieldBytes group = DataField(0, 1, 4, 2, 1, 0);
    group[96] = 0x01 | 0x04;  // grouped; sub-field 0 supplies value 1
    SetLimits(group, 1, 99);
    fixture.setPages({{"Main", {group, DataField(0, 3, 4, 2, 2, 0)}}});
    fixture.setSubFields(fixture.field(0, 0), {DataField(0, 2, 4, 2, 1, 2)});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD element = FarPtr(image, 10);
    ASSERT_NE(element, 0u);
    const DWORD first = list(image, element, 0);
    ASSERT_EQ(U16(image, first), 1);
    EXPECT_EQ(image[first + 2 + kAddressLength], 4);  // the group's word and the sub-field's
    const BYTE expected[] = {1, 0, 1};  // group, the lone field of area 2, sub-field
    for (WORD k = 0; k < 3; ++k) EXPECT_EQ(image[FieldRecordAt(image, 0, k) + 10 + kAddressLength], expected[k]) << k;
}

// A plug-in that optimises nothing still gives every page its list: a page
// with fields keeps room for one message, a page without only its count.
TEST_F(ReadOptimisation, WithoutOptimisationEveryPageHasAnEmptyList) {
    fixture.setPages({{"One", {DataField(0, 1, 4, 2, 1, 0), DataField(0, 2, 4, 2, 1, 2)}}, {"Two", {}}, {"Three", {}}});
    const auto image = save();
    ASSERT_FALSE(image.empty());
    const DWORD element = FarPtr(image, 10);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(list(image, element, 0), element + 38);
    EXPECT_EQ(list(image, element, 1), element + 38 + 2 + kEntry);
    EXPECT_EQ(list(image, element, 2), element + 38 + 2 + kEntry + 2);
    for (WORD p = 0; p < 3; ++p) EXPECT_EQ(U16(image, list(image, element, p)), 0) << p;
}


// A plug-in that builds read datagrams places the fields itself: the codec
// offers each field into the entry it has reached, the plug-in writes its
// datagrams behind the lists and answers where each field lies. A row per
// plug-in whose family builds them.
TEST(ReadDatagrams, FieldsPlacedByThePluginAreFoundAgain) {
    constexpr WORD kWord = 4, kDword = 6;
    const struct {
        const char* plugin;
        WORD area;           // of the words and the double word
        DWORD addressBytes;  // the family's neutral address
        DWORD pageAt;        // the entry byte of the datagram's page; its offset follows
    } plugins[] = {
        {"TestPlcDatagramPlugin.dll", 1, kAddressLength, 2},
        {"P32MPLC051.dll", 11, 8, 4},  // ABB T200, word flags MW'; behind its line, substation and slot
    };
    for (const auto& row : plugins) {
        SCOPED_TRACE(row.plugin);
        PageProject fixture;
        ASSERT_NE(fixture.codec.saveProject, nullptr);
        fixture.callbacks = callbacksFor(row.plugin);
        writeField<WORD>(fixture.project.bytes(), projectrecord::kCommRecord + 1, 1);  // model 1
        const HMODULE plugin = LoadLibrary(row.plugin);
        const auto plcType = reinterpret_cast<DWORD (*)()>(GetProcAddress(plugin, "ExpGetPLCType"));
        ASSERT_NE(plcType, nullptr);
        writeField<WORD>(fixture.project.bytes(), projectrecord::kProtocolNumber, static_cast<WORD>(plcType()));
        // words 10 and 11 and a double word at 40
        const auto field = [&row](BYTE line, WORD format, WORD offset) {
            FieldBytes f = DataField(0, line, 4, 2);
            writeField<WORD>(f.data(), 63 + 1, format);
            writeField<WORD>(f.data(), 63 + 3, row.area);
            writeField<WORD>(f.data(), 63 + 5, offset);
            return f;
        };
        fixture.setPages({{"Main", {field(1, kWord, 10), field(2, kWord, 11), field(3, kDword, 40)}}});
        MessageLog log;
        const LONG saved = fixture.save();
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
        ASSERT_GT(saved, 0);
        const auto image = fixture.bytes();
        ASSERT_FALSE(image.empty());
        const DWORD element = FarPtr(image, 10);
        ASSERT_NE(element, 0u);
        const DWORD list = element / 0x8000 * 0x8000 + U16(image, element + 32);
        ASSERT_EQ(U16(image, list), 1);
        // the plug-in's mark on the entry, and its far pointer to the datagram behind the lists
        EXPECT_EQ(image[list + 2 + 1], 0x80);
        const DWORD datagram = (image[list + 2 + row.pageAt] - 1u) * 0x8000 + U16(image, list + 2 + row.pageAt + 1);
        EXPECT_GE(datagram, list + 2 + row.addressBytes + 1);
        EXPECT_LT(datagram, image.size());
        for (WORD k = 0; k < 3; ++k)
            EXPECT_EQ(image[FieldRecordAt(image, 0, k) + 10 + row.addressBytes], 1) << k;
        FreeLibrary(plugin);
    }
}


// The lookup in long-address form: a message holds the fields of its node,
// and under the double-protocol rule the own node with 0x1000 added counts as
// the own node, as the placement counted it.
TEST(FindOptimisedMessage, FindsFieldsOfTheMessagesNodeWithTheirOffset) {
    using namespace saveget;
    constexpr DWORD kLong = 14, kElement = 0x100;
    constexpr WORD kOwn = 3;
    TestProject project;
    writeField<WORD>(project.bytes(), projectrecord::kOwnNode, kOwn);
    const VADDR second = project.keep(80);
    win32::resolve(second, 80)[11] = 1;  // the second protocol is on
    writeField<VADDR>(project.bytes(), projectrecord::kSecondProtocol, second);
    DriverRun& run = CurrentRun();
    const DriverRun saved = run;
    run = {};
    run.project = &project.project();
    run.longAddress = true;
    run.addressLength = kLong;
    const HMODULE stub = LoadLibrary("SaveGetFieldDriver.dll");
    const auto setSpan = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(stub, "StubSetReadSpan"));
    ASSERT_NE(setSpan, nullptr);
    setSpan(20);

    std::vector<BYTE> bytes(0x1000, 0);
    Image image(bytes, 0x1000);
    image.putFarPtr(kHeadReadMessages, kElement);
    image.put16(kElement + 32, kElement + 34);  // page 0's list
    image.put16(kElement + 34, 2);
    const auto message = [&](int k, BYTE area, WORD offset, BYTE length, WORD node) {
        const DWORD at = kElement + 36 + static_cast<DWORD>(k) * (kLong + 1);
        image.put8(at, area);
        image.put16(at + 1, offset);
        image.put16(at + 11, node);
        image.put8(at + kLong, length);
    };
    message(0, 1, 10, 8, kOwn | 0x1000);
    message(1, 1, 40, 4, 7);
    struct Case {
        WORD node, offset;
        WORD expected;
        DWORD at;
    };
    const Case cases[] = {
        {kOwn | 0x1000, 14, 1, 4},  // the double-protocol node, inside message 1
        {kOwn | 0x1000, 20, 0, 0},  // past its end
        {kOwn, 14, 0, 0},           // another node than the message's
        {7, 42, 2, 2},              // a foreign node's message
    };
    for (const Case& c : cases) {
        FieldBytes f = DataField(0, 1, 4, 2, 1, c.offset);
        writeField<WORD>(f.data(), 85, c.node);
        std::array<BYTE, kLong> address{};
        address[0] = 1;
        writeField<WORD>(address.data(), 1, c.offset);
        writeField<WORD>(address.data(), 11, c.node);
        uPLCSETUP setup{};
        DWORD offset = 99;
        EXPECT_EQ(FindOptimisedMessage(image, 0, address.data(), setup, *reinterpret_cast<tagFIELDREC*>(f.data()),
                                       offset, stub),
                  c.expected)
            << c.node << " " << c.offset;
        if (c.expected) {
            EXPECT_EQ(offset, c.at);
        }
    }
    setSpan(0);
    FreeLibrary(stub);
    run = saved;
}


// An element that would cross a 32 KB page moves to the next page whole, and
// its list offsets follow it there.
TEST(BuildReadOptimisation, AnElementMovedToTheNextPageKeepsItsListsFound) {
    using namespace saveget;
    PageProject fixture;
    const std::vector<PageSpec> pages = {{"One", {DataField(0, 1, 4, 2, 1, 0), DataField(0, 2, 4, 2, 1, 2)}},
                                         {"Two", {DataField(0, 1, 4, 2, 1, 8), DataField(0, 2, 4, 2, 1, 12)}}};
    fixture.setPages(pages);
    DriverRun& run = CurrentRun();
    const DriverRun saved = run;
    run = {};
    run.project = &fixture.project.project();
    run.addressLength = kAddressLength;
    run.mainModule = LoadLibrary("SaveGetFieldDriver.dll");
    const auto setSpan = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(run.mainModule, "StubSetReadSpan"));
    ASSERT_NE(setSpan, nullptr);
    setSpan(20);

    std::vector<BYTE> bytes(0x10000, 0);
    Image image(bytes, 0x10000);
    const DWORD end =
        BuildReadOptimisation(fixture.project.project(), image, 0x8000 - 20, NotedCandidates(fixture, pages));
    const DWORD element = image.readFarPtr(kHeadReadMessages);
    EXPECT_EQ(element, 0x8000u);
    EXPECT_EQ(end, element + 36 + 2 * (2 + kEntry));
    EXPECT_EQ(image.get16(element + 32), 36);
    EXPECT_EQ(image.get16(element + 34), 36 + 2 + kEntry);
    EXPECT_EQ(image.get16(element + 36), 1);
    EXPECT_EQ(image.get8(element + 38 + kAddressLength), 4);
    EXPECT_EQ(image.get16(element + 36 + 2 + kEntry), 1);
    EXPECT_EQ(image.get16(element + 36 + 2 + kEntry + 2 + 1), 8);
    EXPECT_EQ(image.get8(element + 36 + 2 + kEntry + 2 + kAddressLength), 6);

    // page 1's second field, two bytes into its message
    FieldBytes f = DataField(0, 2, 4, 2, 1, 12);
    std::array<BYTE, kAddressLength> address = {1, 12, 0, 0, 0};
    uPLCSETUP setup{};
    DWORD offset = 0;
    EXPECT_EQ(FindOptimisedMessage(image, 1, address.data(), setup, *reinterpret_cast<tagFIELDREC*>(f.data()), offset,
                                   run.mainModule),
              1);
    EXPECT_EQ(offset, 4u);
    setSpan(0);
    FreeLibrary(run.mainModule);
    run = saved;
}


// The image holds at most 2000 messages: the page met after them gets an
// empty list of its count alone.
TEST(BuildReadOptimisation, PagesAfterTwoThousandMessagesGetEmptyLists) {
    using namespace saveget;
    std::vector<FieldBytes> pairs;  // ten pairs that one read each reaches, far apart
    for (WORD k = 0; k < 10; ++k) {
        pairs.push_back(DataField(0, 1, 4, 2, 1, static_cast<WORD>(100 * k)));
        pairs.push_back(DataField(0, 2, 4, 2, 1, static_cast<WORD>(100 * k + 2)));
    }
    PageProject fixture;
    const std::vector<PageSpec> pages(201, PageSpec{"Page", pairs});
    fixture.setPages(pages);
    DriverRun& run = CurrentRun();
    const DriverRun saved = run;
    run = {};
    run.project = &fixture.project.project();
    run.addressLength = kAddressLength;
    run.mainModule = LoadLibrary("SaveGetFieldDriver.dll");
    const auto setSpan = reinterpret_cast<void (*)(DWORD)>(GetProcAddress(run.mainModule, "StubSetReadSpan"));
    ASSERT_NE(setSpan, nullptr);
    setSpan(8);

    std::vector<BYTE> bytes(0x10000, 0);
    Image image(bytes, 0x10000);
    const DWORD end = BuildReadOptimisation(fixture.project.project(), image, 0x100, NotedCandidates(fixture, pages));
    const DWORD element = image.readFarPtr(kHeadReadMessages);
    ASSERT_EQ(element, 0x100u);
    // in-page offsets: the element lies in the image's first page
    const auto list = [&](WORD p) { return DWORD{image.get16(element + 32 + 2 * p)}; };
    EXPECT_EQ(image.get16(list(0)), 10);
    EXPECT_EQ(image.get16(list(199)), 10);
    EXPECT_EQ(image.get16(list(200)), 0);
    EXPECT_EQ(end, list(200) + 2);
    setSpan(0);
    FreeLibrary(run.mainModule);
    run = saved;
}

}  // namespace
}  // namespace savegettest

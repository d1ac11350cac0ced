// Bodies written and read back through the exports, as the editor does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <cstring>

#include "TestProject.h"
#include "sREPORTIMAGE.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace mprjtest;
using win32::MessageBoxRequest;
using win32::setMessageBoxPresenter;

namespace {

WORD u16At(const std::vector<BYTE>& body, std::size_t at) { return static_cast<WORD>(body[at] | body[at + 1] << 8); }

template <typename T>
T field(HGLOBAL project, std::size_t at) {
    T value;
    std::memcpy(&value, win32::resolve(project).data() + at, sizeof value);
    return value;
}

// A network record (75 bytes) whose setup at 3 lists one node, which has a
// list of `innerRecords` 64-byte records; the inner list's block.
HGLOBAL FillNetworkWithOneNode(BYTE* network, BYTE innerRecords) {
    const HGLOBAL inner = GlobalAlloc(GHND, std::size_t{innerRecords} * 64);
    const HGLOBAL nodes = GlobalAlloc(GHND, 64);
    BYTE* node = win32::resolve(nodes).data();
    node[44] = 1;
    node[38] = innerRecords;
    std::memcpy(node + 40, &inner, 4);
    network[3 + 44] = 1;
    network[3 + 38] = 1;
    std::memcpy(network + 3 + 40, &nodes, 4);
    return inner;
}

struct VersionCase {
    const char* name;
    ProjectOptions options;
    BYTE version;
    BYTE nameMode;
};

class DiskProjectBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageBoxPresenter([this](const MessageBoxRequest& request) {
            shown.push_back(request.text);
            return 1;
        });
    }
    void TearDown() override { setMessageBoxPresenter({}); }
    Codec codec;
    std::vector<std::string> shown;
};

TEST_F(DiskProjectBodyTest, HeaderCarriesLocatorVersionAndNameMode) {
    const VersionCase cases[] = {
        {"one language", {2, 1, false, false}, 0x22, 1},
        {"with a picture", {2, 1, true, false}, 0x24, 2},
        {"two languages", {2, 2, false, false}, 0x26, 2},
        {"two languages and a picture", {2, 2, true, false}, 0x26, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HGLOBAL project = BuildProject(c.options);
        const auto body = Save(codec, project);
        ASSERT_GT(body.size(), 48u + 627 + 375);
        EXPECT_EQ(u16At(body, 0), 44);
        EXPECT_EQ(body[44], 1);
        EXPECT_EQ(u16At(body, 45), 48);
        EXPECT_EQ(body[47], c.version);
        EXPECT_EQ(body[12], c.nameMode);
    }
}

TEST_F(DiskProjectBodyTest, SetupBlockStartsWithItsIdentifier) {
    const HGLOBAL project = BuildProject({2, 1, false, true});
    const auto body = Save(codec, project);
    const BYTE id[16] = {0x2F, 0x88, 0x77, 0x47, 0xD5, 0x6F, 0xF8, 0x48, 0xA3, 0x66, 0x2F, 0x78, 0x3D, 0x42, 0x4D, 0xDF};
    // The setup block (420 bytes) and its 68-byte sub-block end the body.
    ASSERT_GT(body.size(), 488u);
    EXPECT_EQ(std::memcmp(body.data() + body.size() - 488, id, 16), 0);
    EXPECT_EQ(body[8], 6);  // editor version from the setup block
    EXPECT_EQ(body[9], 2);
}

TEST_F(DiskProjectBodyTest, RoundTripGivesTheSameProject) {
    for (const ProjectOptions& options : {ProjectOptions{3, 1, true, true}, ProjectOptions{2, 2, true, true},
                                          ProjectOptions{1, 1, false, false}}) {
        SCOPED_TRACE(options.languages);
        const HGLOBAL project = BuildProject(options);
        const auto body = Save(codec, project);
        ASSERT_FALSE(body.empty());
        const HGLOBAL loaded = Load(codec, body);
        ASSERT_NE(loaded, 0u);
        // Handle slots and string numbers may differ, so every block keeps its
        // size. A project without a panel setup folder and a setup block gets
        // both on loading, and keeps them from then on.
        const auto again = Save(codec, loaded);
        const std::size_t attached = options.full ? 0 : 127 + 420;
        EXPECT_EQ(again.size(), body.size() + attached);
        EXPECT_EQ(Save(codec, Load(codec, again)).size(), again.size());
        auto* rebuilt = Lock(loaded);
        EXPECT_EQ(Text(rebuilt, field<WORD>(loaded, 0)), "Test project");
        const VADDR pages = field<DWORD>(loaded, 472);
        WORD title;
        std::memcpy(&title, win32::resolve(pages).data(), 2);
        EXPECT_EQ(Text(rebuilt, title), "Page 1");
        GlobalUnlock(loaded);
    }
    EXPECT_TRUE(shown.empty());
}

// A body holds no block addresses of the project that wrote it: a body read
// back and written again is the same body, byte for byte. (The first body of
// a built project differs from it in its string numbers alone: reading
// enters the texts in the order it meets them.)
TEST_F(DiskProjectBodyTest, BodyReadAndWrittenAgainIsTheSameBody) {
    ProjectOptions touchKinds{3, 1, true, true};
    touchKinds.everyTouchKind = true;
    for (const ProjectOptions& options : {touchKinds, ProjectOptions{2, 2, true, true}}) {
        SCOPED_TRACE(options.languages);
        const auto first = Save(codec, BuildProject(options));
        const auto body = Save(codec, Load(codec, first));
        ASSERT_EQ(body.size(), first.size());
        const auto again = Save(codec, Load(codec, body));
        ASSERT_EQ(again.size(), body.size());
        std::size_t differences = 0;
        for (std::size_t i = 0; i < body.size(); ++i)
            if (body[i] != again[i] && ++differences <= 10) ADD_FAILURE() << "byte " << i << " differs";
        EXPECT_EQ(differences, 0u);
        // Presence marks stay marks: the setup block's sub-block and the
        // panel setup folder are still found.
        const HGLOBAL loaded = Load(codec, again);
        ASSERT_NE(loaded, 0u);
        EXPECT_NE(field<DWORD>(loaded, 963), 0u);
        const VADDR setup = field<DWORD>(loaded, 995);
        DWORD subBlock;
        std::memcpy(&subBlock, win32::resolve(setup).data() + 20, 4);
        EXPECT_NE(subBlock, 0u);
        EXPECT_EQ(win32::resolve(subBlock)[4], 0x44);
    }
}

TEST_F(DiskProjectBodyTest, LoadKeepsWhatTheFullProjectHolds) {
    ProjectOptions options{2, 1, true, true};
    options.badTagName = true;
    const HGLOBAL loaded = Load(codec, Save(codec, BuildProject(options)));
    ASSERT_NE(loaded, 0u);
    auto* rebuilt = Lock(loaded);
    // Page 1's first field: list A texts, its text and its child.
    const VADDR pages = field<DWORD>(loaded, 472);
    VADDR fields;
    std::memcpy(&fields, win32::resolve(pages).data() + 52, 4);
    const BYTE* first = win32::resolve(fields).data();
    HGLOBAL listA;
    std::memcpy(&listA, first + 32, 4);
    WORD reference;
    std::memcpy(&reference, win32::resolve(listA).data() + 4, 2);
    EXPECT_EQ(Text(rebuilt, reference), "state off 0");
    VADDR text;
    std::memcpy(&text, first + 104, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(text).data()), "field text 0");
    WORD attribute;
    std::memcpy(&attribute, first + 108, 2);
    EXPECT_EQ(attribute, 0x1234);
    // The panel setup folder's 32768 KB reads as 32.
    const VADDR info = field<DWORD>(loaded, 963);
    WORD kilobytes;
    std::memcpy(&kilobytes, win32::resolve(info).data() + 122, 2);
    EXPECT_EQ(kilobytes, 32);
    DWORD infoSize;
    std::memcpy(&infoSize, win32::resolve(info).data(), 4);
    EXPECT_EQ(infoSize, 127u);
    // The tag name with a blank is gone, the other stays.
    const VADDR descriptor = field<DWORD>(loaded, 706);
    VADDR names;
    std::memcpy(&names, win32::resolve(descriptor).data() + 66, 4);
    DWORD count;
    std::memcpy(&count, win32::resolve(names).data() + 4, 4);
    EXPECT_EQ(count, 1u);
    // The tag database block and the clock events come back as the linked
    // blocks the editor and the image codec walk, their texts included.
    const auto textAt = [](VADDR at) { return std::string(reinterpret_cast<const char*>(win32::resolve(at).data())); };
    const auto dword = [](VADDR block, std::size_t at) {
        DWORD value;
        std::memcpy(&value, win32::resolve(block).data() + at, 4);
        return value;
    };
    const VADDR tagBlock = field<DWORD>(loaded, 983);
    EXPECT_EQ(textAt(dword(dword(tagBlock, 10), 4)), "abc");
    EXPECT_EQ(win32::resolve(dword(tagBlock, 10))[0], 0x12);
    EXPECT_EQ(textAt(dword(dword(tagBlock, 6), 0)), "Pump_2");
    EXPECT_EQ(win32::resolve(dword(dword(tagBlock, 6), 4)).size(), 32u);
    EXPECT_EQ(win32::resolve(dword(dword(tagBlock, 6), 4))[31], 0x32);
    EXPECT_EQ(textAt(dword(tagBlock, 14)), "tags.mdb");
    const VADDR events = field<DWORD>(loaded, 987);
    EXPECT_EQ(dword(events, 0), 2u);
    EXPECT_EQ(textAt(dword(dword(events, 4), 0)), "Morning");
    EXPECT_EQ(dword(dword(events, 4), 61), 0u) << "an event without a name stays without one";
    EXPECT_EQ(win32::resolve(dword(events, 4))[60], 0x61);
    // The names are the panel's internal variables: {name, use count, next}.
    VADDR node, name;
    LONG uses;
    std::memcpy(&node, win32::resolve(names).data() + 8, 4);
    std::memcpy(&name, win32::resolve(node).data(), 4);
    std::memcpy(&uses, win32::resolve(node).data() + 4, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(name).data()), "Motor_1");
    EXPECT_EQ(uses, 7);
    // The object of an unknown type was not written; the panel key is its
    // touch record again.
    VADDR list;
    std::memcpy(&list, win32::resolve(descriptor).data() + 16 + 4, 4);
    WORD objects;
    std::memcpy(&objects, win32::resolve(list).data() + 4, 2);
    EXPECT_EQ(objects, 1);
    VADDR pointers, key;
    std::memcpy(&pointers, win32::resolve(list).data() + 6, 4);
    std::memcpy(&key, win32::resolve(pointers).data(), 4);
    ASSERT_EQ(win32::resolve(key).size(), 327u);
    EXPECT_EQ(win32::resolve(key)[293], 0x41);
    // The key macro table has page count + 7 entries, the record in entry 0.
    EXPECT_EQ(field<WORD>(loaded, 595), 9);
    // Byte block A keeps its three bytes.
    EXPECT_EQ(field<BYTE>(loaded, 525), 4);
    const HGLOBAL byteBlock = field<DWORD>(loaded, 527);
    ASSERT_EQ(GlobalSize(byteBlock), 3u);
    EXPECT_EQ(win32::resolve(byteBlock)[2], 0xAA);
    // The transfer job keeps its destination, the alarm block its alarm.
    const HGLOBAL jobs = field<DWORD>(loaded, 603);
    HGLOBAL destinations;
    std::memcpy(&destinations, win32::resolve(jobs).data() + 302, 4);
    EXPECT_EQ(win32::resolve(destinations)[297], 0x29);
    const HGLOBAL blocks = field<DWORD>(loaded, 458);
    HGLOBAL alarms;
    std::memcpy(&alarms, win32::resolve(blocks).data() + 108, 4);
    WORD alarmText;
    std::memcpy(&alarmText, win32::resolve(alarms).data() + 2, 2);
    EXPECT_EQ(Text(rebuilt, alarmText), "alarm");
    // The late blocks: raw bytes, the remote data, the second protocol's list.
    EXPECT_EQ(win32::resolve(field<DWORD>(loaded, 967))[4], 0x5A);
    HGLOBAL remote;
    std::memcpy(&remote, win32::resolve(field<DWORD>(loaded, 991)).data() + 4, 4);
    EXPECT_EQ(GlobalSize(remote), 3u);
    HGLOBAL protocols;
    std::memcpy(&protocols, win32::resolve(field<DWORD>(loaded, 971)).data() + 56, 4);
    EXPECT_EQ(win32::resolve(protocols)[63], 0x64);
    // Special page 3 and the stored report settings.
    EXPECT_EQ(field<DWORD>(loaded, 766), 1u);
    VADDR special;
    std::memcpy(&special, win32::resolve(field<DWORD>(loaded, 770)).data() + 10 + 8, 4);
    ASSERT_NE(special, 0u);
    VADDR specialData;
    std::memcpy(&specialData, win32::resolve(special).data() + 34, 4);
    EXPECT_EQ(win32::resolve(specialData)[3], 4);
    EXPECT_EQ(field<DWORD>(loaded, 822), 1u);
    const auto* reports = win32::resolveAs<sREPORTIMAGE>(field<DWORD>(loaded, 834));
    ASSERT_NE(reports, nullptr);
    ASSERT_EQ(reports->reportCount, 1);
    const auto* report = win32::resolveAs<sREPORT>(reports->firstReport);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(win32::resolve(report->name).data())), "R1");
    ASSERT_EQ(report->printRecordCount, 1);
    EXPECT_EQ(win32::resolveAs<sPRINTRECORD>(report->firstRecord)->font, 0x3838);
    WORD tagName;
    std::memcpy(&tagName, win32::resolve(field<DWORD>(loaded, 818)).data() + 2, 2);
    EXPECT_EQ(Text(rebuilt, tagName), "TagName");
    GlobalUnlock(loaded);
}

TEST_F(DiskProjectBodyTest, VersionAboveTheNewestIsRefused) {
    auto body = Save(codec, BuildProject({2, 1, false, false}));
    body[47] = 0x27;
    EXPECT_EQ(Load(codec, body), 0u);
}

TEST_F(DiskProjectBodyTest, VersionWithoutTailLeavesTheTailZero) {
    auto body = Save(codec, BuildProject({2, 1, false, false}));
    body[47] = 0x20;
    const HGLOBAL loaded = Load(codec, body);
    ASSERT_NE(loaded, 0u);
    auto bytes = win32::resolve(loaded);
    for (std::size_t at = 627; at < 1002; ++at) ASSERT_EQ(bytes[at], 0) << at;
}

TEST_F(DiskProjectBodyTest, OlderBodyOptionStopsAfterTheSpecialPages) {
    const HGLOBAL loaded = Load(codec, Save(codec, BuildProject({2, 1, false, true})), "x 501");
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(field<WORD>(loaded, 802), 0);
    EXPECT_EQ(field<BYTE>(loaded, 855), 1);
}

TEST_F(DiskProjectBodyTest, PageCountZeroReadsAsOnePage) {
    auto body = Save(codec, BuildProject({1, 1, false, false}));
    body[48 + 470] = 0;
    const HGLOBAL loaded = Load(codec, body);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(field<WORD>(loaded, 470), 1);
}

TEST_F(DiskProjectBodyTest, TagElementRoundTrip) {
    const HGLOBAL project = BuildProject({1, 1, false, false});
    auto* source = Lock(project);
    BYTE head[20] = {};
    head[0] = 3;
    const HGLOBAL tags = GlobalAlloc(GHND, 3 * 45);
    const WORD names[3] = {CheckStringIn("Alpha", source), 0, CheckStringIn("Gamma", source)};
    for (int i = 0; i < 3; ++i) std::memcpy(win32::resolve(tags).data() + 45 * i + 2, &names[i], 2);
    std::memcpy(head + 16, &tags, 4);
    sTAGELEMENT element{head, source};
    HGLOBAL body = 0;
    const DWORD length = codec.saveElement(Handle(project), &body, PROJECT_ELEMENT_TAGS, &element);
    EXPECT_EQ(length, 20u + 3 * 45 + 6 + 6);
    const HGLOBAL target = BuildProject({1, 1, false, false});
    BYTE loadedHead[20] = {};
    sTAGELEMENT destination{loadedHead, Lock(target)};
    ASSERT_TRUE(codec.getElement(Handle(body), PROJECT_ELEMENT_TAGS, &destination));
    HGLOBAL loadedTags;
    std::memcpy(&loadedTags, loadedHead + 16, 4);
    WORD third;
    std::memcpy(&third, win32::resolve(loadedTags).data() + 90 + 2, 2);
    EXPECT_EQ(Text(destination.project, third), "Gamma");
}

}  // namespace

namespace {

TEST_F(DiskProjectBodyTest, SetupBlockWithAnotherIdentifierIsZeroed) {
    auto body = Save(codec, BuildProject({2, 1, false, true}));
    body[body.size() - 488 + 15] ^= 1;
    const HGLOBAL loaded = Load(codec, body);
    ASSERT_NE(loaded, 0u);
    const BYTE* setup = win32::resolve(field<DWORD>(loaded, 995)).data();
    for (std::size_t at = 0; at < 420; ++at) {
        // The editor version comes from the body's header in any case.
        if (at >= 36 && at < 40) continue;
        ASSERT_EQ(setup[at], 0) << at;
    }
    EXPECT_EQ(setup[36], 6);
}

// A file written by another build may hold an address of the process that
// wrote it in any slot of the setup block; once read, no slot names that
// address, which here would be a block of someone else (or none).
TEST_F(DiskProjectBodyTest, StoredAddressesInTheSetupBlockAreNotTakenOver) {
    const auto saved = Save(codec, BuildProject({2, 1, false, true}));
    ASSERT_GT(saved.size(), 488u);
    const std::size_t setupAt = saved.size() - 488;
    constexpr DWORD kForeign = 0x7A5C3E10;
    for (std::size_t slot : {28u, 32u, 40u, 44u, 48u, 52u, 56u, 60u, 64u, 68u}) {
        auto body = saved;
        std::memcpy(body.data() + setupAt + slot, &kForeign, 4);
        const HGLOBAL loaded = Load(codec, body);
        ASSERT_NE(loaded, 0u) << slot;
        const auto setup = win32::resolve(field<DWORD>(loaded, 995), 420);
        ASSERT_FALSE(setup.empty()) << slot;
        DWORD held = 0;
        std::memcpy(&held, setup.data() + slot, 4);
        EXPECT_NE(held, kForeign) << "slot " << slot;
    }
}

TEST_F(DiskProjectBodyTest, CurrentLanguageBeyondTheLanguagesBecomesZero) {
    const HGLOBAL project = BuildProject({2, 2, false, false});
    win32::resolve(project)[856] = 3;
    const HGLOBAL loaded = Load(codec, Save(codec, project));
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(field<BYTE>(loaded, 856), 0);
    EXPECT_EQ(field<BYTE>(loaded, 855), 2);
    // Language 1's page entries keep their page names.
    const VADDR languages = field<DWORD>(loaded, 861);
    VADDR entries;
    std::memcpy(&entries, win32::resolve(languages).data() + 11 + 3, 4);
    VADDR name;
    std::memcpy(&name, win32::resolve(entries).data() + 12, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(win32::resolve(name).data()) + 4, 9), "lang name");
    auto* rebuilt = Lock(loaded);
    WORD languageName;
    std::memcpy(&languageName, win32::resolve(languages).data() + 11, 2);
    EXPECT_EQ(Text(rebuilt, languageName), "Language 1");
    GlobalUnlock(loaded);
}

std::string pageName(HGLOBAL project, int page) {
    const VADDR pages = field<DWORD>(project, 472);
    VADDR name;
    std::memcpy(&name, win32::resolve(pages).data() + 76 * page + 45, 4);
    DWORD length;
    std::memcpy(&length, win32::resolve(name).data(), 4);
    return {reinterpret_cast<const char*>(win32::resolve(name).data()) + 4, length};
}

TEST_F(DiskProjectBodyTest, NameModeZeroFollowsTheVersion) {
    const struct {
        const char* name;
        bool picture;
        BYTE version;
    } cases[] = {
        {"zero-ended names of version 0x22", false, 0x22},
        {"sized names of version 0x23", true, 0x23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = Save(codec, BuildProject({2, 1, c.picture, false}));
        body[12] = 0;
        body[47] = c.version;
        const HGLOBAL loaded = Load(codec, body);
        ASSERT_NE(loaded, 0u);
        EXPECT_EQ(pageName(loaded, 0), "name1");
        EXPECT_EQ(pageName(loaded, 1), "name2");
    }
}

TEST_F(DiskProjectBodyTest, KeyMacroRecordsFillTheFirstEntries) {
    const HGLOBAL loaded = Load(codec, Save(codec, BuildProject({2, 1, false, false})));
    ASSERT_NE(loaded, 0u);
    ASSERT_EQ(field<WORD>(loaded, 595), 9);
    const BYTE* table = win32::resolve(field<DWORD>(loaded, 597)).data();
    EXPECT_EQ(table[0] | table[1] << 8, 0x4C4D);
    VADDR entry;
    std::memcpy(&entry, table + 2, 4);
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(win32::resolve(entry)[0], 0x21);
    for (int i = 1; i < 9; ++i) {
        VADDR other;
        std::memcpy(&other, table + 2 + 4 * i, 4);
        EXPECT_EQ(other, 0u) << i;
    }
    // The key's state 1 list: the code 74 reference and the attached text.
    VADDR keys, key, list;
    std::memcpy(&keys, win32::resolve(entry).data() + 6, 4);
    std::memcpy(&key, win32::resolve(keys).data(), 4);
    std::memcpy(&list, win32::resolve(key).data() + 2, 4);
    const BYTE* bytes = win32::resolve(list).data();
    WORD reference;
    std::memcpy(&reference, bytes + 2 + 6 + 4 + 111, 2);
    auto* rebuilt = Lock(loaded);
    EXPECT_EQ(Text(rebuilt, reference), "macro text");
    GlobalUnlock(loaded);
    VADDR text;
    std::memcpy(&text, bytes + 2 + 6 + 4 + 115 + 4 + 104, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(text).data()), "attached");
}

// A control variable whose stored record names a text but has no slot for
// it (as earlier writers left some): the project opens, the command without
// its name.
TEST_F(DiskProjectBodyTest, ControlVariableWithoutItsTextSlotLoadsWithoutIt) {
    auto body = Save(codec, BuildProject({2, 1, false, false}));
    const BYTE slot[] = {8, 'a', 't', 't', 'a', 'c', 'h', 'e', 'd'};
    const auto slotAt = std::search(body.begin(), body.end(), slot, slot + sizeof slot) - body.begin();
    ASSERT_LT(static_cast<std::size_t>(slotAt), body.size());
    const BYTE marker[] = {0x4B, 0x4C};
    const auto markerAt = std::find_end(body.begin(), body.begin() + slotAt, marker, marker + 2) - body.begin();
    ASSERT_LT(markerAt, slotAt);
    WORD size;
    std::memcpy(&size, body.data() + markerAt + 4, 2);
    size = static_cast<WORD>(size - 29);
    std::memcpy(body.data() + markerAt + 4, &size, 2);
    body.erase(body.begin() + slotAt, body.begin() + slotAt + 29);

    const HGLOBAL loaded = Load(codec, body);
    ASSERT_NE(loaded, 0u) << "one missing text refuses the whole project";
    VADDR entry, keys, key, list;
    std::memcpy(&entry, win32::resolve(field<DWORD>(loaded, 597)).data() + 2, 4);
    std::memcpy(&keys, win32::resolve(entry).data() + 6, 4);
    std::memcpy(&key, win32::resolve(keys).data(), 4);
    std::memcpy(&list, win32::resolve(key).data() + 2, 4);
    VADDR text;
    std::memcpy(&text, win32::resolve(list).data() + 2 + 6 + 4 + 115 + 4 + 104, 4);
    EXPECT_EQ(text, 0u) << "the name points at what the body never held";
}

TEST_F(DiskProjectBodyTest, NetworkElementRoundTrip) {
    BYTE network[75] = {};
    // The network record at 3: a list of one node, which has a list of two.
    const HGLOBAL inner = FillNetworkWithOneNode(network, 2);
    win32::resolve(inner)[0] = 0x42;
    HGLOBAL nodes;
    std::memcpy(&nodes, network + 3 + 40, 4);
    network[0] = 7;
    const HGLOBAL project = BuildProject({1, 1, false, false});
    HGLOBAL body = 0;
    EXPECT_EQ(codec.saveElement(Handle(project), &body, PROJECT_ELEMENT_NETWORK, network), 75u + 64 + 128);
    BYTE loaded[75] = {};
    ASSERT_TRUE(codec.getElement(Handle(body), PROJECT_ELEMENT_NETWORK, loaded));
    EXPECT_EQ(loaded[0], 7);
    HGLOBAL loadedNodes;
    std::memcpy(&loadedNodes, loaded + 3 + 40, 4);
    ASSERT_NE(loadedNodes, nodes);
    HGLOBAL loadedInner;
    std::memcpy(&loadedInner, win32::resolve(loadedNodes).data() + 40, 4);
    EXPECT_EQ(GlobalSize(loadedInner), 128u);
    EXPECT_EQ(win32::resolve(loadedInner)[0], 0x42);
    // A truncated element changes nothing.
    BYTE untouched[75] = {};
    const HGLOBAL cut = GlobalAlloc(GHND, 100);
    std::memcpy(win32::resolve(cut).data(), win32::resolve(body).data(), 100);
    EXPECT_FALSE(codec.getElement(Handle(cut), PROJECT_ELEMENT_NETWORK, untouched));
    EXPECT_EQ(untouched[0], 0);
}

// The same project saves to the same bytes wherever its blocks lie: the slots
// that held addresses carry only whether their block follows.
TEST_F(DiskProjectBodyTest, SavedBytesDoNotDependOnWhereTheBlocksLie) {
    std::vector<HGLOBAL> spacers;
    auto networkBody = [&] {
        spacers.push_back(GlobalAlloc(GHND, 96));
        BYTE network[75] = {};
        FillNetworkWithOneNode(network, 1);
        HGLOBAL body = 0;
        const DWORD length =
            codec.saveElement(Handle(BuildProject({1, 1, false, false})), &body, PROJECT_ELEMENT_NETWORK, network);
        return std::vector<BYTE>(win32::resolve(body).begin(), win32::resolve(body).begin() + length);
    };
    auto tagBody = [&] {
        spacers.push_back(GlobalAlloc(GHND, 96));
        const HGLOBAL project = BuildProject({1, 1, false, false});
        BYTE head[20] = {};
        head[0] = 1;
        const HGLOBAL tags = GlobalAlloc(GHND, 45);
        std::memcpy(head + 16, &tags, 4);
        sTAGELEMENT element{head, Lock(project)};
        HGLOBAL body = 0;
        const DWORD length = codec.saveElement(Handle(project), &body, PROJECT_ELEMENT_TAGS, &element);
        return std::vector<BYTE>(win32::resolve(body).begin(), win32::resolve(body).begin() + length);
    };
    // Each slot of the setup block that the editor fills with an address of
    // its own (alarm options, the upload's block, link tables, message table,
    // setup extension, TrueType table) names a block at another place each time.
    auto projectBody = [&] {
        spacers.push_back(GlobalAlloc(GHND, 96));
        const HGLOBAL project = BuildProject({2, 1, false, true});
        auto setup = win32::resolve(field<DWORD>(project, 995), 420);
        for (std::size_t at : {32u, 40u, 44u, 48u, 52u, 56u, 64u, 68u}) {
            const HGLOBAL block = GlobalAlloc(GHND, 16);
            std::memcpy(setup.data() + at, &block, 4);
        }
        return Save(codec, project);
    };
    const struct {
        const char* name;
        std::function<std::vector<BYTE>()> save;
    } cases[] = {{"network element", networkBody}, {"tag element", tagBody}, {"project", projectBody}};
    for (const auto& c : cases) {
        const std::vector<BYTE> first = c.save(), second = c.save();
        ASSERT_FALSE(first.empty()) << c.name;
        ASSERT_EQ(first.size(), second.size()) << c.name;
        const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
        EXPECT_EQ(differ.first, first.end()) << c.name << ": first difference at byte " << (differ.first - first.begin())
                                             << " of " << first.size();
    }
    for (HGLOBAL spacer : spacers) GlobalFree(spacer);
}

// The string folder is written by index: a project read back numbers its
// texts as the file did, whatever order its records name them in, so it
// saves again to the same bytes.
TEST_F(DiskProjectBodyTest, AReadProjectKeepsTheOrderOfItsStringFolder) {
    // A project read once has every default block a reader attaches.
    const HGLOBAL project = Load(codec, Save(codec, BuildProject({2, 1, false, true})));
    ASSERT_NE(project, 0u);
    sPROJECT* live = Lock(project);
    constexpr std::size_t kTitleAt = 0, kFirstModemStringAt = 874;
    ASSERT_EQ(field<WORD>(project, kFirstModemStringAt), 0);
    // The title, read first, names the text entered last; the old title
    // moves to a modem string, read late.
    const WORD title = field<WORD>(project, kTitleAt);
    const WORD late = CheckStringIn("Entered last, read first", live);
    std::memcpy(win32::resolve(project).data() + kTitleAt, &late, 2);
    std::memcpy(win32::resolve(project).data() + kFirstModemStringAt, &title, 2);
    const std::vector<BYTE> first = Save(codec, project);
    const HGLOBAL loaded = Load(codec, first);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(Text(Lock(loaded), field<WORD>(loaded, kTitleAt)), "Entered last, read first");
    EXPECT_EQ(Text(Lock(loaded), field<WORD>(loaded, kFirstModemStringAt)), "Test project");
    const std::vector<BYTE> again = Save(codec, loaded);
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(std::mismatch(again.begin(), again.end(), first.begin()).first - again.begin(),
              static_cast<std::ptrdiff_t>(again.size()))
        << "first difference";
}

TEST_F(DiskProjectBodyTest, NothingWorksWithoutTheApplicationAllocator) {
    const auto body = Save(codec, BuildProject({1, 1, false, false}));
    SetAppFmalloc(nullptr);
    EXPECT_EQ(Load(codec, body), 0u);
    SetAppFmalloc(&AppFmallocExport);
    EXPECT_NE(Load(codec, body), 0u);
}

}  // namespace

namespace {

// A project whose touch descriptor has layout 0 and 28-byte key entries.
HGLOBAL ProjectWithKeyDescriptor(WORD valueB) {
    const HGLOBAL project = BuildProject({1, 1, false, false});
    auto* source = Lock(project);
    const VADDR memory = AppFmallocExport(70);
    std::memset(win32::resolve(memory).data(), 0, 70);
    BYTE* head = win32::resolve(memory).data();
    head[0] = 3;
    std::memcpy(head + 2, &valueB, 2);
    head[4] = 1;
    const VADDR entry = AppFmallocExport(28);
    BYTE* bytes = win32::resolve(entry).data();
    std::memset(bytes, 0x11, 28);
    const WORD text = CheckStringIn("key text", source), none = 0xFFFF;
    std::memcpy(bytes + 20, &text, 2);
    std::memcpy(bytes + 22, &none, 2);
    const VADDR pointers = AppFmallocExport(4);
    std::memcpy(win32::resolve(pointers).data(), &entry, 4);
    const VADDR list = AppFmallocExport(10);
    BYTE* listBytes = win32::resolve(list).data();
    std::memset(listBytes, 0, 10);
    listBytes[4] = 1;
    std::memcpy(listBytes + 6, &pointers, 4);
    std::memcpy(head + 16 + 4 * 9, &list, 4);
    BYTE* record = win32::resolve(project).data();
    record[702] = 1;
    std::memcpy(record + 706, &memory, 4);
    GlobalUnlock(project);
    return project;
}

TEST_F(DiskProjectBodyTest, KeyDescriptorKeepsItsEntriesAndTexts) {
    const HGLOBAL loaded = Load(codec, Save(codec, ProjectWithKeyDescriptor(1)));
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(field<BYTE>(loaded, 702) & 7, 1);
    const BYTE* memory = win32::resolve(field<DWORD>(loaded, 706)).data();
    VADDR list, pointers, entry;
    std::memcpy(&list, memory + 16 + 4 * 9, 4);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(win32::resolve(list)[4], 1);
    std::memcpy(&pointers, win32::resolve(list).data() + 6, 4);
    std::memcpy(&entry, win32::resolve(pointers).data(), 4);
    const BYTE* bytes = win32::resolve(entry).data();
    WORD text, none;
    std::memcpy(&text, bytes + 20, 2);
    std::memcpy(&none, bytes + 22, 2);
    auto* rebuilt = Lock(loaded);
    EXPECT_EQ(Text(rebuilt, text), "key text");
    GlobalUnlock(loaded);
    EXPECT_EQ(none, 0xFFFF);
    EXPECT_EQ(bytes[0], 0x11);
}

TEST_F(DiskProjectBodyTest, DescriptorWithoutValueBIsDropped) {
    const HGLOBAL project = ProjectWithKeyDescriptor(0);
    const HGLOBAL loaded = Load(codec, Save(codec, project));
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(field<BYTE>(loaded, 702) & 7, 0);
    EXPECT_EQ(field<DWORD>(loaded, 706), 0u);
}

}  // namespace

namespace {

// Offsets of a full project whose block address is made to name no block,
// with the count that the body then holds as 0.
struct StaleCase {
    const char* name;
    std::size_t addressAt;
    std::size_t countAt;
    int countWidth;
};

TEST_F(DiskProjectBodyTest, BlocksThatCannotBeReachedAreWrittenAsAbsent) {
    const StaleCase cases[] = {
        {"password table", 428, 427, 1},
        {"alarm blocks", 458, 454, 1},
        {"transfer jobs", 603, 601, 2},
        {"text list", 553, 551, 2},
        {"byte block A", 527, 525, 1},
        {"picture folder", 718, 714, 2},
        {"tag records", 818, 802, 2},
        {"special pages", 770, 766, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HGLOBAL project = BuildProject({2, 1, true, true});
        const DWORD stale = 0xFFFF0000u;
        std::memcpy(win32::resolve(project).data() + c.addressAt, &stale, 4);
        const auto body = Save(codec, project);
        ASSERT_FALSE(body.empty());
        const HGLOBAL loaded = Load(codec, body);
        ASSERT_NE(loaded, 0u);
        DWORD count = 0;
        std::memcpy(&count, win32::resolve(loaded).data() + c.countAt, c.countWidth);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(field<DWORD>(loaded, c.addressAt), 0u);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(DiskProjectBodyTest, FieldListThatCannotBeReachedIsWrittenEmpty) {
    const HGLOBAL project = BuildProject({1, 1, false, false});
    const VADDR pages = field<DWORD>(project, 472);
    VADDR fields;
    std::memcpy(&fields, win32::resolve(pages).data() + 52, 4);
    const DWORD stale = 0xFFFF0000u;
    std::memcpy(win32::resolve(fields).data() + 32, &stale, 4);
    const HGLOBAL loaded = Load(codec, Save(codec, project));
    ASSERT_NE(loaded, 0u);
    std::memcpy(&fields, win32::resolve(field<DWORD>(loaded, 472)).data() + 52, 4);
    WORD count;
    std::memcpy(&count, win32::resolve(fields).data() + 30, 2);
    EXPECT_EQ(count, 0);
    // The field's text and child still follow.
    VADDR text;
    std::memcpy(&text, win32::resolve(fields).data() + 104, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(text).data()), "field text 0");
}

}  // namespace

// The CIP plug-in's import of the controller's tag export into tag records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FolderTestSupport.h"
#include "NetworkFolder.h"
#include "TagFolder.h"
#include "MemberFixture.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sELEMENTREQUEST.h"
#include "sP32TAG.h"
#include "sTAGREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

// Holds copies of a tag record's four texts, so it can outlive the block the parser returns.
struct Tag {
    std::string group, name, address, format;
    // Lets whole vectors be compared, which checks the number and the order of the tags as well as
    // their texts.
    bool operator==(const Tag&) const = default;
};
// GoogleTest finds this operator by the type's namespace and prints readable tags when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Tag& t) {
    return out << "{" << t.group << ", " << t.name << ", " << t.address << ", " << t.format << "}";
}

class CipTags : public plctest::MemberFixture {
protected:
    void SetUp() override {
        load(159);
        parseFile = exportOf<decltype(&ExpParseCustomTagFileExt)>("ExpParseCustomTagFileExt");
        ASSERT_NE(parseFile, nullptr);
    }
    // The tags of the first `length` bytes of the text (all of it by default).
    std::vector<Tag> tagsOf(std::string text, LONG length = -1) {
        // The text is taken by value because the export wants a writable buffer; the caller's
        // string cannot change.
        uPLCSETUP setup{};
        setup.common.model = 1;
        // Starts at -1 so that the check for an empty result runs when the export itself stored 0,
        // not when it left the count alone.
        LONG count = -1;
        // A negative length stands for the whole text, so an explicit 0 reaches the parser as 0.
        auto* block = static_cast<sP32TAG*>(
            parseFile(text.data(), &setup, nullptr, length < 0 ? static_cast<LONG>(text.size()) : length, &count, 0));
        std::vector<Tag> tags;
        for (LONG i = 0; i < count; ++i) tags.push_back({block[i].group, block[i].name, block[i].address, block[i].formatName});
        // No tags also means no block: the parser gives null rather than an empty allocation.
        if (count == 0) {
            EXPECT_EQ(block, nullptr);
        }
        // The block belongs to the caller and comes from the C heap. It is freed after the texts
        // have been copied out; for the null block free does nothing.
        std::free(block);
        return tags;
    }
    decltype(&ExpParseCustomTagFileExt) parseFile = nullptr;
};

TEST_F(CipTags, StructuredTypesGiveOneTagPerMember) {
    // tagsOf steps through the block with block[i], so the record size has to be the same on both
    // sides. A changed field in the record would shift each tag after the first.
    const auto size = exportOf<WORD (*)()>("ExpGetSizeofP32Tag");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size(), 1437);
    // One TIMER line gives its members in this order, each with the member's name behind a dot and
    // its own address code.
    const std::vector<Tag> timer = {
        {"ControllerTags", "Motor1.CTL", "TC", "DBLE WORD(Bin)"},
        {"ControllerTags", "Motor1.PRE", "TP", "DBLE WORD(Bin)"},
        {"ControllerTags", "Motor1.ACC", "TA", "DBLE WORD(Bin)"},
    };
    EXPECT_EQ(tagsOf("TAG,,Motor1,,TIMER"), timer);
    // The comma inside the quoted description must not split the field, or the type would be
    // looked for one column too early. The further empty column and the line end change nothing.
    EXPECT_EQ(tagsOf("TAG,\"\",\"Motor1\",\"Start, stop\",\"TIMER\",\"\"\r\n"), timer) << "quoted fields";
    EXPECT_EQ(tagsOf("TAG;;Motor1;;TIMER"), timer);
    EXPECT_EQ(tagsOf("TAG,,Name,,STRING"), (std::vector<Tag>{{"ControllerTags", "Name.LEN", "SL", "DBLE WORD(Bin)"},
                                                             {"ControllerTags", "Name.DATA", "SD", "ASCII"}}));
    // An array gives one tag per member, not per element: STRING[5] yields two tags whose
    // addresses name element 0. SL becomes SLA0 and SD becomes SDA0, while the tag names carry no
    // index.
    EXPECT_EQ(tagsOf("TAG,,Names,,STRING[5]"),
              (std::vector<Tag>{{"ControllerTags", "Names.LEN", "SLA0", "DBLE WORD(Bin)"},
                                {"ControllerTags", "Names.DATA", "SDA0", "ASCII"}}));
    EXPECT_EQ(tagsOf("TAG,,Loop,,CONTROL[4]"),
              (std::vector<Tag>{{"ControllerTags", "Loop.CTL", "KCA0", "DBLE WORD(Bin)"},
                                {"ControllerTags", "Loop.LEN", "KLA0", "DBLE WORD(Bin)"},
                                {"ControllerTags", "Loop.POS", "KPA0", "DBLE WORD(Bin)"}}));
}

// A plain type gives one tag, a one-dimensional array a tag at index 0. A name of 40 characters is
// kept, while one of 41 drops the line instead of being cut. Tabs around a name are removed, but a
// blank before TAG makes the line no tag line. An array with two dimensions is refused in all
// three spellings, and so are a missing bracket and an unknown type.
TEST_F(CipTags, LinesAndTypesThatGiveOneTagOrNone) {
    // {line, tags}
    const struct { std::string text; std::vector<Tag> tags; } cases[] = {
        {"TAG,,Run,,BOOL", {{"ControllerTags", "Run", "BO", "BIT"}}},
        {"TAG,,Flags,,BOOL[32]", {{"ControllerTags", "Flags", "BOA0", "BIT"}}},
        {"TAG,,Small,,SINT", {{"ControllerTags", "Small", "SI", "BYTE(Bin)"}}},
        {"TAG,,Speeds,,INT[10]", {{"ControllerTags", "Speeds", "INA0", "WORD(Bin)"}}},
        {"TAG,,Total,,DINT", {{"ControllerTags", "Total", "LI", "DBLE WORD(Bin)"}}},
        {"TAG,,Level,,REAL", {{"ControllerTags", "Level", "FL", "Float"}}},
        {"TAG,MainProgram,Local,,INT", {{"MainProgram", "Local", "IN", "WORD(Bin)"}}},
        {"TAG,,\tSpaced\t,,INT", {{"ControllerTags", "Spaced", "IN", "WORD(Bin)"}}},
        {"TAG,," + std::string(40, 'A') + ",,INT", {{"ControllerTags", std::string(40, 'A'), "IN", "WORD(Bin)"}}},
        {"TAG,," + std::string(41, 'A') + ",,INT", {}},
        {"TAG,,Grid,,DINT[10,10]", {}},
        {"TAG,,Grid,,\"DINT[10,10]\"", {}},
        {"TAG,,Grid,,DINT[10][10]", {}},
        {"TAG,,Open,,DINT[10", {}},
        {"TAG,,Custom,,MOTOR_UDT", {}},
        {"TAG,,Short", {}},
        {"ALIAS,,Other,,INT", {}},
        {" TAG,,Indented,,INT", {}},
        {"remark\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE\r\n", {}},
        {"", {}},
    };
    // Rows without tags also pass through the check in tagsOf that no block was returned.
    for (const auto& c : cases) EXPECT_EQ(tagsOf(c.text), c.tags) << c.text;
}

TEST_F(CipTags, ReadingStopsAtTheGivenLength) {
    const std::string text = "TAG,,First,,DINT\nTAG,,Second,,DINT";
    EXPECT_EQ(tagsOf(text).size(), 2u);
    // The cut falls inside the type of the second line, and that line is dropped whole. The rest
    // of the type still stands in the buffer behind the cut, so this shows that the length ends
    // the reading, not the NUL.
    EXPECT_EQ(tagsOf(text, static_cast<LONG>(text.size()) - 3), (std::vector<Tag>{{"ControllerTags", "First", "LI", "DBLE WORD(Bin)"}}))
        << "\"DI\" names no type";
    EXPECT_TRUE(tagsOf(text, 0).empty());
    // Control characters and a NUL end lines; the bytes behind them still count.
    EXPECT_EQ(tagsOf(std::string("TAG,,A,,INT\0TAG,,B,,INT\x01TAG,,C,,INT", 35)).size(), 3u);
}

// The tag export read straight into a project's tag table.
class CipTagTable : public CipTags {
protected:
    // Builds the chain the import follows: the request names the element block, and the element
    // block names the tag table and the project. The base class goes first, since it loads the
    // member that the export is taken from.
    void SetUp() override {
        CipTags::SetUp();
        element = static_cast<DWORD>(GlobalAlloc(GHND, sizeof(sTAGELEMENT)));
        request = static_cast<DWORD>(GlobalAlloc(GHND, sizeof(sELEMENTREQUEST)));
        auto* tags = static_cast<sTAGELEMENT*>(GlobalLock(element));
        // Stored as a number and not as a pointer; the table is part of the project, so both
        // addresses hold as long as host does.
        tags->tagTable = win32::addressOf(&project()->tagFolder);
        tags->project = win32::addressOf(project());
        GlobalUnlock(element);
        const WORD model = 1;
        // Copied bytewise because the model word lies at byte 1 of a raw byte array, an odd
        // position.
        std::memcpy(project()->targetSetup.plcSetup + 1, &model, sizeof model);
        importer = exportOf<decltype(&GetProjectElement)>("GetProjectElement");
        ASSERT_NE(importer, nullptr);
    }
    // The tag and network folders are released while the project and the member still exist.
    // Dialog scripts that were not used are dropped too, so they cannot answer a dialog of a later
    // test.
    void TearDown() override {
        DeleteTagFolder(&project()->tagFolder, project());
        ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(setup()));
        GlobalFree(element);
        GlobalFree(request);
        win32::clearDialogScripts();
        CipTags::TearDown();
    }
    sPROJECT* project() { return host.get(); }
    // The same bytes seen as a setup, not a copy: what is written through it is at once the
    // project's setup.
    uPLCSETUP* setup() { return reinterpret_cast<uPLCSETUP*>(project()->targetSetup.plcSetup); }
    // Imports the text (given by its address); the export's result.
    DWORD importText(const std::string& text, WORD station = 3) {
        // The zeroed extra byte leaves a NUL behind the text; the request carries the length
        // without it.
        const HGLOBAL data = GlobalAlloc(GHND, text.size() + 1);
        std::memcpy(GlobalLock(data), text.data(), text.size());
        // Filled anew for each import, as length and station change. The station reaches the tags:
        // the default 3 is found again in their addresses.
        auto* r = static_cast<sELEMENTREQUEST*>(GlobalLock(request));
        *r = {element, win32::addressOf(project()), static_cast<DWORD>(text.size()), station};
        GlobalUnlock(request);
        // With 0 as second argument the first one is a memory handle; with 1 it is an address. The
        // lock taken for the copy is still held during the import and given back afterwards.
        const DWORD result = importer(static_cast<DWORD>(data), 0, 2, request);
        GlobalUnlock(data);
        GlobalFree(data);
        return result;
    }
    struct Entry {
        std::string name;
        WORD parent;
        DWORD folder;
        uPLCADR address;
    };
    // Reads the table back by position. An entry that cannot be read is still added, with an empty
    // name, so the size equals the table's count.
    std::vector<Entry> entries() {
        std::vector<Entry> all;
        for (WORD position = 0; position < project()->tagFolder.tagCount; ++position) {
            Entry e{};
            char name[64] = {};
            if (GetBasedTagElement(&project()->tagFolder, project(), position, &e.address, &e.parent, &e.folder, name,
                                   sizeof name, nullptr))
                e.name = name;
            all.push_back(e);
        }
        return all;
    }
    // Puts two bytes together with the low one first; the shift binds tighter than the bar, so
    // bytes 4, 1 give 260.
    static WORD wordAt(const uPLCADR& a, std::size_t at) { return static_cast<WORD>(a.bytes[at] | a.bytes[at + 1] << 8); }

    pavutil1test::HostProject host;
    DWORD element = 0, request = 0;
    decltype(&GetProjectElement) importer = nullptr;
    // Collects the message boxes of the import so that a test can count them and queue their
    // answers.
    win32::MessageBoxSink boxes;
};

// Four lines give six entries: the folder, three members of the timer and two of the string.
// Local, which belongs to a program, and Other, from the line with semicolons, are both left out.
TEST_F(CipTagTable, ControllerTagsGoUnderTheirFolder) {
    const std::string text = "TAG,,Motor1,,TIMER\r\nTAG,MainProgram,Local,,INT\r\nTAG;;Other;;INT\r\nTAG,,Name,,STRING\r\n";
    ASSERT_EQ(importText(text), 1u);
    const std::vector<Entry> first = entries();
    std::vector<std::string> names;
    for (const Entry& e : first) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ControllerTags", "Motor1.CTL", "Motor1.PRE", "Motor1.ACC", "Name.LEN",
                                               "Name.DATA"}));
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].folder, 1u);
    // {entry, data type, format}
    const struct { std::size_t at; WORD type; WORD format; } addresses[] = {
        {0, 4, 4}, {1, 7, 6}, {3, 9, 6}, {4, 33, 4}, {5, 34, 8},
    };
    // Entry 0 is the folder, which carries type 4 and format 4 itself; the rest are tags and take
    // the type of their member, such as 7 for CTL and 9 for ACC.
    for (const auto& a : addresses) {
        const uPLCADR& address = first[a.at].address;
        EXPECT_EQ(wordAt(address, 3), a.type) << first[a.at].name;
        EXPECT_EQ(wordAt(address, 1), a.format) << first[a.at].name;
        EXPECT_EQ(wordAt(address, 7), 1) << first[a.at].name;
        EXPECT_EQ(wordAt(address, 22), 3) << "the station: " << first[a.at].name;
        EXPECT_EQ(wordAt(address, 26), 0) << first[a.at].name;
        // The folder is left out of this check; the tags have to name a parent, and 0 would be
        // none.
        if (a.at > 0) {
            EXPECT_NE(first[a.at].parent, 0) << first[a.at].name;
        }
    }
    // The same text again: names that already stand in the table add nothing, so the count stays
    // at six.
    ASSERT_EQ(importText(text), 1u);
    EXPECT_EQ(entries().size(), 6u) << "a second import finds its folder and its tags again";
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CipTagTable, SeveralControllersAskWhichOneTheTagsAreFor) {
    // With this flag set and two nodes registered, the import has to ask which node the tags are
    // meant for; the test above gets by without a dialog.
    setup()->common.flags = 0x01;
    for (WORD id : {4, 9}) {
        uPLCSETUP node{};
        node.common.model = 1;
        node.common.nodeKey = id;
        node.bytes[3] = 192;
        node.bytes[4] = 168;
        node.bytes[6] = static_cast<BYTE>(id);
        node.bytes[7] = 1;
        ASSERT_TRUE(ExpRegisterNetNodeData(reinterpret_cast<sNETNODEREC*>(setup()), reinterpret_cast<sNETNODEREC*>(&node)));
    }
    // {choice (-1 cancel), folder, node copy}
    const struct { int choice; const char* folder; WORD nodeCopy; } cases[] = {
        {1, "192.168.  0.  9 Slot 1", 9},
        {-1, "ControllerTags", 0},
    };
    for (const auto& c : cases) {
        // Empties the table for each case, while the nodes stay registered; otherwise the second
        // case would find the first one's entries.
        DeleteTagFolder(&project()->tagFolder, project());
        // The script has to be in place before the import starts, since the dialog opens and
        // closes inside that call.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Select PLC Node for Tags");
            EXPECT_EQ(pilot.items(436), (std::vector<std::string>{"192.168.  0.  4 Slot 1", "192.168.  0.  9 Slot 1"}));
            // The first node is preselected, so choosing the second one proves that the choice is
            // used and not the default.
            EXPECT_EQ(pilot.selection(436), 0);
            if (c.choice < 0) {
                // Cancelling does not stop the import: the tags then go under ControllerTags with
                // node key 0.
                pilot.press(IDCANCEL);
                return;
            }
            pilot.choose(436, c.choice);
            pilot.press(IDOK);
        });
        ASSERT_EQ(importText("TAG,,Run,,BOOL\r\n"), 1u);
        const std::vector<Entry> all = entries();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].name, c.folder);
        // The chosen key is stored in the tag and in its folder alike, 9 in the first case.
        EXPECT_EQ(wordAt(all[1].address, 26), c.nodeCopy);
        EXPECT_EQ(wordAt(all[0].address, 26), c.nodeCopy);
    }
}

// The timer needs four entries, its folder and three members, but two are free. The import fills
// the table to 1451 and then asks. Yes keeps what fitted; No empties the whole table, including
// the 1449 entries that were there before.
TEST_F(CipTagTable, AFullTableAsksWhetherToKeepTheNewTags) {
    // {answer, result, entries left}
    const struct { int answer; DWORD result; bool emptied; } cases[] = {{IDYES, 1, false}, {IDNO, 0, true}};
    for (const auto& c : cases) {
        DeleteTagFolder(&project()->tagFolder, project());
        // 1449 unnamed tags, two short of the table's 1451 entries.
        constexpr WORD kFilled = 1449;
        sTAGFOLDER& table = project()->tagFolder;
        // The block is made by hand and then belongs to the tag folder; DeleteTagFolder releases
        // it, in the next round or in TearDown. The count set below has to match the number of
        // records in it.
        table.records = GlobalAlloc(GHND, kFilled * sizeof(sTAGREC));
        auto* records = static_cast<sTAGREC*>(GlobalLock(table.records));
        for (WORD i = 0; i < kFilled; ++i) records[i].id = static_cast<WORD>(i + 1);
        GlobalUnlock(table.records);
        table.tagCount = kFilled;
        // Clears the box of the round before, so that the check below counts this import's single
        // question.
        boxes.clear();
        boxes.queueAnswer(c.answer);
        EXPECT_EQ(importText("TAG,,Motor1,,TIMER\r\n"), c.result);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Exceeded maximum number of tags. Use the newly loaded tags anyway?");
        // The mask keeps the icon bits of the box type and ignores its buttons.
        EXPECT_EQ(boxes.shown()[0].type & 0xF0, static_cast<UINT>(MB_ICONQUESTION));
        EXPECT_EQ(project()->tagFolder.tagCount, c.emptied ? 0 : 1451);
    }
}

TEST_F(CipTagTable, OnlyTheTagElementWithARequestIsImported) {
    // Without a request there is nothing to import; the result tells whether the element number is
    // handled, which is so for 2 and not for 3.
    EXPECT_EQ(importer(0xFFFFFFFF, 1, 2, 0), 1u);
    EXPECT_EQ(importer(0xFFFFFFFF, 1, 3, 0), 0u);
    const HGLOBAL data = GlobalAlloc(GHND, 32);
    EXPECT_EQ(importer(static_cast<DWORD>(data), 0, 2, 0), 0u) << "no request";
    EXPECT_EQ(importer(static_cast<DWORD>(data), 0, 3, request), 0u);
    EXPECT_EQ(importer(0xDEAD0000, 0, 2, request), 0u) << "a handle that names no block";
    GlobalFree(data);
    // A length beyond the data reads only the data's block.
    const std::string text = "TAG,,Run,,BOOL";
    // Exactly as large as the text, with no NUL behind it, while the request claims 4096 bytes.
    // The import has to take the real end from the memory block.
    const HGLOBAL small = GlobalAlloc(GHND, text.size());
    std::memcpy(GlobalLock(small), text.data(), text.size());
    auto* r = static_cast<sELEMENTREQUEST*>(GlobalLock(request));
    *r = {element, win32::addressOf(project()), 4096, 0};
    GlobalUnlock(request);
    // Here the data comes as an address, marked by the 1. This second GlobalLock adds to the one
    // used for the copy, hence the two unlocks below.
    EXPECT_EQ(importer(win32::addressOf(GlobalLock(small)), 1, 2, request), 1u);
    GlobalUnlock(small);
    GlobalUnlock(small);
    GlobalFree(small);
    // The folder and the one tag; bytes read past the block would not add any more.
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_TRUE(entries().empty() || entries().back().name == "Run");
}

}  // namespace

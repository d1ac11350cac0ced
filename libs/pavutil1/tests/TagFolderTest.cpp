// The tag folder: ids, updates, limits, recursive deletion, paths, network
// nodes, copies and damaged folders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FolderTestSupport.h"
#include "NetworkFolder.h"
#include "StringFolder.h"
#include "TagFolder.h"
#include "win32/memory.h"

namespace {

using pavutil1test::HostProject;

// The plug-ins compare their own address member (the first 22 bytes).
DWORD sameMember(const uPLCADR* wanted, const uPLCADR* candidate, const BYTE*) {
    return std::memcmp(wanted->record.member, candidate->record.member, sizeof wanted->record.member) == 0 ? 1 : 0;
}

uPLCADR addressOf(BYTE offset, WORD node = 0) {
    uPLCADR address{};
    address.common.offset = offset;
    address.record.protocolCode = node;
    return address;
}

class TagFolder : public ::testing::Test {
protected:
    void TearDown() override {
        DeleteTagFolder(&folder_, host());
        EXPECT_EQ(+folder_.records, 0u);
    }
    sPROJECT* host() { return host_.get(); }
    WORD add(const char* name, BYTE offset, SHORT parent = 0, bool isFolder = false, WORD node = 0) {
        const uPLCADR address = addressOf(offset, node);
        return AddTagElement(&folder_, host(), name, &address, parent, isFolder, sameMember);
    }
    WORD scan(const char* path, BYTE offset, WORD node = 0) {
        const uPLCADR address = addressOf(offset, node);
        return ScanForExistingTag(&folder_, host(), path, &address, nullptr, nullptr, sameMember);
    }
    std::vector<WORD> ids() {
        std::vector<WORD> all;
        for (WORD i = 0; WORD id = GetBasedTagElement(&folder_, host(), i, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
             ++i)
            all.push_back(id);
        return all;
    }
    int referencesOf(const char* name) {
        const WORD text = CheckStringIn(name, host());
        const int count = host_.references(text) - 1;
        RemoveString(text, host(), nullptr, 0, TRUE);
        return count;
    }

    HostProject host_;
    sTAGFOLDER folder_{};
};

TEST_F(TagFolder, NewTagsTakeTheSmallestFreeId) {
    EXPECT_EQ(add("a", 1), 1);
    EXPECT_EQ(add("b", 2), 2);
    EXPECT_EQ(add("c", 3), 3);
    EXPECT_EQ(add("d", 4), 4);
    ASSERT_TRUE(DeleteTagElement(&folder_, host(), 3));
    EXPECT_EQ(add("e", 5), 3);
    EXPECT_EQ(ids(), (std::vector<WORD>{1, 2, 4, 3}));
    EXPECT_EQ(GetBasedTagElement(&folder_, host(), folder_.tagCount, nullptr, nullptr, nullptr, nullptr, 0, nullptr), 0);
}

TEST_F(TagFolder, TheSamePathAndAddressUpdateTheTag) {
    const WORD box = add("box", 9, 0, true);
    const WORD id = add("speed", 1, SHORT(box));
    ASSERT_EQ(add("speed", 1, SHORT(box), true), id);
    EXPECT_EQ(+folder_.tagCount, 2);
    DWORD isFolder = 0;
    WORD parent = 0;
    char name[16] = {};
    EXPECT_EQ(GetTagElement(&folder_, host(), id, nullptr, &parent, &isFolder, name, sizeof name, nullptr), id);
    EXPECT_EQ(parent, box);
    EXPECT_EQ(isFolder, 1u);
    EXPECT_STREQ(name, "speed");
    EXPECT_EQ(referencesOf("speed"), 1);
    // Another address, or another parent, is another tag.
    EXPECT_NE(add("speed", 2, SHORT(box)), id);
    EXPECT_NE(add("speed", 1, 0), id);
    EXPECT_EQ(+folder_.tagCount, 4);
}

TEST_F(TagFolder, RecordsHoldThePlainAddress) {
    uPLCADR address = addressOf(7);
    address.record.linkFlags = kPlcAdrFromTag | 0x01;
    address.record.tagIndex = 12;
    const WORD id = AddTagElement(&folder_, host(), "t", &address, 0, 0, sameMember);
    uPLCADR stored{};
    ASSERT_EQ(GetTagElement(&folder_, host(), id, &stored, nullptr, nullptr, nullptr, 0, nullptr), id);
    EXPECT_EQ(+stored.record.linkFlags, 0x01);
    EXPECT_EQ(+stored.record.tagIndex, 0);
    EXPECT_EQ(+stored.common.offset, 7);
}

TEST_F(TagFolder, EmptyNamesAndAFullFolderAreRefused) {
    EXPECT_EQ(add("", 1), 0);
    const HGLOBAL block = GlobalAlloc(GHND, TAG_FOLDER_MAX_RECORDS * sizeof(sTAGREC));
    auto* records = static_cast<sTAGREC*>(GlobalLock(block));
    for (WORD i = 0; i < TAG_FOLDER_MAX_RECORDS; ++i) records[i].id = WORD(i + 1);
    GlobalUnlock(block);
    folder_.records = block;
    folder_.tagCount = TAG_FOLDER_MAX_RECORDS;
    EXPECT_EQ(add("more", 1), 0);
    EXPECT_EQ(+folder_.tagCount, TAG_FOLDER_MAX_RECORDS);
    ASSERT_TRUE(DeleteTagElement(&folder_, host(), 700));
    EXPECT_EQ(add("more", 1), 700);
}

TEST_F(TagFolder, DeletingAFolderTagDeletesItsMembersRecursively) {
    const WORD outer = add("outer", 1, 0, true);
    const WORD inner = add("inner", 2, SHORT(outer), true);
    add("deep", 3, SHORT(inner));
    add("member", 4, SHORT(outer));
    const WORD kept = add("kept", 5);
    EXPECT_FALSE(DeleteTagElement(&folder_, host(), 99));
    ASSERT_TRUE(DeleteTagElement(&folder_, host(), outer));
    EXPECT_EQ(ids(), (std::vector<WORD>{kept}));
    for (const char* gone : {"outer", "inner", "deep", "member"}) EXPECT_EQ(referencesOf(gone), 0) << gone;
    EXPECT_EQ(referencesOf("kept"), 1);
}

TEST_F(TagFolder, PathsNameTheParentOrTheTopLevel) {
    const WORD box = add("box", 9, 0, true);
    const WORD member = add("x", 1, SHORT(box));
    EXPECT_EQ(scan("\tx", 1), 0);
    EXPECT_EQ(scan("box\tx", 1), member);
    const WORD top = add("x", 1);
    ASSERT_NE(top, member);
    EXPECT_EQ(scan("\tx", 1), top);
    EXPECT_EQ(scan("box\tx", 1), member);
    EXPECT_EQ(scan("other\tx", 1), 0);
    EXPECT_EQ(scan("box\tx", 2), 0);  // the compare callback decides on the address
    // A bare name looks among the siblings of the tag the address points to.
    uPLCADR tagged = addressOf(1);
    tagged.record.tagIndex = member;
    EXPECT_EQ(ScanForExistingTag(&folder_, host(), "x", &tagged, nullptr, nullptr, sameMember), member);
    EXPECT_EQ(scan("x", 1), top);
    EXPECT_EQ(scan("nothing", 1), 0);
}

TEST_F(TagFolder, NetworkNodesTellTagsOfTheSameNameApart) {
    host()->targetSetup.networkKind = 1;
    for (WORD id : {1, 2}) {
        sNETNODEREC node{};
        node.nodeId = id;
        ASSERT_TRUE(ExpRegisterNetNodeData(&host()->network, &node));
    }
    const WORD first = add("level", 1, 0, false, 1);
    const WORD second = add("level", 1, 0, false, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(scan("\tlevel", 1, 1), first);
    EXPECT_EQ(scan("\tlevel", 1, 2), second);
    // A tag whose node names no node of the project never matches.
    const WORD stray = add("stray", 1, 0, false, 7);
    EXPECT_EQ(scan("\tstray", 1, 7), 0);
    EXPECT_NE(add("stray", 1, 0, false, 7), stray);
    ExpDeleteNetworkFolder(&host()->network);
}

TEST_F(TagFolder, DuplicateGivesTheCopyItsOwnRecordsAndReferences) {
    folder_.nameText = CheckStringIn("tags", host());
    add("a", 1);
    add("b", 2);
    sTAGFOLDER copy{};
    ASSERT_TRUE(DuplicateTagFolder(&copy, &folder_, host()));
    EXPECT_NE(+copy.records, +folder_.records);
    EXPECT_EQ(+copy.tagCount, 2);
    EXPECT_EQ(referencesOf("a"), 2);
    EXPECT_EQ(referencesOf("tags"), 2);
    DeleteTagFolder(&copy, host());
    EXPECT_EQ(+copy.nameText, 0);
    EXPECT_EQ(referencesOf("a"), 1);
    EXPECT_EQ(referencesOf("tags"), 1);
}

TEST_F(TagFolder, ADamagedFolderIsNeitherReadNorChanged) {
    add("a", 1);
    const HGLOBAL block = folder_.records;
    folder_.tagCount = 40;  // the block holds one record
    EXPECT_EQ(GetTagElement(&folder_, host(), 1, nullptr, nullptr, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(add("b", 2), 0);
    EXPECT_EQ(scan("\ta", 1), 0);
    EXPECT_FALSE(DeleteTagElement(&folder_, host(), 1));
    sTAGFOLDER copy{};
    copy.tagCount = 5;
    EXPECT_FALSE(DuplicateTagFolder(&copy, &folder_, host()));
    EXPECT_EQ(+copy.tagCount, 0);
    EXPECT_EQ(+copy.records, 0u);
    EXPECT_EQ(+folder_.records, +block);
    folder_.tagCount = 1;
}

}  // namespace

// The tag folder of the project image built from the project's tag list,
// its names read back, the references bound to it and released again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "TagFolder.h"
#include "model/project/OldTagFolder.h"
#include "modelservices/TagServices.h"
#include "sPROJECT.h"
#include "sTAGREC.h"
#include "win32/memory.h"

namespace {

// A tag list by name and node words, in the order added.
class ListOfTags : public CTagVector {
public:
    // The address passed in is ignored; the new one carries just the two node words, so a tag
    // added this way has no other address bytes.
    int FindOrAddTag(const std::string& name, WORD protocolCode, WORD nodeCode, const uPLCADR&, BYTE) override {
        uPLCADR address{};
        address.record.protocolCode = protocolCode;
        address.record.nodeKey = nodeCode;
        return add(name, address);
    }
    // Indexes count from 1, which leaves 0 free to mean no tag.
    std::string GetItemName(int index) const override {
        return index >= 1 && index <= GetCount() ? tags_[index - 1].name : std::string();
    }
    void DeleteAll() override { tags_.clear(); }
    int AddTag(const std::string& name, const uPLCADR& address, WORD, BYTE) override { return add(name, address); }
    int GetCount() const override { return static_cast<int>(tags_.size()); }
    std::optional<Tag> GetTag(int index) const override {
        if (index < 1 || index > GetCount()) return std::nullopt;
        return tags_[index - 1];
    }

private:
    // Returns the index counted from 1, or 0 for an empty name. A tag is the same if its name and
    // both node words agree: Motors.Amps on protocol 5 and on protocol 6 become two tags, while a
    // repeated one returns its first index and keeps its first address.
    int add(const std::string& name, const uPLCADR& address) {
        if (name.empty()) return 0;
        for (std::size_t i = 0; i < tags_.size(); ++i)
            if (tags_[i].name == name && tags_[i].address.record.protocolCode == address.record.protocolCode &&
                tags_[i].address.record.nodeKey == address.record.nodeKey)
                return static_cast<int>(i) + 1;
        tags_.push_back({name, address, 0, 0});
        return GetCount();
    }
    std::vector<Tag> tags_;
};

// The first address byte serves as a mark by which a test recognises the address again in a folder
// record.
uPLCADR Reference(WORD protocolCode, WORD nodeKey, BYTE firstByte = 0) {
    uPLCADR address{};
    address.bytes[0] = firstByte;
    address.record.protocolCode = protocolCode;
    address.record.nodeKey = nodeKey;
    return address;
}

class LegacyTagFolderTest : public ::testing::Test {
protected:
    // Releases whatever folder a test left, together with its hold on the project's strings. It
    // must also cope with a folder that was already freed or never built.
    ~LegacyTagFolderTest() override { DeleteTagFolder(&project_.tagFolder, &project_); }

    // Returns copies, which stay valid after a second Build frees the block. If the block is too
    // small for the claimed count, the records come back zeroed instead of being read past the
    // end.
    std::vector<sTAGREC> Records() const {
        auto bytes = win32::resolve(project_.tagFolder.records);
        std::vector<sTAGREC> records(project_.tagFolder.tagCount);
        if (bytes.size() >= records.size() * sizeof(sTAGREC))
            std::memcpy(records.data(), bytes.data(), records.size() * sizeof(sTAGREC));
        return records;
    }
    std::string Text(WORD index) {
        // The buffer is local, but the result is turned into a std::string before it goes away. A
        // missing index gives a text no tag here uses.
        char text[256] = {};
        return RemoveString(index, &project_, text, sizeof text, FALSE) ? text : "<none>";
    }
    // Reads the string table directly, at index times entry size. A hash of 0 marks an unused
    // entry, so its count is reported as 0 whatever it holds.
    WORD References(WORD index) const {
        sSTRINGFOLDERENTRY entry{};
        auto block = win32::resolve(pavutil2mfc::folderTableHandle(&project_) + index * sizeof entry, sizeof entry);
        if (block.size() < sizeof entry) return 0;
        std::memcpy(&entry, block.data(), sizeof entry);
        return entry.hash ? entry.refCount : 0;
    }
    BYTE HeaderFlags() const { return reinterpret_cast<const BYTE*>(&project_.tagFolder)[8]; }

    sPROJECT project_{};
};

TEST_F(LegacyTagFolderTest, TwoTagsOfOneGroupGiveThreeRecordsWithTheGroupLast) {
    ListOfTags tags;
    // Speed is added before Amps, so the order found below comes from sorting by name and not from
    // the list.
    tags.AddTag("Motors.Speed", Reference(5, 1, 0xA1), 0, 0);
    tags.AddTag("Motors.Amps", Reference(5, 1, 0xA2), 0, 0);
    reinterpret_cast<BYTE*>(&project_.tagFolder)[8] = 0x81;  // an import's folder bit and a bit of its own
    COldTagFolder folder;
    ASSERT_TRUE(folder.Build(project_.tagFolder, project_, tags));

    ASSERT_EQ(int{project_.tagFolder.tagCount}, 3);
    // Three packed records of 45 bytes each.
    EXPECT_EQ(GlobalSize(project_.tagFolder.records), 135u);
    // 0x81 has bits 0 and 7 set. Clearing bit 0 and setting bit 1 gives 0x82, with bit 7
    // untouched.
    EXPECT_EQ(HeaderFlags(), 0x82) << "bit 1 set, bit 0 clear, the others kept";
    const std::vector<sTAGREC> records = Records();
    // Ids follow the position from 1, so the parent id 3 of both tags is the group record at the
    // end. The group itself has no parent and an empty address.
    const struct Expected {
        WORD id;
        const char* name;
        WORD parent;
        BYTE flags;
        BYTE firstByte;
    } expected[] = {{1, "Amps", 3, 0, 0xA2}, {2, "Speed", 3, 0, 0xA1}, {3, "Motors", 0, kTagIsFolder, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(WORD{records[i].id}, expected[i].id) << i;
        EXPECT_EQ(Text(records[i].nameText), expected[i].name) << i;
        EXPECT_EQ(WORD{records[i].parentId}, expected[i].parent) << i;
        EXPECT_EQ(BYTE{records[i].flags}, expected[i].flags) << i;
        EXPECT_EQ(BYTE{records[i].address.bytes[0]}, expected[i].firstByte) << i;
        // Each name is held once, by its own record.
        EXPECT_EQ(References(records[i].nameText), 1) << i;
    }

    // Built again: the first folder and its name references are released.
    const HGLOBAL first = project_.tagFolder.records;
    ASSERT_TRUE(folder.Build(project_.tagFolder, project_, tags));
    // GlobalSize returns 0 for a handle that is no longer valid.
    EXPECT_EQ(GlobalSize(first), 0u) << "the first block is freed";
    const std::vector<sTAGREC> again = Records();
    ASSERT_EQ(again.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(WORD{again[i].nameText}, WORD{records[i].nameText}) << i;
        // Had the first folder kept its names, the count would now be 2.
        EXPECT_EQ(References(again[i].nameText), 1) << i;
    }
}

TEST_F(LegacyTagFolderTest, MoreRecordsThanTheFolderHoldsFailTheBuild) {
    // The last count that fits and the first that does not. These tags have no group, so each
    // makes exactly one record and the limit is met precisely.
    for (const int count : {TAG_FOLDER_MAX_RECORDS, TAG_FOLDER_MAX_RECORDS + 1}) {
        ListOfTags tags;
        for (int i = 0; i < count; ++i) tags.AddTag("T" + std::to_string(i), Reference(1, 0), 0, 0);
        COldTagFolder folder;
        EXPECT_EQ(folder.Build(project_.tagFolder, project_, tags), count <= TAG_FOLDER_MAX_RECORDS) << count;
        // The second round starts with the full folder of the first. The failed build leaves 0
        // records, so the earlier folder is not kept.
        EXPECT_EQ(int{project_.tagFolder.tagCount}, count <= TAG_FOLDER_MAX_RECORDS ? count : 0) << count;
    }
}

// A folder as an older editor left it: a group named "a.b", a tag in it, a
// tag without group, a damaged tag (its group id names no record).
class OlderFolder : public LegacyTagFolderTest {
protected:
    void SetUp() override {
        // The parent ids refer to positions counted from 1: Level names row 4, the group a.b, and
        // 999 exceeds the four records.
        const struct {
            const char* name;
            WORD parentId;
            BYTE flags;
        } rows[] = {{"Level", 4, 0}, {"Loose", 0, 0}, {"Broken", 999, 0}, {"a.b", 0, kTagIsFolder}};
        constexpr WORD kCount = 4;
        // GHND zeroes the memory, so the block starts without stray ids or flags.
        project_.tagFolder.records = GlobalAlloc(GHND, kCount * sizeof(sTAGREC));
        project_.tagFolder.tagCount = kCount;
        auto block = win32::resolve(project_.tagFolder.records);
        ASSERT_GE(block.size(), kCount * sizeof(sTAGREC));
        for (WORD i = 0; i < kCount; ++i) {
            sTAGREC record{};
            record.id = static_cast<WORD>(i + 1);
            // The record stores an index into the project's strings, so the name has to be entered
            // there first.
            record.nameText = CheckStringIn(rows[i].name, &project_);
            record.parentId = rows[i].parentId;
            record.flags = rows[i].flags;
            // The tags get first bytes 0x11, 0x22 and 0x33; the group keeps an empty address.
            if (!(rows[i].flags & kTagIsFolder)) record.address = Reference(7, 2, static_cast<BYTE>(0x11 * (i + 1)));
            std::memcpy(block.data() + i * sizeof record, &record, sizeof record);
        }
    }
    // A reference as the older editor bound it: the index of a folder record plus the flag that
    // says it came from a tag. The tag list index is usually still 0.
    uPLCADR Bound(WORD legacyIndex, WORD tagListIndex = 0) const {
        uPLCADR reference = Reference(7, 2);
        reference.record.tagIndex = legacyIndex;
        reference.record.linkFlags = kPlcAdrFromTag;
        reference.record.tagListIndex = tagListIndex;
        return reference;
    }
    // Record ids, counted from 1 in the order of the rows.
    const WORD inGroup_ = 1, loose_ = 2, broken_ = 3;
};

TEST_F(OlderFolder, OpeningMovesTheFolderTagsIntoTheTagList) {
    uPLCADR field = Bound(inGroup_);
    uPLCADR extra = Bound(loose_);
    // Starts with 9, so that an index left alone can be told from one reset to 0.
    uPLCADR broken = Bound(broken_, 9);
    uPLCADR unbound = Reference(7, 2);
    uPLCADR rootReference = Bound(inGroup_);
    LegacyReferenceSet references;
    // The set holds pointers to the local references, with a field's extra references beside its
    // main one. Results are therefore read from the locals, which must outlive the set.
    references.fields.push_back({&field, {&extra, &broken}});
    references.fields.push_back({&unbound, {}});
    references.project.push_back(&rootReference);

    ListOfTags tags;
    COldTagFolder folder;
    // The folder has to be set before Run, which takes no folder of its own.
    folder.SetFolder(&project_.tagFolder, &project_);
    folder.Run(references, tags);

    // Two of the four records arrive: the group itself is no tag, and Broken has no group to be
    // found.
    ASSERT_EQ(tags.GetCount(), 2);
    // The dot separates group and tag, so the one inside the group name a.b becomes an underscore.
    EXPECT_EQ(tags.GetItemName(1), "a_b.Level");
    // A tag without a group is given one, since names in the list have both parts.
    EXPECT_EQ(tags.GetItemName(2), "Group0.Loose");
    EXPECT_EQ(int{field.record.tagListIndex}, 1);
    EXPECT_EQ(int{extra.record.tagListIndex}, 2);
    EXPECT_EQ(int{rootReference.record.tagListIndex}, 1);
    EXPECT_EQ(int{broken.record.tagListIndex}, 9) << "a damaged record keeps the reference's index";
    EXPECT_EQ(int{unbound.record.tagListIndex}, 0);

    // Released without freeing: the bindings go, the folder stays.
    folder.Release(references, false);
    // The damaged reference is released like the others, although Run gave it no new index.
    for (const uPLCADR* reference : {&field, &extra, &broken, &rootReference}) {
        EXPECT_EQ(int{reference->record.tagIndex}, 0);
        EXPECT_EQ(reference->record.linkFlags & kPlcAdrFromTag, 0);
    }
    EXPECT_EQ(int{project_.tagFolder.tagCount}, 4);
    // TRUE for the second argument frees the folder as well, after which the fixture's destructor
    // finds it empty.
    folder.Release(references, true);
    EXPECT_EQ(int{project_.tagFolder.tagCount}, 0);
    EXPECT_EQ(DWORD{project_.tagFolder.records}, 0u);
}

// Before a transfer the references bound to project tags get the index of
// their tag in the folder built from the list.
TEST_F(LegacyTagFolderTest, ReferencesGetTheFolderIndexOfTheirTag) {
    ListOfTags tags;
    tags.AddTag("Motors.Speed", Reference(5, 1), 0, 0);
    tags.AddTag("Motors.Amps", Reference(5, 1), 0, 0);
    // The same name on another protocol, which must become a record of its own.
    tags.AddTag("Motors.Amps", Reference(6, 1), 0, 0);
    tags.AddTag("Loose", Reference(5, 1), 0, 0);
    COldTagFolder folder;
    ASSERT_TRUE(folder.Build(project_.tagFolder, project_, tags));
    // AssignLegacyIndices takes no folder either, so the one just built has to be set first.
    folder.SetFolder(&project_.tagFolder, &project_);

    const struct Case {
        WORD tagListIndex;
        WORD protocolCode;
        WORD expected;
    } cases[] = {
        {1, 5, 3},  // Amps, Loose, Speed of node 5, then node 6's Amps
        {2, 5, 1},
        {3, 6, 4},
        {1, 6, 0},  // a name the folder holds on other node words only
        {4, 5, 0},  // tags without group are not found
    };
    // New references for each case, so that no binding carries over from the one before.
    for (const Case& c : cases) {
        uPLCADR reference = Reference(c.protocolCode, 1);
        // The name comes from the tag list by this index, the node words from the reference
        // itself. Tag 1 with protocol 5 is Motors.Speed and finds record 3; with protocol 6 no
        // record fits both, and the result is 0.
        reference.record.tagListIndex = c.tagListIndex;
        uPLCADR untagged = Reference(c.protocolCode, 1);
        LegacyReferenceSet references;
        references.fields.push_back({&reference, {}});
        references.project.push_back(&untagged);
        folder.AssignLegacyIndices(references, tags);
        EXPECT_EQ(WORD{reference.record.tagIndex}, c.expected) << c.tagListIndex << " " << c.protocolCode;
        EXPECT_EQ(reference.record.linkFlags & kPlcAdrFromTag, kPlcAdrFromTag) << "bound even when not found";
        EXPECT_EQ(int{untagged.record.linkFlags}, 0) << "a reference without tag is left alone";
    }
}

}  // namespace

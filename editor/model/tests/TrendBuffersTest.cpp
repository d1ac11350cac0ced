// Trend buffers: defaults and validation, the list's ids, statistics and
// page moves, the archive form and the way through the project image.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "afx/Exceptions.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/TagServices.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TouchFolderData.h"
#include "model/touch/TrendBufferVector.h"
#include "win32/memory.h"

namespace {

// EXPECT_EQ takes its arguments by reference, which a member of a packed record may not allow.
// Passing the field by value first compares a copy instead.
template <class T>
T Value(T value) {
    return value;
}

// Whether reading the bytes ends in an archive error.
bool ReadFails(CObject& object, std::vector<BYTE> bytes) {
    // Only an archive exception counts as a failed read; anything else passes through and fails
    // the test. The exception is thrown as a pointer, so it has to be released with Delete once
    // caught.
    try {
        SerializeFromBytes(object, std::move(bytes));
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

class TrendBuffers : public ::testing::Test {
protected:
    ModelEnvironment environment;
};

// The buffer is allocated here and passed to a list by the tests. Each test that fills a list
// calls DeleteAll on it, which is where the buffers still in it are given up.
CTrendBufferData* BufferOn(LONG page, LONG id) {
    auto* buffer = new CTrendBufferData;
    buffer->SetPage(page);
    buffer->SetId(id);
    return buffer;
}

// The later validation cases rely on this: since an untouched buffer is valid, any code they get
// comes from the one change they make.
TEST_F(TrendBuffers, NewBufferHasItsDefaultsAndIsValid) {
    CTrendBufferData buffer;
    const sTRENDBUFREC& record = buffer.GetBufferRecord();
    EXPECT_EQ(buffer.GetName(), "New Buffer");
    EXPECT_EQ(Value(record.flags), 0x3F00);
    EXPECT_EQ(Value(record.period), 1);
    EXPECT_EQ(Value(record.samples), 50);
    EXPECT_EQ(Value(record.a1), 1);
    EXPECT_EQ(Value(record.a2), 1);
    EXPECT_EQ(record.touch.head.type, model::kTouchTrendBuffer);
    EXPECT_EQ(buffer.Validate(), CTrendBufferData::kValid);
}

// For mode 0 the periods 1 and 9998 are the outermost that pass, and their neighbours 0 and 9999
// give code 14. Modes 1 and 2 take the same values without complaint, even 60000, because the
// period is not checked there.
TEST_F(TrendBuffers, CyclicPeriodLimitsApplyOnlyToCyclicSampling) {
    struct Case {
        int mode;
        WORD period;
        int code;
    } cases[] = {
        {0, 1, 0}, {0, 9998, 0}, {0, 0, 14}, {0, 9999, 14}, {1, 0, 0}, {1, 9999, 0}, {2, 0, 0}, {2, 60000, 0},
    };
    for (const Case& c : cases) {
        CTrendBufferData buffer;
        buffer.SetSamplingMode(c.mode);
        buffer.SetPeriod(c.period);
        EXPECT_EQ(buffer.Validate(), c.code) << "mode " << c.mode << " period " << c.period;
    }
}

// Each case changes a fresh valid buffer. Clearing an IS_PLC flag turns the reference into a panel
// variable, which needs a name that a new buffer does not have. The order of the checks is part of
// what is expected: a buffer with both a zero divisor and an empty name reports 9 and not 13.
TEST_F(TrendBuffers, ValidationReportsTheFirstMissingPart) {
    struct Case {
        const char* what;
        void (*change)(CTrendBufferData&);
        int code;
    } cases[] = {
        {"panel variable without a name", [](CTrendBufferData& b) { b.SetFlag(TRENDBUF_SAMPLED_IS_PLC, false); }, 8},
        {"event variable without a name",
         [](CTrendBufferData& b) {
             // The event variable is looked at only when the sampling mode uses it, so the mode is
             // changed from its default as well. The stop and clear cases switch on their own use
             // in the same way.
             b.SetSamplingMode(1);
             b.SetFlag(TRENDBUF_EVENT_IS_PLC, false);
         },
         12},
        {"stop variable without a name",
         [](CTrendBufferData& b) {
             b.SetFlag(TRENDBUF_STOP_GATED, true);
             b.SetFlag(TRENDBUF_STOP_IS_PLC, false);
         },
         5},
        {"clear variable without a name",
         [](CTrendBufferData& b) {
             b.SetClearMode(TRENDBUF_CLEAR_ON_VARIABLE);
             b.SetFlag(TRENDBUF_CLEAR_IS_PLC, false);
         },
         7},
        {"sampled reference that is no value field",
         [](CTrendBufferData& b) { b.GetBufferRecord().sampled.fieldClass = 3; }, 8},
        {"no name", [](CTrendBufferData& b) { b.SetName(""); }, 9},
        {"zero divisor after the name check",
         [](CTrendBufferData& b) {
             // Both faults are set on purpose, to show which one is reported first. The last case
             // has the divisor fault alone and gets 13.
             b.SetScaling(2, 0, 0);
             b.SetName("");
         },
         9},
        {"zero divisor", [](CTrendBufferData& b) { b.SetScaling(2, 0, 5); }, 13},
    };
    for (const Case& c : cases) {
        CTrendBufferData buffer;
        c.change(buffer);
        EXPECT_EQ(buffer.Validate(), c.code) << c.what;
    }
}

TEST_F(TrendBuffers, SamplingOnTheControllerClearsItsCounter) {
    CTrendBufferData buffer;
    // A value other than 0, so that the clearing can be seen. Mode 1 must leave it alone and mode
    // 2 must reset it.
    buffer.GetBufferRecord().long1007 = 7;
    buffer.SetSamplingMode(1);
    EXPECT_EQ(Value(buffer.GetBufferRecord().long1007), 7);
    buffer.SetSamplingMode(2);
    EXPECT_EQ(Value(buffer.GetBufferRecord().long1007), 0);
    // SetFlag returns the state of the flag after the change: the flag's own bit when it was set
    // and 0 when it was cleared.
    EXPECT_EQ(buffer.SetFlag(TRENDBUF_STOP_GATED, true), TRENDBUF_STOP_GATED);
    EXPECT_EQ(buffer.SetFlag(TRENDBUF_STOP_GATED, false), 0);
    // Page 0 holds the global buffers, and their index carries the top bit: 0x8000 | 3 = 0x8003.
    // On a page the plain index is stored, so the second call must also remove the bit that the
    // first one set.
    buffer.SetImageIndex(0, 3);
    EXPECT_EQ(Value(buffer.GetBufferRecord().imageIndex), 0x8003);
    buffer.SetImageIndex(2, 3);
    EXPECT_EQ(Value(buffer.GetBufferRecord().imageIndex), 3);
}

TEST_F(TrendBuffers, PlugInChecksCoverAllSixReferencesInOrder) {
    TestImage image{environment.document};
    // Set in the image so that the network seen by the check can be traced to the project; the
    // test never passes it to the buffer.
    image.Project().targetSetup.networkKind = 2;
    CTrendBufferData buffer;
    sTRENDBUFREC& record = buffer.GetBufferRecord();
    buffer.ValidateAddresses(1);
    // The document remembers just the latest address it was given, so this shows which reference
    // is checked last. The full order is compared below through the controllers' list.
    EXPECT_EQ(environment.document.checkedAddress, record.sixth.address.bytes) << "the sixth comes last";
    EXPECT_EQ(environment.document.checkedNetwork, 2);
    buffer.ValidateOnPlcSetupChange();
    // The pointers lead into the buffer's own record, so the comparison demands these very fields
    // in this order. A check run on copies of the references would not match.
    const std::vector<const tagFIELDREC*> order = {&record.clear,   &record.second, &record.stop,
                                                   &record.sampled, &record.event,  &record.sixth};
    EXPECT_EQ(environment.controllers.validated, order);
}

class NamedTags : public CTagVector {
public:
    // Every call adds an entry and returns the new count, without looking for a name already
    // present. The index written into a reference therefore tells which call it came from, counted
    // from 1.
    int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR&, BYTE) override {
        names.push_back(name);
        return static_cast<int>(names.size());
    }
    std::string GetItemName(int) const override { return {}; }
    void DeleteAll() override { names.clear(); }
    int AddTag(const std::string&, const uPLCADR&, WORD, BYTE) override { return 0; }
    int GetCount() const override { return static_cast<int>(names.size()); }
    std::optional<Tag> GetTag(int) const override { return std::nullopt; }
    std::vector<std::string> names;
};

class DatabaseNames : public model::TagHost {
public:
    // The same name for every address, so the rebinding cannot skip a reference for want of a
    // name.
    std::string FindTagNameForAddress(const uPLCADR&) override { return "Line.Speed"; }
};

TEST_F(TrendBuffers, RebindingByAddressBindsOnlyTheActiveReferences) {
    NamedTags tags;
    DatabaseNames database;
    environment.document.tags = &tags;
    model::SetCurrentTagHost(&database);
    // A new buffer's sampled value and clear variable are controller
    // references; its stop variable gates nothing.
    CTrendBufferData buffer;
    // The first pass binds the sampled value as 1 and the clear variable as 2. The second starts
    // at 3 with the sampled value, so the stop variable, now active, gets 4 and the clear variable
    // 5.
    buffer.RebindTagsByAddress();
    EXPECT_EQ(tags.GetCount(), 2);
    EXPECT_EQ(Value(buffer.GetBufferRecord().sampled.address.record.tagListIndex), 1);
    EXPECT_EQ(Value(buffer.GetBufferRecord().clear.address.record.tagListIndex), 2);
    EXPECT_EQ(Value(buffer.GetBufferRecord().stop.address.record.tagListIndex), 0);
    buffer.SetFlag(TRENDBUF_STOP_GATED, true);
    buffer.RebindTagsByAddress();
    EXPECT_EQ(Value(buffer.GetBufferRecord().stop.address.record.tagListIndex), 4) << "sampled, stop, clear";
    // Both fakes are locals of this test. The host and the document must let go of them before
    // they are destroyed.
    model::SetCurrentTagHost(nullptr);
    environment.document.tags = nullptr;
}

TEST_F(TrendBuffers, ListGivesIdsStatisticsAndFollowsPages) {
    CTrendBufferVector list;
    EXPECT_EQ(list.NextFreeId(), 1);
    const LONG pages[] = {0, 1, 1, 2, 2, 2, 3, 3, 3};
    LONG id = 0;
    // The ids run from 1 to 9 in page order: 1 is global, 2 and 3 are on page 1, 4 to 6 on page 2
    // and 7 to 9 on page 3.
    for (LONG page : pages) list.Append(BufferOn(page, ++id));
    const auto statistics = list.GetPageStatistics(3);
    EXPECT_EQ(statistics.globalCount, 1);
    EXPECT_EQ(statistics.largestPageCount, 3);
    // Pages 2 and 3 both have three buffers, and the lower page wins the tie.
    EXPECT_EQ(statistics.firstLargestPage, 2);
    EXPECT_EQ(list.NextFreeId(), 10);

    // Removing the page deletes the buffers 4 to 6 and moves 7 to 9 from page 3 to page 2. The
    // count on page 2 is thus 3 before and after, which is why the lookup of id 4 is needed to
    // show that the old ones are gone.
    list.RemovePage(2);
    EXPECT_EQ(list.CountOnPage(0), 1);
    EXPECT_EQ(list.CountOnPage(2), 3) << "page 3's buffers moved down";
    EXPECT_EQ(list.CountOnPage(3), 0);
    EXPECT_EQ(list.FindById(4), nullptr);
    // The ids of deleted buffers above the highest left are given again.
    list.RemovePage(2);
    // Buffers 7 to 9 have now gone too. The highest id left is 3, so the next one is 4.
    EXPECT_EQ(list.NextFreeId(), 4);
    // The new page takes the place of page 1, whose two buffers move to page 2. Global buffers
    // belong to no page and stay at 0.
    list.InsertPage(1);
    EXPECT_EQ(list.CountOnPage(2), 2);
    EXPECT_EQ(list.CountOnPage(0), 1);
    list.DeleteAll();
}

TEST_F(TrendBuffers, CopyKeepsTheOwnPositionAndTakesTheRest) {
    CTrendBufferData source;
    source.SetName("Oven");
    source.SetId(12);
    source.GetTouchRecord().column = 9;
    source.SetVariableName(offsetof(sTRENDBUFREC, stopName), "Halt");
    CTrendBufferData copy;
    copy.GetTouchRecord().column = 3;
    // The column is the receiver's own and stays 3, while the id and the texts come from the
    // source. The stop name must not be the same stored text in both records, or the two buffers
    // would depend on one block.
    copy.CopyFromRecord(source.GetBufferRecord());
    EXPECT_EQ(copy.GetName(), "Oven");
    EXPECT_EQ(copy.GetId(), 12);
    EXPECT_EQ(Value(copy.GetTouchRecord().column), 3);
    EXPECT_NE(copy.GetBufferRecord().stopName, source.GetBufferRecord().stopName) << "texts are duplicated";
}

TEST_F(TrendBuffers, ArchiveKeepsTheDefinition) {
    CTrendBufferData buffer;
    buffer.SetName("Line 1");
    buffer.SetId(7);
    buffer.SetPage(2);
    buffer.SetScaling(3, 4, -5);
    buffer.SetVariableName(offsetof(sTRENDBUFREC, eventName), "Go");
    buffer.GetBufferRecord().startHours = 6;
    const std::vector<BYTE> bytes = SerializeToBytes(buffer);

    CTrendBufferData reloaded;
    SerializeFromBytes(reloaded, bytes);
    const sTRENDBUFREC& record = reloaded.GetBufferRecord();
    EXPECT_EQ(reloaded.GetName(), "Line 1");
    EXPECT_EQ(reloaded.GetId(), 7);
    EXPECT_EQ(reloaded.GetPage(), 2);
    EXPECT_EQ(Value(record.a1), 3);
    EXPECT_EQ(Value(record.a2), 4);
    EXPECT_EQ(Value(record.b), -5);
    EXPECT_EQ(record.startHours, 6);
    // Writing the reloaded buffer again covers the fields not compared one by one above, as a
    // value lost on the way would change the bytes.
    EXPECT_EQ(SerializeToBytes(reloaded), bytes);

    // A cut archive is an archive error; nothing read is leaked.
    for (std::size_t keep : {std::size_t{10}, bytes.size() / 2, bytes.size() - 3}) {
        CTrendBufferData damaged;
        EXPECT_TRUE(ReadFails(damaged, {bytes.begin(), bytes.begin() + static_cast<long>(keep)})) << keep;
    }
}

TEST_F(TrendBuffers, GlobalAndPageBuffersSurviveTheImage) {
    CInternalVarList variables;
    sPROJECT project{};
    CTouchFolderData folder;
    // The folder goes first, because the buffer stores write into the project extension that it
    // sets up.
    ASSERT_TRUE(folder.StoreToImage(project, PROJECTEXT_LAYOUT_OBJECT_LISTS, nullptr, variables));
    CTrendBufferVector list;
    list.Append(BufferOn(0, 1));
    list.Append(BufferOn(2, 2));
    list.Append(BufferOn(2, 3));
    list.Append(BufferOn(0, 4));
    list.Buffers()[1]->SetName("Pressure");
    ASSERT_TRUE(list.StoreToImageV4(project));
    ASSERT_TRUE(list.StorePageBuffers(project));
    // Indexes count from 1 separately for the global buffers and for each page. The fourth buffer
    // is the second global one and gets 0x8000 | 2, and the third is the second on page 2 and gets
    // 2.
    EXPECT_EQ(Value(list.Buffers()[3]->GetBufferRecord().imageIndex), 0x8002);
    EXPECT_EQ(Value(list.Buffers()[2]->GetBufferRecord().imageIndex), 2);

    CTrendBufferVector reloaded;
    reloaded.LoadFromProject(project);
    ASSERT_EQ(reloaded.Buffers().size(), 4u);
    EXPECT_EQ(reloaded.CountOnPage(0), 2);
    EXPECT_EQ(reloaded.CountOnPage(2), 2);
    ASSERT_NE(reloaded.FindById(2), nullptr);
    EXPECT_EQ(reloaded.FindById(2)->GetName(), "Pressure");

    // Without global buffers the table goes.
    list.RemovePage(0);
    list.DeleteAll();
    ASSERT_TRUE(list.StoreToImageV4(project));
    EXPECT_EQ(Value(win32::resolveAs<sPROJECTEXT>(project.extension)->trendBuffers), 0u);
    reloaded.DeleteAll();
    CTouchFolderData::FreeImageFolder(project);
}

TEST_F(TrendBuffers, ReleasingTheObjectListsReleasesTheGlobalTable) {
    sPROJECT project{};
    std::vector<model::PageObjects> none;
    ASSERT_TRUE(model::StoreObjectLists(project, none));
    CTrendBufferVector list;
    list.Append(BufferOn(0, 1));
    list.Buffers()[0]->SetName("Kept");
    ASSERT_TRUE(list.StoreToImageV4(project));
    // Both handles are read before the release, since the extension that leads to them may be gone
    // afterwards. The check that the record block resolves comes first as well; without it the
    // empty results below would prove nothing.
    const VADDR table = win32::resolveAs<sPROJECTEXT>(project.extension)->trendBuffers;
    const VADDR record = win32::resolveAs<sTRENDBUFTABLE>(table)->records;
    ASSERT_FALSE(win32::resolve(record, 4).empty());
    model::FreeObjectLists(project);
    EXPECT_TRUE(win32::resolve(table, 1).empty());
    EXPECT_TRUE(win32::resolve(record, 1).empty());
    list.DeleteAll();
}

TEST_F(TrendBuffers, OlderFolderGetsNoCountWithoutItsArray) {
    CInternalVarList variables;
    sPROJECT project{};
    // Layout 2 stands for the older folder here. The list does hold a global buffer, yet the table
    // must show a count of 0 beside its empty record handle, so that a reader never counts records
    // that are not there.
    ASSERT_TRUE(CTouchFolderData().StoreToImage(project, 2, nullptr, variables));
    CTrendBufferVector list;
    list.Append(BufferOn(0, 1));
    ASSERT_TRUE(list.StoreToImage(project));
    const auto* table =
        win32::resolveAs<sTRENDBUFTABLE>(win32::resolveAs<sPROJECTEXT>(project.extension)->trendBuffers);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Value(table->count), 0);
    EXPECT_EQ(Value(table->records), 0u);
    list.DeleteAll();
    CTouchFolderData::FreeImageFolder(project);
}

TEST_F(TrendBuffers, MemoryNeedsFollowTheSampledValue) {
    CTrendBufferVector list;
    list.Append(BufferOn(0, 1));
    // With this flag cleared the sampled value is a panel variable, and a sample takes 4 bytes.
    // The buffer's memory use is the product, 100 * 4 = 400.
    list.Buffers()[0]->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
    list.Buffers()[0]->SetSamples(100);
    const auto needs = list.GetMemoryNeeds();
    ASSERT_EQ(needs.size(), 1u);
    EXPECT_EQ(needs[0].samples, 100u);
    EXPECT_EQ(needs[0].sampleSize, 4u);
    EXPECT_EQ(list.Buffers()[0]->GetMemoryUse(), 400u);
    list.DeleteAll();
}

}  // namespace

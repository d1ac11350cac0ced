// Transfer jobs written into the image's job table and read back from it,
// and tables damaged in the ways a file can damage them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "model/TransferPlcData.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

CPlc2PlcDest End(BYTE seed, WORD codes) {
    CPlc2PlcDest end;
    end.conversionCount = codes;
    for (WORD i = 0; i < codes; ++i) end.conversions[i] = static_cast<BYTE>(seed + i);
    for (std::size_t i = 0; i < end.address.size(); ++i) end.address[i] = static_cast<BYTE>(seed * 3 + i);
    return end;
}

CPlc2PlcJob* Job(BYTE seed, int cycleTime, int mode) {
    auto* job = new CPlc2PlcJob();
    job->transferSize = static_cast<WORD>(2 * seed);
    job->cyclic = cycleTime ? 1 : 0;
    job->cycleTime = cycleTime;
    job->transferMode = mode;
    job->source = End(seed, 2);
    job->destinations[0] = End(static_cast<BYTE>(seed + 40), 1);
    return job;
}

void Fill(CTransferPlcData& jobs) {
    jobs.InsertJob(Job(1, 0x85, kTransferModeStandard), 0);
    jobs.InsertJob(Job(7, 0, kTransferModeCompatible), 1);
    jobs.InsertJob(Job(30, 0x12, kTransferModeStandard), 2);
}

void ExpectSameJobs(const CTransferPlcData& back, const CTransferPlcData& jobs) {
    ASSERT_EQ(back.GetJobCount(), jobs.GetJobCount());
    for (int i = 1; i <= jobs.GetJobCount(); ++i) {
        SCOPED_TRACE(i);
        const CPlc2PlcJob& a = *back.GetJob(i);
        const CPlc2PlcJob& b = *jobs.GetJob(i);
        EXPECT_EQ(a.number, i);
        EXPECT_EQ(a.transferSize, b.transferSize);
        EXPECT_EQ(a.cyclic, b.cyclic);
        EXPECT_EQ(a.cycleTime, b.cycleTime);
        EXPECT_EQ(a.transferMode, b.transferMode);
        EXPECT_EQ(a.source, b.source);
        EXPECT_EQ(a.destinations, b.destinations);
    }
}

WORD Word(const sPROJECT& project, std::size_t at) { return projectrecord::projectWord(project, at); }
VADDR Table(const sPROJECT& project) { return projectrecord::projectDword(project, projectrecord::kJobs); }

sTFRJOB* Record(const sPROJECT& project, std::size_t index) {
    return win32::resolveAs<sTFRJOB>(Table(project) + static_cast<VADDR>(index * sizeof(sTFRJOB)));
}

class TransferPlcDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        CTransferPlcData::FreeImageTable(project);
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
    }
    std::size_t blocksBefore = win32::liveBlockCount();
    sPROJECT project{};
};

TEST_F(TransferPlcDataTest, JobsComeBackFromTheImageWithTheirEndsAndModes) {
    CTransferPlcData jobs;
    Fill(jobs);
    ASSERT_TRUE(jobs.StoreIntoProject(project));

    ASSERT_EQ(Word(project, projectrecord::kJobCount), 3);
    ASSERT_EQ(win32::resolve(Table(project)).size(), 3 * sizeof(sTFRJOB));
    const sTFRJOB* first = Record(project, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cycleTime, 0x85);
    EXPECT_EQ(first->size, 2);
    EXPECT_EQ(first->destinationCount, 1);
    EXPECT_EQ(first->mode, kTransferModeStandard);
    EXPECT_EQ(0, std::memcmp(first->address, jobs.GetJob(1)->source.address.data(), TFR_ADDRESS_SIZE));
    const auto* destination = win32::resolveAs<sTFRDEST>(first->destinations);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->size, 2);
    EXPECT_EQ(destination->one, 1);
    EXPECT_EQ(0, std::memcmp(destination->address, jobs.GetJob(1)->destinations[0].address.data(), TFR_ADDRESS_SIZE));
    EXPECT_EQ(Record(project, 1)->cycleTime, 0);  // on request

    CTransferPlcData back;
    back.LoadFromImage(project);
    ExpectSameJobs(back, jobs);
    EXPECT_EQ(back.GetTransferMode(), kTransferModeStandard);  // the last job's

    // A second store replaces the table (the teardown finds nothing left
    // over), and what it writes reads back the same.
    ASSERT_TRUE(back.StoreIntoProject(project));
    CTransferPlcData again;
    again.LoadFromImage(project);
    ExpectSameJobs(again, jobs);
}

TEST_F(TransferPlcDataTest, AnEmptyListLeavesNoTable) {
    CTransferPlcData jobs;
    Fill(jobs);
    ASSERT_TRUE(jobs.StoreIntoProject(project));
    jobs.DeleteAll();
    ASSERT_TRUE(jobs.StoreIntoProject(project));
    EXPECT_EQ(Word(project, projectrecord::kJobCount), 0);
    EXPECT_EQ(Table(project), 0u);
    CTransferPlcData back;
    back.LoadFromImage(project);
    EXPECT_EQ(back.GetJobCount(), 0);
}

struct DamageCase {
    std::string name;
    std::function<void(sPROJECT&)> damage;
    int jobs;                      // jobs read
    std::vector<int> destinations; // destinations of each job read
};

TEST_F(TransferPlcDataTest, ADamagedTableLoadsWhatLiesInsideItsBlocks) {
    const std::vector<DamageCase> cases = {
        {"count past the job block",
         [](sPROJECT& p) { projectrecord::writeField<WORD>(&p, projectrecord::kJobCount, 9); }, 3, {1, 1, 1}},
        {"table handle naming no block",
         [](sPROJECT& p) { projectrecord::writeField<DWORD>(&p, projectrecord::kJobs, 0x7FFFFFF0u); }, 0, {}},
        {"destination count past its block",
         [](sPROJECT& p) { Record(p, 1)->destinationCount = 3; }, 3, {1, 1, 1}},
        {"destination block shorter than a record",
         [](sPROJECT& p) {
             GlobalFree(Record(p, 0)->destinations);
             Record(p, 0)->destinations = GlobalAlloc(GHND, 100);
         },
         3, {0, 1, 1}},
        {"destination handle naming no block",
         [](sPROJECT& p) {
             GlobalFree(Record(p, 2)->destinations);
             Record(p, 2)->destinations = 0;
         },
         3, {1, 1, 0}},
    };
    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTransferPlcData jobs;
        Fill(jobs);
        ASSERT_TRUE(jobs.StoreIntoProject(project));
        const WORD count = Word(project, projectrecord::kJobCount);
        const VADDR table = Table(project);
        test.damage(project);
        CTransferPlcData back;
        back.LoadFromImage(project);
        // The table as stored again, so that its blocks are released.
        projectrecord::writeField<WORD>(&project, projectrecord::kJobCount, count);
        projectrecord::writeField<DWORD>(&project, projectrecord::kJobs, table);
        ASSERT_EQ(back.GetJobCount(), test.jobs);
        for (int i = 0; i < test.jobs; ++i)
            EXPECT_EQ(static_cast<int>(back.GetJob(i + 1)->destinations.size()), test.destinations[i]);
        CTransferPlcData::FreeImageTable(project);
    }
}

// A stored destination count above one is set back to one in the image; a
// conversion count past the code list keeps only the codes there are; a mode
// of 0 reads as the compatibility mode.
TEST_F(TransferPlcDataTest, StoredValuesOutsideTheirRangeAreHeldToIt) {
    CTransferPlcData jobs;
    Fill(jobs);
    ASSERT_TRUE(jobs.StoreIntoProject(project));
    Record(project, 0)->destinationCount = 3;
    Record(project, 0)->conversionCount = 1000;
    Record(project, 2)->mode = 0xFC;
    CTransferPlcData back;
    back.LoadFromImage(project);
    ASSERT_EQ(back.GetJobCount(), 3);
    EXPECT_EQ(Record(project, 0)->destinationCount, 1);
    EXPECT_EQ(back.GetJob(1)->destinations.size(), 1u);
    EXPECT_EQ(back.GetJob(1)->source.conversionCount, TFR_CONVERSION_CODES);
    EXPECT_EQ(back.GetJob(3)->transferMode, kTransferModeCompatible);
    EXPECT_EQ(back.GetTransferMode(), kTransferModeCompatible);
}

}  // namespace

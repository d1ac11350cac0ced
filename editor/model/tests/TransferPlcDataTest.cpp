// Transfer jobs written into the image's job table and read back from it,
// and tables damaged in the ways a file can damage them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "model/project/TransferPlcData.h"
#include "modelservices/TransferJobHost.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

// The seed fixes every byte, so ends from different seeds can be told apart in the image. End(1,
// 2) gets the codes 1 and 2 and an address that starts 3, 4, 5; sums past 255 wrap in the cast to
// BYTE. The codes are written straight into conversions, so codes must not exceed
// TFR_CONVERSION_CODES.
CPlc2PlcDest End(BYTE seed, WORD codes) {
    CPlc2PlcDest end;
    end.conversionCount = codes;
    for (WORD i = 0; i < codes; ++i) end.conversions[i] = static_cast<BYTE>(seed + i);
    for (std::size_t i = 0; i < end.address.size(); ++i) end.address[i] = static_cast<BYTE>(seed * 3 + i);
    return end;
}

// Source and destination differ by 40 in their seed, so a mix-up of the two ends shows up: seed 1
// gives addresses starting with 3 and 123. A cycle time of 0 also makes the job an on-request one.
// The assignment to destinations[0] relies on a new job already having one destination. The tests
// pass the result to InsertJob and do not delete it themselves.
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

// InsertJob counts positions from 0 while GetJob counts from 1, so the job put at 0 is read as
// GetJob(1). The middle job differs from its neighbours in both cycle and mode, which shows a load
// that carries values over from one record to the next.
void Fill(CTransferPlcData& jobs) {
    jobs.InsertJob(Job(1, 0x85, kTransferModeStandard), 0);
    jobs.InsertJob(Job(7, 0, kTransferModeCompatible), 1);
    jobs.InsertJob(Job(30, 0x12, kTransferModeStandard), 2);
}

// The number is held against the position and not against the other list, so a load that fails to
// number its jobs is noticed. A failed count check leaves only this helper, before the loop could
// ask for a job that is not there; the calling test goes on.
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

// The records lie one after another in a single block, so a record is reached by adding its byte
// offset to the table handle before resolving it. The table is looked up afresh on each call,
// which keeps the result right after another store; a pointer kept from before that store must not
// be used.
sTFRJOB* Record(const sPROJECT& project, std::size_t index) {
    return win32::resolveAs<sTFRJOB>(Table(project) + static_cast<VADDR>(index * sizeof(sTFRJOB)));
}

class TransferPlcDataTest : public ::testing::Test {
protected:
    // The lists are locals of the test bodies and are gone by now, so the image table is the last
    // thing to release. Freeing it must come before the count: a block still alive after that was
    // lost by a store, a load or a damage case.
    void TearDown() override {
        CTransferPlcData::FreeImageTable(project);
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
    }
    // Taken while the fixture is built, before the test body can allocate anything, so it is the
    // level that TearDown has to find again.
    std::size_t blocksBefore = win32::liveBlockCount();
    sPROJECT project{};
};

TEST_F(TransferPlcDataTest, JobsComeBackFromTheImageWithTheirEndsAndModes) {
    CTransferPlcData jobs;
    Fill(jobs);
    ASSERT_TRUE(jobs.StoreIntoProject(project));

    ASSERT_EQ(Word(project, projectrecord::kJobCount), 3);
    // The block holds exactly the three records with nothing spare. The damage cases build on
    // this, because the block's size is what bounds a count that is too large.
    ASSERT_EQ(win32::resolve(Table(project)).size(), 3 * sizeof(sTFRJOB));
    const sTFRJOB* first = Record(project, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cycleTime, 0x85);
    // Seed 1 gives a transfer size of 2 * 1 = 2. The same size is expected again in the
    // destination's own record below.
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

// The table is stored filled first, so that the second store has something to release. Count and
// handle must both become 0; blocks left behind by the first store would show in TearDown, which
// could no longer reach them through the handle.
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

// One way to spoil a stored table and what a load must still get out of it. The damage runs on the
// image after a good store, and destinations has one entry for each job that is read, so its
// length equals jobs.
struct DamageCase {
    std::string name;
    std::function<void(sPROJECT&)> damage;
    int jobs;                      // jobs read
    std::vector<int> destinations; // destinations of each job read
};

TEST_F(TransferPlcDataTest, ADamagedTableLoadsWhatLiesInsideItsBlocks) {
    // The expected numbers follow from the block sizes. A count of 9 over a block of three records
    // gives three jobs, and a destination count of 3 over a block of one gives one destination. A
    // bad destination block costs a job its destinations but not its place in the list, whereas a
    // bad table handle leaves no jobs at all.
    const std::vector<DamageCase> cases = {
        {"count past the job block",
         [](sPROJECT& p) { projectrecord::writeField<WORD>(&p, projectrecord::kJobCount, 9); }, 3, {1, 1, 1}},
        {"table handle naming no block",
         [](sPROJECT& p) { projectrecord::writeField<DWORD>(&p, projectrecord::kJobs, 0x7FFFFFF0u); }, 0, {}},
        {"destination count past its block",
         [](sPROJECT& p) { Record(p, 1)->destinationCount = 3; }, 3, {1, 1, 1}},
        {"destination block shorter than a record",
         [](sPROJECT& p) {
             // The old block has to be freed before its handle is overwritten, since nothing else
             // in the image refers to it and TearDown would count it as left over. The short block
             // put in its place is released later through the same field.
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
        // Two of the cases overwrite these fields, and the release needs the true values to reach
        // the table and the destination blocks of all three jobs.
        const WORD count = Word(project, projectrecord::kJobCount);
        const VADDR table = Table(project);
        test.damage(project);
        CTransferPlcData back;
        back.LoadFromImage(project);
        // The table as stored again, so that its blocks are released.
        projectrecord::writeField<WORD>(&project, projectrecord::kJobCount, count);
        projectrecord::writeField<DWORD>(&project, projectrecord::kJobs, table);
        // The image is already restored at this point, so if this check ends the test early,
        // TearDown can still release the table.
        ASSERT_EQ(back.GetJobCount(), test.jobs);
        for (int i = 0; i < test.jobs; ++i)
            EXPECT_EQ(static_cast<int>(back.GetJob(i + 1)->destinations.size()), test.destinations[i]);
        // Each case starts from an image without a table, so damage from one round cannot reach
        // the next.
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
    // The three values are spoiled directly in the image, on jobs 1 and 3, and job 2 stays as
    // stored. 0xFC has its two lowest bits clear and is expected to read as the compatible mode.
    Record(project, 0)->destinationCount = 3;
    Record(project, 0)->conversionCount = 1000;
    Record(project, 2)->mode = 0xFC;
    CTransferPlcData back;
    back.LoadFromImage(project);
    ASSERT_EQ(back.GetJobCount(), 3);
    // This reads the image and not the loaded list: the load itself writes the corrected count of
    // 1 back into the record.
    EXPECT_EQ(Record(project, 0)->destinationCount, 1);
    EXPECT_EQ(back.GetJob(1)->destinations.size(), 1u);
    EXPECT_EQ(back.GetJob(1)->source.conversionCount, TFR_CONVERSION_CODES);
    EXPECT_EQ(back.GetJob(3)->transferMode, kTransferModeCompatible);
    // The list takes its mode from the last job read, so the changed mode of job 3 decides here
    // although job 1 is a standard one.
    EXPECT_EQ(back.GetTransferMode(), kTransferModeCompatible);
}

}  // namespace

namespace {

using Form = std::array<BYTE, 2>;
// Combined by OR into the first byte of a form to mark an end whose high byte comes first. That
// byte otherwise tells the size, with 2 for a word and 3 for a double word, and the second byte is
// 1 for binary and 2 for BCD. A high-first BCD word is therefore {0x82, 2}.
constexpr BYTE kHigh = 0x80;
constexpr Form kBit{0, 0};
constexpr Form kText{4, 0};
constexpr Form kWordBcdHigh{2 | kHigh, 2};
constexpr Form kWordBinLow{2, 1};
constexpr Form kWordBinHigh{2 | kHigh, 1};
constexpr Form kWordBcdLow{2, 2};
constexpr Form kDwordBcdHigh{3 | kHigh, 2};
constexpr Form kDwordBinHigh{3 | kHigh, 1};
constexpr Form kDwordBinLow{3, 1};

struct ConversionCase {
    const char* name;
    Form source;
    Form destination;
    std::vector<BYTE> sourceCodes;
    std::vector<BYTE> destinationCodes;
};

TEST(TransferConversionsTest, ByteOrderAndBcdCodesForEachPairOfForms) {
    // In these cases 1 and 2 go with a high-first word and double word, 6 and 8 with BCD to binary
    // in those sizes, and 5 and 7 with the way back. The lists are compared in order, so {8, 2} is
    // not the same as {2, 8}. Equal forms need no codes even when both are high first, because the
    // bytes can be copied as they are.
    const std::vector<ConversionCase> cases = {
        {"BCD high first to binary low first", kWordBcdHigh, kWordBinLow, {1}, {6}},
        {"double word BCD to binary, both high first", kDwordBcdHigh, kDwordBinHigh, {2}, {8, 2}},
        {"binary low first to BCD high first", kWordBinLow, {2 | kHigh, 2}, {}, {1, 5}},
        {"binary to BCD, both low first", kWordBinLow, kWordBcdLow, {}, {5}},
        {"double word binary high first to double word BCD low first", kDwordBinHigh, {3, 2}, {2}, {7}},
        {"same form, both high first", kWordBinHigh, kWordBinHigh, {}, {}},
        {"double word low first to word high first", kDwordBinLow, kWordBinHigh, {}, {1}},
        {"a bit source", kBit, kWordBinHigh, {}, {}},
        {"a bit destination", kWordBcdHigh, kBit, {}, {}},
        {"a text end swaps but converts nothing", kText, kWordBcdHigh, {}, {1}},
    };
    for (const ConversionCase& test : cases) {
        SCOPED_TRACE(test.name);
        const TransferConversions lists = ComputeTransferConversions(test.source, test.destination);
        EXPECT_EQ(lists.source, test.sourceCodes);
        EXPECT_EQ(lists.destination, test.destinationCodes);
    }
}

// The transfer host of a test: an end's form by the first byte of its
// address, its text "A<byte>"; the messages it was asked to show.
class FormsByAddress : public model::TransferJobHost {
public:
    // The host registers itself for as long as it lives and leaves none behind, so no later test
    // reaches a destroyed object. It does not restore an earlier host, so two of them must not
    // overlap. The tests declare it before the job list, which is therefore destroyed first.
    FormsByAddress() { model::SetCurrentTransferJobHost(this); }
    ~FormsByAddress() override { model::SetCurrentTransferJobHost(nullptr); }

    std::optional<model::TransferDataForms> DataForms(const uPLCADR& source, const uPLCADR& destination,
                                                      int mode) override {
        // Noted before the lookup, so a request counts even when no form is found for one of its
        // ends.
        modes.push_back(mode);
        const auto a = forms.find(reinterpret_cast<const BYTE*>(&source)[0]);
        const auto b = forms.find(reinterpret_cast<const BYTE*>(&destination)[0]);
        if (a == forms.end() || b == forms.end()) return std::nullopt;
        return model::TransferDataForms{a->second, b->second};
    }
    std::string AddressText(const uPLCADR& address) override {
        return "A" + std::to_string(reinterpret_cast<const BYTE*>(&address)[0]);
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::map<BYTE, Form> forms;
    std::vector<int> modes;
    std::vector<std::string> messages;
};

TEST_F(TransferPlcDataTest, TheStoreBuildsEveryJobsConversionsFromItsPlugins) {
    FormsByAddress host;
    CTransferPlcData jobs;
    Fill(jobs);  // sources begin with 3, 21, 90; destinations with 123, 141, 210
    // Job 1 goes from a high-first BCD word to a low-first binary word, which gives the codes {1}
    // and {6}. Job 2 goes from a BCD to a binary double word, both high first, which gives {2} and
    // {8, 2}. Job 3 has a bit source and gets none.
    host.forms = {{3, kWordBcdHigh}, {123, kWordBinLow}, {21, kDwordBcdHigh}, {141, kDwordBinHigh}, {90, kBit},
                  {210, kWordBinLow}};
    ASSERT_TRUE(jobs.StoreIntoProject(project));
    EXPECT_EQ(host.modes, (std::vector<int>{kTransferModeStandard, kTransferModeCompatible, kTransferModeStandard}));

    const sTFRJOB* first = Record(project, 0);
    ASSERT_NE(first, nullptr);
    // Fill gave this source the codes 1 and 2, so the first code alone would look right even if
    // nothing had been computed. The count of 1 and the cleared second entry prove that the list
    // was built anew.
    EXPECT_EQ(first->conversionCount, 1);
    EXPECT_EQ(first->conversions[0], 1);
    EXPECT_EQ(first->conversions[1], 0);  // the earlier codes are gone
    const auto* destination = win32::resolveAs<sTFRDEST>(first->destinations);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->conversionCount, 1);
    EXPECT_EQ(destination->conversions[0], 6);
    const auto* second = win32::resolveAs<sTFRDEST>(Record(project, 1)->destinations);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->conversionCount, 2);
    EXPECT_EQ(second->conversions[0], 8);
    EXPECT_EQ(second->conversions[1], 2);
    // A bit end and an end whose plug-in gives no form convert nothing.
    EXPECT_EQ(Record(project, 2)->conversionCount, 0);
    // Without a form for 123 the host answers job 1 with no forms at all. The next store must then
    // drop the codes of the previous one, both in the image and in the job held by the list.
    host.forms.erase(123);
    ASSERT_TRUE(jobs.StoreIntoProject(project));
    EXPECT_EQ(Record(project, 0)->conversionCount, 0);
    EXPECT_EQ(jobs.GetJob(1)->destinations[0].conversionCount, 0);
}

CPlc2PlcJob* Cyclic(BYTE seed, bool cyclic) { return Job(seed, cyclic ? 0x85 : 0, kTransferModeStandard); }

// The vectors are indexed from 0, so entry 0 belongs to job 1. After the check, jobs beyond the
// limit are expected to have lost their cycle, counted from the start of the list.
struct CyclicCase {
    const char* name;
    std::vector<bool> cyclic;    // jobs 1 to 4
    int limit;
    std::vector<bool> after;
    bool messageShown;
};

TEST(TransferPanelModelTest, CyclicJobsAboveThePanelsLimitGoOnRequest) {
    const std::vector<CyclicCase> cases = {
        {"jobs 1 and 4 cyclic", {true, false, false, true}, 1, {true, false, false, false}, true},
        // The first cyclic jobs of the list keep their cycle: a limit of one
        // always leaves one cyclic job.
        {"jobs 2 and 3 cyclic", {false, true, true, false}, 1, {false, true, false, false}, true},
        {"only job 1 cyclic", {true, false, false, false}, 1, {true, false, false, false}, false},
        {"a limit of 0", {true, true, false, false}, 0, {false, false, false, false}, true},
    };
    for (const CyclicCase& test : cases) {
        SCOPED_TRACE(test.name);
        FormsByAddress host;
        CTransferPlcData jobs;
        for (std::size_t i = 0; i < test.cyclic.size(); ++i)
            jobs.InsertJob(Cyclic(static_cast<BYTE>(i + 1), test.cyclic[i]), static_cast<int>(i));
        // The check returns true only when no job had to be changed. The message comes once for
        // the whole list: with a limit of 0 two jobs are changed and still one message is
        // expected.
        EXPECT_EQ(jobs.CheckPanelModel(test.limit), !test.messageShown);
        ASSERT_EQ(host.messages.size(), test.messageShown ? 1u : 0u);
        if (test.messageShown) {
            EXPECT_NE(host.messages[0].find("Excess 'Cyclic' data transfer job mode"), std::string::npos);
        }
        for (std::size_t i = 0; i < test.after.size(); ++i) {
            const CPlc2PlcJob& job = *jobs.GetJob(static_cast<int>(i) + 1);
            EXPECT_EQ(job.cyclic, test.after[i] ? 1 : 0) << "job " << i + 1;
            // Clearing the flag is not enough, since the cycle time of 0x85 has to go with it.
            // Jobs that were on request from the start pass this as well.
            if (!test.after[i]) {
                EXPECT_EQ(job.cycleTime, 0) << "job " << i + 1;
            }
        }
        // Changing the mode must not drop a job or count it twice, so the two counts still add up
        // to the four jobs put in.
        EXPECT_EQ(jobs.CountCyclic() + jobs.CountOnRequest(), 4);
    }
}

TEST(TransferJobLabelTest, LabelsFollowThePositionAndTheMode) {
    FormsByAddress host;
    CTransferPlcData jobs;
    // The addresses come from the seeds: 1 gives 1 * 3 = 3 for the source and 41 * 3 = 123 for the
    // destination, and 2 gives 6 and 126.
    jobs.InsertJob(Cyclic(1, true), 0);
    jobs.InsertJob(Cyclic(2, false), 1);
    EXPECT_EQ(std::string(jobs.GetJob(1)->GetLabel().GetString()), "1 : A3->A123( Cyclic )");
    EXPECT_EQ(std::string(jobs.GetJob(2)->GetLabel().GetString()), "2 : A6->A126( Request )");
    // A job taken in before the others numbers them again; a job removed
    // numbers the rest again.
    jobs.InsertJob(Cyclic(3, false), 0);
    // Inserting at position 0 moves the two earlier jobs to 2 and 3. Removing the new one moves
    // them back, so the label of the request job starts with 2 again.
    EXPECT_EQ(jobs.GetJob(2)->number, 2);
    EXPECT_EQ(jobs.GetJob(3)->number, 3);
    CPlc2PlcJob* first = jobs.GetJob(1);
    EXPECT_EQ(first->number, 1);
    ASSERT_TRUE(jobs.RemoveJob(first));
    EXPECT_EQ(jobs.GetJob(1)->number, 1);
    EXPECT_EQ(std::string(jobs.GetJob(2)->GetLabel().GetString()), "2 : A6->A126( Request )");
    EXPECT_EQ(jobs.CountCyclic(), 1);
    EXPECT_EQ(jobs.CountOnRequest(), 1);
}

}  // namespace

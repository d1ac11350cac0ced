/*
 * Checks how CProject turns the raw bytes of a project image into the texts and counts reported
 * for jobs, reserved areas and controllers. The fixture tests write fields into a BareProject, put
 * larger records in extra blocks whose address goes into a pointer field, attach the image and
 * then query the project. Indexes, counts and pointers that lead outside the data must give empty,
 * "N.A.", null or false answers. The last test puts similar questions to a project that was never
 * attached.
 */
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

// No plug-in is installed for these projects: the missing-driver message is answered quietly.
class QuietProject : public ::testing::Test {
protected:
    // The presenter is process-wide state, so the previous one is kept here and put back by the
    // destructor; otherwise later tests would inherit the silent IDOK answer.
    QuietProject() {
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    }
    ~QuietProject() override { win32::setMessageBoxPresenter(saved_); }

    void attach() { project_.setProjectHandle(image_.get()); }

    win32::MessageBoxPresenter saved_;
    // Declared before project_, so it is destroyed after it: the project holds a pointer into this
    // image.
    rptest::BareProject image_;
    CProject project_;
};

TEST(ExecutionModeTest, CyclesAndRequests) {
    const struct {
        WORD mode;
        const char* expected;
    } cases[] = {{0, "On request"}, {0x0085, "Cyclic 5 s"}, {0x0185, "Cyclic 261 s"}, {25, "Cyclic 250 ms"}};
    // Bit 0x80 selects seconds and the other bits form the number: 0x0185 without 0x80 is 0x0105,
    // so 261 s. Without that bit the unit is 10 ms, so 25 gives 250 ms. Zero means no cycle at
    // all.
    for (const auto& c : cases) EXPECT_STREQ(CProject::ExecutionModeText(c.mode), c.expected) << c.mode;
}

TEST_F(QuietProject, JobsAreReadWithinTheirCount) {
    // Two records back to back; job n starts at n * kJobRecordSize.
    const VADDR jobs = image_.block(2 * kJobRecordSize);
    BYTE* records = image_.bytes(jobs);
    writeField<WORD>(records, kJobMode, 0x0085);
    writeField<WORD>(records, kJobByteCount, 20);
    writeField<WORD>(records + kJobRecordSize, kJobMode, 25);
    image_.setWord(kJobCount, 2);
    image_.setDword(kJobs, jobs);
    attach();

    EXPECT_EQ(project_.TJOBGetJobs(), 2);
    // The record holds bytes and the getter reports words, so 20 becomes 10.
    EXPECT_EQ(project_.TJOBGetNumWords(0), 10);
    EXPECT_STREQ(project_.TJOBGetExecutionMode(0), "Cyclic 5 s");
    EXPECT_STREQ(project_.TJOBGetExecutionMode(1), "Cyclic 250 ms");
    EXPECT_STREQ(project_.TJOBSourceReference(1), "00, 00, 00, 00, 00");
    // 2 is the first index past the count, -1 lies below the range and 1000 is far beyond it.
    for (int job : {2, -1, 1000}) {
        EXPECT_EQ(project_.TJOBGetNumWords(job), 0) << job;
        EXPECT_STREQ(project_.TJOBGetExecutionMode(job), "") << job;
        EXPECT_STREQ(project_.TJOBSourceReference(job), "") << job;
        EXPECT_STREQ(project_.TJOBDestinationReference(job), "") << job;
    }
    // A count larger than the block: the records past the block read as empty.
    image_.setWord(kJobCount, 5);
    EXPECT_STREQ(project_.TJOBGetExecutionMode(3), "");
    // No destination record.
    EXPECT_STREQ(project_.TJOBDestinationReference(0), "");
}

TEST_F(QuietProject, ReservedAreasKeepNotApplicableRows) {
    // Sizes are stored in bytes with one bit per key or LED: 2 bytes give 16 keys, and the 3
    // written below gives 24 LEDs. The cycle byte uses the same coding as a job's mode, so 0x85 is
    // 5 s.
    image_.setByte(kKeysAreaSize, 2);
    image_.setByte(kArea1Cycle, 0x85);
    image_.setWord(kAreaDisable[3], 1);
    image_.setByte(kPlcAreaLeds, 3);
    image_.setByte(kPlcAreaPageRequest, 1);
    attach();

    const CProject::RDASectionData keys = project_.RDAGetReservedArea(RDA_KEYS);
    EXPECT_STREQ(keys.name, "Keys area");
    EXPECT_STREQ(keys.status, "Enabled");
    EXPECT_EQ(keys.rows, 0x01u);
    EXPECT_STREQ(keys.numberOfKeys, "16");
    EXPECT_STREQ(keys.updateCycle, "5 [s]");
    EXPECT_STREQ(keys.node, "");  // no panel network

    const CProject::RDASectionData plc = project_.RDAGetReservedArea(RDA_PLC);
    // rows is a bit mask of the rows that apply to the area; 0x34 is 0x04 + 0x10 + 0x20. A row
    // that applies but is switched off reads "No", as the status word does, while one that does
    // not apply reads "N.A.".
    EXPECT_EQ(plc.rows, 0x34u);
    EXPECT_STREQ(plc.numberOfLeds, "24");
    EXPECT_STREQ(plc.pageRequest, "Yes");
    EXPECT_STREQ(plc.statusWord, "No");
    EXPECT_STREQ(plc.time, "N.A.");

    const CProject::RDASectionData alarms = project_.RDAGetReservedArea(RDA_ALARM);
    EXPECT_EQ(alarms.rows, 0u);
    EXPECT_STREQ(alarms.status, "Disabled");
    EXPECT_STREQ(alarms.numberOfKeys, "N.A.");
    EXPECT_STREQ(alarms.readMode, "N.A.");

    // Type numbers without an area of their own, even a negative one, fall back to the mailbox. No
    // mailbox is set up here, so it is named but disabled.
    for (int type : {3, 7, -1}) {
        const CProject::RDASectionData mailbox = project_.RDAGetReservedArea(type);
        EXPECT_STREQ(mailbox.name, "Interlock mailbox") << type;
        EXPECT_EQ(mailbox.rows, 0x40u);
        EXPECT_STREQ(mailbox.status, "Disabled");
        EXPECT_STREQ(mailbox.reference, "N.A.");
        EXPECT_STREQ(mailbox.node, "N.A.");
        EXPECT_STREQ(mailbox.updateCycle, "N.A.");
        EXPECT_STREQ(mailbox.readMode, "N.A.");
    }
}

TEST_F(QuietProject, EnabledMailboxReadsItsRecord) {
    const VADDR mailbox = image_.block(40);
    writeField<WORD>(image_.bytes(mailbox), kMailboxReadMode, 1);
    // Without bit 0x80 the cycle counts in steps of 10 ms: 50 gives 500 ms.
    image_.bytes(mailbox)[kMailboxCycle] = 50;
    image_.setWord(kReservedAreaFlag, 1);
    image_.setDword(kReservedArea, mailbox);
    attach();
    const CProject::RDASectionData area = project_.RDAGetReservedArea(RDA_MAILBOX);
    EXPECT_STREQ(area.status, "Enabled");
    EXPECT_STREQ(area.readMode, "Read in cycles");
    EXPECT_STREQ(area.updateCycle, "500 [ms]");
    EXPECT_STREQ(area.reference, "00, 00, 00, 00, 00");

    // A mailbox pointer that names no block leaves the rows as they were.
    image_.setDword(kReservedArea, 0x7FFFFF00);
    EXPECT_STREQ(project_.RDAGetReservedArea(RDA_MAILBOX).readMode, "N.A.");
}

TEST_F(QuietProject, StandAloneProjectListsItsControllers) {
    image_.setByte(kNetworkMode, 0x96);
    image_.setWord(kOwnNode, 12);
    image_.setWord(kProtocolNumber, 30);
    // The block reaches to the end of the second setup, so the whole setup can be read from it.
    const VADDR second = image_.block(kSecondSetup + kSetupSize);
    image_.bytes(second)[kSecondInUse] = 1;
    writeField<WORD>(image_.bytes(second), kSecondProtocolNumber, 31);
    image_.setDword(kSecondProtocol, second);
    attach();

    EXPECT_STREQ(project_.RIZAVICommunicationPort(), "9600 baud, 8 data bits, parity none, 2 stop bits");
    EXPECT_EQ(project_.RIZAVIGetPanelNodeID(), 12);
    EXPECT_TRUE(project_.isDoubleProtocol());
    // Enumerating comes first and gives the count; the next-descriptor calls then hand out the
    // first protocol, the second, and null at the end.
    ASSERT_EQ(project_.RIZAVIEnumNodes(), 2);
    const CPLCDesc* first = project_.RIZAVIGetNextDescriptor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->protocol, 30u);
    // With no plug-in for protocol 30 the descriptor is still listed, with placeholder texts for
    // its name and versions.
    EXPECT_STREQ(first->name, "Unknown");
    EXPECT_STREQ(first->versions, "Fw Drv Ver Unknown - DLL Ver Unknown");
    EXPECT_EQ(project_.RIZAVIGetNextDescriptor()->protocol, 31u);
    EXPECT_EQ(project_.RIZAVIGetNextDescriptor(), nullptr);
    EXPECT_EQ(project_.RIZAVIGetDescriptor(0), nullptr);

    // A second-protocol pointer naming no block: no second protocol.
    image_.setDword(kSecondProtocol, 0x7FFFFF00);
    EXPECT_FALSE(project_.isDoubleProtocol());
}

// Uses no fixture and never sets a handle, so each getter has to cope with having no image behind
// it.
TEST(JobsWithoutProjectTest, AnswerEmpty) {
    CProject project;
    EXPECT_EQ(project.TJOBGetJobs(), 0);
    EXPECT_STREQ(project.TJOBGetExecutionMode(0), "");
    EXPECT_EQ(project.RIZAVIEnumNodes(), 0);
    EXPECT_EQ(project.RIZAVIGetNextDescriptor(), nullptr);
    EXPECT_FALSE(project.isDoubleProtocol());
    EXPECT_STREQ(project.RDAGetReservedArea(RDA_KEYS).status, "Disabled");
}

}  // namespace

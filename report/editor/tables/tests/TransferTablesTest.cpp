// The transfer job, interlock mailbox and trend buffer tables filled from
// bare project records, the buffers also in two languages.
#include <cstring>
#include <vector>

#include "TablesFixture.h"
#include "reporttables/TransferTables.h"
#include "reporteditor/resource.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// The helpers write raw records into `image_`, and a test then attaches the project and fills a
// table from it. `twoJobs` writes to the bare image itself, while `trendBuffers` takes the record
// to patch, so it serves the bare and the synthetic project alike.
class TransferTables : public TablesTest {
protected:
    void twoJobs() {
        const VADDR jobs = image_.block(2 * kJobRecordSize);
        // Job 1 gets mode 0x0085, which the table prints as "Cyclic 5 s", and 20 bytes, printed as
        // 10 words. Job 2 gets mode 25 and leaves its byte count unwritten.
        writeField<WORD>(image_.bytes(jobs), kJobMode, 0x0085);
        writeField<WORD>(image_.bytes(jobs), kJobByteCount, 20);
        writeField<WORD>(image_.bytes(jobs) + kJobRecordSize, kJobMode, 25);
        image_.setWord(kJobCount, 2);
        image_.setDword(kJobs, jobs);
    }

    // A touch block (version 3, trend support `support`) whose page 0 holds
    // trend buffers named by `names`, written into the project record `root`.
    void trendBuffers(BYTE* root, BYTE support, const std::vector<const char*>& names) {
        const VADDR block = image_.block(66);
        BYTE* b = image_.bytes(block);
        writeField<WORD>(b, 6, 3);
        b[8] = support;
        const VADDR entry = image_.block(10);
        writeField<WORD>(image_.bytes(entry), 4, static_cast<WORD>(names.size()));
        // One spare pointer keeps the block size above zero when `names` is empty, as in the case
        // of a project that defines no buffers.
        const VADDR pointers = image_.block(4 * names.size() + 4);
        writeField<DWORD>(image_.bytes(entry), 6, pointers);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const VADDR record = image_.block(909);
            image_.bytes(record)[0] = 7;
            writeField<DWORD>(image_.bytes(record), 171, static_cast<DWORD>(100 + i));
            const VADDR name = image_.block(std::strlen(names[i]) + 1);
            // The copy leaves out the terminator. The name ends properly because the block is one
            // byte longer and that byte is still zero.
            std::memcpy(image_.bytes(name), names[i], std::strlen(names[i]));
            // The name address fills bytes 167 to 170 and so ends right before the number written
            // at 171. Changing either offset or width would make the two overlap.
            writeField<DWORD>(image_.bytes(record), 289 - 122, name);
            writeField<DWORD>(image_.bytes(pointers), 4 * i, record);
        }
        writeField<WORD>(b, 56, 1);
        writeField<DWORD>(b, 58, entry);
        writeField<DWORD>(root, kObjectFlags, 1);
        writeField<DWORD>(root, kTouchDescriptor, block);
        // A page count that is already there stays, so the synthetic project keeps its own. The
        // bare record starts at zero and needs one page for the touch entry to belong to.
        if (readField<WORD>(root, kPageCount) == 0) writeField<WORD>(root, kPageCount, 1);
    }
    BYTE* bareRoot() { return reinterpret_cast<BYTE*>(image_.get()); }
};

// Each table is filled twice, first from a project without a record and then from a null pointer.
// The count of 2, title plus notice, must hold on the second pass too, so a fill has to replace
// the earlier rows and not append to them.
TEST_F(TransferTables, NotLoadedTablesShowTheNoticeAndCountAsEmpty) {
    CProject unbound;
    CTableDataTransfer jobs;
    CTableInterlockMailbox mailbox;
    CTableNetworkConfiguration buffers;
    // The element types are spelled out because the braces mix pointers to three classes, from
    // which no common type can be deduced.
    for (CRpTable* table : std::initializer_list<CRpTable*>{&jobs, &mailbox, &buffers}) {
        for (CProject* project : {&unbound, static_cast<CProject*>(nullptr)}) {
            table->FillFromProject(project);
            ASSERT_EQ(table->GetRowCount(), 2) << table->m_strTitle.GetString();
            EXPECT_EQ(text(*table, 1, 0), kNotLoadedText);
            EXPECT_TRUE(table->m_bEmpty);
            EXPECT_TRUE(table->CheckEmpty(project));
        }
    }
}

TEST_F(TransferTables, JobsOnANetworkPrintTwoReferenceRows) {
    const struct {
        BYTE network;
        const char* source;
        const char* destination;
    } cases[] = {{1, "References:", "References:"}, {0, "Source address:", "Destination address:"}};
    twoJobs();
    for (const auto& c : cases) {
        // The jobs are written once and stay in the image. Just the network byte changes between
        // the cases, and attaching again binds the project to the changed image.
        image_.setByte(kPanelNetwork, c.network);
        attachBare();
        ASSERT_EQ(project_.IsNetwork(), c.network != 0);
        CTableDataTransfer table;
        table.FillFromProject(&project_);
        // One title row and five rows for each of two jobs make 11. Job 1 starts at row 1 and job
        // 2 at row 6.
        ASSERT_EQ(table.GetRowCount(), 1 + 2 * 5) << c.source;
        for (int job = 0; job < 2; ++job) {
            const int first = 1 + 5 * job;
            EXPECT_EQ(text(table, first, 0), job == 0 ? "Job 01" : "Job 02");
            EXPECT_EQ(table.GetCell(first, 0)->m_style, 1);
            EXPECT_EQ(text(table, first + 1, 0), "Execution mode:");
            EXPECT_EQ(table.GetCell(first + 1, 0)->m_marginLeft, 1000);  // 10 mm
            EXPECT_EQ(text(table, first + 2, 0), "Number of words:");
            EXPECT_EQ(text(table, first + 3, 0), c.source);
            EXPECT_EQ(text(table, first + 4, 0), c.destination);
            // The first four rows of a job are tied to the row below and the last is not, so a
            // page break can fall between two jobs but not inside one.
            for (int row = first; row <= first + 3; ++row) EXPECT_EQ(table.GetKeepWithNext(row), 1) << row;
            EXPECT_EQ(table.GetKeepWithNext(first + 4), 0);
        }
        // Rows 2 and 3 are the mode and word count of job 1. The 20 bytes written by `twoJobs`
        // show as 10 words.
        EXPECT_EQ(text(table, 2, 1), "Cyclic 5 s");
        EXPECT_EQ(text(table, 3, 1), "10");
        EXPECT_FALSE(table.CheckEmpty(&project_));
    }
}

TEST_F(TransferTables, NoJobsSaySoAndCountAsEmpty) {
    attachBare();
    CTableDataTransfer table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Data transfer jobs not defined.");
    EXPECT_TRUE(table.m_bEmpty);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(TransferTables, AnUnusedMailboxPrintsItsStatusOnly) {
    attachBare();
    CTableInterlockMailbox table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(text(table, 1, 0), "Status:");
    EXPECT_EQ(text(table, 1, 1), "Disabled");
    // Style 2 marks the status label here, unlike the job and buffer headings, which carry style
    // 1.
    EXPECT_EQ(table.GetCell(1, 0)->m_style, 2);
    EXPECT_TRUE(table.m_bEmpty);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(TransferTables, AUsedMailboxListsItsSettings) {
    const VADDR mailbox = image_.block(40);
    // The cycle is stored in units of 10 ms, so 50 is printed as "500 [ms]".
    image_.bytes(mailbox)[kMailboxCycle] = 50;
    // The flag and the address are both written before the project is attached. With neither of
    // them set the table stops after its status row, as the test above shows.
    image_.setWord(kReservedAreaFlag, 1);
    image_.setDword(kReservedArea, mailbox);
    attachBare();
    CTableInterlockMailbox table;
    table.FillFromProject(&project_);
    // Status, reference, update cycles and the read mode the reader names.
    ASSERT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(text(table, 1, 1), "Enabled");
    EXPECT_EQ(text(table, 2, 0), "Reference:");
    EXPECT_EQ(text(table, 3, 0), "Update cycles:");
    EXPECT_EQ(text(table, 3, 1), "500 [ms]");
    EXPECT_EQ(text(table, 4, 0), "Read mode:");
    EXPECT_FALSE(table.m_bEmpty);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(TransferTables, AreaFlagsAddTheirRowsInBitOrder) {
    CProject::RDASectionData area;
    // 5 is binary 101, so bits 0 and 2 are set. The number of keys comes first and the status word
    // second, with no row between them for the clear bit 1.
    area.rows = 5;
    area.numberOfKeys = "16";
    area.statusWord = "Yes";
    CTableInterlockMailbox table;
    // The rows are appended to an existing grid, so the test makes the first row itself. Four more
    // follow: two that need no flag and two from the flags, which gives the 5 rows expected below.
    table.CreateGrid(1, 2);
    AppendReservedAreaRows(table, area, 0);
    ASSERT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(text(table, 2, 0), "Update cycles:");
    EXPECT_EQ(text(table, 3, 0), "Number of keys:");
    EXPECT_EQ(text(table, 3, 1), "16");
    EXPECT_EQ(text(table, 4, 0), "Status word:");
    EXPECT_EQ(text(table, 4, 1), "Yes");
}

TEST_F(TransferTables, MissingTrendBuffersSayWhy) {
    // The cases run from the broadest reason to the narrowest. In the second one a buffer named
    // "TB" exists, yet support value 1 must still win over the list; in the third the support is
    // there and the list is empty.
    const struct {
        bool touches;
        BYTE support;
        std::vector<const char*> names;
        const char* text;
    } cases[] = {{false, 0, {}, "The trends are not supported in this project."},
                 {true, 1, {"TB"}, "Trend buffers are not supported in this project."},
                 {true, 2, {}, "There are no trend buffers defined in the project."}};
    for (const auto& c : cases) {
        // The image is shared by the cases, so the flag is cleared before `trendBuffers` may set
        // it again.
        image_.setDword(kObjectFlags, 0);
        if (c.touches) trendBuffers(bareRoot(), c.support, c.names);
        attachBare();
        CTableNetworkConfiguration table;
        table.FillFromProject(&project_);
        ASSERT_EQ(table.GetRowCount(), 2) << c.text;
        EXPECT_EQ(text(table, 1, 0), c.text);
        EXPECT_TRUE(table.m_bEmpty);
        EXPECT_TRUE(table.CheckEmpty(&project_));
    }
}

TEST_F(TransferTables, TwoBuffersInTwoLanguagesNameEachLanguage) {
    // The synthetic record has to exist before `trendBuffers` can write into it. The project is
    // not attached again afterwards, so the table must read the buffers from the record when it is
    // filled.
    sPROJECT* record = attachSynthetic(1, 2);
    ASSERT_EQ(project_.EnumSelectedLanguages(), 2);
    trendBuffers(reinterpret_cast<BYTE*>(record), 2, {"Level", "Flow"});
    CTableNetworkConfiguration table;
    table.FillFromProject(&project_);
    // Title, empty row, count, then per buffer two name rows, seven settings and a blank row.
    ASSERT_EQ(table.GetRowCount(), 3 + 2 * 10);
    EXPECT_EQ(text(table, 1, 0), "");
    EXPECT_EQ(text(table, 2, 0), "Number of trend buffer:");
    EXPECT_EQ(text(table, 2, 1), "2");
    const char* names[] = {"Level", "Flow"};
    for (int buffer = 0; buffer < 2; ++buffer) {
        // Ten rows a buffer put "Level" at rows 3 to 12 and "Flow" at rows 13 to 22.
        const int first = 3 + 10 * buffer;
        for (int k = 0; k < 2; ++k) {
            const std::string suffix = datatable::LanguageSuffix(project_, k).GetString();
            // An empty suffix would let the name rows pass without showing which language they
            // belong to.
            ASSERT_FALSE(suffix.empty());
            // A plain name is the text of the first language; the reader gives the others.
            const std::string name = project_.GetLangString(names[buffer], project_.GetSelectedLanguage(k)).GetString();
            if (k == 0) {
                EXPECT_EQ(name, names[buffer]);
            }
            EXPECT_EQ(text(table, first + k, 0), name + suffix);
            EXPECT_EQ(table.GetCell(first + k, 0)->m_style, 1);
        }
        EXPECT_EQ(text(table, first + 2, 0), "Type:");
        EXPECT_EQ(text(table, first + 3, 0), "Size:");
        EXPECT_EQ(text(table, first + 6, 0), "Sampling method:");
        EXPECT_EQ(text(table, first + 7, 0), "Start Only Source Not Zero:");
        EXPECT_EQ(text(table, first + 8, 0), "Stop source:");
        EXPECT_EQ(text(table, first + 8, 1), "Never (fill cyclically)");  // the stop source, not the clear one
        EXPECT_EQ(text(table, first + 9, 0), "");
    }
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

}  // namespace

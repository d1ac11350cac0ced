// "Data Transfer" and "Data Transfer Properties" as the project tree runs
// them, on the 3964R reference plug-in.
#include <cstring>

#include "InterfaceFixture.h"

#include "interface/resource.h"
#include "interface/DataTfrDlg.h"
#include "interface/TransferJobFlows.h"
#include "model/project/TransferPlcData.h"
#include "pageview/commands/PageCmdHost.h"

namespace interfacetest {
namespace {

using panelif::CDataTfrDlg;
using panelif::CDataTfrPropDlg;

// The host gets a pointer to the fixture's own job list, so the dialogs count the same jobs that
// the tests add and inspect.
class DataTransferTest : public InterfaceFixture {
protected:
    DataTransferTest() { host.jobs = &jobs; }

    // A job as the tree makes one: both ends on the default field address.
    std::unique_ptr<CPlc2PlcJob> newJob(int number) {
        auto job = std::make_unique<CPlc2PlcJob>();
        job->number = number;
        std::memcpy(job->source.address.data(), &defaults.address, sizeof(uPLCADR));
        std::memcpy(job->destinations[0].address.data(), &defaults.address, sizeof(uPLCADR));
        return job;
    }
    // Appends `count` jobs, cyclic or on request.
    void addJobs(int count, bool cyclic) {
        for (int i = 0; i < count; ++i) {
            // The count serves twice: plus one it is the new job's number, and as it stands it is
            // the position behind the last job. With two jobs in the list the next one gets number
            // 3 at position 2.
            auto job = newJob(jobs.GetJobCount() + 1);
            job->cyclic = cyclic ? 1 : 0;
            job->cycleTime = cyclic ? 129 : 0;
            jobs.InsertJob(job.release(), jobs.GetJobCount());
        }
    }

    CTransferPlcData jobs;
};

// Each case fills the list to a given state and opens the insert dialog on a job that starts on
// request. Where that mode is full, the dialog has to switch the job to cycles, as with 0 cyclic
// and 255 on request; where both are full, OK has to be disabled as well.
TEST_F(DataTransferTest, TheJobLimitsDecideWhichModesAnInsertedJobMayTake) {
    struct Case {
        int cyclic, onRequest;
        bool requestChecked, cyclesChecked, requestEnabled, cyclesEnabled, okEnabled;
    } cases[] = {
        {0, 0, true, false, true, true, true},
        {2, 0, true, false, true, false, true},     // the panel's two cyclic jobs are there
        {2, 255, false, true, false, false, false}, // both limits reached
        {0, 255, false, true, false, true, true},
    };
    // Lowered from the host's default of 32 so that two cyclic jobs already reach the limit.
    host.maxCyclic = 2;
    for (const Case& c : cases) {
        // The list lives as long as the test, so jobs of the previous case would otherwise count
        // towards this one.
        jobs.DeleteAll();
        addJobs(c.cyclic, true);
        addJobs(c.onRequest, false);
        auto job = newJob(jobs.GetJobCount() + 1);  // on request, as the tree makes it
        CDataTfrDlg dialog(job.get(), panelif::kJobInsert);
        // The controls can be read while the dialog is running, so the script copies their state
        // here and the checks follow once DoModal has returned.
        Case seen{};
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            seen.requestChecked = pilot.isChecked(IDC_TFR_ON_REQUEST);
            seen.cyclesChecked = pilot.isChecked(IDC_TFR_IN_CYCLES);
            seen.requestEnabled = pilot.isEnabled(IDC_TFR_ON_REQUEST);
            seen.cyclesEnabled = pilot.isEnabled(IDC_TFR_IN_CYCLES);
            seen.okEnabled = pilot.isEnabled(IDOK);
            pilot.press(IDCANCEL);
        });
        dialog.DoModal();
        const std::string where = std::to_string(c.cyclic) + " cyclic, " + std::to_string(c.onRequest) + " on request";
        EXPECT_EQ(caption, "Insert Job");
        EXPECT_EQ(seen.requestChecked, c.requestChecked) << where;
        EXPECT_EQ(seen.cyclesChecked, c.cyclesChecked) << where;
        EXPECT_EQ(seen.requestEnabled, c.requestEnabled) << where;
        EXPECT_EQ(seen.cyclesEnabled, c.cyclesEnabled) << where;
        EXPECT_EQ(seen.okEnabled, c.okEnabled) << where;
    }
}

// The dialog counts in words and the job stores bytes, two to a word: a size of 2 shows as 1, and
// 12 words come back as 24.
TEST_F(DataTransferTest, TheWordCountStaysBetweenOneAndThirty) {
    auto job = newJob(1);
    job->transferSize = 2;
    CDataTfrDlg dialog(job.get(), panelif::kJobEdit);
    std::string caption, shown, capped, raised;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        shown = pilot.text(IDC_TFR_WORDS);
        // The upper limit acts while the text is being set: 45 reads back as 30 without the focus
        // leaving the field.
        pilot.setText(IDC_TFR_WORDS, "45");
        capped = pilot.text(IDC_TFR_WORDS);
        // The lower limit waits until the field is left, which is why this step needs leave()
        // before the 0 reads back as 1.
        pilot.setText(IDC_TFR_WORDS, "0");
        leave(pilot, IDC_TFR_WORDS);
        raised = pilot.text(IDC_TFR_WORDS);
        pilot.setText(IDC_TFR_WORDS, "12");
        pilot.check(IDC_TFR_IN_CYCLES, true);
        picture(pilot.dialog(), "PanelInterface-528.png");
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Edit Job");
    EXPECT_EQ(shown, "1") << "a 2-byte job is one word";
    EXPECT_EQ(capped, "30");
    EXPECT_EQ(raised, "1");
    EXPECT_EQ(job->transferSize, 24);
    EXPECT_EQ(job->cyclic, 1);
    // Ticking the cyclic mode has to bring a cycle time with it, as the script never chooses one.
    EXPECT_NE(job->cycleTime, 0);
}

TEST_F(DataTransferTest, TheReferenceButtonsOpenTheFieldDialogWithTheirOptions) {
    auto job = newJob(1);
    // Plays a user who picks offset 7 and confirms; returning false would stand for a cancelled
    // field dialog.
    host.fieldDialogAnswer = [](uPLCADR& address) {
        address.common.offset = 7;
        return true;
    };
    CDataTfrDlg dialog(job.get(), panelif::kJobInsert);
    std::string source, destination;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.press(IDC_TFR_SOURCE_BROWSE);
        pilot.press(IDC_TFR_DEST_BROWSE);
        source = pilot.text(IDC_TFR_SOURCE);
        // The address can be changed through the browse button alone. Text typed into the field is
        // replaced by the stored address when the focus leaves it.
        pilot.setText(IDC_TFR_DEST, "DB99 DW1");
        leave(pilot, IDC_TFR_DEST);
        destination = pilot.text(IDC_TFR_DEST);
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(host.fieldDialogs.size(), 2u);
    EXPECT_EQ(host.fieldDialogs[0].options, 0x100000u);
    EXPECT_EQ(host.fieldDialogs[1].options, 0x10300000u);
    // The dialog was cancelled, yet the picked offset is in the job: browsing writes straight into
    // the job the dialog was given. A caller that wants Cancel to undo this must pass a copy or a
    // job not yet in the list, as the tree's flows do.
    uPLCADR stored;
    std::memcpy(&stored, job->source.address.data(), sizeof stored);
    EXPECT_EQ(source, text(stored));
    EXPECT_EQ(WORD{stored.common.offset}, 7);
    std::memcpy(&stored, job->destinations[0].address.data(), sizeof stored);
    EXPECT_EQ(destination, text(stored)) << "typed text is not taken";
}

TEST_F(DataTransferTest, TheCompatibilityModeNeedsAJob) {
    // Collects message boxes for the whole test, so the single box expected below also shows that
    // opening the empty dialog raised none besides the refusal.
    win32::MessageBoxSink boxes;
    int emptyMode = 0;
    {
        CDataTfrPropDlg dialog(&jobs);
        bool hidden = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            hidden = !pilot.isVisible(IDC_TFR_DIRECT_CONTROL) && !pilot.isVisible(IDC_TFR_DIRECT_EDIT) &&
                     !pilot.isVisible(IDC_TFR_DIRECT_BUTTON);
            // With no jobs in the list the tick is taken back at once and a message appears; OK
            // then stores the standard mode.
            pilot.check(IDC_TFR_COMPATIBILITY, true);
            EXPECT_FALSE(pilot.isChecked(IDC_TFR_COMPATIBILITY));
            picture(pilot.dialog(), "PanelInterface-651.png");
            pilot.press(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(hidden);
        emptyMode = jobs.GetTransferMode();
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Atleast one job must be defined to enable this mode!");
    EXPECT_EQ(emptyMode, kTransferModeStandard);

    // With jobs present the same tick is accepted, and OK has to write the mode to the list and to
    // both jobs in it.
    addJobs(2, false);
    CDataTfrPropDlg dialog(&jobs);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(IDC_TFR_COMPATIBILITY, true);
        pilot.press(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(jobs.GetTransferMode(), kTransferModeCompatible);
    EXPECT_EQ(jobs.GetJob(1)->transferMode, kTransferModeCompatible);
    EXPECT_EQ(jobs.GetJob(2)->transferMode, kTransferModeCompatible);
}

// The document as the job commands see it: it runs every command at once
// and keeps it.
class JobDocument : public PageCmdHost {
public:
    explicit JobDocument(CTransferPlcData& jobs) : jobs_(jobs) {}
    // The return value is the command's own result, which decides whether the flow reports TRUE.
    // Ownership is taken here, so the flow must release its pointer after a success.
    int DoCommand(CPavCmd* command) override {
        commands.emplace_back(command);
        return command->Execute();
    }
    // The transfer data is the one thing this document really supplies; pages, project and
    // notifications are empty answers.
    int GetCurrentPage() const override { return 1; }
    void SetCurrentPage(int) override {}
    CPageVector* GetPageVector() override { return nullptr; }
    sPROJECT* GetProject() override { return nullptr; }
    CTransferPlcData* GetTransferData() override { return &jobs_; }
    void BroadcastCommand(CPavCmd*) override {}
    void NotifyObservers(void*, MvcCommand*) override {}
    void OnCommandExecuted(void*, CPavCmd*, void*, int) override {}

    std::vector<std::unique_ptr<CPavCmd>> commands;

private:
    CTransferPlcData& jobs_;
};

TEST_F(DataTransferTest, TheTreesFlowsReachTheDocumentOnlyOnOk) {
    addJobs(1, false);
    JobDocument document(jobs);
    // Kept to show later that an insert moves this very object back to second place instead of
    // replacing it with a copy.
    CPlc2PlcJob* first = jobs.GetJob(1);

    // Cancelling must leave the count at 1 and send no command, which the command count further
    // down confirms.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_FALSE(panelif::InsertTransferJob(document, 0));
    EXPECT_EQ(jobs.GetJobCount(), 1);

    int shownWords = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        shownWords = std::stoi(pilot.text(IDC_TFR_WORDS));
        pilot.setText(IDC_TFR_WORDS, "3");
        pilot.press(IDOK);
    });
    EXPECT_TRUE(panelif::InsertTransferJob(document, 0));
    ASSERT_EQ(jobs.GetJobCount(), 2);
    EXPECT_EQ(shownWords, 1);
    EXPECT_EQ(jobs.GetJob(1)->transferSize, 6);
    // The new job starts from the host's default field address, and accepting the dialog without
    // touching the source keeps it.
    EXPECT_EQ(std::memcmp(jobs.GetJob(1)->source.address.data(), &defaults.address, sizeof(uPLCADR)), 0);
    EXPECT_EQ(jobs.GetJob(2), first);
    EXPECT_EQ(first->number, 2) << "the jobs behind it are numbered again";

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_TFR_WORDS, "5");
        pilot.press(IDOK);
    });
    // The dialog edits a copy; the command carries the result back into the same object, so
    // `first` now holds 5 words, 10 bytes.
    EXPECT_TRUE(panelif::EditTransferJob(document, *first));
    EXPECT_EQ(first->transferSize, 10);
    // One insert and one edit; the cancelled insert left nothing behind.
    EXPECT_EQ(document.commands.size(), 2u);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_TRUE(panelif::EditTransferProperties(document));
    // The properties flow bypasses the commands and reports to the host directly. A count of 1
    // also shows that the insert and the edit before it did not call SetDataChanged on the host.
    EXPECT_EQ(host.changes, 1);
}

}  // namespace
}  // namespace interfacetest

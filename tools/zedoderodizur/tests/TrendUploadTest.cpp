// The trend upload against the simulated panel: the choice of buffers, the
// "-trend" option and the results the worker posts.
#include <fstream>
#include <mutex>
#include <sstream>

#include "TrendSelectDlg.h"
#include "UploadThreads.h"
#include "ZedoFixture.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "simpanel/SimPanel.h"

namespace {

using namespace zedotest;
using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the \r\n line ends for the comparisons; a file that cannot be opened gives an
// empty string.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class TrendUpload : public ZedoRun {
protected:
    void SetUp() override {
        ZedoRun::SetUp();
        ASSERT_TRUE(panel_.startSerial());
        setenv("PAVIMO_COM1", panel_.serialDevice().c_str(), 1);
        std::vector<std::uint8_t> identification(65, 0);
        identification[1] = 5;
        panel_.setIdentification(identification);
        SetTransferPort(0);
        // Two buffers; the simulated panel answers every buffer number with
        // the same two samples.
        panel_.setListing(140, {0, 0, 1, 0, 2, 4, 'P', 'u', 'm', 'p', 0, 2, 0, 3, 4, 'F', 'a', 'n', 0});
        // A trend answer: format mark 9, first time 0, period 1, flags 1 for indexes, sample size
        // 1, then the samples 10 and 20. They meet Pump's count of 2, while Fan's count of 3
        // leaves one sample not valid.
        panel_.setListing(12, {9, 0, 0, 0, 0, 0, 1, 0, 1, 1, 10, 20});
    }
    void TearDown() override {
        // The variable belongs to the whole process and would otherwise still name this test's
        // device in later tests.
        unsetenv("PAVIMO_COM1");
        ZedoRun::TearDown();
    }
    // Runs the worker with the command line given to the program.
    std::vector<UINT> upload(const std::string& arguments) {
        // The application object has to live through the worker call, because the -trend option is
        // taken from its command line. InitInstance is not called, so no main dialog appears.
        CApp app;
        app.SetCommandLine("MirZedoDerodizur " + arguments);
        std::vector<UINT> codes;
        std::mutex lock;
        // The baud rate and connection progress codes are dropped, so the tests compare only the
        // remaining codes, such as done or failed.
        SetStatusSink([&](UINT code, LPARAM) {
            std::lock_guard guard(lock);
            if (code != kStatusBaudIndex && code != IDS_ESTABLISHING) codes.push_back(code);
        });
        auto* job = new TransferJob;
        job->file = output_;
        job->optionByte = ';';
        TrendUploadThread(job);
        // The sink refers to codes and lock, which end with this function, so it must be removed
        // before the return.
        SetStatusSink({});
        return codes;
    }

    simpanel::SimPanel panel_;
    std::string output_ = (folder_.path() / "trend.csv").string();
};

constexpr const char* kFanExport = "; Trendbuffer       : Fan\r\n"
                                   "; Number of samples  : 3 (2 of them are valid)\r\n"
                                   "0;10\r\n1;20\r\n2;0;(not valid)\r\n";

TEST_F(TrendUpload, TheChosenBufferIsExported) {
    // The script is set before the upload starts, because the dialog opens inside that call and
    // holds it until a button is pressed.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_TREND_LIST), (std::vector<std::string>{"Pump", "Fan"}));
        ASSERT_TRUE(pilot.choose(IDC_TREND_LIST, 1));
        EXPECT_EQ(pilot.text(IDC_TREND_SAMPLES), "Nr. of samples: 3");
        // Checking this box disables the list. It is unchecked again below so that OK exports the
        // chosen row, Fan, and not both buffers.
        pilot.check(IDC_UPLOAD_ALL, true);
        EXPECT_FALSE(pilot.isEnabled(IDC_TREND_LIST));
        picture(pilot.dialog(), "trend-select");
        pilot.check(IDC_UPLOAD_ALL, false);
        EXPECT_TRUE(pilot.isEnabled(IDC_TREND_LIST));
        pilot.press(IDOK);
    });
    EXPECT_EQ(upload(""), (std::vector<UINT>{IDS_TREND_UPLOAD_DONE}));
    EXPECT_EQ(fileText(output_), kFanExport);
}

TEST_F(TrendUpload, AllBuffersWithoutTheListWhenTheOptionSaysAll) {
    // The option settles the choice, so the script presses nothing and expects the dialog to have
    // ended by itself.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { EXPECT_TRUE(pilot.ended()) << "no list to choose from"; });
    EXPECT_EQ(upload("-trend all"), (std::vector<UINT>{IDS_TREND_UPLOAD_DONE}));
    EXPECT_EQ(fileText(output_), std::string("; Trendbuffer       : Pump\r\n; Number of samples  : 2\r\n0;10\r\n1;20\r\n") +
                                     kFanExport);
}

TEST_F(TrendUpload, TheOptionChoosesABufferByName) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { EXPECT_TRUE(pilot.ended()); });
    EXPECT_EQ(upload("-trend Fan"), (std::vector<UINT>{IDS_TREND_UPLOAD_DONE}));
    EXPECT_EQ(fileText(output_), kFanExport);
}

TEST_F(TrendUpload, NoChoiceNoDirectoryOrNoFileIsAFailure) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    EXPECT_EQ(upload(""), (std::vector<UINT>{IDS_TREND_UPLOAD_FAILED}));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_EQ(upload(""), (std::vector<UINT>{IDS_TREND_UPLOAD_FAILED})) << "OK without a selection";
    // Both failures come from the choice, and neither leaves an output file behind.
    EXPECT_FALSE(std::filesystem::exists(output_));

    win32::scriptNextDialog([](win32::DialogPilot& pilot) { EXPECT_TRUE(pilot.ended()); });
    // upload() reads output_ on each call, so the new path takes effect here; its folder does not
    // exist.
    output_ = (folder_.path() / "missing" / "trend.csv").string();
    EXPECT_EQ(upload("-trend ALL"), (std::vector<UINT>{IDS_TREND_UPLOAD_FAILED})) << "the file cannot be created";

    panel_.setListing(140, {});
    EXPECT_EQ(upload("-trend ALL"), (std::vector<UINT>{IDS_TREND_UPLOAD_FAILED}));
}

TEST_F(TrendUpload, AnUnknownNameEndsAnUnattendedChoice) {
    // UploadTrends is called directly, without the worker, so the test opens the link first and
    // closes it at the end.
    ASSERT_TRUE(ConnectPanel(0));
    CApp app;
    app.SetCommandLine("MirZedoDerodizur -trend Valve");
    // With the last argument true, an unknown name gives 0 without waiting for anyone; with false,
    // below, the dialog stays open.
    EXPECT_EQ(UploadTrends(output_.c_str(), ',', true), 0);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.ended()) << "a person chooses";
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(UploadTrends(output_.c_str(), ',', false), 0);
    ClosePanelLink();
    EXPECT_FALSE(std::filesystem::exists(output_));
}

}  // namespace

// The alarm and event uploads against the simulated panel: the dialogs as a
// person sees them, the exports and the results the workers post.
#include <fstream>
#include <mutex>
#include <sstream>

#include "HistoryDialogs.h"
#include "UploadThreads.h"
#include "PostedMessages.h"
#include "ZedoFixture.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "simpanel/SimPanel.h"

namespace {

using namespace zedotest;
using Bytes = std::vector<std::uint8_t>;

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Bytes alarmRecord(std::uint8_t dynamic) {
    Bytes record{0x80, dynamic, 0, 0, 0, 0, 0, 0, 0x0E, 0x10, 1, 2, 3, 4, 0x0A, 0x01};
    record.resize(20, 0);
    return record;
}

class HistoryUpload : public ZedoRun {
protected:
    void SetUp() override {
        ZedoRun::SetUp();
        ASSERT_TRUE(panel_.startSerial());
        setenv("PAVIMO_COM1", panel_.serialDevice().c_str(), 1);
        std::vector<std::uint8_t> identification(65, 0);
        identification[1] = 5;
        panel_.setIdentification(identification);
        SetTransferPort(0);
    }
    void TearDown() override {
        unsetenv("PAVIMO_COM1");
        ZedoRun::TearDown();
    }
    TransferJob* job(const std::string& path, char separator = ',') {
        auto* job = new TransferJob;
        job->file = path;
        job->optionByte = BYTE(separator);
        return job;
    }
    std::string output(const char* name) const { return (folder_.path() / name).string(); }

    simpanel::SimPanel panel_;
};

TEST_F(HistoryUpload, AlarmsAreListedAndOnlyTheActiveOnesSavedWhenTicked) {
    Bytes data{2, 0, 0, 0, 0, 20};
    for (std::uint8_t dynamic : {0x80, 0x40, 0xC0}) {
        const Bytes record = alarmRecord(dynamic);
        data.insert(data.end(), record.begin(), record.end());
    }
    panel_.setListing(16, data);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_HISTORY_STATUS), "OK, 3 alarms.");
        EXPECT_TRUE(pilot.isEnabled(IDC_HISTORY_SAVE));
        EXPECT_TRUE(pilot.isVisible(IDC_SAVE_ONLY_ACTIVE));
        EXPECT_TRUE(pilot.isChecked(IDC_SAVE_ONLY_ACTIVE));
        const auto rows = pilot.items(IDC_ALARM_LIST);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], "3.\tALUSED\tALACTIVE\t1995-01-01 00:00:00\t1995-01-01 01:00:00\t01020304\t0a\tEVENT_ONLY");
        picture(pilot.dialog(), "alarms");
        pilot.press(IDOK);
    });
    PostedMessages posted;
    AlarmsUploadThread(job(output("alarms.csv"), ';'));
    EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_ALARMS_UPLOAD_DONE}));
    EXPECT_EQ(fileText(output("alarms.csv")),
              "; AlarmNr;Static flags;Dynamic flags;On time;Off time;Link flags;Log flags\r\n"
              "1;ALUSED;ALON;1995-01-01 00:00:00;1995-01-01 01:00:00;0a;EVENT_ONLY\r\n"
              "3;ALUSED;ALACTIVE;1995-01-01 00:00:00;1995-01-01 01:00:00;0a;EVENT_ONLY\r\n");
}

TEST_F(HistoryUpload, WithoutActiveAlarmsEveryRecordIsSavedAndTheBoxStaysHidden) {
    Bytes data{2, 0, 0, 0, 0, 20};
    for (int record = 0; record < 2; ++record) {
        const Bytes inactive = alarmRecord(0x40);
        data.insert(data.end(), inactive.begin(), inactive.end());
    }
    panel_.setListing(16, data);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isVisible(IDC_SAVE_ONLY_ACTIVE));
        EXPECT_FALSE(pilot.isChecked(IDC_SAVE_ONLY_ACTIVE));
        pilot.press(IDOK);
    });
    PostedMessages posted;
    AlarmsUploadThread(job(output("all.csv")));
    EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_ALARMS_UPLOAD_DONE}));
    const std::string text = fileText(output("all.csv"));
    EXPECT_NE(text.find("\r\n1,"), std::string::npos);
    EXPECT_NE(text.find("\r\n2,"), std::string::npos);
}

TEST_F(HistoryUpload, UndecodableDataFailsAndLeavesAnEarlierExportAlone) {
    panel_.setListing(16, {3, 0, 0, 0, 0, 20});
    panel_.setListing(15, {1, 0, 0, 0, 0, 11, 0});
    const std::string alarms = folder_.write("alarms.csv", "earlier").string();
    const std::string events = folder_.write("events.csv", "earlier").string();
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_HISTORY_STATUS), "Fail, wrong version (3).");
        EXPECT_FALSE(pilot.isEnabled(IDC_HISTORY_SAVE));
        pilot.press(IDOK);
    });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_HISTORY_STATUS), "Fail, wrong data size (7 bytes).");
        pilot.press(IDOK);
    });
    PostedMessages posted;
    AlarmsUploadThread(job(alarms));
    EventsUploadThread(job(events));
    EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_ALARMS_UPLOAD_FAILED, IDS_EVENTS_UPLOAD_FAILED}));
    EXPECT_EQ(fileText(alarms), "earlier");
    EXPECT_EQ(fileText(events), "earlier");
}

TEST_F(HistoryUpload, EventsAreListedAndSaved) {
    panel_.setListing(15, {1, 0, 0, 0, 0, 11, 0x81, 0x00, 0x07, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x00, 0x00, 0x3C});
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_HISTORY_STATUS), "OK, 1 events.");
        EXPECT_EQ(pilot.items(IDC_EVENT_LIST),
                  (std::vector<std::string>{"1.\ton| print\t7\tdeadbeef\t1995-01-01 00:01:00"}));
        picture(pilot.dialog(), "events");
        pilot.press(IDOK);
    });
    PostedMessages posted;
    EventsUploadThread(job(output("events.csv")));
    EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_EVENTS_UPLOAD_DONE}));
    EXPECT_EQ(fileText(output("events.csv")), "Type,Alarm,Time\r\non| print,7,1995-01-01 00:01:00\r\n");
}

TEST_F(HistoryUpload, UnattendedDialogsCloseAtOnceAndAnEmptyHistoryFails) {
    panel_.setListing(15, {1, 0, 0, 0, 0, 11});
    panel_.setListing(16, {2, 0, 0, 0, 0, 20});
    ASSERT_TRUE(ConnectPanel(0));
    EXPECT_EQ(UploadEventLog(output("events.csv").c_str(), ',', true), 1);
    EXPECT_EQ(UploadAlarmHistory(output("alarms.csv").c_str(), ',', true), 1);
    EXPECT_EQ(fileText(output("events.csv")), "Type,Alarm,Time\r\n");
    EXPECT_EQ(fileText(output("alarms.csv")),
              "; AlarmNr,Static flags,Dynamic flags,On time,Off time,Link flags,Log flags\r\n");
    panel_.setListing(16, {});
    EXPECT_EQ(UploadAlarmHistory(output("none.csv").c_str(), ',', true), 0);
    EXPECT_FALSE(std::filesystem::exists(output("none.csv")));
    ClosePanelLink();
    PostedMessages posted;
    AlarmsUploadThread(job(output("none.csv")));
    EXPECT_EQ(posted.codes(), (std::vector<UINT>{IDS_ALARMS_UPLOAD_FAILED}));
}

}  // namespace

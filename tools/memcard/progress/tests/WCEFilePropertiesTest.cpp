// The WinCE file properties window: what it shows of the record, what OK and
// Cancel leave in it, and a download that asks for it from a card operation
// off the GUI thread.
#include <atomic>
#include <ctime>
#include <functional>
#include <thread>

#include "DeviceShared.h"
#include "MirFS.h"
#include "RawCardFixture.h"
#include "WCEFilePropertiesDlg.h"
#include "cardprogress/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

// 2026-12-17 16:05:09 local time.
std::int64_t fixedTime() {
    // tm_mon counts from 0, so 11 is December. With tm_isdst at -1, mktime works out daylight
    // saving itself, and the window's conversion back to local time gives the same clock time in
    // any zone.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 17;
    local.tm_hour = 16;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return std::int64_t(std::mktime(&local));
}

// hwCopying and permanent keep the record's defaults, which the first test expects to see as
// unchecked and checked.
CWCEFileProperties fontRecord() {
    CWCEFileProperties record;
    record.type = 2;
    record.subtype = 3;
    record.fileName = "ARIAL";
    record.time = fixedTime();
    record.equalSizeRecords = true;
    return record;
}

// The time is compared as well, so a window that altered it on Cancel would be noticed.
bool sameRecord(const CWCEFileProperties& a, const CWCEFileProperties& b) {
    return a.type == b.type && a.subtype == b.subtype && a.fileName == b.fileName && a.time == b.time &&
           a.hwCopying == b.hwCopying && a.equalSizeRecords == b.equalSizeRecords && a.permanent == b.permanent;
}

class WCEFileProperties : public RawCardTest {
protected:
    void SetUp() override {
        RawCardTest::SetUp();
        win32::ensureGuiApplication();
    }
    // Runs the work on a thread of its own, as card operations run, while
    // this (the GUI) thread serves the window it opens.
    static void offGuiThread(const std::function<void()>& work) {
        // The flag is set as the worker's last step. Until then this thread must keep settling,
        // because the window the worker opens is served here, and a plain join would block both.
        // The work must not throw, since an exception that leaves a thread ends the process.
        std::atomic<bool> done = false;
        std::thread worker([&] {
            work();
            done = true;
        });
        while (!done) {
            win32::DialogPilot::settle();
            std::this_thread::yield();
        }
        worker.join();
    }
    static bool edit(CWCEFileProperties& record) {
        // Takes the function that the window library registered, so the tests go the same way as a
        // card operation. If none is registered, the expectation fails and edit returns false
        // without calling it.
        const auto hook = memcard::shared().layer.editProperties;
        EXPECT_NE(hook, nullptr) << "the window library offers the window when it loads";
        bool accepted = false;
        // The result is written on the worker and read after offGuiThread has joined it.
        offGuiThread([&] { accepted = hook != nullptr && hook(record); });
        return accepted;
    }
    // The user's changes to every field, the date and the time included.
    static void changeEverything(win32::DialogPilot& pilot) {
        // Each value differs from the one in fontRecord, so a field that is not copied back on OK,
        // or is copied on Cancel, shows up in the comparison.
        pilot.setText(IDC_WCE_NAME, "NEWFONT");
        pilot.setText(IDC_WCE_TYPE, "6");
        pilot.setText(IDC_WCE_SUBTYPE, "4");
        pilot.setText(IDC_WCE_DATE, "2030-01-02");
        pilot.setText(IDC_WCE_TIME, "01:02:03");
        pilot.check(IDC_WCE_HW_COPYING, true);
        pilot.check(IDC_WCE_EQUAL_RECORDS, false);
        pilot.check(IDC_WCE_PERMANENT, false);
    }
    // Reads the header and opens the directory anew on each call, so the result reflects the
    // card's state after the last download.
    std::vector<CSSFDCWCEDirectory::Entry> entries() {
        auto read = header();
        CSSFDCWCEDirectory directory(card_, *read);
        directory.Open();
        return directory.Entries();
    }
};

// Checks both directions in one run: first the record's values in the controls, then the changed
// controls in the record. The date and time are changed too, but the record must keep its old
// time.
TEST_F(WCEFileProperties, ShowsTheRecordAndOkStoresAllButTheTime) {
    CWCEFileProperties record = fontRecord();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "WCE File Properties Adjust");
        EXPECT_EQ(pilot.text(IDC_WCE_NAME), "ARIAL");
        EXPECT_EQ(pilot.text(IDC_WCE_TYPE), "2");
        EXPECT_EQ(pilot.text(IDC_WCE_SUBTYPE), "3");
        EXPECT_EQ(pilot.text(IDC_WCE_DATE), "2026-12-17");
        EXPECT_EQ(pilot.text(IDC_WCE_TIME), "16:05:09");
        EXPECT_FALSE(pilot.isChecked(IDC_WCE_HW_COPYING));
        EXPECT_TRUE(pilot.isChecked(IDC_WCE_EQUAL_RECORDS));
        EXPECT_TRUE(pilot.isChecked(IDC_WCE_PERMANENT));
        for (const auto& [id, text] : {std::pair{IDC_WCE_HW_COPYING, "Enable HW copying"},
                                       std::pair{IDC_WCE_EQUAL_RECORDS, "Equal size records"},
                                       std::pair{IDC_WCE_PERMANENT, "Permanent file"}})
            EXPECT_EQ(pilot.text(id), text);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "memcard-wce-properties.png").string());
        EXPECT_EQ(win32::findLayoutProblems(pilot.dialog()), std::vector<std::string>{});
        changeEverything(pilot);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(edit(record));
    EXPECT_EQ(record.fileName, "NEWFONT");
    EXPECT_EQ(record.type, 6);
    EXPECT_EQ(record.subtype, 4);
    EXPECT_TRUE(record.hwCopying);
    EXPECT_FALSE(record.equalSizeRecords);
    EXPECT_FALSE(record.permanent);
    EXPECT_EQ(record.time, fixedTime()) << "the shown date and time are not taken back";
}

// All the controls are changed before Cancel, yet the hook returns false without calling CopyTo,
// so the record still equals a fresh fontRecord.
TEST_F(WCEFileProperties, CancelChangesNothing) {
    CWCEFileProperties record = fontRecord();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        changeEverything(pilot);
        pilot.press(IDCANCEL);
    });
    EXPECT_FALSE(edit(record));
    EXPECT_TRUE(sameRecord(record, fontRecord()));
}

// Type and subtype are stored as single bytes. Without the check, 256 would be cut to 0 and 1000
// to 232, so OK has to show a box and keep the window open.
TEST_F(WCEFileProperties, ValuesTheHeaderCannotHoldKeepTheWindowOpen) {
    struct Case {
        int id;
        std::string text;
        const char* box;
    };
    const Case cases[] = {
        {IDC_WCE_TYPE, "256", "Please enter an integer between 0 and 255."},
        {IDC_WCE_SUBTYPE, "1000", "Please enter an integer between 0 and 255."},
    };
    for (const Case& c : cases) {
        // A new sink for each case starts its count at zero, so exactly one box belongs to this
        // case.
        win32::MessageBoxSink boxes;
        CWCEFileProperties record = fontRecord();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.setText(c.id, c.text);
            pilot.press(IDOK);
            EXPECT_FALSE(pilot.ended()) << c.box;
            // The refused OK left the window open, so it takes Cancel to let edit return.
            pilot.press(IDCANCEL);
        });
        EXPECT_FALSE(edit(record));
        ASSERT_EQ(boxes.shown().size(), 1u) << c.box;
        EXPECT_EQ(boxes.shown()[0].text, c.box);
        EXPECT_TRUE(sameRecord(record, fontRecord())) << c.box;
    }
}

TEST_F(WCEFileProperties, TheNameTakesNoMoreThanTheHeaderHolds) {
    CWCEFileProperties record = fontRecord();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // One character more than the limit of 243: the field itself drops the last one, so OK
        // then succeeds without a message box.
        pilot.setText(IDC_WCE_NAME, std::string(244, 'N'));
        EXPECT_EQ(pilot.text(IDC_WCE_NAME), std::string(243, 'N'));
        pilot.press(IDOK);
    });
    EXPECT_TRUE(edit(record));
    EXPECT_EQ(record.fileName.GetLength(), 243);
}

// The same download is run twice with the same arguments. The first is cancelled and must leave
// the directory empty; the second is edited, and the card must hold the edited values instead of
// the arguments.
TEST_F(WCEFileProperties, ADownloadStoresUnderTheEditedKindAndCancelLeavesTheCard) {
    insertFormattedRawCard(16);
    const auto path = folder_.path() / "layout";
    writeFile(path, Bytes(100, 7));
    const CString file(path.c_str());

    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The window opens with the name, type and subtype passed to DownloadWinCEFile.
        EXPECT_EQ(pilot.text(IDC_WCE_NAME), "KEYS");
        EXPECT_EQ(pilot.text(IDC_WCE_TYPE), "6");
        EXPECT_EQ(pilot.text(IDC_WCE_SUBTYPE), "3");
        pilot.press(IDCANCEL);
    });
    DWORD code = SSFDC_OK;
    offGuiThread([&] { code = cardError([&] { card_.DownloadWinCEFile(file, "KEYS", 6, 3, true); }); });
    // Cancel is not an error: the download ends with SSFDC_OK, so only the empty directory shows
    // that nothing was stored.
    EXPECT_EQ(code, SSFDC_OK);
    EXPECT_TRUE(entries().empty());

    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_WCE_NAME, "PAD");
        pilot.setText(IDC_WCE_SUBTYPE, "5");
        pilot.press(IDOK);
    });
    offGuiThread([&] { code = cardError([&] { card_.DownloadWinCEFile(file, "KEYS", 6, 3, true); }); });
    EXPECT_EQ(code, SSFDC_OK);
    const auto stored = entries();
    ASSERT_EQ(stored.size(), 1u);
    // The type was not touched in the window and stays 6, while the subtype argument 3 was
    // replaced by 5.
    EXPECT_EQ(stored[0].type, 6);
    EXPECT_EQ(stored[0].subtype, 5);
    // The sum is 126: the file's 100 bytes, 23 more, and the 3 letters of PAD. Had the name stayed
    // KEYS, it would be 127.
    EXPECT_EQ(stored[0].size, 100u + 23u + 3u) << "the header carries the edited name";
    // Both scripts must have been used up, so each download opened the window once.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

}  // namespace

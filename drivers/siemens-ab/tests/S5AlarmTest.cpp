// The alarm list dialog of P32MPLC014 on a project's alarm table and string
// folder, driven as a user would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AlarmDlgRecord.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

constexpr int kNumber = 801, kPriority = 802, kMessage = 803, kOperatorAck = 804, kTimeAck = 805, kTimeOn = 806,
              kSpecial = 809, kRemaining = 810;
constexpr UINT kSpinStep = 4056;

// The dialog calls plain functions that take no test object, so their answers live in globals.
// SetUp resets both, because a value left by one test would otherwise reach the next.
int startAnswer = 1;
int start() { return startAnswer; }
int specialAnswer = 0;
// Answers only when the cookie is 0x10000 or more. A smaller value counts as a refusal and leaves
// the message without the special text.
int specialChars(HWND, int cookie) { return cookie >= 0x10000 ? specialAnswer : 0; }

// The first four bytes of a 16-byte slot in the alarm table. Flag 0x80 marks an alarm in use, 0x04
// is the time acknowledgement, and text is an index into the string folder, with 0 for no text.
struct Entry {
    BYTE flags;
    BYTE priority;
    WORD text;
};

// Builds the host's side of the dialog by hand: a project, a display record and callback cells in
// the win32 heap, tied together by the record that exec receives. Tests seed the table, run a
// script and then read the table and the folder back.
class S5Alarms : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(14);
        ASSERT_TRUE(driver.IsValid());
        exec = reinterpret_cast<decltype(&ExecAlarmDlg)>(GetProcAddress(driver.GetHandle(), "ExecAlarmDlg"));
        ASSERT_NE(exec, nullptr);
        startAnswer = 1;
        specialAnswer = 0;
        // The block is zero-filled, so a project has no alarm table and no string folder until
        // seed or the dialog creates them.
        project = block(sizeof(sPROJECT));
        display = block(kDisplayRecordSize);
        const WORD maxLength = 20;
        // The message limit of 20 characters is the number that the remaining-length display
        // counts down from.
        std::memcpy(bytes(display) + kDisplayMaxMessageLength, &maxLength, sizeof maxLength);
        auto startProc = &start;
        auto specialProc = &specialChars;
        // The record holds the address of a cell that contains the function pointer, not the
        // pointer itself.
        record.start = block(sizeof startProc, &startProc);
        record.specialChars = block(sizeof specialProc, &specialProc);
        // The literal is split because C is also a hex digit and would otherwise be read as part
        // of the escape.
        const char degrees[8] = "\xB0" "C";
        record.specialText = block(sizeof degrees, degrees);
        record.display = display;
        record.project = project;
    }
    void TearDown() override {
        // A script that no dialog took would drive the first dialog of the next test.
        win32::clearDialogScripts();
        sPROJECT* host = projectRecord();
        // The alarm table and the folder are reached through the project record, so they must go
        // before the loop that frees the blocks, since the project is one of those blocks.
        if (host->extraPlcData != 0) GlobalFree(host->extraPlcData);
        const WORD count = pavutil2mfc::folderEntryCount(host);
        if (const HGLOBAL table = pavutil2mfc::folderTableHandle(host)) {
            // The folder's texts are separate heap blocks and are freed before the table that
            // holds their addresses. An empty span ends the loop at once, and entries without a
            // text are skipped.
            auto all = win32::resolve(table, count * sizeof(sSTRINGFOLDERENTRY));
            for (WORD i = 0; i < count && !all.empty(); ++i) {
                const auto& entry = reinterpret_cast<const sSTRINGFOLDERENTRY*>(all.data())[i];
                if (entry.text != 0) win32::heapFree(entry.text);
            }
            GlobalFree(table);
        }
        for (const VADDR b : blocks) win32::heapFree(b);
        driver.FreeDrivers();
    }

    // Returns zeroed memory, filled from data when given. The fixture owns the block and frees it
    // in TearDown, so callers must not free it themselves.
    VADDR block(std::size_t size, const void* data = nullptr) {
        const VADDR b = win32::heapCalloc(size);
        if (data != nullptr) std::memcpy(win32::resolve(b, size).data(), data, size);
        blocks.push_back(b);
        return b;
    }
    static BYTE* bytes(VADDR b) { return win32::resolve(b).data(); }
    sPROJECT* projectRecord() { return win32::resolveAs<sPROJECT>(project); }

    // A table of the given entries with their texts in the string folder.
    void seed(const std::vector<std::pair<Entry, const char*>>& alarms) {
        sPROJECT* host = projectRecord();
        // Each alarm takes 16 bytes, so two alarms make a 32-byte table. GHND zeroes it, which
        // leaves the 12 bytes behind each Entry at 0.
        host->extraPlcData = GlobalAlloc(GHND, alarms.size() * 16);
        auto* table = static_cast<BYTE*>(GlobalLock(host->extraPlcData));
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            Entry entry = alarms[i].first;
            // The folder takes in the text and returns its index, which replaces the 0 given in
            // the test's table. A null text keeps the entry's own value.
            if (alarms[i].second) entry.text = CheckStringIn(alarms[i].second, host);
            std::memcpy(table + 16 * i, &entry, sizeof entry);
        }
        GlobalUnlock(host->extraPlcData);
        host->extraPlcDataCount = static_cast<WORD>(alarms.size());
    }
    // The index counts from 0, while the dialog numbers alarms from 1. A table too short for the
    // slot gives an all-zero entry instead of a read past its end.
    Entry entry(int index) {
        Entry e{};
        auto span = win32::resolve(projectRecord()->extraPlcData, 16 * (index + 1));
        if (span.size() >= 16u * (index + 1)) std::memcpy(&e, span.data() + 16 * index, sizeof e);
        return e;
    }
    // FALSE reads the text without taking it out of the folder, so a test can call this and still
    // compare entry counts afterwards.
    std::string text(WORD index) {
        char buffer[256] = {};
        return RemoveString(index, projectRecord(), buffer, sizeof buffer, FALSE) ? buffer : "<none>";
    }
    DWORD run(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return exec(nullptr, &record);
    }
    // Setting a text does not move the focus, so the focus loss on which the dialog checks a field
    // is sent by hand.
    static void leave(win32::DialogPilot& pilot, int id) {
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(pilot.control(id)));
        win32::DialogPilot::settle();
    }
    // Up goes to the previous alarm and down to the next: from alarm 1, down shows 2 and up wraps
    // to 256.
    static void spin(win32::DialogPilot& pilot, bool up) {
        SendMessage(pilot.dialog(), kSpinStep, reinterpret_cast<WPARAM>(pilot.control(2001)), up ? 0 : 1);
        win32::DialogPilot::settle();
    }

    MECPlcDriver driver;
    decltype(&ExecAlarmDlg) exec = nullptr;
    AlarmDlgRecord record{};
    VADDR project = 0, display = 0;
    std::vector<VADDR> blocks;
};

}  // namespace

TEST_F(S5Alarms, OkWritesTheFilledAlarmsBack) {
    const DWORD result = run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Alarms");
        EXPECT_EQ(pilot.text(kNumber), "1");
        pilot.setText(kMessage, "Pump");
        // The priority is kept in one byte, so 300 comes back as 300 - 256 = 44.
        pilot.setText(kPriority, "300");
        leave(pilot, kPriority);
        EXPECT_EQ(pilot.text(kPriority), "44");
        pilot.check(kOperatorAck, true);
        pilot.check(kTimeOn, true);
        spin(pilot, false);
        spin(pilot, false);
        EXPECT_EQ(pilot.text(kNumber), "3");
        pilot.setText(kMessage, "Valve");
        pilot.press(IDOK);
    });
    EXPECT_EQ(result, 1u);
    // The table reaches to the highest alarm in use. Alarm 2 was skipped but still takes a slot
    // between 1 and 3, hence three entries and 3 * 16 = 48 bytes.
    EXPECT_EQ(projectRecord()->extraPlcDataCount, 3);
    EXPECT_EQ(GlobalSize(projectRecord()->extraPlcData), 48u);
    const Entry first = entry(0), second = entry(1), third = entry(2);
    EXPECT_EQ(first.flags, 0x80 | 0x40 | 0x10);
    EXPECT_EQ(first.priority, 44);
    EXPECT_EQ(text(first.text), "Pump");
    EXPECT_EQ(second.flags & 0x80, 0);
    EXPECT_EQ(+second.text, 0);
    EXPECT_EQ(third.flags, 0x80);
    EXPECT_EQ(text(third.text), "Valve");
}

TEST_F(S5Alarms, NumbersOutsideTheListShowAlarm1AndTheSpinWraps) {
    seed({{{0x80 | 0x04, 9, 0}, "Pump"}});
    const DWORD result = run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kMessage), "Pump");
        EXPECT_EQ(pilot.text(kPriority), "9");
        EXPECT_TRUE(pilot.isChecked(kTimeAck));
        for (const char* typed : {"257", "0", ""}) {
            // Going to the empty alarm 2 first makes the jump back visible; otherwise alarm 1
            // would be on show already.
            pilot.setText(kNumber, "2");
            leave(pilot, kNumber);
            EXPECT_EQ(pilot.text(kMessage), "");
            pilot.setText(kNumber, typed);
            leave(pilot, kNumber);
            EXPECT_EQ(pilot.text(kNumber), "1") << typed;
            EXPECT_EQ(pilot.text(kMessage), "Pump") << typed;
        }
        spin(pilot, true);
        EXPECT_EQ(pilot.text(kNumber), "256");
        spin(pilot, false);
        EXPECT_EQ(pilot.text(kNumber), "1");
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(result, 0u);
}

TEST_F(S5Alarms, CancelChangesNeitherTableNorStrings) {
    seed({{{0x80 | 0x40, 5, 0}, "Pump"}, {{0x80, 6, 0}, "Valve"}});
    // These copies include the text indices, so the comparison after Cancel also catches a text
    // that was stored anew under another index.
    const Entry before0 = entry(0), before1 = entry(1);
    const WORD folderEntries = pavutil2mfc::folderEntryCount(projectRecord());
    // The host's current font is also the message font: the dialog lets go of it without deleting it.
    const HFONT font = CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    // The display record holds addresses of cells with a font handle. Both entries get the same
    // cell, which makes the message font identical to the host's font.
    const VADDR fontBlock = block(sizeof font, &font);
    std::memcpy(bytes(display) + kDisplayFontTable, &fontBlock, sizeof fontBlock);
    std::memcpy(bytes(display) + kDisplayMessageFont, &fontBlock, sizeof fontBlock);
    const DWORD result = run([&](win32::DialogPilot& pilot) {
        pilot.setText(kMessage, "Changed");
        leave(pilot, kMessage);
        spin(pilot, false);
        pilot.setText(kMessage, "");
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(projectRecord()->extraPlcDataCount, 2);
    EXPECT_EQ(GlobalSize(projectRecord()->extraPlcData), 32u);
    const Entry after0 = entry(0), after1 = entry(1);
    EXPECT_EQ(std::memcmp(&before0, &after0, sizeof before0), 0);
    EXPECT_EQ(std::memcmp(&before1, &after1, sizeof before1), 0);
    EXPECT_EQ(text(entry(0).text), "Pump");
    EXPECT_EQ(text(entry(1).text), "Valve");
    EXPECT_EQ(pavutil2mfc::folderEntryCount(projectRecord()), folderEntries);
    EXPECT_EQ(record.workBuffer, 0u);
    // Starting from 1 makes sure that the 0 was read from the display record.
    VADDR messageFont = 1;
    std::memcpy(&messageFont, bytes(display) + kDisplayMessageFont, sizeof messageFont);
    EXPECT_EQ(messageFont, 0u);
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(font)));  // still the host's
}

TEST_F(S5Alarms, ClearingEveryTextLeavesNoAlarmInUse) {
    seed({{{0x80 | 0x03, 5, 0}, "Pump"}});
    // The index is saved before the dialog runs, because the table has no entry left to read it
    // from afterwards.
    const WORD pump = entry(0).text;
    ASSERT_EQ(run([&](win32::DialogPilot& pilot) {
                  pilot.setText(kMessage, "");
                  pilot.press(IDOK);
              }),
              1u);
    EXPECT_EQ(projectRecord()->extraPlcDataCount, 0);
    EXPECT_EQ(text(pump), "<none>");  // its reference was given back
}

TEST_F(S5Alarms, RemainingLengthAndSpecialCharacters) {
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kRemaining), "20");
        pilot.setText(kMessage, "abc");
        EXPECT_EQ(pilot.text(kRemaining), "17");
        pilot.setText(kMessage, std::string(20, 'x'));
        EXPECT_EQ(pilot.text(kRemaining), "0");
        pilot.setText(kMessage, "T=");
        pilot.press(kSpecial);  // the host's chooser refuses
        EXPECT_EQ(pilot.text(kMessage), "T=");
        // The callback reads this variable when it is called, so the change takes effect while the
        // dialog is open.
        specialAnswer = 1;
        pilot.press(kSpecial);
        EXPECT_EQ(pilot.text(kMessage), "T=\xB0" "C");
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC014-ALARMDLG.png").string());
        pilot.press(IDCANCEL);
    });
}

TEST_F(S5Alarms, ARefusedStartOrAMissingProjectShowsNoList) {
    seed({{{0x80, 5, 0}, "Pump"}});
    startAnswer = 0;
    EXPECT_EQ(exec(nullptr, &record), 0u);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_EQ(GlobalSize(projectRecord()->extraPlcData), 16u);  // grown for the dialog, shrunk again
    EXPECT_EQ(text(entry(0).text), "Pump");
    record.start = 0;  // no callback is a refusal too
    startAnswer = 1;
    EXPECT_EQ(exec(nullptr, &record), 0u);
    // Only the dialog's record loses the project. The fixture keeps its own address, which
    // TearDown needs to free the table and the texts.
    record.project = 0;
    EXPECT_EQ(exec(nullptr, &record), 0u);
    EXPECT_EQ(exec(nullptr, nullptr), 0u);
}

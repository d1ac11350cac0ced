// The panel password dialog, driven headlessly: its checks and messages, the
// automatic login and logout boxes, the time-out and the records written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PasswordDialog.h"
#include "ReservedPassword.h"
#include "pavutil1/resource.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

constexpr DWORD kPages = 10;

int rowBase(int row) { return IDC_PASSWORD_ROW0 + 10 * row; }

sPASSWORDREC passwordRecord(const char* password, BYTE rights = 0x1F, WORD from = 1, WORD to = kPages) {
    sPASSWORDREC record{};
    std::memcpy(record.password, password, std::min<std::size_t>(std::strlen(password), 4));
    record.rights = rights;
    record.fromPage = from;
    record.toPage = to;
    return record;
}

class PasswordDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    void TearDown() override {
        if (record_.passwords != 0) GlobalFree(record_.passwords);
    }
    static HINSTANCE library() { return GetModuleHandle("P32PAVUTIL1.dll"); }

    void give(const std::vector<sPASSWORDREC>& records) {
        count_ = static_cast<BYTE>(records.size());
        record_.passwords = GlobalAlloc(GHND, records.size() * sizeof(sPASSWORDREC));
        std::memcpy(GlobalLock(record_.passwords), records.data(), records.size() * sizeof(sPASSWORDREC));
        GlobalUnlock(record_.passwords);
    }
    std::vector<sPASSWORDREC> records() const {
        std::vector<sPASSWORDREC> all(count_);
        if (count_ == 0) return all;
        EXPECT_EQ(GlobalSize(record_.passwords), count_ * sizeof(sPASSWORDREC));
        std::memcpy(all.data(), win32::resolve(record_.passwords).data(), count_ * sizeof(sPASSWORDREC));
        return all;
    }
    std::vector<std::string> passwords() const {
        std::vector<std::string> all;
        for (const sPASSWORDREC& r : records()) all.emplace_back(r.password);
        return all;
    }
    BOOL run(const std::function<void(win32::DialogPilot&)>& script) {
        win32::scriptNextDialog([&](win32::DialogPilot& p) { script(p); });
        return StartPasswordDlg(nullptr, &record_);
    }
    // The string ids of the messages shown, in order.
    std::vector<int> messages() const {
        std::vector<int> ids;
        for (const auto& shown : boxes_.shown()) {
            int id = 0;
            for (int candidate : {51, 52, 53, 57, 58, 59}) {
                char text[512] = {};
                LoadString(library(), candidate, text, sizeof text);
                if (shown.text == text) id = candidate;
            }
            ids.push_back(id);
        }
        return ids;
    }

    DWORD pages_ = kPages;
    BYTE count_ = 0;
    sPASSWORDDLG record_{&pages_, &count_, 0, 0, 0, 600};
    win32::MessageBoxSink boxes_;
};

TEST_F(PasswordDialog, ARefusedOkReportsEachFaultAndLeavesTheRecordAsItWas) {
    struct Case {
        const char* name;
        std::function<void(win32::DialogPilot&)> edit;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"system password missing", [](auto& p) { p.setText(rowBase(0), ""); p.setText(rowBase(3), "4444"); }, {51}},
        {"three digits", [](auto& p) { p.setText(rowBase(1), "926"); }, {52}},
        {"the reserved password", [](auto& p) { p.setText(rowBase(1), "9264"); }, {52}},
        {"same passwords", [](auto& p) { p.setText(rowBase(1), "2222"); p.setText(rowBase(2), "2222"); }, {57}},
        {"to page 0", [](auto& p) { p.setText(rowBase(1), "2222"); p.setText(rowBase(1) + 9, "0"); }, {53}},
        {"from page past the last",
         [](auto& p) { p.setText(rowBase(1), "2222"); p.setText(rowBase(1) + 8, "11"); }, {53}},
        {"two faults", [](auto& p) { p.setText(rowBase(1), "12"); p.setText(rowBase(2), "9264"); }, {52, 52}},
    };
    give({passwordRecord("1234", 0x1F)});
    const auto before = records();
    for (const Case& c : cases) {
        boxes_.clear();
        bool stayedOpen = false;
        EXPECT_FALSE(run([&](win32::DialogPilot& p) {
            c.edit(p);
            p.setText(IDC_LOGOUT_TIMEOUT, "50");
            p.press(IDOK);
            stayedOpen = !p.ended();
            p.press(IDCANCEL);
        })) << c.name;
        EXPECT_TRUE(stayedOpen) << c.name;
        EXPECT_EQ(messages(), c.expected) << c.name;
        EXPECT_EQ(count_, 1) << c.name;
        EXPECT_EQ(std::memcmp(records().data(), before.data(), sizeof(sPASSWORDREC)), 0) << c.name;
        EXPECT_EQ(record_.logoutTimeout, 600) << c.name;
    }
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().front().caption, "Pavimo");
    EXPECT_EQ(boxes_.shown().front().type & MB_ICONMASK, UINT(MB_ICONERROR));
}

TEST_F(PasswordDialog, TheReservedPasswordIsASetting) {
    testsupport::TempFolder folder;
    const std::string ini = (folder.path() / "Pavimo32.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("Pavimo", "ReservedPassword", "1111", ini.c_str()));
    pavutil1::setReservedPasswordFile(ini);
    EXPECT_EQ(pavutil1::reservedPanelPassword(), "1111");
    give({passwordRecord("1234")});
    EXPECT_FALSE(run([](win32::DialogPilot& p) {
        p.setText(rowBase(1), "1111");
        p.press(IDOK);
        p.press(IDCANCEL);
    }));
    EXPECT_EQ(messages(), std::vector<int>{52});
    EXPECT_TRUE(run([](win32::DialogPilot& p) {
        p.setText(rowBase(1), "9264");
        p.press(IDOK);
    }));
    EXPECT_EQ(passwords(), (std::vector<std::string>{"1234", "9264"}));
    pavutil1::setReservedPasswordFile((folder.path() / "none.ini").string());
    EXPECT_EQ(pavutil1::reservedPanelPassword(), "9264");  // the panel's own when unset
    pavutil1::setReservedPasswordFile("Pavimo32.ini");
}

TEST_F(PasswordDialog, AutomaticLoginAndLogoutExcludeEachOther) {
    give({passwordRecord("1000"), passwordRecord("2000"), passwordRecord("3000"), passwordRecord("4000"),
          passwordRecord("5000"), passwordRecord("6000", 0x1F | kPasswordAutoLogin)});
    bool rowFiveUnticked = false;
    bool ownLogoutUnticked = false;
    run([&](win32::DialogPilot& p) {
        EXPECT_TRUE(p.isChecked(rowBase(5) + 6));
        p.check(rowBase(2) + 6, true);
        rowFiveUnticked = !p.isChecked(rowBase(5) + 6);
        p.check(rowBase(2) + 7, true);  // logout in the row that logs in
        ownLogoutUnticked = !p.isChecked(rowBase(2) + 6);
        p.check(rowBase(2) + 6, true);
        p.press(IDCANCEL);
    });
    EXPECT_TRUE(rowFiveUnticked);
    EXPECT_TRUE(ownLogoutUnticked);
    EXPECT_EQ(messages(), (std::vector<int>{59, 58, 58}));
}

TEST_F(PasswordDialog, OkKeepsThePasswordsInRowOrderWithoutGaps) {
    struct Case {
        std::vector<int> cleared;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"1000", "2000", "3000"}},
        {{1}, {"1000", "3000"}},
        {{1, 2}, {"1000"}},
    };
    for (const Case& c : cases) {
        if (record_.passwords) GlobalFree(record_.passwords);
        give({passwordRecord("1000"), passwordRecord("2000", 0x01, 2, 4), passwordRecord("3000", 0x02 | 0x20, 3, 5)});
        ASSERT_TRUE(run([&](win32::DialogPilot& p) {
            for (int row : c.cleared) p.setText(rowBase(row), "");
            p.press(IDOK);
        }));
        EXPECT_EQ(passwords(), c.expected);
    }
    // The last run kept row 0 only: the system password with its fixed rights.
    const sPASSWORDREC system = records().front();
    EXPECT_EQ(system.rights & 0x1F, 0x1F);
    EXPECT_EQ(+system.fromPage, 1);
    EXPECT_EQ(+system.toPage, kPages);
}

TEST_F(PasswordDialog, RecordsShowInTheirRowsAndComeBackUnchanged) {
    give({passwordRecord("1000", 0x1F | kPasswordAutoLogout), passwordRecord("2000", 0x05 | 0x20 | kPasswordAutoLogin, 2, 4)});
    const auto before = records();
    bool rowShown = false;
    ASSERT_TRUE(run([&](win32::DialogPilot& p) {
        rowShown = p.text(rowBase(1)) == "2000" && p.isChecked(rowBase(1) + 1) && !p.isChecked(rowBase(1) + 2) &&
                   p.isChecked(rowBase(1) + 3) && p.isChecked(rowBase(1) + 6) && p.text(rowBase(1) + 8) == "2" &&
                   p.text(rowBase(1) + 9) == "4" && p.isEnabled(rowBase(1) + 1) && !p.isEnabled(rowBase(0) + 1) &&
                   p.isEnabled(rowBase(0) + 7) && !p.isEnabled(rowBase(2) + 1);
        p.press(IDOK);
    }));
    EXPECT_TRUE(rowShown);
    const auto after = records();
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(sPASSWORDREC)), 0) << i;
}

TEST_F(PasswordDialog, TheTimeOutWrapsIntoItsRange) {
    struct Case {
        const char* typed;
        WORD expected;
    };
    const Case cases[] = {{"5", 700}, {"800", 10}, {"", 600}, {"0", 600}, {"45", 45}};
    give({passwordRecord("1000")});
    for (const Case& c : cases) {
        ASSERT_TRUE(run([&](win32::DialogPilot& p) {
            p.setText(IDC_LOGOUT_TIMEOUT, c.typed);
            p.press(IDOK);
        })) << c.typed;
        EXPECT_EQ(record_.logoutTimeout, c.expected) << c.typed;
    }
}

TEST_F(PasswordDialog, RendersToAPictureWithItsControlsInsideAndApart) {
    give({passwordRecord("1000"), passwordRecord("2000", 0x05, 2, 4)});
    const HWND dialog = CreateDialogParam(library(), "PasswordDlg", nullptr, PasswordProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_USER), 0);
    DestroyWindow(dialog);

    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    std::filesystem::create_directories(folder);
    run([&](win32::DialogPilot& p) {
        const auto problems = win32::findLayoutProblems(p.dialog());
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(p.caption(), "Passwords");
        EXPECT_TRUE(win32::renderWindowToPng(p.dialog(), (folder / "P32PAVUTIL1-PasswordDlg.png").string()));
        p.press(IDCANCEL);
    });
    EXPECT_TRUE(std::filesystem::exists(folder / "P32PAVUTIL1-PasswordDlg.png"));
}

}  // namespace

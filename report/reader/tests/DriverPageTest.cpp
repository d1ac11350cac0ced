// The page "Available Controller Drivers": the scan's lines, the folder
// chooser behind "Find All", and the folder search the scan walks.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "afxui/CPropertySheet.h"
#include "rpproject/CPLCData.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32/path.h"
#include "win32/registry.h"
#include "win32ui/application.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolderEdit = 744;
constexpr int kFindAll = 745;
constexpr int kDriverList = 6000;
constexpr int kBrowserPath = 14148;  // the path edit of the folder browser

// RegQueryValue reads the unnamed value of a key, so a name such as "P32MPLC014.DLL\\FullPath"
// leads to a subkey. The text "<missing>" tells an absent key from one whose value is empty.
std::string registryText(const std::string& subKey) {
    // The buffer is zeroed and one byte longer than the size passed on, so the text ends in a zero
    // even if the value fills the 256 bytes.
    char data[257] = {};
    LONG size = 256;
    const std::string path = "Software\\Quen\\Report\\PLCDrivers\\" + subKey;
    if (RegQueryValue(HKEY_CURRENT_USER, path.c_str(), data, &size) != ERROR_SUCCESS) return "<missing>";
    return data;
}

// FindFirst and FindNext return true when there is nothing more to find, hence the negated loop
// condition. The record is closed after the loop in either case, also when the first search found
// nothing.
std::vector<std::string> found(const std::string& pattern) {
    std::vector<std::string> names;
    PLCFindRecord record;
    for (bool done = CPLCData::FindFirst(pattern.c_str(), record); !done; done = CPLCData::FindNext(record))
        names.emplace_back(record.fileName.GetString());
    CPLCData::FindProcessClose(record);
    return names;
}

TEST(DriverFolderSearch, PluginPatternsFindTheModulesOfEitherSuffix) {
    testsupport::TempFolder folder;
    // Apart from the two modules, each name fails in one way: a text suffix, another prefix, or a
    // further suffix after ".so". The folder made below has a fitting name but is not a file.
    for (const char* name : {"p32mplc001.so", "P32MPLC002.DLL", "p32mplcx.txt", "other.so", "p32mplc003.so.bak"})
        folder.write(name, "x");
    fs::create_directory(folder.path() / "p32mplc004.so");
    const std::string prefix = folder.path().string() + "/";
    // The pattern says .DLL, yet it also finds .so files and ignores case. The vectors are
    // compared in order: 001 comes before 002, although a plain byte comparison would put the
    // capital 'P' first.
    EXPECT_EQ(found(prefix + "p32mplc*.DLL"), (std::vector<std::string>{"p32mplc001.so", "P32MPLC002.DLL"}));
    EXPECT_EQ(found(prefix + "*.txt"), std::vector<std::string>{"p32mplcx.txt"});
    EXPECT_TRUE(found(prefix + "none*.DLL").empty());
    // A folder that does not exist is treated like one without matches.
    EXPECT_TRUE(found(prefix + "missing/p32mplc*.DLL").empty());
    PLCFindRecord record;
    // A record that FindFirst never filled reports the end at once.
    EXPECT_TRUE(CPLCData::FindNext(record)) << "no search started";
}

// Gives each test one folder with a single plug-in and one with nothing in it, and stands in for
// the user at the dialogs.
class DriverPageTest : public ::testing::Test {
protected:
    DriverPageTest() {
        win32::ensureGuiApplication();
        // One plug-in of the program folder, by a link to its module.
        const fs::path module = fs::path(win32::programFolder()) / "P32MPLC014.so";
        fs::create_symlink(module, drivers_.path() / "P32MPLC014.so");
        drivers_.write("readme.txt", "not a plug-in");
    }
    ~DriverPageTest() override {
        // A script that a test queued but did not use up would otherwise run on a dialog of a
        // later test. The page is cleaned up here while data_ still exists, since members are
        // destroyed after this body.
        win32::clearDialogScripts();
        data_.OnPropertiesClean();
    }

    // To be called from inside a dialog script, when the sheet is shown and its first page has a
    // window.
    static HWND page(CPropertySheet& sheet) { return sheet.GetPage(0)->m_hWnd; }
    // Builds the line from what the scan stored in the registry, so it has meaning only after a
    // scan. The key ends in .DLL although the module is a .so file. With no DLL_Ver key the line
    // ends in "DLL Ver.1.00".
    std::string expectedLine() const {
        const std::string version = registryText("P32MPLC014.DLL\\DLL_Ver");
        return registryText("P32MPLC014.DLL") + "\tFW Drv Ver. 4.00 - DLL Ver." +
               (version == "<missing>" ? "1.00" : version);
    }

    testsupport::TempFolder drivers_;
    testsupport::TempFolder empty_;
    // Collects the message boxes, so that a test can count them and read their texts.
    win32::MessageBoxSink boxes_;
    CPLCData data_;
};

TEST_F(DriverPageTest, ShowsTheScannedPluginsAndScansAChosenFolder) {
    CPropertySheet sheet("Options");
    const std::string folder = drivers_.path().string();
    data_.OnProperties(&sheet, folder.c_str());
    // DoModal does not return until the sheet is closed, so the user's actions are queued before
    // it and run while the sheet is open.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot driverPage(page(sheet));
        EXPECT_EQ(driverPage.text(kFolderEdit), folder);
        EXPECT_EQ(driverPage.items(kDriverList), std::vector<std::string>{expectedLine()});
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "rpproject-driver-page.png").string());

        // Pressing "Find All" opens the browser from within this script, so the browser's own
        // script has to be queued before the press.
        win32::scriptNextDialog([&](win32::DialogPilot& browser) {
            EXPECT_EQ(browser.caption(), "Select directory with 32-bit PLC drivers");
            EXPECT_EQ(browser.text(kBrowserPath), folder) << "the browser starts at the page's folder";
            browser.setText(kBrowserPath, empty_.path().string());
            browser.press(IDOK);
        });
        driverPage.press(kFindAll);
        // No script left over means that the browser did open and was answered.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        EXPECT_EQ(driverPage.text(kFolderEdit), empty_.path().string());
        EXPECT_TRUE(driverPage.items(kDriverList).empty());
        pilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The one box comes from the scan of the empty folder; the first scan found a plug-in and
    // showed none.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Selected directory does not contain\n32-bit DLL files.");
    EXPECT_EQ(registryText("P32MPLC014.DLL"), "<missing>") << "the list was rewritten from the empty folder";

    CString chosen;
    data_.GetSelectedDirectory(chosen);
    EXPECT_EQ(std::string(chosen.GetString()), empty_.path().string());
    data_.OnPropertiesClean();
    CString untouched = "kept";
    data_.GetSelectedDirectory(untouched);
    EXPECT_STREQ(untouched, "kept") << "no page, no folder";
}

TEST_F(DriverPageTest, CancelledChooserKeepsFolderAndList) {
    CPropertySheet sheet("Options");
    // The closing slash is there to show that the edit keeps the folder's text exactly as it was
    // passed in.
    const std::string folder = drivers_.path().string() + "/";
    data_.OnProperties(&sheet, folder.c_str());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot driverPage(page(sheet));
        win32::scriptNextDialog([](win32::DialogPilot& browser) { browser.press(IDCANCEL); });
        driverPage.press(kFindAll);
        EXPECT_EQ(driverPage.text(kFolderEdit), folder);
        EXPECT_EQ(driverPage.items(kDriverList).size(), 1u);
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes_.shown().empty());
    // The scan made on opening registered the plug-in, and neither the cancelled browser nor the
    // cancelled sheet takes that back.
    EXPECT_NE(registryText("P32MPLC014.DLL\\FullPath"), "<missing>");
}

TEST_F(DriverPageTest, TypedFolderIsTheSelectedDirectoryAfterOk) {
    CPropertySheet sheet("Options");
    data_.OnProperties(&sheet, drivers_.path().string().c_str());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // No scan follows the typing. The text is handed over as typed, with its closing slash.
        win32::DialogPilot(page(sheet)).setText(kFolderEdit, "/opt/drivers/");
        pilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    CString chosen;
    data_.GetSelectedDirectory(chosen);
    EXPECT_STREQ(chosen, "/opt/drivers/");
}

// The scan hands one waiting window message on after each plug-in, so the
// host's window keeps answering while many plug-ins load.
TEST_F(DriverPageTest, ScanDispatchesAWaitingMessage) {
    CPropertySheet sheet("Options");
    data_.OnProperties(&sheet, drivers_.path().string().c_str());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND edit = GetDlgItem(page(sheet), kFolderEdit);
        // A posted message carries just the pointer and is read later, when it is dispatched, so
        // the text must not lie in a buffer that may be gone by then.
        static const char posted[] = "posted";
        PostMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(posted));
        data_.FindAllLibraries(drivers_.path().string().c_str());
        EXPECT_EQ(win32::DialogPilot(page(sheet)).text(kFolderEdit), "posted");
        // Called directly, the scan appends to the list: one line from the opening and one from
        // this call make two.
        EXPECT_EQ(win32::DialogPilot(page(sheet)).items(kDriverList).size(), 2u) << "the scan added its line";
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
}

}  // namespace

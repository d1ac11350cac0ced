// The driver list control and the controller selection dialog, driven
// headlessly over the test plug-ins: filters, sorting, selection, picking a
// driver, removing one, and confirming.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QScrollBar>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mec/CPlcInfoList.h"
#include "mec/CPlcSelectDlg.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;

// Control ids by which the pilot finds the dialog's controls; they must equal the ids the dialog
// itself uses.
constexpr int kList = 43804;
constexpr int kActiveDriver = 43801;
constexpr int kRemove = 43802;
constexpr int kSetup = 43818;
constexpr int kModeInternal = 43826;
constexpr int kModeExternal = 43827;

// Gives the tests the dialog's list and its copy of the panel setup.
class SelectDialog : public CPlcSelectDlg {
public:
    using CPlcSelectDlg::CPlcSelectDlg;
    CPlcListCtl& list() { return m_list; }
};

// Copies the bytes because the offsets in the panel setup, such as 55 and 67, are odd, and reading
// a WORD through a cast pointer there would be misaligned. The value comes out in the machine's
// byte order.
WORD wordAt(const BYTE* bytes, int offset) {
    WORD value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

DWORD dwordAt(const BYTE* bytes, int offset) {
    DWORD value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// A row arrives as one line with tabs between the cells. For index 1 of "A\tB\tC" the start moves
// to 2, the next tab is at 3, and the cell is "B". In the last column no tab follows, and the huge
// length makes substr run to the end of the line. The index must be lower than the number of
// columns.
std::vector<std::string> column(const win32::DialogPilot& pilot, int index) {
    std::vector<std::string> texts;
    for (const std::string& line : pilot.items(kList)) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = line.find('\t', start) + 1;
        texts.push_back(line.substr(start, line.find('\t', start) - start));
    }
    return texts;
}

// Rows move with the sort order, so the tests find a driver by its file name in column 2 and not
// by a fixed row. The comparison is exact, and -1 means the driver is not listed.
int rowOfDll(const win32::DialogPilot& pilot, const std::string& dll) {
    const std::vector<std::string> dlls = column(pilot, 2);
    for (std::size_t i = 0; i < dlls.size(); ++i)
        if (dlls[i] == dll) return static_cast<int>(i);
    return -1;
}

// A plug-in folder of the test's own with copies of the test plug-ins, a
// registry list of its own, and the full plug-in as the current driver.
class PlcSelectDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        CPlcInfoList::SetApplicationRegistryKey(CString(("MecSelect\\" + test + "\\").c_str()));
        for (const char* file : {"P32MPLC930.so", "P32MPLC931.so", "P32MPLC933.so", "P32MPLC935.so"})
            fs::copy_file(fs::path(win32::programFolder()) / file, folder.path() / file);
        drivers = std::make_unique<CPlcInfoList>();
        drivers->SetDLLPath(CString((folder.path().string() + "/").c_str()));
        // The scan is forced, so the list holds exactly the four drivers just copied, whatever the
        // registry has.
        ASSERT_TRUE(drivers->Load(TRUE));
        current = LoadLibrary("P32MPLC930.dll");
        ASSERT_NE(current, nullptr);
        // A known filler makes later changes visible: bytes still at 0x11 come from the project,
        // while the test plug-in's defaults bring 0xEE.
        std::memset(&project, 0x11, sizeof project);
    }
    // Releases the module loaded in SetUp, restores the static registry key and drops scripts that
    // no dialog used up, so that none of them reaches the next test.
    void TearDown() override {
        FreeLibrary(current);
        drivers.reset();
        CPlcInfoList::SetApplicationRegistryKey(CString("Quen\\"));
        win32::clearDialogScripts();
    }
    // A description the disk holds no file for.
    CPlcInfo* addDescription(BYTE code, const char* name) {
        auto* info = new CPlcInfo;
        info->SetProjectCode(code);
        info->SetName(CString(name));
        // The file name follows from the code: 50 gives "P32MPLC950.dll". No such file is in the
        // test's folder, so the entry can be shown and picked but not loaded.
        info->SetDLLName(CString((std::string("P32MPLC") + std::to_string(900 + code) + ".dll").c_str()));
        // The list takes the raw pointer, and the test does not delete it.
        drivers->AddTail(info);
        return info;
    }

    testsupport::TempFolder folder;
    // Created in SetUp and not as a plain member, because a member would be constructed before the
    // registry key is set.
    std::unique_ptr<CPlcInfoList> drivers;
    HMODULE current = nullptr;
    sPROJECT project{};
};

TEST_F(PlcSelectDlgTest, InternalControllersClientsAndCodeOneStayHidden) {
    for (BYTE code : {1, 2, 107, 126, 214, 222}) addDescription(code, ("Hidden " + std::to_string(code)).c_str());
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    std::vector<std::string> names;
    // The script has to be registered before DoModal, which runs it once the dialog is up. It must
    // end the dialog itself, here with Cancel, or DoModal would not return. Results are carried
    // out in captured variables and checked afterwards.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        names = column(pilot, 0);
        // Leaves a picture of the dialog as a by-product; nothing here is compared with it.
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "mec-select-controller.png").string());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(names, (std::vector<std::string>{"Test Bad Version Driver", "Test Bare Driver", "Test Full Driver",
                                               "Test Twin Driver"}))
        << "sorted by name";
}

TEST_F(PlcSelectDlgTest, AllColumnsAndTheirTitlesFitWithoutAHorizontalScrollBar) {
    // More drivers than the list shows at once: a vertical scroll bar comes.
    for (BYTE code = 40; code < 70; ++code) addDescription(code, ("Extra driver " + std::to_string(code)).c_str());
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    // Starts as true so that the test fails if the script never gets as far as measuring.
    bool horizontalBar = true;
    std::vector<int> widths, needed;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Lets the pending layout work finish, so that the sizes read below are the final ones.
        win32::DialogPilot::settle();
        auto* area = qobject_cast<QAbstractScrollArea*>(win32::widgetOfWindow(pilot.control(kList)));
        ASSERT_NE(area, nullptr);
        horizontalBar = area->horizontalScrollBar()->isVisible();
        const auto headers = area->findChildren<QHeaderView*>();
        for (QHeaderView* header : headers) {
            // The search returns the row header too, so it is skipped; the hint compared further
            // down is the width a title needs.
            if (header->orientation() != Qt::Horizontal) continue;
            for (int column = 0; column < header->count(); ++column) {
                widths.push_back(header->sectionSize(column));
                needed.push_back(header->sectionSizeHint(column));
            }
        }
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_FALSE(horizontalBar);
    ASSERT_EQ(widths.size(), 4u);
    for (std::size_t column = 0; column < widths.size(); ++column)
        EXPECT_GE(widths[column], needed[column]) << "the title of column " << column << " is cut";
}

// The list opens sorted by name. The first click on column 2 sorts upwards, the second turns the
// order round, and the click on column 3 then sorts by that column while staying downwards.
TEST_F(PlcSelectDlgTest, ColumnClicksSortUpThenDownAndAnotherColumnKeepsTheDirection) {
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    std::vector<std::vector<std::string>> orders;
    std::vector<BOOL> ascending;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        for (int clicked : {2, 2, 3}) {
            // Builds the notification a list view sends when a column header is clicked.
            // SendMessage returns after the dialog has handled it, so the new order can be read
            // straight away.
            NMLISTVIEW click{};
            click.hdr.hwndFrom = dialog.list().m_hWnd;
            click.hdr.idFrom = kList;
            click.hdr.code = LVN_COLUMNCLICK;
            click.iSubItem = clicked;
            ::SendMessage(pilot.dialog(), WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&click));
            orders.push_back(column(pilot, clicked));
            ascending.push_back(dialog.list().IsSortAscending());
        }
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(orders.size(), 3u);
    const std::vector<std::string> dllsUp{"P32MPLC930.dll", "P32MPLC931.dll", "P32MPLC933.dll", "P32MPLC935.dll"};
    EXPECT_EQ(orders[0], dllsUp);
    // The same names read backwards, which proves the second click reversed the order and did not
    // just sort again.
    EXPECT_EQ(orders[1], std::vector<std::string>(dllsUp.rbegin(), dllsUp.rend()));
    EXPECT_EQ(orders[2], (std::vector<std::string>{"2.50", "1.10", "1.00", "1.00"}));
    EXPECT_EQ(ascending, (std::vector<BOOL>{TRUE, FALSE, FALSE}));
}

TEST_F(PlcSelectDlgTest, FileNamesMatchWhateverTheCaseDriverNamesExactly) {
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    // The checks run inside the script because the list needs its window, which exists while the
    // dialog is open.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CPlcListCtl& list = dialog.list();
        EXPECT_TRUE(list.SetSelectedDriverDll(CString("p32mplc935.DLL")));
        EXPECT_EQ(list.GetSelectedDriverDll(), "P32MPLC935.dll");
        // A failed search by name does not restore the earlier selection: it is cleared before the
        // search starts.
        EXPECT_FALSE(list.SetSelectedDriver(CString("test twin driver")));
        EXPECT_EQ(list.GetSelectedDriver(), nullptr) << "the selection was cleared first";
        EXPECT_TRUE(list.SetSelectedDriver(CString("Test Twin Driver")));
        // The cast picks the overload that takes a description; a bare null pointer could also be
        // meant for the other one. Null selects nothing and returns FALSE.
        EXPECT_FALSE(list.SetSelectedDriver(static_cast<CPlcInfo*>(nullptr)));
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(PlcSelectDlgTest, PickingADriverTakesItsDefaultsWithoutANetwork) {
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    // The copy is already there before the dialog opens, so it is made on construction. Picking a
    // driver changes this copy.
    EXPECT_EQ(dialog.GetTargetCopy()[0], 0x11) << "a copy of the project's panel setup";
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kActiveDriver), "Test Full Driver");
        EXPECT_EQ(rowOfDll(pilot, "P32MPLC930.dll"), pilot.selection(kList)) << "the current driver is selected";
        ASSERT_TRUE(pilot.choose(kList, rowOfDll(pilot, "P32MPLC935.dll")));
        EXPECT_TRUE(pilot.isEnabled(kSetup));
        EXPECT_TRUE(pilot.isEnabled(kRemove));
        pilot.press(IDCANCEL);
    });
    // The dialog is cancelled, yet its copy keeps what the last pick put there, so it can be
    // examined after the dialog has closed.
    dialog.DoModal();
    const BYTE* copy = dialog.GetTargetCopy();
    EXPECT_EQ(copy[100], 0xEE) << "the plug-in's defaults";
    // The defaults are taken over first and then adjusted: the word at 55 and the double word at
    // 57 are zeroed, and of byte 61 the lowest bit must be 0 while the other seven keep the
    // plug-in's 0xEE.
    EXPECT_EQ(wordAt(copy, 55), 0);
    EXPECT_EQ(dwordAt(copy, 57), 0u);
    EXPECT_EQ(copy[61] & 0x01, 0);
    EXPECT_EQ(copy[61] & 0xFE, 0xEE);
    // The picked driver's project code, 31, is put in twice, as a word at 67 and as a byte at 69.
    EXPECT_EQ(wordAt(copy, 67), 31);
    EXPECT_EQ(copy[69], 31);
    EXPECT_EQ(dialog.GetSelectedDriverDll(), "P32MPLC935.dll");
    // Picking a driver is not the same as setting it up; that happens when the dialog is
    // confirmed.
    EXPECT_FALSE(dialog.IsSetupDone());
}

TEST_F(PlcSelectDlgTest, PickingTheCurrentDriverAgainTakesItsDefaultsBack) {
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.choose(kList, rowOfDll(pilot, "P32MPLC935.dll"));
        pilot.choose(kList, rowOfDll(pilot, "P32MPLC930.dll"));
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    // The filler would read as 0x1111 and a leftover from the first pick as 31, so 30 shows that
    // the defaults were fetched again for the second pick.
    EXPECT_EQ(wordAt(dialog.GetTargetCopy(), 67), 30) << "the copy belongs to the driver selected";
    EXPECT_EQ(dialog.GetSelectedDriverDll(), "P32MPLC930.dll");
}

TEST_F(PlcSelectDlgTest, RefreshScansTheFolderAndSelectsTheCurrentDriverAgain) {
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    std::vector<std::string> dlls;
    std::string active;
    int selected = -1;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The file disappears while the dialog is open, so the list can learn of it just by
        // scanning the folder again.
        fs::remove(folder.path() / "P32MPLC931.so");
        pilot.press(43803);
        dlls = column(pilot, 2);
        active = pilot.text(kActiveDriver);
        selected = pilot.selection(kList);
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    // The order follows the driver names, not the files: Bad Version, Full, Twin. The Bare driver
    // is gone along with its file.
    EXPECT_EQ(dlls, (std::vector<std::string>{"P32MPLC933.dll", "P32MPLC930.dll", "P32MPLC935.dll"}));
    EXPECT_EQ(active, "Test Full Driver");
    ASSERT_GE(selected, 0);
    EXPECT_EQ(dlls[static_cast<std::size_t>(selected)], "P32MPLC930.dll");
    // The dialog works on the caller's list, so the rescan shows there as well.
    EXPECT_EQ(drivers->GetCount(), 3);
}

TEST_F(PlcSelectDlgTest, TheCurrentDriverCannotBeRemoved) {
    // Catches the message boxes, so none waits for a user, and keeps their texts for the checks.
    win32::MessageBoxSink boxes;
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // No driver is picked first, because the current one is already selected when the dialog
        // opens.
        pilot.press(kRemove);
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not remove the driver that is currently loaded.");
    EXPECT_NE(drivers->FindDLL(CString("P32MPLC930.dll")), nullptr);
}

TEST_F(PlcSelectDlgTest, RemovingAsksWhetherToDeleteTheFileToo) {
    struct Case {
        int answer;
        bool listed;
        bool fileKept;
    } cases[] = {{IDCANCEL, true, true}, {IDNO, false, true}, {IDYES, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Brings back the entry that the round before may have taken out of the list.
        ASSERT_TRUE(drivers->Load(TRUE));
        win32::MessageBoxSink boxes;
        boxes.queueAnswer(c.answer);
        SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
        std::vector<std::string> dllsAfter;
        int selectedAfter = -1;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.choose(kList, rowOfDll(pilot, "P32MPLC933.dll"));
            pilot.press(kRemove);
            dllsAfter = column(pilot, 2);
            selectedAfter = pilot.selection(kList);
            pilot.press(IDCANCEL);
        });
        dialog.DoModal();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("permanently  delete the driver"), std::string::npos);
        // The second button is the default, so pressing Enter does not choose the first.
        EXPECT_EQ(boxes.shown()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
        const bool shown = std::find(dllsAfter.begin(), dllsAfter.end(), "P32MPLC933.dll") != dllsAfter.end();
        EXPECT_EQ(shown, c.listed);
        EXPECT_EQ(drivers->FindDLL(CString("P32MPLC933.dll")) != nullptr, c.listed);
        EXPECT_EQ(fs::exists(folder.path() / "P32MPLC933.so"), c.fileKept);
        // With the removed row gone the selection must not stay empty or slide to a neighbour; it
        // returns to the current driver.
        if (!c.listed) {
            EXPECT_EQ(dllsAfter.at(static_cast<std::size_t>(selectedAfter)), "P32MPLC930.dll")
                << "the current driver is selected again";
        }
    }
}

// The two drivers have different project codes, 30 and 31, but share a compatibility class, so no
// question may be asked and no answer is queued.
TEST_F(PlcSelectDlgTest, SwitchingWithinACompatibilityClassNeedsNoConfirmation) {
    win32::MessageBoxSink boxes;
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.choose(kList, rowOfDll(pilot, "P32MPLC935.dll"));
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(dialog.GetSelectedDriverDll(), "P32MPLC935.dll");
    EXPECT_TRUE(dialog.IsSetupDone()) << "OK ran the setup dialog of the picked driver";
}

TEST_F(PlcSelectDlgTest, WithoutACurrentDriverOkAsksAndCancelStays) {
    win32::MessageBoxSink boxes;
    // Answers are used in the order they are queued: the first OK press meets Cancel, the second
    // meets OK.
    boxes.queueAnswer(IDCANCEL);
    boxes.queueAnswer(IDOK);
    SelectDialog dialog(drivers.get(), &project, nullptr, IPLCMODE_EXTERNAL, 0, nullptr);
    bool endedAfterCancel = true;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(IDOK)) << "nothing selected";
        EXPECT_EQ(pilot.text(kActiveDriver), "");
        pilot.choose(kList, rowOfDll(pilot, "P32MPLC935.dll"));
        pilot.press(IDOK);
        // Read between the two presses, because after the second one the dialog has ended in any
        // case.
        endedAfterCancel = pilot.ended();
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(endedAfterCancel);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "You are switching to a different controller. Address information may be lost. Continue ?");
}

TEST_F(PlcSelectDlgTest, APlugInThatDoesNotLoadCountsAsSetUp) {
    // Code 50 has no file behind it, so its setup dialog cannot run. The test requires that OK
    // still closes the dialog and that the driver counts as set up; otherwise such an entry could
    // never be confirmed.
    addDescription(50, "Not On Disk");
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDOK);
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_EXTERNAL, 0, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.choose(kList, rowOfDll(pilot, "P32MPLC950.dll"));
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.IsSetupDone());
    EXPECT_EQ(dialog.GetSelectedDriverDll(), "P32MPLC950.dll");
    ASSERT_EQ(boxes.shown().size(), 1u) << "another project code and compatibility class";
}

TEST_F(PlcSelectDlgTest, InternalControllerOnlyNeedsNoDriver) {
    // An entry with project code 107 counts as an installed internal controller. Without one the
    // mode buttons are disabled and the dialog falls back to external, as the last test shows.
    addDescription(107, "Internal");
    win32::MessageBoxSink boxes;
    SelectDialog dialog(drivers.get(), &project, nullptr, IPLCMODE_INTERNAL, 1, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(kModeInternal));
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        EXPECT_FALSE(pilot.isEnabled(kList));
        EXPECT_FALSE(pilot.isEnabled(kSetup));
        // Switching the mode updates the controls at once: external turns the list on and OK off
        // until a driver is picked. Going back to internal makes OK available again without one.
        pilot.check(kModeExternal, true);
        EXPECT_FALSE(pilot.isEnabled(IDOK)) << "an external controller needs a driver";
        EXPECT_TRUE(pilot.isEnabled(kList));
        pilot.check(kModeInternal, true);
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetControllerMode(), IPLCMODE_INTERNAL);
    // An internal controller needs no plug-in, so the dialog confirms with an empty file name.
    EXPECT_EQ(dialog.GetSelectedDriverDll(), "");
}

TEST_F(PlcSelectDlgTest, ModesAreFixedWhenNoInternalControllerIsInstalled) {
    // Internal mode is asked for, but none of the four plug-ins is an internal controller. The
    // dialog therefore starts in external mode with both buttons disabled, and GetControllerMode
    // reports that mode and not the one passed in.
    SelectDialog dialog(drivers.get(), &project, current, IPLCMODE_INTERNAL, 1, nullptr);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(kModeExternal));
        EXPECT_FALSE(pilot.isEnabled(kModeInternal));
        EXPECT_FALSE(pilot.isEnabled(kModeExternal));
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.GetControllerMode(), IPLCMODE_EXTERNAL);
}

}  // namespace

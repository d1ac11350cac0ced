// The trend buffer dialog with its General and Sampling pages, driven as a
// user would: inserting, deleting and renaming buffers, the memory they
// take, the checks that keep a buffer from being left, and page bindings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "trends/TrendBufConfigDlg.h"
#include "trends/TrendBufferRules.h"
#include "trends/TrendIds.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

// Runs the trend buffer dialogs against a small in-memory model and compares the buffers, message
// boxes and control states that result. The fixture installs this host and a panel description as
// the current ones, and its helpers fill a working list of buffers and the curves on the pages. A
// test builds that data first, then hands Run a script that acts on the open dialog through a
// pilot. What can be seen only while the dialog is open is copied to locals by the script and
// compared after Run returns. The dialog changes the working list in place, so results are read
// from there.
class TrendHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CTrendBufferVector* GetTrendBuffers() override { return &buffers; }
    const CPageVector* GetPages() override { return &pages; }
    CInternalVarList variables;
    CTrendBufferVector buffers;
    CPageVector pages;
};

class TrendBufferDialog : public ::testing::Test {
protected:
    TrendBufferDialog() {
        model::SetCurrentTouchHost(&host);
        // Pages 1 to 3 land at indexes 0 to 2; UseOnPage relies on that order.
        for (int number = 1; number <= 3; ++number) {
            auto* page = new CPageData;
            page->SetPageNumber(number);
            host.pages.push_back(page);
        }
        // The limit is 1000 bytes. A variable buffer of 10 samples takes 10 * 4 = 40 bytes, so a
        // few default buffers fit while one of 300 samples does not.
        UseModel("MemoryForTrends=1000\n", 0);
    }
    // The body runs before the members are destroyed, so the global host and panel pointers are
    // cleared while host and panel still exist.
    ~TrendBufferDialog() override {
        working.DeleteAll();
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelModel(nullptr);
    }
    // Can be called again within a test to change the limits, but before the dialog opens. The
    // attributes are whole lines of the [Attributes] section, each with its line end; kilobytes is
    // set on the panel directly and does not come from the file.
    void UseModel(const std::string& attributes, LONG kilobytes) {
        const auto path = folder.write("MODEL.INI", "[Attributes]\n" + attributes);
        panel.ReadModelDescriptionFile(path.string(), 600, TRUE);
        panel.GetRecord()->firmwareMajor = 6;
        panel.trendMemoryKb = kilobytes;
        model::SetCurrentPanelModel(&panel);
    }
    // A valid buffer sampling a panel variable every second.
    CTrendBufferData* AddBuffer(LONG id, const std::string& name, LONG page = 0, LONG samples = 10) {
        // The working list takes the buffer over and DeleteAll frees it, so the returned pointer
        // is good only while the buffer stays in the list. Page 0 means all pages. The second
        // scaling value must not be 0, or the dialog's checks refuse the buffer.
        auto* buffer = new CTrendBufferData;
        buffer->SetId(id);
        buffer->SetName(name);
        buffer->SetPage(page);
        buffer->SetSamples(samples);
        buffer->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
        buffer->SetVariableName(offsetof(sTRENDBUFREC, sampledName), "V" + std::to_string(id));
        buffer->SetScaling(1, 1, 0);
        working.Append(buffer);
        return buffer;
    }
    // A trend window on the page (1-based) with a curve that draws the buffer.
    void UseOnPage(LONG id, int page) {
        // Add the buffer before calling this: the curve takes its name from the working list, and
        // an id not found there gets the name "Curve". The page must be 1 to 3, as the index is
        // not checked.
        auto* window = new CTrendWndData;
        auto curve = std::make_unique<CTrendCurveData>();
        const CTrendBufferData* buffer = working.FindById(id);
        curve->SetBuffer(static_cast<WORD>(id), buffer ? buffer->GetName() : "Curve");
        window->AddCurve(std::move(curve));
        host.pages[page - 1]->GetList(model::PageList::TouchCells).push_back(window);
    }
    // Sends the dialog the notification a list view gives its parent when a label edit ends. A
    // null text stands for a cancelled edit, which leaves the name as it was; any other text is
    // the name the user typed.
    static void FinishLabelEdit(HWND dialog, int item, const char* text) {
        NMLVDISPINFO info{};
        info.hdr.hwndFrom = ::GetDlgItem(dialog, IDC_TB_LIST);
        info.hdr.idFrom = IDC_TB_LIST;
        info.hdr.code = LVN_ENDLABELEDIT;
        info.item.iItem = item;
        info.item.pszText = const_cast<char*>(text);
        ::SendMessage(dialog, WM_NOTIFY, IDC_TB_LIST, reinterpret_cast<LPARAM>(&info));
    }
    static void SelectRow(win32::DialogPilot& pilot, int row) {
        LVITEM state{};
        // The mask names the bits to change and the state gives their new values, so using the
        // same bits for both turns selection and focus on together.
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = state.stateMask;
        ::SendMessage(pilot.control(IDC_TB_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&state));
        win32::DialogPilot::settle();
    }
    static std::string NameColumn(const win32::DialogPilot& pilot, std::size_t row) {
        const auto rows = pilot.items(IDC_TB_LIST);
        if (row >= rows.size()) return "<none>";
        return rows[row].substr(0, rows[row].find('\t'));
    }
    // A pilot of a page of the dialog's sheet, made active first.
    static win32::DialogPilot PageOf(CTrendBufConfigDlg& dialog, int index) {
        // The window handle is read only after the page is active, because a property sheet
        // normally creates a page's window when it is first shown.
        dialog.GetSheet()->SetActivePage(index);
        win32::DialogPilot::settle();
        return win32::DialogPilot(dialog.GetSheet()->GetPage(index)->GetSafeHwnd());
    }
    // The script has to be queued before DoModal, which does not return until the dialog closes.
    // Many scripts press no closing button, or press an OK that is refused; IDCANCEL is given for
    // them. Cancelling does not take back changes already made to the working list.
    INT_PTR Run(CTrendBufConfigDlg& dialog, win32::DialogScript script) {
        dialog.SetTrendBufferVector(&working);
        win32::scriptNextDialog(std::move(script), IDCANCEL);
        return dialog.DoModal();
    }

    ModelEnvironment environment;
    TrendHost host;
    testsupport::TempFolder folder;
    CPanelDisplayData panel;
    // The list that Run gives to the dialog. It is separate from host.buffers, which the tests
    // leave empty.
    CTrendBufferVector working;
    // Collects the message boxes in the order shown and answers them from the queue, so an answer
    // must be queued before Run.
    win32::MessageBoxSink boxes;
};

// A page sees its own buffers plus those for all pages. Moving the page 3 buffer to all pages
// gives page 2 a total of 5 + 1 + 15 = 21, one too many. Moving one of page 2's own gives 5 + 1 +
// 14 = 20, which is still allowed, because that buffer is no longer counted for page 2 itself.
TEST(TrendBufferRules, AllPagesIsAllowedOnlyWhileNoPageSeesMoreThanTwenty) {
    CTrendBufferVector buffers;
    auto add = [&](LONG page) {
        auto* buffer = new CTrendBufferData;
        buffer->SetPage(page);
        buffers.Append(buffer);
        return buffer;
    };
    for (int i = 0; i < 5; ++i) add(0);
    CTrendBufferData* onPage2 = nullptr;
    for (int i = 0; i < 15; ++i) onPage2 = add(2);
    CTrendBufferData* onPage3 = add(3);
    EXPECT_FALSE(trends::MayServeAllPages(buffers, *onPage3)) << "page 2 would see 6 + 15";
    EXPECT_TRUE(trends::MayServeAllPages(buffers, *onPage2)) << "page 2 would see 6 + 14";
    buffers.DeleteAll();
}

// Eleven buffers are the fewest of this size that pass 32 bits: 11 * 99999999 * 4 = 4399999956,
// above 4294967295, while ten give 3999999960. The buffer with -5 samples must add nothing rather
// than reduce the sum.
TEST(TrendBufferRules, TheMemoryOfAllBuffersIsSummedIn64Bits) {
    CTrendBufferVector buffers;
    for (int i = 0; i < 11; ++i) {
        auto* buffer = new CTrendBufferData;
        buffer->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
        buffer->SetSamples(99999999);
        buffers.Append(buffer);
    }
    auto* negative = new CTrendBufferData;
    negative->SetSamples(-5);
    buffers.Append(negative);
    EXPECT_EQ(trends::TotalBufferMemory(buffers), 11ull * 99999999ull * 4ull);
    buffers.DeleteAll();
}

// MemoryForTrends counts bytes and the panel's value counts kilobytes, so 2 becomes 2048 and beats
// 1000, while 0 leaves the 1000 in force. The count limit is an optional: without its key it has
// no value, which is different from a limit of 0.
TEST_F(TrendBufferDialog, TheMemoryLimitIsTheLargerOfTheModelsAndTheKilobytes) {
    EXPECT_EQ(trends::TrendMemoryLimit(), 1000u);
    UseModel("MemoryForTrends=1000\n", 2);
    EXPECT_EQ(trends::TrendMemoryLimit(), 2048u);
    UseModel("", 3);
    EXPECT_EQ(trends::TrendMemoryLimit(), 3072u) << "without the key the kilobytes are the limit";
    EXPECT_FALSE(trends::TrendBufferCountLimit().has_value());
    UseModel("MaxTrendBuffersOnPage=7\n", 0);
    EXPECT_EQ(trends::TrendBufferCountLimit(), 7);
}

TEST_F(TrendBufferDialog, InsertNamesNewBuffersAndTheStatusShowsTheMemory) {
    CTrendBufConfigDlg dialog;
    std::vector<std::string> names, statuses;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        statuses.push_back(pilot.text(IDC_TB_STATUS));
        pilot.pressToolbarButton(IDC_TB_TOOLBAR, ID_TREND_BUF_INSERT);
        // Ends the name edit with no text, so the proposed name stays. The second insert then
        // finds "New Buffer" taken and has to number its own.
        FinishLabelEdit(pilot.dialog(), 0, nullptr);
        pilot.pressToolbarButton(IDC_TB_TOOLBAR, ID_TREND_BUF_INSERT);
        FinishLabelEdit(pilot.dialog(), 1, nullptr);
        names = {NameColumn(pilot, 0), NameColumn(pilot, 1)};
        statuses.push_back(pilot.text(IDC_TB_STATUS));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"New Buffer", "New Buffer (2)"}));
    ASSERT_EQ(working.Buffers().size(), 2u);
    EXPECT_EQ(working.Buffers()[0]->GetId(), 1);
    EXPECT_EQ(working.Buffers()[1]->GetId(), 2);
    // Nothing is used yet, and 1000 / 1024 = 0.977 is shown as 0.98.
    EXPECT_EQ(statuses.front(), "Used : 0.00 KB  Free : 0.98 KB");
    // Both new buffers have the same defaults, so twice the first is the total. The subtraction
    // below starts from 1000.0 to be done in floating point.
    const unsigned long long used = working.Buffers()[0]->GetMemoryUse() * 2;
    char expected[80];
    std::snprintf(expected, sizeof expected, "Used : %2.2f KB  Free : %2.2f KB", used / 1024.0, (1000.0 - used) / 1024.0);
    EXPECT_EQ(statuses.back(), expected);
}

TEST_F(TrendBufferDialog, ABufferInUseIsNotDeletedAndTheOthersLeaveTheirIds) {
    AddBuffer(1, "Used");
    AddBuffer(2, "Free one");
    AddBuffer(3, "Free two");
    UseOnPage(1, 3);
    CTrendBufConfigDlg dialog;
    std::vector<std::string> usedOn;
    bool deleteEnabledOnUsed = true;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        // The last column tells where a buffer is used. If a row had no tab, rfind + 1 would wrap
        // to 0 and give the whole row.
        for (const auto& row : pilot.items(IDC_TB_LIST)) usedOn.push_back(row.substr(row.rfind('\t') + 1));
        // No row has been selected by the script, so this reads the state for the first buffer,
        // the used one, as the dialog opens.
        deleteEnabledOnUsed = pilot.isToolbarButtonEnabled(IDC_TB_TOOLBAR, ID_TREND_BUF_DELETE);
        // The delete command itself refuses a used buffer too.
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_TREND_BUF_DELETE, 0);
        SelectRow(pilot, 1);
        pilot.pressToolbarButton(IDC_TB_TOOLBAR, ID_TREND_BUF_DELETE);
        pilot.press(IDOK);
    });
    EXPECT_EQ(usedOn, (std::vector<std::string>{"Page:3", "Free", "Free"}));
    EXPECT_FALSE(deleteEnabledOnUsed);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().front().text, "Cannot Delete. This trend buffer is used by at least one trend viewer.\n");
    // Only id 2 is reported as deleted. The last buffer keeps id 3 instead of closing the gap,
    // since curves refer to buffers by id.
    EXPECT_EQ(dialog.GetDeletedIds(), (std::vector<LONG>{2}));
    ASSERT_EQ(working.Buffers().size(), 2u);
    EXPECT_EQ(working.Buffers()[1]->GetId(), 3);
}

TEST_F(TrendBufferDialog, RenamesRefuseTakenNamesAndBlanksAndAskForBuffersInUse) {
    AddBuffer(1, "Pressure");
    AddBuffer(2, "Flow");
    UseOnPage(2, 1);
    boxes.queueAnswer(IDYES);
    CTrendBufConfigDlg dialog;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        // Differs from the other buffer's name only in case and still counts as taken. This
        // refusal and the blank one below are silent: the single box expected at the end belongs
        // to the third rename.
        FinishLabelEdit(pilot.dialog(), 0, "FLOW");
        FinishLabelEdit(pilot.dialog(), 0, "   ");
        // The buffer is used by a curve on page 1, so the dialog asks first and the queued Yes
        // lets the rename through. The trailing blank is kept in both the buffer and the curve.
        FinishLabelEdit(pilot.dialog(), 1, "Level ");
        pilot.press(IDOK);
    });
    EXPECT_EQ(working.Buffers()[0]->GetName(), "Pressure");
    EXPECT_EQ(working.Buffers()[1]->GetName(), "Level ");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("This trend buffer is used by at least one trend viewer.\n"), std::string::npos);
    auto* window = static_cast<CTrendWndData*>(host.pages[0]->GetList(model::PageList::TouchCells).front());
    EXPECT_EQ(window->GetCurve(0)->GetBufferName(), "Level ") << "Yes renames the curves";
}

// Both ends of the period are excluded, so 0 and 9999 are refused. In the last case 300 samples *
// 4 bytes = 1200, which is 200 over the limit of 1000. The page is the one the sheet must turn to,
// 0 for General and 1 for Sampling; -1 leaves it unchecked.
TEST_F(TrendBufferDialog, TheChecksNameWhatIsWrongAndKeepTheDialogOpen) {
    const struct {
        const char* what;
        void (*spoil)(CTrendBufferData&);
        std::string message;
        int page;
    } cases[] = {
        {"period 0", [](CTrendBufferData& b) { b.SetPeriod(0); },
         "Cyclical sampling period must be greater then 0 and less then 9999.", 1},
        {"period 9999", [](CTrendBufferData& b) { b.SetPeriod(9999); },
         "Cyclical sampling period must be greater then 0 and less then 9999.", 1},
        {"A2 0", [](CTrendBufferData& b) { b.SetScaling(1, 0, 0); }, "Scaling parameter A2 cannot be zero!", 0},
        {"too big", [](CTrendBufferData& b) { b.SetSamples(300); },
         "Total size of all trend buffers exceeds available memory for 200 bytes.\nPlease correct the sample size.", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty list and no recorded boxes, so the one box counted below
        // comes from its own buffer.
        working.DeleteAll();
        working.Buffers().clear();
        boxes.clear();
        c.spoil(*AddBuffer(1, "B"));
        CTrendBufConfigDlg dialog;
        // Starts with values the checks do not accept, so a script that never ran would fail the
        // test.
        bool ended = true;
        int activePage = -2;
        Run(dialog, [&](win32::DialogPilot& pilot) {
            pilot.press(IDOK);
            // Must be read inside the script, because the dialog is cancelled afterwards. That
            // cancel runs no checks, which would add a second box.
            ended = pilot.ended();
            activePage = dialog.GetSheet()->GetActiveIndex();
        });
        EXPECT_FALSE(ended);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        if (c.page >= 0) EXPECT_EQ(activePage, c.page);
    }
}

// AddBuffer starts with a panel variable of 4 bytes. Checking the controller option swaps the
// variable list for the address field, updates the byte count and sets the flag in the buffer at
// once, without OK.
TEST_F(TrendBufferDialog, TheGeneralPageSwitchesTheSampledValueAndItsBytes) {
    CTrendBufferData* buffer = AddBuffer(1, "B");
    CTrendBufConfigDlg dialog;
    std::string variableBytes, plcBytes;
    bool addressShown = false;
    Run(dialog, [&](win32::DialogPilot&) {
        auto page = PageOf(dialog, 0);
        variableBytes = page.text(IDC_TBG_BYTES);
        page.check(IDC_TBG_PLC, true);
        plcBytes = page.text(IDC_TBG_BYTES);
        addressShown = page.isVisible(IDC_TBG_ADDRESS) && !page.isVisible(IDC_TBG_VARIABLE_COMBO);
    });
    EXPECT_EQ(variableBytes, "4");
    EXPECT_EQ(plcBytes, "1") << "the width of the address's format (none without a driver)";
    EXPECT_TRUE(addressShown);
    EXPECT_TRUE(buffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC);
}

// The buffer starts out sampling a panel variable. Choosing sampling on the controller must also
// set the controller flag, though the script never touches the General page, and the period no
// longer applies.
TEST_F(TrendBufferDialog, OnPlcSamplingMakesTheSampledValueAControllerAddress) {
    CTrendBufferData* buffer = AddBuffer(1, "B");
    CTrendBufConfigDlg dialog;
    bool periodEnabled = true;
    Run(dialog, [&](win32::DialogPilot&) {
        auto page = PageOf(dialog, 1);
        page.check(IDC_TBS_ON_PLC, true);
        periodEnabled = page.isEnabled(IDC_TBS_PERIOD);
    });
    EXPECT_EQ(buffer->GetSamplingMode(), TRENDBUF_MODE_ON_PLC);
    EXPECT_TRUE(buffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC);
    EXPECT_FALSE(periodEnabled);
}

TEST_F(TrendBufferDialog, PageBindingsKeepToTheCurvesAndToTwentyBuffersAPage) {
    // Set before the dialog opens, since the bindings offered depend on the current page. Buffer 1
    // is bound to and drawn on this page; buffer 2 is bound to and drawn on page 2.
    environment.editor.currentPageNumber = 1;
    AddBuffer(1, "Used here", 1);
    UseOnPage(1, 1);
    AddBuffer(2, "Used elsewhere", 2);
    UseOnPage(2, 2);
    CTrendBufConfigDlg dialog;
    bool onPageEnabled = true, currentEnabled = true;
    LONG elsewherePage = -1;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        auto page = PageOf(dialog, 0);
        onPageEnabled = page.isEnabled(IDC_TBG_ON_PAGE);
        SelectRow(pilot, 1);
        // A disabled button cannot be clicked, so the click is sent to the page as a command. The
        // handler has to refuse it by itself, with a message and page 2 left in place.
        currentEnabled = page.isEnabled(IDC_TBG_CURRENT_PAGE);
        ::SendMessage(page.dialog(), WM_COMMAND, MAKEWPARAM(IDC_TBG_CURRENT_PAGE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(page.control(IDC_TBG_CURRENT_PAGE)));
        elsewherePage = working.Buffers()[1]->GetPage();
    });
    EXPECT_FALSE(onPageEnabled) << "a buffer used on the current page";
    EXPECT_FALSE(currentEnabled) << "a buffer used on another page";
    EXPECT_EQ(elsewherePage, 2);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "This buffer is already used on another page.");
}

TEST_F(TrendBufferDialog, AllPagesIsRefusedWhenAPageWouldSeeMoreThanTwenty) {
    // Five buffers for all pages, fifteen for page 2 and one for page 3. Giving the last one to
    // all pages would let page 2 see 5 + 1 + 15 = 21. With one sample each they need only 21 * 4 =
    // 84 bytes, so memory plays no part.
    for (LONG id = 1; id <= 5; ++id) AddBuffer(id, "All" + std::to_string(id), 0, 1);
    for (LONG id = 6; id <= 20; ++id) AddBuffer(id, "P2-" + std::to_string(id), 2, 1);
    CTrendBufferData* third = AddBuffer(21, "P3", 3, 1);
    // Moves the page 3 buffer to the front, where it is the one shown when the dialog opens. Until
    // pop_back the list holds its pointer twice, and DeleteAll must never see it so.
    working.Buffers().insert(working.Buffers().begin(), working.Buffers().back());
    working.Buffers().pop_back();
    UseModel("MemoryForTrends=100000\n", 0);
    CTrendBufConfigDlg dialog;
    Run(dialog, [&](win32::DialogPilot&) {
        auto page = PageOf(dialog, 0);
        page.check(IDC_TBG_ALL_PAGES, true);
    });
    EXPECT_EQ(third->GetPage(), 3);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "There can be only 20 trend buffers on one page.");
}

TEST_F(TrendBufferDialog, TheChoiceOfABufferFiltersByWindowPageAndSampling) {
    CTrendBufferData* cyclic = AddBuffer(1, "Cyclic");
    CTrendBufferData* event = AddBuffer(2, "Event");
    event->SetSamplingMode(TRENDBUF_MODE_EVENT);
    CTrendBufferData* otherPage = AddBuffer(3, "Other page", 2);
    CTrendWndData window;
    // The window is on page 1. Buffers 1 and 2 serve all pages and are told apart by sampling
    // mode; buffer 3 is bound to page 2 and is left out even with kAll.
    EXPECT_TRUE(CTrendBufferAddDlg::IsOffered(*cyclic, CTrendBufferAddDlg::kCyclic, &window, 1));
    EXPECT_FALSE(CTrendBufferAddDlg::IsOffered(*event, CTrendBufferAddDlg::kCyclic, &window, 1));
    EXPECT_TRUE(CTrendBufferAddDlg::IsOffered(*event, CTrendBufferAddDlg::kEventOrPlc, &window, 1));
    EXPECT_FALSE(CTrendBufferAddDlg::IsOffered(*otherPage, CTrendBufferAddDlg::kAll, &window, 1));
    auto curve = std::make_unique<CTrendCurveData>();
    // Once a curve of the window draws buffer 1, it is not offered again, which leaves only the
    // event buffer for the list below.
    curve->SetBuffer(1, "Cyclic");
    window.AddCurve(std::move(curve));
    EXPECT_FALSE(CTrendBufferAddDlg::IsOffered(*cyclic, CTrendBufferAddDlg::kAll, &window, 1));

    CTrendBufferAddDlg dialog;
    dialog.Setup(&working, CTrendBufferAddDlg::kAll, &window, 1);
    std::vector<std::string> rows;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        rows = pilot.items(IDC_TB_ADD_LIST);
        // OK is pressed without selecting a row, so the dialog must already have one chosen. The
        // result is the buffer of the working list itself, not a copy.
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{"Event\tSamples"}));
    EXPECT_EQ(dialog.GetChosenBuffer(), event);
}

// Pictures of the dialogs and pages for a reader, and their layouts checked.
TEST_F(TrendBufferDialog, PicturesOfTheDialogsAndPagesAndTheirLayouts) {
    AddBuffer(1, "Pressure");
    AddBuffer(2, "Flow", 2);
    UseOnPage(2, 2);
    // Hides the fixture's temporary folder of the same name, so the pictures go to the shared
    // picture folder.
    const auto folder = testsupport::dialogPictureFolder();
    CTrendBufConfigDlg dialog;
    std::vector<std::string> problems;
    Run(dialog, [&](win32::DialogPilot& pilot) {
        auto general = PageOf(dialog, 0);
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "TrendBufferConfig241.png").string()));
        EXPECT_TRUE(win32::renderWindowToPng(general.dialog(), (folder / "TrendBufferGeneral403.png").string()));
        // Each problem is prefixed with the number that ends the name of the matching picture.
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) problems.push_back("241: " + problem);
        for (const auto& problem : win32::findLayoutProblems(general.dialog())) problems.push_back("403: " + problem);
        // Turns the sheet to the second page, so the pictures of the dialog with its General page
        // have to be taken before this.
        auto sampling = PageOf(dialog, 1);
        sampling.check(IDC_TBS_ON_EVENT, true);
        EXPECT_TRUE(win32::renderWindowToPng(sampling.dialog(), (folder / "TrendBufferSampling404.png").string()));
        for (const auto& problem : win32::findLayoutProblems(sampling.dialog())) problems.push_back("404: " + problem);
    });
    CTrendWndData window;
    CTrendBufferAddDlg choice;
    // The window here is empty and on page 2, so both buffers can be offered, although a curve in
    // another window already draws "Flow".
    choice.Setup(&working, CTrendBufferAddDlg::kAll, &window, 2);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "TrendBufferChoice245.png").string()));
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) problems.push_back("245: " + problem);
        pilot.press(IDCANCEL);
    });
    choice.DoModal();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace

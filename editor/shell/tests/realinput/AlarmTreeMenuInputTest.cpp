// The project tree's Alarms node as a new user reaches it: a fresh user's
// new project (the shipped default model), a right click on the node, an
// entry of the menu that opens clicked. Each entry opens its dialog; the
// Alarms dialog's "Disable time and date display" ticked there and OKed is
// in the saved project when it is opened again in another process. A block's
// dialog shows the address typed for it in the address dialog, and the block
// keeps it in the saved project, whose tree, alarm list and printout name the
// block by it. The ticked box goes to the panel and comes
// back with an upload. An alarm text typed into a new block's grid is kept
// however the cell is left.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <QImage>
#include <QRect>

#include "../EditorFixture.h"
#include "../SimulatedCardPanel.h"
#include "FirstDayTransfer.h"
#include "PavimoSession.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmOptions.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/ShellCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/ProjectTreeWnd.h"
#include "shell/frame/ProjectWkspWnd.h"
#include "testsupport/PrintedText.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The Alarms node of a new project's tree at the window's left, and the
// rows of the menu a right click on it opens, below and right of the point.
constexpr int kAlarmsNodeX = 90, kAlarmsNodeY = 210;
constexpr int kMenuX = 50, kMenuFirstY = 12, kMenuRowHeight = 22;

// The Alarms sheet's "Disable time and date display", in the sheet's client
// coordinates (its page's dialog units placed below the tabs).
constexpr int kNoTimeDateX = 14 + 40 * 7 / 4, kNoTimeDateY = 40 + 118 * 13 / 8;

// The image's alarm element: its directory slot, and the bit of its options
// byte that tells the panel to show no time and date with an alarm.
constexpr std::size_t kAlarmElementSlot = 6;
constexpr BYTE kTimeDateOffImageBit = 0x01;
// The project's panel setup byte that gives the panel its Ethernet board.
constexpr std::size_t kEthernetBoardByte = 942;

struct MenuEntryRow {
    const char* entry;
    int row;            // counted from the menu's top
    const char* title;  // of the window the entry opens
};

const MenuEntryRow kEntries[] = {
    {"Add Block", 0, "^Alarm Block Properties$"},
    {"Properties", 1, "^Alarms$"},
};

class AlarmTreeMenuInputTest : public shelltest::EditorFixture {
protected:
    // The program folder's settings as the build left them and no user
    // copies of them: a fresh user, whose new project takes the default model.
    testsupport::ProgramFolderFile main_{"Pavimo32.ini", testsupport::ProgramFolderFile::AsItIs{}};
    testsupport::ProgramFolderFile user_{"Panels/userset.dat", testsupport::ProgramFolderFile::AsItIs{}};

    void SetUp() override {
        forgetUser();
        shelltest::EditorFixture::SetUp();
    }
    void TearDown() override {
        shelltest::EditorFixture::TearDown();
        forgetUser();
    }
    void forgetUser() {
        std::remove(main_.userCopy().c_str());
        std::remove(user_.userCopy().c_str());
    }
};

// The node's menu by a right click, the entry clicked: the window it
// opened, activated, or 0.
realinput::Window openFromAlarmsMenu(realinput::Display& display, realinput::Program& pavimo, realinput::Window project,
                                     const MenuEntryRow& entry) {
    display.activate(project);
    display.click(project, kAlarmsNodeX, kAlarmsNodeY, 3);
    pavimo.waitUntilResting(30s);
    display.screenshot(std::string("menu-for-") + entry.entry);
    display.click(project, kAlarmsNodeX + kMenuX, kAlarmsNodeY + kMenuFirstY + entry.row * kMenuRowHeight);
    const realinput::Window opened = display.waitForWindow(entry.title, 30s);
    if (opened != 0) display.activate(opened);
    return opened;
}

TEST_F(AlarmTreeMenuInputTest, EachEntryOfTheAlarmsNodesMenuOpensItsDialogAndTheTickedBoxIsSaved) {
    testsupport::TempFolder projects;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        display.sync();
        for (const MenuEntryRow& entry : kEntries) {
            SCOPED_TRACE(entry.entry);
            const realinput::Window opened = openFromAlarmsMenu(display, pavimo, project, entry);
            ASSERT_NE(opened, 0u) << "the menu's " << entry.entry << " opened nothing";
            if (std::string(entry.title) == "^Alarms$") {
                display.click(opened, kNoTimeDateX, kNoTimeDateY);
                display.sync();
                display.screenshot("ticked");
                display.key("Return");
            } else {
                display.key("Escape");
            }
            ASSERT_TRUE(display.waitForNoWindow(entry.title, 30s)) << entry.entry << ": its dialog stays open";
        }
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    shipProgramFolder();
    ASSERT_TRUE(start());
    app->OpenDocumentFile((projects.path() / "Demo.ppr").string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    EXPECT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 1) << "the ticked box is not in the saved project";
    doc->OnCloseDocument();
}


// The Alarm Block Properties dialog of a project's block, reached as a user
// reaches it (the Alarms node expanded, the block's node right-clicked, Edit
// Block), its "..." pressed and an address typed key by key in the address
// dialog. The block dialog then shows the address the block took; the
// address dialog gives the focus back to "..." when it closes, as Windows
// does, so Return there opens the address dialog again; the block dialog's
// OK is then clicked and the project saved.
struct TypedBlockAddressRow {
    const char* name;
    const char* typed;
    WORD area, offset;  // of the block's address once saved
    const char* named;  // the address text the project names the block by, or null
};

constexpr WORD kOutputCoils = 2, kHoldingRegisters = 3;

const TypedBlockAddressRow kTypedAddresses[] = {
    {"holding register", "HREG400100", kHoldingRegisters, 40100, "HREG400100"},
    // Below the holding registers' first number, refused: the address
    // dialog shows again the address it offered (the first output coil), and
    // its OK gives the block that one.
    {"number below the area", "HREG40001", kOutputCoils, 0, nullptr},
    // A block address must be one the panel may write as well (its size is
    // given to the dialog): the read-only inputs are not offered, so a typed
    // input bit gives way to the first area offered.
    {"input bit", "INP100007", kOutputCoils, 0, nullptr},
};

void PrintTo(const TypedBlockAddressRow& row, std::ostream* out) { *out << row.typed; }

// The block's node of the tree, or null.
HTREEITEM blockNode(const CProjectTreeWnd& tree) {
    std::vector<HTREEITEM> pending{tree.GetRootItem()};
    while (!pending.empty()) {
        HTREEITEM node = pending.back();
        pending.pop_back();
        for (; node != nullptr; node = tree.GetNextSiblingItem(node)) {
            if (tree.GetNodeKind(node) == kNodeAlarmBlock) return node;
            pending.push_back(tree.GetChildItem(node));
        }
    }
    return nullptr;
}

// The project printed whole (Print All) to a PDF file in `folder`: the
// address line of its first alarm block, the blanks after the label dropped.
std::string printedBlockAddress(CPavimoApp& app, const std::filesystem::path& folder) {
    const std::string pdf = (folder / "project.pdf").string();
    win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
    win32::setPrintDialogPresenter(
        [pdf](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{true, "", pdf}; });
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.press(101);
        dialog.press(IDOK);
    });
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PRINT_PROJECT);
    win32::setPrintDialogPresenter({});
    win32::setInstalledPrintersForTesting(std::nullopt);
    const std::string text = testsupport::printedLines(pdf).value_or(std::string());
    const std::size_t block = text.find("Alarm Block:");
    const std::size_t label = text.find("Address:", block == std::string::npos ? text.size() : block);
    if (label == std::string::npos) return "(no address line)";
    std::string line = text.substr(label, text.find('\n', label) - label);
    const std::size_t value = line.find_first_not_of(' ', std::string("Address:").size());
    line = "Address: " + (value == std::string::npos ? std::string() : line.substr(value));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// Where the reopened project names its block by its address: the text
// shown, and what it shows before the address's text.
struct BlockNameRow {
    const char* where;
    std::string (*shown)(CProjectTreeWnd& tree, HTREEITEM block, CPavimoApp& app, const std::filesystem::path& folder);
    const char* before;
};

const BlockNameRow kBlockNames[] = {
    {"tree label",
     [](CProjectTreeWnd& tree, HTREEITEM block, CPavimoApp&, const std::filesystem::path&) {
         return std::string(tree.GetNodeLabel(block).GetString());
     },
     "Block1-"},
    {"alarm list title",
     [](CProjectTreeWnd& tree, HTREEITEM block, CPavimoApp& app, const std::filesystem::path&) {
         if (!tree.OpenNode(block) || app.m_pAlarmTemplate->GetDocuments().size() != 1) return std::string("(none)");
         return std::string(app.m_pAlarmTemplate->GetDocuments().front()->GetTitle().GetString());
     },
     "Block1-"},
    {"printout's alarm section",
     [](CProjectTreeWnd&, HTREEITEM, CPavimoApp& app, const std::filesystem::path& folder) {
         return printedBlockAddress(app, folder);
     },
     "Address: "},
};

class AlarmBlockAddressInputTest : public AlarmTreeMenuInputTest,
                                   public ::testing::WithParamInterface<TypedBlockAddressRow> {
protected:
    // A fresh user's new project with one alarm block whose first alarm has a
    // text (a block is kept only then), made and saved by an editor of this
    // process: its header file, or empty.
    std::filesystem::path projectWithABlock(const std::filesystem::path& where) {
        writeIni("Pavimo32.ini", shelltest::shippedFile("Pavimo32.ini"));
        if (startFrame() == nullptr) return {};
        newProjectThroughWizard("Demo");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetAlarmData() == nullptr) return {};
        auto* block = new CAlarmBlock;
        block->AddRecords(CAlarmBlock::kMaxRecords);
        if (!doc->GetAlarmData()->AddBlock(block)) return {};
        constexpr UINT kAlarmsWindow = 32792;
        app->m_pMainWnd->SendMessage(WM_COMMAND, kAlarmsWindow);
        const std::vector<CDocument*>& open = app->m_pAlarmTemplate->GetDocuments();
        if (open.size() != 1) return {};
        auto* view = dynamic_cast<CAlarmGridView*>(open.front()->GetViews().front());
        if (view == nullptr) return {};
        CGXViewGrid& grid = view->Grid();
        grid.SetCurrentCell(1, kAlarmColMessage);
        if (!grid.SetCurrentCellText("Door open") || !grid.StoreCurrentCell()) return {};
        const std::filesystem::path header = where / "Demo.ppr";
        if (!doc->OnSaveDocument(header.string().c_str())) return {};
        doc->OnCloseDocument();
        closeFrame();
        return header;
    }

    // The first block's address in a saved project, read by an editor of this
    // process; nullopt when the project or its block does not come back.
    std::optional<uPLCADR> savedBlockAddress(const std::filesystem::path& header, const std::filesystem::path& where) {
        if (startFrame() == nullptr) return std::nullopt;
        app->OpenDocumentFile(header.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetAlarmData() == nullptr || doc->GetAlarmData()->GetBlock(1) == nullptr)
            return std::nullopt;
        const uPLCADR address = doc->GetAlarmData()->GetBlock(1)->Settings().address;
        if (const char* named = GetParam().named) expectNamedBy(named, where);
        doc->OnCloseDocument();
        closeFrame();
        return address;
    }

    // The open project's tree, alarm list and printout name its block by the
    // address text (in `folder` the printout's file).
    void expectNamedBy(const std::string& address, const std::filesystem::path& folder) {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        CProjectTreeWnd* tree = frame != nullptr ? frame->GetWorkspace()->GetProjectTree() : nullptr;
        ASSERT_NE(tree, nullptr);
        const HTREEITEM block = blockNode(*tree);
        ASSERT_NE(block, nullptr) << "the tree has no node for the block";
        for (const BlockNameRow& row : kBlockNames) {
            SCOPED_TRACE(row.where);
            EXPECT_EQ(row.shown(*tree, block, *app, folder), row.before + address);
        }
    }
};

// In the block dialog, in its client coordinates: "...", OK and the
// address's read-only edit.
constexpr int kBrowseX = 206 * 7 / 4, kBrowseY = 34 * 13 / 8;
constexpr int kBlockOkX = 143 * 7 / 4, kBlockOkY = 78 * 13 / 8;
const QRect kBlockAddressEdit(QPoint(74 * 7 / 4, 30 * 13 / 8), QPoint(190 * 7 / 4, 39 * 13 / 8));

// Whether the shot shows text (dark pixels) inside the rectangle, given in
// the client coordinates of the window at `at`.
bool showsText(const std::filesystem::path& shot, const realinput::Geometry& at, const QRect& inWindow) {
    const QImage screen = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
    const QRect area = inWindow.translated(at.x, at.y);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.valid(x, y) && qGray(screen.pixel(x, y)) < 96) return true;
    return false;
}

// The project's root node in the tree of a project the editor was started
// on (its window is laid out as it was left, not maximized).
constexpr int kOpenedRootNodeX = 66, kOpenedRootNodeY = 102;
// The block's node once Alarms, the tree's last node, is expanded.
constexpr int kBlockNodeX = 113, kBlockNodeY = 264;

TEST_P(AlarmBlockAddressInputTest, TheTypedAddressIsShownAndSavedAndReturnAfterTheAddressDialogPressesDotsAgain) {
    const TypedBlockAddressRow& row = GetParam();
    testsupport::TempFolder projects;
    const std::filesystem::path header = projectWithABlock(projects.path());
    ASSERT_FALSE(header.empty()) << "the project with an alarm block was not made";
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {header.string()});
        const realinput::Window project = pavimoinput::openedProject(display);
        ASSERT_NE(project, 0u) << "the project did not open";
        ASSERT_EQ(display.waitForOnlyWindow(pavimo, "^Pavimo - Demo", 60s), project);
        display.activate(project);
        // The tree's last node is Alarms; expanded, its block follows.
        display.click(project, kOpenedRootNodeX, kOpenedRootNodeY);
        display.key("End Right");
        pavimo.waitUntilResting(30s);
        display.click(project, kBlockNodeX, kBlockNodeY, 3);
        pavimo.waitUntilResting(30s);
        display.screenshot("block-menu");
        display.click(project, kBlockNodeX + kMenuX, kBlockNodeY + kMenuFirstY);
        const realinput::Window block = display.waitForWindow("^Alarm Block Properties$", 30s);
        ASSERT_NE(block, 0u) << "Edit Block opened nothing";
        display.activate(block);
        display.click(block, kBrowseX, kBrowseY);
        pavimoinput::answerAddressDialog(display, block, row.typed);
        pavimo.waitUntilResting(30s);
        EXPECT_TRUE(showsText(display.screenshot("address-shown"), display.geometry(block), kBlockAddressEdit))
            << "the block dialog shows no address after the address dialog's OK";
        display.key("Return");
        const realinput::Window again = display.waitForWindow("^Data Field Properties$", 30s);
        ASSERT_NE(again, 0u) << "Return after the address dialog did not press \"...\", which kept the focus";
        display.activate(again);
        display.key("Escape");
        ASSERT_TRUE(display.waitForNoWindow("^Data Field Properties$")) << "the address dialog stays open";
        display.activate(block);
        display.click(block, kBlockOkX, kBlockOkY);
        ASSERT_TRUE(display.waitForNoWindow("^Alarm Block Properties$")) << "the block dialog stays open";
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    const std::optional<uPLCADR> saved = savedBlockAddress(header, projects.path());
    ASSERT_TRUE(saved.has_value()) << "the saved project or its block does not come back";
    const WORD area = saved->common.area, offset = saved->common.offset;
    EXPECT_EQ(area, row.area) << row.typed;
    EXPECT_EQ(offset, row.offset) << row.typed;
}

// A fresh user's new block: Add Block on a new project of the default
// model, "...", the address typed and OKed: the block dialog shows it.
TEST_F(AlarmTreeMenuInputTest, ANewBlocksDialogShowsTheAddressTypedForIt) {
    testsupport::TempFolder projects;
    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo");
    const realinput::Window project = pavimoinput::newProject(display, projects.path());
    ASSERT_NE(project, 0u) << "the new project did not open";
    display.sync();
    const realinput::Window block = openFromAlarmsMenu(display, pavimo, project, kEntries[0]);
    ASSERT_NE(block, 0u) << "Add Block opened nothing";
    display.click(block, kBrowseX, kBrowseY);
    pavimoinput::answerAddressDialog(display, block, "HREG400100");
    pavimo.waitUntilResting(30s);
    EXPECT_TRUE(showsText(display.screenshot("address-shown"), display.geometry(block), kBlockAddressEdit))
        << "the new block's dialog shows no address after the address dialog's OK";
    display.click(block, kBlockOkX, kBlockOkY);
    EXPECT_TRUE(display.waitForNoWindow("^Alarm Block Properties$")) << "the block dialog stays open";
    // The new block is a change: No to saving it, once the question shows
    // (a key typed before it goes to the tree).
    display.key("alt+F4");
    const realinput::Window question = display.waitForWindow("^Pavimo$", 30s);
    EXPECT_NE(question, 0u) << "closing did not ask about the new block";
    if (question != 0) {
        display.activate(question);
        display.key("n");
    }
    EXPECT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
}

INSTANTIATE_TEST_SUITE_P(TypedAddresses, AlarmBlockAddressInputTest, ::testing::ValuesIn(kTypedAddresses),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// The tree's rows are this far apart; in a new project a new block's node is
// the second below Alarms (after Classes), the first page five above it.
constexpr int kTreeRowHeight = 18;
constexpr int kNewBlockNodeY = kAlarmsNodeY + 2 * kTreeRowHeight;
constexpr int kFirstPageNodeY = kAlarmsNodeY - 5 * kTreeRowHeight;
// The Message cell of the block grid's first row, in the main window's
// client coordinates (the grid fills the work area right of the tree).
constexpr int kFirstMessageX = 470, kFirstMessageY = 72;

// Add Block with the dialog's defaults, the Alarms node opened and the new
// block's grid opened by a double click on its node: false when a step
// showed nothing.
bool openNewBlockGrid(realinput::Display& display, realinput::Program& pavimo, realinput::Window project) {
    if (openFromAlarmsMenu(display, pavimo, project, kEntries[0]) == 0) return false;
    display.key("Return");
    if (!display.waitForNoWindow(kEntries[0].title, 30s)) return false;
    display.activate(project);
    display.click(project, kAlarmsNodeX, kAlarmsNodeY);
    display.key("KP_Add");
    pavimo.waitUntilResting(30s);
    display.doubleClick(project, kAlarmsNodeX + 20, kNewBlockNodeY);
    const bool opened = realinput::Display::waitUntil(
        [&] { return display.title(project).find("Block1") != std::string::npos; }, 30s);
    pavimo.waitUntilResting(30s);
    return opened;
}

// An alarm text typed into the new block's grid, the cell then left the
// ways a user leaves it without taking another cell: the text is the
// project's, marked as a change, and in the project saved and opened again.
// Return in a message cell starts a new line of the message, so a text is
// only ever ended by leaving the cell.
constexpr const char* kTyped = "Pump failed";

// How the cell is left, and how the project is saved after it; false when
// a step the row waits for did not come.
struct LeaveRow {
    const char* name;
    bool (*leaveAndSave)(realinput::Display&, realinput::Program&, realinput::Window project,
                         const fs::path& data);
    bool endsProgram;
};

void PrintTo(const LeaveRow& row, std::ostream* out) { *out << row.name; }

bool marked(realinput::Display& display, realinput::Window project) {
    return realinput::Display::waitUntil([&] { return display.title(project).find('*') != std::string::npos; }, 30s);
}

bool rewritten(const fs::path& data, fs::file_time_type before) {
    return realinput::Display::waitUntil(
        [&] { return fs::exists(data) && fs::last_write_time(data) != before; }, 60s);
}

const LeaveRow kLeaveRows[] = {
    {"APageOpenedFromTheTree",
     [](realinput::Display& display, realinput::Program&, realinput::Window project, const fs::path&) {
         display.doubleClick(project, kAlarmsNodeX + 20, kFirstPageNodeY);
         return marked(display, project) && pavimoinput::saveByKey(display, project);
     },
     false},
    {"SaveByKeyInTheCell",
     [](realinput::Display& display, realinput::Program&, realinput::Window project, const fs::path& data) {
         const fs::file_time_type before = fs::last_write_time(data);
         display.key("ctrl+s");
         return rewritten(data, before);
     },
     false},
    {"TheBlocksWindowClosed",
     [](realinput::Display& display, realinput::Program&, realinput::Window project, const fs::path&) {
         display.key("ctrl+F4");
         return marked(display, project) && pavimoinput::saveByKey(display, project);
     },
     false},
    {"TheProgramClosedAndItsQuestionAnsweredYes",
     [](realinput::Display& display, realinput::Program& pavimo, realinput::Window project, const fs::path&) {
         display.key("alt+F4");
         const realinput::Window question = display.waitForWindow("^Pavimo$", 30s);
         if (question == 0) return false;
         display.activate(question);
         display.key("Return");
         return pavimo.waitForExit(60s);
     },
     true},
};

class AlarmGridInputTest : public AlarmTreeMenuInputTest, public testing::WithParamInterface<LeaveRow> {};

TEST_P(AlarmGridInputTest, TheTextTypedIntoTheCellIsKeptWhenTheCellIsLeft) {
    const LeaveRow& row = GetParam();
    testsupport::TempFolder projects;
    const fs::path data = projects.path() / "Demo.mpr";
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        display.sync();
        ASSERT_TRUE(openNewBlockGrid(display, pavimo, project)) << "the block's grid did not open: "
                                                                 << display.title(project);
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.click(project, kFirstMessageX, kFirstMessageY);
        display.type(kTyped);
        pavimo.waitUntilResting(30s);
        display.screenshot("typed");
        const bool saved = row.leaveAndSave(display, pavimo, project, data);
        display.screenshot("left");
        ASSERT_TRUE(saved) << "the typed text was not taken as a change and saved: " << display.title(project);
        if (!row.endsProgram) {
            display.activate(project);
            display.key("alt+F4");
            const bool ended = pavimo.waitForExit(60s);
            if (!ended) display.screenshot("still-running");
            ASSERT_TRUE(ended) << "closing asked after the project was saved";
        }
    }
    shipProgramFolder();
    ASSERT_TRUE(start());
    app->OpenDocumentFile((projects.path() / "Demo.ppr").string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    const CAlarmBlock* block = doc->GetChunks()->alarms.GetBlock(1);
    ASSERT_NE(block, nullptr) << "the saved project holds no alarm block";
    const CAlarmRecord* first = block->GetRecord(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetLanguageText(0).GetString()), kTyped);
    doc->OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(EachWayOfLeavingTheCell, AlarmGridInputTest, testing::ValuesIn(kLeaveRows),
                         [](const testing::TestParamInfo<LeaveRow>& info) { return std::string(info.param.name); });

// A fresh user's new project (Ctrl+N, the default model), saved, given an
// alarm block that holds a text here (the image carries the alarm options
// only with a block, and a block only with a text); in the editor started
// on it, "Disable time and date display" ticked in the Alarms sheet reached
// from the tree, the project downloaded to the simulated panel over the
// serial line, uploaded into a new project, the uploaded project's sheet
// taken with OK as it shows, and saved. The panel was told the option, and
// the saved upload, opened again, holds it in both of its copies.
TEST_F(AlarmTreeMenuInputTest, TheTickedBoxGoesToThePanelAndComesBackWithTheUpload) {
    testsupport::TempFolder projects, uploads;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    const fs::path saved = projects.path() / "Demo.ppr";
    shipProgramFolder();
    ASSERT_TRUE(start());
    app->OpenDocumentFile(saved.string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    reinterpret_cast<BYTE*>(g_pProject)[kEthernetBoardByte] = 1;  // the board the project's controller talks through
    auto* block = new CAlarmBlock;
    block->AddRecords(16);
    block->GetRecord(1)->PutLanguageText(0, "Pump");
    ASSERT_TRUE(doc->GetChunks()->alarms.AddBlock(block));
    ASSERT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 0) << "a new project shows the time and date";
    doc->SetDataChanged(TRUE);
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
    simpanel::SimPanel panel;
    ASSERT_TRUE(panel.startSerial());
    shelltest::colourTouchCardPanelFor(panel, *g_pProject, true);
    const BYTE protocol = shelltest::protocolOf(*g_pProject);
    doc->OnCloseDocument();

    simpanel::Bytes downloaded;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {saved.string()}, {{"PAVIMO_COM1", panel.serialDevice()}});
        const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
        ASSERT_NE(project, 0u) << "the saved project did not open";
        display.sync();
        const realinput::Window sheet = openFromAlarmsMenu(display, pavimo, project, kEntries[1]);
        ASSERT_NE(sheet, 0u) << "the Alarms sheet did not open";
        display.click(sheet, kNoTimeDateX, kNoTimeDateY);
        display.sync();
        display.screenshot("ticked");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Alarms$", 30s)) << "the Alarms sheet stays open";
        firstday::TransferSession session(display, pavimo, project, std::chrono::steady_clock::now() + 600s);
        session.useSerial();
        if (HasFatalFailure()) return;
        // A panel in configuration mode that holds a project of this
        // protocol already, which the serial download replaces and starts.
        firstday::holdsProject(panel, protocol);
        panel.setMode(0);
        session.transfer("F2", "download", {{"Pavimo", "Return"}});
        if (HasFatalFailure()) return;
        downloaded = panel.bank(2, shelltest::kCardLocation, 32768);
        EXPECT_EQ(panel.mode(), 1) << "the panel did not take the start command after the download";
        session.newProject(uploads.path());
        if (HasFatalFailure()) return;
        session.transfer("F3", "upload", {{"Pavimo", "n"}, {"Panel Model Selection", "Return"}});
        if (HasFatalFailure()) return;
        // The uploaded project's Alarms sheet, taken with OK as it shows.
        const realinput::Window again = openFromAlarmsMenu(display, pavimo, project, kEntries[1]);
        ASSERT_NE(again, 0u) << "the uploaded project's Alarms sheet did not open";
        display.sync();
        display.screenshot("uploaded-sheet");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Alarms$", 30s)) << "the Alarms sheet stays open";
        session.save(uploads.path() / "Demo.mpr");
        if (HasFatalFailure()) return;
        session.close();
    }
    const std::optional<std::size_t> alarms = shelltest::cardElementStart(downloaded, kAlarmElementSlot);
    ASSERT_TRUE(alarms.has_value()) << "the downloaded image has no alarm element";
    EXPECT_EQ(downloaded[*alarms] & kTimeDateOffImageBit, kTimeDateOffImageBit)
        << "the panel was not told to leave out the time and date";
    app->OpenDocumentFile((uploads.path() / "Demo.ppr").string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved upload does not open";
    EXPECT_EQ(doc->GetChunks()->alarms.GetOptions().timeDateOff, 1) << "the uploaded project lost the ticked box";
    EXPECT_EQ(doc->GetChunks()->chunks.alarmOptions.timeDateOff, 1) << "the uploaded project's chunks lost it";
    doc->OnCloseDocument();
}

}  // namespace

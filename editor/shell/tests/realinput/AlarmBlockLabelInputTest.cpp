// An alarm block's address as the project shows it away from the block
// dialog: the address typed for the block in the address dialog, key by key,
// OKed and saved, is the address in the block's project tree label, in its
// alarm list's title and in the project printout's alarm section when the
// project is opened again, each as the block dialog writes it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "../EditorFixture.h"
#include "PavimoSession.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/ShellCommands.h"
#include "shell/frame/ProjectTreeWnd.h"
#include "shell/frame/ProjectWkspWnd.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

using namespace std::chrono_literals;

// The rows of the menu a right click on a tree node opens, below and right
// of the point.
constexpr int kMenuX = 50, kMenuFirstY = 12;
// In the block dialog, in its client coordinates: "..." and OK.
constexpr int kBrowseX = 206 * 7 / 4, kBrowseY = 34 * 13 / 8;
constexpr int kBlockOkX = 143 * 7 / 4, kBlockOkY = 78 * 13 / 8;
// The project's root node in the tree of a project the editor was started
// on, and the block's node once Alarms, the tree's last node, is expanded.
constexpr int kOpenedRootNodeX = 66, kOpenedRootNodeY = 102;
constexpr int kBlockNodeX = 113, kBlockNodeY = 264;

constexpr const char* kTyped = "HREG400100";

class AlarmBlockLabelInputTest : public shelltest::EditorFixture {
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
};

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

// The text pdftotext reads from a PDF file.
std::string pdfText(const std::string& pdf) {
    std::string output;
    FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
    return output;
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
    const std::string text = pdfText(pdf);
    const std::size_t block = text.find("Alarm Block:");
    const std::size_t label = text.find("Address:", block == std::string::npos ? text.size() : block);
    if (label == std::string::npos) return "(no address line)";
    std::string line = text.substr(label, text.find('\n', label) - label);
    const std::size_t value = line.find_first_not_of(' ', std::string("Address:").size());
    line = "Address: " + (value == std::string::npos ? std::string() : line.substr(value));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// Where the reopened project names its block: the text shown and the text
// it must be.
struct BlockNameRow {
    const char* where;
    std::string (*shown)(CProjectTreeWnd& tree, HTREEITEM block, CPavimoApp& app, const std::filesystem::path& folder);
    std::string expected;
};

const BlockNameRow kBlockNames[] = {
    {"tree label",
     [](CProjectTreeWnd& tree, HTREEITEM block, CPavimoApp&, const std::filesystem::path&) {
         return std::string(tree.GetNodeLabel(block).GetString());
     },
     std::string("Block1-") + kTyped},
    {"alarm list title",
     [](CProjectTreeWnd& tree, HTREEITEM block, CPavimoApp& app, const std::filesystem::path&) {
         if (!tree.OpenNode(block) || app.m_pAlarmTemplate->GetDocuments().size() != 1) return std::string("(none)");
         return std::string(app.m_pAlarmTemplate->GetDocuments().front()->GetTitle().GetString());
     },
     std::string("Block1-") + kTyped},
    {"printout's alarm section",
     [](CProjectTreeWnd&, HTREEITEM, CPavimoApp& app, const std::filesystem::path& folder) {
         return printedBlockAddress(app, folder);
     },
     std::string("Address: ") + kTyped},
};

TEST_F(AlarmBlockLabelInputTest, TheTreeAndTheAlarmListNameTheBlockByTheAddressTypedForIt) {
    testsupport::TempFolder projects;
    const std::filesystem::path header = projectWithABlock(projects.path());
    ASSERT_FALSE(header.empty()) << "the project with an alarm block was not made";
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {header.string()});
        realinput::Window project = 0;
        realinput::Display::waitUntil(
            [&] {
                const auto opened = display.findWindows("^Pavimo - Demo");
                if (!opened.empty()) project = opened.front();
                else if (!display.findWindows("^Pavimo$").empty()) display.key("Return");
                return project != 0;
            },
            60s);
        ASSERT_NE(project, 0u) << "the project did not open";
        ASSERT_EQ(display.waitForOnlyWindow(pavimo, "^Pavimo - Demo", 60s), project);
        display.activate(project);
        display.click(project, kOpenedRootNodeX, kOpenedRootNodeY);
        display.key("End Right");
        pavimo.waitUntilResting(30s);
        display.click(project, kBlockNodeX, kBlockNodeY, 3);
        pavimo.waitUntilResting(30s);
        display.click(project, kBlockNodeX + kMenuX, kBlockNodeY + kMenuFirstY);
        const realinput::Window block = display.waitForWindow("^Alarm Block Properties$", 30s);
        ASSERT_NE(block, 0u) << "Edit Block opened nothing";
        display.activate(block);
        display.click(block, kBrowseX, kBrowseY);
        pavimoinput::answerAddressDialog(display, block, kTyped);
        pavimo.waitUntilResting(30s);
        display.activate(block);
        display.click(block, kBlockOkX, kBlockOkY);
        ASSERT_TRUE(display.waitForNoWindow("^Alarm Block Properties$")) << "the block dialog stays open";
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "not saved";
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }

    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    app->OpenDocumentFile(header.string().c_str());
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr) << "the saved project does not open";
    ASSERT_NE(doc->GetAlarmData()->GetBlock(1), nullptr) << "the saved block does not come back";
    // As the block dialog writes the address, from the address's own plug-in.
    const std::string address = ControllerAddressText(doc->GetAlarmData()->GetBlock(1)->Settings().address);
    EXPECT_EQ(address, kTyped) << "the block does not hold the typed address";
    CProjectTreeWnd* tree = frame->GetWorkspace()->GetProjectTree();
    ASSERT_NE(tree, nullptr);
    const HTREEITEM block = blockNode(*tree);
    ASSERT_NE(block, nullptr) << "the tree has no node for the block";
    for (const BlockNameRow& row : kBlockNames) {
        SCOPED_TRACE(row.where);
        EXPECT_EQ(row.shown(*tree, block, *app, projects.path()), row.expected);
    }
    doc->OnCloseDocument();
    closeFrame();
}

}  // namespace

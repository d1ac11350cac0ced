// A page object clicked in the started editor keeps the keyboard for the
// project's window while the object's tip shows: Ctrl+C right after the
// click copies, and the pasted copy is on the page after save and reopen.
// The window is not activated again between the click and the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "../EditorFixture.h"
#include "PavimoSession.h"
#include "ProjectZoom.h"
#include "StringFolder.h"
#include "model/fields/AttributeField.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/RealInput.h"
#include "win32/memory.h"

namespace {

using namespace std::chrono_literals;

// The field's cells on the bare 4 x 40 character panel, and an empty cell.
constexpr int kFieldColumn = 2, kFieldRow = 1, kFieldWidth = 6;
constexpr int kPasteColumn = 24, kPasteRow = 2;
constexpr int kPanelColumns = 40;

// An attribute field of one state: an object whose tip shows on a rest.
tagFIELDREC fieldRecord(sPROJECT& project) {
    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeAttribute;
    record.width = kFieldWidth;
    record.height = 1;
    sFOLDER& folder = *model::ValueFolder(record);
    folder.kind = model::kFolderKindMessages;
    folder.count = 1;
    folder.block = GlobalAlloc(GHND, sizeof(sFOLDERREC));
    auto* entry = reinterpret_cast<sFOLDERREC*>(win32::resolve(folder.block).data());
    entry->text = CheckStringIn("Ready", &project);
    return record;
}

class ObjectTipKeyboardInput : public shelltest::EditorFixture {
protected:
    // A saved project "Demo" with the field on its first page: its header
    // file, or empty.
    std::filesystem::path projectWithAField() {
        if (startFrame() == nullptr) return {};
        newProjectThroughWizard("Demo");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) return {};
        tagFIELDREC record = fieldRecord(*doc->GetProject());
        auto* field = new CAttributeField;
        field->Init();
        field->LoadFromPageRecord(&record, nullptr, nullptr);
        model::ReleaseValueTextFolders(record, doc->GetProject());
        field->SetPositionInCells({kFieldColumn, kFieldRow});
        field->SetSizeInCells({kFieldWidth, 1});
        field->UpdateRecord();
        if (!doc->GetPageVector()->FindPage(1)->AddObject(doc->GetServices(), field, false, true)) return {};
        const std::filesystem::path header = folder.path() / "projects" / "Demo.ppr";
        if (!doc->OnSaveDocument(header.string().c_str())) return {};
        doc->OnCloseDocument();
        closeFrame();
        return header;
    }

    // How many objects the first page of a saved project holds, or -1.
    int savedObjectCount(const std::filesystem::path& header) {
        if (startFrame() == nullptr) return -1;
        app->OpenDocumentFile(header.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) return -1;
        CObDataChunkVector objects;
        doc->GetPageVector()->FindPage(1)->CollectObjects(objects);
        const int count = static_cast<int>(objects.size());
        doc->OnCloseDocument();
        return count;
    }
};

TEST_F(ObjectTipKeyboardInput, KeysRightAfterAClickOnAnObjectReachTheProjectWindow) {
    const std::filesystem::path header = projectWithAField();
    ASSERT_FALSE(header.empty()) << "the project with the field was not made";
    {
        const pavimoinput::KeptEditorSettings settings;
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
        const auto shot = pavimoinput::settledShot(display, project, "opened");
        const pavimoinput::PageOnScreen page = pavimoinput::pageOnScreen(shot, kPanelColumns);
        ASSERT_GT(page.scale, 0) << "no page on " << shot;
        const QRect shown = pavimoinput::shownPage(QImage(QString::fromStdString(shot.string())));
        const double cellHeight = shown.height() / 4.0;
        const auto at = [&](double column, double row) {
            pavimoinput::clickOnScreen(display, project, static_cast<int>(page.left + page.scale * column),
                                       static_cast<int>(page.top + cellHeight * row));
            display.sync();
        };
        at(kFieldColumn + kFieldWidth / 2.0, kFieldRow + 0.5);
        // The pointer rests on the field: its tip shows, a second window of
        // the program.
        const bool tipShown =
            realinput::Display::waitUntil([&] { return display.windowsOf(pavimo).size() > 1; }, 5s);
        display.screenshot("tip");
        EXPECT_TRUE(tipShown) << "no tip showed over the clicked field";
        std::this_thread::sleep_for(500ms);
        display.sync();
        EXPECT_EQ(display.activeWindow(), project) << "another window took the keyboard: "
                                                   << display.title(display.activeWindow());
        display.key("ctrl+c");
        display.sync();
        at(kPasteColumn + 0.5, kPasteRow + 0.5);
        display.key("ctrl+v");
        const bool changed = realinput::Display::waitUntil(
            [&] { return display.title(project).find('*') != std::string::npos; }, 10s);
        display.screenshot("pasted");
        ASSERT_TRUE(changed) << "the paste left the project as it was: " << display.title(project);
        EXPECT_TRUE(pavimoinput::saveByKey(display, project)) << "the title still says changed: "
                                                              << display.title(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    EXPECT_EQ(savedObjectCount(header), 2);
}

}  // namespace

// An attribute field copied and pasted with the keyboard in the started
// editor: the keys right after the click reach the project's window while
// the field's tip shows, the copy keeps the state texts of the original
// through the clipboard, and both fields keep them through save, close and
// reopen. The
// project is made by an editor of this process before the program starts,
// and read back by one after it ended.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

const std::vector<std::string> kStateTexts = {"Pump off", "Pump on"};
// The field's place on the page of the bare 4 x 40 character panel, in
// cells, and an empty cell to paste at.
constexpr int kFieldColumn = 2, kFieldRow = 1, kFieldWidth = 6;
constexpr int kPasteColumn = 24, kPasteRow = 2;
constexpr int kPanelColumns = 40;

// A page record of an attribute field whose folder names `texts` as its
// states' texts, entered into the project's string table.
tagFIELDREC attributeRecord(sPROJECT& project, const std::vector<std::string>& texts) {
    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeAttribute;
    record.width = kFieldWidth;
    record.height = 1;
    sFOLDER& folder = *model::ValueFolder(record);
    folder.kind = model::kFolderKindMessages;
    folder.count = static_cast<WORD>(texts.size());
    folder.block = GlobalAlloc(GHND, texts.size() * sizeof(sFOLDERREC));
    auto* entries = reinterpret_cast<sFOLDERREC*>(win32::resolve(folder.block).data());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        entries[i].first = entries[i].last = static_cast<SHORT>(i);
        entries[i].text = CheckStringIn(texts[i].c_str(), &project);
    }
    return record;
}

// The state texts an attribute field writes into its page record.
std::vector<std::string> stateTextsOf(CAttributeField& field, sPROJECT& project) {
    tagFIELDREC record{};
    field.StoreToPageRecord(&record, nullptr);
    const sFOLDER& folder = *model::ValueFolder(record);
    const auto bytes = win32::resolve(folder.block, std::size_t{folder.count} * sizeof(sFOLDERREC));
    std::vector<std::string> texts;
    for (std::size_t i = 0; !bytes.empty() && i < folder.count; ++i) {
        sFOLDERREC entry{};
        std::memcpy(&entry, bytes.data() + i * sizeof entry, sizeof entry);
        char text[512] = {};
        RemoveString(entry.text, &project, text, sizeof text, FALSE);
        texts.emplace_back(text);
    }
    model::ReleaseValueTextFolders(record, &project);
    model::FreeOwnedParts(record, &project);
    return texts;
}

class AttributeFieldCopyInput : public shelltest::EditorFixture {
protected:
    // A new project "Demo" with the attribute field on its first page, saved
    // and closed by an editor of this process: its header file, or empty.
    std::filesystem::path projectWithAnAttributeField() {
        if (startFrame() == nullptr) return {};
        newProjectThroughWizard("Demo");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) return {};
        tagFIELDREC record = attributeRecord(*doc->GetProject(), kStateTexts);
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

    // The state texts of each attribute field on the first page of a saved
    // project, read by an editor of this process.
    std::vector<std::vector<std::string>> savedStateTexts(const std::filesystem::path& header) {
        std::vector<std::vector<std::string>> fields;
        if (startFrame() == nullptr) return fields;
        app->OpenDocumentFile(header.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) return fields;
        CObDataChunkVector objects;
        doc->GetPageVector()->FindPage(1)->CollectObjects(objects);
        for (CObDataChunk* object : objects)
            if (auto* field = dynamic_cast<CAttributeField*>(object))
                fields.push_back(stateTextsOf(*field, *doc->GetProject()));
        doc->OnCloseDocument();
        return fields;
    }
};

TEST_F(AttributeFieldCopyInput, ACopiedAndPastedAttributeFieldKeepsItsStateTexts) {
    const std::filesystem::path header = projectWithAnAttributeField();
    ASSERT_FALSE(header.empty()) << "the project with the attribute field was not made";
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {header.string()});
        const realinput::Window project = pavimoinput::openedProject(display);
        ASSERT_NE(project, 0u) << "the project did not open";
        // The start-up screen keeps the keyboard while it shows.
        ASSERT_EQ(display.waitForOnlyWindow(pavimo, "^Pavimo - Demo", 60s), project);
        display.activate(project);
        const auto shot = pavimoinput::settledShot(display, project, "opened");
        const pavimoinput::PageOnScreen page = pavimoinput::pageOnScreen(shot, kPanelColumns);
        ASSERT_GT(page.scale, 0) << "no page on " << shot;
        // A cell is `scale` screen pixels wide; its height is read from the
        // page's proportions (4 rows).
        const QRect shown = pavimoinput::shownPage(QImage(QString::fromStdString(shot.string())));
        const double cellHeight = shown.height() / 4.0;
        const auto at = [&](double column, double row) {
            pavimoinput::clickOnScreen(display, project, static_cast<int>(page.left + page.scale * column),
                                       static_cast<int>(page.top + cellHeight * row));
            display.sync();
        };
        at(kFieldColumn + kFieldWidth / 2.0, kFieldRow + 0.5);
        // The pointer rests on the field: its tip shows, a second window of
        // the program, and the keys right after the click still go to the
        // project's window (the window is not activated again).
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
    const auto fields = savedStateTexts(header);
    EXPECT_EQ(fields, (std::vector<std::vector<std::string>>{kStateTexts, kStateTexts}));
}

}  // namespace

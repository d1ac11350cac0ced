// Project manager commands as a user runs them from the started editor's
// menu: the next language, the pictures of the project replaced as one
// undoable step that save and reopen keep, and printing through the report
// editor. Then the panel manager's I/O modules and its answers from the
// panel model file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TouchProjectFixture.h"
#include <QImage>

#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/MLImp.h"
#include "model/pages/PageData.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/commands/ProjectSettingsCmds.h"
#include "shell/document/DocumentChunks.h"
#include "model/text/TTFData.h"
#include "shell/app/Managers.h"
#include "shell/project/ProjectFontFiles.h"
#include "shell/document/ShellCommands.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestDibs.h"
#include "win32/registry.h"
#include "win32ui/testing.h"

namespace {

// Every command goes through the main window, so routing, enabling and the handlers are exercised
// together rather than by calling the managers directly.
class ProjectManagerCommandsTest : public shelltest::TouchProjectFixture {
protected:
    // SendMessage returns only when the handler has run, so a test can check the result on the
    // next line. A command that opens a dialog holds this call until the dialog closes.
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    bool enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        // FALSE asks DoUpdate not to disable a command merely because it has no handler; the
        // answer is the state the update routing leaves in ui.
        ui.DoUpdate(app->m_pMainWnd, FALSE);
        return ui.m_bEnabled;
    }
    static CProjectMgr& manager() { return *g_pProjectMgr; }
};

// The message maps of the managers, read without an instance.
template <class Manager>
struct MapOf : Manager {
    // The message map macros declare GetThisMessageMap protected, so it is reached through a
    // derived type. It is static, and no manager is ever constructed here.
    static const AFX_MSGMAP* Get() { return Manager::GetThisMessageMap(); }
};

// Only the first update handler of a command runs; a second one for the same
// command is a rule nobody sees.
TEST(ManagerMessageMaps, EachCommandHasOneUpdateHandler) {
    const struct {
        const char* name;
        const AFX_MSGMAP* map;
    } maps[] = {{"CCommMgr", MapOf<CCommMgr>::Get()},       {"CTransferMgr", MapOf<CTransferMgr>::Get()},
                {"CPanelMgr", MapOf<CPanelMgr>::Get()},     {"CControllerMgr", MapOf<CControllerMgr>::Get()},
                {"CProjectMgr", MapOf<CProjectMgr>::Get()}};
    for (const auto& m : maps) {
        std::vector<std::pair<UINT, UINT>> ranges;
        // The table ends with an entry whose thunk is null. Only the manager's own entries are
        // walked, not those of a base class map.
        for (const AFX_MSGMAP_ENTRY* e = m.map->lpEntries; e->thunk; ++e) {
            if (e->nMessage != WM_COMMAND || e->nCode != CN_UPDATE_COMMAND_UI) continue;
            // Two closed ranges overlap when each starts no later than the other ends: 100-105 and
            // 105-110 share 105 and fail. An entry for a single command has nID equal to nLastID,
            // so the same test finds plain duplicates.
            for (const auto& [first, last] : ranges)
                EXPECT_FALSE(e->nID <= last && first <= e->nLastID) << m.name << " command " << e->nID;
            // Added after the comparison, or every entry would be reported as overlapping itself.
            ranges.emplace_back(e->nID, e->nLastID);
        }
    }
}

TEST_F(ProjectManagerCommandsTest, NextLanguageWalksTheLanguagesAndWrapsToTheFirst) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CMLImp* table = doc->GetTextTable();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(enabled(ID_NEXT_LANGUAGE)) << "one language has no next one";
    // The command is sent although it is disabled, to show that the current language stays at
    // index 0.
    command(ID_NEXT_LANGUAGE);
    EXPECT_EQ(table->GetCurrentLanguage(), 0);

    ASSERT_TRUE(table->EnableLanguages());
    ASSERT_TRUE(table->InsertLanguage(-1, "Second", 0));
    ASSERT_TRUE(table->InsertLanguage(-1, "Third", 0));
    ASSERT_EQ(table->GetLanguageCount(), 3);
    EXPECT_TRUE(enabled(ID_NEXT_LANGUAGE));
    // Adding languages may have marked the project as changed. Both flags are cleared so that the
    // IsModified check below speaks only of the language switches.
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    const std::size_t steps = doc->UndoCount();
    // The start is index 0, so three commands give 1, 2 and then back to 0 instead of 3.
    for (int expected : {1, 2, 0}) {
        command(ID_NEXT_LANGUAGE);
        EXPECT_EQ(table->GetCurrentLanguage(), expected);
        EXPECT_EQ(PanelWindow().editLanguage, expected) << "the pages show the language chosen";
    }
    // Each switch is an undo step of its own, although none of them marks the project as modified.
    EXPECT_EQ(doc->UndoCount(), steps + 3);
    EXPECT_FALSE(doc->IsModified()) << "the language edited is no change of the project";

    // Undo shows the language that was current before, everywhere.
    command(ID_EDIT_UNDO_ACTION);
    // The last step went from 2 to 0, so one undo gives 2 and the redo gives 0 again. The table
    // and the panel window must agree both times.
    EXPECT_EQ(table->GetCurrentLanguage(), 2);
    EXPECT_EQ(PanelWindow().editLanguage, 2);
    command(ID_EDIT_REDO_ACTION);
    EXPECT_EQ(table->GetCurrentLanguage(), 0);
    EXPECT_EQ(PanelWindow().editLanguage, 0);
}

TEST_F(ProjectManagerCommandsTest, NextLanguageIsNotRoutedWithoutAProject) {
    EXPECT_FALSE(enabled(ID_NEXT_LANGUAGE));
    command(ID_NEXT_LANGUAGE);  // nothing to change, nothing to crash on
}

// Three bitmaps on two pages show one picture, a fourth another one.
class ProjectManagerReplaceImagesTest : public ProjectManagerCommandsTest {
protected:
    void SetUp() override {
        ProjectManagerCommandsTest::SetUp();
        doc = NewProject(true);
        ASSERT_NE(doc, nullptr);
        CDocumentChunks& chunks = *doc->GetChunks();
        // The pictures below are placed on pages 1 and 2, and FindPage is dereferenced unchecked,
        // so the second page has to exist first.
        ASSERT_TRUE(chunks.chunks.pages.InsertPage(1));
        // The seed decides the picture and the rectangles do not overlap. Seeds 1, 1, 1 and 3 make
        // the starting result of uses() {3, 0, 1}.
        const struct { int page; model::Rect rect; BYTE seed; } placed[] = {
            {1, {0, 0, 8, 8}, 1}, {1, {16, 0, 24, 8}, 1}, {2, {0, 16, 8, 24}, 1}, {2, {32, 16, 40, 24}, 3}};
        for (const auto& at : placed) {
            auto* bitmap = new CBitmapData();
            // Each bitmap gets a DIB of its own, even for equal seeds. The sharing checked below
            // therefore rests on equal content, not on equal handles.
            bitmap->SetDibHandle(testsupport::SeededDib(at.seed));
            bitmap->SetRectExact(at.rect);
            ASSERT_TRUE(chunks.chunks.pages.FindPage(at.page)->AddObject(&chunks, bitmap, false, false));
        }
        ASSERT_EQ(chunks.GetBitmapDB()->size(), 2u) << "the three equal pictures share one chain";
        // Reference copies for comparing, owned by the fixture and apart from the handles given to
        // the bitmaps. TearDown frees them.
        original = testsupport::SeededDib(1);
        other = testsupport::SeededDib(3);
        replacement = testsupport::SeededDib(2);
    }
    void TearDown() override {
        // TearDown runs even when an assertion ended SetUp early, so handles that were never
        // created are still 0 and are skipped.
        for (HGLOBAL dib : {original, other, replacement})
            if (dib) GlobalFree(dib);
        // The chooser may hold a pointer to this fixture while the manager is global, so it is
        // taken out before the fixture and the editor go away.
        manager().SetReplaceImageChooser({});
        ProjectManagerCommandsTest::TearDown();
    }

    // How many bitmaps of the project show each picture: seed 1, 2, 3.
    std::vector<int> uses() {
        // The slots follow the seeds: original, replacement, other. A bitmap that shows none of
        // the three is not counted, so a sum below four also reveals a lost or spoilt picture.
        std::vector<int> counts(3, 0);
        for (CPageData* page : doc->GetChunks()->chunks.pages) {
            if (page == nullptr) continue;
            for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps)) {
                auto* bitmap = dynamic_cast<CBitmapData*>(object);
                if (bitmap == nullptr) continue;
                if (DibsEqual(bitmap->GetDibHandle(), original)) ++counts[0];
                if (DibsEqual(bitmap->GetDibHandle(), replacement)) ++counts[1];
                if (DibsEqual(bitmap->GetDibHandle(), other)) ++counts[2];
            }
        }
        return counts;
    }

    // The chooser a user's dialog stands for: the shared picture becomes
    // the replacement.
    void chooseReplacement() {
        // The database lists one head for each distinct picture, so a single record stands for all
        // three bitmaps that share it. Returning TRUE is the answer of a user who pressed OK.
        manager().SetReplaceImageChooser([this](CPavimoDoc* document, CReplaceBmpDataVector& records) {
            for (CBitmapData* head : *document->GetChunks()->GetBitmapDB())
                if (head != nullptr && DibsEqual(head->GetDibHandle(), original))
                    records.push_back(std::make_unique<CReplaceBmpData>(head, model::CopyDibHandle(replacement)));
            return TRUE;
        });
    }

    // Must be set again after each saveCloseReopen, since uses() and the other helpers read the
    // project through it.
    CPavimoDoc* doc = nullptr;
    // Zero means not created yet, which TearDown relies on.
    HGLOBAL original = 0, other = 0, replacement = 0;
};

TEST_F(ProjectManagerReplaceImagesTest, ASharedPictureIsReplacedEverywhereAndUndoGivesItBack) {
    chooseReplacement();
    EXPECT_TRUE(enabled(ID_REPLACE_IMAGES));
    // Placing the bitmaps in SetUp may have marked the project; cleared here, the IsModified check
    // below can only be met by the replacement.
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);

    command(ID_REPLACE_IMAGES);
    // One record moved all three sharing bitmaps from slot 0 to slot 1, and the bitmap with the
    // other picture is untouched.
    EXPECT_EQ(uses(), (std::vector<int>{0, 3, 1}));
    EXPECT_TRUE(doc->IsModified());
    command(ID_EDIT_UNDO_ACTION);
    EXPECT_EQ(uses(), (std::vector<int>{3, 0, 1}));
    command(ID_EDIT_REDO_ACTION);
    EXPECT_EQ(uses(), (std::vector<int>{0, 3, 1}));

    // The old document is closed by this call, so the pointer is replaced before uses() reads the
    // project again.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(uses(), (std::vector<int>{0, 3, 1}));
}

// As a user: "ReplaceImage(s)" opens the project images dialog, the shared
// picture is replaced from a file, OK; the project saved and opened again
// shows the new picture on every bitmap that showed the old one.
TEST_F(ProjectManagerReplaceImagesTest, TheProjectImagesDialogReplacesAPictureThatIsSavedAndReopened) {
    // No chooser is set in this test, so the command opens the real dialog.
    EXPECT_TRUE(enabled(ID_REPLACE_IMAGES));
    testsupport::TempFolder files;
    QImage picture(12, 6, QImage::Format_Indexed8);  // 1 bit: no conversion dialog on any panel
    picture.setColorCount(2);
    picture.setColor(0, qRgb(0, 0, 0));
    picture.setColor(1, qRgb(255, 255, 255));
    // A checkerboard, so that both colours of the palette appear in the file.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) picture.setPixel(x, y, (x + y) % 2);
    const std::string path = (files.path() / "new.bmp").string();
    ASSERT_TRUE(imaging::saveBmp(imaging::Picture{picture, 1}, path, 1));
    const std::size_t steps = doc->UndoCount();
    // The other picture, as the project keeps it, stays as it is.
    ASSERT_EQ(doc->GetChunks()->GetBitmapDB()->size(), 2u);
    // A copy of the content, because the database's own handle does not outlast closing the
    // project. Index 1 is the picture placed second, with seed 3; the dialog replaces the one at
    // the front.
    const HGLOBAL kept = model::CopyDibHandle((*doc->GetChunks()->GetBitmapDB())[1]->GetDibHandle());
    // The script has to be registered before the command is sent, because the command returns only
    // after the dialog has closed.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Replace Project Images");
        // The script selects nothing itself, so it depends on the first picture, the shared one,
        // being selected when the dialog opens.
        ASSERT_EQ(pilot.selection(6167), 0);
        // The same order again: the script for the file dialog must be waiting before the toolbar
        // button that opens it is pressed.
        win32::scriptNextDialog([&](win32::DialogPilot& open) {
            open.setText(1152, path);
            open.press(IDOK);
        });
        pilot.pressToolbarButton(0xE800, 33175);
        EXPECT_EQ(pilot.text(1259), "12");
        pilot.press(IDOK);
    });
    command(ID_REPLACE_IMAGES);
    // The whole visit to the dialog is one undo step, although three bitmaps changed.
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    const CBitmapData* head = doc->GetChunks()->GetBitmapDB()->front();
    // Taken from the project rather than from the file, so the later comparisons use the picture
    // in the form the project holds. It is a copy because it must outlive the reopening below.
    const HGLOBAL shown = model::CopyDibHandle(head->GetDibHandle());
    EXPECT_EQ(imaging::fromDibHandle(shown).width(), 12);
    // Captures by reference, so after doc is set to the reopened document the same lambda counts
    // there.
    const auto showing = [&] {
        int count = 0;
        for (CPageData* page : doc->GetChunks()->chunks.pages) {
            if (page == nullptr) continue;
            for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps))
                if (auto* bitmap = dynamic_cast<CBitmapData*>(object); bitmap && DibsEqual(bitmap->GetDibHandle(), shown))
                    ++count;
        }
        return count;
    };
    // Searches by content, so the check does not depend on the position of the picture in the
    // database after reopening.
    const auto keeping = [&] {
        for (const CBitmapData* bitmap : *doc->GetChunks()->GetBitmapDB())
            if (bitmap && DibsEqual(bitmap->GetDibHandle(), kept)) return true;
        return false;
    };
    EXPECT_EQ(showing(), 3);
    EXPECT_TRUE(keeping());

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(showing(), 3);
    EXPECT_TRUE(keeping());
    GlobalFree(shown);
    GlobalFree(kept);
}

TEST_F(ProjectManagerReplaceImagesTest, ACancelledChoiceOrAnUnusablePictureChangesNothing) {
    // FALSE is the cancelled dialog: no records, and the undo count must stay the same.
    manager().SetReplaceImageChooser([](CPavimoDoc*, CReplaceBmpDataVector& records) { return FALSE; });
    const std::size_t steps = doc->UndoCount();
    command(ID_REPLACE_IMAGES);
    EXPECT_EQ(doc->UndoCount(), steps);

    // A damaged picture cannot be copied to the chain's other bitmaps: none
    // of them loses the picture it has.
    manager().SetReplaceImageChooser([](CPavimoDoc* document, CReplaceBmpDataVector& records) {
        const HGLOBAL damaged = testsupport::SeededDib(2);
        // A DIB begins with its header size, low byte first, so 0xFF here makes that size at least
        // 255.
        win32::resolve(damaged)[0] = 0xFF;  // header size past the block
        // The front of the database is the picture shared by three bitmaps, so this replacement
        // has to reach the others in its chain. The handle passes to the record and is not freed
        // here.
        records.push_back(std::make_unique<CReplaceBmpData>(document->GetChunks()->GetBitmapDB()->front(), damaged));
        return TRUE;
    });
    command(ID_REPLACE_IMAGES);
    // The same counts as after SetUp: the bitmap at the head keeps its picture as well as the two
    // others.
    EXPECT_EQ(uses(), (std::vector<int>{3, 0, 1}));
}

// A fake report editor in the machine store's Report key writes the
// arguments it was given, one a line.
class ProjectManagerReportEditorTest : public shelltest::EditorFixture {
protected:
    // The script, the registry values and the ini file are all put in place before start() brings
    // up the editor.
    void SetUp() override {
        record = folder.path() / "arguments.txt";
        // The arguments go to a .part file that is renamed when complete. recorded() waits only
        // for the name to exist, so without the rename it could read half a list. The quoted "$@"
        // keeps an argument with spaces on one line.
        const auto program = folder.write("Report Editor", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                                              record.string() + ".part\"\nmv \"" + record.string() +
                                                              ".part\" \"" + record.string() + "\"\n");
        // The file is written as plain text and needs the execute permission before it can be
        // started as a program.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // Removes values left by an earlier run, so that only the three set below are present.
        RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quen\\Report");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Quen\\Report", &key), ERROR_SUCCESS);
        // The spaces, quotes and semicolon would be split or interpreted by a shell. They show
        // whether each value reaches the program as one unchanged argument.
        const std::pair<const char*, std::string> values[] = {
            {"FullPath", program.string()}, {"Template", "Plant \"A\" 2.rtp"}, {"Option", "-x ; rm"}};
        // The size of a REG_SZ value includes the closing null, hence the one added to the text
        // length.
        for (const auto& [name, text] : values)
            RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
        std::string ini = shelltest::noModelMainIni();
        // The section line is 9 characters with its newline and is put back with the new key under
        // it. If the ini text had no such section, replace would throw.
        ini.replace(ini.find("[Pavimo]\n"), 9, "[Pavimo]\nUsePrintPavimo=1\n");
        writeIni("Pavimo32.ini", ini);
        shipIniFiles();
        ASSERT_TRUE(start());
    }
    void TearDown() override {
        RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quen\\Report");
        EditorFixture::TearDown();
    }

    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // The arguments the fake editor recorded; empty when it did not run
    // within a generous wait.
    std::vector<std::string> recorded() {
        // At most 500 waits of 10 ms, about five seconds, ending as soon as the file is there. If
        // it never appears, the stream does not open and the list stays empty.
        for (int tries = 0; tries < 500 && !std::filesystem::exists(record); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path record;
    // Collects the message boxes and supplies queued answers. As a member it is already in place
    // when SetUp starts the editor.
    win32::MessageBoxSink boxes;
};

TEST_F(ProjectManagerReportEditorTest, PreviewGivesTheEditorTheProjectDataFileAsSeparateArguments) {
    newProjectThroughWizard("Line1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    // Saving and reopening gives an unmodified project with a data file on disk, the state in
    // which no question is expected.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    const std::string dataFile = doc->GetDataFileFullPath().GetString();
    ASSERT_TRUE(std::filesystem::path(dataFile).is_absolute());
    EXPECT_EQ(std::filesystem::path(dataFile).extension(), ".mpr");

    // Drops whatever the wizard and the saving may have shown, so the loop below reports only
    // boxes of the preview command.
    boxes.clear();
    command(ID_PRINT_PREVIEW_REPORT);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << "a saved project asks nothing: " << box.text;
    EXPECT_EQ(recorded(), (std::vector<std::string>{"/t", "Plant \"A\" 2.rtp", "-x ; rm", "/p", dataFile, "/PREVIEW"}));

    // Without this, recorded() would find the first run's file at once and return the old
    // arguments.
    std::filesystem::remove(record);
    command(ID_PRINT_PROJECT);
    // Printing passes the same five arguments as the preview, without the closing /PREVIEW.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"/t", "Plant \"A\" 2.rtp", "-x ; rm", "/p", dataFile}));
}

TEST_F(ProjectManagerReportEditorTest, AnUnsavedProjectAsksFirstAndOnlyYesStartsTheEditor) {
    newProjectThroughWizard("Line1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    // Only the flag is set and nothing is edited; the flag alone has to bring up the question.
    doc->SetModifiedFlag(TRUE);

    for (int refusal : {IDNO, IDCANCEL}) {
        boxes.clear();
        // Queued before the command, because the box is answered while the command is still
        // running.
        boxes.queueAnswer(refusal);
        command(ID_PRINT_PREVIEW_REPORT);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("unsaved information"), std::string::npos);
        // The mask keeps the bits for the set of buttons, so the icon may vary.
        EXPECT_EQ(boxes.shown()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    }
    // Starting the program does not hold up the command, so a wrongly started one gets 200 ms to
    // leave its record before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(record)) << "No and Cancel start nothing";

    boxes.queueAnswer(IDYES);
    command(ID_PRINT_PREVIEW_REPORT);
    // The six arguments of a preview, /PREVIEW included.
    EXPECT_EQ(recorded().size(), 6u);
}

TEST_F(ProjectManagerReportEditorTest, AReportEditorThatCannotStartIsReported) {
    newProjectThroughWizard("Line1");
    CPavimoDoc* doc = saveCloseReopen(app->GetCurrentDoc());
    ASSERT_NE(doc, nullptr);
    // The registry still names the program, but the file is gone, so the start itself has to fail.
    std::filesystem::remove(folder.path() / "Report Editor");
    boxes.clear();
    command(ID_PRINT_PREVIEW_REPORT);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(boxes.shown()[0].text.rfind("Report Editor Application Not found in the", 0), 0u) << boxes.shown()[0].text;
}

TEST_F(ProjectManagerReportEditorTest, PrintingIsOfferedOnlyWithAProject) {
    CCmdUI ui;
    ui.m_nID = ID_PRINT_PREVIEW_REPORT;
    ui.DoUpdate(app->m_pMainWnd, FALSE);
    EXPECT_FALSE(ui.m_bEnabled);
    newProjectThroughWizard("Line1");
    // The same ui object is used again, so the update has to turn the state from disabled to
    // enabled.
    ui.DoUpdate(app->m_pMainWnd, FALSE);
    EXPECT_TRUE(ui.m_bEnabled);
}

}  // namespace

namespace {

TEST(PanelManagerIOModules, EachValueGivesCodeNameAndByteCounts) {
    // The text holds code, name, input bytes and output bytes. "0012" is decimal 12 despite its
    // leading zeros. A name of 32 characters is cut to 31, leaving room for the null. Empty,
    // absent or non-numeric numbers become 0 while the name is still taken.
    struct Case {
        const char* text;
        WORD code;
        const char* name;
        int inputs, outputs;
    } cases[] = {
        {"0012,DIO16,2,2", 12, "DIO16", 2, 2},
        {"0101,AnalogueInputsAndOutputsModule32,8,4", 101, "AnalogueInputsAndOutputsModule3", 8, 4},
        {"0007,REL8,,1", 7, "REL8", 0, 1},
        {"0003,AI4", 3, "AI4", 0, 0},
        {"abcd,X,y,z", 0, "X", 0, 0},
        {"", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        const sIOMODULE module = CPanelMgr::ParseIOModule(c.text);
        // The record is packed: its fields are read by value.
        EXPECT_EQ(WORD{module.code}, c.code) << c.text;
        EXPECT_STREQ(module.name, c.name) << c.text;
        EXPECT_EQ(int{module.inputBytes}, c.inputs) << c.text;
        EXPECT_EQ(int{module.outputBytes}, c.outputs) << c.text;
    }
}

TEST(PanelManagerIOModules, TheSectionListsNumModulesEntries) {
    testsupport::TempFolder folder;
    // NumModules=2 asks for entries 0 and 1. Entry 1 is absent, and entry 2 lies beyond the count
    // and is not read.
    const std::string ini = folder.write("Pavimo32.ini", "[IOModules]\nNumModules=2\n0=0012,DIO16,2,2\n2=0013,X,1,1\n").string();
    const std::vector<sIOMODULE> modules = CPanelMgr::ReadIOModules(ini);
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_STREQ(modules[0].name, "DIO16");
    EXPECT_EQ(WORD{modules[1].code}, 0) << "a missing entry is a module of zeros";
    EXPECT_STREQ(modules[1].name, "");
    // No section, a count that is no number and a negative count all give an empty list, even when
    // an entry 0 is present.
    for (const char* text : {"[Pavimo]\n", "[IOModules]\nNumModules=x\n0=0012,DIO16,2,2\n", "[IOModules]\nNumModules=-3\n"}) {
        const std::string other = folder.write("Other.ini", text).string();
        EXPECT_TRUE(CPanelMgr::ReadIOModules(other).empty()) << text;
    }
}

// The project of a graphic panel whose model file the test writes.
class PanelManagerModelFileTest : public shelltest::EditorFixture {
protected:
    // Writes the ini and the model file before starting the editor, then makes a project. The
    // extra attributes need their own closing newline, because they are inserted directly in front
    // of the existing ones.
    bool open(const std::string& extraAttributes) {
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
        writeIni("Pavimo32.ini", main);
        std::string model = shelltest::shippedFile("Panels/MC640.dat");
        // Replaces the 9 characters of "Types=v14" by a list of two types; the firmware type
        // expected later is the first, 532.
        model.replace(model.find("Types=v14"), 9, "Types=532,540");
        model.replace(model.find("[Attributes]\n"), 13, "[Attributes]\n" + extraAttributes);
        writeIni("Panels/MC640.dat", model);
        shipIniFiles();
        if (!start()) return false;
        newProjectThroughWizard("Line1");
        return app->GetCurrentDoc() != nullptr;
    }
    CPanelMgr& panels() { return *g_pProjectMgr->GetPanelMgr(); }
};

TEST_F(PanelManagerModelFileTest, FirmwareTypeAndBlockSizeComeFromTheModelFile) {
    ASSERT_TRUE(open("BlockSize=\"32 kB\";0|\"64 kB\";1|\"128 kB\";3:2\n"));
    EXPECT_EQ(panels().GetFirmwareType(), 532);
    // 4 * 32768 is 131072 bytes, the size labelled 128 kB. The codes 0, 1 and 3 in the entry are
    // each the size in units of 32 kB, less one.
    EXPECT_EQ(panels().GetBlockSize(), 4 * 32768);
}

TEST_F(PanelManagerModelFileTest, AModelFileWithoutBlockSizeGivesNone) {
    ASSERT_TRUE(open(""));
    EXPECT_EQ(panels().GetBlockSize(), 0);
}

}  // namespace

namespace {

// The font files of a machine with Arial in its styles, Tahoma without
// them, and a TrueType family listed only by its file.
class ProjectManagerFontFilesTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        // Set after start(), through the manager of the running editor. The first map holds the
        // listed fonts, with one file name in lower case on purpose; the second holds the family
        // known only by its file.
        g_pProjectMgr->SetFontMaps({{"ARIAL.TTF", "Arial"},
                                    {"ARIALBD.TTF", "Arial Bold"},
                                    {"ARIALI.TTF", "Arial Italic"},
                                    {"arialbi.ttf", "Arial Bold Italic"},
                                    {"TAHOMA.TTF", "Tahoma"}},
                                   {{"plant.ttf", "Plant Sans"}});
    }
    static LOGFONT Font(const char* face, LONG weight, BYTE italic) {
        // Starts from zeros so that no field is left undefined; snprintf cuts a long face name to
        // the field and always terminates it.
        LOGFONT font{};
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
        font.lfWeight = weight;
        font.lfItalic = italic;
        return font;
    }
    win32::MessageBoxSink boxes;
};

TEST_F(ProjectManagerFontFilesTest, StyleSuffixesComeFromTheArialFiles) {
    EXPECT_EQ(g_pProjectMgr->GetBoldSuffix(), " Bold");
    EXPECT_EQ(g_pProjectMgr->GetItalicSuffix(), " Italic");
    EXPECT_EQ(g_pProjectMgr->GetBoldItalicSuffix(), " Bold Italic") << "found by its lower-case file name";
    // The prefix ends with a space and the suffix begins with that same space: "Courier New Bold"
    // without "Courier New" leaves " Bold", ready to be appended to a face name.
    EXPECT_EQ(CProjectMgr::GetStyleSuffix({{"COURBD.TTF", "Courier New Bold"}}, "COURBD.TTF", "Courier New "), " Bold");
    // With the bold file not listed the suffix is empty.
    EXPECT_EQ(CProjectMgr::GetStyleSuffix({}, "ARIALBD.TTF", "Arial "), "");
}

TEST_F(ProjectManagerFontFilesTest, AFontDescriptionFindsItsStyledFileOrFallsBackToTheFace) {
    // Face names match without regard to case, and the result has the spelling of the list:
    // "arial" at 700 finds "Arial Bold". Tahoma has no styled file, so bold italic falls back to
    // the plain one.
    const struct {
        const char* face;
        LONG weight;
        BYTE italic;
        const char* listed;
        const char* file;
    } cases[] = {
        {"Arial", 700, 1, "Arial Bold Italic", "arialbi.ttf"},
        {"arial", 700, 0, "Arial Bold", "ARIALBD.TTF"},
        {"Arial", 400, 1, "Arial Italic", "ARIALI.TTF"},
        {"Arial", 600, 0, "Arial", "ARIAL.TTF"},  // only 700 is bold
        {"Tahoma", 700, 1, "Tahoma", "TAHOMA.TTF"},
        {"plant sans", 400, 0, "Plant Sans", "plant.ttf"},
    };
    for (const auto& c : cases) {
        std::string listed, file;
        EXPECT_TRUE(g_pProjectMgr->FindFontFileForLogFont(Font(c.face, c.weight, c.italic), listed, file)) << c.face;
        EXPECT_EQ(listed, c.listed) << c.face << ' ' << c.weight;
        EXPECT_EQ(file, c.file) << c.face << ' ' << c.weight;
    }
    EXPECT_TRUE(boxes.shown().empty());

    // Filled beforehand to show that a failed search leaves the file name as it was.
    std::string listed = "kept", file = "kept";
    EXPECT_FALSE(g_pProjectMgr->FindFontFileForLogFont(Font("Missing", 400, 0), listed, file));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Font File not Found");
    EXPECT_EQ(file, "kept");
}

}  // namespace

namespace {

// Whether the project manager's routing finds a handler for the command
// (looked up only, not run).
bool Routed(UINT id) {
    AFX_CMDHANDLERINFO lookup{};
    // With a handler info passed in, OnCmdMsg fills it and reports the match instead of running
    // the command.
    return g_pProjectMgr->OnCmdMsg(id, static_cast<int>(CN_COMMAND), nullptr, &lookup) != FALSE;
}

TEST_F(ProjectManagerCommandsTest, WithoutAProjectOnlyThePageManagersCommandsAreRouted) {
    constexpr UINT kInsertPage = 32839, kPanelFont = 32790;
    EXPECT_TRUE(Routed(kInsertPage)) << "the page manager decides itself";
    EXPECT_FALSE(Routed(kPanelFont)) << "panel manager";
    EXPECT_FALSE(Routed(ID_TAG_VALIDATION)) << "controller manager";
    // From here on the same three lookups are repeated with a project open, and the panel and
    // controller managers now take part in the routing.
    ASSERT_NE(NewProject(false), nullptr);
    EXPECT_TRUE(Routed(kInsertPage));
    EXPECT_TRUE(Routed(kPanelFont));
    EXPECT_TRUE(Routed(ID_TAG_VALIDATION));
}

}  // namespace

namespace {

CTTFData TrueTypeFont(const char* face, LONG height, LONG weight, BYTE italic) {
    LOGFONT font{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    CTTFData data;
    // Only a pointer is passed, with no length, so it has to point to a complete LOGFONT.
    data.SetLogFontBytes(reinterpret_cast<const BYTE*>(&font));
    return data;
}

// The project's font files for the panel: each file once in the order of
// the table, a font that is not installed left out without a message.
TEST_F(ProjectManagerFontFilesTest, TheProjectsTrueTypeFontFilesAreDistinctAndQuiet) {
    CTTFTable table;
    table.FindOrAdd(TrueTypeFont("Arial", 12, 700, 0));
    table.FindOrAdd(TrueTypeFont("Missing", 12, 400, 0));
    table.FindOrAdd(TrueTypeFont("Tahoma", 12, 400, 1));
    table.FindOrAdd(TrueTypeFont("Arial", 20, 700, 0));  // another size, the same file
    table.FindOrAdd(TrueTypeFont("plant sans", 8, 400, 0));
    // The two Arial fonts differ only in height and are separate entries, so five fonts are in the
    // table although they lead to only three files.
    ASSERT_EQ(table.GetCount(), 5u);
    // The second Arial adds nothing because its file is already listed, Missing is skipped, and
    // italic Tahoma gives the plain Tahoma file.
    EXPECT_EQ(TrueTypeFontFilesOfTable(table, *g_pProjectMgr),
              (std::vector<std::string>{"ARIALBD.TTF", "TAHOMA.TTF", "plant.ttf"}));
    // Searching for one font by FindFontFileForLogFont shows a message when it fails; collecting
    // the files for the whole table must not.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(TrueTypeFontFilesOfTable(CTTFTable{}, *g_pProjectMgr).empty());
}

TEST(WindowsFontsFolder, IsTheFontsFolderOfTheWindowsFolderSetting) {
    const char* windir = std::getenv("PAVIMO_WINDIR");
    // Has to stop the test here, since a std::string cannot be built from a null pointer below.
    ASSERT_NE(windir, nullptr) << "the test entry point names a private Windows folder";
    EXPECT_EQ(WindowsFontsFolder(), std::string(windir) + "/Fonts/");
}

}  // namespace

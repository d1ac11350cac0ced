// The report document against real files: templates it writes and reads
// back, project data files written by the disk project codec, and the recent
// lists of its document template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestProject.h"
#include "afxui/CCmdUI.h"
#include "afxui/CPropertySheet.h"
#include "afxui/MessageMap.h"
#include "reportdocument/CDocTemplateEx.h"
#include "reportdocument/CReportPavimoDoc.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportlayout/CTableContainer.h"
#include "reportlayout/ContentItems.h"
#include "reportshell/CFontContainer.h"
#include "afxui/CFrameWnd.h"
#include "afxui/Gdi.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reporttables/CTableUsedMemory.h"
#include "reporttables/DataTable.h"
#include "reporttables/PageViewTables.h"
#include "reporttableitems/TableItems.h"
#include "rpproject/CProject.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/TempFolder.h"
#include "win32/messagebox.h"
#include "win32/registry.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

// Both recent lists hold 16 entries, so the templates use ids 32790 to 32805 and the projects
// 32771 to 32786. The ids 32787 to 32789 and 32806 lie just outside, which a test below relies on.
constexpr UINT kFirstTemplateCommand = 32790;
constexpr UINT kFirstProjectCommand = 32771;
const char kProjectHead[] = "Mirak Project File";

// Tests the document with a real document template but mostly without windows. Files go to a
// temporary folder, message boxes are collected in boxes, and status texts in statuses. The
// registry branch, the status sink and the current folder are shared by the process, so TearDown
// puts them back.
class ReportDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::utilityLibraryAllocatorSetter()(&AppFmallocExport); }
    void SetUp() override {
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        ASSERT_TRUE(GetDeviceInfo().UseDefaultPrinter());
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        settings.SetTemplateDirectory((folder.path().string() + "/").c_str());
        // The sink writes into this fixture, so TearDown takes it out before the fixture goes.
        SetTableStatusSink([this](int, const CString& text) { statuses.push_back(text.GetString()); });
        document = std::make_unique<CReportPavimoDoc>();
        document->SetCommandLine(&commandLine);
        // Joining the template is what lets files the document opens or saves show up in the
        // recent lists the tests read.
        docTemplate.AddDocument(document.get());
        // Messages from the set-up are dropped, so the tests can compare the whole list of texts.
        boxes.clear();
    }
    void TearDown() override {
        // The document leaves the template before it is deleted, so the template is not left with
        // a pointer to it.
        docTemplate.RemoveDocument(document.get());
        document.reset();
        SetTableStatusSink(nullptr);
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
        win32::setInstalledPrintersForTesting(std::nullopt);
        ::SetCurrentDirectory(startFolder.c_str());
    }

    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    // Takes any of the text getters of the settings, which fill a reference, and returns the text
    // so that it fits into one comparison.
    CString stored(bool (CStoredSetting::*get)(CString&)) {
        CString text;
        (settings.*get)(text);
        return text;
    }
    // A project data file of the pages in the languages, as the editor writes it.
    std::string writeProject(const std::string& name, int pages, int languages, bool withHead = true) {
        mprjtest::Codec codec;
        const HGLOBAL project = mprjtest::BuildProject({.pages = pages, .languages = languages});
        const std::vector<BYTE> body = mprjtest::Save(codec, project);
        // An ASSERT needs a function that returns nothing, so EXPECT is used here and the path is
        // returned even after a failure.
        EXPECT_FALSE(body.empty());
        std::ofstream out(path(name), std::ios::binary);
        // Without the head there is no 0x1A mark in front of the body, which is how the test of
        // refused files makes a file the document will not load.
        if (withHead) out << kProjectHead << '\x1A';
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        return path(name);
    }
    BOOL route(UINT id, int code = CN_COMMAND, void* extra = nullptr) {
        // Sends a command to the template as a menu would. CN_COMMAND runs it, and
        // CN_UPDATE_COMMAND_UI with a CCmdUI in extra asks for its state. FALSE means nobody
        // handled the id.
        return docTemplate.OnCmdMsg(id, code, extra, nullptr);
    }

    std::string startFolder = std::filesystem::current_path().string();
    win32::MessageBoxSink boxes;
    CStoredSetting settings;
    testsupport::TempFolder folder;
    std::vector<std::string> statuses;
    ReportCommandLine commandLine;
    // The frame and view classes are null because the tests use the template for its recent lists
    // and command routing, and make their documents themselves.
    CDocTemplateEx docTemplate{124, RUNTIME_CLASS(CReportPavimoDoc), nullptr, nullptr, kFirstTemplateCommand,
                               kFirstProjectCommand, 16};
    std::unique_ptr<CReportPavimoDoc> document;
};

TEST_F(ReportDocumentTest, ANewDocumentWithoutATemplateIsTheDefaultReport) {
    ASSERT_EQ(settings.GetInitialTemplateSelection(), CReportPavimoDoc::kNoTemplate);
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_NE(document->m_pReport, nullptr);
    EXPECT_EQ(document->m_pReport->GetSectionCount(), 4) << "cover, one table set, last page, headers and footers";
    EXPECT_EQ(document->m_strName, CString("Untitled"));
    EXPECT_TRUE(document->GetPathName().IsEmpty());
    ASSERT_NE(document->m_pProject, nullptr);
    // The project object exists even when no project is open, so code has to ask IsProjectLoaded
    // and not test the pointer.
    EXPECT_FALSE(document->m_pProject->IsProjectLoaded());
    EXPECT_EQ(std::filesystem::current_path(), folder.path()) << "the template folder is current";
}

TEST_F(ReportDocumentTest, ACommandLineTemplateThatFailsFallsBackAndIsForgotten) {
    commandLine.templatePath = path("missing.tpl").c_str();
    ASSERT_TRUE(document->OnNewDocument());
    // The path is cleared after the failure, so the next new document does not try the same file
    // again.
    EXPECT_TRUE(commandLine.templatePath.IsEmpty());
    EXPECT_EQ(document->m_pReport->GetSectionCount(), 4);
    // The last used template that no longer opens gives an empty report too.
    settings.SetInitialTemplateSelection(CReportPavimoDoc::kLastUsedTemplate);
    settings.SetLastUsedTemplate("gone.tpl");
    // Set again because the first call cleared it. Now the command line's template and the last
    // used one are both missing.
    commandLine.templatePath = path("missing.tpl").c_str();
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_TRUE(commandLine.templatePath.IsEmpty());
}

TEST_F(ReportDocumentTest, AnEmptyTemplateFileIsANewReportAndTheRefreshCountsSectionsFromZero) {
    // Creates a file of zero bytes. Such a file opens as a new report, unlike a file with wrong
    // contents, which is refused.
    std::ofstream(path("empty.tpl")).close();
    EXPECT_TRUE(document->OnOpenDocument(path("empty.tpl").c_str()));
    EXPECT_EQ(document->m_pReport->GetSectionCount(), 4);
    // Drops the texts from opening the file. What remains is one text for each of the four
    // sections, numbered 0 to 3, and the closing one, which makes five.
    statuses.clear();
    document->RefreshReport(true);
    ASSERT_EQ(statuses.size(), 5u);
    EXPECT_EQ(statuses.front(), "Creating section 0");
    EXPECT_EQ(statuses[3], "Creating section 3");
    EXPECT_EQ(statuses.back(), "Report ready.");
}

TEST_F(ReportDocumentTest, SaveAsMakesTheChosenPathTheTemplateEverywhere) {
    ASSERT_TRUE(document->OnNewDocument());
    document->m_strTemplatePath = "C:\\Old\\Y.tpl";  // a template that stored another path
    ASSERT_TRUE(document->SaveTemplateAs(path("X.rpt").c_str()));
    // The document was asked to write X.rpt and writes X.tpl, so the extension is replaced. The
    // same full path then becomes the stored path, the document's path and the first recent entry.
    const CString saved = path("X.tpl").c_str();
    EXPECT_TRUE(std::filesystem::exists(path("X.tpl")));
    EXPECT_EQ(document->m_strTemplatePath, saved);
    EXPECT_EQ(document->GetPathName(), saved);
    // The setting keeps the file name without its folder, while the document and the recent list
    // keep the full path.
    EXPECT_EQ(stored(&CStoredSetting::GetLastUsedTemplate), CString("X.tpl"));
    EXPECT_EQ((*docTemplate.GetRecentList(kRecentTemplates))[0], saved);

    // Read back, the template carries its path and becomes the last used one.
    settings.SetLastUsedTemplate("other.tpl");
    // A second document shares no memory with the first, so the path and the sections it shows
    // were read from the file. The setting was changed just before to show that opening writes it.
    CReportPavimoDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.GetString())) << ::testing::PrintToString(shown());
    EXPECT_EQ(again.m_strTemplatePath, saved);
    EXPECT_EQ(stored(&CStoredSetting::GetLastUsedTemplate), CString("X.tpl"));
    EXPECT_EQ(again.m_pReport->GetSectionCount(), 4);
}

TEST_F(ReportDocumentTest, AFileThatIsNoTemplateFailsAndChangesNothing) {
    ASSERT_TRUE(document->OnNewDocument());
    // Kept to compare addresses: after a failed open the document must hold the same report
    // object, not a fresh one.
    CReport* before = document->m_pReport;
    settings.SetLastUsedTemplate("kept.tpl");
    // The temporary stream closes at the end of the statement, so the file is complete when it is
    // opened.
    std::ofstream(path("not.tpl"), std::ios::binary) << "not a template at all";
    boxes.clear();
    EXPECT_FALSE(document->OnOpenDocument(path("not.tpl").c_str()));
    EXPECT_EQ(shown(), std::vector<std::string>{"This file is not Report Pavimo template file!"});
    EXPECT_EQ(document->m_pReport, before);
    EXPECT_EQ(stored(&CStoredSetting::GetLastUsedTemplate), CString("kept.tpl"));
    EXPECT_EQ(docTemplate.GetRecentList(kRecentTemplates)->GetCount(), 0);
    EXPECT_TRUE(document->GetPathName().IsEmpty());
}

TEST_F(ReportDocumentTest, AProjectInTwoLanguagesOpensWithItsPages) {
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_FALSE(document->CanSelectLanguage()) << "no project image";
    const std::string file = writeProject("x.mpr", 3, 2);
    win32::scriptNextDialog([](win32::DialogPilot& languages) {
        languages.press(724);  // select all
        languages.press(723);  // OK
    });
    ASSERT_TRUE(document->OpenProject(file.c_str()));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the language dialog was shown";
    EXPECT_TRUE(document->m_pProject->IsProjectLoaded());
    EXPECT_EQ(document->m_strName, CString("x.mpr"));
    ASSERT_EQ(document->m_panelPages.GetCount(), 3);
    // After opening, the panel pages are selected without any action by the user, and their names
    // are those the project gives.
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(document->m_panelPages.IsSelected(p));
        EXPECT_EQ(document->m_panelPages.GetName(p), std::string(document->m_pProject->GetPageName(p).GetString()));
    }
    EXPECT_TRUE(document->CanSelectLanguage());
    EXPECT_TRUE(document->CanSelectPanelPages());
    EXPECT_EQ((*docTemplate.GetRecentList(kRecentProjects))[0], CString(file.c_str()));
    EXPECT_TRUE(document->m_fileBuffer.empty()) << "the file's bytes are let go";
    // The size is that of the whole file, with the head in front of the body. The cast gives both
    // sides the same type for the comparison.
    EXPECT_EQ(GetProjectFileStatus().m_size, static_cast<decltype(GetProjectFileStatus().m_size)>(std::filesystem::file_size(file)))
        << "the summary table's file size";

    // One language: nothing to choose.
    ASSERT_TRUE(document->OpenProject(writeProject("one.mpr", 2, 1).c_str()));
    // No script was queued for this open because a project with one language shows no language
    // dialog.
    EXPECT_FALSE(document->CanSelectLanguage());
}

TEST_F(ReportDocumentTest, TheCaptionShowsTheProjectsNameAndTheModifiedFlag) {
    std::vector<std::pair<std::string, BOOL>> captions;
    CReportPavimoDoc::SetCaptionSink([&](const CString& name, BOOL modified) { captions.emplace_back(name.GetString(), modified); });
    ASSERT_TRUE(document->OpenProject(writeProject("plant.mpr", 2, 1).c_str()));
    ASSERT_FALSE(captions.empty());
    // Just the latest caption is compared, since opening a project may report more than one. The
    // ASSERT above keeps back() away from an empty list.
    EXPECT_EQ(captions.back(), std::make_pair(std::string("plant.mpr"), FALSE));
    document->SetModifiedFlag(TRUE);
    EXPECT_EQ(captions.back(), std::make_pair(std::string("plant.mpr"), TRUE));
    document->NewReport();
    EXPECT_EQ(captions.back().first, "Untitled") << "a new template drops the project";
    // The sink refers to the local captions, so it is taken out before they go.
    CReportPavimoDoc::SetCaptionSink(nullptr);
}

TEST_F(ReportDocumentTest, ProjectFilesThatCannotBeReadAreRefusedWithTheirMessage) {
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_FALSE(document->OpenProject(path("absent.mpr").c_str()));
    EXPECT_EQ(shown(), std::vector<std::string>{path("absent.mpr") + " was not found"});

    boxes.clear();
    EXPECT_FALSE(document->OpenProject(writeProject("headless.mpr", 2, 1, false).c_str()));
    EXPECT_EQ(shown(), std::vector<std::string>{"Could not load the project."}) << "the codec is not asked";

    boxes.clear();
    // The head and its mark are right here, so the load gets as far as the body and fails there.
    std::ofstream(path("bad.mpr"), std::ios::binary) << kProjectHead << '\x1A' << "garbage body";
    EXPECT_FALSE(document->OpenProject(path("bad.mpr").c_str()));
    ASSERT_FALSE(boxes.shown().empty());
    // Other messages may come first, so just the last one is compared.
    EXPECT_EQ(shown().back(), "Could not load the project.");
    EXPECT_FALSE(document->m_pProject->IsProjectLoaded()) << "the open report and project stay";
    EXPECT_EQ(document->m_strName, CString("Untitled"));
}

TEST_F(ReportDocumentTest, ACodecThatCannotBeUsedIsReportedBeforeTheFailedLoad) {
    ASSERT_TRUE(document->OnNewDocument());
    // One good file serves all the cases, so a failed load comes from the codec library and not
    // from the project.
    const std::string file = writeProject("x.mpr", 2, 1);
    const struct {
        const char* codec;
        std::vector<std::string> shown;
    } cases[] = {
        {"P32MISSING.DLL", {"Could not load project decoding library", "Could not load the project."}},
        // A library without the export.
        {"P32PAVUTIL1.DLL", {"Could not find exported function", "Could not load the project."}},
    };
    for (const auto& c : cases) {
        boxes.clear();
        CReportPavimoDoc::SetProjectCodecFile(c.codec);
        EXPECT_FALSE(document->OpenProject(file.c_str())) << c.codec;
        EXPECT_EQ(shown(), c.shown) << c.codec;
    }
    // The library name is set for the whole class and would carry over to later tests. With the
    // usual name back, the same file loads.
    CReportPavimoDoc::SetProjectCodecFile("P32MPRJ200.DLL");
    EXPECT_TRUE(document->OpenProject(file.c_str()));
}

// A file that delivers fewer bytes than its length.
class ShortFile : public CFile {
public:
    explicit ShortFile(const std::string& path) { Open(path.c_str(), CFile::modeRead); }
    // Passes on a request for half the bytes: asked for 1000, it delivers at most 500 and returns
    // that number, so the caller can notice the difference.
    UINT Read(void* buffer, UINT count) override { return CFile::Read(buffer, count / 2); }
};

TEST_F(ReportDocumentTest, AShortReadIsReported) {
    ShortFile file(writeProject("x.mpr", 2, 1));
    // A short read gives the result 0 and leaves no partial data in the buffer.
    EXPECT_EQ(document->LoadProjectFile(file), 0u);
    EXPECT_EQ(shown(), std::vector<std::string>{"Could not read all data from project file"});
    EXPECT_TRUE(document->m_fileBuffer.empty());
}

TEST_F(ReportDocumentTest, TheLanguageAndPanelPageCommandsNeedAProject) {
    ASSERT_TRUE(document->OnNewDocument());
    auto enabled = [&](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        // DoUpdate must report a handler, so a disabled result is the document's own answer and
        // not the default for an id nobody handles.
        EXPECT_TRUE(ui.DoUpdate(document.get(), TRUE));
        return ui.m_bEnabled;
    };
    EXPECT_FALSE(enabled(ID_SELECT_LANGUAGE));
    EXPECT_FALSE(enabled(ID_SELECT_PANEL_PAGES));
    win32::scriptNextDialog([](win32::DialogPilot& languages) {
        languages.press(724);
        languages.press(723);
    });
    ASSERT_TRUE(document->OpenProject(writeProject("two.mpr", 2, 2).c_str()));
    EXPECT_TRUE(enabled(ID_SELECT_LANGUAGE));
    EXPECT_TRUE(enabled(ID_SELECT_PANEL_PAGES));
    // Opens a second project over the first. The language command has to follow the project that
    // is open now.
    ASSERT_TRUE(document->OpenProject(writeProject("one.mpr", 2, 1).c_str()));
    EXPECT_FALSE(enabled(ID_SELECT_LANGUAGE)) << "one language";
}

TEST_F(ReportDocumentTest, ThePreferencesSheetShowsThePanelPagesOnlyWithAProject) {
    ASSERT_TRUE(document->OnNewDocument());
    std::vector<std::string> tabs;
    int shownTab = -1;
    auto run = [&](int page) {
        // Queued before ShowPreferences because the sheet runs inside that call. The script notes
        // the tabs and the selected one while the sheet is open, then cancels to let the call
        // return.
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            const HWND tab = GetDlgItem(sheet.dialog(), AFX_IDC_TAB_CONTROL);
            tabs = win32::tabTexts(tab);
            shownTab = static_cast<int>(SendMessage(tab, TCM_GETCURSEL, 0, 0));
            sheet.press(IDCANCEL);
        });
        document->ShowPreferences(page);
    };
    run(0);
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Paper size", "Directories", "Styles", "Fields definition"}));
    EXPECT_EQ(shownTab, 0);
    run(3);
    EXPECT_EQ(shownTab, 3) << "styles";
    run(7);
    // A page that is not on the sheet falls back to the first tab.
    EXPECT_EQ(shownTab, 0) << "no panel pages without a project";
    ASSERT_TRUE(document->OpenProject(writeProject("one.mpr", 2, 1).c_str()));
    run(7);
    ASSERT_EQ(tabs.size(), 6u);
    EXPECT_EQ(tabs.back(), "Mirak Pages");
    // The argument is a page number and not a tab position: page 7 is the sixth tab, index 5,
    // while page 3 is also at index 3.
    EXPECT_EQ(shownTab, 5);
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
}

// A style removed on the styles page leaves no text item of the report
// naming it, and the items after it keep their own style.
TEST_F(ReportDocumentTest, RemovingAStyleOnThePreferencesSheetMovesTheTextItems) {
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_NE(document->m_pReport, nullptr);
    CElement& body = *document->m_pReport->GetSection(1)->GetPage(1)->GetElement(0);
    // Makes a text item that uses the given style number and puts it on the page. The page element
    // keeps the item, and the pointer is for the checks below.
    const auto styled = [&](int number) {
        auto* item = new CTextItem;
        item->GetCell().SetUseStyle(1);
        item->GetCell().SetStyleNumber(number);
        body.AddItem(item);
        return item;
    };
    CTextItem* removed = styled(7);
    CTextItem* after = styled(8);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        SECListBoxEditorEx& editor = GetFontContainer()->GetStylePage().GetListEditor();
        // The new entry gets index 8. Deleting entry 7 then moves it down to 7, so items that
        // named 8 have to name 7.
        EXPECT_EQ(editor.NewEntry("Mine"), 8);
        EXPECT_TRUE(editor.DeleteEntry(7));
        sheet.press(IDCANCEL);
    });
    document->ShowPreferences(3);
    // The item that named the deleted style stops using a style, and the one behind it follows its
    // style from 8 to 7. Both hold although the sheet was closed with Cancel.
    EXPECT_EQ(removed->GetCell().GetUseStyle(), 0);
    EXPECT_EQ(after->GetCell().GetUseStyle(), 1);
    EXPECT_EQ(after->GetCell().GetStyleNumber(), 7);
}

TEST(TreeImagesTest, ElevenPicturesBuiltOnce) {
    const HIMAGELIST images = CreateTreeImages();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 11);
    EXPECT_EQ(CreateTreeImages(), images) << "not built twice";
    EXPECT_EQ(GetTreeImages(), images);
    DestroyTreeImages();
    // The list is shared, and destroying it also clears the handle that GetTreeImages returns, so
    // no caller gets a dead one.
    EXPECT_EQ(GetTreeImages(), nullptr);
}

TEST_F(ReportDocumentTest, TheEndOfTheHeadIsFoundWithinTheBuffer) {
    const BYTE withHead[] = {'M', 'P', 0x1A, 7, 8};
    // The mark is at index 2, so the body starts at index 3. With a length of 2 the search covers
    // indexes 0 and 1 and finds nothing.
    EXPECT_EQ(CReportPavimoDoc::FindProjectBody(withHead, sizeof withHead), withHead + 3);
    EXPECT_EQ(CReportPavimoDoc::FindProjectBody(withHead, 2), nullptr) << "the mark past the length is not seen";
    EXPECT_EQ(CReportPavimoDoc::FindProjectBody(withHead, 0), nullptr);
}

TEST_F(ReportDocumentTest, RecentEntriesThatNoLongerOpenAreRemoved) {
    ASSERT_TRUE(document->OnNewDocument());
    docTemplate.AddToRecent(path("vanished.tpl").c_str(), kRecentTemplates);
    docTemplate.AddToRecent(path("vanished.mpr").c_str(), kRecentProjects);
    // The first id of the range stands for entry 0. The command counts as handled even though the
    // file does not open, and the entry is dropped.
    EXPECT_TRUE(route(kFirstTemplateCommand));
    EXPECT_EQ(docTemplate.GetRecentList(kRecentTemplates)->GetCount(), 0);
    EXPECT_TRUE(route(kFirstProjectCommand));
    EXPECT_EQ(docTemplate.GetRecentList(kRecentProjects)->GetCount(), 0);

    // An entry that opens stays, at the top.
    ASSERT_TRUE(document->SaveTemplateAs(path("kept.tpl").c_str()));
    EXPECT_TRUE(route(kFirstTemplateCommand));
    EXPECT_EQ((*docTemplate.GetRecentList(kRecentTemplates))[0], CString(path("kept.tpl").c_str()));
}

TEST_F(ReportDocumentTest, EmptyListsGreyTheirPopupsAndOtherCommandsGoToTheBase) {
    for (const UINT first : {kFirstTemplateCommand, kFirstProjectCommand}) {
        CMenu bar, popup;
        bar.m_hMenu = ::CreateMenu();
        popup.m_hMenu = ::CreatePopupMenu();
        ::AppendMenu(popup.m_hMenu, MF_STRING, first, "Recent");
        ::AppendMenu(bar.m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "Recent Templates");
        // Filled in as for a popup whose first item has the id: the bar is the menu, the popup the
        // submenu, and index 0 the place in the bar that must turn grey.
        CCmdUI ui;
        ui.m_nID = first;
        ui.m_pMenu = &bar;
        ui.m_pSubMenu = &popup;
        ui.m_nIndex = 0;
        EXPECT_TRUE(route(first, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui));
        EXPECT_FALSE(ui.m_bEnabled) << first;
        EXPECT_NE(::GetMenuState(bar.m_hMenu, 0, MF_BYPOSITION) & MF_GRAYED, 0u) << first;
        ::DestroyMenu(bar.m_hMenu);
        // Destroying the bar destroys the popup in it too. Both handles are cleared so that the
        // CMenu objects do not destroy them again.
        bar.m_hMenu = popup.m_hMenu = nullptr;
    }
    docTemplate.AddToRecent(path("a.tpl").c_str(), kRecentTemplates);
    CCmdUI entry;
    entry.m_nID = kFirstTemplateCommand;
    EXPECT_TRUE(route(kFirstTemplateCommand, static_cast<int>(CN_UPDATE_COMMAND_UI), &entry));
    EXPECT_TRUE(entry.m_bEnabled);
    // Neither list owns these: the base template, which has no handler for them.
    for (const UINT id : {32787u, 32788u, 32789u, 32806u}) EXPECT_FALSE(route(id)) << id;
    EXPECT_EQ(docTemplate.GetRecentList(kRecentTemplates)->GetCount(), 1);
}

}  // namespace

namespace {

// The draft page view of a loaded project: the layout view's first drawing
// makes its page pictures, counting the section's pages lets go of them (the
// drawing after makes them again), and so does the view when it goes.
TEST_F(ReportDocumentTest, TheLayoutViewReleasesTheDraftPageViewsPictures) {
    // The view is drawn in this test, which needs the global settings pointer. The fixture does
    // not set it, so the test sets it here and clears it at the end.
    g_pStoredSetting = &settings;
    settings.SetHideEmptyTables(false);
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_TRUE(document->OpenProject(writeProject("x.mpr", 2, 1).c_str()));
    CBasicItem* item = tableitems::CreateTableItem(CTableDraftPageView::kKind);
    document->m_pReport->GetSection(1)->GetPage(1)->GetElement(0)->AddItem(item);
    document->RefreshReport(true);
    auto* draft = dynamic_cast<CTableDraftPageView*>(item->GetTable());
    ASSERT_NE(draft, nullptr);
    ASSERT_EQ(draft->Slots().size(), 2u) << "one picture for each of the two pages";

    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Report", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
    auto view = std::make_unique<CReportPavimoView>();
    document->AddView(view.get());
    ASSERT_TRUE(view->Create(&frame));
    view->OnInitialUpdate();
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    // A new memory DC holds a bitmap of one pixel, so a page-sized one is selected for the
    // drawing. The old bitmap is kept to be put back before this one is deleted.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 900, 1200);
    const HGDIOBJ old = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    auto draw = [&] {
        CDC dc;
        dc.Attach(memory);
        view->OnDraw(&dc);
        // The DC is used for several drawings, so it is detached before the CDC goes, which would
        // delete it.
        dc.Detach();
    };
    draw();
    EXPECT_EQ(draft->PictureCount(), 2u);
    EXPECT_EQ(view->CountSectionPages(memory, 1), 1);
    EXPECT_EQ(draft->PictureCount(), 0u) << "counting the pages lets go of the pictures";
    view->SendMessage(WM_SHOW_PRINTED_PAGE, 1, 1);
    draw();
    EXPECT_EQ(draft->PictureCount(), 2u) << "the next drawing makes them again";

    view->DestroyWindow();
    // No RemoveView is needed before this. The document has to be alive here, because the view
    // takes itself off its list and the pictures of its table are let go.
    view.reset();  // leaves the document as it goes
    EXPECT_EQ(draft->PictureCount(), 0u) << "the view that goes lets go of them";
    ::SelectObject(memory, old);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    frame.DestroyWindow();
    g_pStoredSetting = nullptr;
}

}  // namespace

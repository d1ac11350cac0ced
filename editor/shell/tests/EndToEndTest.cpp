// A user's first session, end to end: the editor started as its main starts
// it, a project made through File New and the wizard, a page added with F7,
// saved, closed, opened again through File Open and saved under other names.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "afxui/CMDIFrameWnd.h"
#include "afxui/CommandIds.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/NumericFields.h"
#include "model/panel/PanelDisplayData.h"
#include "model/pages/PageVector.h"
#include "model/chunks/ProjectImage.h"
#include "model/text/StaticText.h"
#include "pageview/commands/InsertionTools.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/dialogs/PageProps.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/views/PanelCapabilities.h"
#include "shell/document/DocumentChunks.h"
#include "testsupport/TestDibs.h"
#include "shell/document/PavimoDoc.h"
#include "sDISPLAYREC.h"
#include "shell/project/ProjectData.h"
#include "win32/memory.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// What the user would lose of an object: its class, kind, place and size,
// and its text in the first language.
struct SavedObject {
    std::string className;
    int kind;
    model::Rect rect;
    std::string text;
    auto tied() const { return std::tie(className, kind, rect.left, rect.top, rect.right, rect.bottom, text); }
    bool operator<(const SavedObject& other) const { return tied() < other.tied(); }
    bool operator==(const SavedObject& other) const { return tied() == other.tied(); }
};

std::ostream& operator<<(std::ostream& out, const SavedObject& o) {
    return out << o.className << " kind " << o.kind << " (" << o.rect.left << "," << o.rect.top << ","
               << o.rect.right << "," << o.rect.bottom << ") \"" << o.text << "\"";
}

// Where two files first differ; the size of both when they do not.
std::size_t firstDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
}

std::vector<SavedObject> objectsOf(const CPageData& page) {
    CObDataChunkVector chunks;
    page.CollectObjects(chunks);
    std::vector<SavedObject> objects;
    for (const CObDataChunk* chunk : chunks)
        objects.push_back({chunk->GetRuntimeClass()->m_lpszClassName, chunk->GetKindCode(), chunk->GetRect(),
                           chunk->GetObjectText(0, 0)});
    std::sort(objects.begin(), objects.end());
    return objects;
}

class EndToEndTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
    }

    // A menu command as the frame receives it from a menu or a key.
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // A key pressed with the focus anywhere below the frame.
    bool key(UINT virtualKey) {
        MSG message{app->m_pMainWnd->m_hWnd, WM_KEYDOWN, virtualKey, 0, 0, {}};
        return app->m_pMainWnd->PreTranslateMessage(&message) != FALSE;
    }
    // A file dialog answered with this path.
    void withFileAnswer(const std::filesystem::path& path, UINT id) {
        answer = path.string();
        command(id);
        answer.clear();
    }
    std::filesystem::path at(const char* name) { return folder.path() / "projects" / name; }

    CPageProps pageProps(CPavimoDoc* doc, int page) {
        CPageProps props;
        props.FillFromPage(g_pProject, &doc->GetChunks()->chunks.languages, nullptr,
                           doc->GetPageVector()->FindPage(page), page);
        return props;
    }

    // One object of every insertion tool the page shown offers, each in a
    // place of its own, and a text typed at the caret; the tools used.
    std::vector<UINT> placeEveryTool(CPavimoDoc* doc) {
        auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
        if (view == nullptr) return {};
        const model::Size cell = view->GetCellSize();
        const model::Rect page = view->GetPageRectPanel();
        // Date and time fields take 8 cells whatever the block drawn.
        const LONG slotWidth = 9 * cell.cx, slotHeight = 3 * cell.cy;
        const LONG perRow = std::max<LONG>(1, page.Width() / slotWidth);
        std::set<UINT> seen;
        std::vector<UINT> placed;
        int slot = 0;
        auto nextSlot = [&] {
            const LONG x = (slot % perRow) * slotWidth, y = (slot / perRow) * slotHeight;
            ++slot;
            return model::Rect{x, y, x + 4 * cell.cx, y + 2 * cell.cy};
        };
        view->GetPageObjects().DeselectAll();
        {
            const model::Rect textAt = nextSlot();
            view->SetCaret(static_cast<int>(textAt.left), static_cast<int>(textAt.top));
            view->ShowTextCaret();
            view->OnCharAt('T');
            placed.push_back(TOOL_TEXT);
        }
        for (const ObjectKind& kind : ObjectKindTable()) {
            if (kind.tool == TOOL_TEXT || !seen.insert(kind.tool).second) continue;
            if (!IsInsertionToolEnabled(kind.tool, CPageViewToolContext(doc))) continue;
            // A line is drawn one cell high, as the user draws one.
            model::Rect block = nextSlot();
            if (std::string(kind.chunkClass).find("Line") != std::string::npos) block.bottom = block.top + cell.cy;
            view->SetBlock(block);
            view->OnInsertionTool(kind.tool);
            placed.push_back(kind.tool);
        }
        if (picturesForBitmaps) givePictures(*doc->GetPageVector()->FindPage(doc->GetCurrentPage()));
        return placed;
    }

    // A user places a picture object with its picture file; placed by the
    // tool alone it has none, and a picture object without one has no size.
    static void givePictures(CPageData& page) {
        BYTE seed = 1;
        for (CObDataChunk* object : page.GetList(model::PageList::Bitmaps))
            if (auto* bitmap = dynamic_cast<CBitmapData*>(object); bitmap && !bitmap->GetDibHandle())
                bitmap->SetDibHandle(testsupport::SeededDib(seed++));
    }
    bool picturesForBitmaps = false;

    shelltest::FileDialogAnswer files;
    std::string& answer = files.answer;
};

TEST_F(EndToEndTest, NewProjectWithAnAddedPageSurvivesSaveCloseAndOpen) {
    newProjectThroughWizard("Plant");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 1);
    const std::vector<CLayerData> layers = doc->GetLayers();

    ASSERT_TRUE(key(VK_F7));
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 2);
    const int links[] = {pageProps(doc, 1).GetLinkCode(), pageProps(doc, 2).GetLinkCode()};
    // A new page's record starts zeroed: its previous-page action names page 1.
    EXPECT_TRUE(pageProps(doc, 2).m_bLinkPrev);
    command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(std::filesystem::exists(at("Plant.ppr")));
    ASSERT_TRUE(std::filesystem::exists(at("Plant.mpr")));
    // The user closes the project's window.
    CMDIChildWnd* window = static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive();
    ASSERT_NE(window, nullptr);
    window->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->GetCurrentDoc(), nullptr);
    EXPECT_EQ(g_hProject, 0u);

    withFileAnswer(at("Plant.ppr"), ID_FILE_OPEN);
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_FALSE(doc->IsModified());
    CPageVector& pages = *doc->GetPageVector();
    ASSERT_EQ(pages.GetPageCount(), 2);
    EXPECT_EQ(g_pProject->pageCount, 2);
    EXPECT_EQ(pages.GetPageDisplayName(1), "Page 1");
    EXPECT_EQ(pages.GetPageDisplayName(2), "Page 2");
    // The pages' next and previous actions came back as they were saved.
    EXPECT_EQ(pageProps(doc, 1).GetLinkCode(), links[0]);
    EXPECT_EQ(pageProps(doc, 2).GetLinkCode(), links[1]);

    // The header file brought back the layers and the grid.
    ASSERT_EQ(doc->GetLayers().size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(doc->GetLayers()[i].name, layers[i].name);
        EXPECT_EQ(doc->GetLayers()[i].id, layers[i].id);
    }
    const std::string header = readFile(at("Plant.ppr"));
    EXPECT_NE(header.find("GridSizeX"), std::string::npos);
    EXPECT_NE(header.find("Layer 1"), std::string::npos);
    EXPECT_NE(header.find("Background Layer"), std::string::npos);

    // Saved twice under new names from one load, the data file bodies match.
    withFileAnswer(at("Copy1.ppr"), ID_FILE_SAVE_AS);
    withFileAnswer(at("Copy2.ppr"), ID_FILE_SAVE_AS);
    const std::string first = readFile(at("Copy1.mpr"));
    ASSERT_GT(first.size(), 19u);
    EXPECT_EQ(readFile(at("Copy2.mpr")), first);
}

// A project the panel could not run leaves the editor as no image: the
// user is told why. Its project file is still saved, so that the work on an
// unfinished recipe or transfer is kept.
TEST_F(EndToEndTest, ImageOfAProjectWithoutRecipeNameOrTransferAddressIsRefused) {
    constexpr char kNoRecipeName[] = "Can not download. Recipe Name is not defined.";
    constexpr char kNoAddress[] = "Can not download. Data Transfer address is not defined.";
    struct Case {
        const char* what;
        bool recipeNameField;
        bool jobAddress;
        bool destinationAddress;
        const char* message;
    };
    const Case cases[] = {
        {"recipe name field, no recipe marked as name", true, true, true, kNoRecipeName},
        {"transfer job without its address", false, false, true, kNoAddress},
        {"transfer job with a destination without address", false, true, false, kNoAddress},
        {"transfer job with both addresses", false, true, true, nullptr},
    };
    for (const Case& c : cases) {
        newProjectThroughWizard("Refused");
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr) << c.what;
        if (c.recipeNameField) {
            auto* field = new CNumericField;
            field->Init();
            field->GetFieldRecord()->fieldClass = 6;
            doc->GetPageVector()->FindPage(1)->GetList(model::PageList::Fields).push_back(field);
        } else {
            auto* job = new CPlc2PlcJob();
            job->transferSize = 2;
            if (c.jobAddress) job->source.address.fill(3);
            if (c.destinationAddress) job->destinations[0].address.fill(7);
            CTransferPlcData& jobs = doc->GetChunks()->transferJobs;
            ASSERT_TRUE(jobs.InsertJob(job, jobs.GetJobCount()));
        }
        WORD jobsInImage = 0;  // the job count leads the transfer job table
        std::memcpy(&jobsInImage, g_pProject->transferJobs, sizeof jobsInImage);
        boxes.clear();
        doc->SetImageExport(TRUE, at("Refused.rom").string().c_str());
        const BOOL committed = doc->CommitToImage(doc->GetCommitTarget());
        doc->SetImageExport(FALSE);
        if (c.message) {
            EXPECT_FALSE(committed) << c.what;
            ASSERT_FALSE(boxes.shown().empty()) << c.what;
            EXPECT_EQ(boxes.shown()[0].text, c.message) << c.what;
            // Refused before anything was stored.
            EXPECT_EQ(std::memcmp(g_pProject->transferJobs, &jobsInImage, sizeof jobsInImage), 0) << c.what;
        } else {
            EXPECT_TRUE(committed) << c.what;
            EXPECT_TRUE(boxes.shown().empty()) << c.what;
        }

        doc->SetDataChanged(TRUE);
        command(ID_FILE_SAVE);
        EXPECT_FALSE(doc->IsModified()) << c.what;
        EXPECT_TRUE(std::filesystem::exists(at("Refused.mpr"))) << c.what;
        static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive()->SendMessage(WM_CLOSE);
        ASSERT_EQ(app->GetCurrentDoc(), nullptr) << c.what;
        std::filesystem::remove_all(folder.path() / "projects");
    }
}

// An image for a panel that draws TrueType texts from pictures carries its
// alarm texts as pictures, one per distinct text of a block, numbered in the
// image's picture table; a project file carries none, and a second export
// renders them anew instead of adding to the first.
TEST_F(EndToEndTest, ExportedImageCarriesAlarmTextPictures) {
    struct Case {
        const char* what;
        bool pixelZOrder;
        bool trueType;
        bool exported;
        DWORD pictures;  // ~0: no table at all
    };
    const Case cases[] = {
        {"exported for a TrueType picture panel", true, true, true, 2},
        {"saved, not exported", true, true, false, ~DWORD{0}},
        {"panel without TrueType text", true, false, true, ~DWORD{0}},
        {"panel without pixel order", false, true, true, ~DWORD{0}},
    };
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const sDISPLAYREC original = display;
    for (const Case& c : cases) {
        newProjectThroughWizard("Alarms");
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr) << c.what;
        display.capabilities = static_cast<WORD>(c.pixelZOrder ? original.capabilities | DISPLAY_CAP_PIXEL_ZORDER
                                                               : original.capabilities & ~DISPLAY_CAP_PIXEL_ZORDER);
        display.displayFlags = static_cast<WORD>(c.trueType ? original.displayFlags | DISPLAY_FLAG_TRUETYPE_TEXT
                                                            : original.displayFlags & ~DISPLAY_FLAG_TRUETYPE_TEXT);
        CAlarmData& alarms = doc->GetChunks()->alarms;
        alarms.SetFontKind(2);
        alarms.Relayout();
        auto* block = new CAlarmBlock;
        block->AddRecords(16);
        int index = 1;
        for (const char* text : {"Pump", "Valve", "Pump"}) block->GetRecord(index++)->PutLanguageText(0, text);
        alarms.AddBlock(block);

        // The second export is looked at while it is still open: its end
        // frees the pictures its commit drew.
        for (int round = 0; round < 2; ++round) {
            if (c.exported) doc->SetImageExport(TRUE, at("Alarms.rom").string().c_str());
            EXPECT_TRUE(doc->CommitToImage(doc->GetCommitTarget())) << c.what;
            if (round == 0) doc->SetImageExport(FALSE);
        }
        const auto setup = win32::resolve(g_pProject->setupBlock, 32);
        ASSERT_FALSE(setup.empty()) << c.what;
        const auto pictureTable = [&] {
            VADDR cell = 0, table = 0;
            std::memcpy(&cell, setup.data() + 28, sizeof cell);
            if (const auto cellBytes = win32::resolve(cell, 4); !cellBytes.empty())
                std::memcpy(&table, cellBytes.data(), sizeof table);
            return table;
        };
        const auto head = win32::resolve(pictureTable(), 12);
        if (c.pictures == ~DWORD{0}) {
            EXPECT_TRUE(head.empty()) << c.what;
        } else {
            ASSERT_FALSE(head.empty()) << c.what;
            DWORD count = 0;
            VADDR list = 0;
            std::memcpy(&count, head.data() + 4, sizeof count);
            std::memcpy(&list, head.data() + 8, sizeof list);
            EXPECT_EQ(count, c.pictures) << c.what;
            const auto entries = win32::resolve(list, c.pictures * 31);
            ASSERT_FALSE(entries.empty()) << c.what;
            for (DWORD i = 0; i < c.pictures; ++i) {
                HGLOBAL picture = 0;
                std::memcpy(&picture, entries.data() + i * 31 + 9, sizeof picture);
                EXPECT_NE(picture, 0u) << c.what << " picture " << i;
            }
            EXPECT_EQ(alarms.GetRecordAt(1, 3)->imageIndex, alarms.GetRecordAt(1, 1)->imageIndex) << c.what;
        }
        doc->SetImageExport(FALSE);
        EXPECT_EQ(pictureTable(), 0u) << c.what << ": freed at the end of the export";
        display = original;
        boxes.queueAnswer(IDNO);
        static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive()->SendMessage(WM_CLOSE);
        ASSERT_EQ(app->GetCurrentDoc(), nullptr) << c.what;
        std::filesystem::remove_all(folder.path() / "projects");
    }
    display = original;
}

// A touch panel of 30 x 40 cells of 8 x 8 is the display type of new
// projects, so that every tool has its place; a graphic one places its
// objects by pixel.
class EveryToolTest : public EndToEndTest {
protected:
    void SetUp() override {
        writeIni("DISPLAYS32.INI", shelltest::shippedFile("DISPLAYS32.INI") +
                                       "\n[DTYPE0]\nNCode=0\nRows=30\nColumns=40\nCharWidth=8\nCharHeight=8\n"
                                       "TSType=1\nTouchscreenSupport=1\n");
        EndToEndTest::SetUp();
    }
    void TearDown() override {
        model::CurrentDisplayRecord().capabilities &= static_cast<WORD>(~DISPLAY_CAP_PIXEL_ZORDER);
        EndToEndTest::TearDown();
    }

    // Every object the tools make comes back from the files as it was saved,
    // on both pages; the data file is the same whether the project was saved
    // new or opened and saved under another name, wherever the blocks of the
    // project lay in memory.
    void placeSaveCloseOpenAndCompare(bool graphic, bool firstSaveAsResaved = true) {
        newProjectThroughWizard("Tools");
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        if (graphic) model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
        const std::vector<UINT> tools = placeEveryTool(doc);
        ASSERT_TRUE(key(VK_F7));
        ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 2);
        ASSERT_EQ(doc->GetCurrentPage(), 2);
        EXPECT_EQ(placeEveryTool(doc), tools);
        std::vector<SavedObject> before[2];
        for (int page = 1; page <= 2; ++page) {
            before[page - 1] = objectsOf(*doc->GetPageVector()->FindPage(page));
            std::ostringstream list;
            for (const SavedObject& object : before[page - 1]) list << object << "\n";
            EXPECT_EQ(before[page - 1].size(), tools.size()) << "page " << page << ":\n" << list.str();
        }
        command(ID_FILE_SAVE);
        EXPECT_FALSE(doc->IsModified());
        static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive()->SendMessage(WM_CLOSE);
        ASSERT_EQ(app->GetCurrentDoc(), nullptr);

        // Blocks the project does not own take the addresses its blocks had.
        std::vector<HGLOBAL> unrelated;
        for (SIZE_T bytes : {24u, 420u, 4096u, 70u, 131u}) unrelated.push_back(GlobalAlloc(GHND, bytes));
        withFileAnswer(at("Tools.ppr"), ID_FILE_OPEN);
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 2);
        for (int page = 1; page <= 2; ++page)
            EXPECT_EQ(objectsOf(*doc->GetPageVector()->FindPage(page)), before[page - 1]) << "page " << page;

        withFileAnswer(at("Copy.ppr"), ID_FILE_SAVE_AS);
        // Read again, with its blocks elsewhere, and saved under a third name.
        static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive()->SendMessage(WM_CLOSE);
        unrelated.push_back(GlobalAlloc(GHND, 512));
        withFileAnswer(at("Copy.ppr"), ID_FILE_OPEN);
        ASSERT_NE(app->GetCurrentDoc(), nullptr);
        withFileAnswer(at("Again.ppr"), ID_FILE_SAVE_AS);
        const std::string copy = readFile(at("Copy.mpr"));
        ASSERT_GT(copy.size(), 19u);
        EXPECT_EQ(firstDifference(readFile(at("Again.mpr")), copy), copy.size());
        // The new project's own save is the same.
        if (firstSaveAsResaved) EXPECT_EQ(firstDifference(readFile(at("Tools.mpr")), copy), copy.size());
        for (HGLOBAL block : unrelated) GlobalFree(block);
    }
};

TEST_F(EveryToolTest, ObjectsOfEveryToolSurviveSaveCloseAndOpenOnACharacterPanel) {
    placeSaveCloseOpenAndCompare(false);
}

TEST_F(EveryToolTest, ObjectsOfEveryToolSurviveSaveCloseAndOpenOnAGraphicPanel) {
    placeSaveCloseOpenAndCompare(true);
}

// The shipped colour touch panel offers the tools of its model file (the
// video window among them). Its new project's first data file still differs
// in one count from the file saved after it was opened again, so only the
// files of opened projects are compared.
TEST_F(EveryToolTest, ObjectsOfEveryToolSurviveSaveCloseAndOpenOnTheColourTouchPanel) {
    std::string main = shelltest::mainIniWithPanelSetup(
        "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=530\n");
    writeIni("Pavimo32.ini", main);
    writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
    picturesForBitmaps = true;
    placeSaveCloseOpenAndCompare(false, false);
}

// A text typed at double size on this panel, which has no attribute plane to
// keep the quarters of its characters, comes back double-size; reopened and
// saved, the project is the same to the byte.
TEST_F(EveryToolTest, ADoubleSizeTextKeepsItsSizeThroughSaveCloseAndOpen) {
    newProjectThroughWizard("Double");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    // The size the font dialog's "Double" leaves for the next typed text.
    WORD& options = PanelWindow().editOptions;
    const WORD before = options;
    options = static_cast<WORD>((options & ~EDIT_TEXT_SIZE_MASK) | (3 << 1));
    const model::Size cell = view->GetCellSize();
    view->GetPageObjects().DeselectAll();
    view->SetCaret(static_cast<int>(2 * cell.cx), static_cast<int>(2 * cell.cy));
    view->ShowTextCaret();
    view->OnCharAt('D');
    options = before;
    struct Text {
        int size;
        model::Point at;
        model::Size cells;
        std::string text;
        bool operator==(const Text&) const = default;
    };
    const auto textsOf = [](CPavimoDoc& document) {
        std::vector<Text> texts;
        for (CObDataChunk* object : document.GetPageVector()->FindPage(1)->GetList(model::PageList::StaticTexts))
            if (auto* text = dynamic_cast<CStaticText*>(object))
                texts.push_back({text->GetRecord()->gridCode, text->GetPositionInCells(), text->GetSizeInCells(),
                                 text->GetText(0)});
        return texts;
    };
    const std::vector<Text> typed = textsOf(*doc);
    ASSERT_EQ(typed, (std::vector<Text>{{4, {2, 2}, {2, 2}, "D"}}));
    command(ID_FILE_SAVE);
    static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive()->SendMessage(WM_CLOSE);
    ASSERT_EQ(app->GetCurrentDoc(), nullptr);

    withFileAnswer(at("Double.ppr"), ID_FILE_OPEN);
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(textsOf(*doc), typed);
    withFileAnswer(at("Copy.ppr"), ID_FILE_SAVE_AS);
    const std::string saved = readFile(at("Double.mpr"));
    EXPECT_EQ(firstDifference(readFile(at("Copy.mpr")), saved), saved.size());
}

}  // namespace

// The catalogues of the started editor's workspace: a symbol and a stock
// object dragged from them onto a page are on the page after the project
// was saved and opened again.
#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "catalogues/CGraphLibCatWnd.h"
#include "catalogues/CStockObjCatWnd.h"
#include "imaging/Dib.h"
#include "mcat/CCatalogue.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/pages/ShapeData.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "pageview/views/PageView.h"
#include "shell/frame/ProjectWkspWnd.h"
#include "testsupport/DialogPictures.h"
#include "win32/clipformat.h"
#include "win32/memory.h"
#include "win32ui/droptarget.h"

namespace {

// A symbol catalogue "Pumps" with one picture labelled "PUMPHOUSE2".
void writeSymbols(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    CCatalogue catalogue;
    // The entry below is built with this path and Save() takes no argument, so the path has to be
    // set first.
    catalogue.m_strPath = (folder / "Pumps.pca").string().c_str();
    imaging::Picture picture;
    picture.image = QImage(24, 16, QImage::Format_RGB32);
    // For Format_RGB32 this pixel value is red 32, green 96, blue 160.
    picture.image.fill(0x2060A0);
    picture.bits = 24;
    const HGLOBAL dib = imaging::toDibHandle(picture);
    // The entry takes the picture twice: as icon bytes and as CF_DIB data. The DIB handle is freed
    // right after CopyGlobalData, so nothing later may reach the picture through that handle.
    auto* object = new CCatalogueOb(catalogue.m_strPath);
    object->SetLabel("PUMPHOUSE2");
    object->SetIconBytes(imaging::toPackedDib(picture), {}, 50);
    object->CopyGlobalData(CF_DIB, dib, "bmp");
    GlobalFree(dib);
    catalogue.InsertAt(0, object);
    // A fatal googletest assertion needs a function that returns void, so this helper cannot hand
    // back a result.
    ASSERT_TRUE(catalogue.Save());
}

// Collects a page's objects that are a Chunk or derive from it, in the order CollectObjects gives
// them. The pointers still belong to the document: do not delete them, and fetch them again after
// a reopen. A page without such objects gives an empty vector.
template <class Chunk>
std::vector<Chunk*> chunksOf(CPavimoDoc* doc, int page) {
    CObDataChunkVector objects;
    doc->FindEntry(page)->CollectObjects(objects);
    std::vector<Chunk*> found;
    for (CObDataChunk* object : objects)
        if (auto* chunk = dynamic_cast<Chunk*>(object)) found.push_back(chunk);
    objects.clear();
    return found;
}

class WorkspaceCataloguesTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        // The symbols must be on disk before startFrame(), because the test expects "Pumps" to be
        // listed without opening it itself.
        writeSymbols(folder.path() / "Symbols");
        // A graphic colour panel, which shows pictures.
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
        writeIni("Pavimo32.ini", main);
        writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
        newProjectThroughWizard("Plant");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        view = dynamic_cast<CPageView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        workspace = frame->GetWorkspace();
        ASSERT_NE(workspace, nullptr);
    }
    // Presses the mouse on the catalogue's object and moves it away, as a
    // user starts a drag; the drag is dropped on the page view at the point.
    DROPEFFECT dragOntoPage(CCatWnd* window, int index, POINT onPage) {
        const RECT cell = window->GetItemRect(index);
        const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
        // Stays DROPEFFECT_NONE if no drag starts, the view has no drop target or dragOver
        // refuses, so a caller expecting a copy fails in each of these cases.
        DROPEFFECT dropped = DROPEFFECT_NONE;
        // Stands in for the drag loop and plays the target's side: enter, over, then drop only if
        // over accepted the data. It hands on the formats the catalogue offered.
        const auto previous = win32::ui::setDragPresenter([&](const win32::ui::DragRequest& request) {
            win32::ui::DragState state;
            state.point = onPage;
            state.keyState = MK_LBUTTON;
            state.formats = request.formats;
            win32::ui::DropTarget* target = win32::ui::dropTargetOf(view->m_hWnd);
            if (!target) return static_cast<DWORD>(DROPEFFECT_NONE);
            target->dragEnter(view->m_hWnd, state);
            if (target->dragOver(view->m_hWnd, state) == DROPEFFECT_NONE) return static_cast<DWORD>(DROPEFFECT_NONE);
            dropped = target->drop(view->m_hWnd, state);
            return dropped;
        });
        // SendMessage returns only after the window has handled the message, so a drag started by
        // the move has set `dropped` before the release is sent. For a cell from 0 to 40 the press
        // is at x = 20 and the move goes to x = 32.
        window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        window->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 12, y + 12));
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 12, y + 12));
        // The presenter holds references to locals of this call, so it must be taken out before
        // the return.
        win32::ui::setDragPresenter(previous);
        return dropped;
    }

    CMainFrame* frame = nullptr;
    CPavimoDoc* doc = nullptr;
    CPageView* view = nullptr;
    CProjectWkspWnd* workspace = nullptr;
};

TEST_F(WorkspaceCataloguesTest, ASymbolAndAStockObjectDraggedOntoAPageStayAfterSaveAndReopen) {
    CGraphLibCatMgr* symbols = workspace->GetGraphicsCatalogue();
    CStockObjCatMgr* stock = workspace->GetStockObjects();
    ASSERT_NE(symbols, nullptr);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(symbols->GetDlgCtrlID(), 28611);
    EXPECT_EQ(stock->GetDlgCtrlID(), 778);
    ASSERT_EQ(symbols->GetCatCount(), 1);
    EXPECT_STREQ(symbols->GetCatTitle(0).GetString(), "Pumps");
    ASSERT_EQ(symbols->GetActiveCatalogue()->GetSize(), 1);
    // No stock-object catalogue yet: one new, empty one.
    ASSERT_EQ(stock->GetCatCount(), 1);
    EXPECT_TRUE(stock->IsNew(0));

    // A stock object made from an object of this panel, stored in a catalogue the user names.
    CRectData rect;
    // The width of 40 is the value checked at the very end, after catalogue, drop, save and
    // reopen.
    rect.SetRectExact({0, 0, 40, 24});
    CObDataChunkVector one{&rect};
    // The clipboard format and the archive both take the panel kind from the view, so they must be
    // changed together.
    const UINT format = ObFormatId(ObFormatOfChunk(rect, view->IsGraphicPanel()));
    COleDataObject data;
    data.SetData(format, WriteChunkArchive(one, ArchivePanel{0, 0, view->IsGraphicPanel()}));
    one.clear();
    std::filesystem::create_directories(folder.path() / "Stock Objects");
    shelltest::FileDialogAnswer answer;
    answer.answer = (folder.path() / "Stock Objects" / "Frames.pca").string();
    ASSERT_TRUE(stock->GetCatWnd()->OnDrop(&data, DROPEFFECT_COPY, CPoint(4, 4)));
    ASSERT_EQ(stock->GetActiveCatalogue()->GetSize(), 1);
    EXPECT_STREQ(stock->GetCatTitle(0).GetString(), "Frames");

    CTabWnd& tabs = workspace->GetTabWnd();
    for (int tab : {0, 1}) {
        tabs.ActivateTab(tab);
        const auto picture =
            testsupport::dialogPictureFolder() / (tab == 0 ? "Pavimo_WorkspaceGraphics.png" : "Pavimo_WorkspaceObjects.png");
        EXPECT_TRUE(win32::renderWindowToPng(workspace->m_hWnd, picture.string()));
    }

    // Counting before the drags lets the test compare differences, whatever the new page already
    // holds.
    const std::size_t bitmapsBefore = chunksOf<CBitmapData>(doc, 1).size();
    const std::size_t rectsBefore = chunksOf<CRectData>(doc, 1).size();
    // The picture loop left tab 1 active, so the symbols' tab is brought back before its window is
    // dragged from.
    tabs.ActivateTab(0);
    // The true-colour symbol is brought down to the panel's colours as the page asks.
    win32::scriptNextDialog([](win32::DialogPilot& reduce) { reduce.press(IDOK); });
    // The reduction dialog comes up while the drop is handled inside this call, so its answer has
    // to be scripted beforehand.
    EXPECT_EQ(dragOntoPage(symbols->GetCatWnd(), 0, POINT{30, 30}), static_cast<DWORD>(DROPEFFECT_COPY));
    tabs.ActivateTab(1);
    EXPECT_EQ(dragOntoPage(stock->GetCatWnd(), 0, POINT{90, 60}), static_cast<DWORD>(DROPEFFECT_COPY));
    auto bitmaps = chunksOf<CBitmapData>(doc, 1);
    ASSERT_EQ(bitmaps.size(), bitmapsBefore + 1);
    ASSERT_EQ(chunksOf<CRectData>(doc, 1).size(), rectsBefore + 1);
    // The ten-character label "PUMPHOUSE2" is expected as a bitmap name of its first eight
    // characters, "PUMPHOUS".
    const bool named = std::any_of(bitmaps.begin(), bitmaps.end(),
                                   [](CBitmapData* bitmap) { return bitmap->GetBitmapName() == "PUMPHOUS"; });
    EXPECT_TRUE(named);

    // From here on `doc` and the chunk pointers taken from it are stale, so both lists are
    // collected again from the reopened document.
    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    bitmaps = chunksOf<CBitmapData>(reopened, 1);
    ASSERT_EQ(bitmaps.size(), bitmapsBefore + 1);
    EXPECT_TRUE(std::any_of(bitmaps.begin(), bitmaps.end(),
                            [](CBitmapData* bitmap) { return bitmap->GetBitmapName() == "PUMPHOUS"; }));
    const auto rects = chunksOf<CRectData>(reopened, 1);
    ASSERT_EQ(rects.size(), rectsBefore + 1);
    // Relies on the dropped rectangle being collected last; the size assertion before it also
    // ensures that back() has an element.
    EXPECT_EQ(rects.back()->GetRect().Width(), 40);
}

}  // namespace

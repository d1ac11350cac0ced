// The recipe grid: its headers follow the parameter-set count, values are
// normalised by the item's driver when a cell is left or pasted, and the
// description column's menu marks the recipe name.
#include <gtest/gtest.h>

#include "GridTestHost.h"
#include "RecipeTestSupport.h"
#include "alarmgrids/ConfigureRecipeDlg.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "alarmgrids/RecipeGridView.h"
#include "model/fields/RecipeData.h"
#include "alarmgrids/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using alarms::testing::RecipeFieldHost;
using alarms::testing::RecipePage;
using alarms::testing::TestHost;

// Shows a recipe document in real grid windows and checks headers, typed and pasted values, and
// the recipe name menu. RecipeWindow ties a view to the document for one scope and detaches it at
// the end, so the document must outlive it; the tests keep the document in the fixture and the
// window as a local. Typed values pass through the grid to the recipe, with number forms supplied
// by the driver that the fixture's field host hands out.
struct RecipeWindow {
    explicit RecipeWindow(CRecipeGridDoc& document) {
        frame.Create(nullptr, "recipe", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300));
        view = new CRecipeGridView;
        document.AddView(view);
        view->Create(&frame);
        view->OnInitialUpdate();
    }
    ~RecipeWindow() {
        // The view is detached while it is still alive, so the document isn't left with a pointer
        // to a deleted view.
        if (view->GetDocument() != nullptr) view->GetDocument()->RemoveView(view);
        view->DestroyWindow();
        delete view;
        frame.DestroyWindow();
    }
    CFrameWnd frame;
    CRecipeGridView* view = nullptr;
};

struct RecipeGrid : ::testing::Test {
    RecipeGrid() {
        win32::ensureGuiApplication();
        // The order of the items is the order of the grid rows: numeric, ASCII of 6 characters,
        // message, ASCII of 8. The recipe is attached once all four are on the page.
        page.AddItem(RECIPE_KIND_NUMERIC);
        page.AddItem(RECIPE_KIND_ASCII, 6);
        page.AddItem(RECIPE_KIND_MESSAGE);
        page.AddItem(RECIPE_KIND_ASCII, 8);
        document.AttachRecipe(page.page());
    }
    std::string leave(CGXViewGrid& grid, ROWCOL row, ROWCOL col, const char* text) {
        grid.SetCurrentCell(row, col);
        EXPECT_TRUE(grid.SetCurrentCellText(text));
        // Storing the cell triggers the normalising, so the value returned is what the grid made
        // of the text.
        EXPECT_TRUE(grid.StoreCurrentCell());
        return grid.GetValueRowCol(row, col).str();
    }
    TestHost host;
    RecipeFieldHost fields;
    RecipePage page{3};
    CRecipeGridDoc document;
};

// A grid has one description column plus one for each set, so raising the count from 1 to 5 takes
// it from 2 columns to 6. Two windows are open to show that the refresh reaches both.
TEST_F(RecipeGrid, HeadersFollowTheParameterSetsOfEveryOpenWindow) {
    RecipeWindow first(document), second(document);
    CGXViewGrid& grid = first.view->Grid();
    EXPECT_EQ(grid.GetValueRowCol(0, 1), CString("Recipe Item"));
    EXPECT_EQ(grid.GetValueRowCol(0, 2), CString("Param 1"));
    EXPECT_EQ(grid.GetColCount(), 2u);
    EXPECT_EQ(grid.GetRowCount(), 4u);
    EXPECT_EQ(document.GetRecipe()->GetTitle(), "Page  3 Recipes");

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_RECIPE_SET_COUNT, "5");
        pilot.press(IDOK);
    });
    CConfigureRecipeDlg dialog(document.GetRecipe(), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CRecipeGridDoc::RefreshAll();
    for (CRecipeGridView* view : {first.view, second.view}) {
        EXPECT_EQ(view->Grid().GetColCount(), 6u);
        EXPECT_EQ(view->Grid().GetValueRowCol(0, 6), CString("Param 5"));
    }
}

TEST_F(RecipeGrid, LeavingACellNormalisesItsValue) {
    RecipeWindow window(document);
    CGXViewGrid& grid = window.view->Grid();
    EXPECT_EQ(leave(grid, 1, 2, "12"), "#12") << "the driver's form";
    EXPECT_EQ(leave(grid, 2, 2, "ABCDEFGHIJ"), "ABCDEF") << "an ASCII item holds its width";
    EXPECT_EQ(leave(grid, 3, 2, "7"), "7") << "message numbers in decimal";
    EXPECT_EQ(document.GetRecipe()->GetParameter(0)->GetValueText(0), "#12");

    // From here the field host returns no driver. The numeric item keeps "33" as typed, while the
    // message item falls back to "0".
    fields.loads = false;
    EXPECT_EQ(leave(grid, 1, 2, "33"), "33") << "without a driver the typed text stays";
    EXPECT_EQ(leave(grid, 3, 2, "9"), "0");

    const std::string description = grid.GetValueRowCol(1, 1).str();
    grid.SetCurrentCell(1, 1);
    // The refusal comes from the call itself, and the text is compared again to show that it
    // stayed.
    EXPECT_FALSE(grid.SetCurrentCellText("typed")) << "the description takes no typing";
    EXPECT_EQ(grid.GetValueRowCol(1, 1).str(), description);
    EXPECT_TRUE(host.dataChanged);
}

TEST_F(RecipeGrid, APastedBlockIsNormalisedCellByCell) {
    RecipeWindow window(document);
    CGXViewGrid& grid = window.view->Grid();
    // A paste starts at the current cell, and a new window has none, so it is refused.
    EXPECT_FALSE(window.view->PasteText("1")) << "no current cell";
    grid.SetCurrentCell(1, 2);
    // Each line goes one row further down: "5" reaches the numeric item and becomes "#5",
    // "LONGTEXT" reaches the ASCII item and is cut to its 6 characters.
    ASSERT_TRUE(window.view->PasteText("5\r\nLONGTEXT\r\n"));
    EXPECT_EQ(grid.GetValueRowCol(1, 2), CString("#5"));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("LONGTE"));
}

TEST_F(RecipeGrid, TheDescriptionMenuMarksOneAsciiItemAsTheName) {
    RecipeWindow window(document);
    bool grayed = false;
    EXPECT_EQ(window.view->RecipeNameCommand(1, grayed), CRecipeGridView::kSetRecipeName);
    EXPECT_TRUE(grayed) << "a numeric item";
    // The flag is still true from row 1, so the check below also shows that the call clears it.
    EXPECT_EQ(window.view->RecipeNameCommand(2, grayed), CRecipeGridView::kSetRecipeName);
    EXPECT_FALSE(grayed);
    window.view->ApplyRecipeNameCommand(2, CRecipeGridView::kSetRecipeName);
    CGXStyle style;
    window.view->Grid().GetStyleRowCol(2, 1, style);
    EXPECT_EQ(style.weight, 700);
    // Row 4 is the other ASCII item. Marking it must take the bold weight of 700 from row 2, and
    // its own menu then offers to disable the name.
    window.view->ApplyRecipeNameCommand(4, CRecipeGridView::kSetRecipeName);
    window.view->Grid().GetStyleRowCol(2, 1, style);
    EXPECT_EQ(style.weight, 400) << "one name at a time";
    EXPECT_EQ(window.view->RecipeNameCommand(4, grayed), CRecipeGridView::kDisableRecipeName);
    window.view->Grid().GetStyleRowCol(1, 2, style);
    // An unset colour reads as 0, black, so the check fails plainly instead of reading an empty
    // optional.
    EXPECT_EQ(style.textColor.value_or(0), RGB(0, 0, 255)) << "numeric items are blue";
    EXPECT_EQ(style.pointSize, 12) << "a small panel font shows at 12 points";
    ::ShowWindow(window.frame.m_hWnd, SW_SHOWNOACTIVATE);
    win32::renderWindowToPng(window.frame.m_hWnd, (testsupport::dialogPictureFolder() / "alarmgrids-recipe-grid.png").string());
}

}  // namespace

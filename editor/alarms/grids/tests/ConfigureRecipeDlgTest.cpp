// The recipe properties dialog: the range of the set count, the values the
// items keep or get, and the multi-page recipe list.
#include <gtest/gtest.h>

#include "GridTestHost.h"
#include "RecipeTestSupport.h"
#include "alarmgrids/ConfigureRecipeDlg.h"
#include "model/fields/MultiPageRecipeData.h"
#include "alarmgrids/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using alarms::testing::RecipeFieldHost;
using alarms::testing::RecipePage;
using alarms::testing::TestHost;

// Runs the real recipe dialog under a script that types, ticks and presses buttons, then checks
// the recipe, the multi-page list and the host's changed flag. The fixture builds a recipe from
// page 3 with one numeric and one ASCII item. A script has to be registered before DoModal, which
// returns only when the dialog ends. Most cases go through typeAndOk; tests that look at the
// dialog's opening state script it themselves.
struct RecipeDialog : ::testing::Test {
    RecipeDialog() {
        win32::ensureGuiApplication();
        page.AddItem(RECIPE_KIND_NUMERIC);
        page.AddItem(RECIPE_KIND_ASCII);
        recipe.BuildFromPage(page.page());
        host.multiPage = &multiPage;
    }
    // Runs the dialog with the count typed and OK pressed, then Cancel if it
    // stayed open; the box's text after OK.
    std::string typeAndOk(const std::string& count, bool multi, int& result) {
        std::string left;
        // The script runs inside DoModal below, so capturing locals by reference is sound.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.setText(IDC_RECIPE_SET_COUNT, count);
            pilot.check(IDC_RECIPE_MULTIPAGE, multi);
            pilot.press(IDOK);
            // Read after OK, so for a refused count this is the text the dialog put in place of
            // the typed one.
            left = pilot.text(IDC_RECIPE_SET_COUNT);
            // A refused count leaves the dialog open, and without this Cancel DoModal would not
            // return.
            if (!pilot.ended()) pilot.press(IDCANCEL);
        });
        CConfigureRecipeDlg dialog(&recipe, &multiPage);
        result = static_cast<int>(dialog.DoModal());
        return left;
    }

    // Both hosts register themselves on construction and are declared before the page and the
    // recipe, so they are there while these are built and until they are destroyed.
    TestHost host;
    RecipeFieldHost fields;
    RecipePage page{3};
    CRecipeData recipe;
    CMultiPageRecipeData multiPage;
    win32::MessageBoxSink boxes;
};

// A refused count is replaced by the nearest limit: 0 becomes 1, and 300 becomes 255, or 40000
// becomes 32000 in a large recipe project.
TEST_F(RecipeDialog, CountsOutsideTheRangeAreReplacedAndExplained) {
    struct Case {
        const char* typed;
        bool large;
        const char* left;
        const char* message;
    } cases[] = {
        {"0", false, "1", "No of Recipe parameter should be from 1 to 255"},
        {"300", false, "255", "No of Recipe parameter should be from 1 to 255"},
        {"0", true, "1", "No of Recipe parameter should be from 1 to 32000"},
        {"40000", true, "32000", "No of Recipe parameter should be from 1 to 32000"},
    };
    for (const Case& c : cases) {
        host.largeRecipes = c.large;
        // The sink collects boxes over all cases, so each case is measured against the count
        // before it.
        const std::size_t before = boxes.shown().size();
        int result = 0;
        EXPECT_EQ(typeAndOk(c.typed, false, result), c.left) << c.typed;
        // IDCANCEL can only come from the script's fallback Cancel, which shows that OK did not
        // end the dialog.
        EXPECT_EQ(result, IDCANCEL) << "the dialog stayed open";
        ASSERT_EQ(boxes.shown().size(), before + 1) << c.typed;
        EXPECT_EQ(boxes.shown().back().text, c.message);
        EXPECT_EQ(recipe.GetSetCount(), 1);
    }
    EXPECT_FALSE(host.dataChanged);
}

TEST_F(RecipeDialog, FewerSetsDropValuesAndMoreSetsStartFresh) {
    int result = 0;
    typeAndOk("4", false, result);
    ASSERT_EQ(result, IDOK);
    // Sets are counted from 0, so index 3 is the fourth and last of the four sets.
    recipe.GetParameter(0)->SetValueText(3, "#9");
    recipe.GetParameter(1)->SetValueText(3, "Cake");
    typeAndOk("2", false, result);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(recipe.GetParameter(0)->GetValues().size(), 2u);
    typeAndOk("4", false, result);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(recipe.GetSetCount(), 4);
    // The fourth set is back, but "#9" and "Cake" were dropped at two sets: the numeric item
    // starts again at "0" and the ASCII item at a single space.
    EXPECT_EQ(recipe.GetParameter(0)->GetValueText(3), "0");
    EXPECT_EQ(recipe.GetParameter(1)->GetValueText(3), " ");
    EXPECT_TRUE(host.dataChanged);
}

// Accepting the ticked box twice must leave one entry, {3}, the fixture's page number. The third
// run unticks it and the list ends up empty.
TEST_F(RecipeDialog, TheMultiPageFlagAddsThePageOnceAndRemovesIt) {
    int result = 0;
    typeAndOk("1", true, result);
    typeAndOk("1", true, result);
    EXPECT_EQ(multiPage.GetPages(), std::vector<int>{3});
    // Scripted by hand, because the box's state has to be seen before it is changed.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Recipe Properties");
        EXPECT_TRUE(pilot.isChecked(IDC_RECIPE_MULTIPAGE)) << "the page is in the list";
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "alarmgrids-recipe-639.png").string());
        pilot.check(IDC_RECIPE_MULTIPAGE, false);
        pilot.press(IDOK);
    });
    CConfigureRecipeDlg dialog(&recipe, &multiPage);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(multiPage.GetPages().empty());
}

// Both the count and the flag are edited before Cancel, so each would show if the dialog wrote its
// values early.
TEST_F(RecipeDialog, CancelChangesNothing) {
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_RECIPE_SET_COUNT), "1");
        pilot.setText(IDC_RECIPE_SET_COUNT, "9");
        pilot.check(IDC_RECIPE_MULTIPAGE, true);
        pilot.press(IDCANCEL);
    });
    CConfigureRecipeDlg dialog(&recipe, &multiPage);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(recipe.GetSetCount(), 1);
    EXPECT_TRUE(multiPage.GetPages().empty());
    EXPECT_FALSE(host.dataChanged);
}

}  // namespace

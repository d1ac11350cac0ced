/*
 * Builds the context menus for objects and for the page, then reads them back through the Win32
 * menu calls by position, command id and text. The fixture owns the data objects and the page
 * objects wrapped around them, because the menu input carries plain pointers. A menu that is not
 * passed to the text helper has to be destroyed by the test itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PageEditFixture.h"
#include "pageview/views/ContextMenus.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/commands/PageEditStrings.h"
#include "win32ui/testing.h"

namespace {

class ContextMenusTest : public ::testing::Test {
protected:
    // Creates a data object and the page object that refers to it, and keeps both until the test
    // ends. Only the latter is returned, since that is what the menu input takes.
    CPavOb* Object(model::Rect rect, WORD layer = 0, BYTE kind = 10) {
        chunks_.push_back(std::make_unique<TestObject>(kind, 6, rect));
        chunks_.back()->GetRecord()->layer = layer;
        objects_.push_back(std::make_unique<CGenericPavOb>(chunks_.back().get(), kind == 13 ? "Bitmap" : "Text"));
        return objects_.back().get();
    }
    // The texts of the menu's items (separators left out); the menu is
    // destroyed.
    std::vector<std::string> Texts(HMENU menu) {
        std::vector<std::string> texts;
        // A null menu skips the loop and gives an empty list, so a builder's result can be passed
        // in unchecked.
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            // Cleared for each item, so a separator leaves an empty string and is skipped.
            char text[128] = {};
            GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
            if (text[0]) texts.push_back(text);
        }
        if (menu) DestroyMenu(menu);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    ModelEnvironment env;
    CLayerList layers = MakeDefaultLayers();

private:
    // Members are destroyed in reverse order, so the page objects go before the data they point
    // to. Keep this list declared first.
    std::vector<std::unique_ptr<TestObject>> chunks_;
    std::vector<std::unique_ptr<CPavOb>> objects_;
};

TEST_F(ContextMenusTest, TheLayerPopupNeedsTwoLayers) {
    CPavOb* text = Object({0, 0, 12, 8}, 1);
    ObjectMenuInput input{text, {text}, &layers, {}, {}};
    HMENU menu = BuildObjectMenu(input);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    HMENU popup = nullptr;
    // The layer popup is found by the id of its first item, so the test does not depend on its
    // place in the menu.
    for (int i = 0; i < count; ++i)
        if (HMENU sub = GetSubMenu(menu, i); sub && GetMenuItemID(sub, 0) == ID_FIRST_LAYER_ITEM) popup = sub;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 2);
    // Layer items are numbered from the first id: the object is on layer 1, so the item at + 1
    // carries the check mark.
    EXPECT_EQ(GetMenuState(popup, ID_FIRST_LAYER_ITEM + 1, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED))
        << "the clicked object's layer";
    DestroyMenu(menu);

    const CLayerList one{CLayerData(0)};
    // The input keeps only a pointer, so the one-layer list must live until the menu is built.
    input.layers = &one;
    const std::vector<std::string> texts = Texts(BuildObjectMenu(input));
    EXPECT_TRUE(Has(texts, "P&roperties..."));
    EXPECT_FALSE(Has(texts, "Change &Layer"));
}

TEST_F(ContextMenusTest, CoveredObjectsAreListedButTheClickedOne) {
    CPavOb* text = Object({0, 0, 12, 8});
    CPavOb* field = Object({0, 0, 24, 8}, 0, 29);
    CPavOb* bitmap = Object({0, 0, 30, 16}, 0, 13);
    ObjectMenuInput input{text, {text}, &layers, {}, {text, field, bitmap}};
    HMENU menu = BuildObjectMenu(input);
    ASSERT_NE(menu, nullptr);
    // The covered objects' popup is the last item of the menu.
    HMENU covered = GetSubMenu(menu, GetMenuItemCount(menu) - 1);
    ASSERT_NE(covered, nullptr);
    ASSERT_EQ(GetMenuItemCount(covered), 2);
    // Inserted at the top: the list shows reversed.
    EXPECT_EQ(GetMenuItemID(covered, 0), static_cast<UINT>(ID_FIRST_COVERED_ITEM + 2));
    char title[64] = {};
    GetMenuString(menu, GetMenuItemCount(menu) - 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "Overlapped Object Properties");
    DestroyMenu(menu);
}

TEST_F(ContextMenusTest, GroupMembersUnderTheClickReplaceProperties) {
    CPavOb* group = Object({0, 0, 30, 16}, 0, OBTYPE_GROUP);
    CPavOb* a = Object({0, 0, 12, 8});
    CPavOb* b = Object({0, 0, 30, 16}, 0, 13);
    // The fourth input field holds the group members under the click, the fifth the covered
    // objects.
    const std::vector<std::string> texts = Texts(BuildObjectMenu({group, {group}, &layers, {a, b}, {}}));
    EXPECT_FALSE(Has(texts, "P&roperties..."));
    EXPECT_EQ(texts.back(), "Group Element Properties");
}

TEST_F(ContextMenusTest, DataEntryObjectsOpenNoMenuAndPagesOfferPasteAndProperties) {
    auto entry = std::make_unique<CDEntryData>();
    CGenericPavOb entryObject(entry.get(), "CDEOb");
    EXPECT_EQ(BuildObjectMenu({&entryObject, {}, &layers, {}, {}}), nullptr);

    // Without entries the page menu has just its two fixed items; each entry passed in adds one
    // display item after them.
    EXPECT_EQ(Texts(BuildPageMenu({})), (std::vector<std::string>{"&Paste", "Properties..."}));
    EXPECT_EQ(Texts(BuildPageMenu({{3, true}, {2, false}})),
              (std::vector<std::string>{"&Paste", "Properties...", "Display Min Value", "Display Old Value"}));
}

}  // namespace

// The menu plug-in that shows toolbar pictures in menus: which command gets
// which picture, the button face in the menu's colour, damaged toolbars, and the items
// of a pop-up and its inner pop-ups that get a picture.
#include <gtest/gtest.h>

#include <QImage>

#include "afxui/SECMenuImages.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"
#include "win32ui/menuitems.h"

namespace {

// Only the address matters: it lies inside this test binary and so leads to the module that holds
// the toolbar resources.
const int kAnchor = 0;

HINSTANCE thisModule() { return win32::moduleOfAddress(&kAnchor); }

// Point (8, 4) is the middle of a 16 by 8 button picture. A bitmap without an image gives 0, which
// matches neither the red nor the blue expected below.
QRgb centreOf(HBITMAP picture) {
    const QImage* image = win32::imageOfBitmap(picture);
    return image ? image->pixel(8, 4) : 0;
}

// Null stands both for an item without a picture and for an item that can't be found, so a test
// expecting null relies on the item being there.
HBITMAP itemBitmap(HMENU menu, UINT item, BOOL byPosition) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    return GetMenuItemInfo(menu, item, byPosition, &info) ? info.hbmpItem : nullptr;
}

class MenuImagesTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
};

TEST_F(MenuImagesTest, EachButtonsCommandGetsItsPictureAndSeparatorsTakeNone) {
    SECMenuImages images;
    ASSERT_TRUE(images.LoadToolBar(thisModule(), MAKEINTRESOURCE(10)));
    const struct {
        UINT command;
        QRgb centre;
    } cases[] = {{101, qRgb(255, 0, 0)}, {102, qRgb(0, 0, 255)}};
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the colour is rebuilt
    // channel by channel. The mask drops the alpha bits, which a COLORREF doesn't have.
    const COLORREF menu = GetSysColor(COLOR_MENU);
    const QRgb menuColour = qRgb(GetRValue(menu), GetGValue(menu), GetBValue(menu)) & 0xFFFFFF;
    for (const auto& c : cases) {
        const HBITMAP picture = images.ImageOf(c.command);
        ASSERT_NE(picture, nullptr) << c.command;
        EXPECT_EQ(centreOf(picture) & 0xFFFFFF, c.centre & 0xFFFFFF) << c.command;
        const QImage* image = win32::imageOfBitmap(picture);
        EXPECT_EQ(image->size(), QSize(16, 8));
        // The middle of the left edge and the middle of the top edge lie outside the coloured
        // centre, so they show the button face.
        for (QPoint face : {QPoint(0, 4), QPoint(8, 0)})
            EXPECT_EQ(image->pixel(face) & 0xFFFFFF, menuColour) << "the button face takes the menu's colour";
    }
    // Separators have command 0, and no button of this toolbar has command 103.
    for (UINT none : {0u, 103u}) EXPECT_EQ(images.ImageOf(none), nullptr) << none;
}

TEST_F(MenuImagesTest, AMissingOrDamagedToolbarGivesNoPictures) {
    const struct {
        const char* what;
        int id;
    } cases[] = {{"no such toolbar", 12}, {"more buttons than pictures", 11}};
    for (const auto& c : cases) {
        SECMenuImages images;
        // A good toolbar is loaded first, so that the failing load has pictures to clear; without
        // it the null check below would pass on an empty object.
        ASSERT_TRUE(images.LoadToolBar(thisModule(), MAKEINTRESOURCE(10)));
        EXPECT_FALSE(images.LoadToolBar(thisModule(), MAKEINTRESOURCE(c.id))) << c.what;
        EXPECT_EQ(images.ImageOf(101), nullptr) << c.what << ": the earlier pictures are gone too";
    }
}

TEST_F(MenuImagesTest, APopUpAndItsInnerPopUpsGetThePicturesOfTheirCommands) {
    SECMenuImages images;
    ASSERT_TRUE(images.LoadToolBar(thisModule(), MAKEINTRESOURCE(10)));
    // The pop-up ends up with 101 at position 0, the separator at 1, 103 at 2 and the inner pop-up
    // at 3. The separator and the inner pop-up's item are looked up by position because they have
    // no command of their own to search for.
    const HMENU popup = CreatePopupMenu(), inner = CreatePopupMenu();
    AppendMenu(inner, MF_STRING, 102, "Blue");
    AppendMenu(popup, MF_STRING, 101, "Red");
    AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenu(popup, MF_STRING, 103, "Neither");
    AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "More");
    images.ShowImagesIn(popup);
    EXPECT_EQ(itemBitmap(popup, 101, FALSE), images.ImageOf(101));
    EXPECT_EQ(itemBitmap(popup, 1, TRUE), nullptr);
    EXPECT_EQ(itemBitmap(popup, 103, FALSE), nullptr);
    EXPECT_EQ(itemBitmap(popup, 3, TRUE), nullptr) << "the pop-up's own item";
    EXPECT_EQ(itemBitmap(inner, 102, FALSE), images.ImageOf(102));
    // Destroying the pop-up also destroys the inner one attached to it, so inner must not be
    // destroyed separately.
    DestroyMenu(popup);
}

}  // namespace

/*
 * Exercises the rules for putting an object on a page: which overlaps are refused, how far it may
 * stick out, how it is clipped or moved inside, and which text loses its background where text and
 * bitmap meet. The fixture keeps a list of placed objects, wraps it in a page of 240 x 128 pixels
 * and hands that to the check together with a candidate rectangle. Message boxes are diverted into
 * a list of texts and answered with a preset value, so a test can compare both the verdict and
 * what the user would have read. The tests of the text search need no page fixture and work on
 * page objects directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ModelTestSupport.h"
#include "pageview/trackers/PlacementChecks.h"
#include "pageview/views/TextOverBitmap.h"
#include "win32/messagebox.h"

namespace {

// A page object of a chosen placement class and overlap mask.
class PlacedObject : public TestObject {
public:
    // The placement value says what this object is; the mask names the classes it may overlap. The
    // two are independent, so a text can accept bitmaps without being one.
    PlacedObject(DWORD placementClass, DWORD overlapMask, model::Rect rect)
        : TestObject(10, 6, rect), placement(placementClass), mask(overlapMask) {}
    DWORD GetPlacementFlags() const override { return placement; }
    DWORD GetOverlapMask() const override { return mask; }
    DWORD placement, mask;
};

class PlacementTest : public ::testing::Test {
protected:
    PlacementTest() {
        // The presenter holds a pointer to this fixture and is installed for the whole process, so
        // the destructor must put the previous one back before the fixture is gone.
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown.push_back(request.text);
            return answer;
        });
    }
    ~PlacementTest() override { win32::setMessageBoxPresenter(previous_); }

    // The object is owned through a unique_ptr, so the raw pointers in objects and in the tests
    // stay valid when the vector grows. Numbers run from 1 in the order of the calls.
    PlacedObject* On(DWORD placement, DWORD mask, model::Rect rect) {
        owned_.push_back(std::make_unique<PlacedObject>(placement, mask, rect));
        owned_.back()->SetNumber(static_cast<DWORD>(owned_.size()));
        objects.push_back(owned_.back().get());
        return owned_.back().get();
    }
    // The object being placed, numbered apart from those on the page.
    PlacedObject New(DWORD placement, DWORD mask) {
        PlacedObject object(placement, mask, {});
        object.SetNumber(999);
        return object;
    }
    // 240 x 128 pixels are 40 columns by 16 rows of the 6 x 8 cells.
    PlacementPage Page(bool graphic = false) { return {objects, {0, 0, 240, 128}, graphic, nullptr}; }

    ModelEnvironment env;  // 6 x 8 character cells
    CObDataChunkVector objects;
    std::vector<std::string> shown;
    int answer = IDOK;

private:
    std::vector<std::unique_ptr<PlacedObject>> owned_;
    win32::MessageBoxPresenter previous_;
};

// The bitmap's left column is one cell wide, x from 12 to 18. The text accepts bitmaps through its
// mask, so x from 24 to 36 is allowed, while 6 to 18 is refused because it reaches into that
// column.
TEST_F(PlacementTest, CharacterPanelsKeepBitmapLeftColumnsFree) {
    On(PLACE_BITMAP, 0, {12, 0, 36, 16});
    const PlacedObject text = New(PLACE_STATIC_TEXT, PLACE_BITMAP);
    struct Case {
        const char* name;
        model::Rect rect;
        bool graphic;
        bool placed;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"over the left column", {12, 0, 24, 8}, false, false, {"Left columns of objects can not overlap."}},
        {"left of it, reaching into the column", {6, 0, 18, 8}, false, false,
         {"Left columns of objects can not overlap."}},
        {"over the rest of the bitmap", {24, 0, 36, 8}, false, true, {}},
        {"nowhere near", {60, 40, 72, 48}, false, true, {}},
        {"graphic panels take any overlap", {12, 0, 24, 8}, true, true, {}},
    };
    for (const Case& c : cases) {
        shown.clear();
        EXPECT_EQ(ValidateObjectPlacement(Page(c.graphic), c.rect, text, true, nullptr, true), c.placed ? TRUE : FALSE)
            << c.name;
        EXPECT_EQ(shown, c.messages) << c.name;
    }
}

// The text's mask names bitmaps but not the field's class 0x0004, so sharing x from 6 to 18 is a
// collision. Listing the field as ignored lifts it, and with messages off the refusal stays but is
// silent.
TEST_F(PlacementTest, MasksAndIgnoredObjectsDecideCollisions) {
    PlacedObject* field = On(0x0004, 0, {0, 0, 24, 8});
    const PlacedObject text = New(PLACE_STATIC_TEXT, PLACE_BITMAP);
    EXPECT_FALSE(ValidateObjectPlacement(Page(), {6, 0, 18, 8}, text, true, nullptr, true));
    EXPECT_EQ(shown, std::vector<std::string>{"The object can not be placed at this position."});
    const CObDataChunkVector ignore{field};
    EXPECT_TRUE(ValidateObjectPlacement(Page(), {6, 0, 18, 8}, text, true, &ignore, true));
    shown.clear();
    EXPECT_FALSE(ValidateObjectPlacement(Page(), {6, 0, 18, 8}, text, false, nullptr, true));
    EXPECT_TRUE(shown.empty()) << "no messages when none are wanted";
}

// Both masks allow bitmaps, yet two further rules refuse the place: both left columns are at x 12,
// and the new bitmap's top left cell, 12 to 18 by 8 to 16, lies inside the old one. Both messages
// appear, in this order.
TEST_F(PlacementTest, TwoBitmapsMayShareNeitherColumnNorRows) {
    On(PLACE_BITMAP, PLACE_BITMAP, {12, 0, 36, 16});
    const PlacedObject bitmap = New(PLACE_BITMAP, PLACE_BITMAP);
    EXPECT_FALSE(ValidateObjectPlacement(Page(), {12, 8, 30, 24}, bitmap, true, nullptr, true));
    EXPECT_EQ(shown, (std::vector<std::string>{"Left columns of objects can not overlap.",
                                               "Top Left cell of the Bitmap can not overlap with other objects"}));
}

// On a page 240 wide and 128 high, a left of -1, a right of 241 and a bottom of 129 still pass,
// while a left of -2 does not. The last argument switches the page check off, and then the same -2
// is accepted.
TEST_F(PlacementTest, ThePageCheckAllowsOnePixelOfSlack) {
    const PlacedObject text = New(PLACE_STATIC_TEXT, 0);
    EXPECT_TRUE(ValidateObjectPlacement(Page(true), {-1, 0, 11, 8}, text, true, nullptr, true));
    EXPECT_TRUE(ValidateObjectPlacement(Page(true), {229, 0, 241, 129}, text, true, nullptr, true));
    EXPECT_FALSE(ValidateObjectPlacement(Page(true), {-2, 0, 10, 8}, text, true, nullptr, true));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(ValidateObjectPlacement(Page(true), {-2, 0, 10, 8}, text, true, nullptr, false));
}

// The text sticks out by 20 pixels on the right and 8 at the bottom. Strict refuses at once,
// Cancel leaves the rectangle as it was, and OK cuts it to 240 and 128.
TEST_F(PlacementTest, FittingAsksBeforeClipping) {
    PlacedObject text(PLACE_STATIC_TEXT, 0, {200, 120, 260, 136});
    EXPECT_FALSE(FitObjectInPage({0, 0, 240, 128}, text, true, true)) << "strict never asks";
    EXPECT_TRUE(shown.empty());
    answer = IDCANCEL;
    EXPECT_FALSE(FitObjectInPage({0, 0, 240, 128}, text, true, false));
    EXPECT_EQ(text.GetRect(), (model::Rect{200, 120, 260, 136}));
    answer = IDOK;
    EXPECT_TRUE(FitObjectInPage({0, 0, 240, 128}, text, true, false));
    EXPECT_EQ(text.GetRect(), (model::Rect{200, 120, 240, 128}));
    EXPECT_EQ(shown.size(), 2u);
    // The call before has already clipped the text, so even strict finds nothing to refuse.
    EXPECT_TRUE(FitObjectInPage({0, 0, 240, 128}, text, false, true));
}

// An object wholly outside keeps its size up to one zoomed cell at the right and bottom: 40 wide
// is cut to 12 and lands at 240 - 12 = 228, while 4 high stays 4 and lands at 128 - 4 = 124. One
// that is partly outside is cut at the page edge. The result tells whether the rectangle changed.
TEST_F(PlacementTest, MovingIntoThePage) {
    struct Case {
        model::Rect before, after;
        bool changed;
    };
    const Case cases[] = {
        {{10, 10, 20, 20}, {10, 10, 20, 20}, false},
        {{-30, 10, -10, 20}, {0, 10, 20, 20}, true},     // wholly left: keeps its width
        {{250, 10, 290, 20}, {228, 10, 240, 20}, true},  // wholly right: one zoomed cell at most
        {{230, 120, 250, 140}, {230, 120, 240, 128}, true},
        {{10, 130, 20, 134}, {10, 124, 20, 128}, true},  // wholly below: as high as it was, under 8
    };
    for (const Case& c : cases) {
        PlacedObject object(0, 0, c.before);
        EXPECT_EQ(MoveObjectIntoPage({0, 0, 240, 128}, object, true, {12, 16}), c.changed ? TRUE : FALSE);
        EXPECT_EQ(object.GetRect(), c.after);
    }
}

// The text whose background must go when a dragged object lands: the text
// a bitmap meets, or the dragged text itself when it meets a bitmap.
TEST(TextOverBitmap, NamesTheTextABitmapAndATextShare) {
    PlacedObject bitmap(PLACE_BITMAP, 0, {0, 0, 32, 16});
    PlacedObject text(PLACE_STATIC_TEXT, 0, {16, 0, 32, 8});
    PlacedObject field(0x0004, 0, {16, 8, 32, 16});
    CGenericPavOb bitmapOb(&bitmap, "bitmap"), textOb(&text, "text"), fieldOb(&field, "field");
    const std::vector<CPavOb*> page{&bitmapOb, &textOb, &fieldOb};
    // These two are not on the page and have no rectangle of their own; the search gets the
    // landing place as a separate argument.
    PlacedObject movedText(PLACE_STATIC_TEXT, 0, {}), movedBitmap(PLACE_BITMAP, 0, {});
    const struct {
        const char* name;
        PlacedObject* moved;
        model::Rect to;
        CObDataChunk* named;
    } cases[] = {
        {"a bitmap onto a text", &movedBitmap, {20, 0, 40, 8}, &text},
        {"a text onto a bitmap", &movedText, {8, 8, 16, 16}, &movedText},
        {"a bitmap beside the text", &movedBitmap, {40, 8, 60, 16}, nullptr},
        {"a field onto both", &field, {0, 0, 32, 16}, nullptr},
    };
    // The field covers both a text and a bitmap but is neither itself, so no text is named.
    for (const auto& c : cases) EXPECT_EQ(FindTextOverBitmap(page, c.to, *c.moved), c.named) << c.name;
}

}  // namespace

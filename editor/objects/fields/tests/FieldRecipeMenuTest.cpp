// The recipe menu field: the rows it shows, its drawing in both font kinds
// and its general page.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "FieldFixture.h"
#include "fields/FieldPps.h"
#include "objbase/ObAttribPpg.h"
#include "fields/FieldRecipeMenu.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeMenuField.h"
#include "testsupport/DialogPictures.h"

namespace {

using fieldtest::FieldTest;

// Every character 8 pixels wide and 16 high.
class MeasuringPluginHost : public fieldtest::PluginHost {
public:
    // The width depends on the length of the text alone and the font bytes are ignored, so the
    // sizes in these tests can be worked out by hand: 10 characters measure 80 by 16 pixels.
    std::optional<model::TextExtent> MeasureTrueTypeText(const model::LogFontBytes&, std::string_view text) const override {
        return model::TextExtent{static_cast<LONG>(8 * text.size()), 16};
    }
};

class RecipeMenuTest : public FieldTest {
protected:
    RecipeMenuTest() {
        model::SetCurrentFieldKindHost(&measuring);
        env.editor.currentPage = &Page();
    }
    // The page belongs to the fixture, so the editor is left without a current page once the test
    // ends.
    ~RecipeMenuTest() override { env.editor.currentPage = nullptr; }

    // A TrueType menu on a panel that shows TrueType fields.
    void TrueTypePanel() {
        env.panel.displayFlags = DISPLAY_FLAG_TRUETYPE_TEXT;
        env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;
        env.panel.trueTypeNumericFields = true;
    }
    // The font is settled first and the rectangle last, so the menu ends with exactly the
    // rectangle the test gave, in either font kind.
    CRecipeMenuField* PlaceMenu(model::Rect rect, bool trueType) {
        auto* menu = Place<CRecipeMenuField>(8);
        menu->GetRecord()->drawMode = 1;
        if (trueType) {
            menu->SetFontKind(CHUNK_FONT_TRUETYPE);
            CTTFData font;
            // The structure starts zeroed and the copy stops one byte short of the face name's
            // end, so the name stays terminated.
            LOGFONT logFont{};
            logFont.lfHeight = -12;
            std::strncpy(logFont.lfFaceName, "DejaVu Sans", sizeof logFont.lfFaceName - 1);
            font.SetLogFontBytes(reinterpret_cast<const BYTE*>(&logFont));
            menu->SetTrueTypeFont(font);
        }
        menu->SetRectExact(rect);
        return menu;
    }
    // A recipe parameter of page 1, marked or not.
    CNumericField* PlaceParameter(bool marked) {
        // Both kinds get the recipe value source, so a marked and an unmarked parameter differ in
        // their mark alone.
        auto* field = Place<CNumericField>(4);
        field->GetFieldRecord()->usage = RECIPE_VALUE_SOURCE;
        field->GetFieldRecord()->recipeMark = marked ? 1 : 0;
        return field;
    }
    // Draws the object on a white 200 by 80 bitmap and returns the pixels as RGB32, which lets the
    // tests compare them with qRgb values. Whatever the object does not paint therefore reads as
    // white.
    static QImage Render(CFieldRecipeMenuOb& object) {
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(memory, 200, 80);
        HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(target));
        RECT all{0, 0, 200, 80};
        FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        CDC dc;
        dc.Attach(memory);
        object.Draw(&dc, nullptr, 0);
        // The handle is taken back from the wrapper before it is deleted by hand; otherwise the
        // CDC destructor would delete it a second time. The bitmap is selected out first and
        // deleted after its image has been converted.
        dc.Detach();
        SelectObject(memory, old);
        DeleteDC(memory);
        QImage image = win32::imageOfBitmap(target)->convertToFormat(QImage::Format_RGB32);
        DeleteObject(reinterpret_cast<HGDIOBJ>(target));
        return image;
    }

    MeasuringPluginHost measuring;
};

TEST_F(RecipeMenuTest, RowsShowTheRecordNumberInFiveDigitsOnlyWhenAsked) {
    CFieldRecipeData recipe;
    recipe.SetSetCount(3);
    recipe.SetValueText(2, "Bread");
    // Rows count from 0 and the shown numbers from 1, so row 2 of three gives 00003. Without the
    // number the separating space stays. Row 3 is one past the end and -1 is before the start;
    // both give an empty text.
    const struct {
        int row;
        bool numbers;
        const char* text;
    } cases[] = {{2, true, "00003 Bread"}, {2, false, " Bread"}, {3, true, ""}, {-1, false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CFieldRecipeMenuOb::RowText(&recipe, c.row, c.numbers), c.text) << c.row << c.numbers;
    EXPECT_EQ(CFieldRecipeMenuOb::RowText(nullptr, 0, true), "");
}

TEST_F(RecipeMenuTest, TheLastMarkedParameterOfThePageIsTheShownRecipe) {
    EXPECT_EQ(fields::FindShownRecipe(&Page()).recipe, nullptr) << "no parameters";
    PlaceParameter(true);
    // Two marked parameters show that the later one wins, and the unmarked one placed after them
    // shows that position alone does not count.
    CNumericField* second = PlaceParameter(true);
    PlaceParameter(false);
    const fields::ShownRecipe shown = fields::FindShownRecipe(&Page());
    ASSERT_NE(shown.recipe, nullptr);
    EXPECT_EQ(shown.recipe->GetField(), second);
    EXPECT_EQ(fields::FindShownRecipe(nullptr).recipe, nullptr);
}

TEST_F(RecipeMenuTest, ATrueTypeMenuWithoutAMarkedParameterShowsNoRecipeHighlighted) {
    TrueTypePanel();
    PlaceParameter(false);
    // The menu is 48 pixels high, which is three rows of the 16 pixels the measuring host reports.
    // The first row covers y 8 to 23 and the third starts at y 40, the two places sampled below.
    CRecipeMenuField* menu = PlaceMenu({8, 8, 120, 56}, true);
    CFieldRecipeMenuOb object;
    object.AttachData(menu);
    const std::vector<std::string> rows = object.ShownRows(3);
    EXPECT_EQ(rows, (std::vector<std::string>{"No Recipe", "", ""}));
    const QImage image = Render(object);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0)) << "the first row is filled in the line colour";
    EXPECT_EQ(image.pixel(10, 40), qRgb(255, 255, 255)) << "the rows below are empty";
    // With a marked parameter its record names take the rows.
    CNumericField* parameter = PlaceParameter(true);
    // This is the switch for record numbers. The same attached object is asked again, so the rows
    // have to be read from the page anew. Just the prefix is compared, since the rest is the
    // record's own name.
    menu->GetFieldRecord()->display.displayType = 1;
    const std::vector<std::string> named = object.ShownRows(2);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].rfind("00001 ", 0), 0u) << named[0];
    EXPECT_EQ(named[1], "") << "one record only";
    (void)parameter;
}

TEST_F(RecipeMenuTest, APanelFontMenuDrawsItsFrameRowLinesAndCheckerboardAndNoText) {
    PlaceParameter(true);
    CRecipeMenuField* menu = PlaceMenu({8, 8, 72, 32}, false);
    // The rectangle is given again after the size in cells so that the pixel positions below are
    // known: 64 by 24 pixels, or 8 cells by 3 rows of 8 pixels. The rows then meet at y 16 and y
    // 24.
    menu->SetSizeInCells({8, 3});
    menu->SetRectExact({8, 8, 72, 32});
    CFieldRecipeMenuOb object;
    object.AttachData(menu);
    EXPECT_EQ(object.GetPlaceholderText(), std::string(8, 'R'));
    const QImage image = Render(object);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(192, 192, 192);
    EXPECT_EQ(image.pixel(8, 20), black) << "frame";
    EXPECT_EQ(image.pixel(30, 16), black) << "line under the first row";
    EXPECT_EQ(image.pixel(30, 17), grey) << "its grey shadow";
    EXPECT_EQ(image.pixel(30, 24), black) << "line under the second row";
    // The first row: a checkerboard.
    EXPECT_NE(image.pixel(20, 11), image.pixel(21, 11));
    EXPECT_EQ(image.pixel(20, 11), image.pixel(21, 12));
    // The second and third rows hold no text.
    for (int y = 18; y < 24; ++y)
        for (int x = 10; x < 68; ++x) ASSERT_EQ(image.pixel(x, y), white) << x << "," << y;
}

TEST_F(RecipeMenuTest, TheGeneralPageWritesTheAttributesAndTheRecordNumberSwitch) {
    CRecipeMenuField* menu = PlaceMenu({8, 8, 72, 32}, false);
    CFieldRecipeMenuOb object;
    object.AttachData(menu);
    // The script has to be queued before EditProperties, because that call runs the modal sheet
    // and returns after the script has pressed OK.
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        EXPECT_EQ(pps->GetPageCount(), 3);
        EXPECT_NE(dynamic_cast<CObAttribPpg*>(pps->GetPage(2)), nullptr);
        win32::DialogPilot page(pps->GetActivePage()->GetSafeHwnd());
        page.press(IDC_RECIPE_BLINK);
        page.press(IDC_RECIPE_REVERSE);
        page.press(IDC_RECIPE_SHOW_NUMBERS);
        win32::renderWindowToPng(sheet.dialog(),
                                 (testsupport::dialogPictureFolder() / "ObjectPage3419.png").string());
        sheet.press(IDOK);
    });
    EXPECT_EQ(object.EditProperties(nullptr, menu), IDOK);
    EXPECT_TRUE(menu->IsBlink());
    EXPECT_TRUE(menu->IsReverse());
    EXPECT_FALSE(menu->IsHighlight());
    // The unary plus hands the macro a promoted copy of the member instead of a reference to it,
    // and makes a byte print as a number.
    EXPECT_EQ(+menu->GetFieldRecord()->display.displayType, 1);
}

TEST_F(RecipeMenuTest, ATrueTypeWidthThatDoesNotFitIsRefusedAndTheSizeKept) {
    TrueTypePanel();
    CRecipeMenuField* menu = PlaceMenu({8, 8, 8 + 8 * 10, 8 + 16 * 2}, true);
    // Sizes that do not match the rectangle, so that the 10 by 2 found after RectFromData can have
    // come from nowhere but the 80 by 32 pixels and the measured character.
    menu->GetFieldRecord()->width = 1;
    menu->GetFieldRecord()->height = 1;
    CFieldRecipeMenuOb sizing;
    sizing.AttachData(menu);
    sizing.RectFromData();
    EXPECT_EQ(+menu->GetFieldRecord()->width, 10) << "80 pixels of 8-pixel characters";
    EXPECT_EQ(+menu->GetFieldRecord()->height, 2) << "32 pixels of 16-pixel lines";
    CPageView& page = Open();
    CPavOb* object = page.GetPageObjects().GetObjects().front();
    ASSERT_NE(dynamic_cast<CFieldRecipeMenuOb*>(object), nullptr);
    page.SelectOb(object, 0);
    std::vector<std::string> widths;
    model::Size sizeAfterRefusal;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        win32::DialogPilot general(pps->GetActivePage()->GetSafeHwnd());
        // The sheet's data is looked at while the sheet is open, so the test sees that a refused
        // width leaves the edited size as it was and not just the text in the box.
        auto* copy = dynamic_cast<CFieldRec*>(pps->GetData());
        general.setText(IDC_FIELD_WIDTH, "12");
        widths.push_back(general.text(IDC_FIELD_WIDTH));
        const model::Size before = copy->GetSize();
        // 45 characters would need 360 pixels. The refusal puts the accepted 12 back in the box,
        // and the size stays 12 times 8, or 96, by 32.
        general.setText(IDC_FIELD_WIDTH, "45");
        widths.push_back(general.text(IDC_FIELD_WIDTH));
        sizeAfterRefusal = copy->GetSize();
        EXPECT_EQ(sizeAfterRefusal, before);
        sheet.press(IDOK);
    });
    // Drops messages collected earlier, so that the last one checked below comes from this edit.
    shown.clear();
    EXPECT_TRUE(page.EditObProperties(object, CPoint(20, 12)));
    EXPECT_EQ(widths, (std::vector<std::string>{"12", "12"})) << "45 characters do not fit the page";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "The size of the object is invalid.");
    EXPECT_EQ(sizeAfterRefusal, (model::Size{96, 32}));
}

}  // namespace

// The field objects alone: what they show and how they size themselves.
#include <QImage>

#include <cstring>
#include <memory>
#include <string>

#include "DrawCanvas.h"
#include "FieldFixture.h"
#include "CLightMLStringBasic.h"
#include "fields/FieldMsgText.h"
#include "fields/FieldPps.h"
#include "fields/FieldRecipeMenu.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/RecipeMenuField.h"
#include "imaging/Dib.h"
#include "model/pages/BitmapData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/TTFData.h"
#include "sDISPLAYREC.h"
#include "model/fields/FieldRecord.h"
#include "kernel/objects/ObjectKindTable.h"
#include "sPROJECT.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using fieldtest::FieldTest;

// The panel model's "FieldLeadingZero" for the length of a test.
class LeadingZeroModel {
public:
    // The previous model is saved by the initialiser, before the body installs the new one. The
    // destructor puts it back, so the change ends with the scope even when an ASSERT leaves the
    // test early.
    explicit LeadingZeroModel(bool on) : previous_(model::CurrentPanelModel()) {
        model_.fieldLeadingZeros = on ? 1 : 0;
        model::SetCurrentPanelModel(&model_);
    }
    ~LeadingZeroModel() { model::SetCurrentPanelModel(previous_); }

private:
    // The installed pointer refers to this member, so the guard must stay alive as long as the
    // model is in use.
    CPanelDisplayData model_;
    CPanelDisplayData* previous_;
};

TEST_F(FieldTest, TheNumericSampleShowsTheFormatAndTheSourceOfTheValue) {
    const struct {
        const char* name;
        int width;
        BYTE source;
        BYTE displayType;
        BYTE indexFlags;
        BYTE fixedPoint, decimals;
        bool leadingZeros, panelShowsZeros;
        const char* sample;
    } cases[] = {
        {"plain", 4, model::kSourceController, model::kDisplayNumeric, 0, 0, 0, false, false, "9999"},
        {"fixed point", 6, model::kSourceController, model::kDisplayNumeric, 0, 1, 2, false, false, "999.99"},
        {"decimals but no fixed point", 6, model::kSourceController, model::kDisplayNumeric, 0, 0, 2, false, false,
         "999999"},
        {"no room for the point", 2, model::kSourceController, model::kDisplayNumeric, 0, 1, 1, false, false, "99"},
        {"variable", 4, model::kSourcePanelVariable, model::kDisplayNumeric, 0, 0, 0, false, false, "CCCC"},
        {"recipe", 4, model::kSourceRecipe, model::kDisplayNumeric, 0, 0, 0, false, false, "RRRR"},
        {"indexed", 4, model::kSourceController, model::kDisplayNumeric, model::kExtraBlock, 0, 0, false, false,
         "IIII"},
        {"ASCII", 4, model::kSourceController, model::kDisplayAscii, 0, 0, 0, false, false, "AAAA"},
        {"leading zeros on a panel that shows them", 3, model::kSourceController, model::kDisplayNumeric, 0, 0, 0,
         true, true, "000"},
        {"leading zeros on a panel without them", 3, model::kSourceController, model::kDisplayNumeric, 0, 0, 0, true,
         false, "999"},
    };
    // With six cells and two decimals the point takes a cell of its own, "999.99"; with two cells
    // and one decimal there is no room and the sample is "99". Decimals count only together with
    // the fixed point flag. Zeros appear only when both the field and the panel model ask for
    // them.
    for (const auto& c : cases) {
        // Made before the field and the object, so the panel setting holds from their creation to
        // the reading of the sample. Each pass restores the model at its end.
        LeadingZeroModel zeros(c.panelShowsZeros);
        auto field = NewField<CNumericField>(c.width, c.displayType);
        tagFIELDREC& record = *field->GetFieldRecord();
        record.usage = c.source;
        record.indexFlags = c.indexFlags;
        record.display.flags = static_cast<BYTE>(c.fixedPoint ? kDispFixedPoint : 0);
        record.display.decimals = c.decimals;
        // The whole byte is assigned, so no other flag in it can affect the sample.
        record.hostByte = c.leadingZeros ? model::kLeadingZeros : 0;
        CFieldNumericOb object;
        object.AttachData(field.get());
        EXPECT_EQ(object.GetSampleText(), c.sample) << c.name;
    }
}

TEST_F(FieldTest, PanelFontFieldsKeepTheirRowsAndClockFieldsTheirEightCells) {
    auto numeric = NewField<CNumericField>(5);
    numeric->SetRectExact({8, 8, 48, 40});  // five cells, four rows
    CFieldNumericOb numericOb;
    // Attaching the object is what brings the field down to one row; the chunk itself changes, not
    // just the object's rectangle. The five cells of width must stay.
    numericOb.AttachData(numeric.get());
    EXPECT_EQ(numeric->GetSizeInCells().cx, 5);
    EXPECT_EQ(numeric->GetSizeInCells().cy, 1) << "a numeric field is one row high";
    EXPECT_EQ(numericOb.GetRect().Height(), 8);

    // Both clocks start at three cells by three rows, so width and height must both change. Eight
    // cells of 8 pixels give the 64 pixels checked below.
    std::unique_ptr<CFieldRec> clocks[] = {NewField<CDateField>(3), NewField<CTimeField>(3)};
    for (auto& clock : clocks) {
        clock->SetRectExact({0, 0, 24, 24});
        // The object comes from the factory here, so the test also covers that date and time
        // chunks get a clock object.
        std::unique_ptr<CPavOb> object = CreateEditorObject(clock.get());
        ASSERT_NE(dynamic_cast<CFieldClockOb*>(object.get()), nullptr);
        EXPECT_EQ(clock->GetSizeInCells().cx, 8);
        EXPECT_EQ(clock->GetSizeInCells().cy, 1);
        EXPECT_EQ(object->GetRect().Width(), 64);
    }
}

TEST_F(FieldTest, ClockFieldsShowThePatternOfTheProjectsFormat) {
    auto project = std::make_unique<sPROJECT>();
    // The document just borrows the project. The pointer is cleared at the end of the test, before
    // the project is destroyed.
    env.document.project = project.get();
    const struct {
        BYTE setting;
        const char* date;
        const char* time;
    } cases[] = {
        {0x00, "DD/MM/YY", "12:00:00"},
        {0x10, "MM/DD/YY", "12:00:00"},
        {0x01, "DD/MM/YY", "24:00:00"},
        {0x11, "MM/DD/YY", "24:00:00"},
    };
    // The two halves of the setting work independently: 0x10 puts the month first in the date, and
    // 0x01 selects the 24-hour pattern. With 0x11 both apply. The objects have no field attached,
    // so the pattern comes from the project alone.
    for (const auto& c : cases) {
        project->targetSetup.dateTimeFormat = c.setting;
        EXPECT_EQ(CFieldDateOb().GetPattern(), c.date) << int(c.setting);
        EXPECT_EQ(CFieldTimeOb().GetPattern(), c.time) << int(c.setting);
    }
    env.document.project = nullptr;
}

// In a TrueType font an unfilled date field stands at the right of its
// area, a filled one at the left, as the panel shows them.
TEST_F(FieldTest, AnUnfilledTrueTypeDateStandsAtTheRight) {
    env.panel.displayFlags = DISPLAY_FLAG_TRUETYPE_TEXT;
    env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;
    env.panel.trueTypeNumericFields = true;
    const struct {
        BYTE fill;
        bool atTheRight;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        auto field = NewField<CDateField>(8);
        field->SetFontKind(CHUNK_FONT_TRUETYPE);
        LOGFONT logFont{};
        logFont.lfHeight = -13;
        std::strncpy(logFont.lfFaceName, "DejaVu Sans", sizeof logFont.lfFaceName - 1);
        CTTFData font;
        font.SetLogFontBytes(reinterpret_cast<const BYTE*>(&logFont));
        field->SetTrueTypeFont(font);
        field->GetRecord()->drawMode = c.fill;
        CFieldDateOb object;
        object.AttachData(field.get());
        // Without crop marks the first black pixel found belongs to the pattern.
        object.SetCropMarks(0);
        // The area is far wider than the pattern, so left and right alignment end up on clearly
        // different sides of the middle.
        const model::Rect area{0, 0, 300, 20};
        DrawCanvas canvas(300, 20);
        object.Draw(&canvas.dc, &area, 0);
        int leftmost = -1;
        // Goes column by column from the left and stops at the first pure black pixel. Smoothed
        // pixels in grey do not count, so the result may lie slightly inside the first letter.
        for (int x = 0; x < 300 && leftmost < 0; ++x)
            for (int y = 0; y < 20; ++y)
                if (canvas.At(x, y) == RGB(0, 0, 0)) {
                    leftmost = x;
                    break;
                }
        // Must stop the test when nothing was drawn: -1 is not greater than 150 and would pass as
        // "at the left" for the filled case.
        ASSERT_GE(leftmost, 0) << "fill mode " << int(c.fill) << ": the pattern is drawn";
        EXPECT_EQ(leftmost > 150, c.atTheRight) << "fill mode " << int(c.fill) << ", first ink at " << leftmost;
    }
}

TEST_F(FieldTest, ABargraphFillsThreeQuartersFromItsBaseInTheTextColour) {
    const struct {
        const char* name;
        BYTE type;
        model::Rect rect;
        model::Point filled, empty;
    } cases[] = {
        {"vertical, height 40", model::kDisplayBarVertical, {0, 0, 16, 40}, {8, 10}, {8, 9}},
        {"horizontal, width 40", model::kDisplayBarHorizontal, {0, 0, 40, 16}, {29, 8}, {30, 8}},
    };
    // Three quarters of 40 pixels are 30. The vertical bar grows from the bottom and covers rows
    // 10 to 39, so row 9 is the first empty one. The horizontal bar grows from the left and covers
    // columns 0 to 29, so column 30 is empty. The points lie on both sides of that edge and catch
    // an error of one pixel.
    for (const auto& c : cases) {
        auto field = NewField<CBarGraphField>(2, c.type);
        field->GetRecord()->colour2 = 0;  // black
        field->SetRectExact(c.rect);
        CFieldBargraphOb object;
        object.AttachData(field.get());
        object.SetRect(c.rect);
        object.SetCropMarks(0);
        DrawCanvas canvas(60, 60);
        object.Draw(&canvas.dc, &c.rect, 0);
        EXPECT_EQ(canvas.At(c.filled.x, c.filled.y), RGB(0, 0, 0)) << c.name << ": the bar's first pixel";
        // The colour beyond the bar is left open; it just must not be that of the bar.
        EXPECT_NE(canvas.At(c.empty.x, c.empty.y), RGB(0, 0, 0)) << c.name << ": beyond the bar";
    }
}

TEST_F(FieldTest, DescriptionsNameTheSourceOfTheValue) {
    auto numeric = NewField<CNumericField>(4);
    CFieldNumericOb object;
    object.AttachData(numeric.get());
    CString text;
    object.GetDescription(text);
    EXPECT_EQ(std::string(text.GetString()).rfind(" Numeric Field \r\n PLC Ref  : ", 0), 0u) << text.GetString();
    // The record is changed while the object stays attached. The next description must show it, so
    // the text cannot be kept from the first call.
    numeric->GetFieldRecord()->usage = model::kSourceRecipe;
    object.GetDescription(text);
    EXPECT_NE(std::string(text.GetString()).find("Recipe value"), std::string::npos);

    auto attribute = NewField<CAttributeField>(8);
    attribute->GetFieldRecord()->attribute = 0;
    CFieldAttributeOb attributeOb;
    attributeOb.AttachData(attribute.get());
    attributeOb.GetDescription(text);
    EXPECT_EQ(text, CString(" Static Attribute "));
    // An attribute field offers none of these three colours, unlike the numeric field, which takes
    // text and background colour.
    for (UINT command : {ID_OB_LINE_COLOUR, ID_OB_TEXT_COLOUR, ID_OB_BACKGROUND_COLOUR})
        EXPECT_FALSE(attributeOb.CanApplyCommand(command)) << command;
}

// The marks of a controller-driven area: hatched strips of 6 pixels at both
// sides, of 2 pixels on an area narrower than 20.
TEST_F(FieldTest, EdgeMarksHatchBothSidesOfTheArea) {
    const struct {
        int width;
        int strip;
    } cases[] = {{40, 6}, {20, 6}, {19, 2}, {10, 2}};
    for (const auto& c : cases) {
        auto field = NewField<CNumericField>(4);
        CFieldNumericOb object;
        object.AttachData(field.get());
        const model::Rect area{0, 0, c.width, 16};
        // The canvas is wider than the widest area, so the scan over 60 columns also finds paint
        // to the right of the area.
        DrawCanvas canvas(60, 20);
        object.DrawEdgeMarks(&canvas.dc, &area);
        for (int x = 0; x < 60; ++x) {
            bool painted = false;
            for (int y = 0; y < 16; ++y) painted |= canvas.Painted(x, y);
            // At width 40 the strips are columns 0 to 5 and 34 to 39; at width 19 they are 0 to 1
            // and 17 to 18. The widths 20 and 19 stand on both sides of the limit. Inside a strip
            // a column without paint is no error, so only the columns outside are checked here.
            const bool inStrip = x < c.strip || (x >= c.width - c.strip && x < c.width);
            if (!inStrip) EXPECT_FALSE(painted) << "width " << c.width << ", column " << x;
        }
        // Both edges of both strips carry the hatch (the dots between them
        // are drawn in the screen's background colour).
        for (int x : {0, c.strip - 1, c.width - c.strip, c.width - 1}) {
            bool painted = false;
            for (int y = 0; y < 16; ++y) painted |= canvas.Painted(x, y);
            EXPECT_TRUE(painted) << "width " << c.width << ", column " << x;
        }
    }
}

// A new field stays only after its sheet was confirmed; its fill colour
// applies only when it is filled, its line colour never.
TEST_F(FieldTest, ANewFieldNeedsAConfirmedSheetAndFillsOnlyWhenFilled) {
    for (const int button : {IDOK, IDCANCEL}) {
        auto field = NewField<CNumericField>(4);
        CFieldNumericOb object;
        object.AttachData(field.get());
        // InitNew opens the sheet itself, so the button to press has to be arranged before the
        // call. Its result tells whether the new field is to stay: TRUE after OK, FALSE after
        // Cancel.
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) { sheet.press(button); });
        EXPECT_EQ(object.InitNew(nullptr), button == IDOK ? TRUE : FALSE) << button;
    }
    const struct {
        BYTE fill;
        BOOL fillColour;
    } cases[] = {{1, FALSE}, {2, TRUE}};
    // The fill mode decides about the fill colour alone; the answers for the other three commands
    // must be the same in both passes.
    for (const auto& c : cases) {
        auto field = NewField<CNumericField>(4);
        field->GetRecord()->drawMode = c.fill;
        CFieldNumericOb object;
        object.AttachData(field.get());
        EXPECT_EQ(object.CanApplyCommand(ID_OB_FILL_COLOUR), c.fillColour) << "fill mode " << int(c.fill);
        EXPECT_FALSE(object.CanApplyCommand(ID_OB_LINE_COLOUR));
        EXPECT_TRUE(object.CanApplyCommand(ID_OB_TEXT_COLOUR));
        EXPECT_TRUE(object.CanApplyCommand(ID_OB_BACKGROUND_COLOUR));
    }
}

// One object of every field kind on a page, painted by the view.
TEST_F(FieldTest, GalleryPage) {
    // The numeric field has to be placed first: the check after opening the page expects its
    // object at the front of the list.
    auto* numeric = Place<CNumericField>(6);
    numeric->GetFieldRecord()->display.flags = kDispFixedPoint;
    numeric->GetFieldRecord()->display.decimals = 2;
    numeric->SetRectExact({16, 16, 64, 24});
    auto* bar = Place<CBarGraphField>(2, model::kDisplayBarVertical);
    bar->SetRectExact({80, 16, 96, 56});
    auto* horizontal = Place<CBarGraphField>(2, model::kDisplayBarHorizontal);
    horizontal->SetRectExact({104, 16, 160, 32});
    auto* attribute = Place<CAttributeField>(8);
    attribute->SetRectExact({176, 16, 240, 48});
    auto* date = Place<CDateField>(8);
    date->SetRectExact({16, 72, 80, 80});
    auto* time = Place<CTimeField>(8);
    time->SetRectExact({96, 72, 160, 80});
    auto* graphic = Place<CDynGraphicField>(4, model::kDisplayGraphics);
    // The image count comes first, since the list needs an entry before front() can be assigned.
    graphic->SetImageCount(1);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    auto* first = new CBitmapData;
    first->SetDibHandle(imaging::toDibHandle({picture, 24}));
    // The list holds a plain pointer. The test does not delete the bitmap after handing it over.
    graphic->GetImageList()->front() = first;
    graphic->SetRectExact({176, 72, 208, 104});
    // Message fields and recipe menus in the panel font and in TrueType.
    env.panel.displayFlags = DISPLAY_FLAG_TRUETYPE_TEXT;
    env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;
    env.panel.trueTypeNumericFields = true;
    LOGFONT logFont{};
    logFont.lfHeight = -12;
    std::strncpy(logFont.lfFaceName, "DejaVu Sans", sizeof logFont.lfFaceName - 1);
    // Replaces the content of the field's first list by a single message in one language. The list
    // is created when the field has none.
    const auto withMessage = [](CTTFMsgTextField& field, const char* text) {
        auto& lists = field.GetMessageLists();
        if (lists.empty()) lists.push_back(std::make_unique<CMsgString>());
        lists.front()->DeleteAll();
        auto* message = new CLightMLStringBasic(1);
        message->PutLanguage(0, CString(text));
        lists.front()->Append(message);
    };
    auto* panelMessage = Place<CTTFMsgTextField>(8, model::kDisplayMessage);
    withMessage(*panelMessage, "Pump on");
    panelMessage->SetRectExact({16, 96, 80, 104});
    auto* trueTypeMessage = Place<CTTFMsgTextField>(10, model::kDisplayMessage);
    withMessage(*trueTypeMessage, "Pump on");
    trueTypeMessage->SetFontKind(CHUNK_FONT_TRUETYPE);
    trueTypeMessage->SetLogFont(reinterpret_cast<const BYTE*>(&logFont));
    trueTypeMessage->SetRectExact({16, 108, 104, 124});
    auto* panelMenu = Place<CRecipeMenuField>(8);
    panelMenu->SetRectExact({224, 72, 288, 96});
    auto* trueTypeMenu = Place<CRecipeMenuField>(10);
    trueTypeMenu->SetFontKind(CHUNK_FONT_TRUETYPE);
    CTTFData menuFont;
    menuFont.SetLogFontBytes(reinterpret_cast<const BYTE*>(&logFont));
    trueTypeMenu->SetTrueTypeFont(menuFont);
    trueTypeMenu->SetRectExact({120, 92, 200, 128});
    // Called after the last field was placed and before the view opens, so that the view works
    // from the complete page.
    Page().RebuildDrawList();
    CPageView& page = Open(380, 200);
    EXPECT_NE(dynamic_cast<CFieldNumericOb*>(page.GetPageObjects().GetObjects().front()), nullptr);
    int messages = 0, menus = 0;
    for (CPavOb* object : page.GetPageObjects().GetObjects()) {
        // Each comparison adds 0 or 1, so the sums count the objects of the two kinds.
        messages += dynamic_cast<CFieldMsgTextOb*>(object) != nullptr;
        menus += dynamic_cast<CFieldRecipeMenuOb*>(object) != nullptr;
    }
    // One in the panel font and one in TrueType: the font must not change which kind of object a
    // chunk gets. The same holds for the menus.
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(menus, 2);
    page.Invalidate(TRUE);
    // The picture is written for a person to look at; the test itself checks just that it could be
    // rendered.
    ASSERT_TRUE(win32::renderWindowToPng(frame.GetSafeHwnd(),
                                         (testsupport::dialogPictureFolder() / "FieldGalleryPage.png").string()));
}

}  // namespace

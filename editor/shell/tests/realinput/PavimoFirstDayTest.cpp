// A new user's first day in the started editor, all of it through the X
// server: a new project, the colour touch model chosen in Panel Setup, an
// object of each drawing, touch and field tool drawn on the page with the
// mouse, their controller addresses given in the address dialog their sheets
// open, an object moved and the move undone and redone, the project saved
// and the program ended;
// then the editor started on the saved project, which it opens without a
// question and saves again. What the user would lose is read from the two
// saves: every object's class and the head of its record (place, size,
// colours, transparency, alignment, controller reference), byte for byte;
// then the reopened project downloaded to a simulated panel over UDP and
// over the serial line, uploaded into a new project that comes back with the
// same records, and its documentation printed to PDF and read back.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Before the toolkit's headers: the touch records' tails name a field
// "slots", which the toolkit defines away.
#include "model/touch/LightTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"

#include "../EditorFixture.h"
#include "FirstDayTransfer.h"
#include "PavimoSession.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/chunks/ObDataChunk.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/fields/FieldRec.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/text/StaticText.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendWndData.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "testsupport/RealInput.h"
#include "testsupport/SerializedBytes.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Where things lie in the editor's window on a 1280 by 1024 screen with the
// program folder's fonts: the drawing palette is the bar at the right.
constexpr int kPaletteX = 1265;
constexpr int kPointerToolY = 57;

// Panel Setup's model page: the model list's arrow, the first model (MC640)
// in the open list, OK.
constexpr int kModelArrowX = 303, kModelArrowY = 61;
constexpr int kFirstModelX = 145, kFirstModelY = 79;
constexpr int kSetupOkX = 268, kSetupOkY = 382;

// The text sheet's Font choice Custom: the text's own TrueType font.
constexpr int kCustomFontX = 245, kCustomFontY = 236;

// The places on the page below are given in window coordinates as the page
// showed at this place and scale of the screen; the test moves them to where
// the page shows now, read from the screen after the model is chosen, so
// that the same panel pixels are drawn on at whatever zoom the view takes.
constexpr pavimoinput::PageOnScreen kLaidOut{260, 64, 2.02};
constexpr int kTouchPanelWidth = 640;

// What a tool's sheet is given before OK.
enum class Sheet {
    None,       // the tool opens none
    Taken,      // taken as it opens, with Return
    Numeric,    // the address given in the address dialog its "..." opens
    Reference,  // so too for the reference of a button or a light
    Switch,     // and for each of a switch's two positions
    Meter,      // the highest value typed, and the reference
};

struct Tool {
    const char* name;
    int paletteY;
    int fromX, fromY, toX, toY;  // the drag on the page, laid out in window coordinates
    Sheet sheet;
    const char* typed = nullptr;  // the offset of its controller address
    const char* title = nullptr;  // of a field's sheet other than the numeric field's
    bool addressByReturn = false;  // the address dialog closed with Return after the offset's Tab
};

// One object of each kind a user draws on a colour touch panel, each in a
// place of its own below the area the sheets cover.
const Tool kTools[] = {
    {"SVG line", 131, 300, 640, 420, 640, Sheet::None},
    {"line", 153, 300, 690, 420, 690, Sheet::None},
    {"SVG rectangle", 175, 460, 560, 540, 610, Sheet::None},
    {"rectangle", 197, 580, 560, 660, 610, Sheet::None},
    {"oval", 219, 700, 560, 780, 620, Sheet::None},
    {"colour box", 263, 820, 560, 880, 610, Sheet::None},
    {"Push Button", 337, 920, 560, 980, 610, Sheet::Reference, "400014"},
    {"Selector Switch", 403, 1020, 560, 1080, 610, Sheet::Switch, "5"},
    {"Indicator Light", 433, 460, 660, 520, 700, Sheet::Reference, "400020"},
    {"meter", 455, 560, 660, 660, 760, Sheet::Meter, "400030"},
    {"numeric field", 525, 700, 700, 800, 716, Sheet::Numeric, "400012"},
    {"date field", 657, 850, 700, 950, 716, Sheet::Taken},
    {"bar graph", 547, 300, 800, 340, 900, Sheet::Numeric, "400040", "Bargraph Field Properties"},
    {"message field", 569, 400, 800, 500, 816, Sheet::Numeric, "400042", "Text Message Properties", true},
};

// One value of each drawn object changed in the sheet its context menu
// opens, as a user sees it, and what its saved record holds then. The oval
// and the colour box are changed before they are grouped.
using FieldOf = std::string (*)(CObDataChunk&);

std::string weightOf(CObDataChunk& chunk) { return "weight " + std::to_string(chunk.GetRecord()->gridCode); }
std::string fillOf(CObDataChunk& chunk) { return "fill mode " + std::to_string(chunk.GetRecord()->drawMode); }
std::string colourOf(CObDataChunk& chunk) { return "colour " + std::to_string(chunk.GetRecord()->colour1); }
std::string styleOf(CObDataChunk& chunk) {
    const auto* shape = dynamic_cast<const CSVGDataChunk*>(&chunk);
    return shape ? "style " + std::to_string(shape->GetStyle()) : "no shape";
}
std::string actionOf(CObDataChunk& chunk) {
    const auto* push = dynamic_cast<const CPushTouchCellData*>(&chunk);
    return push ? "action " + std::to_string(push->GetPushRecord().mode) : "no button";
}
std::string refreshOf(CObDataChunk& chunk) {
    const auto* cell = dynamic_cast<const CTouchCellData*>(&chunk);
    return !cell ? "no touch cell" : cell->IsCyclicRefreshDisabled() ? "no cyclic refresh" : "cyclic refresh";
}
std::string statesOf(CObDataChunk& chunk) {
    const auto* light = dynamic_cast<const CLightTouchCellData*>(&chunk);
    return light ? "states " + std::to_string(light->GetLightRecord().stateCount) : "no light";
}
const tagFIELDREC* fieldOf(CObDataChunk& chunk) {
    const auto* field = dynamic_cast<const CFieldRec*>(&chunk);
    return field ? field->GetFieldRecord() : nullptr;
}
std::string baseOf(CObDataChunk& chunk) {
    const tagFIELDREC* field = fieldOf(chunk);
    return field ? "base " + std::to_string((field->display.flags & kDispBaseMask) >> kDispBaseShift) : "no field";
}
std::string maximumOf(CObDataChunk& chunk) {
    const tagFIELDREC* field = fieldOf(chunk);
    return field ? "max " + std::to_string(static_cast<LONG>(field->display.maximum)) : "no field";
}
std::string widthOf(CObDataChunk& chunk) {
    const tagFIELDREC* field = fieldOf(chunk);
    return field ? "width " + std::to_string(field->width) : "no field";
}

struct SheetChange {
    const char* object;
    const char* className;  // of its chunk in the saved project
    int x, y;               // a point that hits it, laid out in window coordinates
    const char* title;      // of its sheet
    int tabX, tabY;         // the tab of the page that holds the value; 0: the first page
    int controlX, controlY; // in the sheet's coordinates
    const char* typed;      // typed over the edit's text, or keys pressed; nullptr: the click is the change
    int pickX, pickY;       // a second click (a colour in the picker's popup); 0: none
    FieldOf field;
    const char* expected;
};

const SheetChange kSheetChanges[] = {
    {"SVG line", "CLineData", 360, 640, "SVG Line Properties", 0, 0, 344, 84, "3", 0, 0, weightOf, "weight 3"},
    {"line", "CCharLineData", 360, 700, "Line Properties", 0, 0, 72, 93, "Down", 0, 0, styleOf, "style 130"},
    {"SVG rectangle", "CRectData", 500, 585, "SVG Rectangle Properties", 0, 0, 344, 84, "4", 0, 0, weightOf, "weight 4"},
    {"rectangle", "CCharRectData", 620, 585, "Rectangle Properties", 0, 0, 72, 93, "Down", 0, 0, styleOf, "style 129"},
    {"oval", "COvalData", 740, 562, "Oval Properties", 0, 0, 320, 143, nullptr, 0, 0, fillOf, "fill mode 2"},
    {"colour box", "CColorBoxData", 850, 585, "Color Box Properties", 0, 0, 355, 84, nullptr, 349, 121, colourOf, "colour 3"},
    {"Push Button", "CPushTouchCellData", 950, 585, "Push Button Properties", 0, 0, 220, 101, nullptr, 0, 0, actionOf, "action 4"},
    {"Selector Switch", "CSwitchTouchCellData", 1050, 585, "Selector Switch Properties", 0, 0, 206, 172, nullptr, 0, 0, refreshOf, "no cyclic refresh"},
    {"Indicator Light", "CLightTouchCellData", 490, 680, "Indicator Light Properties", 0, 0, 285, 63, "3", 0, 0, statesOf, "states 3"},
    {"numeric field", "CNumericField", 750, 708, "Numeric Field Properties", 0, 0, 199, 171, nullptr, 0, 0, baseOf, "base 3"},
    {"date field", "CDateField", 900, 708, "Date Field Properties", 0, 0, 109, 153, nullptr, 0, 0, fillOf, "fill mode 2"},
    {"bar graph", "CBarGraphField", 320, 850, "Bargraph Field Properties", 150, 24, 162, 190, "500", 0, 0, maximumOf, "max 500"},
    {"message field", "CTTFMsgTextField", 450, 808, "Text Message Properties", 0, 0, 118, 136, "8", 0, 0, widthOf, "width 8"},
};

// A page object as the saved project holds it: its class, the head of its
// record less the list index that every save assigns anew, the whole object
// as the clipboard carries it (record body and extension, texts, pictures),
// its rectangle.
struct Record {
    std::string className;
    std::vector<BYTE> bytes;
    std::vector<BYTE> whole;
    model::Rect rect;
    std::string typed;  // what a sheet was given: a text and its font kind, a meter's top
    std::string changed;  // the field a context-menu sheet changed
};

// The first byte at which two byte strings differ, or their common length.
std::size_t firstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

class PavimoFirstDay : public shelltest::EditorFixture {
protected:
    // Panel Setup keeps the model chosen as the program folder's default for
    // new projects: the folder is left as the build made it for the tests
    // that follow.
    const pavimoinput::KeptEditorSettings settings;

    // Where the page shows, and the window's place on the screen.
    pavimoinput::PageOnScreen page_ = kLaidOut;
    realinput::Geometry client_;

    // The page as the screen shows it now, the pointer moved off it first.
    void findPage(realinput::Display& display, realinput::Window project) {
        client_ = display.geometry(project);
        display.moveTo(project, 5 - client_.x, 980 - client_.y);
        display.sync();
        const auto shot = display.screenshot("page-found");
        page_ = pavimoinput::pageOnScreen(shot, kTouchPanelWidth);
        ASSERT_GT(page_.scale, 0.0) << "no page on " << shot;
    }

    // A laid-out point of the page where the page shows now, in window
    // coordinates.
    int placedX(int x) const {
        const double panel = (client_.x + x - kLaidOut.left) / kLaidOut.scale;
        return static_cast<int>(page_.left + panel * page_.scale + 0.5) - client_.x;
    }
    int placedY(int y) const {
        const double panel = (client_.y + y - kLaidOut.top) / kLaidOut.scale;
        return static_cast<int>(page_.top + panel * page_.scale + 0.5) - client_.y;
    }
    void clickPage(realinput::Display& display, realinput::Window project, int x, int y, int button = 1) {
        display.click(project, placedX(x), placedY(y), button);
    }
    void dragPage(realinput::Display& display, realinput::Window project, int fromX, int fromY, int toX, int toY) {
        display.drag(project, placedX(fromX), placedY(fromY), placedX(toX), placedY(toY));
    }

    // A sheet's window once it shows and stays where it is (an object's
    // sheet moves aside for its preview), activated; or 0.
    realinput::Window sheetOf(realinput::Display& display, const std::string& title) {
        const realinput::Window sheet = display.waitForWindow("^" + title + "$", 30s);
        if (sheet == 0) return 0;
        realinput::Geometry last{-1, -1, 0, 0};
        realinput::Display::waitUntil([&] {
            display.sync();
            const realinput::Geometry now = display.geometry(sheet);
            const bool settled = now.x == last.x && now.y == last.y;
            last = now;
            return settled;
        });
        display.activate(sheet);
        return sheet;
    }

    // Select the text of the edit at (x, y) and type over it.
    void replaceText(realinput::Display& display, realinput::Window window, int x, int y, const std::string& text) {
        display.click(window, x, y);
        display.key("End shift+Home");
        display.type(text);
        display.key("Tab");
        display.sync();
    }

    // The address dialog opened by the sheet's "..." at (x, y), the offset
    // typed (the address follows), OK; or Return, which presses OK wherever
    // the Tab after the offset put the focus.
    void giveAddress(realinput::Display& display, realinput::Window sheet, int x, int y, const char* offset,
                     bool byReturn = false) {
        display.click(sheet, x, y);
        const realinput::Window address = sheetOf(display, "Data Field Properties");
        ASSERT_NE(address, 0u) << "the address dialog did not open";
        replaceText(display, address, 163, 92, offset);
        display.screenshot(std::string("address-") + offset);
        if (byReturn) display.key("Return");
        else display.click(address, 304, 387);  // OK
        ASSERT_TRUE(display.waitForNoWindow("^Data Field Properties$")) << "the address dialog stays open";
        display.activate(sheet);
    }

    void chooseTouchModel(realinput::Display& display, realinput::Window project) {
        display.activate(project);
        display.key("alt+n");
        display.key("s");  // Panel Setup
        const realinput::Window setup = sheetOf(display, "Panel Setup");
        ASSERT_NE(setup, 0u) << "Panel Setup did not open";
        display.click(setup, kModelArrowX, kModelArrowY);
        display.click(setup, kFirstModelX, kFirstModelY);
        display.screenshot("model-chosen");
        display.click(setup, kSetupOkX, kSetupOkY);
        ASSERT_TRUE(display.waitForNoWindow("^Panel Setup$", 60s)) << "Panel Setup stays open";
        display.activate(project);
    }

    // Panel > Configure Controller, the Modbus/TCP plug-in picked from the
    // list that Select protocol opens, its setup and both dialogs confirmed.
    void chooseController(realinput::Display& display, realinput::Window project) {
        display.activate(project);
        display.key("ctrl+alt+p");
        const realinput::Window controllers = sheetOf(display, "Configure Controllers");
        ASSERT_NE(controllers, 0u) << "Configure Controller did not open";
        display.click(controllers, 460, 149);  // Select protocol
        const realinput::Window list = sheetOf(display, "Select Controller");
        ASSERT_NE(list, 0u) << "the controller list did not open";
        // The list opens scrolled to the current driver, wherever the
        // plug-ins of the build put it: the row is found by typing its name.
        display.click(list, 49, 37);
        display.key("Home");
        display.type("Modbus/TCP");
        display.screenshot("controller-chosen");
        display.click(list, 504, 22);  // OK
        // The plug-in's own setup follows, taken as it opens.
        const realinput::Window setup = sheetOf(display, "Modbus/TCP - PLC Setup");
        ASSERT_NE(setup, 0u) << "the plug-in's setup did not open";
        display.screenshot("controller-setup");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Select Controller$")) << "the controller list stays open";
        display.activate(controllers);
        display.screenshot("controller-set");
        display.click(controllers, 468, 22);  // OK
        ASSERT_TRUE(display.waitForNoWindow("^Configure Controllers$")) << "Configure Controller stays open";
        // The editor tells that an Ethernet controller wants the panel's
        // Ethernet board set up: taken note of.
        const realinput::Window note = display.waitForWindow("^Pavimo$", 30s);
        ASSERT_NE(note, 0u) << "no word on the Ethernet board";
        display.activate(note);
        display.screenshot("controller-note");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Pavimo$"));
        display.activate(project);
    }

    // The tool chosen on the palette, the drag made, and what its sheet asks given.
    void draw(realinput::Display& display, realinput::Window project, const Tool& tool) {
        display.click(project, kPaletteX, tool.paletteY);
        dragPage(display, project, tool.fromX, tool.fromY, tool.toX, tool.toY);
        switch (tool.sheet) {
        case Sheet::None: break;
        case Sheet::Taken: {
            const realinput::Window sheet = display.waitForWindow("Properties$", 30s);
            ASSERT_NE(sheet, 0u) << tool.name << ": no sheet";
            display.activate(sheet);
            display.key("Return");
            break;
        }
        case Sheet::Numeric: {
            const realinput::Window sheet = sheetOf(display, tool.title ? tool.title : "Numeric Field Properties");
            ASSERT_NE(sheet, 0u);
            giveAddress(display, sheet, 416, 94, tool.typed, tool.addressByReturn);
            display.click(sheet, 216, 322);  // OK
            break;
        }
        case Sheet::Reference: {
            const realinput::Window sheet = sheetOf(display, std::string(tool.name) + " Properties");
            ASSERT_NE(sheet, 0u);
            giveAddress(display, sheet, 409, 214, tool.typed);
            display.click(sheet, 216, 322);  // OK
            break;
        }
        case Sheet::Switch: {
            const realinput::Window sheet = sheetOf(display, std::string(tool.name) + " Properties");
            ASSERT_NE(sheet, 0u);
            giveAddress(display, sheet, 409, 214, tool.typed);
            display.click(sheet, 243, 96);  // the second position's tab
            giveAddress(display, sheet, 409, 214, "6");
            display.click(sheet, 216, 322);  // OK
            break;
        }
        case Sheet::Meter: {
            const realinput::Window sheet = sheetOf(display, "Meter Instrument Properties");
            ASSERT_NE(sheet, 0u);
            replaceText(display, sheet, 302, 99, "200");  // Max
            giveAddress(display, sheet, 409, 231, tool.typed);
            display.screenshot("meter-given");
            display.click(sheet, 216, 407);  // OK
            break;
        }
        }
        ASSERT_TRUE(display.waitForNoWindow("Properties$", 30s)) << tool.name << ": its sheet stays open";
        display.activate(project);
        display.sync();
    }

    // Project > Trend Buffers: one buffer added, its samples and sampled
    // address given; it is compared whole with the page's objects.
    void defineTrendBuffer(realinput::Display& display, realinput::Window project) {
        display.activate(project);
        display.key("alt+r");
        display.key("b");
        const realinput::Window buffers = sheetOf(display, "Configure Trend Buffers");
        ASSERT_NE(buffers, 0u) << "the trend buffer dialog did not open";
        display.click(buffers, 27, 19);  // +
        display.sync();
        replaceText(display, buffers, 392, 132, "120");  // Samples
        giveAddress(display, buffers, 645, 204, "400050");
        display.screenshot("trend-buffer-given");
        display.click(buffers, 467, 356);  // OK
        ASSERT_TRUE(display.waitForNoWindow("^Configure Trend Buffers$")) << "the trend buffer dialog stays open";
        display.activate(project);
        display.sync();
    }

    // A trend window drawn with its palette tool; its sheet's Y axis page
    // given a curve of the project's trend buffer, chosen by typing its name
    // in the list that Add opens, and OK.
    void drawTrendWindow(realinput::Display& display, realinput::Window project) {
        display.click(project, kPaletteX, 477);
        dragPage(display, project, 600, 790, 800, 890);
        const realinput::Window sheet = sheetOf(display, "Trend Window Properties");
        ASSERT_NE(sheet, 0u) << "the trend window's sheet did not open";
        display.click(sheet, 61, 280);  // Add
        const realinput::Window choice = sheetOf(display, "Choose Trend Buffer");
        ASSERT_NE(choice, 0u) << "Add opened no list of trend buffers";
        display.type("New Buffer");
        display.screenshot("trend-buffer-chosen");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Choose Trend Buffer$")) << "the buffer list stays open";
        display.activate(sheet);
        display.screenshot("trend-curve-given");
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Trend Window Properties$")) << "the trend window's sheet stays open";
        display.activate(project);
        display.sync();
    }

    // A picture of the graphics library put on the page: the caret set by a
    // click on empty page, Project > Graphics Library Manager, the picture
    // picked in its Library tab by typing its name, Import, Exit.
    void importLibraryPicture(realinput::Display& display, realinput::Window project) {
        display.click(project, kPaletteX, kPointerToolY);
        clickPage(display, project, 900, 780);
        display.key("alt+r");
        display.key("g");
        const realinput::Window library = sheetOf(display, "Graphics Library Manager");
        ASSERT_NE(library, 0u) << "the graphics library did not open";
        display.type("alarm");
        display.screenshot("library-picture-chosen");
        display.click(library, 452, 366);  // Import
        display.sync();
        display.screenshot("library-picture-imported");
        display.click(library, 548, 366);  // Exit
        ASSERT_TRUE(display.waitForNoWindow("^Graphics Library Manager$")) << "the graphics library stays open";
        display.activate(project);
        display.sync();
    }

    // A text typed at the caret of the text tool's drag.
    void typeText(realinput::Display& display, realinput::Window project, int x, int y, const char* text) {
        display.click(project, kPaletteX, 108);
        dragPage(display, project, x, y, x + 120, y + 16);
        display.type(text);
        display.sync();
    }

    // The object's sheet opened by a right click on it and Properties.
    realinput::Window propertiesOf(realinput::Display& display, realinput::Window project, int x, int y,
                                   const std::string& title) {
        display.activate(project);
        clickPage(display, project, 600, 480);  // empty page: a text still typed into is done
        display.sync();
        clickPage(display, project, x, y, 3);
        display.sync();
        display.screenshot("context-" + std::to_string(x) + "-" + std::to_string(y));
        display.key("r");  // Properties
        const realinput::Window sheet = sheetOf(display, title);
        EXPECT_NE(sheet, 0u) << "no " << title << " from the context menu at " << x << "," << y;
        return sheet;
    }

    // The change of a row of kSheetChanges made in the sheet the object's
    // context menu opens, then OK.
    void changeInSheet(realinput::Display& display, realinput::Window project, const SheetChange& change) {
        const realinput::Window sheet = propertiesOf(display, project, change.x, change.y, change.title);
        ASSERT_NE(sheet, 0u);
        const realinput::Geometry placed = display.geometry(sheet);
        EXPECT_TRUE(placed.x >= 0 && placed.y >= 0 && placed.x + placed.width <= 1280 && placed.y + placed.height <= 1024)
            << change.title << " opens off the screen at " << placed.x << "," << placed.y;
        if (change.tabX != 0) display.click(sheet, change.tabX, change.tabY);
        if (change.typed == nullptr) display.click(sheet, change.controlX, change.controlY);
        else if (std::isdigit(static_cast<unsigned char>(change.typed[0])))
            replaceText(display, sheet, change.controlX, change.controlY, change.typed);
        else {
            display.click(sheet, change.controlX, change.controlY);
            display.key(change.typed);
        }
        display.sync();
        if (change.pickX != 0) {
            display.screenshot(std::string("picker-") + change.object);
            display.click(sheet, change.pickX, change.pickY);
            display.sync();
        }
        display.screenshot(std::string("sheet-changed-") + change.object);
        display.activate(sheet);
        display.key("Return");  // OK
        closed(display, project, change.title);
    }

    void closed(realinput::Display& display, realinput::Window project, const std::string& title) {
        EXPECT_TRUE(display.waitForNoWindow("^" + title + "$", 30s)) << title << " stays open";
        display.activate(project);
        display.sync();
    }

    static std::string typedInto(CObDataChunk& chunk) {
        if (const auto* text = dynamic_cast<const CTTFText*>(&chunk))
            return text->GetText(0) + (text->GetFontKind() == CHUNK_FONT_TRUETYPE ? " (TrueType)" : " (panel font)");
        if (const auto* meter = dynamic_cast<const CMeterInstrumentData*>(&chunk))
            return "top " + std::to_string(meter->GetMeterRecord().scaledMax);
        if (const auto* window = dynamic_cast<const CTrendWndData*>(&chunk)) {
            std::string curves = "curves";
            for (int i = 0; i < window->GetCurveCount(); ++i)
                curves += " " + window->GetCurve(i)->GetBufferName() + " (buffer " +
                          std::to_string(window->GetCurve(i)->GetBufferId()) + ")";
            return curves;
        }
        if (const auto* bitmap = dynamic_cast<const CBitmapData*>(&chunk))
            return "picture " + bitmap->GetBitmapName();
        return {};
    }

    // The first page's objects of a kept project by number, and its model.
    std::map<DWORD, Record> recordsOf(const std::filesystem::path& project, std::string& model) {
        std::map<DWORD, Record> records;
        boxes.clear();
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) {
            ADD_FAILURE() << project << " did not open";
            return records;
        }
        for (const auto& box : boxes.shown()) ADD_FAILURE() << project.parent_path().filename() << ": " << box.text;
        model = doc->GetPanelModelChunk()->GetRecord()->modelName;
        CObDataChunkVector chunks;
        doc->GetPageVector()->FindPage(1)->CollectObjects(chunks);
        for (CObDataChunk* chunk : chunks) {
            const sOBHDR* head = chunk->GetRecord();
            const auto* first = reinterpret_cast<const BYTE*>(head);
            std::vector<BYTE> bytes(first, first + sizeof(sOBHDR));
            std::memset(bytes.data() + offsetof(sOBHDR, link), 0, sizeof(head->link));
            chunk->GetRecord()->link = 0;
            const DWORD number = head->objectNumber;
            const std::string className = chunk->GetRuntimeClass()->m_lpszClassName;
            std::string changed;
            for (const SheetChange& change : kSheetChanges)
                if (className == change.className) changed = change.field(*chunk);
            records[number] = {className, bytes, testsupport::SerializeToBytes(*chunk), chunk->GetRect(),
                               typedInto(*chunk), changed};
        }
        for (CTrendBufferData* buffer : doc->GetChunks()->trendBuffers.Buffers()) {
            const DWORD number = 0x80000000u | static_cast<DWORD>(buffer->GetBufferRecord().id);
            // The buffer's size travels beside its archived form.
            records[number] = {"trend buffer", {}, testsupport::SerializeToBytes(*buffer), {},
                               "samples " + std::to_string(buffer->GetBufferRecord().samples), {}};
        }
        doc->OnCloseDocument();
        return records;
    }
};

TEST_F(PavimoFirstDay, ObjectsDrawnOnATouchPanelComeBackFromTheReopenedProjectAsTheyWere) {
    testsupport::TempFolder projects;
    std::filesystem::path drawn, reopened;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        chooseTouchModel(display, project);
        display.screenshot("touch-model");
        findPage(display, project);
        if (HasFatalFailure()) return;
        chooseController(display, project);

        for (const Tool& tool : kTools) {
            SCOPED_TRACE(tool.name);
            draw(display, project, tool);
            if (HasFatalFailure()) {
                display.screenshot(std::string("failed-") + tool.name);
                return;
            }
        }
        defineTrendBuffer(display, project);
        if (HasFatalFailure()) {
            display.screenshot("failed-trend buffer");
            return;
        }
        drawTrendWindow(display, project);
        if (HasFatalFailure()) {
            display.screenshot("failed-trend window");
            return;
        }
        importLibraryPicture(display, project);
        if (HasFatalFailure()) {
            display.screenshot("failed-library picture");
            return;
        }
        // A static text typed at the caret of the text tool's click, and a
        // second one that its sheet gives a TrueType font.
        typeText(display, project, 300, 760, "Pump");
        typeText(display, project, 360, 850, "Valve");
        display.click(project, kPaletteX, kPointerToolY);
        display.screenshot("drawn");
        // Sheets opened from the object's context menu: the text's words and
        // the meter's top changed.
        {
            const realinput::Window sheet = propertiesOf(display, project, 330, 768, "Text Properties");
            ASSERT_NE(sheet, 0u);
            display.click(sheet, 225, 129);
            display.key("ctrl+End");
            display.type("s");
            display.screenshot("text-changed");
            display.click(sheet, 233, 339);  // OK
            closed(display, project, "Text Properties");
        }
        {
            const realinput::Window sheet = propertiesOf(display, project, 390, 858, "Text Properties");
            ASSERT_NE(sheet, 0u);
            display.click(sheet, kCustomFontX, kCustomFontY);
            display.screenshot("text-truetype");
            display.click(sheet, 233, 339);  // OK
            closed(display, project, "Text Properties");
        }
        {
            const realinput::Window sheet = propertiesOf(display, project, 610, 745, "Meter Instrument Properties");
            ASSERT_NE(sheet, 0u);
            replaceText(display, sheet, 302, 99, "250");  // Max
            display.screenshot("meter-changed");
            display.click(sheet, 216, 407);  // OK
            closed(display, project, "Meter Instrument Properties");
        }
        for (const SheetChange& change : kSheetChanges) {
            SCOPED_TRACE(change.object);
            changeInSheet(display, project, change);
            if (HasFatalFailure()) return;
        }
        // The oval and the colour box caught by a band dragged on empty
        // page and grouped from the Edit menu; the group undone and done again.
        dragPage(display, project, 690, 548, 892, 634);
        display.screenshot("band-selected");
        display.key("alt+e");
        display.key("g");
        display.sync();
        display.key("ctrl+z");
        display.key("ctrl+y");
        display.screenshot("grouped");
        // The rectangle made larger by its lower right handle, pressed once
        // the pointer rests there as a hand's does: after the object's tip,
        // which shows for a pointer at rest, came and went.
        clickPage(display, project, 600, 480);
        clickPage(display, project, 620, 585);
        const std::size_t windowsBefore = display.windowsOf(pavimo).size();
        display.moveTo(project, placedX(666), placedY(615));
        display.sync();
        const auto tipShows = [&] { return display.windowsOf(pavimo).size() > windowsBefore; };
        if (realinput::Display::waitUntil(tipShows, 5s)) realinput::Display::waitUntil([&] { return !tipShows(); }, 10s);
        dragPage(display, project, 666, 615, 706, 655);
        display.screenshot("resized");
        // The SVG rectangle moved by a drag inside it, as the page shows it
        // now; the move undone and done again.
        clickPage(display, project, 600, 480);
        dragPage(display, project, 500, 585, 540, 625);
        display.key("ctrl+z");
        display.key("ctrl+y");
        display.screenshot("moved");
        drawn = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "drawn");
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    {
        // Started on the saved project as a double click on it starts it;
        // it opens without asking anything and is saved again as it came.
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {(projects.path() / "Demo.ppr").string()});
        const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
        ASSERT_NE(project, 0u) << "the saved project did not open";
        display.sync();
        display.screenshot("reopened");
        EXPECT_TRUE(display.findWindows("^Pavimo$").empty()) << "opening the saved project asked something";
        // Save writes a changed project only: everything moved a grid step
        // right and back, with the page view focused by a click on empty page.
        findPage(display, project);
        if (HasFatalFailure()) return;
        clickPage(display, project, 730, 400);
        display.key("ctrl+a");
        display.key("Right");
        display.key("Left");
        reopened = pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), "reopened");
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }

    shipProgramFolder();
    ASSERT_TRUE(start());
    std::string drawnModel, reopenedModel;
    const auto before = recordsOf(drawn, drawnModel);
    const auto after = recordsOf(reopened, reopenedModel);
    EXPECT_EQ(drawnModel, "MC640") << "the model chosen in Panel Setup";
    EXPECT_EQ(reopenedModel, "MC640");
    std::multiset<std::string> classes;
    std::map<std::string, model::Rect> placed;
    for (const auto& [number, record] : before) {
        classes.insert(record.className);
        placed[record.className] = record.rect;
    }
    std::ostringstream list;
    for (const std::string& name : classes) list << name << "\n";
    EXPECT_EQ(before.size(), std::size(kTools) + 6)
        << "an object of every tool, the two texts, a group, the trend buffer, the trend window and the library's "
           "picture:\n"
        << list.str();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [number, record] : before) {
        const auto found = after.find(number);
        if (found == after.end()) {
            ADD_FAILURE() << record.className << " " << number << " is gone";
            continue;
        }
        EXPECT_EQ(found->second.className, record.className) << "object " << number;
        ASSERT_EQ(found->second.bytes.size(), record.bytes.size()) << record.className;
        for (std::size_t at = 0; at < record.bytes.size(); ++at)
            if (record.bytes[at] != found->second.bytes[at])
                ADD_FAILURE() << record.className << " " << number << " byte " << at << ": "
                              << static_cast<int>(record.bytes[at]) << " became "
                              << static_cast<int>(found->second.bytes[at]);
        const auto& whole = found->second.whole;
        const std::size_t at = firstDifference(record.whole, whole);
        EXPECT_TRUE(at == whole.size() && at == record.whole.size())
            << record.className << " " << number << ": the whole object (" << record.whole.size() << " bytes) became "
            << whole.size() << " bytes, first unlike at " << at;
        EXPECT_EQ(found->second.typed, record.typed) << record.className << " " << number;
    }
    // The SVG rectangle was drawn on the row of the rectangle and moved
    // down by the drag that was undone and done again.
    ASSERT_TRUE(placed.count("CRectData") && placed.count("CCharRectData"));
    EXPECT_GT(placed["CRectData"].top, placed["CCharRectData"].top) << "the move was not done again";
    // Both were drawn the same size; the rectangle was made larger by its handle.
    EXPECT_GT(placed["CCharRectData"].Width(), placed["CRectData"].Width()) << "the resize was lost";
    EXPECT_GT(placed["CCharRectData"].Height(), placed["CRectData"].Height()) << "the resize was lost";
    // What the sheets were given, in the saved objects.
    std::multiset<std::string> typed;
    for (const auto& [number, record] : before)
        if (!record.typed.empty()) typed.insert(record.typed);
    EXPECT_EQ(typed, (std::multiset<std::string>{"Pumps (panel font)", "Valve (TrueType)", "top 250", "samples 120",
                                                 "curves New Buffer (buffer 1)", "picture alarm"}));
    // What the sheets opened from the context menus were given, in the saved objects.
    for (const SheetChange& change : kSheetChanges) {
        std::vector<std::string> found;
        for (const auto& [number, record] : before)
            if (record.className == change.className) found.push_back(record.changed);
        EXPECT_EQ(found, std::vector<std::string>{change.expected}) << change.object;
    }
    EXPECT_EQ(classes.count("CGroupData"), 1u) << "the group was not done again";

    // The reopened project downloaded to the simulated panel over UDP and
    // over the serial line, uploaded into a new project, whose page comes
    // back as saved, and its documentation printed.
    testsupport::TempFolder uploads;
    firstday::TransferDay day;
    firstday::runTransferDay(*app, reopened, uploads.path(), day);
    if (HasFatalFailure()) return;
    firstday::expectOneImageOverBothLinks(day);
    firstday::expectUploadedAsSaved(firstday::pageRecords(*app, reopened), firstday::pageRecords(*app, day.uploaded));
    // The field list names the addresses given to the numeric field, the
    // bar graph and the message field, with the date between them.
    firstday::expectPrinted(day.printed, uploads.path() / "Demo.mpr",
                            {{"PLC", "HREG400012"}, {"DATE", ""}, {"PLC", "HREG400040"}, {"PLC", "HREG400042"}});
}

}  // namespace

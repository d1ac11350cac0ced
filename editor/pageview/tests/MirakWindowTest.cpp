// The panel display model: settings of the main INI file, display colours,
// fonts, the panel character maps and box characters, from INI files in a
// temporary program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <set>
#include <string>

#include "model/text/FontData.h"
#include "model/panel/PanelDisplayData.h"
#include "ModelTestSupport.h"
#include "PanelSettingsFolder.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/path.h"
#include "win32/user_settings.h"
#include "win32/registry.h"
#include "win32ui/gdi.h"
#include "win32ui/testing.h"

namespace {

// The tests drive the model through INI files and read the result from the shared PanelWindow()
// record. A test may rewrite a file halfway through; the model sees the new text at its next load
// call. Because the record outlives any one window, tests that build a new CMirakWindow reset it
// first, or values from an earlier window would show through.
class MirakWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        displays("[DTYPE12]\nRows=30\nColumns=40\nCharWidth=8\nCharHeight=8\n");
        main("");
    }
    void displays(const std::string& text) { settings.displays(text); }
    void main(const std::string& text) { settings.main(text); }
    void userSettings(const std::string& text) { folder.write("Panels/userset.dat", text); }
    std::string mainValue(const char* section, const char* key) {
        char value[256] = "";
        GetPrivateProfileString(section, key, "<none>", value, sizeof value, (folder.path() / "Pavimo32.ini").c_str());
        return value;
    }
    // A model on a 30 x 40 graphic panel of 8 x 8 cells with the given font.
    std::unique_ptr<CMirakWindow> panel(const char* font = "MyFont") {
        // The order counts: the reset would overwrite the fields set below it, and SetFontName
        // takes only fonts listed for the display type, so the type must be in the record by then.
        // A test that needs its font accepted has to write the display file before calling this.
        auto window = std::make_unique<CMirakWindow>();
        window->ResetPanelWindow();
        sDISPLAYREC& d = PanelWindow().display;
        d.displayType = 12;
        d.rows = 30;
        d.columns = 40;
        d.charWidth = 8;
        d.charHeight = 8;
        window->SetFontName(font);
        return window;
    }

    PanelSettingsFolder settings;
    testsupport::TempFolder& folder = settings.folder;
    win32::MessageBoxSink boxes;
};

TEST_F(MirakWindowTest, ResetGivesTheDefaultRecord) {
    // Both values differ from the defaults, so the checks below can pass only if the reset really
    // writes them.
    PanelWindow().zoom = 300;
    PanelWindow().gridMode = 2;
    CMirakWindow window;
    window.ResetPanelWindow();
    const sPANELWINDOW& w = PanelWindow();
    EXPECT_EQ(w.zoom, 100);
    EXPECT_EQ(w.gridMode, 1);
    EXPECT_EQ(w.specialPage, 100);
    EXPECT_EQ(w.languageCount, 1);
    EXPECT_EQ(w.editOptions, 0x0080 | 0x0800 | 0x1000 | 0x2000 | 0x4000);
    EXPECT_EQ(w.colours[PANEL_SCREEN_BACKGROUND], (std::array<int, 3>{255, 255, 200}));
    EXPECT_EQ(w.colours[PANEL_PAGE_BACKGROUND], (std::array<int, 3>{224, 224, 224}));
    EXPECT_EQ(w.fonts[0].height, 8);
    EXPECT_EQ(w.fonts[3].outPrecision, 2);
    EXPECT_EQ(w.workBuffer.size(), kPanelWorkBufferSize);
    EXPECT_STREQ(w.fileFilter, "*.prj");
    // The panel window shows the display record every other reader of the panel reads.
    EXPECT_EQ(&w.display, &model::CurrentDisplayRecord());
}

TEST_F(MirakWindowTest, TwoUnicodePairsMapBothWaysAndUnmappedCodesAreReported) {
    // Each pair is a panel code and its Unicode value. 0x80 appears twice, and 0x20AC is given for
    // both 0x80 and 0x82, so each direction has one duplicate to settle.
    displays("[DTYPE12 Fonts]\nMyFont=MYFONT.FON\n[MyFont Font]\n2Unicode=0x80,0x20AC;0x81,0x0410;0x82,0x20AC;0x80,0x0411\n");
    auto window = panel();
    window->Load2UnicodeMap();
    EXPECT_TRUE(window->Has2UnicodeMap());
    const struct {
        WORD panel;
        WORD unicode;
    } panelToUnicode[] = {{0x81, 0x0410}, {65, 65}, {0x0181, 0x0410} /* only the low byte counts */, {0x80, 0x0411} /* the last pair wins */};
    for (const auto& c : panelToUnicode) EXPECT_EQ(window->PanelCharToUnicode(c.panel), c.unicode) << c.panel;
    const struct {
        WORD unicode;
        BYTE panel;
    } unicodeToPanel[] = {{8364, 128} /* the first pair wins */, {0x0410, 0x81}, {65, 65}, {255, 255}};
    // The two directions settle duplicates differently, so they are not exact inverses: 0x20AC
    // gives 0x80, but 0x80 gives back 0x0411. Codes up to 255 that no pair names, such as 65 and
    // 255, come back unchanged.
    for (const auto& c : unicodeToPanel) EXPECT_EQ(window->UnicodeToPanelChar(c.unicode), c.panel) << c.unicode;
    EXPECT_TRUE(boxes.shown().empty());
    // 9472 is 0x2500. It is in no pair and doesn't fit in a byte, so the result is 0 and one
    // message names the code. The check just before this makes sure that the successful lookups
    // showed nothing.
    EXPECT_EQ(window->UnicodeToPanelChar(9472), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The char code 0x2500 is not found in MyFont Font's 2Unicode map of displays32.ini");

    // The returned buffer ends with a zero word and belongs to the caller, who releases it with
    // std::free. It is converted back before that, while it is still valid.
    WORD* wide = window->PanelStringToUnicode("A\x81");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide[0], 'A');
    EXPECT_EQ(wide[1], 0x0410);
    EXPECT_EQ(wide[2], 0);
    EXPECT_EQ(window->UnicodeToPanelString(wide), CString("A\x81"));
    std::free(wide);
}

TEST_F(MirakWindowTest, TwoUnicodeGroupsOfOtherSizesGiveNoPairs) {
    // A group must hold exactly two numbers. These values have groups of three, a group of one,
    // and nothing at all; each leaves the map off, and a panel code then stands for itself.
    for (const char* value : {"0x80,0x20AC,1;0x81,0x0410,2", "0x80", ""}) {
        displays(std::string("[DTYPE12 Fonts]\nMyFont=MYFONT.FON\n[MyFont Font]\n2Unicode=") + value + "\n");
        auto window = panel();
        window->Load2UnicodeMap();
        EXPECT_FALSE(window->Has2UnicodeMap()) << value;
        EXPECT_EQ(window->PanelCharToUnicode(0x80), 0x80) << value;
    }
}

TEST_F(MirakWindowTest, MainIniSettingsAreReadWithTheirLimits) {
    // The version is one number with two digits for the minor part: 1203 splits into major 12 and
    // minor 3. GridMode=3 is above the highest mode, and the [Pavimo] section has no key for the
    // crop marks.
    main("[Panel Setup]\nDisplayType=12\nModelCode=77\nModelSWVersion=1203\nModelFileName=MG320.dat\n"
         "[Pavimo]\nGridMode=3\nSnapToGrid=0\nWordWrap=3\n"
         "[Touch Font]\nFaceName=Arial\nLFData=12,7,0,0,400,1,0,0,0,3,2,1,34\n");
    CMirakWindow window;
    window.ResetPanelWindow();
    // The reset sets mode 1. Setting 2 here shows that the rejected GridMode=3 keeps the current
    // mode instead of going back to the default.
    PanelWindow().gridMode = 2;
    window.LoadSettings();
    const sPANELWINDOW& w = PanelWindow();
    EXPECT_STREQ(w.display.sectionName, "DTYPE12");
    EXPECT_EQ(w.display.mfgCode, 77);
    EXPECT_EQ(w.display.firmwareMajor, 12);
    EXPECT_EQ(w.display.firmwareMinor, 3);
    EXPECT_EQ(window.GetPanelDisplayData()->GetModelFileName(), "MG320.dat");
    EXPECT_EQ(w.gridMode, 2) << "a grid mode above 2 keeps the current one";
    // Zero switches snapping off, any other number (here 3) switches word wrap on, and the crop
    // marks, which have no key in the file, stay on.
    EXPECT_EQ(w.editOptions & (EDIT_SNAP_TO_GRID | EDIT_WORD_WRAP | EDIT_SHOW_CROP_MARKS), EDIT_WORD_WRAP | EDIT_SHOW_CROP_MARKS);
    ASSERT_TRUE(w.touchFontValid);
    EXPECT_STREQ(w.touchFont.faceName, "Arial");
    // The numbers are taken by position, as in LOGFONT: the fifth is the weight, the sixth the
    // italic flag and the thirteenth the pitch and family.
    EXPECT_EQ(w.touchFont.weight, 400);
    EXPECT_EQ(w.touchFont.italic, 1);
    EXPECT_EQ(w.touchFont.pitchAndFamily, 34);
}

TEST_F(MirakWindowTest, ATouchFontNeedsAFaceAndThirteenNumbers) {
    // In turn: only twelve numbers, no face name, and thirteen numbers split by a semicolon into
    // groups of seven and six. The total is right in the last one, but they must all stand in one
    // group.
    for (const char* touch : {"FaceName=Arial\nLFData=12,7,0,0,400,1,0,0,0,3,2,1\n", "LFData=12,7,0,0,400,1,0,0,0,3,2,1,34\n",
                              "FaceName=Arial\nLFData=12,7,0,0,400,1,0;0,0,3,2,1,34\n"}) {
        main(std::string("[Touch Font]\n") + touch);
        CMirakWindow window;
        window.ResetPanelWindow();
        window.LoadSettings();
        EXPECT_FALSE(PanelWindow().touchFontValid) << touch;
    }
}

TEST_F(MirakWindowTest, SavedSettingsAreWhatTheNextStartReads) {
    // The user file starts out empty, so the DefaultFont read from it further down can only have
    // come from SaveSettings.
    userSettings("");
    auto window = panel();
    sPANELWINDOW& w = PanelWindow();
    w.zoom = 200;
    w.gridMode = 2;
    w.editOptions &= static_cast<WORD>(~EDIT_WORD_WRAP);
    w.display.mfgCode = 5;
    w.display.firmwareMajor = 4;
    // The version is saved as major times 100 plus minor, so 4 and 7 become 407, and the next load
    // has to split that back into the same two numbers.
    w.display.firmwareMinor = 7;
    w.display.displayFlags |= SETUP_TOUCH_USED;
    w.display.touchType = 3;
    std::snprintf(w.display.modelName, sizeof w.display.modelName, "MG320");
    std::snprintf(w.fonts[0].faceName, sizeof w.fonts[0].faceName, "MyFont");
    // A full path goes in, but the expected value in the INI file is the bare file name.
    window->GetPanelDisplayData()->SetModelFileName((folder.path() / "Panels" / "MG320.dat").string());
    window->SaveSettings();
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {{"Pavimo", "ZoomSize", "200"},        {"Pavimo", "GridMode", "2"},
                    {"Pavimo", "WordWrap", "0"},          {"Pavimo", "SnapToGrid", "1"},
                    {"Panel Setup", "DisplayType", "12"}, {"Panel Setup", "ModelName", "MG320"},
                    {"Panel Setup", "ModelCode", "5"},    {"Panel Setup", "ModelSWVersion", "407"},
                    {"Panel Setup", "TouchUsed", "1"},    {"Panel Setup", "LastTouch", "3"},
                    // By its name: every program folder finds its own.
                    {"Panel Setup", "ModelFileName", "MG320.dat"}};
    for (const auto& e : expected) EXPECT_EQ(mainValue(e.section, e.key), e.value) << e.key;
    char font[64] = "";
    GetPrivateProfileString("DTYPE12", "DefaultFont", "", font, sizeof font, (folder.path() / "Panels/userset.dat").c_str());
    EXPECT_STREQ(font, "MyFont");

    // The record is shared, so without this reset the values set above would still be there and
    // the checks would pass without reading the file. The default grid mode is 1, which means the
    // 2 below comes from the saved settings.
    CMirakWindow next;
    next.ResetPanelWindow();
    next.LoadSettings();
    EXPECT_EQ(PanelWindow().gridMode, 2);
    EXPECT_EQ(PanelWindow().display.firmwareMinor, 7);
    EXPECT_EQ(PanelWindow().editOptions & EDIT_WORD_WRAP, 0);
}

TEST_F(MirakWindowTest, UserColoursOverrideTheDisplayTypesAndOnlyChangesAreReported) {
    // Five kinds of value: a new colour, one equal to the current colour, one with too few
    // numbers, one with two groups, and one that the user file gives as well.
    displays("[DTYPE12]\nScreenTextColor=1,2,3\nGridColor=0,0,0\nScreenDataColor=9,9\nPageBgrColor=7,7,7;8,8,8\n"
             "AttributeColor=10,20,30\n");
    userSettings("[DTYPE12]\nAttributeColor=40,50,60\n");
    auto window = panel();
    // The result has one bit for each colour whose value changed, at the position of its PANEL_
    // index. Passing false leaves the user file out, so the attribute colour is still the display
    // type's.
    EXPECT_EQ(window->LoadDisplayColors(false), (1 << PANEL_SCREEN_TEXT) | (1 << PANEL_ATTRIBUTE))
        << "unchanged, two-number and two-group values change nothing";
    EXPECT_EQ(PanelWindow().colours[PANEL_ATTRIBUTE], (std::array<int, 3>{10, 20, 30}));
    // The screen text is already 1,2,3 from the first call, so this time only the colour that the
    // user file replaces is reported.
    EXPECT_EQ(window->LoadDisplayColors(true), 1 << PANEL_ATTRIBUTE);
    EXPECT_EQ(PanelWindow().colours[PANEL_ATTRIBUTE], (std::array<int, 3>{40, 50, 60}));
    // "9,9" is no complete colour, so the default red is still in place after both loads.
    EXPECT_EQ(PanelWindow().colours[PANEL_SCREEN_DATA], (std::array<int, 3>{255, 0, 0}));
}

TEST_F(MirakWindowTest, BoxCharactersFillTheTableInTheirOrder) {
    // Each semicolon-separated group of BoxChars fills one row of the table and needs nine
    // numbers; the Short font has only eight. The eighth number of the first group is 7, which is
    // the one that turns into the blank, 32, at position 5.
    displays("[DTYPE12 Fonts]\nMyFont=MYFONT.FON\n"
             "[MyFont Font]\nBoxChars=200,201,202,203,204,205,206,7,300;210,211,212,213,214,215,216,217,218\n"
             "BoxConnectChars=1,2,3;4,5,6\n"
             "[Short Font]\nBoxChars=200,201,202,203,204,205,206,207\nBoxConnectChars=9\n");
    auto window = panel();
    ASSERT_TRUE(window->LoadBoxChars("MyFont"));
    const auto& table = window->GetBoxCharTable();
    // Positions 2 to 9 take the numbers 0, 4, 1, 7, 3, 6, 2, 5; out-of-range numbers become blanks.
    EXPECT_EQ((std::array<BYTE, 8>{table[0][2], table[0][3], table[0][4], table[0][5], table[0][6], table[0][7], table[0][8],
                                   table[0][9]}),
              (std::array<BYTE, 8>{200, 204, 201, 32, 203, 206, 202, 205}));
    EXPECT_EQ(table[1][2], 210);
    EXPECT_EQ(table[1][5], 217);
    // BoxConnectChars has two groups, but only the last one is left in the list: 4, 5, 6 and not
    // 1, 2, 3.
    EXPECT_EQ(window->GetBoxConnectList(), (std::vector<BYTE>{4, 5, 6}));
    // A group of 8 stops at once: the connect list of the previous face stays.
    EXPECT_FALSE(window->LoadBoxChars("Short"));
    EXPECT_EQ(window->GetBoxConnectList(), (std::vector<BYTE>{4, 5, 6}));
    // An empty face name is refused, whereas a face that simply has no section, as below, loads
    // successfully.
    EXPECT_FALSE(window->LoadBoxChars(""));
    // Without the keys the table stays and the connect list empties.
    EXPECT_TRUE(window->LoadBoxChars("Other"));
    EXPECT_EQ(window->GetBoxCharTable()[0][2], 200);
    EXPECT_TRUE(window->GetBoxConnectList().empty());
}

// The pairs of "KbdXlat" fill both tables; the last pair only ends the list.
TEST_F(MirakWindowTest, KeyboardPairsFillBothTablesAndSwitchTheTranslationOn) {
    // The four sections cover a proper list, a group of three numbers, a lone pair and a code out
    // of range. A lone pair enters nothing, because the last pair is taken as the end of the list.
    displays("[Kbd Font]\nKbdXlat=65,97;66,98;0,0\n[Odd Font]\nKbdXlat=1,2;3,4,5\n[One Font]\nKbdXlat=65,97\n"
             "[Cut Font]\nKbdXlat=67,99;300,1;68,100;0,0\n");
    auto window = panel();
    ASSERT_TRUE(window->LoadKbdTranslation("Kbd"));
    const sPANELWINDOW& w = PanelWindow();
    EXPECT_EQ(w.keyboardForward[65], 97);
    EXPECT_EQ(w.keyboardForward[66], 98);
    EXPECT_EQ(w.keyboardReverse[97], 65);
    EXPECT_EQ(w.keyboardForward[0], 0) << "the closing pair is not entered";
    EXPECT_NE(w.editOptions & EDIT_KEYBOARD_XLAT, 0);

    // This load still succeeds, since 67,99 was entered before 300 ended the list. The pair 68,100
    // behind it is never reached.
    ASSERT_TRUE(window->LoadKbdTranslation("Cut"));
    EXPECT_EQ(w.keyboardForward[67], 99);
    EXPECT_EQ(w.keyboardForward[68], 0) << "a code above 255 ends the list";
    EXPECT_EQ(w.keyboardForward[65], 0) << "loading another font starts afresh";

    // A failed load must not leave the previous font's translation active: the 67 entered by "Cut"
    // is cleared and the option is switched off, for an empty face name too.
    for (const char* face : {"Odd", "One", "Missing", ""}) {
        EXPECT_FALSE(window->LoadKbdTranslation(face)) << face;
        EXPECT_EQ(w.keyboardForward[67], 0) << face;
        EXPECT_EQ(w.editOptions & EDIT_KEYBOARD_XLAT, 0) << face;
    }
}

TEST_F(MirakWindowTest, RowAndColumnCountsHaveTheirMinimums) {
    auto window = panel();
    // The panel has 30 rows and 40 columns, but a page gets at least 32 rows and 80 columns.
    // Larger panels, such as the 64 x 120 one at the end, keep their own size.
    EXPECT_EQ(window->GetPageRowCount(), 32);
    EXPECT_EQ(window->GetPageColumnCount(), 80);
    EXPECT_EQ(window->GetCurrentPageRowCount(), 32);
    PanelWindow().editOptions |= EDIT_SPECIAL_PAGE;
    EXPECT_EQ(window->GetCurrentPageRowCount(), 30) << "special pages are the panel's size";
    PanelWindow().editOptions &= static_cast<WORD>(~EDIT_SPECIAL_PAGE);
    // The special-page option was cleared just above, so the 30 rows now come from the touch
    // screen alone. Both the flag and the touch type are set for this.
    PanelWindow().display.displayFlags |= SETUP_TOUCH_USED;
    PanelWindow().display.touchType = 3;
    EXPECT_EQ(window->GetCurrentPageRowCount(), 30);
    PanelWindow().display.rows = 64;
    PanelWindow().display.columns = 120;
    EXPECT_EQ(window->GetPageRowCount(), 64);
    EXPECT_EQ(window->GetPageColumnCount(), 120);
}

TEST_F(MirakWindowTest, FontsAreChosenFromTheDisplayTypesListAndAMissingOneFallsBack) {
    displays("[DTYPE12]\nFont=Std\n[DTYPE12 Fonts]\nStd=STD.FON\nBig=BIG.FON\n"
             "[Std Font]\nLinefeed=10\nBlankChar=32\nRToLSupport=1\n[Big Font]\nBigCharStart=160\n");
    auto window = panel("Big");
    EXPECT_EQ(window->GetFontName(), CString("Big"));
    window->SetFontName("Unlisted");
    EXPECT_EQ(window->GetFontName(), CString("Big")) << "only fonts of the display type are taken";
    // Font names are matched without regard to case, and the name is kept as it was passed in:
    // "std", not the "Std" of the list.
    window->SetFontName("std");
    EXPECT_EQ(window->GetFontName(), CString("std"));
    EXPECT_EQ(window->GetFontFileName(), CString("STD.FON"));

    // The user's default font wins over the display type's.
    userSettings("[DTYPE12]\nDefaultFont=Big\n");
    // True lets the user's settings take part, so DefaultFont=Big is chosen; false leaves them out
    // and the display type's own Font entry is used.
    window->SelectDefaultFont(true);
    EXPECT_EQ(window->GetFontName(), CString("Big"));
    window->SelectDefaultFont(false);
    EXPECT_EQ(window->GetFontName(), CString("Std"));

    // No font file anywhere: the missing one is named, then the panel shows Courier.
    userSettings("");
    EXPECT_FALSE(window->LoadPanelFont("Missing"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "The Font Missing  used in this Project does not exist in your system. Default font will be selected");
    // Two names go different ways after the fallback: the font slot of the record shows Courier,
    // while the chosen font name becomes Std, the default of the display type.
    EXPECT_STREQ(PanelWindow().fonts[0].faceName, "Courier");
    EXPECT_EQ(window->GetFontName(), CString("Std"));
    EXPECT_EQ(window->GetFontList()[0], CString("Std"));
    EXPECT_EQ(window->GetFontList()[1], CString("Big"));
    // The starts run parallel to the font list, so index 1 belongs to Big. The value is kept one
    // lower than in the file: 160 becomes 159.
    EXPECT_EQ(window->GetBigCharStarts()[1], 159);
    EXPECT_EQ(window->GetFontFlag("BIG"), 0);
}

TEST_F(MirakWindowTest, AFoundFontGivesItsCodesAndCharacterSet) {
    // The content is no real font. LoadPanelFont succeeds because the file exists, and the codes
    // checked below come from the font's section in the display file.
    folder.write("STD.FON", "font");
    displays("[DTYPE12]\nFont=Std\n[DTYPE12 Fonts]\nStd=" + (folder.path() / "STD.FON").string() +
             "\n[Std Font]\nLinefeed=10\nBlankChar=32\nRToLSupport=1\nCharacter Set=238\n");
    auto window = panel();
    EXPECT_TRUE(window->LoadPanelFont("Std"));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_STREQ(PanelWindow().fonts[0].faceName, "Std");
    EXPECT_EQ(window->GetLineFeedCode(), 10);
    EXPECT_EQ(window->GetBlankCode(), 32);
    EXPECT_EQ(PanelWindow().fonts[0].charSet, 238);
    EXPECT_NE(PanelWindow().display.capabilities & SETUP_RIGHT_TO_LEFT, 0);
    EXPECT_EQ(std::string(PanelWindow().fontFile).find("STD.FON") != std::string::npos, true);
    // A second load remembers the line feed of the face before it.
    displays("[DTYPE12]\nFont=Std\n[DTYPE12 Fonts]\nStd=" + (folder.path() / "STD.FON").string() + "\n[Std Font]\nLinefeed=13\n");
    // The face is the same but its line feed has changed from 10 to 13. The load must save the old
    // code before it reads the new one, or both getters would return 13.
    window->LoadPanelFont("Std");
    EXPECT_EQ(window->GetPreviousLineFeedCode(), 10);
    EXPECT_EQ(window->GetLineFeedCode(), 13);
}

// A font the user made lives in the user's fonts folder, since the program
// folder is read-only once installed: it is taken before the program folder's
// font of the same file name, which stays the one taken without a user copy.
TEST_F(MirakWindowTest, TheUsersFontIsFoundBeforeTheProgramFolders) {
    namespace fs = std::filesystem;
    // The list entry is a bare file name without a folder, so the model has to search for it and
    // the order of the search decides which copy is found.
    const std::string name = "test-userfont.fon";  // "test-": not taken for a shipped file
    const fs::path shipped = fs::path(win32::programFolder()) / name;
    const fs::path users = fs::path(win32::userDataFolder()) / "fonts" / name;
    std::ofstream(shipped) << "program";
    fs::create_directories(users.parent_path());
    displays("[DTYPE12]\nFont=Own\n[DTYPE12 Fonts]\nOwn=" + name + "\n");
    // The model keeps the path of the font file in upper case, so the expected path is converted
    // too. The cast to unsigned char is needed because toupper is undefined for negative values
    // other than EOF.
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    // The case without a user copy has to come first: the file written for the second case stays
    // until the end of the test.
    const struct {
        bool userCopy;
        fs::path expected;
    } cases[] = {{false, shipped}, {true, users}};
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the search begins.
        if (c.userCopy) std::ofstream(users) << "user";
        auto window = panel("Own");
        EXPECT_TRUE(window->LoadPanelFont("Own")) << c.userCopy;
        EXPECT_EQ(std::string(PanelWindow().fontFile), upper(c.expected.string())) << c.userCopy;
        EXPECT_TRUE(window->FindsPanelFont("Own")) << c.userCopy;
    }
    // Both files lie outside the temporary folder, so the test deletes them itself. With an error
    // code, remove reports a failure without throwing.
    std::error_code error;
    fs::remove(shipped, error);
    fs::remove(users, error);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MirakWindowTest, ACharacterPanelSnapsToItsCells) {
    auto window = panel();
    // Snapping is switched off and the grid set to 20 so that the setup has something to correct.
    // On a character panel it must force snapping on and set the grid width to the cell width, 8.
    PanelWindow().editOptions &= static_cast<WORD>(~EDIT_SNAP_TO_GRID);
    PanelWindow().gridSizeX = 20;
    window->ApplyDisplaySetup(false);
    EXPECT_NE(PanelWindow().editOptions & EDIT_SNAP_TO_GRID, 0);
    EXPECT_EQ(PanelWindow().gridSizeX, 8);
    EXPECT_EQ(CurrentPageRowCount(), 32);
    PanelWindow().display.capabilities |= SETUP_GRAPHIC_PANEL;
    // The first setup changed both values, so they are put back before the graphic panel is tried.
    // Here the setup has to leave the user's choice alone.
    PanelWindow().editOptions &= static_cast<WORD>(~EDIT_SNAP_TO_GRID);
    PanelWindow().gridSizeX = 20;
    window->ApplyDisplaySetup(false);
    EXPECT_EQ(PanelWindow().editOptions & EDIT_SNAP_TO_GRID, 0);
    EXPECT_EQ(PanelWindow().gridSizeX, 20);
}

TEST_F(MirakWindowTest, TheListSeparatorIsTheUsersOrASemicolon) {
    auto window = panel();
    window->LoadListSeparator();
    const char before = window->GetListSeparator();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    // The size of 3 counts the closing zero. Only the first character of the setting is used, so
    // "|x" gives '|'.
    RegSetValueEx(key, "sList", 0, REG_SZ, reinterpret_cast<const BYTE*>("|x"), 3);
    window->LoadListSeparator();
    EXPECT_EQ(window->GetListSeparator(), '|');
    // A size of 1 stores just the closing zero, an empty setting, for which the model falls back
    // to the semicolon.
    RegSetValueEx(key, "sList", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    window->LoadListSeparator();
    EXPECT_EQ(window->GetListSeparator(), ';');
    RegCloseKey(key);
    EXPECT_TRUE(before == ';' || before == '|');
}

// The language and font services as far as the panel fonts ask them: the
// faces that have TrueType files, and how often the font dialog ran.
class FontServices : public PanelFontServices {
public:
    FontServices() { SetPanelFontServices(this); }
    // The model would otherwise keep a pointer to a destroyed object. Tests declare the services
    // before the window, so the window goes first and never outlives them.
    ~FontServices() override { SetPanelFontServices(nullptr); }
    // A copy would take the registration away from the original as soon as the copy was destroyed.
    FontServices(const FontServices&) = delete;
    FontServices& operator=(const FontServices&) = delete;
    bool LoadPanelTrueTypeFonts(const std::string& face) override { return trueTypeFaces.count(face) != 0; }
    void RunPanelFontDialog() override { ++dialogs; }

    std::set<std::string> trueTypeFaces;
    int dialogs = 0;
};

// The panel fonts are looked for in the current folder too: the test's.
class CurrentFolder {
public:
    // The old folder is read in the initialiser list, before the body changes it; the other way
    // round there would be nothing to return to.
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Windows can't delete a folder that is the current one. This object is local to the test
    // body, so it leaves the folder before the fixture's members are destroyed.
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// An open project, as far as the panel display model asks.
class OpenProject : public FakeDocument {
public:
    // The base class's project pointer is aimed at this object's own record, so code asking the
    // current document for its project finds a valid one. A copy would point at the record of the
    // original, hence the deleted copy operations.
    OpenProject() {
        project = &record;
        model::SetCurrentDoc(this);
    }
    // The current document is cleared before record is destroyed, so nothing can reach the record
    // through a stale pointer.
    ~OpenProject() override { model::SetCurrentDoc(nullptr); }
    OpenProject(const OpenProject&) = delete;
    OpenProject& operator=(const OpenProject&) = delete;

    sPROJECT record{};
};

// Large characters are built from the first listed font whose file is there
// and that has no TrueType files; the font is made once.
TEST_F(MirakWindowTest, BigCharactersComeFromTheFirstPlainFontWhoseFileIsThere) {
    FontServices services;
    services.trueTypeFaces = {"Tt"};
    CurrentFolder here(folder.path());
    for (const char* file : {"Tt.fon", "Std.fon", "Other.fon"}) folder.write(file, "font");
    // The list order decides. Tt is passed over for its TrueType files, Gone because its file
    // doesn't exist, so Std is taken, and Other is never needed although it would qualify.
    displays("[DTYPE12]\nFont=Std\n[DTYPE12 Fonts]\nTt=TT.FON\nGone=GONE.FON\nStd=STD.FON\nOther=OTHER.FON\n"
             "[Std Font]\nBigCharStart=128\n[Other Font]\nBigCharStart=200\n");
    auto window = panel("Std");
    window->LoadPanelFont("Std");
    // The flag marks a font that has TrueType files, and the name is found whatever its case.
    EXPECT_EQ(window->GetFontFlag("tt"), 1);
    EXPECT_EQ(window->GetFontFlag("Std"), 0);
    CFontData* font = window->GetBigCharFontData();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFontName(), "Std");
    // The start 128 is kept as 127, and the font covers sixteen codes from there: 127 to 142.
    EXPECT_EQ(font->GetFirstCode(), 127);
    EXPECT_EQ(font->GetLastCode(), 142);
    EXPECT_EQ(font->GlyphSize().cx, 8);
    EXPECT_EQ(font->GlyphSize().cy, 8);
    EXPECT_EQ(window->GetBigCharFontData(), font) << "made once";

    // Without a plain font whose file is there, there is none.
    std::filesystem::remove(folder.path() / "Std.fon");
    std::filesystem::remove(folder.path() / "Other.fon");
    // A new window is needed here, since the first one keeps the font it has already made and
    // would return it even with the files gone.
    auto another = panel("Tt");
    another->LoadPanelFont("Tt");
    EXPECT_EQ(another->GetBigCharFontData(), nullptr);
}

// TrueType files of the panel font: loaded only for an open project on a
// panel that takes TrueType texts, where they give the larger text sizes
// fonts of their own; on a panel without TrueType texts a font that has
// such files is refused and the user picks another.
TEST_F(MirakWindowTest, ThePanelFontsTrueTypeFilesFollowThePanel) {
    CurrentFolder here(folder.path());
    folder.write("Std.fon", "font");
    displays("[DTYPE12]\nFont=Std\n[DTYPE12 Fonts]\nStd=STD.FON\n");
    // Loading takes all three conditions together, so cases two and three each drop one of them.
    // The last two are panels without TrueType texts, where only a font that has such files is
    // refused.
    const struct Case {
        bool supported;
        bool hasTrueType;
        bool projectOpen;
        bool loaded;
        bool refused;
    } cases[] = {{true, true, true, true, false},
                 {true, false, true, false, false},
                 {true, true, false, false, false},
                 {false, true, true, false, true},
                 {false, false, true, false, false}};
    for (const Case& c : cases) {
        // New services for each case start the dialog count at 0 and take their registration back
        // at the end of the pass.
        FontServices services;
        if (c.hasTrueType) services.trueTypeFaces = {"Std"};
        std::unique_ptr<OpenProject> project = c.projectOpen ? std::make_unique<OpenProject>() : nullptr;
        auto window = panel("Std");
        // This refers to the shared record itself, so the flag that LoadPanelFont sets or leaves
        // clear can be read from it afterwards.
        WORD& capabilities = PanelWindow().display.capabilities;
        capabilities = static_cast<WORD>(capabilities & ~(SETUP_TRUETYPE_SUPPORTED | SETUP_TRUETYPE_LOADED));
        if (c.supported) capabilities |= SETUP_TRUETYPE_SUPPORTED;
        // The message sink collects over all cases, so the check compares with the count before
        // the load and not with a fixed number.
        const std::size_t shown = boxes.shown().size();
        // The load reports success even when the font is refused; the refusal shows only in the
        // message and the dialog.
        EXPECT_TRUE(window->LoadPanelFont("Std"));
        const std::string what = std::to_string(c.supported) + std::to_string(c.hasTrueType) + std::to_string(c.projectOpen);
        EXPECT_EQ((capabilities & SETUP_TRUETYPE_LOADED) != 0, c.loaded) << what;
        EXPECT_EQ(PanelGdi().scaledFontsMade[0] != FALSE, c.loaded) << what;
        EXPECT_EQ(PanelGdi().scaledFonts[0][0] != PanelGdi().fonts[0], c.loaded) << what;
        EXPECT_EQ(services.dialogs, c.refused ? 1 : 0) << what;
        ASSERT_EQ(boxes.shown().size(), shown + (c.refused ? 1 : 0)) << what;
        if (c.refused)
            EXPECT_EQ(boxes.shown().back().text,
                      "You are switching to a model which does\nnot support the font you are currently using.\n"
                      "Please select one of the available fonts");
    }
}

// The touch-screen table entry of the display's touch type: incomplete
// when it leaves the columns or the rows open.
TEST_F(MirakWindowTest, ATouchScreenEntryWithoutColumnsOrRowsIsIncomplete) {
    // An entry begins with the touch type, then the columns and the rows. Entries go by their key
    // and their first number together: TS3 names type 4, so its missing rows don't count for type
    // 3. TS6 leaves out the last number and is still read.
    displays("[DTYPE12]\nRows=30\n[Touchscreens]\nTS1=1,0,16,1\nTS2=2,20,16,0\nTS3=4,20,0,0\nTS6=6,20,0\n");
    auto window = panel();
    const struct {
        WORD touchType;
        BOOL incomplete;
        const char* why;
    } cases[] = {{1, TRUE, "no columns"},   {2, FALSE, "complete"},      {3, FALSE, "the entry names another type"},
                 {5, FALSE, "no entry"},    {6, TRUE, "no rows"}};
    for (const auto& c : cases) {
        PanelWindow().display.touchType = c.touchType;
        EXPECT_EQ(window->IsModelEntryIncomplete(), c.incomplete) << c.why;
    }
}

// A bitmap font of 6 x 12 cells with a space and an "A".
constexpr const char* kCellFont =
    "STARTFONT 2.1\nFONT -misc-PanelCells-medium-r-normal--12-120-75-75-c-60-iso8859-1\nSIZE 12 75 75\n"
    "FONTBOUNDINGBOX 6 12 0 -2\nSTARTPROPERTIES 7\nFAMILY_NAME \"PanelCells\"\nPIXEL_SIZE 12\nFONT_ASCENT 10\n"
    "CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"1\"\n"
    "FONT_DESCENT 2\nSPACING \"C\"\nENDPROPERTIES\nCHARS 2\n"
    "STARTCHAR space\nENCODING 32\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n"
    "00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\nENDCHAR\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n"
    "00\n20\n50\n88\n88\nF8\n88\n88\n00\n00\n00\n00\nENDCHAR\nENDFONT\n";

// The big-character font is drawn from its own file at the panel's cells,
// and once the window layer knows the face, loading it as the panel font
// takes the face's own cell size.
TEST_F(MirakWindowTest, AFontFileGivesItsGlyphsAndCellSize) {
    CurrentFolder here(folder.path());
    folder.write("PanelCells.fon", kCellFont);
    displays("[DTYPE12]\nFont=PanelCells\n[DTYPE12 Fonts]\nPanelCells=PANELCELLS.FON\n");
    auto window = panel("PanelCells");
    window->LoadPanelFont("PanelCells");
    sDISPLAYREC& display = PanelWindow().display;
    // The big-character font is made at the cell size the record holds when it is first asked for,
    // so the size is set to the 6 x 12 of the file before the call.
    display.charWidth = 6;
    display.charHeight = 12;
    CFontData* font = window->GetBigCharFontData();
    ASSERT_NE(font, nullptr);
    // The callback returns 0, and EnumFontFamilies passes on its last result. A result of 0
    // therefore means the face was found; anything else means the callback never ran and the glyph
    // checks would have nothing to compare.
    if (EnumFontFamilies(nullptr, "PanelCells", [](const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM) { return 0; }, 0) != 0)
        GTEST_SKIP() << "the window layer reads no bitmap font files here";
    const std::span<const BYTE> a = font->GlyphOf('A');
    // A row of 6 pixels fits in one byte, so 12 rows take 12 bytes, with the leftmost pixel in the
    // highest bit. They equal the BITMAP lines of the "A" in the font text.
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(std::vector<BYTE>(a.begin(), a.end()),
              (std::vector<BYTE>{0x00, 0x20, 0x50, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00, 0x00, 0x00, 0x00}));
    const std::span<const BYTE> space = font->GlyphOf(' ');
    EXPECT_TRUE(std::all_of(space.begin(), space.end(), [](BYTE b) { return b == 0; }));

    // The cells are moved away from 6 x 12 first, so finding that size again after the load proves
    // it was taken from the face.
    display.charWidth = 8;
    display.charHeight = 8;
    EXPECT_TRUE(window->LoadPanelFont("PanelCells"));
    EXPECT_EQ(display.charWidth, 6);
    EXPECT_EQ(display.charHeight, 12);
    EXPECT_EQ(PanelWindow().gridSizeY, 12) << "a character panel's grid follows its cells";
}

}  // namespace

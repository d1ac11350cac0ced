// The parameter dialogs driven headlessly through the commands that open
// them: what each shows, what it refuses and what the command keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxui/CPropertySheet.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "macrodlg/MacroParamDialogSet.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/PanelDescription.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using win32::DialogPilot;

// These ids recur in several dialogs with different roles. 1277 is the single check box in field
// selection but the first level's box in the password dialog, and 1392 is also used by the port
// dialog. An id means something only together with its dialog.
constexpr int kEdit = 2108;
constexpr int kSecondEdit = 2109;
constexpr int kCheck = 1277;
constexpr int kRadio1 = 6357;
constexpr int kRadio2 = 1392;
constexpr int kRadio3 = 1393;

// Builds a raw action record and lets the factory turn it into a primitive. The opcode goes into
// bytes 0 and 1, the parameter length into bytes 2 and 3, and the parameters follow the header. On
// a little-endian machine Load(79, {1, 0}) starts with 4F 00 02 00 and ends with 01 00. The buffer
// is gone on return, so the primitive must not keep a pointer into it.
std::unique_ptr<CPrimitiveData> Load(SHORT opcode, std::vector<BYTE> parameters) {
    std::vector<BYTE> bytes(ACTION_HEADER_SIZE);
    const WORD length = static_cast<WORD>(parameters.size());
    std::memcpy(bytes.data(), &opcode, 2);
    std::memcpy(bytes.data() + 2, &length, 2);
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    return std::unique_ptr<CPrimitiveData>(
        CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(bytes.data())));
}

// Counterpart of Load: writes the whole record and drops the header, so tests compare parameter
// bytes alone. An opcode change doesn't show here and has to be checked through GetOpcode.
std::vector<BYTE> Stored(const CPrimitiveData& primitive) {
    std::vector<BYTE> bytes(primitive.GetRecordSize());
    primitive.StoreAction(reinterpret_cast<sACTION*>(bytes.data()));
    return std::vector<BYTE>(bytes.begin() + ACTION_HEADER_SIZE, bytes.end());
}

// Stands in for the project that the commands query. Tests change its public fields between edits,
// and the next query sees the new values.
class FakeHost : public model::MacroCommandHost {
public:
    std::optional<int> PasswordCount() const override { return passwords; }
    bool HasReportDefinitions() const override { return hasReports; }
    // Counts slots, including empty ones, so it can exceed the number of reports that have a name.
    int ReportCount() const override { return static_cast<int>(reports.size()); }
    std::vector<std::optional<std::string>> ReportSlots() const override { return reports; }
    int PageCount() const override { return static_cast<int>(pageNames.size()); }
    std::string PageName(int number) const override {
        // Page numbers start at 1: number 1 reads element 0. The range check has to come before
        // the cast, since 0 or a negative number would otherwise become a huge index.
        return number >= 1 && number <= PageCount() ? pageNames[static_cast<std::size_t>(number - 1)] : "";
    }

    // An empty optional stands for a project without passwords; a value is the number of defined
    // levels.
    std::optional<int> passwords;
    bool hasReports = false;
    // A report's number is its slot index plus one, and a nullopt slot keeps the numbers of later
    // reports from moving.
    std::vector<std::optional<std::string>> reports;
    std::vector<std::string> pageNames;
};

// A character-addressed monochrome panel of 16 rows by 40 columns. The attribute test relies on
// these two limits when rectangles are fitted.
class TextPanel : public model::PanelDescription {
public:
    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 6; }
    int CharHeight() const override { return 8; }
    bool HasColour() const override { return false; }
    int ColourBits() const override { return 1; }
    bool IsPixelAddressed() const override { return false; }
    bool Has256ColourObjects() const override { return false; }
};

// The main window that receives the help requests.
class HelpWindow : public CWnd {
public:
    // Records the request instead of opening help, keeping the order of arrival so that repeated
    // requests can be counted.
    void WinHelp(DWORD_PTR data, UINT command) override { requests.emplace_back(data, command); }
    std::vector<std::pair<DWORD_PTR, UINT>> requests;
};

// Connects the real dialogs to the fake host and collects message boxes. Commands reach both
// dialogs and host through process-wide pointers, so each test leaves the host pointer cleared.
class MacroDialogs : public ::testing::Test {
protected:
    MacroDialogs() {
        macrodlg::InstallMacroParamDialogs();
        model::SetCurrentMacroCommandHost(&host);
    }
    ~MacroDialogs() override {
        // The body of the destructor runs before the members are destroyed, so the global pointer
        // is cleared while host still exists. The script queue is emptied too, because a command
        // that refuses to open its dialog can leave a script unused.
        model::SetCurrentMacroCommandHost(nullptr);
        win32::clearDialogScripts();
    }

    // Runs the command's dialog with the script; the command's answer.
    BOOL Edit(CPrimitiveData& primitive, std::function<void(DialogPilot&)> script) {
        // Must be queued before EditParameters, which doesn't return until the dialog has closed.
        win32::scriptNextDialog([script](DialogPilot& pilot) { script(pilot); }, IDCANCEL);
        return primitive.EditParameters(FALSE, nullptr);
    }
    static void Picture(DialogPilot& pilot, const std::string& name) {
        // Layout problems count as failures here too, so taking a picture also checks the dialog
        // in the state the script has brought it to.
        EXPECT_TRUE(win32::findLayoutProblems(pilot.dialog()).empty()) << name;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / (name + ".png")).string());
    }
    // Returns the texts in the order shown since the last sink.clear(). A test with several edits
    // has to clear the sink, or earlier boxes turn up in later comparisons.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : sink.shown()) texts.push_back(box.text);
        return texts;
    }

    FakeHost host;
    win32::MessageBoxSink sink;
};

TEST_F(MacroDialogs, NumberEntryShowsAndChecksEachCommandsRange) {
    // The members follow the order of the table rows: what is loaded, what the dialog shows, what
    // is typed, and then what must come of it. An empty error means that no box may appear.
    struct Case {
        SHORT opcode;
        std::vector<BYTE> parameters;
        std::string shown, prompt, typed;
        bool accepted;
        std::vector<BYTE> stored;  // the parameters after the edit
        std::string error;
    };
    const std::string stepError = "Invalid value entered. -128 to 127 are valid.";
    const std::string pageError = "Invalid Value Entered . 1 to 32767 are valid.";
    // The rows test both sides of each limit. Opcode 149 holds a signed byte, so 0xFD shows as -3
    // (253 - 256) and -128 is stored as 0x80. Opcode 79 holds a little-endian word, so 32767
    // becomes FF 7F. Text that isn't a number counts as 0: "x" is accepted for 99, whose range
    // begins at 0, but "page" is refused for 79, whose range begins at 1.
    const std::vector<Case> cases = {
        {149, {0xFD}, "-3", "Insert Step for Scrolling (-128 to 127)", "127", true, {127}, ""},
        {149, {0xFD}, "-3", "Insert Step for Scrolling (-128 to 127)", "-128", true, {0x80}, ""},
        {149, {1}, "1", "Insert Step for Scrolling (-128 to 127)", "128", false, {1}, stepError},
        {149, {1}, "1", "Insert Step for Scrolling (-128 to 127)", "-129", false, {1}, stepError},
        {99, {1}, "1", "Enter number (0-100) of 1/10 sec", "100", true, {100}, ""},
        {99, {1}, "1", "Enter number (0-100) of 1/10 sec", "101", false, {1}, "Invalid value entered. 0 to 100 are valid."},
        {99, {7}, "7", "Enter number (0-100) of 1/10 sec", "x", true, {0}, ""},
        {86, {2}, "2", "Enter topmost row", "255", true, {255}, ""},
        {86, {2}, "2", "Enter topmost row", "256", false, {2}, "Invalid value entered. 0 to 255 are valid."},
        {86, {2}, "2", "Enter topmost row", "-1", false, {2}, "Invalid value entered. 0 to 255 are valid."},
        {79, {1, 0}, "1", "Enter page to go to", "32767", true, {0xFF, 0x7F}, ""},
        {79, {1, 0}, "1", "Enter page to go to", "0", false, {1, 0}, pageError},
        {79, {1, 0}, "1", "Enter page to go to", "32768", false, {1, 0}, pageError},
        {79, {1, 0}, "1", "Enter page to go to", "page", false, {1, 0}, pageError},
    };
    for (const Case& c : cases) {
        // Boxes from the previous row would otherwise be counted against this one.
        sink.clear();
        auto primitive = Load(c.opcode, c.parameters);
        std::string shown, prompt, caption;
        bool endedOnOk = false;
        const BOOL answer = Edit(*primitive, [&](DialogPilot& pilot) {
            shown = pilot.text(kEdit);
            prompt = pilot.text(6349);
            caption = pilot.caption();
            pilot.setText(kEdit, c.typed);
            pilot.press(IDOK);
            // Read right after OK, because a refused value leaves the dialog open. It then has to
            // be cancelled so that Edit can return, and the answer becomes FALSE.
            endedOnOk = pilot.ended();
            if (!endedOnOk) pilot.press(IDCANCEL);
        });
        const std::string label = std::to_string(c.opcode) + " typed " + c.typed;
        EXPECT_EQ(shown, c.shown) << label;
        EXPECT_EQ(prompt, c.prompt) << label;
        EXPECT_EQ(caption, c.opcode == 149 ? "Scroll Recipe Menu" : "Macro Parameter Value") << label;
        EXPECT_EQ(answer != FALSE, c.accepted) << label;
        EXPECT_EQ(endedOnOk, c.accepted) << label;
        // A refused value must leave the loaded parameters untouched, which is why the refusing
        // rows repeat them as the stored bytes.
        EXPECT_EQ(Stored(*primitive), c.stored) << label;
        EXPECT_EQ(Boxes(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << label;
        if (!c.error.empty()) {
            // The mask keeps only the icon bits of the box type, so its buttons don't affect the
            // comparison.
            EXPECT_EQ(sink.shown().front().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        }
    }
    auto wait = Load(99, {1});
    Edit(*wait, [](DialogPilot& pilot) {
        Picture(pilot, "macro-580-number-entry");
        pilot.press(IDCANCEL);
    });
}

TEST_F(MacroDialogs, FieldSelectionSwitchesBetweenTheOpcodePairs) {
    // Calls the dialog set directly instead of going through a command, so the opcode is a plain
    // variable that the dialog rewrites.
    macrodlg::MacroParamDialogSet dialogs;
    struct Case {
        int opcode;
        bool shownChecked;
        bool check;
        int result;
    };
    // The check box picks one of two opcodes. Checking it turns 108 into 153 and 107 into 154, and
    // clearing it turns 151 into 20. The last two rows leave the box as shown and must get their
    // own opcode back.
    for (const Case& c : {Case{108, false, true, 153}, Case{107, false, true, 154}, Case{151, true, false, 20},
                          Case{87, false, false, 87}, Case{152, true, true, 152}}) {
        bool shown = false;
        win32::scriptNextDialog([&](DialogPilot& pilot) {
            shown = pilot.isChecked(kCheck);
            if (c.opcode == 108) Picture(pilot, "macro-591-field-select");
            pilot.check(kCheck, c.check);
            pilot.press(IDOK);
        });
        int opcode = c.opcode;
        EXPECT_TRUE(dialogs.EditFieldSelect(nullptr, opcode));
        EXPECT_EQ(shown, c.shownChecked) << c.opcode;
        EXPECT_EQ(opcode, c.result) << c.opcode;
    }
}

TEST_F(MacroDialogs, EnableDisableFollowsTheCommand) {
    // Opcode 133 is the disabling half of its pair, so the second radio button starts out checked.
    // Choosing the first one changes the opcode to 132, and the description changes with it.
    auto passthrough = Load(133, {});
    bool disableShown = false;
    std::string caption;
    EXPECT_TRUE(Edit(*passthrough, [&](DialogPilot& pilot) {
        disableShown = pilot.isChecked(kRadio2) && !pilot.isChecked(kRadio1);
        caption = pilot.caption();
        Picture(pilot, "macro-584-enable-disable");
        pilot.check(kRadio1, true);
        pilot.press(IDOK);
    }));
    EXPECT_TRUE(disableShown);
    EXPECT_EQ(caption, "Panel Pass-through mode");
    EXPECT_EQ(passthrough->GetOpcode(), 132);
    EXPECT_EQ(passthrough->GetDescription(), "Enable pass-through");

    macrodlg::MacroParamDialogSet dialogs;
    win32::scriptNextDialog([&](DialogPilot& pilot) {
        caption = pilot.caption();
        EXPECT_TRUE(pilot.isChecked(kRadio1));
        pilot.check(kRadio2, true);
        pilot.press(IDOK);
    });
    // This pair is numbered the other way round: enabling is 138 and disabling 137, whereas
    // pass-through enables with 132 and disables with 133. The direction can't be worked out from
    // which opcode is lower.
    SHORT popup = 138;
    EXPECT_TRUE(dialogs.EditEnableDisable(nullptr, popup));
    EXPECT_EQ(caption, "Data Entry Popup");
    EXPECT_EQ(popup, 137);
}

TEST_F(MacroDialogs, PasswordsOfferOnlyTheDefinedLevels) {
    // Three defined levels leave boxes 1 to 3 enabled and the other five disabled.
    host.passwords = 3;
    // Listed in level order. The first id isn't next to the others, so a loop over a range of ids
    // would miss level 1.
    const int boxes[8] = {1277, 6350, 6351, 6352, 6353, 6354, 6355, 6356};
    struct Case {
        SHORT opcode;
        BYTE loaded;
        std::string checked;  // boxes 1 to 8 as shown
        BYTE confirmed;
    };
    // The first parameter byte is a mask with level 1 in bit 0. 0x05 checks levels 1 and 3. 0x81
    // names levels 1 and 8, but level 8 isn't defined here, so its box stays clear and OK stores
    // 0x01.
    for (const Case& c : {Case{111, 0x05, "10100000", 0x05}, Case{111, 0x81, "10000000", 0x01},
                          Case{173, 0x04, "00100000", 0x04}}) {
        auto primitive = Load(c.opcode, {c.loaded, 13, 0});
        std::string checked, enabled, caption;
        EXPECT_TRUE(Edit(*primitive, [&](DialogPilot& pilot) {
            for (int id : boxes) {
                checked += pilot.isChecked(id) ? '1' : '0';
                enabled += pilot.isEnabled(id) ? '1' : '0';
            }
            caption = pilot.caption();
            if (c.loaded == 0x05) Picture(pilot, "macro-581-passwords");
            pilot.press(IDOK);
        }));
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(enabled, "11100000");
        EXPECT_EQ(caption, c.opcode == 111 ? "Password protect macro execution" : "Enter Password If needed");
        EXPECT_EQ(Stored(*primitive).front(), c.confirmed);
    }

    // 0x02 is level 2 alone, whose box is 6350. Clearing it leaves no level, so OK is refused, the
    // dialog stays open and the stored mask remains 0x02.
    auto protect = Load(111, {0x02, 0, 0});
    EXPECT_FALSE(Edit(*protect, [](DialogPilot& pilot) {
        pilot.check(6350, false);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "no password checked";
        pilot.press(IDCANCEL);
    }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Check atleast one Password."});
    EXPECT_EQ(Stored(*protect).front(), 0x02);

    sink.clear();
    // Without passwords the command shows a message and answers FALSE, even though the script
    // would press OK.
    host.passwords.reset();
    EXPECT_FALSE(Edit(*protect, [](DialogPilot& pilot) { pilot.press(IDOK); }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"This project contains no passwords."});
}

TEST_F(MacroDialogs, PrintTogglesChooseTheirList) {
    // Opcode 54 belongs to the second radio button, and choosing the third changes it to 61.
    auto alarms = Load(54, {});
    bool alarmShown = false;
    EXPECT_TRUE(Edit(*alarms, [&](DialogPilot& pilot) {
        alarmShown = pilot.isChecked(kRadio2);
        Picture(pilot, "macro-582-print-toggle");
        pilot.check(kRadio3, true);
        pilot.press(IDOK);
    }));
    EXPECT_TRUE(alarmShown);
    EXPECT_EQ(alarms->GetOpcode(), 61);

    // Opcode 8 matches none of the three buttons. Confirming without a choice has to keep it, not
    // fall back to one of the lists.
    auto eight = Load(8, {});
    bool noneShown = false;
    EXPECT_TRUE(Edit(*eight, [&](DialogPilot& pilot) {
        noneShown = !pilot.isChecked(kRadio1) && !pilot.isChecked(kRadio2) && !pilot.isChecked(kRadio3);
        pilot.press(IDOK);
    }));
    EXPECT_TRUE(noneShown);
    EXPECT_EQ(eight->GetOpcode(), 8);
}

TEST_F(MacroDialogs, ReportListKeepsEachReportsNumber) {
    host.hasReports = true;
    // Slot 2 is empty, so the list shows two entries for reports 1 and 3. Report 3 is therefore at
    // index 1, and index plus one would give the wrong number.
    host.reports = {std::string("Day"), std::nullopt, std::string("Week")};
    auto report = Load(109, {3, 0});
    std::vector<std::string> items;
    int selected = -2;
    EXPECT_TRUE(Edit(*report, [&](DialogPilot& pilot) {
        items = pilot.items(6358);
        selected = pilot.selection(6358);
        Picture(pilot, "macro-583-print-report");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(items, (std::vector<std::string>{"Day", "Week"}));
    EXPECT_EQ(selected, 1) << "report 3 behind an empty slot";
    EXPECT_EQ(Stored(*report), (std::vector<BYTE>{3, 0}));

    EXPECT_TRUE(Edit(*report, [](DialogPilot& pilot) {
        // Entry 0 is "Day" in slot 1, so the stored word becomes 1.
        pilot.choose(6358, 0);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Stored(*report), (std::vector<BYTE>{1, 0}));

    host.reports = {std::string("Day"), std::string("Shift"), std::string("Week")};
    // The command is loaded while report 2 exists, and then the host shrinks to one report. The
    // dialog finds nothing to select, and OK must not overwrite the number with that missing
    // selection.
    auto missing = Load(109, {2, 0});
    host.reports = {std::string("Day")};
    EXPECT_TRUE(Edit(*missing, [](DialogPilot& pilot) { pilot.press(IDOK); }));
    EXPECT_EQ(Stored(*missing), (std::vector<BYTE>{2, 0})) << "no selection keeps the number";

    // There is a slot but no defined report in it, so the command explains itself with a box and
    // answers FALSE.
    host.reports = {std::nullopt};
    EXPECT_FALSE(Edit(*report, [](DialogPilot& pilot) { pilot.press(IDOK); }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"There are no reports defined!"});
    sink.clear();
    // With no report definitions at all, the command answers FALSE without a box. The sink was
    // cleared first so that the previous message can't hide this difference.
    host.hasReports = false;
    EXPECT_FALSE(Edit(*report, [](DialogPilot& pilot) { pilot.press(IDOK); }));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MacroDialogs, LedStateAndNumber) {
    // The opcode carries the LED state and the parameter byte its number. Choosing 6361 changes 92
    // to 94, while the number is edited separately.
    auto led = Load(92, {1});
    EXPECT_TRUE(Edit(*led, [](DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(6359));
        EXPECT_EQ(pilot.text(6363), "1");
        Picture(pilot, "macro-585-led");
        pilot.check(6361, true);
        pilot.setText(6363, "4");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(led->GetOpcode(), 94);
    EXPECT_EQ(led->GetDescription(), "Blink LED 4");

    EXPECT_TRUE(Edit(*led, [](DialogPilot& pilot) {
        // The number is stored in one byte without a range check: 300 - 256 = 44.
        pilot.setText(6363, "300");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Stored(*led), (std::vector<BYTE>{44})) << "the low 8 bits";
}

TEST_F(MacroDialogs, PortAssignmentShowsTheModuleOnlyForAssigningActions) {
    // The second byte is the action and the third the module. Action 3 assigns no module, so 6369
    // and 6370 are hidden until action 1 is chosen.
    auto port = Load(158, {0, 3, 2});
    EXPECT_TRUE(Edit(*port, [](DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(6367));
        EXPECT_FALSE(pilot.isVisible(6369));
        EXPECT_FALSE(pilot.isVisible(6370));
        pilot.choose(6368, 1);
        EXPECT_TRUE(pilot.isVisible(6369));
        Picture(pilot, "macro-589-port-assignment");
        pilot.check(1392, true);
        pilot.choose(6369, 5);
        pilot.press(IDOK);
    }));
    // The bytes come from the radio button, the action index 1 and the module index 5, in that
    // order.
    EXPECT_EQ(Stored(*port), (std::vector<BYTE>{1, 1, 5}));
    EXPECT_EQ(port->GetDescription(), "Port assigment");

    // Action 7 has no entry in the list, so the selection is -1. OK stores that as a byte, which
    // gives 255, and the module byte 2 is kept.
    auto unknown = Load(158, {0, 7, 2});
    EXPECT_TRUE(Edit(*unknown, [](DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(6368), -1);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Stored(*unknown), (std::vector<BYTE>{0, 255, 2}));
}

TEST_F(MacroDialogs, RecipeControlAndRecipeMenu) {
    // The parameters are two little-endian words, one for each edit field, while the radio buttons
    // choose the opcode. The second button changes 105 to 106.
    auto control = Load(105, {1, 0, 0, 0});
    EXPECT_TRUE(Edit(*control, [&](DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(6364));
        Picture(pilot, "macro-586-recipe-control");
        // The refusal keeps the dialog open, so the same script goes on to enter valid values.
        // Only this one attempt may leave a message box.
        pilot.setText(kEdit, "70000");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "beyond 65535";
        pilot.setText(kEdit, "4");
        pilot.setText(kSecondEdit, "2");
        pilot.check(kRadio2, true);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Please enter an integer between 0 and 65535."});
    EXPECT_EQ(control->GetOpcode(), 106);
    EXPECT_EQ(Stored(*control), (std::vector<BYTE>{4, 0, 2, 0}));

    host.pageNames = {"Main", "Menu", "Three", "Four", "Recipes"};
    // Both words are page numbers counted from 1, while list selections count from 0: pages 2 and
    // 5 show as 1 and 4. Choosing index 2 stores page 3.
    auto menu = Load(148, {2, 0, 5, 0});
    EXPECT_TRUE(Edit(*menu, [&](DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(6365), host.pageNames);
        EXPECT_EQ(pilot.selection(6365), 1);
        EXPECT_EQ(pilot.selection(6366), 4);
        Picture(pilot, "macro-587-recipe-menu");
        pilot.choose(6366, 2);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Stored(*menu), (std::vector<BYTE>{2, 0, 3, 0}));
}

TEST_F(MacroDialogs, AttributeRectanglesAreCheckedAndFitted) {
    TextPanel panel;
    model::SetCurrentPanelDescription(&panel);
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    // The display record is process-wide, so its flags are saved here and put back at the end of
    // the test.
    const WORD savedFlags = display.displayFlags;
    // Highlight and reverse are supported but blink isn't, which gives the dialog both enabled and
    // disabled attribute boxes.
    display.displayFlags = DISPLAY_FLAG_HIGHLIGHT | DISPLAY_FLAG_REVERSE;

    // The bytes are row, column, width, height and attribute bits. Row 20 lies below the 16 rows
    // of the panel, and ten columns starting at column 38 run past column 40, so both have to be
    // fitted. Bit 0x04 is blink.
    auto attribute = Load(90, {20, 38, 10, 1, 0x04});
    EXPECT_TRUE(Edit(*attribute, [&](DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(6375)) << "blink stays set";
        EXPECT_FALSE(pilot.isEnabled(6375)) << "the panel has no blink";
        EXPECT_TRUE(pilot.isEnabled(6374));
        Picture(pilot, "macro-590-attribute");
        // Width and height are both zero, and a single OK reports each of them, so two identical
        // boxes are expected.
        pilot.setText(6371, "0");
        pilot.setText(6372, "0");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        pilot.setText(6371, "10");
        pilot.setText(6372, "1");
        pilot.check(kCheck, true);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Size cannot be zero", "Size cannot be zero"}));
    // Row 20 falls back to 1. Columns count from 1, so from column 38 only 40 - 38 + 1 = 3 fit and
    // the width drops from 10 to 3. The newly checked box adds 0x01, and the disabled blink box
    // keeps its 0x04, which makes 0x05.
    EXPECT_EQ(Stored(*attribute), (std::vector<BYTE>{1, 38, 3, 1, 0x05}));

    sink.clear();
    EXPECT_FALSE(Edit(*attribute, [](DialogPilot& pilot) {
        pilot.setText(kEdit, "256");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Please enter an integer between 0 and 255."});
    EXPECT_EQ(Stored(*attribute), (std::vector<BYTE>{1, 38, 3, 1, 0x05}));

    // The panel is a local object, so the global pointer to it must be cleared before the test
    // returns. The EXPECT checks above don't stop the test on failure, so this cleanup is still
    // reached.
    display.displayFlags = savedFlags;
    model::SetCurrentPanelDescription(nullptr);
}

TEST_F(MacroDialogs, HelpOpensTheTopicOfTheMacroEditor) {
    CWinApp app("MacroDialogsTest");
    HelpWindow main;
    app.m_pMainWnd = &main;
    auto wait = Load(99, {1});
    // Three ways of asking for help are tried: the Help command, WM_COMMANDHELP, which must be
    // answered with 1, and the F1 key. Each has to produce the same request at the main window.
    Edit(*wait, [](DialogPilot& pilot) {
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_HELP, 0);
        EXPECT_EQ(::SendMessage(pilot.dialog(), WM_COMMANDHELP, 0, 0), 1);
        ::PostMessage(pilot.control(kEdit), WM_KEYDOWN, VK_F1, 0);
        // F1 is posted, not sent, so it goes through the message loop as a real key press would.
        // Settling lets the loop handle it before Cancel closes the dialog.
        DialogPilot::settle();
        pilot.press(IDCANCEL);
    });
    // main is declared after app and so is destroyed first. Clearing the pointer keeps app from
    // holding a dead window.
    app.m_pMainWnd = nullptr;
    const std::pair<DWORD_PTR, UINT> topic{98813, 15};
    EXPECT_EQ(main.requests, (std::vector<std::pair<DWORD_PTR, UINT>>{topic, topic, topic}));
}

TEST_F(MacroDialogs, WithoutDialogsEveryEditCountsAsCancelled) {
    // Removes the dialog set for the whole process, so it is installed again at the end. Without
    // it, EditParameters has to answer FALSE and leave the parameter 9 as loaded.
    model::SetCurrentMacroParamDialogs(nullptr);
    auto wait = Load(99, {9});
    EXPECT_FALSE(wait->EditParameters(TRUE, nullptr));
    EXPECT_EQ(Stored(*wait), (std::vector<BYTE>{9}));
    macrodlg::InstallMacroParamDialogs();
}

}  // namespace

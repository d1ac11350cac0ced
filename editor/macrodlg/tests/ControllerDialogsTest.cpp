// The parameter dialogs of the controller commands and of the field
// commands, driven headlessly through the commands that open them, with a
// real controller plug-in for the value conversions and a scripted field
// dialog for the address.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "macrodlg/ControllerMacroDialogSet.h"
#include "macrodlg/MacroParamDialogSet.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldDefaults.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/ControllerCommandHost.h"
#include "modelservices/FieldHost.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using win32::DialogPilot;

// Control ids repeat between dialogs. 2108 is the step size, the controller command text, the
// relay's source address and the field number; 2109 is the step limit and the relay's target
// address.
constexpr int kEdit = 2108;
constexpr int kLimit = 2109;
constexpr int kStepUp = 6376;
constexpr int kStepDown = 1392;
constexpr int kVariableStep = 6377;
constexpr int kStopAtLimit = 6378;
constexpr int kWriteValue = 6400;
constexpr int kSourceButton = 1270;
constexpr int kTargetButton = 1271;
constexpr unsigned short kS5PluginCode = 14;
constexpr WORD kFlagArea = 4;
constexpr BYTE kWordFormat = 3;

// A command as the editor makes it, with its defaults set. The id must be one the factory knows,
// because the result is used at once.
std::unique_ptr<CPrimitiveData> Create(DWORD commandId) {
    CPrimitiveData* made = CPrimitiveFactory::CreateByCommandId(commandId);
    made->SetDefaults();
    return std::unique_ptr<CPrimitiveData>(made);
}

// The parameter bytes as they would be saved. The header is cut off, so offsets in the tests count
// from the first byte behind it.
std::vector<BYTE> Stored(const CPrimitiveData& primitive) {
    std::vector<BYTE> bytes(primitive.GetRecordSize());
    primitive.StoreAction(reinterpret_cast<sACTION*>(bytes.data()));
    return std::vector<BYTE>(bytes.begin() + ACTION_HEADER_SIZE, bytes.end());
}

template <typename T>
T At(const std::vector<BYTE>& bytes, std::size_t at) {
    // Copied with memcpy because offsets such as 111 are not aligned for a DWORD. The caller must
    // keep at + sizeof(T) within the bytes.
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// An unsigned word of the flag area of the 3964R plug-in.
void SetFlagWord(tagFIELDREC& record, WORD offset) {
    record.address.reference.area = kFlagArea;
    record.address.reference.offset = offset;
    record.address.reference.format = kWordFormat;
    record.address.record.protocolCode = 0x1000;
    // Without the sign flag the word runs from 0 to 65535, the limits that the step test expects.
    // The complement is computed as int, hence the cast back to BYTE.
    record.display.flags &= static_cast<BYTE>(~kDispSigned);
}

// The field dialog chooses a flag word; values go through the plug-in.
class PluginHost : public model::ControllerCommandHost {
public:
    bool RunFieldAddressDialog(tagFIELDREC& record, _tagDEFIELD&, HWND) override {
        if (!confirm) return false;
        SetFlagWord(record, nextOffset);
        // Uses the offset as tag number too, so that TagNames shows offset 12 as "Flag12" and a
        // test can read the chosen address from the dialog.
        record.address.record.tagListIndex = nextOffset;
        return true;
    }
    std::unique_ptr<model::CommandDriver> LoadDriverForField(const tagFIELDREC&) override {
        MECPlcDriver driver;
        driver.LoadDriverByDllCode(kS5PluginCode);
        // Without a usable plug-in the command gets no driver, reported as null.
        if (!driver.IsValid()) return nullptr;
        return std::make_unique<macrodlg::ManagedCommandDriver>(driver);
    }
    model::DriverCapability FirstProtocolCapability() override { return {1, 0, 0, 0, 0}; }

    bool confirm = true;
    WORD nextOffset = 20;
};

// Addresses show as the names of their tags.
class TagNames : public model::FieldHost {
public:
    // Switches the address texts to tag names, which makes them predictable without formatting a
    // controller address.
    bool TagsInUse() const override { return true; }
    std::string TagName(int number) const override { return "Flag" + std::to_string(number); }
};

class ControllerDialogs : public ::testing::Test {
protected:
    // The hosts and the default field record are state shared by the whole process. The record is
    // invalidated as well, so that an address chosen in an earlier test does not become the
    // starting point of this one.
    ControllerDialogs() {
        macrodlg::InstallMacroParamDialogs();
        model::SetCurrentControllerCommandHost(&host);
        model::SetCurrentFieldHost(&tags);
        model::InvalidateDefaultFieldRecord();
    }
    ~ControllerDialogs() override {
        // Both hosts are members of the fixture, so the model's pointers must be reset before they
        // are destroyed.
        model::SetCurrentFieldHost(nullptr);
        model::SetCurrentControllerCommandHost(nullptr);
        model::InvalidateDefaultFieldRecord();
        win32::clearDialogScripts();
    }

    // Registers the script first and then opens the dialog, because EditParameters does not return
    // until the modal dialog has closed. Scripts may therefore capture the test's locals by
    // reference. The result tells whether the edit was confirmed.
    BOOL Edit(CPrimitiveData& primitive, BOOL isNew, std::function<void(DialogPilot&)> script) {
        win32::scriptNextDialog([script](DialogPilot& pilot) { script(pilot); }, IDCANCEL);
        return primitive.EditParameters(isNew, nullptr);
    }
    // Must be called from within a script, while the dialog's window exists. The layout check is
    // the test; the picture is written for people to look at.
    static void Picture(DialogPilot& pilot, const std::string& name) {
        EXPECT_TRUE(win32::findLayoutProblems(pilot.dialog()).empty()) << name;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / (name + ".png")).string());
    }

    PluginHost host;
    TagNames tags;
};

TEST_F(ControllerDialogs, StepShowsTheFormatsLimitsAndStoresTheChoices) {
    auto step = Create(32886);
    // Collected while the dialog is open and compared after it has closed.
    struct Shown {
        std::string up, down, step;
        bool upChecked = false, limitEnabled = false, variableEnabled = false;
    } shown;
    ASSERT_TRUE(Edit(*step, TRUE, [&](DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Step");
        shown.upChecked = pilot.isChecked(kStepUp);
        shown.up = pilot.text(kLimit);
        shown.step = pilot.text(kEdit);
        shown.limitEnabled = pilot.isEnabled(kLimit);
        shown.variableEnabled = pilot.isEnabled(kVariableStep);
        Picture(pilot, "macro-592-step");
        // Changing the direction replaces the limit text with that direction's extreme: 65535 for
        // up, 0 for down.
        pilot.check(kStepDown, true);
        shown.down = pilot.text(kLimit);
        pilot.setText(kEdit, "3");
        pilot.press(IDOK);
    }));
    EXPECT_TRUE(shown.upChecked);
    EXPECT_EQ(shown.up, "65535");
    EXPECT_EQ(shown.down, "0");
    EXPECT_EQ(shown.step, "0");
    EXPECT_TRUE(shown.limitEnabled);
    EXPECT_FALSE(shown.variableEnabled);  // event type 0
    const std::vector<BYTE> stored = Stored(*step);
    // The direction is kept in the opcode: 123 steps down, 122 steps up.
    EXPECT_EQ(step->GetOpcode(), 123);
    // Three DWORDs follow one another in the record: the step size at 111, the options at 115 and
    // the limit at 119. Options 1 means the limit box is checked.
    EXPECT_EQ(At<DWORD>(stored, 111), 3u);
    EXPECT_EQ(At<DWORD>(stored, 115), 1u);
    EXPECT_EQ(At<DWORD>(stored, 119), 0u);

    // An existing command first shows its stored limit; "Step Up" then the maximum.
    std::string first, afterUp;
    ASSERT_TRUE(Edit(*step, FALSE, [&](DialogPilot& pilot) {
        first = pilot.text(kLimit);
        pilot.check(kStepUp, true);
        afterUp = pilot.text(kLimit);
        pilot.setText(kLimit, "900");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(first, "0");
    EXPECT_EQ(afterUp, "65535");
    EXPECT_EQ(step->GetOpcode(), 122);
    EXPECT_EQ(At<DWORD>(Stored(*step), 119), 900u);

    // Without "Do not step over Min/Max": options 0 and no limit.
    bool limitAfterUncheck = true;
    ASSERT_TRUE(Edit(*step, FALSE, [&](DialogPilot& pilot) {
        pilot.check(kStopAtLimit, false);
        limitAfterUncheck = pilot.isEnabled(kLimit);
        // Text put into the disabled limit box must not reach the record, so the limit is stored
        // as 0 and not 77.
        pilot.setText(kLimit, "77");
        pilot.press(IDOK);
    }));
    EXPECT_FALSE(limitAfterUncheck);
    EXPECT_EQ(At<DWORD>(Stored(*step), 115), 0u);
    EXPECT_EQ(At<DWORD>(Stored(*step), 119), 0u);
}

TEST_F(ControllerDialogs, VariableStepSizeOnlyInFastAutorepeatMacros) {
    struct Case {
        int eventType;
        DWORD options;
    };
    // The options add up: 1 for stopping at the limit and 2 for the variable step size. Event type
    // 5 allows both, 1 + 2 = 3. With type 2 the box is disabled, and checking it in the script
    // leaves the options at 1.
    for (const Case& c : {Case{5, 3}, Case{2, 1}}) {
        auto step = Create(32886);
        // Set before the dialog opens, as the state of the variable step box depends on it. The
        // reference cast throws if the factory made another class.
        dynamic_cast<CPrimitiveStep&>(*step).SetEventType(c.eventType);
        bool enabled = false;
        ASSERT_TRUE(Edit(*step, TRUE, [&](DialogPilot& pilot) {
            enabled = pilot.isEnabled(kVariableStep);
            pilot.check(kVariableStep, true);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(enabled, c.eventType == 5);
        EXPECT_EQ(At<DWORD>(Stored(*step), 115), c.options) << c.eventType;
    }
    // Unchecking the limit box takes the variable step size with it.
    auto step = Create(32886);
    dynamic_cast<CPrimitiveStep&>(*step).SetEventType(5);
    bool variableAfter = true;
    ASSERT_TRUE(Edit(*step, TRUE, [&](DialogPilot& pilot) {
        pilot.check(kStopAtLimit, false);
        variableAfter = pilot.isEnabled(kVariableStep);
        pilot.press(IDOK);
    }));
    EXPECT_FALSE(variableAfter);
}

TEST_F(ControllerDialogs, DirectionsOfEachStepKind) {
    struct Case {
        DWORD command;
        SHORT down;
        std::string description;
    };
    // Each command has its own opcode for stepping down, and the description follows the chosen
    // opcode. Two of the three share the same wording, so the opcode is what tells them apart.
    for (const Case& c : {Case{32964, 143, "Control Variable Step down"}, Case{32886, 123, "Step down"},
                          Case{32927, 125, "Step down"}}) {
        auto command = Create(c.command);
        ASSERT_TRUE(Edit(*command, TRUE, [](DialogPilot& pilot) {
            pilot.check(kStepDown, true);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(command->GetOpcode(), c.down) << c.command;
        EXPECT_EQ(command->GetDescription(), c.description);
    }
}

TEST_F(ControllerDialogs, DataEntryStepHasNoLimitAndReadsDecimals) {
    auto entry = Create(32927);
    bool limitVisible = true;
    std::string shownStep;
    ASSERT_TRUE(Edit(*entry, TRUE, [&](DialogPilot& pilot) {
        limitVisible = pilot.isVisible(kLimit);
        shownStep = pilot.text(kEdit);
        pilot.setText(kEdit, "25");
        pilot.press(IDOK);
    }));
    EXPECT_FALSE(limitVisible);
    EXPECT_EQ(shownStep, "1");
    // The whole record is eight bytes, two little-endian DWORDs with the step size 25 first. There
    // is no field address in front of them, unlike the controller step with its values from offset
    // 111.
    EXPECT_EQ(Stored(*entry), (std::vector<BYTE>{25, 0, 0, 0, 1, 0, 0, 0}));

    ASSERT_TRUE(Edit(*entry, FALSE, [](DialogPilot& pilot) {
        // Text that is not a number is accepted and stored as step size 0; the dialog still closes
        // with OK.
        pilot.setText(kEdit, "fast");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(Stored(*entry), (std::vector<BYTE>{0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(ControllerDialogs, WriteValueGoesThroughThePluginsConversion) {
    // The last written value is static and is offered to a new command. Resetting it keeps the
    // expected "0" independent of the tests that ran before.
    CPrimitiveWriteToController::SetLastWrittenValue(0);
    auto write = Create(32877);
    std::string shown;
    ASSERT_TRUE(Edit(*write, TRUE, [&](DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Macro Parameter Value");
        shown = pilot.text(kWriteValue);
        Picture(pilot, "macro-630-write-value");
        pilot.setText(kWriteValue, "4711");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(shown, "0");
    // The value lies at offset 111, right behind the field address, and OK also makes it the next
    // command's suggestion.
    EXPECT_EQ(At<DWORD>(Stored(*write), 111), 4711u);
    EXPECT_EQ(CPrimitiveWriteToController::GetLastWrittenValue(), 4711u);

    // Cancel in the value dialog leaves the record byte for byte, though
    // the field dialog chose another address.
    host.nextOffset = 40;
    // Taken after the first edit, so it holds offset 20 and the value 4711. The cancelled edit
    // passes through the field dialog with offset 40 first, and neither change may remain.
    const std::vector<BYTE> before = Stored(*write);
    EXPECT_FALSE(Edit(*write, FALSE, [](DialogPilot& pilot) {
        pilot.setText(kWriteValue, "1");
        pilot.press(IDCANCEL);
    }));
    EXPECT_EQ(Stored(*write), before);
}

TEST_F(ControllerDialogs, ControllerCommandDialogTakesAtMostSixtyCharacters) {
    auto send = Create(33100);
    std::string caption;
    ASSERT_TRUE(Edit(*send, TRUE, [&](DialogPilot& pilot) {
        caption = pilot.caption();
        Picture(pilot, "macro-596-controller-command");
        // The length limit of a Windows edit control applies to typed characters and not to text
        // set by a program, so the 70 characters are typed; 60 of them arrive.
        pilot.type(kEdit, std::string(70, 'x'));
        pilot.press(IDOK);
    }));
    EXPECT_EQ(caption, "Controller Command");
    EXPECT_EQ(dynamic_cast<CPrimitiveSendCommand&>(*send).GetCommandText(), std::string(60, 'x'));

    ASSERT_TRUE(Edit(*send, FALSE, [](DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kEdit), std::string(60, 'x'));
        // The text is A\13 once C++ has read the literal. The description shows the backslash
        // sequence as entered, not the character it might stand for.
        pilot.setText(kEdit, "A\\13");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(send->GetDescription(), "Command \"A\\13\" to Controller");
}

TEST_F(ControllerDialogs, GenericToggleRelayChoosesEachAddressBehindItsButton) {
    auto relay = Create(33297);
    auto& kind = dynamic_cast<CPrimitiveGenericToggleRelay&>(*relay);
    std::string source, target;
    ASSERT_TRUE(Edit(*relay, TRUE, [&](DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Generic Toggle Relay");
        // The scripted field dialog reads nextOffset when the button is pressed, so it must be set
        // before each press. Different offsets show that the two buttons do not write the same
        // address.
        host.nextOffset = 12;
        pilot.press(kSourceButton);
        host.nextOffset = 14;
        pilot.press(kTargetButton);
        source = pilot.text(kEdit);
        target = pilot.text(2109);
        Picture(pilot, "macro-644-generic-toggle-relay");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(source, "Flag12");
    EXPECT_EQ(target, "Flag14");
    EXPECT_EQ(+(kind.GetSource().address.reference.offset), 12);
    EXPECT_EQ(+(kind.GetTarget().address.reference.offset), 14);
    // The inner OK already made the target the default field record.
    EXPECT_EQ(+(model::PeekDefaultFieldRecord().address.reference.offset), 14);

    // Choosing a source changes the dialog's own copy. Cancel drops it, so the command keeps
    // offset 12 although 30 was confirmed in the field dialog.
    host.nextOffset = 30;
    EXPECT_FALSE(Edit(*relay, FALSE, [](DialogPilot& pilot) {
        pilot.press(kSourceButton);
        pilot.press(IDCANCEL);
    }));
    EXPECT_EQ(+(kind.GetSource().address.reference.offset), 12);
}

TEST_F(ControllerDialogs, FieldMovementAndPopupKeepTheirChoiceInTheOpcode) {
    auto next = Create(32923);
    ASSERT_TRUE(Edit(*next, TRUE, [](DialogPilot& pilot) {
        pilot.check(1277, true);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(next->GetOpcode(), 151);
    EXPECT_EQ(next->GetDescription(), "Go to next field");
    // A round trip through the saved form: the buffer covers the header too, since the factory
    // needs the opcode to choose the class. Opcode 151 must lead back to CPrimitiveNextField, or
    // the user's choice would be lost on loading.
    std::vector<BYTE> record(next->GetRecordSize());
    next->StoreAction(reinterpret_cast<sACTION*>(record.data()));
    std::unique_ptr<CPrimitiveData> loaded(
        CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data())));
    EXPECT_EQ(loaded->GetOpcode(), 151);
    EXPECT_STREQ(loaded->GetRuntimeClass()->m_lpszClassName, "CPrimitiveNextField");

    auto popup = Create(32889);
    ASSERT_TRUE(Edit(*popup, TRUE, [](DialogPilot& pilot) {
        pilot.check(6357, true);
        pilot.press(IDOK);
    }));
    // The choice is stored as the opcode itself, and the description is derived from it.
    EXPECT_EQ(popup->GetOpcode(), 138);
    EXPECT_EQ(popup->GetDescription(), "Enable Data Entry Popup");

    auto select = Create(32876);
    ASSERT_TRUE(Edit(*select, TRUE, [](DialogPilot& pilot) {
        // The prompt is checked because this dialog asks for a field number through the shared
        // edit control 2108.
        EXPECT_EQ(pilot.text(6349), "Enter field to go to");
        pilot.setText(kEdit, "12");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(select->GetDescription(), "Select field 12");
}

}  // namespace

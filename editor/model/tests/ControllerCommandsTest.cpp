// The macro commands on controller locations and the field commands: their
// records, what loading cleans and repairs, the edits through a scripted
// field dialog and scripted parameter dialogs, the string folder references
// of the send command, and where the commands may stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "model/panel/PanelDisplayData.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/RefField.h"
#include "model/macros/KeyMacroTables.h"
#include "model/macros/PrimitiveDataVector.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/ControllerCommandHost.h"
#include "model/macros/MacroHost.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

using model::fieldcmd::Kind;

// A field record takes 111 bytes, so a command's own words begin there, counted from the action
// header's end.
constexpr std::size_t kValueAt = ACTION_HEADER_SIZE + 111;

// The length word counts the parameters only, not the header in front of them.
std::vector<BYTE> Record(SHORT opcode, std::vector<BYTE> parameters) {
    const WORD length = static_cast<WORD>(parameters.size());
    std::vector<BYTE> bytes(ACTION_HEADER_SIZE + parameters.size());
    std::memcpy(bytes.data(), &opcode, 2);
    std::memcpy(bytes.data() + 2, &length, 2);
    std::copy(parameters.begin(), parameters.end(), bytes.begin() + ACTION_HEADER_SIZE);
    return bytes;
}

// The factory picks the class from the opcode. If that class is not the Kind asked for, the cast
// gives null, so a null result can mean a wrong class as well as no object.
template <typename Kind = CPrimitiveData>
std::unique_ptr<Kind> Load(const std::vector<BYTE>& record) {
    CPrimitiveData* loaded = CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data()));
    return std::unique_ptr<Kind>(dynamic_cast<Kind*>(loaded));
}

std::vector<BYTE> Stored(const CPrimitiveData& primitive) {
    std::vector<BYTE> bytes(primitive.GetRecordSize());
    primitive.StoreAction(reinterpret_cast<sACTION*>(bytes.data()));
    return bytes;
}

// A command made here carries its defaults, unlike a loaded one, whose values come from its
// record.
template <typename Kind = CPrimitiveData>
std::unique_ptr<Kind> Create(DWORD commandId) {
    CPrimitiveData* made = CPrimitiveFactory::CreateByCommandId(commandId);
    made->SetDefaults();
    return std::unique_ptr<Kind>(dynamic_cast<Kind*>(made));
}

// Copies bytes rather than casting a pointer, as offsets such as 111 are not aligned for a DWORD.
template <typename T>
void Put(std::vector<BYTE>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <typename T>
T Get(const std::vector<BYTE>& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A field record's bytes with an address the tests recognise.
tagFIELDREC AddressedRecord(WORD area, WORD offset) {
    // Scaling 1 / 1 is neutral, so cleaning a record leaves these values as they are and stored
    // bytes can be compared with the original.
    tagFIELDREC record{};
    record.address.common.area = area;
    record.address.common.offset = offset;
    record.address.record.protocolCode = 0x1000;
    record.display.numerator = 1;
    record.display.denominator = 1;
    return record;
}

std::vector<BYTE> RecordBytes(const tagFIELDREC& record) {
    std::vector<BYTE> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// Plug-in values as decimal text; the format's range is 0 to 65535.
class DecimalDriver : public model::CommandDriver {
public:
    std::string ValueToText(sDISPFORMAT&, DWORD value, uPLCADR&) override { return std::to_string(value); }
    void TextToValue(sDISPFORMAT&, DWORD& value, const std::string& text, uPLCADR&) override {
        // Text that does not start with a digit leaves the value as it was.
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) value = std::stoul(text);
    }
    void FullRange(sDISPFORMAT&, DWORD& maximum, DWORD& minimum, uPLCADR&) override {
        maximum = 65535;
        minimum = 0;
    }
    std::string LoadText(UINT id) override { return "module text " + std::to_string(id); }
};

// The field dialog as a script: it sees the record and the block and
// answers OK or Cancel.
class ScriptedHost : public model::ControllerCommandHost {
public:
    bool RunFieldAddressDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND) override {
        // Copied before the script runs, so blocks and seen hold what the command passed in and
        // not what the script made of it. Without a script the dialog counts as cancelled.
        blocks.push_back(block);
        seen.push_back(record);
        return fieldSheet ? fieldSheet(record, block) : false;
    }
    std::unique_ptr<model::CommandDriver> LoadDriverForField(const tagFIELDREC&) override {
        if (!driverLoads) return nullptr;
        return std::make_unique<DecimalDriver>();
    }
    model::DriverCapability FirstProtocolCapability() override { return first; }
    std::optional<WORD> SecondProtocolDriver() const override { return secondDriver; }
    model::DriverCapability DriverCapabilityOf(WORD driverNumber) override {
        askedDriver = driverNumber;
        return second;
    }

    std::function<bool(tagFIELDREC&, _tagDEFIELD&)> fieldSheet;
    std::vector<_tagDEFIELD> blocks;
    std::vector<tagFIELDREC> seen;
    bool driverLoads = true;
    model::DriverCapability first{}, second{};
    std::optional<WORD> secondDriver;
    int askedDriver = -1;
};

class ScriptedDialogs : public model::ControllerMacroDialogs {
public:
    // The shown text is recorded before it is replaced. An unset writeValue plays Cancel, as an
    // unset command or script does in the other dialogs.
    bool EditWriteValue(HWND, int, std::string& text) override {
        shownValues.push_back(text);
        if (!writeValue) return false;
        text = *writeValue;
        return true;
    }
    bool EditStep(HWND, model::StepParameters& parameters) override {
        steps.push_back(parameters);
        return step ? step(parameters) : false;
    }
    bool EditControllerCommand(HWND, int, std::string& text) override {
        shownCommands.push_back(text);
        if (!command) return false;
        text = *command;
        return true;
    }
    bool EditGenericToggleRelay(HWND, tagFIELDREC& source, tagFIELDREC& target, const _tagDEFIELD& block) override {
        relayBlocks.push_back(block);
        return relay ? relay(source, target) : false;
    }

    std::optional<std::string> writeValue, command;
    std::vector<std::string> shownValues, shownCommands;
    std::function<bool(model::StepParameters&)> step;
    std::vector<model::StepParameters> steps;
    std::function<bool(tagFIELDREC&, tagFIELDREC&)> relay;
    std::vector<_tagDEFIELD> relayBlocks;
};

class ToggleHost : public model::MacroHost {
public:
    int SystemMaxToggleKeyNumber() const override { return highest; }
    int highest = 0;
};

class ControllerCommands : public ::testing::Test {
protected:
    // The model reaches its hosts through global pointers, set here to fixture members. The
    // default field record is global too and is invalidated, so that an address confirmed in one
    // test is not proposed in the next.
    ControllerCommands() {
        model::SetCurrentControllerCommandHost(&host);
        model::SetCurrentControllerMacroDialogs(&dialogs);
        model::SetCurrentMacroHost(&macroHost);
        model::SetCurrentPanelModel(&panel);
        model::InvalidateDefaultFieldRecord();
        // Message boxes are collected and answered with OK, so no test waits for a user. The
        // presenter captures this fixture and has to be replaced before the fixture goes away.
        previousPresenter = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return IDOK;
        });
    }
    ~ControllerCommands() override {
        win32::setMessageBoxPresenter(previousPresenter);
        model::SetCurrentPanelModel(nullptr);
        model::SetCurrentMacroHost(nullptr);
        model::SetCurrentControllerMacroDialogs(nullptr);
        model::SetCurrentControllerCommandHost(nullptr);
        model::InvalidateDefaultFieldRecord();
    }

    // A field sheet that confirms with the given address.
    void ConfirmWith(const tagFIELDREC& chosen) {
        // The argument may be a temporary, so the script keeps a copy. It replaces the address
        // only; the display and other fields stay as the command prepared them.
        host.fieldSheet = [chosen](tagFIELDREC& record, _tagDEFIELD&) {
            record.address = chosen.address;
            return true;
        };
    }

    ModelEnvironment environment;
    TestImage image{environment.document};
    ScriptedHost host;
    ScriptedDialogs dialogs;
    ToggleHost macroHost;
    CPanelDisplayData panel;
    std::vector<std::string> boxes;
    win32::MessageBoxPresenter previousPresenter;
};

TEST_F(ControllerCommands, NewCommandsHaveTheirOpcodesAndRecordSizes) {
    // The sizes add up from the header's 4 bytes: 111 for a field record, then 4 for a value
    // (119), nothing for write-only (115), 12 more for steps and toggle keys (127), or a second
    // field record (226). Select field has only a two-byte number, the data-entry step two DWORDs,
    // and the last two commands nothing but the header.
    struct Case {
        DWORD command;
        SHORT opcode;
        std::size_t size;
    };
    for (const Case& c : {Case{32877, 91, 119}, Case{33298, 177, 115}, Case{32884, 121, 119},
                          Case{33297, 176, 226}, Case{32915, 96, 127}, Case{32886, 122, 127},
                          Case{32964, 144, 127}, Case{33100, 74, 119}, Case{32927, 124, 12}, Case{32876, 89, 6},
                          Case{32926, 108, 4}, Case{32889, 137, 4}}) {
        auto made = Create(c.command);
        ASSERT_NE(made, nullptr) << c.command;
        EXPECT_EQ(made->GetOpcode(), c.opcode) << c.command;
        EXPECT_EQ(Stored(*made).size(), c.size) << c.command;
    }
    auto entry = Create<CPrimitiveStepDataEntry>(32927);
    EXPECT_EQ(Stored(*entry), Record(124, {1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(entry->GetDescription(), "Step up");
}

TEST_F(ControllerCommands, ValuesSitAtTheirOffsets) {
    tagFIELDREC field = AddressedRecord(4, 20);
    std::vector<BYTE> step = RecordBytes(field);
    // Step size, options and limit follow the field record as DWORDs at parameter offsets 111, 115
    // and 119.
    for (DWORD value : {DWORD{7}, DWORD{1}, DWORD{900}}) {
        const std::size_t at = step.size();
        step.resize(at + 4);
        Put(step, at, value);
    }
    auto stepCommand = Load<CPrimitiveStep>(Record(123, step));
    ASSERT_NE(stepCommand, nullptr);
    EXPECT_EQ(stepCommand->GetStepSize(), 7u);
    EXPECT_EQ(stepCommand->GetOptions(), 1u);
    EXPECT_EQ(stepCommand->GetLimit(), 900u);
    EXPECT_EQ(stepCommand->GetOpcode(), 123);
    EXPECT_EQ(Stored(*stepCommand), Record(123, step));

    auto entry = Load<CPrimitiveStepDataEntry>(Record(125, {5, 0, 0, 0, 3, 0, 0, 0}));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetStepSize(), 5u);
    EXPECT_EQ(entry->GetOptions(), 3u);
    EXPECT_EQ(entry->GetOpcode(), 125);
    EXPECT_EQ(entry->GetDescription(), "Step down");
}

TEST_F(ControllerCommands, LoadingCleansWriteRecordsAndCopiesRelayRecordsInPart) {
    tagFIELDREC dirty = AddressedRecord(4, 20);
    dirty.display.numerator = 2;
    dirty.display.denominator = 1;
    dirty.display.offset = 5;
    dirty.display.flags = kDispScaling | kDispSigned;
    dirty.recipeFolder.count = 3;
    dirty.recipeFolder.block = 0x44;
    dirty.recipeFolderSpare = 0x99;
    dirty.usage = 2;
    dirty.indexFlags = 0x07;
    dirty.width = 12;
    dirty.address.record.linkFlags = 0x81;
    dirty.address.record.tagIndex = 9;
    std::vector<BYTE> parameters = RecordBytes(dirty);
    parameters.resize(115);
    Put<DWORD>(parameters, 111, 1234);

    auto write = Load<CPrimitiveWriteToController>(Record(91, parameters));
    ASSERT_NE(write, nullptr);
    ASSERT_TRUE(write->IsValid());
    const tagFIELDREC& cleaned = write->GetFieldRecord();
    // The factor 2 / 1 with offset 5 is reset to the neutral 1 / 1 and 0. Of the two display
    // flags, scaling is removed and signed stays.
    EXPECT_EQ(+(cleaned.display.numerator), 1u);
    EXPECT_EQ(+(cleaned.display.denominator), 1u);
    EXPECT_EQ(+(cleaned.display.offset), 0u);
    EXPECT_EQ(cleaned.display.flags, kDispSigned);
    const auto* bytes = reinterpret_cast<const BYTE*>(&cleaned);
    EXPECT_EQ(std::vector<BYTE>(bytes + 40, bytes + 50), std::vector<BYTE>(10, 0));
    EXPECT_EQ(cleaned.usage, 0);
    EXPECT_EQ(cleaned.indexFlags & 0x03, 0);
    EXPECT_EQ(cleaned.address.record.linkFlags, 0x81);  // kept by the writing kind
    EXPECT_EQ(write->GetValue(), 1234u);

    // This layout ends with the field record, so the value is left off.
    auto writeOnly = Load<CPrimitiveWriteOnlyCtrlr>(Record(177, std::vector<BYTE>(parameters.begin(), parameters.begin() + 111)));
    ASSERT_NE(writeOnly, nullptr);
    // This kind drops bit 0x80 of the link flags, 0x81 becoming 0x01, together with the tag index.
    EXPECT_EQ(writeOnly->GetFieldRecord().address.record.linkFlags, 0x01);
    EXPECT_EQ(+(writeOnly->GetFieldRecord().address.record.tagIndex), 0);

    auto relay = Load<CPrimitiveToggleRelay>(Record(121, parameters));
    ASSERT_NE(relay, nullptr);
    // The relay command loses width and usage, but its address must match byte for byte, tag index
    // and link flags included.
    EXPECT_EQ(relay->GetFieldRecord().width, 0);
    EXPECT_EQ(relay->GetFieldRecord().usage, 0);
    EXPECT_EQ(std::memcmp(&relay->GetFieldRecord().address, &dirty.address, sizeof dirty.address), 0);
    // The two carried words come back as they were read.
    EXPECT_EQ(Get<DWORD>(Stored(*relay), kValueAt), 1234u);

    // A record too short for its kind's layout is invalid.
    for (SHORT opcode : {SHORT{91}, SHORT{177}, SHORT{121}, SHORT{176}, SHORT{96}, SHORT{122}, SHORT{144},
                         SHORT{74}, SHORT{124}, SHORT{89}}) {
        // One byte is less than the shortest layout here, the two-byte field number of opcode 89.
        // Loading still returns an object, so a caller has to ask IsValid and cannot rely on null.
        auto shortRecord = Load(Record(opcode, {1}));
        ASSERT_NE(shortRecord, nullptr) << opcode;
        EXPECT_FALSE(shortRecord->IsValid()) << opcode;
    }
}

TEST_F(ControllerCommands, WriteOnlyWidthFollowsTheMaximum) {
    auto command = Create<CPrimitiveWriteOnlyCtrlr>(33298);
    EXPECT_EQ(command->GetFieldRecord().width, 17);
    struct Case {
        DWORD maximum;
        BYTE width;
    };
    // The cases pin two steps exactly: 128 still gives width 4 while 129 gives 6, and 2147483647,
    // the largest signed value, gives 11 while one more gives 17. The other steps lie somewhere
    // between neighbouring cases.
    for (const Case& c : {Case{1, 1}, Case{100, 4}, Case{128, 4}, Case{129, 6}, Case{1000, 6}, Case{32769, 11},
                          Case{100000, 11}, Case{2147483647u, 11}, Case{2147483648u, 17}}) {
        std::vector<BYTE> parameters = RecordBytes(AddressedRecord(4, 0));
        // The maximum sits in the display format inside the field record, so both offsets are
        // added. The record goes in with width 0; the width read afterwards was derived from this
        // maximum.
        Put<DWORD>(parameters, offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, maximum), c.maximum);
        auto loaded = Load(Record(177, parameters));
        EXPECT_EQ(Stored(*loaded)[ACTION_HEADER_SIZE + 2], c.width) << c.maximum;
    }
}

TEST_F(ControllerCommands, WriteProposesTheLastConfirmedValueAndCancelKeepsTheRecord) {
    // The last written value is kept per class and outlives a test, so it is set to 0 to make the
    // first proposal predictable.
    CPrimitiveWriteToController::SetLastWrittenValue(0);
    ConfirmWith(AddressedRecord(4, 30));
    dialogs.writeValue = "250";
    auto first = Create<CPrimitiveWriteToController>(32877);
    ASSERT_TRUE(first->EditParameters(TRUE, nullptr));
    EXPECT_EQ(first->GetValue(), 250u);
    EXPECT_EQ(+(first->GetFieldRecord().address.common.offset), 30);
    ASSERT_EQ(host.blocks.size(), 1u);
    EXPECT_EQ(+(host.blocks[0].newField), 1u);
    EXPECT_EQ(+(host.blocks[0].kindFlags), Kind(20) | Kind(28));
    // The confirmed address is the project's default for what comes next.
    EXPECT_EQ(+(model::PeekDefaultFieldRecord().address.common.offset), 30);

    dialogs.writeValue = "7";
    // A new command starts from the 250 confirmed above, not from 0, and shows it as text from the
    // driver.
    auto second = Create<CPrimitiveWriteToController>(32877);
    ASSERT_TRUE(second->EditParameters(TRUE, nullptr));
    // An existing command shows its own value.
    dialogs.writeValue.reset();
    const std::vector<BYTE> before = Stored(*second);
    // The address was confirmed in the field dialog, but cancelling the value dialog must leave
    // the record byte for byte as it was.
    EXPECT_FALSE(second->EditParameters(FALSE, nullptr));
    EXPECT_EQ(dialogs.shownValues, (std::vector<std::string>{"0", "250", "7"}));
    EXPECT_EQ(Stored(*second), before);

    // Without a plug-in the value stays the command's own.
    host.driverLoads = false;
    // The value dialog still appears, as the count of four at the end shows, and the edit
    // succeeds; but the text "99" has no driver to turn it into a number, so 7 stays.
    dialogs.writeValue = "99";
    ASSERT_TRUE(second->EditParameters(FALSE, nullptr));
    EXPECT_EQ(second->GetValue(), 7u);

    // The field dialog cancelled: nothing changes, no value dialog.
    host.fieldSheet = [](tagFIELDREC& record, _tagDEFIELD&) {
        // The script changes the record before it cancels, which would show up if the command
        // handed out its own record and kept the result.
        record.address.common.offset = 99;
        return false;
    };
    const std::vector<BYTE> kept = Stored(*second);
    EXPECT_FALSE(second->EditParameters(FALSE, nullptr));
    EXPECT_EQ(Stored(*second), kept);
    EXPECT_EQ(dialogs.shownValues.size(), 4u);
}

TEST_F(ControllerCommands, WriteOnlyEditTakesTheFormatsRange) {
    ConfirmWith(AddressedRecord(4, 8));
    auto command = Create<CPrimitiveWriteOnlyCtrlr>(33298);
    ASSERT_TRUE(command->EditParameters(TRUE, nullptr));
    // The range comes from the driver's FullRange. The width then follows the maximum: 65535 lies
    // between 32769 and 2147483647, both of which give width 11.
    EXPECT_EQ(+(command->GetFieldRecord().display.maximum), 65535u);
    EXPECT_EQ(+(command->GetFieldRecord().display.minimum), 0u);
    EXPECT_EQ(Stored(*command)[ACTION_HEADER_SIZE + 2], 11);
}

TEST_F(ControllerCommands, EachKindAsksTheFieldDialogForItsFieldKinds) {
    ConfirmWith(AddressedRecord(4, 8));
    dialogs.step = [](model::StepParameters&) { return true; };
    dialogs.command = "GO";
    // The send command asks for the driver capability first; without this byte it would stop with
    // a message before the field dialog.
    host.first[0] = 1;
    struct Case {
        DWORD command;
        DWORD flags;
    };
    for (const Case& c : {Case{33298, Kind(20) | Kind(28)}, Case{32884, Kind(20) | Kind(21) | Kind(26)},
                          Case{32915, Kind(20) | Kind(21)}, Case{32886, Kind(24) | Kind(27)},
                          Case{32964, Kind(24) | Kind(27)}, Case{33100, Kind(20) | Kind(21) | Kind(28) | Kind(29)}}) {
        host.blocks.clear();
        auto command = Create(c.command);
        EXPECT_TRUE(command->EditParameters(FALSE, nullptr)) << c.command;
        ASSERT_EQ(host.blocks.size(), 1u) << c.command;
        EXPECT_EQ(+(host.blocks[0].kindFlags), c.flags) << c.command;
        EXPECT_EQ(+(host.blocks[0].newField), 0u) << c.command;
        EXPECT_EQ(host.blocks[0].version, kDeFieldVersion);
    }
}

TEST_F(ControllerCommands, SetToggleKeysAreNumberedAfterTheSystemPagesHighest) {
    // With 3 as the system's highest toggle number, a new command gets 3 + 1 = 4 and state 2.
    macroHost.highest = 3;
    ConfirmWith(AddressedRecord(4, 8));
    auto made = Create<CPrimitiveSetToggleKey>(32915);
    ASSERT_TRUE(made->EditParameters(TRUE, nullptr));
    EXPECT_EQ(made->GetToggleKeyNumber(), 4);
    EXPECT_EQ(made->GetState(), 2);
    std::vector<BYTE> stored = Stored(*made);
    ASSERT_EQ(stored.size(), 127u);
    // Number and state take bytes 115 to 118 as two SHORTs; the eight behind them are stored as
    // zero.
    EXPECT_EQ(std::vector<BYTE>(stored.begin() + 119, stored.end()), std::vector<BYTE>(8, 0));

    struct Case {
        SHORT toggle, state, expectedToggle, expectedState;
    };
    // Number 0 means none assigned: the command gets 4 and state 2 even where the record held
    // state 1. Number 5 with state 0 keeps its number and gets state 2; 6 with state 1 comes
    // through unchanged.
    for (const Case& c : {Case{0, 0, 4, 2}, Case{5, 0, 5, 2}, Case{0, 1, 4, 2}, Case{6, 1, 6, 1}}) {
        Put<SHORT>(stored, kValueAt, c.toggle);
        Put<SHORT>(stored, kValueAt + 2, c.state);
        auto loaded = Load<CPrimitiveSetToggleKey>(stored);
        EXPECT_EQ(loaded->GetToggleKeyNumber(), c.expectedToggle) << c.toggle << "/" << c.state;
        EXPECT_EQ(loaded->GetState(), c.expectedState) << c.toggle << "/" << c.state;
    }
}

TEST_F(ControllerCommands, StepEditsPassTheirValuesAndTakeTheDialogsBack) {
    ConfirmWith(AddressedRecord(4, 8));
    auto step = Create<CPrimitiveStep>(32886);
    EXPECT_EQ(step->GetOptions(), 1u);
    EXPECT_EQ(step->GetLimit(), 255u);
    step->SetEventType(5);
    // Opcode 123 in place of 122 makes this a step down; the direction is held by the opcode, so
    // the dialog must be able to change it.
    dialogs.step = [](model::StepParameters& p) {
        p.opcode = 123;
        p.options = 3;
        p.stepSize = 10;
        p.limit = 40;
        return true;
    };
    ASSERT_TRUE(step->EditParameters(TRUE, nullptr));
    ASSERT_EQ(dialogs.steps.size(), 1u);
    EXPECT_EQ(dialogs.steps[0].eventType, 5);
    EXPECT_TRUE(dialogs.steps[0].isNew);
    // The recorded parameters are from before the script ran: options 1, the default, and not the
    // 3 it returned.
    EXPECT_EQ(dialogs.steps[0].options, 1);
    EXPECT_EQ(step->GetOpcode(), 123);
    EXPECT_EQ(step->GetDescription(), "Step down");
    EXPECT_EQ(step->GetLimit(), 40u);

    // The control variable's location has field usage 1 in its dialog.
    auto control = Create<CPrimitiveControlVariable>(32964);
    dialogs.step = [](model::StepParameters& p) {
        // The control variable has opcodes of its own; 143 is its step down.
        p.opcode = 143;
        return true;
    };
    ASSERT_TRUE(control->EditParameters(FALSE, nullptr));
    EXPECT_EQ(host.seen.back().usage, 1);
    EXPECT_EQ(dialogs.steps.back().eventType, 0);
    EXPECT_EQ(control->GetDescription(), "Control Variable Step down");

    // Cancel in the step dialog keeps the command as it was.
    dialogs.step = [](model::StepParameters&) { return false; };
    // The field dialog accepts the new address 9/9 first. The later cancel must undo that too, so
    // the address may only be taken over once both dialogs are confirmed.
    ConfirmWith(AddressedRecord(9, 9));
    const std::vector<BYTE> before = Stored(*control);
    EXPECT_FALSE(control->EditParameters(FALSE, nullptr));
    EXPECT_EQ(Stored(*control), before);

    // The data-entry step has no location.
    auto entry = Create<CPrimitiveStepDataEntry>(32927);
    entry->SetEventType(2);
    // Emptied to show that this edit opens no field dialog; its parameters also carry no field
    // record.
    host.blocks.clear();
    dialogs.step = [](model::StepParameters& p) {
        EXPECT_EQ(p.field, nullptr);
        p.opcode = 125;
        p.options = 0;
        p.stepSize = 12;
        return true;
    };
    ASSERT_TRUE(entry->EditParameters(TRUE, nullptr));
    EXPECT_TRUE(host.blocks.empty());
    EXPECT_EQ(Stored(*entry), Record(125, {12, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ControllerCommands, ControlVariableKeepsItsOwnCopyOfALiveText) {
    const VADDR text = win32::heapCalloc(8);
    std::memcpy(win32::resolve(text).data(), "Speed", 6);
    const VADDR unterminated = win32::heapCalloc(4);
    std::memset(win32::resolve(unterminated).data(), 'x', 4);
    const VADDR empty = win32::heapCalloc(4);
    struct Case {
        VADDR pointer;
        const char* expected;  // null: no text
    };
    // Four addresses a record may carry: a text with a terminator, one that fills its block
    // without any, an empty one, and an address for which no block was allocated. Only the first
    // is taken over; the others leave the name at null.
    for (const Case& c : {Case{text, "Speed"}, Case{unterminated, nullptr}, Case{empty, nullptr},
                          Case{0x7FFF0000u, nullptr}}) {
        tagFIELDREC field = AddressedRecord(4, 8);
        field.variableName = c.pointer;
        std::vector<BYTE> parameters = RecordBytes(field);
        parameters.resize(123);
        auto loaded = Load<CPrimitiveControlVariable>(Record(144, parameters));
        const VADDR own = loaded->GetFieldRecord().variableName;
        if (!c.expected) {
            EXPECT_EQ(own, 0u);
            continue;
        }
        EXPECT_NE(own, c.pointer);
        EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(own).data()), c.expected);
        // A clone must hold a further copy; a shared address would tie two commands to one block.
        std::unique_ptr<CPrimitiveData> copy(loaded->Clone());
        const VADDR copied = dynamic_cast<CPrimitiveControlVariable&>(*copy).GetFieldRecord().variableName;
        EXPECT_NE(copied, own);
    }
    win32::heapFree(text);
    win32::heapFree(unterminated);
    win32::heapFree(empty);
}

TEST_F(ControllerCommands, GenericToggleRelayTakesBothAddressesOnlyOnOk) {
    auto relay = Create<CPrimitiveGenericToggleRelay>(33297);
    dialogs.relay = [](tagFIELDREC& source, tagFIELDREC& target) {
        // Both addresses are changed and then the dialog is cancelled, so a command that passed
        // its own records would fail the comparison.
        source.address.common.offset = 11;
        target.address.common.offset = 22;
        return false;
    };
    const std::vector<BYTE> before = Stored(*relay);
    EXPECT_FALSE(relay->EditParameters(TRUE, nullptr));
    EXPECT_EQ(Stored(*relay), before);
    ASSERT_EQ(dialogs.relayBlocks.size(), 1u);
    EXPECT_EQ(+(dialogs.relayBlocks[0].kindFlags), Kind(20) | Kind(21) | Kind(26));
    EXPECT_EQ(+(dialogs.relayBlocks[0].newField), 1u);

    dialogs.relay = [](tagFIELDREC& source, tagFIELDREC& target) {
        source.address.common.offset = 11;
        target.address.common.offset = 22;
        return true;
    };
    ASSERT_TRUE(relay->EditParameters(FALSE, nullptr));
    EXPECT_EQ(+(relay->GetSource().address.common.offset), 11);
    EXPECT_EQ(+(relay->GetTarget().address.common.offset), 22);
}

TEST_F(ControllerCommands, ExchangingProtocolsSwapsEveryAddress) {
    struct Case {
        WORD before, after;
    };
    // In these cases a code with bit 0x1000 becomes 0x2000: 0x1004 loses its low bits, and 0x3000,
    // with both protocol bits, also ends at 0x2000. 0x2000 goes back to 0x1000, and 0x0005 with
    // neither bit is left alone.
    for (const Case& c : {Case{0x1000, 0x2000}, Case{0x2000, 0x1000}, Case{0x1004, 0x2000}, Case{0x3000, 0x2000},
                          Case{0x0005, 0x0005}}) {
        tagFIELDREC source = AddressedRecord(4, 1);
        source.address.record.protocolCode = c.before;
        tagFIELDREC target = AddressedRecord(4, 2);
        target.address.record.protocolCode = c.before;
        std::vector<BYTE> parameters = RecordBytes(source);
        const std::vector<BYTE> second = RecordBytes(target);
        parameters.insert(parameters.end(), second.begin(), second.end());
        auto relay = Load<CPrimitiveGenericToggleRelay>(Record(176, parameters));
        relay->RefreshAddresses();
        EXPECT_EQ(+(relay->GetSource().address.record.protocolCode), c.after) << c.before;
        EXPECT_EQ(+(relay->GetTarget().address.record.protocolCode), c.after) << c.before;
    }
}

TEST_F(ControllerCommands, AddressListsGetCopiesAndValidationSeesEachAddress) {
    std::vector<BYTE> parameters = RecordBytes(AddressedRecord(4, 1));
    const std::vector<BYTE> second = RecordBytes(AddressedRecord(4, 2));
    parameters.insert(parameters.end(), second.begin(), second.end());
    auto relay = Load<CPrimitiveGenericToggleRelay>(Record(176, parameters));
    std::vector<std::unique_ptr<CRefField>> references;
    relay->CollectAddresses(references);
    ASSERT_EQ(references.size(), 2u);
    EXPECT_TRUE(references[0]->OwnsRecord());
    EXPECT_EQ(+(references[1]->GetFieldRecord()->address.common.offset), 2);
    // The reference owns a copy, so a change made through the list does not reach the command.
    references[1]->GetFieldRecord()->address.common.offset = 50;
    EXPECT_EQ(+(relay->GetTarget().address.common.offset), 2);

    relay->ValidateAddresses(3);
    // The document remembers an address it was asked to check. That it is the target's own shows
    // that the check reached the second address, and in place rather than through a copy.
    EXPECT_EQ(environment.document.checkedAddress, reinterpret_cast<const BYTE*>(&relay->GetTarget().address));
}

TEST_F(ControllerCommands, SelectFieldFollowsTheFieldsOfItsPage) {
    CPrimitiveDataVector macro;
    for (WORD number : {WORD{5}, WORD{2}, WORD{3}}) macro.Append(Load(Record(89, {static_cast<BYTE>(number), 0})).release());
    // Deleting field 2 invalidates the command that selects it and moves higher numbers down: 5
    // becomes 4 and 3 becomes 2. DeleteInvalid then takes the orphan out, leaving two commands in
    // their order.
    macro.OnFieldDeleted(2);
    macro.DeleteInvalid(&environment.document);
    ASSERT_EQ(macro.GetCount(), 2);
    EXPECT_EQ(dynamic_cast<CPrimitiveGotoField&>(*macro.Primitives()[0]).GetFieldNumber(), 4);
    EXPECT_EQ(dynamic_cast<CPrimitiveGotoField&>(*macro.Primitives()[1]).GetFieldNumber(), 2);
    // Inserting at 2 moves number 2 itself as well as those above, so 4 becomes 5 and 2 becomes 3.
    macro.OnFieldInserted(2);
    EXPECT_EQ(dynamic_cast<CPrimitiveGotoField&>(*macro.Primitives()[0]).GetFieldNumber(), 5);
    EXPECT_EQ(dynamic_cast<CPrimitiveGotoField&>(*macro.Primitives()[1]).GetFieldNumber(), 3);
    EXPECT_EQ(macro.Primitives()[1]->GetDescription(), "Select field 3");
}

TEST_F(ControllerCommands, WhereTheCommandsMayStand) {
    struct Case {
        DWORD command;
        int context, eventType;
        bool allowed;
    };
    // A row holds command, context, event type and the expected answer. In context 32814 the event
    // type can decide: 32877 is refused for event 2 and allowed for event 8. The toggle key
    // command 32915 is allowed there with event 2, and the generic relay 33297 is refused even
    // with event 8.
    const Case cases[] = {
        {32877, 5, 2, true},       {32877, 32812, 2, true},  {32877, 32814, 2, false}, {32877, 32814, 8, true},
        {32877, 32819, 2, true},   {32877, 32820, 2, false}, {33298, 5, 2, true},      {33298, 32812, 2, false},
        {32884, 32814, 8, true},   {32884, 32813, 2, false}, {33297, 0, 2, true},      {33297, 32814, 8, false},
        {32915, 32814, 2, true},   {32915, 3, 2, false},     {32886, 32814, 8, true},  {32886, 32819, 2, false},
        {32886, 32812, 2, false},  {32964, 32819, 2, true},  {32964, 32814, 2, false}, {32964, 32814, 8, true},
        {33100, 32811, 2, true},   {33100, 32812, 2, false}, {32876, 7, 2, true},      {32876, 32814, 8, true},
        {32876, 32812, 2, false},  {32923, 5, 2, false},     {32923, 32812, 2, true},  {32927, 32812, 2, true},
        {32927, 5, 2, false},      {32889, 5, 2, true},      {32889, 32814, 8, true},  {32889, 32812, 2, false},
    };
    for (const Case& c : cases) {
        auto command = Create(c.command);
        EXPECT_EQ(command->IsAllowedIn(c.context, c.eventType) != FALSE, c.allowed)
            << c.command << " in " << c.context << "/" << c.eventType;
    }
}

TEST_F(ControllerCommands, WriteOnlyAndGenericRelayNeedThePanelCapability) {
    for (DWORD command : {DWORD{33298}, DWORD{33297}}) {
        panel.writeOnlyGenericToggle = 0;
        // Made anew for each setting, since the check leaves its verdict in the command.
        auto without = Create(command);
        without->CheckPanelCapabilities(&environment.document, nullptr);
        EXPECT_FALSE(without->IsValid()) << command;
        panel.writeOnlyGenericToggle = 1;
        auto with = Create(command);
        with->CheckPanelCapabilities(&environment.document, nullptr);
        EXPECT_TRUE(with->IsValid()) << command;
    }
}

// The send command's string references in the project's string folder.
class SendCommands : public ControllerCommands {
protected:
    // Reads the folder's table directly, where an entry sits at index times entry size. An index
    // outside the table, or an entry with hash 0, counts as no references.
    WORD References(WORD index) {
        sSTRINGFOLDERENTRY entry{};
        auto block = win32::resolve(pavutil2mfc::folderTableHandle(&image.Project()) + index * sizeof entry, sizeof entry);
        if (block.empty()) return 0;
        std::memcpy(&entry, block.data(), sizeof entry);
        return entry.hash ? entry.refCount : 0;
    }
    std::string FolderText(WORD index) {
        char text[80] = {};
        // Called with FALSE, RemoveString gives the text and the entry stays: a command loaded
        // afterwards still finds it.
        return RemoveString(index, &image.Project(), text, sizeof text, FALSE) ? text : "<none>";
    }
    // A commit: the previous block returns its references, the macro is
    // stored into a new one.
    VADDR Commit(const CPrimitiveDataVector& macro, VADDR previous) {
        // The old block goes first, which drops its references before the new store adds them
        // again; the commands hold their text themselves and do not need the old entry.
        FreeMacroBlock(previous);
        if (macro.IsEmpty()) return 0;
        const DWORD size = macro.GetBlockSize();
        const VADDR block = win32::heapCalloc(size);
        EXPECT_TRUE(macro.StoreToBlock(win32::resolve(block, size), 1));
        return block;
    }
};

TEST_F(SendCommands, CommandTextTravelsEscapedAndIsStoredAsBytes) {
    struct Case {
        std::string typed, bytes, loaded;
    };
    // A backslash escape is turned into its byte for storage: \13 is decimal and gives a carriage
    // return, \x41 gives A, and a doubled backslash gives one. On loading, the carriage return and
    // the backslash are escaped again, but A comes back plain, so the typed form is not kept.
    for (const Case& c : {Case{"A\\13", "A\r", "A\\13"}, Case{"a\\\\b", "a\\b", "a\\\\b"}, Case{"\\x41", "A", "A"},
                          Case{"", "", ""}}) {
        CPrimitiveSendCommand command;
        command.SetDefaults();
        command.SetCommandText(c.typed);
        const std::vector<BYTE> stored = Stored(command);
        const DWORD index = Get<DWORD>(stored, kValueAt);
        // The width is the byte count after unescaping: A\13 has four typed characters and width
        // 2.
        EXPECT_EQ(stored[ACTION_HEADER_SIZE + 2], c.bytes.size()) << c.typed;
        EXPECT_EQ(index == 0, c.bytes.empty()) << c.typed;
        if (index) {
            EXPECT_EQ(FolderText(static_cast<WORD>(index)), c.bytes) << c.typed;
        }
        auto loaded = Load<CPrimitiveSendCommand>(stored);
        EXPECT_EQ(loaded->GetCommandText(), c.loaded) << c.typed;
        EXPECT_EQ(Stored(*loaded), stored) << c.typed;
        if (!c.loaded.empty()) {
            EXPECT_EQ(loaded->GetDescription(), "Command \"" + c.loaded + "\" to Controller");
        }
    }
}

TEST_F(SendCommands, OneTextHeldByTwoCommandsKeepsTwoReferencesOverCommits) {
    CPrimitiveDataVector macro;
    for (int i = 0; i < 2; ++i) {
        auto* command = new CPrimitiveSendCommand;
        command->SetDefaults();
        command->SetCommandText("GO\\13");
        macro.Append(command);
    }
    VADDR block = 0;
    for (int commit = 0; commit < 3; ++commit) {
        block = Commit(macro, block);
        // The two commands share entry 1 with two references. The number must stay 2 on later
        // commits; if the old block kept its references, it would rise to 4 on the second.
        EXPECT_EQ(References(1), 2) << commit;
        EXPECT_EQ(pavutil2mfc::folderEntryCount(&image.Project()), 2) << commit;  // the header and one text
    }
    // Loading the stored commands reads their texts without releasing them.
    CPrimitiveDataVector reloaded;
    ASSERT_TRUE(reloaded.LoadFromBlock(win32::resolve(block)));
    EXPECT_EQ(References(1), 2);
    macro.DeleteAll();
    // Committing the emptied macro frees the last block and stores nothing, so the count falls to
    // 0 and the text leaves the folder.
    block = Commit(macro, block);
    EXPECT_EQ(References(1), 0);
    EXPECT_EQ(FolderText(1), "<none>");
}

TEST_F(SendCommands, CapabilityOfEitherProtocolsDriverAllowsTheCommand) {
    auto command = Create<CPrimitiveSendCommand>(33100);
    // Neither protocol's driver reports the capability yet, so the edit stops with a message
    // before any dialog opens.
    EXPECT_FALSE(command->EditParameters(TRUE, nullptr));
    EXPECT_EQ(boxes, std::vector<std::string>{"This Macro is not supported for the current configuration"});
    EXPECT_TRUE(host.blocks.empty());

    boxes.clear();
    // The first driver still lacks the capability; the second alone is enough, and it is asked
    // about by its number 42.
    host.secondDriver = 42;
    host.second[0] = 1;
    ConfirmWith(AddressedRecord(4, 8));
    dialogs.command = "RUN";
    EXPECT_TRUE(command->EditParameters(TRUE, nullptr));
    EXPECT_EQ(host.askedDriver, 42);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(command->GetCommandText(), "RUN");
    // The location is prepared as a command field.
    EXPECT_EQ(+(host.seen.back().fieldClass), 2);
    EXPECT_EQ(host.seen.back().display.displayType, 2);
    EXPECT_NE(+(host.blocks.back().commandText), 0u);
}

TEST_F(SendCommands, ACommandChosenInTheDriversDialog) {
    host.first[0] = 1;
    struct Case {
        std::string bufferText;
        DWORD stringId;
        std::string expected;
    };
    // The cases show the order of sources: text left in the buffer wins, else the string id is
    // loaded from the driver's module, and with neither the command becomes CMND.
    for (const Case& c : {Case{"STOP", 0, "STOP"}, Case{"", 1200, "module text 1200"}, Case{"", 0, "CMND"}}) {
        host.fieldSheet = [&c](tagFIELDREC&, _tagDEFIELD& block) {
            // This flag tells the command that the text was chosen in the driver's dialog, so the
            // command dialog is skipped afterwards.
            block.kindFlags |= Kind(1);
            block.reportWord = c.stringId;
            // Resolving 260 bytes gives nothing if the buffer offered is shorter; the script then
            // cancels and the test fails.
            auto buffer = win32::resolve(block.commandText, 260);
            if (buffer.empty()) return false;
            std::memcpy(buffer.data(), c.bufferText.c_str(), c.bufferText.size() + 1);
            return true;
        };
        auto command = Create<CPrimitiveSendCommand>(33100);
        dialogs.shownCommands.clear();
        ASSERT_TRUE(command->EditParameters(TRUE, nullptr)) << c.expected;
        EXPECT_EQ(command->GetCommandText(), c.expected);
        EXPECT_TRUE(dialogs.shownCommands.empty());
    }
}

}  // namespace

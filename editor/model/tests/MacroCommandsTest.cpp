// The panel commands without a controller address: their records, where
// they may stand, their panel checks, their descriptions and how they follow
// pages, objects and reports.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/MacroChangeWalks.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PrimitiveDataVector.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/MacroCommandHost.h"
#include "testsupport/TempFolder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Lays out one action as it stands in a macro: opcode, parameter length, then the parameters, with
// both words low byte first. The length leaves out the four header bytes, so Record(99, {5}) gives
// 99, 0, 1, 0, 5.
Bytes Record(SHORT opcode, Bytes parameters = {}) {
    Bytes bytes(ACTION_HEADER_SIZE);
    const WORD length = static_cast<WORD>(parameters.size());
    std::memcpy(bytes.data(), &opcode, 2);
    std::memcpy(bytes.data() + 2, &length, 2);
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    return bytes;
}

// The caller owns the result. The factory returns null for an opcode it does not know, so tests
// that dereference at once must pass a known one.
std::unique_ptr<CPrimitiveData> Load(const Bytes& record) {
    return std::unique_ptr<CPrimitiveData>(
        CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data())));
}

// A new command as the macro editor makes it: from its command id, then
// its defaults.
template <typename Kind>
std::unique_ptr<Kind> Make(DWORD commandId) {
    // Creation and defaults are two separate steps. The record of a command fresh from the factory
    // need not hold the values that SetDefaults gives it.
    std::unique_ptr<CPrimitiveData> made(CPrimitiveFactory::CreateByCommandId(commandId));
    made->SetDefaults();
    auto* kind = dynamic_cast<Kind*>(made.get());
    EXPECT_NE(kind, nullptr) << commandId;
    // Ownership moves from the base pointer to the typed one. Without the release both would
    // delete the same object.
    made.release();
    return std::unique_ptr<Kind>(kind);
}

// Filling the buffer with 0xEE first makes a byte that StoreAction leaves unwritten show up in the
// comparison, where a zeroed buffer would hide it.
Bytes Store(const CPrimitiveData& primitive) {
    Bytes bytes(primitive.GetRecordSize(), 0xEE);
    primitive.StoreAction(reinterpret_cast<sACTION*>(bytes.data()));
    return bytes;
}

// A project with pages, reports, passwords and entries for the object
// commands.
class FakeCommandHost : public model::MacroCommandHost {
public:
    // The host is reached through one global pointer, which this object takes over for its
    // lifetime. The destructor sets it to null instead of restoring an earlier host, so two of
    // these must not overlap in a test.
    FakeCommandHost() { model::SetCurrentMacroCommandHost(this); }
    ~FakeCommandHost() override { model::SetCurrentMacroCommandHost(nullptr); }

    std::optional<int> PasswordCount() const override { return passwords; }
    bool HasReportDefinitions() const override { return hasReports; }
    int ReportCount() const override { return static_cast<int>(reports.size()); }
    // Reports are numbered from 1 and the slots from 0: report 2 takes its name from slot 1.
    std::vector<std::optional<std::string>> ReportSlots() const override { return reports; }
    int PageCount() const override { return pages; }
    // Gives null for a context without an entry, which is how a test says that a page is missing.
    // The map holds bare pointers; the pages stay with the test.
    const CPageData* FindEntry(int context) const override {
        auto it = entries.find(context);
        return it == entries.end() ? nullptr : it->second;
    }
    model::Point CursorPosition() const override { return cursor; }

    std::optional<int> passwords;
    bool hasReports = false;
    std::vector<std::optional<std::string>> reports;
    int pages = 0;
    std::map<int, const CPageData*> entries;
    // In pixels, not in rows and columns; the attribute command converts it to a cell.
    model::Point cursor;
};

// The document's key-macro lists: one key (F1) per list, its pressed macro
// holding what the test puts there.
class FakeLists : public model::KeyMacroLists {
public:
    // Looks up with find, so that asking for a list does not create one. A context stays null
    // until the test has called Macro for it.
    CMacroKeyDataVector* GetKeyMacros(int context) override {
        auto it = lists.find(context);
        return it == lists.end() ? nullptr : it->second.get();
    }
    CMacroKeyDataVector* GetTouchKeyList() override { return touchKeys.get(); }
    int PageCount() const override { return host.pages; }

    // The index operator adds an empty slot for a new context, and MacroOf then fills it. Calling
    // this again for the same context returns the same macro, so tests use it both to fill and to
    // inspect.
    CPrimitiveDataVector& Macro(int context) { return MacroOf(lists[context]); }
    CPrimitiveDataVector& TouchMacro() { return MacroOf(touchKeys); }

    // Declared before the lists, so it is registered before they exist and is still registered
    // while their commands are destroyed.
    FakeCommandHost host;
    std::map<int, std::unique_ptr<CMacroKeyDataVector>> lists;
    std::unique_ptr<CMacroKeyDataVector> touchKeys;

private:
    // Creates the list with its single key on first use. It takes the reference to the pointer
    // itself, so the new list lands in the caller's map slot or member.
    static CPrimitiveDataVector& MacroOf(std::unique_ptr<CMacroKeyDataVector>& list) {
        if (!list) {
            list = std::make_unique<CMacroKeyDataVector>();
            list->Append(new CMacroKeyData(33));
        }
        return *list->Keys().front()->GetPrimitiveList(KEY_EVENT_PRESSED);
    }
};

// Keeps the macro's order, so comparing the result checks both which commands survived and their
// sequence.
std::vector<SHORT> Opcodes(const CPrimitiveDataVector& macro) {
    std::vector<SHORT> opcodes;
    for (const CPrimitiveData* p : macro.Primitives()) opcodes.push_back(p->GetOpcode());
    return opcodes;
}

TEST(MacroCommandRecords, NewCommandsStoreTheirDefaultsAndValues) {
    // The expected bytes are opcode 111 (0x6F), length 3, the mask 0x06 and two zero bytes.
    auto protect = Make<CPrimitivePasswordProtect>(32887);
    protect->SetMask(0x06);
    EXPECT_EQ(Store(*protect), (Bytes{0x6F, 0, 3, 0, 0x06, 0, 0}));

    // The defaults are page 1 and recipe set 0, each a word with the low byte first.
    EXPECT_EQ(Store(*Make<CPrimitiveRecipeControl>(32893)), (Bytes{0x69, 0, 4, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Store(*Make<CPrimitiveWait>(32881)), (Bytes{99, 0, 1, 0, 1}));
    EXPECT_EQ(Store(*Make<CPrimitiveGoToRecipeMenu>(32944)), (Bytes{148, 0, 4, 0, 1, 0, 1, 0}));
    EXPECT_EQ(Store(*Make<CPrimitivePortAssignment>(33014)), (Bytes{158, 0, 3, 0, 0, 0, 0}));

    auto scroll = Make<CPrimitiveScrollRecipeMenu>(32945);
    // The step is one signed byte: -3 is stored as 256 - 3 = 253 = 0xFD, and 0x80 reads back as
    // -128. Reading it as unsigned would turn a scroll up by three into a scroll of 253.
    scroll->SetStep(-3);
    EXPECT_EQ(Store(*scroll), (Bytes{149, 0, 1, 0, 0xFD}));
    auto loaded = Load(Record(149, {0x80}));
    EXPECT_EQ(dynamic_cast<CPrimitiveScrollRecipeMenu&>(*loaded).GetStep(), -128);
    EXPECT_EQ(Load(Record(149, {0xFD}))->GetDescription(), "Scroll recipe menu for step:  -3");
}

TEST(MacroCommandRecords, RecordsLoadAndStoreUnchanged) {
    // Many values sit at the edge of their field: 0xFF, 0x7F is page 32767, and four 0xFF bytes
    // are the largest 32-bit object number. The last two rows and 133 have no parameters. No host
    // is registered here, and the records must still load as valid.
    const std::vector<Bytes> records = {
        Record(79, {0xFF, 0x7F}),          Record(92, {44}),       Record(95, {3}),
        Record(86, {255}),                 Record(99, {100}),      Record(109, {0, 0}),
        Record(105, {4, 0, 2, 0}),         Record(118, {0, 0, 9, 0}), Record(148, {2, 0, 5, 0}),
        Record(158, {1, 255, 5}),          Record(90, {3, 5, 1, 1, 4}), Record(161, {7, 0, 0, 0}),
        Record(162, {0xFF, 0xFF, 0xFF, 0xFF}), Record(175, {9, 0, 0, 0}), Record(133),
        Record(61),                        Record(172),
    };
    for (const Bytes& record : records) {
        auto primitive = Load(record);
        ASSERT_NE(primitive, nullptr);
        EXPECT_TRUE(primitive->IsValid()) << primitive->GetOpcode();
        EXPECT_EQ(Store(*primitive), record) << primitive->GetOpcode();
        // The copy is stored as well, because a parameter that Clone forgot would leave the
        // original's bytes right and only the copy's wrong.
        std::unique_ptr<CPrimitiveData> copy(primitive->Clone());
        EXPECT_EQ(Store(*copy), record) << "copy of " << primitive->GetOpcode();
    }
}

TEST(MacroCommandRecords, RecordsTooShortForTheirParametersAreDroppedOnLoad) {
    // Each record's length stops before its kind's last parameter.
    const std::vector<Bytes> records = {
        Record(79, {1}),    Record(92),          Record(111),        Record(173, {1, 13}), Record(109, {1}),
        Record(158, {0, 1}), Record(105, {1, 0, 0}), Record(148, {1, 0}), Record(149),        Record(99),
        Record(86),         Record(90, {1, 1, 1, 1}), Record(161, {1, 0, 0}), Record(175), Record(65, Bytes(110)),
    };
    // The same records are also joined into one macro block, to check that the macro drops what
    // the single loads marked invalid.
    Bytes body;
    for (const Bytes& r : records) {
        // A short record of a known opcode still gives an object, but one marked invalid. Null is
        // kept for unknown opcodes, so callers have to check both.
        auto primitive = Load(r);
        ASSERT_NE(primitive, nullptr);
        EXPECT_FALSE(primitive->IsValid()) << primitive->GetOpcode();
        // Storing what was loaded stays inside the record's own length.
        Bytes back(r.size() + 8, 0xEE);
        primitive->StoreAction(reinterpret_cast<sACTION*>(back.data()));
        // Eight guard bytes follow the record. If storing wrote the kind's full parameter size
        // instead of the loaded length, some of them would no longer be 0xEE.
        EXPECT_EQ(Bytes(back.begin() + static_cast<long>(r.size()), back.end()), Bytes(8, 0xEE))
            << primitive->GetOpcode();
        body.insert(body.end(), r.begin(), r.end());
    }
    // One good record after the fifteen short ones shows that the loader steps over each of them
    // by its own length and stays in line with the record starts.
    const Bytes wait = Record(99, {5});
    body.insert(body.end(), wait.begin(), wait.end());
    // The first word counts the bytes after itself: three words, which is 6, plus the records.
    // Event type 2, block number 1 and the action count follow, here 15 + 1 = 16.
    const WORD words[4] = {static_cast<WORD>(6 + body.size()), 2, 1, static_cast<WORD>(records.size() + 1)};
    Bytes block(sizeof words);
    std::memcpy(block.data(), words, sizeof words);
    block.insert(block.end(), body.begin(), body.end());
    CPrimitiveDataVector macro;
    // Dropping invalid commands is no load error: the call succeeds although only the wait
    // remains.
    EXPECT_TRUE(macro.LoadFromBlock(block));
    EXPECT_EQ(Opcodes(macro), (std::vector<SHORT>{99}));
}

TEST(MacroCommandRecords, SetReferenceModeCarriesItsBlockAndZeroReservedBytes) {
    std::unique_ptr<CPrimitiveData> made(CPrimitiveFactory::CreateByCommandId(33289));
    Bytes stored = Store(*made);
    // Four header bytes plus 115 parameter bytes.
    ASSERT_EQ(stored.size(), 119u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), (Bytes{65, 0, 115, 0}));
    EXPECT_EQ(Bytes(stored.begin() + 4, stored.end()), Bytes(115, 0)) << "a new command carries a cleared block";

    Bytes parameters(115, 0);
    // This byte has to survive load, copy and store, although the address is only carried along
    // here.
    parameters[63] = 0x42;  // inside the controller address
    parameters[111] = 0x77;  // reserved: never read
    auto loaded = Load(Record(65, parameters));
    ASSERT_TRUE(loaded->IsValid());
    std::unique_ptr<CPrimitiveData> copy(loaded->Clone());
    stored = Store(*copy);
    EXPECT_EQ(stored[4 + 63], 0x42);
    // Record bytes 115 to 118 are parameters 111 to 114. The 0x77 put at 111 must come back as
    // zero, so the reserved bytes are written cleared and not copied from the input.
    EXPECT_EQ(Bytes(stored.begin() + 115, stored.end()), Bytes(4, 0));
    EXPECT_TRUE(copy->IsAllowedIn(MACRO_CONTEXT_EVENT_PAGE, 2));
}

// The flag at 96 promises an index, but the index block behind it is empty. Loading then clears
// the flag, the count at 97 and the low four bits of byte 110, so 0x3F becomes 0x30 and the high
// bits stay.
TEST(MacroCommandRecords, SetReferenceModeClearsIncompleteIndexSettings) {
    Bytes parameters(115, 0);
    parameters[96] = 0x01;  // index flag without an index block
    parameters[97] = 3;     // and a count
    parameters[110] = 0x3F;
    auto loaded = Load(Record(65, parameters));
    const Bytes stored = Store(*loaded);
    EXPECT_EQ(stored[4 + 96], 0);
    EXPECT_EQ(stored[4 + 97], 0);
    EXPECT_EQ(stored[4 + 110], 0x30) << "only the low four bits are index settings";
}

TEST(MacroCommandRecords, EnterPasswordIfNeededFollowsTheFirmware) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    // The display record is shared by the whole program. The loop below changes its firmware
    // version, so it is copied here and put back at the end for later tests.
    const sDISPLAYREC saved = display;
    struct Case {
        BYTE major, minor;
        BYTE entry;
        bool valid;
    };
    // The first two rows replace the entry byte 77 with a value picked by firmware version.
    // Version 5.29, one step below 5.30, keeps the 77 and fails the panel check.
    for (const Case& c : {Case{5, 30, 13, true}, Case{6, 0, 174, true}, Case{5, 29, 77, false}}) {
        display.firmwareMajor = c.major;
        display.firmwareMinor = c.minor;
        // The version must be set before this load, because the entry byte is already replaced in
        // the record stored right after it, ahead of the panel check.
        auto loaded = Load(Record(173, {0x01, 77, 0}));
        EXPECT_EQ(Store(*loaded), (Bytes{173, 0, 3, 0, 0x01, c.entry, 0})) << int(c.major) << "." << int(c.minor);
        loaded->CheckPanelCapabilities(nullptr, &display);
        // IsValid returns a BOOL, so it is compared with FALSE first to get a bool that can be
        // matched with the expected value.
        EXPECT_EQ(loaded->IsValid() != FALSE, c.valid);
    }
    display = saved;
}

TEST(MacroCommandRules, PastingKeepsOnlyWhatTheTargetAllows) {
    struct Case {
        int context, eventType;
        std::vector<SHORT> kept;
    };
    // Acknowledge alarm (H), next page (A), wait (E), begin data entry (C),
    // go to page, password protect, enter password if needed, attribute.
    const std::vector<SHORT> pasted = {49, 1, 99, 6, 79, 111, 173, 90};
    // The event type matters for the system context: with 2 nothing is kept, with power up the
    // wait, begin data entry and go to page stay. Pages take all but the acknowledge alarm
    // command, with event 6 as with -1.
    const std::vector<Case> cases = {
        {MACRO_CONTEXT_ALARM_PAGE, 2, {49, 99, 79}},
        {MACRO_CONTEXT_EVENT_PAGE, 2, {111}},
        {MACRO_CONTEXT_SYSTEM, 2, {}},
        {MACRO_CONTEXT_SYSTEM, KEY_EVENT_POWER_UP, {99, 6, 79}},
        {MACRO_CONTEXT_DATA_ENTRY, 2, {99, 6}},
        {MACRO_CONTEXT_COMMAND_MENU, 2, {}},
        {5, 6, {1, 99, 6, 79, 111, 173, 90}},
        {0, -1, {1, 99, 6, 79, 111, 173, 90}},
    };
    for (const Case& c : cases) {
        CPrimitiveDataVector macro;
        // Eight parameter bytes of 1 are enough for each opcode in this list, so a missing command
        // was removed by the context rule and not for being too short.
        for (SHORT opcode : pasted) macro.Append(Load(Record(opcode, Bytes(8, 1))).release());
        macro.RemoveNotAllowed(c.context, c.eventType);
        EXPECT_EQ(Opcodes(macro), c.kept) << c.context << "/" << c.eventType;
    }
}

TEST(MacroCommandRules, EveryRuleAnswersForEachKindOfContext) {
    // Contexts: page 5, all pages, data entry, command menu, system pressed,
    // power up, time & date, alarm page, event page.
    const std::vector<std::pair<int, int>> contexts = {{5, 2},     {0, 2},     {32812, 2}, {32813, 2}, {32814, 2},
                                                       {32814, 8}, {32818, 2}, {32819, 2}, {32820, 2}};
    // Each string has one digit per context, in the order of the list above. For opcode 13,
    // "110001000" means allowed on page 5, on all pages and at power up, and refused elsewhere.
    const std::vector<std::pair<SHORT, std::string>> kinds = {
        {1, "110000000"},   {13, "110001000"},  {6, "111001000"},  {100, "110001001"}, {19, "000100111"},
        {26, "001000000"},  {49, "000000010"},  {28, "000100000"}, {57, "000000001"},  {46, "000000100"},
        {65, "111111111"},  {92, "110001000"},  {132, "110001000"}, {158, "110001000"}, {7, "110001000"},
        {86, "110001000"},  {105, "110001000"}, {148, "110001000"}, {149, "110001000"},
    };
    for (const auto& [opcode, expected] : kinds) {
        // The 115 bytes are what opcode 65 needs, the longest in the table. The other kinds get
        // more than they use.
        auto primitive = Load(Record(opcode, Bytes(115, 1)));
        std::string answers;
        for (const auto& [context, event] : contexts) answers += primitive->IsAllowedIn(context, event) ? '1' : '0';
        EXPECT_EQ(answers, expected) << opcode;
    }
}

TEST(MacroCommandTexts, DescriptionsCarryTheirValues) {
    // Texts are compared exactly, with double spaces and wording as they are. For opcode 90 the
    // last byte chooses the word: 0x06 highlight, 0x05 reverse, 0x00 clear. The object number with
    // all bits set must print as unsigned, 4294967295 and not -1.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Record(54), "Print alarms toggle (on/off)"},
        {Record(13), "Enter password ( Compatibility Mode )"},
        {Record(8), ""},
        {Record(79, {1, 0}), "Go to page 1"},
        {Record(99, {1}), "Wait for a 1 1/10 of a second"},
        {Record(86, {12}), "Scroll - new topmost row: 12"},
        {Record(92, {1}), "LED 1 On"},
        {Record(94, {4}), "Blink LED 4"},
        {Record(158, {1, 3, 2}), "Port assigment"},
        {Record(105, {1, 0, 0, 0}), "Download recipe set 0 on page 1"},
        {Record(148, {2, 0, 5, 0}), "Recipe menu (menu, recipe):  2, 5"},
        {Record(161, {0xFF, 0xFF, 0xFF, 0xFF}), "Display Object # 4294967295"},
        {Record(162, {7, 0, 0, 0}), "Hide Object # 7"},
        {Record(175, {9, 0, 0, 0}), "Select Data entry Field via Object ID # 9"},
        {Record(90, {3, 5, 1, 1, 0x06}), "Attribute highlight at R 3 : C 5"},
        {Record(90, {2, 7, 1, 1, 0x00}), "Attribute clear at R 2 : C 7"},
        {Record(90, {2, 7, 1, 1, 0x05}), "Attribute reverse at R 2 : C 7"},
        {Record(111, {1, 0, 0}), "Execute next if specified password(s) logged in"},
        {Record(133), "Disable pass-through"},
    };
    for (const auto& [record, text] : cases) EXPECT_EQ(Load(record)->GetDescription(), text);
    // Opcode 54 belongs to more than one kind. Loading a record gives this one, while the print
    // alarms command id creates another kind with the same opcode.
    EXPECT_STREQ(Load(Record(54))->GetRuntimeClass()->m_lpszClassName, "CPrimitivePrint");
}

// ---- panel model checks ----------------------------------------------------

class PanelModelChecks : public ::testing::Test {
protected:
    // The global pointer refers to the panel member, which is destroyed after this body has run,
    // so it is cleared first. The limits are global too and go back to their values from before
    // the test.
    ~PanelModelChecks() override {
        model::SetCurrentPanelModel(nullptr);
        model::CurrentApplicationLimits() = savedLimits;
    }
    // A panel model read from a description file with these attribute lines.
    void UseModel(const std::string& attributes) {
        // Each call writes the same file name again and reads it into the same panel, so a test
        // can switch models halfway.
        const auto path = folder.write("MODEL.INI", "[Attributes]\n" + attributes);
        panel.ReadModelDescriptionFile(path.string(), 600, TRUE);
        // Set after the read, so that the version holds whatever the read left in the record.
        panel.GetRecord()->firmwareMajor = 6;
        model::SetCurrentPanelModel(&panel);
    }
    // The opcodes of the macro that survive the panel check.
    std::vector<SHORT> Survivors(const std::vector<SHORT>& opcodes, const sDISPLAYREC& display) {
        // Works in two steps, as the check only marks commands invalid and DeleteInvalid then
        // takes them out. Without the second step the list would come back unchanged.
        CPrimitiveDataVector macro;
        for (SHORT opcode : opcodes) macro.Append(Load(Record(opcode, Bytes(8, 1))).release());
        macro.CheckPanelCapabilities(nullptr, &display);
        macro.DeleteInvalid(nullptr);
        return Opcodes(macro);
    }

    // Initialised while the fixture is built, which is before a test body can change the limits.
    model::ApplicationLimits savedLimits = model::CurrentApplicationLimits();
    testsupport::TempFolder folder;
    CPanelDisplayData panel;
    // Starts with all fields zero, so a test sets just the firmware or capabilities it depends on.
    sDISPLAYREC display{};
};

TEST_F(PanelModelChecks, BrightnessAndContrastFollowTheDisplayControls) {
    display.firmwareMajor = 6;
    const std::vector<SHORT> all = {11, 12, 163, 164, 172};
    // The value acts like two bits: 1 keeps commands 11 and 12, 2 keeps 163 and 164, and 3 keeps
    // both pairs. Command 172 depends on the DimmingBrightness key as well.
    UseModel("DisplayControls=1\n");
    EXPECT_EQ(Survivors(all, display), (std::vector<SHORT>{11, 12}));
    UseModel("DisplayControls=2\nDimmingBrightness=1\n");
    EXPECT_EQ(Survivors(all, display), (std::vector<SHORT>{163, 164, 172}));
    // The model before this one had DimmingBrightness=1. Losing 172 here shows that a key absent
    // from the new file does not keep its old value.
    UseModel("DisplayControls=3\n");
    EXPECT_EQ(Survivors(all, display), (std::vector<SHORT>{11, 12, 163, 164})) << "no DimmingBrightness key";
    UseModel("DisplayControls=3\nDimmingBrightness=0\n");
    EXPECT_EQ(Survivors({172}, display), (std::vector<SHORT>{}));
    // Without a panel model there is nothing to check against, and 172 stays.
    model::SetCurrentPanelModel(nullptr);
    EXPECT_EQ(Survivors({172}, display), (std::vector<SHORT>{172})) << "no panel model file open";
}

TEST_F(PanelModelChecks, ObjectCommandsAndAttributesFollowThePixelGraphicsSupport) {
    UseModel("DisplayControls=3\n");
    // Set after UseModel, since reading the description could overwrite it.
    panel.selectionByObjectId = 0;
    display.capabilities = 0;
    EXPECT_EQ(Survivors({161, 162, 175, 90}, display), (std::vector<SHORT>{90}));
    // Both settings are switched together, so the outcome is reversed: the three object commands
    // stay and the attribute goes. The test does not show which setting decides for which command.
    display.capabilities = DISPLAY_CAP_PIXEL_ZORDER;
    panel.selectionByObjectId = 1;
    EXPECT_EQ(Survivors({161, 162, 175, 90}, display), (std::vector<SHORT>{161, 162, 175}));
}

// ---- pages, objects and reports --------------------------------------------

TEST(MacroCommandChanges, PageCommandsFollowInsertionAndDeletionInEveryList) {
    // Every command in this test points to page 4, and each case makes one change to the pages.
    struct Case {
        bool insert;
        int page;
        std::vector<WORD> gotoPages;  // of the lists, in order; empty when removed
    };
    // Inserting after 2 or after 0 moves page 4 to 5, deleting page 1 moves it to 3, and inserting
    // after 5 leaves it alone. Deleting page 4 itself removes the commands, hence the empty list.
    const std::vector<Case> cases = {{true, 2, {5}}, {false, 4, {}}, {false, 1, {3}}, {true, 5, {4}}, {true, 0, {5}}};
    for (const Case& c : cases) {
        FakeLists lists;
        lists.host.pages = 5;
        for (int context : {0, 3, MACRO_CONTEXT_SYSTEM, MACRO_CONTEXT_ALARM_PAGE}) {
            lists.Macro(context).Append(Load(Record(79, {4, 0})).release());
            lists.Macro(context).Append(Load(Record(105, {4, 0, 0, 0})).release());
        }
        lists.TouchMacro().Append(Load(Record(79, {4, 0})).release());
        lists.TouchMacro().Append(Load(Record(105, {4, 0, 0, 0})).release());
        // The count is changed before the notification, so the walk sees the number of pages after
        // the change: 6 or 4.
        lists.host.pages = c.insert ? 6 : 4;
        if (c.insert)
            model::NotifyPageInserted(lists, nullptr, c.page);
        else
            model::NotifyPageDeleted(lists, nullptr, c.page);

        // The touch keys are not reached through a context number, so their list is added by hand.
        // A walk that forgot it would fail here.
        std::vector<CMacroKeyDataVector*> all = {lists.GetKeyMacros(0), lists.GetKeyMacros(3),
                                                 lists.GetKeyMacros(MACRO_CONTEXT_SYSTEM),
                                                 lists.GetKeyMacros(MACRO_CONTEXT_ALARM_PAGE), lists.touchKeys.get()};
        for (CMacroKeyDataVector* list : all) {
            std::vector<WORD> pages;
            for (CMacroKeyData* key : list->Keys())
                for (CPrimitiveData* p : key->GetPrimitiveList(KEY_EVENT_PRESSED)->Primitives()) {
                    if (auto* go = dynamic_cast<CPrimitiveGotoPage*>(p)) pages.push_back(go->GetPageNumber());
                    if (auto* recipe = dynamic_cast<CPrimitiveRecipeControl*>(p)) pages.push_back(recipe->GetPage());
                }
            std::vector<WORD> expected;
            // Each macro holds a go to page and a recipe command for the same page, so each
            // expected number appears twice.
            for (WORD page : c.gotoPages) expected.insert(expected.end(), {page, page});
            EXPECT_EQ(pages, expected) << (c.insert ? "insert after " : "delete ") << c.page;
        }
    }
}

TEST(MacroCommandChanges, PageNumbersBeyondThePagesAndRecipePageZeroStay) {
    FakeLists lists;
    // This is already the count after the insertion. Page 9 lies beyond it and must stay 9,
    // although an insertion after 0 moves the real pages up by one.
    lists.host.pages = 6;
    lists.Macro(0).Append(Load(Record(79, {9, 0})).release());
    lists.Macro(0).Append(Load(Record(105, {0, 0, 1, 0})).release());
    lists.Macro(0).Append(Load(Record(148, {2, 0, 5, 0})).release());
    model::NotifyPageInserted(lists, nullptr, 0);
    const auto& primitives = lists.Macro(0).Primitives();
    EXPECT_EQ(dynamic_cast<CPrimitiveGotoPage&>(*primitives[0]).GetPageNumber(), 9);
    EXPECT_EQ(dynamic_cast<CPrimitiveRecipeControl&>(*primitives[1]).GetPage(), 0);
    // The commands are renumbered in place, so this reference follows both page fields through the
    // first two changes, 2 and 5 becoming 3 and 6. The last deletion removes the command, and the
    // reference must not be used after that.
    auto& menu = dynamic_cast<CPrimitiveGoToRecipeMenu&>(*primitives[2]);
    EXPECT_EQ(menu.GetMenuPage(), 3);
    EXPECT_EQ(menu.GetRecipePage(), 6);
    lists.host.pages = 5;
    model::NotifyPageDeleted(lists, nullptr, 4);
    EXPECT_EQ(menu.GetMenuPage(), 3);
    EXPECT_EQ(menu.GetRecipePage(), 5);
    // The recipe page is 5 by now, so losing that page takes the whole command away although its
    // menu page 3 still exists.
    model::NotifyPageDeleted(lists, nullptr, 5);
    EXPECT_EQ(Opcodes(lists.Macro(0)), (std::vector<SHORT>{79, 105})) << "the menu's recipe page is gone";
}

TEST(MacroCommandChanges, ObjectCommandsStandWhereTheirObjectIsAndGoWithIt) {
    FakeLists lists;
    lists.host.pages = 4;
    CPageData page3(3), system(MACRO_CONTEXT_SYSTEM);
    auto* object = new TestObject(1, 1);
    object->touchOrder = 5;
    object->SetNumber(7);
    auto* group = new TestObject(OBTYPE_GROUP, 1);
    group->touchOrder = 5;
    group->SetNumber(8);
    ASSERT_TRUE(page3.AddObject(nullptr, object, false, false));
    ASSERT_TRUE(page3.AddObject(nullptr, group, false, false));
    // Only page 3 and the system context get entries. Looking up page 4 or context 0 gives null,
    // and the display command is refused there.
    lists.host.entries = {{3, &page3}, {MACRO_CONTEXT_SYSTEM, &system}};

    auto display7 = Load(Record(161, {7, 0, 0, 0}));
    EXPECT_TRUE(display7->IsAllowedIn(3, 2));
    EXPECT_FALSE(display7->IsAllowedIn(4, 2)) << "page 4 has no object 7";
    EXPECT_FALSE(display7->IsAllowedIn(0, 2)) << "the keys of all pages have no entry";
    EXPECT_FALSE(Load(Record(162, {8, 0, 0, 0}))->IsAllowedIn(3, 2)) << "groups do not count";
    EXPECT_TRUE(Load(Record(175, {99, 0, 0, 0}))->IsAllowedIn(4, 2)) << "position on object ignores the page";

    // The macro takes the command over here, so display7 is empty from now on.
    lists.Macro(3).Append(display7.release());
    lists.Macro(0).Append(Load(Record(175, {7, 0, 0, 0})).release());
    lists.Macro(MACRO_CONTEXT_SYSTEM).Append(Load(Record(162, {7, 0, 0, 0})).release());
    // A second hide command, for object 6. It is the single 162 left after object 7 is deleted.
    lists.Macro(MACRO_CONTEXT_SYSTEM).Append(Load(Record(162, {6, 0, 0, 0})).release());
    model::NotifyObjectDeleted(lists, nullptr, 7);
    EXPECT_TRUE(lists.Macro(3).IsEmpty());
    EXPECT_TRUE(lists.Macro(0).IsEmpty());
    EXPECT_EQ(Opcodes(lists.Macro(MACRO_CONTEXT_SYSTEM)), (std::vector<SHORT>{162}));
}

TEST(MacroCommandChanges, ReportCommandsFollowTheReportSet) {
    FakeLists lists;
    lists.host.pages = 2;
    lists.host.hasReports = true;
    lists.host.reports = {std::string("Day"), std::string("Shift"), std::string("Week")};
    // The host is filled before this load because validity is decided while loading: number 2 has
    // a slot, number 5 below does not.
    auto report2 = Load(Record(109, {2, 0}));
    ASSERT_TRUE(report2->IsValid());
    EXPECT_EQ(report2->GetDescription(), "Print Report: Shift");
    EXPECT_FALSE(Load(Record(109, {5, 0}))->IsValid()) << "beyond the three reports";
    EXPECT_TRUE(report2->IsAllowedIn(5, 2));

    // Clones go into the macros, so report2 keeps its number 2 for the checks at the end.
    lists.Macro(1).Append(report2->Clone());
    lists.Macro(MACRO_CONTEXT_SYSTEM).Append(report2->Clone());
    // The slot goes first, then the notification. "Shift" is now slot 0 and the command drops from
    // 2 to 1, so it still prints the same report.
    lists.host.reports.erase(lists.host.reports.begin());
    model::NotifyReportDeleted(lists, nullptr, 1);
    auto& moved = dynamic_cast<CPrimitivePrintReport&>(*lists.Macro(1).Primitives().front());
    EXPECT_EQ(moved.GetReportNumber(), 1);
    EXPECT_EQ(moved.GetDescription(), "Print Report: Shift");
    // The command now holds number 1 itself, so the same notification deletes it this time.
    model::NotifyReportDeleted(lists, nullptr, 1);
    EXPECT_TRUE(lists.Macro(1).IsEmpty());
    EXPECT_TRUE(lists.Macro(MACRO_CONTEXT_SYSTEM).IsEmpty());

    lists.host.reports.clear();
    EXPECT_FALSE(report2->IsAllowedIn(5, 2)) << "no report defined";
    // Number 2 has no slot any more, and the name is left blank instead of reading past the list.
    EXPECT_EQ(report2->GetDescription(), "Print Report: ");
    lists.host.hasReports = false;
    EXPECT_FALSE(Load(Record(109, {1, 0}))->IsValid());
}

TEST(MacroCommandAttribute, NewCommandsStartAtTheCursorAndConfirmedRectanglesFitThePanel) {
    FakeCommandHost host;
    FakePanel panel;  // 16 rows of 40 columns, 6 x 8 cells
    model::SetCurrentPanelDescription(&panel);
    // Pixel 26 across in cells 6 wide is column 26 / 6 = 4, and pixel 23 down in cells 8 high is
    // row 23 / 8 = 2. Counted from 1 that gives row 3, column 5, as stored below.
    host.cursor = {4 * 6 + 2, 2 * 8 + 7};
    auto attribute = Make<CPrimitiveAttribute>(32783);
    EXPECT_EQ(Store(*attribute), (Bytes{90, 0, 5, 0, 3, 5, 1, 1, 0}));
    // The panel is a local object, so the global pointer to it is cleared as soon as the command
    // has its defaults.
    model::SetCurrentPanelDescription(nullptr);

    struct Case {
        model::AttributeParameters in, out;
    };
    // The values are row, column, width, height and attribute. A start outside the grid goes to 1,
    // then the size is cut to what remains: from column 38 of 40 a width of 10 becomes 3. In the
    // last row column 41 becomes 1, width 50 becomes 40, and row 16 leaves a height of 1.
    const std::vector<Case> cases = {
        {{20, 1, 1, 1, 0}, {1, 1, 1, 1, 0}},   {{1, 38, 10, 1, 0}, {1, 38, 3, 1, 0}},
        {{14, 1, 1, 5, 0}, {14, 1, 1, 3, 0}},  {{0, 0, 2, 2, 0}, {1, 1, 2, 2, 0}},
        {{16, 41, 50, 9, 0}, {16, 1, 40, 1, 0}},
    };
    for (const Case& c : cases) {
        model::AttributeParameters p = c.in;
        CPrimitiveAttribute::FitToGrid(p, 16, 40);
        // The parameters are five single bytes, so both sides are compared as raw bytes.
        const auto* got = reinterpret_cast<const BYTE*>(&p);
        const auto* want = reinterpret_cast<const BYTE*>(&c.out);
        EXPECT_EQ(Bytes(got, got + 5), Bytes(want, want + 5)) << int(c.in.row) << "," << int(c.in.column);
    }
}

}  // namespace

// The display-text and trend commands (records, string folder references,
// descriptions, validity), the panel key map with the key strip's selection
// rules, the key configuration's item lists, and the macro editor's tool
// bars, hidden commands and insertion.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/KeyConfiguration.h"
#include "model/macros/KeyMacroTables.h"
#include "model/macros/MacroEditorRules.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PanelKeyMap.h"
#include "model/macros/PrimitiveDataVector.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/LanguageHost.h"
#include "model/macros/MacroHost.h"
#include "modelservices/TextTrendDialogs.h"
#include "modelservices/TrendCommandHost.h"
#include "win32/memory.h"

namespace {

// PrepareForStore comes before the size is asked, the same order Commit uses. With several
// languages it has a lasting effect: the text enters the string folder and the record holds a
// reference, which the caller has to return.
std::vector<BYTE> Stored(CPrimitiveData& primitive) {
    primitive.PrepareForStore();
    std::vector<BYTE> bytes(primitive.GetRecordSize());
    primitive.StoreAction(reinterpret_cast<sACTION*>(bytes.data()));
    return bytes;
}

// Lays out a two-byte opcode, a two-byte parameter length and the parameters, low byte first.
// Record(155, {4, 3, 2, 1}) becomes 155, 0, 4, 0, 4, 3, 2, 1. The length field matches the bytes
// given, so a damaged record in these tests is damaged inside its parameters.
std::vector<BYTE> Record(SHORT opcode, std::vector<BYTE> parameters) {
    const WORD length = static_cast<WORD>(parameters.size());
    std::vector<BYTE> bytes(ACTION_HEADER_SIZE + parameters.size());
    std::memcpy(bytes.data(), &opcode, 2);
    std::memcpy(bytes.data() + 2, &length, 2);
    std::copy(parameters.begin(), parameters.end(), bytes.begin() + ACTION_HEADER_SIZE);
    return bytes;
}

template <typename Kind = CPrimitiveData>
std::unique_ptr<Kind> Load(const std::vector<BYTE>& record) {
    // The factory gets a bare pointer, so the record's own length field is its sole bound for
    // reading. A record that produces another class than Kind ends as a null pointer, which is why
    // tests assert the result before using it.
    CPrimitiveData* loaded = CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data()));
    return std::unique_ptr<Kind>(dynamic_cast<Kind*>(loaded));
}

// A string's position in the list is its language index, and the length of the list fixes the
// number of languages.
CLightMLStringBasic Texts(std::vector<std::string> languages) {
    CLightMLStringBasic text(static_cast<int>(languages.size()));
    for (std::size_t i = 0; i < languages.size(); ++i) text.PutLanguage(static_cast<int>(i), languages[i].c_str());
    return text;
}

class FakeTrendHost : public model::TrendCommandHost {
public:
    std::vector<model::TrendBufferEntry> TrendBuffers() const override { return buffers; }
    bool EntryHasTrendWindow(int context) const override { return context == windowContext; }
    bool OldControllerProtocol() const override { return oldProtocol; }

    std::vector<model::TrendBufferEntry> buffers;
    // Matches none of the contexts used below, so no entry has a trend window until a test sets
    // one.
    int windowContext = -100;
    bool oldProtocol = false;
};

class FakeMacroHost : public model::MacroHost {
public:
    std::optional<std::string> TrendBufferName(LONG id) const override {
        for (const auto& buffer : buffers)
            if (buffer.id == id) return buffer.name;
        return std::nullopt;
    }
    std::optional<TrendWindow> FindTrendWindow(int number) const override {
        // Trend window numbers start at 1 while the vector starts at 0. Number 0 and numbers past
        // the end find nothing.
        if (number < 1 || number > static_cast<int>(windows.size())) return std::nullopt;
        return windows[static_cast<std::size_t>(number - 1)];
    }
    std::vector<model::TrendBufferEntry> buffers;
    std::vector<TrendWindow> windows;
};

// Dialogs that record what they were given and answer as told.
class ScriptedDialogs : public model::TextTrendDialogs {
public:
    bool EditDisplayText(HWND, model::DisplayTextParameters& parameters) override {
        // Recorded before the answer is given, so a cancelled dialog also shows what it was
        // offered. On cancel the caller's parameters stay untouched.
        shownText = parameters;
        if (!confirm) return false;
        parameters = displayText;
        return true;
    }
    bool EditTrendBuffer(HWND, int context, LONG& id) override {
        shownContext = context;
        if (!confirm) return false;
        id = bufferId;
        return true;
    }
    bool EditTrendWindow(HWND, int context, model::TrendWindowParameters& parameters) override {
        shownContext = context;
        if (!confirm) return false;
        parameters = window;
        return true;
    }
    bool confirm = true;
    model::DisplayTextParameters displayText, shownText;
    LONG bufferId = 0;
    model::TrendWindowParameters window;
    // Differs from -1, the context of a loaded command, and from the contexts tests pass, so a
    // dialog that was never opened can be told apart.
    int shownContext = -2;
};

// Owns the fakes and the project image for one test. The hosts are global pointers into this
// object: members are built before the constructor body registers them, and the destructor body
// clears them while the members still exist. The environment has to be declared before the image,
// which is built on its document.
class MacroCommandFixture : public ::testing::Test {
protected:
    MacroCommandFixture() {
        model::SetCurrentTrendCommandHost(&trendHost);
        model::SetCurrentMacroHost(&macroHost);
        model::SetCurrentTextTrendDialogs(&dialogs);
        // The language settings are global and would carry a working language over from an earlier
        // test.
        model::CurrentLanguageGlobals() = {};
    }
    ~MacroCommandFixture() override {
        model::SetCurrentTextTrendDialogs(nullptr);
        model::SetCurrentMacroHost(nullptr);
        model::SetCurrentTrendCommandHost(nullptr);
        model::CurrentLanguageGlobals() = {};
    }
    // Reads the use count straight from the folder's table in the project, without going through
    // the commands under test. An index beyond the table and an entry whose hash is zero both
    // count as 0 references.
    WORD References(WORD index) {
        sSTRINGFOLDERENTRY entry{};
        auto block =
            win32::resolve(pavutil2mfc::folderTableHandle(&image.Project()) + index * sizeof entry, sizeof entry);
        if (block.empty()) return 0;
        std::memcpy(&entry, block.data(), sizeof entry);
        return entry.hash ? entry.refCount : 0;
    }
    // A commit: the previous block returns its references, the macro is
    // stored into a new one.
    VADDR Commit(CPrimitiveDataVector& macro, VADDR previous) {
        FreeMacroBlock(previous);
        // The 0 returned for an emptied macro may be passed as the previous block of a later
        // commit, just as the first commit passes 0.
        if (macro.IsEmpty()) return 0;
        macro.PrepareForStore();
        // Asked only after preparing, so that the block is exactly as large as the record bytes
        // StoreToBlock writes.
        const DWORD size = macro.GetBlockSize();
        const VADDR block = win32::heapCalloc(size);
        EXPECT_TRUE(macro.StoreToBlock(win32::resolve(block, size), 1));
        return block;
    }

    ModelEnvironment environment;
    TestImage image{environment.document};
    FakeTrendHost trendHost;
    FakeMacroHost macroHost;
    ScriptedDialogs dialogs;
};

// ---- display text -----------------------------------------------------------

using DisplayText = MacroCommandFixture;

TEST_F(DisplayText, SingleLanguageRecordCarriesTheCharactersThatFitFromTheColumn) {
    struct Case {
        BYTE column;
        std::string text;
        BYTE count;
    };
    // Columns start at 1 on a line of 40 characters, so the room left is 41 minus the column. At
    // column 35 ten characters shrink to 41 - 35 = 6, at column 41 nothing fits, and at column 1
    // the two characters of the text are the limit.
    for (const Case& c : {Case{35, "ABCDEFGHIJ", 6}, Case{41, "ABCDEFGHIJ", 0}, Case{1, "AB", 2}, Case{40, "", 0}}) {
        CPrimitiveDisplayText command;
        command.SetPosition(3, c.column);
        command.SetText(Texts({c.text}));
        const auto stored = Stored(command);
        // The parameters are row, column and character count, one byte each, followed by the
        // characters without a terminator. The text therefore starts at byte 7, behind the four
        // header bytes.
        ASSERT_EQ(stored.size(), ACTION_HEADER_SIZE + 3u + c.count) << int(c.column);
        EXPECT_EQ(stored[2], 3 + c.count);
        EXPECT_EQ(stored[4], 3);
        EXPECT_EQ(stored[5], c.column);
        EXPECT_EQ(stored[6], c.count);
        EXPECT_EQ(std::string(stored.begin() + 7, stored.end()), c.text.substr(0, c.count));
        auto loaded = Load<CPrimitiveDisplayText>(stored);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->IsValid());
        // Characters beyond the line's end are not kept anywhere in the record, so loading returns
        // the shortened text.
        EXPECT_EQ(std::string(loaded->GetText().GetLanguage(0).GetString()), c.text.substr(0, c.count));
    }
}

// Refusal does not mean a null result: the factory still creates the command, and the command
// reports itself as invalid. The header lengths are honest here, and the contradiction lies in the
// count or in parameters that are missing.
TEST_F(DisplayText, DamagedRecordsAreRefusedWithoutReadingPastThem) {
    // The count names more characters than the record holds.
    auto overlong = Load<CPrimitiveDisplayText>(Record(81, {1, 1, 9, 'A', 'B'}));
    // The count says 9 but two characters follow. The text stays empty instead of taking the two
    // that are there.
    ASSERT_TRUE(overlong);
    EXPECT_FALSE(overlong->IsValid());
    EXPECT_TRUE(overlong->GetText().GetLanguage(0).IsEmpty());
    // Row and column without the count byte, one short of the smallest form.
    auto headless = Load<CPrimitiveDisplayText>(Record(81, {1, 1}));
    ASSERT_TRUE(headless);
    EXPECT_FALSE(headless->IsValid());
    // A multi-language record whose index names no folder entry: empty text.
    image.AddLanguages(2);
    auto dangling = Load<CPrimitiveDisplayText>(Record(81, {1, 1, 0, 0x34, 0x12}));
    // The last two bytes are the folder index, low byte first, so this record asks for entry
    // 0x1234.
    ASSERT_TRUE(dangling);
    EXPECT_TRUE(dangling->GetText().IsEmpty());
    // In a project with several languages a two-byte index follows the zero count, and here only
    // half of it is present.
    auto indexless = Load<CPrimitiveDisplayText>(Record(81, {1, 1, 0, 7}));
    ASSERT_TRUE(indexless);
    EXPECT_FALSE(indexless->IsValid());
}

// Follows one folder entry through its life: stored once alone, released, committed three times as
// part of a macro, and finally dropped when the macro is emptied. The index found in the first
// record is used throughout, so the same text must land in the same entry again.
TEST_F(DisplayText, SeveralLanguagesStoreOneFolderReferenceThatFreeingReturns) {
    image.AddLanguages(2);
    CPrimitiveDataVector macro;
    auto* command = new CPrimitiveDisplayText;
    command->SetPosition(2, 5);
    command->SetText(Texts({"Hello", "Hallo"}));
    macro.Append(command);
    const auto stored = Stored(*command);
    // Row, column, a count of zero and a two-byte folder index make five parameter bytes, however
    // long the texts are.
    ASSERT_EQ(stored.size(), ACTION_HEADER_SIZE + 5u);
    EXPECT_EQ(stored[2], 5);
    EXPECT_EQ(stored[6], 0);
    WORD index = 0;
    std::memcpy(&index, stored.data() + 7, 2);
    ASSERT_NE(index, 0);
    EXPECT_EQ(References(index), 1);
    // Loading reads the text and keeps the stored record's reference.
    auto loaded = Load<CPrimitiveDisplayText>(stored);
    EXPECT_EQ(std::string(loaded->GetText().GetLanguage(1).GetString()), "Hallo");
    EXPECT_EQ(References(index), 1);
    // Gives back the reference that Stored took. That record never became a macro block, so no
    // commit would release it and the counts below would come out one too high.
    RemoveString(index, &image.Project(), nullptr, 0, TRUE);

    VADDR block = 0;
    // Each round releases the old block's reference and takes a new one, so the count has to
    // return to 1. If freeing kept the reference, the second round would already show 2.
    for (int commit = 0; commit < 3; ++commit) {
        block = Commit(macro, block);
        EXPECT_EQ(References(index), 1) << commit;
    }
    macro.DeleteAll();
    // Committing the emptied macro stores nothing but still frees the last block, which brings the
    // count down to 0.
    block = Commit(macro, block);
    EXPECT_EQ(References(index), 0);
}

// Together the texts have 320 characters, more than a one-byte count could state. They survive
// because the record holds just the folder index and the characters live in the folder.
TEST_F(DisplayText, FourLanguagesOfEightyCharactersSurviveStoreAndLoad) {
    image.AddLanguages(4);
    std::vector<std::string> languages;
    for (char letter : {'a', 'b', 'c', 'd'}) languages.push_back(std::string(80, letter));
    CPrimitiveDisplayText command;
    command.SetText(Texts(languages));
    const auto stored = Stored(command);
    auto loaded = Load<CPrimitiveDisplayText>(stored);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(loaded->GetText().GetLanguage(i).GetString()), languages[static_cast<std::size_t>(i)]);
}

// A new text replaces the whole set, so the language count falls from 3 to 1, and CopyFrom takes a
// four-language command down to 1 in the same way. Leftover languages would otherwise be stored
// along with the new text.
TEST_F(DisplayText, ReplacingTheTextDropsLanguagesItNoLongerHas) {
    CPrimitiveDisplayText command;
    command.SetText(Texts({"a", "b", "c"}));
    command.SetText(Texts({"x"}));
    EXPECT_EQ(command.GetText().NumLanguages(), 1);
    CPrimitiveDisplayText copy;
    copy.SetText(Texts({"p", "q", "r", "s"}));
    copy.CopyFrom(command);
    EXPECT_EQ(copy.GetText().NumLanguages(), 1);
}

TEST_F(DisplayText, DescriptionShowsTheWorkingLanguageOfAMultiLanguageProject) {
    CPrimitiveDisplayText command;
    command.SetPosition(2, 7);
    command.SetText(Texts({"one", "two"}));
    // Language indexes start at 0, so this selects "two". It has no effect until the project has
    // several languages: the first description below still shows language 0.
    model::CurrentLanguageGlobals().current = 1;
    EXPECT_EQ(command.GetDescription(), "Display text \"one\" at R 2 : C 7");
    image.AddLanguages(2);
    EXPECT_EQ(command.GetDescription(), "Display text \"two\" at R 2 : C 7");
}

TEST_F(DisplayText, EditTakesTheDialogsValuesOnlyOnOk) {
    CPrimitiveDisplayText command;
    command.SetPosition(1, 1);
    command.SetText(Texts({"old"}));
    dialogs.confirm = false;
    EXPECT_FALSE(command.EditParameters(TRUE, nullptr));
    EXPECT_EQ(command.GetColumn(), 1);
    EXPECT_EQ(std::string(command.GetText().GetLanguage(0).GetString()), "old");
    dialogs.confirm = true;
    // Ten characters at column 35 again leave room for 6, so the count is cut as soon as the
    // dialog's values are taken and the parameter length is 3 + 6 = 9.
    dialogs.displayText = {4, 35, "ABCDEFGHIJ"};
    EXPECT_TRUE(command.EditParameters(FALSE, nullptr));
    EXPECT_EQ(command.GetRow(), 4);
    EXPECT_EQ(command.GetColumn(), 35);
    EXPECT_EQ(command.GetCharacterCount(), 6);
    EXPECT_EQ(command.GetParamLength(), 9);
}

// The capability check leaves its verdict in the command's validity, whereas IsAllowedIn only
// answers for a context and changes nothing. A zeroed display record shows that the pixel object
// flag alone causes the refusal.
TEST_F(DisplayText, PixelObjectPanelsAndSpecialScreensRefuseTheCommand) {
    CPrimitiveDisplayText command;
    sDISPLAYREC display{};
    command.CheckPanelCapabilities(nullptr, &display);
    EXPECT_TRUE(command.IsValid());
    display.capabilities = DISPLAY_CAP_PIXEL_ZORDER;
    command.CheckPanelCapabilities(nullptr, &display);
    EXPECT_FALSE(command.IsValid());
    EXPECT_TRUE(command.IsAllowedIn(0, 2));
    EXPECT_TRUE(command.IsAllowedIn(12, 2));
    EXPECT_FALSE(command.IsAllowedIn(MACRO_CONTEXT_SYSTEM, 8));
}

// ---- trend commands ---------------------------------------------------------

using TrendCommands = MacroCommandFixture;

TEST_F(TrendCommands, RecordsRoundTripAndShortOnesAreRefused) {
    CPrimitiveTrendWindow window;
    window.SetParameters(kTrendZoomY, 2, 80);
    const auto stored = Stored(window);
    // Action and window number take two bytes each and the value takes four, low byte first.
    EXPECT_EQ(stored, Record(156, {8, 0, 2, 0, 80, 0, 0, 0}));
    auto loaded = Load<CPrimitiveTrendWindow>(stored);
    // The eight parameter bytes have no place for the context, so a loaded command starts with -1.
    // Storing it again still yields identical bytes.
    EXPECT_EQ(loaded->GetContext(), -1);
    EXPECT_EQ(Stored(*loaded), stored);
    CPrimitiveTrendBuffer buffer;
    buffer.SetBufferId(0x01020304);
    EXPECT_EQ(Stored(buffer), Record(155, {4, 3, 2, 1}));
    // The buffer id needs four bytes and the window command eight, so two and four bytes are both
    // too short.
    EXPECT_FALSE(Load(Record(155, {1, 2}))->IsValid());
    EXPECT_FALSE(Load(Record(156, {1, 0, 1, 0}))->IsValid());
}

TEST_F(TrendCommands, DescriptionsNameTheBufferAndTheWindowWithItsValue) {
    macroHost.buffers = {{"Oven", 7, 0}};
    CPrimitiveTrendBuffer buffer;
    buffer.SetBufferId(7);
    EXPECT_EQ(buffer.GetDescription(), "Trend buffer print: Oven");
    buffer.SetBufferId(8);
    // An id the host does not know empties the whole description, prefix included.
    EXPECT_EQ(buffer.GetDescription(), "");

    macroHost.windows = {{"Temp", true}, {"Flow", false}};
    struct Case {
        WORD action, number;
        DWORD value;
        std::string text;
    };
    // The flag of a window decides how a scroll distance reads: for Temp 3725 becomes 1 h, 2 min
    // and 5 s, for Flow it stays a number. Zoom values stay numbers even for Temp, and actions 0
    // and 4 show no value. Window 3 does not exist, so its name is left out while the colon
    // remains.
    for (const Case& c : {Case{0, 1, 0, "Trend Window: Reset Trend Wnd. Time:Temp"},
                          Case{1, 1, 3725, "Trend Window: Scroll Forward:Temp:01:02:05"},
                          Case{1, 2, 3725, "Trend Window: Scroll Forward:Flow:3725"},
                          Case{7, 1, 50, "Trend Window: Zoom X:Temp:50"},
                          Case{4, 3, 0, "Trend Window: On/Off Cursor:"}}) {
        CPrimitiveTrendWindow window;
        window.SetParameters(c.action, c.number, c.value);
        EXPECT_EQ(window.GetDescription(), c.text);
    }
}

TEST_F(TrendCommands, BufferPrintFollowsItsBufferThePanelAndTheProtocol) {
    CPrimitiveTrendBuffer buffer;
    buffer.SetBufferId(3);
    // The return value says whether the command was affected, and the deletion of another buffer
    // must leave it valid.
    EXPECT_FALSE(buffer.OnTrendBufferDeleted(4));
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_TRUE(buffer.OnTrendBufferDeleted(3));
    EXPECT_FALSE(buffer.IsValid());

    sDISPLAYREC display{};
    display.capabilities = DISPLAY_CAP_TRENDS;
    CPrimitiveTrendBuffer supported;
    supported.CheckPanelCapabilities(nullptr, &display);
    EXPECT_TRUE(supported.IsValid());
    trendHost.oldProtocol = true;
    supported.CheckPanelCapabilities(nullptr, &display);
    EXPECT_FALSE(supported.IsValid());
    // A new command is needed because the previous one is already invalid and could not show that
    // the missing trend capability is a cause of its own.
    CPrimitiveTrendBuffer unsupported;
    trendHost.oldProtocol = false;
    display.capabilities = 0;
    unsupported.CheckPanelCapabilities(nullptr, &display);
    EXPECT_FALSE(unsupported.IsValid());

    // Permission depends on the project having a trend buffer, not on this command's state: the
    // command was made invalid above, yet it is allowed once a buffer exists. The alarm page
    // refuses it even then.
    EXPECT_FALSE(buffer.IsAllowedIn(2, 2));
    trendHost.buffers = {{"A", 1, 0}};
    EXPECT_TRUE(buffer.IsAllowedIn(2, 2));
    EXPECT_TRUE(buffer.IsAllowedIn(0, 2));
    EXPECT_FALSE(buffer.IsAllowedIn(MACRO_CONTEXT_ALARM_PAGE, 2));
    CPrimitiveTrendWindow window;
    trendHost.windowContext = 4;
    // The window command is tied to a single context, the one the host reports as having a trend
    // window.
    EXPECT_TRUE(window.IsAllowedIn(4, 2));
    EXPECT_FALSE(window.IsAllowedIn(5, 2));
}

// ---- panel key map and key strip ----------------------------------------------

TEST(PanelKeyMap, EntriesFollowTheStripOrderInBothVariants) {
    sPANELKEYMAPENTRY map[PANEL_KEY_MAP_SIZE];
    model::FillPanelKeyMap(map, PANEL_KEYS_STANDARD);
    BYTE first[8];
    // The first entry is compared as raw bytes, which pins its layout in memory as well as its
    // values.
    std::memcpy(first, &map[0], sizeof first);
    EXPECT_EQ(std::vector<BYTE>(first, first + 8), (std::vector<BYTE>{0x21, 0, 2, 0, 0x50, 0x23, 0, 0}));
    EXPECT_EQ(map[35].keyCode, 68);
    // Positions start at 0 and key names at 1, so position 35 shows F 36.
    EXPECT_EQ(model::PanelKeyText(map[35], 35), "F 36");
    EXPECT_EQ(model::PanelKeyText(map[36], 36), "HELP");
    EXPECT_EQ(model::PanelKeyText(map[41], 41), "0");
    EXPECT_EQ(model::PanelKeyText(map[50], 50), "9");
    EXPECT_EQ(map[63].keyCode, 99);
    EXPECT_EQ(map[63].kind, PANEL_KEY_IMAGE);
    EXPECT_EQ(map[65].keyCode, 101);
    EXPECT_EQ(map[65].id, 8);

    // The other variant renames position 36 from HELP to INFO and turns position 63 from an image
    // into the text ESC. Refilling the same array shows that the old entries are overwritten.
    model::FillPanelKeyMap(map, PANEL_KEYS_INFO_ESC);
    EXPECT_EQ(model::PanelKeyText(map[36], 36), "INFO");
    EXPECT_EQ(map[63].kind, PANEL_KEY_TEXT);
    EXPECT_EQ(model::PanelKeyText(map[63], 63), "ESC");
}

TEST(PanelKeyMap, StripSelectionScrollsToKeepTheSelectionVisible) {
    sPANELKEYMAPENTRY map[PANEL_KEY_MAP_SIZE];
    model::FillPanelKeyMap(map, PANEL_KEYS_STANDARD);
    auto view = model::KeyStripStart(model::PanelKeyPosition(map, 68));
    EXPECT_EQ(view.selected, 35);
    // The strip shows eight cells, and a selection further right is placed in the last one: 35 - 7
    // = 28.
    EXPECT_EQ(view.firstVisible, 28);
    view = model::KeyStripStart(model::PanelKeyPosition(map, 0));
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(view.firstVisible, 0);

    // The strip ends at position 65, so the first visible cell becomes 65 - 7 = 58.
    EXPECT_TRUE(model::MoveKeyStripSelection(view, PANEL_KEY_LAST_POSITION));
    EXPECT_EQ(map[view.selected].keyCode, 101);
    EXPECT_EQ(view.firstVisible, 58);
    // A move past the end is refused and keeps the selection, whereas the negative position
    // further down is accepted and taken as 0.
    EXPECT_FALSE(model::MoveKeyStripSelection(view, view.selected + 1));
    EXPECT_EQ(view.selected, 65);
    EXPECT_TRUE(model::MoveKeyStripSelection(view, 50));
    // Position 50 lies left of the visible range that starts at 58, so the strip scrolls just far
    // enough to make it the first cell.
    EXPECT_EQ(view.firstVisible, 50);
    EXPECT_TRUE(model::MoveKeyStripSelection(view, -8));
    EXPECT_EQ(view.selected, 0);
}

TEST(PanelKeyMap, ClicksPickAVisibleCellAndANarrowStripTakesNone) {
    struct Case {
        int first, x, width;
        std::optional<int> position;
    };
    // A cell is an eighth of the width, 20 at width 160. With the strip starting at 10, x = 45
    // falls in cell 2 and gives 12. Starting at 60, the last cell would be 67 and is held at 65,
    // the end of the map. A width of 7 makes the cell width 0, so there is no cell to pick and no
    // division by it may happen.
    for (const Case& c : {Case{0, 0, 160, 0}, Case{0, 159, 160, 7}, Case{10, 45, 160, 12},
                          Case{10, 500, 160, 17},  // beyond the last cell: the last visible one
                          Case{60, 159, 160, 65}, Case{0, 3, 7, std::nullopt}, Case{0, 3, 0, std::nullopt}}) {
        EXPECT_EQ(model::KeyStripClickPosition({c.first, c.first}, c.x, c.width), c.position)
            << c.first << "/" << c.x << "/" << c.width;
    }
}

// ---- key configuration --------------------------------------------------------

TEST(KeyConfiguration, AvailableAndConfiguredKeysSplitTheTable) {
    CMacroKeyDataVector list;
    // Two of these codes belong to the table of selectable keys. 0x201 and 253 do not, so they
    // appear in neither list of items although they stay in the vector.
    for (WORD code : {WORD{33}, WORD{5}, WORD{0x201}, WORD{253}}) list.Append(new CMacroKeyData(code));
    auto available = model::AvailableKeyItems(&list);
    // One less than the 36 function keys, because code 33 is configured. F2 is therefore the first
    // one left.
    EXPECT_EQ(available[0].size(), 35u);
    EXPECT_EQ(available[1].size(), 16u);
    EXPECT_EQ(available[2].size(), 13u);
    EXPECT_EQ(available[0].front().text, "F2");
    const auto configured = model::ConfiguredKeyItems(&list);
    ASSERT_EQ(configured.size(), 2u);
    EXPECT_EQ(configured[0].keyCode, 33);
    EXPECT_EQ(configured[1].keyCode, 5);
    EXPECT_EQ(configured[1].image, 54);

    model::AddConfiguredKey(list, 37);
    EXPECT_EQ(list.Keys().back()->GetKeyCode(), 37);
    available = model::AvailableKeyItems(&list);
    EXPECT_EQ(available[0].size(), 34u);
    EXPECT_TRUE(list.RemoveKey(37));
    available = model::AvailableKeyItems(&list);
    ASSERT_EQ(available[0].size(), 35u);
    // Code 37 is F5. With F1 still taken, the list starts at F2 and F5 stands at index 3, not at
    // the end where a plain append would put it.
    EXPECT_EQ(available[0][3].text, "F5");  // back in table order
    EXPECT_EQ(list.Keys().size(), 4u);      // the touch and power-up keys stay
    EXPECT_EQ(model::KeyImage(0x201), 0);
}

// ---- macro editor -------------------------------------------------------------

TEST(MacroEditorRules, ToolBarsFollowTheContextAndTheEvent) {
    struct Case {
        bool touch;
        int context, eventType;
        std::vector<int> bars;
    };
    // Context 32814 appears three times to separate the inputs: event type 8 gives a pair of bars,
    // event type 2 a single one, and the touch flag replaces that one with 493. The vectors are
    // compared in order, so the sequence of the bars counts too.
    for (const Case& c : {Case{false, 0, 2, {287, 154, 477}}, Case{false, 12, 6, {287, 154, 477}},
                          Case{false, 32814, 8, {541, 542}}, Case{false, 32814, 2, {159}},
                          Case{false, 32812, 2, {158}}, Case{false, 32813, 2, {160}}, Case{false, 32818, 2, {162}},
                          Case{false, 32819, 2, {157}}, Case{false, 32820, 2, {156}},
                          Case{true, 32814, 2, {493}}}) {
        EXPECT_EQ(model::MacroToolBars(c.touch, c.context, c.eventType), c.bars) << c.context << "/" << c.eventType;
    }
}

TEST(MacroEditorRules, HiddenCommandsFollowThePanelAndTheProject) {
    model::MacroEditorFacts facts;
    // 530 is the first firmware number that offers the password command, and 529 below is the last
    // that hides it.
    facts.firmware = 530;
    auto hidden = model::HiddenMacroCommands(facts, 1, 2);
    EXPECT_TRUE(hidden.count(ID_MACRO_DISPLAY_OBJECT) && hidden.count(ID_MACRO_HIDE_OBJECT));
    EXPECT_FALSE(hidden.count(ID_MACRO_DISPLAY_TEXT) || hidden.count(ID_MACRO_ATTRIBUTE));
    EXPECT_FALSE(hidden.count(ID_MACRO_ENTER_PASSWORD_IF_NEEDED));
    EXPECT_TRUE(hidden.count(ID_MACRO_MORE_1) && hidden.count(ID_MACRO_MORE_2) && hidden.count(ID_MACRO_MORE_3));

    // Pixel objects swap two groups: the text and attribute commands disappear and the object
    // commands take their place.
    facts.pixelObjects = true;
    facts.firmware = 529;
    hidden = model::HiddenMacroCommands(facts, 1, 2);
    EXPECT_TRUE(hidden.count(ID_MACRO_DISPLAY_TEXT) && hidden.count(ID_MACRO_ATTRIBUTE));
    EXPECT_FALSE(hidden.count(ID_MACRO_DISPLAY_OBJECT) || hidden.count(ID_MACRO_HIDE_OBJECT));
    EXPECT_TRUE(hidden.count(ID_MACRO_ENTER_PASSWORD_IF_NEEDED));
    EXPECT_TRUE(model::HiddenMacroCommands(facts, MACRO_CONTEXT_SYSTEM, 8).count(ID_MACRO_ENTER_PASSWORD_IF_NEEDED));

    struct Case {
        const char* what;
        void (*set)(model::MacroEditorFacts&);
        int command;
        bool hiddenAfter;
    };
    // Each setter changes just the facts its command depends on. Some rows sit on a limit, such as
    // popup, which appears at a key dialog value of 3 but not at 2. Others show that a single fact
    // is not enough: the dimmer needs both display control 2 and the dimming flag, and trend
    // printing is lost again under the old protocol.
    const Case cases[] = {
        {"popup", [](model::MacroEditorFacts& f) { f.popupSupport = true, f.keyDialogValue = 3; }, 32889, false},
        {"popup at 2", [](model::MacroEditorFacts& f) { f.popupSupport = true, f.keyDialogValue = 2; }, 32889, true},
        {"send", [](model::MacroEditorFacts& f) { f.driverCapability = 1; }, 33100, false},
        {"reference", [](model::MacroEditorFacts& f) { f.driverCapability = 0x10; }, 33289, false},
        {"no brightness", [](model::MacroEditorFacts& f) { f.displayControls = 1; }, 32899, true},
        {"brightness", [](model::MacroEditorFacts& f) { f.displayControls = 2; }, 32899, false},
        {"dimmer without key", [](model::MacroEditorFacts& f) { f.displayControls = 2; }, 33236, true},
        {"dimmer", [](model::MacroEditorFacts& f) { f.displayControls = 2, f.dimmingBrightness = true; }, 33236, false},
        {"contrast", [](model::MacroEditorFacts& f) { f.displayControls = 1; }, 33120, false},
        {"trend print", [](model::MacroEditorFacts& f) { f.hasTrendBuffer = f.trendSupport = true; }, 33011, false},
        {"trend print, old protocol",
         [](model::MacroEditorFacts& f) { f.hasTrendBuffer = f.trendSupport = f.oldControllerProtocol = true; }, 33011,
         true},
        {"trend window", [](model::MacroEditorFacts& f) { f.hasTrendWindow = true; }, 33016, false},
        {"port", [](model::MacroEditorFacts& f) { f.internalController = true; }, 33014, false},
        {"generic", [](model::MacroEditorFacts& f) { f.genericToggleSupport = true; }, 33298, false},
        {"object id", [](model::MacroEditorFacts& f) { f.selectionViaObjectId = true; }, 33239, false},
    };
    for (const Case& c : cases) {
        model::MacroEditorFacts plain;
        // Set to 0 so that the brightness, dimmer and contrast commands start hidden whatever the
        // struct's default is, which the check before the setter relies on.
        plain.displayControls = 0;
        EXPECT_TRUE(model::HiddenMacroCommands(plain, 0, 2).count(c.command)) << c.what;
        c.set(plain);
        EXPECT_EQ(model::HiddenMacroCommands(plain, 0, 2).count(c.command) == 1, c.hiddenAfter) << c.what;
    }
}

using MacroEditorInsert = MacroCommandFixture;

TEST_F(MacroEditorInsert, RefusalsAndCancelledDialogsLeaveTheMacroAsItWas) {
    CPrimitiveDataVector macro;
    using model::MacroInsertResult;
    macro.Append(new CPrimitiveTrendWindow);
    // The dialogs still confirm at this point, so the refusals up to the cancelled dialog come
    // from the insertion rules themselves.
    EXPECT_EQ(model::InsertMacroCommand(macro, ID_MACRO_SET_TOGGLE_KEY, MACRO_CONTEXT_SYSTEM, 2, true, nullptr),
              MacroInsertResult::ToggleKeyTwice);
    EXPECT_EQ(macro.GetCount(), 1);
    EXPECT_EQ(model::InsertMacroCommand(macro, ID_MACRO_SELECT_LANGUAGE, 1, 2, true, nullptr),
              MacroInsertResult::Ignored);
    // The only call here with false as its fifth argument, which is what leads to NoPasswords.
    EXPECT_EQ(model::InsertMacroCommand(macro, ID_MACRO_ENTER_PASSWORD_IF_NEEDED, 1, 2, false, nullptr),
              MacroInsertResult::NoPasswords);
    dialogs.confirm = false;
    EXPECT_EQ(model::InsertMacroCommand(macro, ID_MACRO_TREND_WINDOW, 3, 2, true, nullptr),
              MacroInsertResult::Cancelled);
    // The dialog did open and received the context, so the result came from the user's answer and
    // not from an earlier rule.
    EXPECT_EQ(dialogs.shownContext, 3);
    EXPECT_EQ(macro.GetCount(), 1);
    dialogs.confirm = true;
    dialogs.window = {kTrendZoomX, 1, 50};
    EXPECT_EQ(model::InsertMacroCommand(macro, ID_MACRO_TREND_WINDOW, 3, 2, true, nullptr),
              MacroInsertResult::Inserted);
    ASSERT_EQ(macro.GetCount(), 2);
    // The new command stands behind the existing one and keeps the context it was inserted for,
    // which a loaded command would not know.
    auto* window = dynamic_cast<CPrimitiveTrendWindow*>(macro.Primitives()[1]);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetContext(), 3);
    EXPECT_EQ(window->GetValue(), 50u);
}

}  // namespace

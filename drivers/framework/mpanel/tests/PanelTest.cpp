// The panel system-variable plug-in: identity, exports, the variables'
// address texts and neutral addresses, and the host queries of its pages.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "eCONSTRACTION.h"
#include "mec/MECPlcDriver.h"
#include "mec/PlcInterface.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/testing.h"

namespace {

// Repeats the numbers of the plug-in's enum, so the two must be kept equal. 15 to 17 have no name
// here, which is why the selector is set to 18 explicitly; the limits test writes 16 as a number.
enum Variable : WORD {
    kRecipeFileStatus = 1, kParameterSetSelect, kRecipeAction, kDataEntryStatus, kDataEntryField, kPassword,
    kLanguage, kForth, kRecipeKey, kRecipePageSelection, kPassThrough, kInternal, kBackup, kPlcPortMode,
    kSchedulerSelector = 18, kScheduler,
};
enum Format : WORD { kBit = 1, kByte, kWord = 4, kDword = 6, kAscii = 8 };

// Starts from a zeroed address, so members not named here are 0. The bit argument has two uses:
// for a BIT field it is the position counted from 1, for the scheduler it is the trigger counted
// from 0.
uPLCADR variableAddress(WORD variable, WORD index, WORD format = kWord, WORD bit = 0) {
    uPLCADR address{};
    address.common.area = variable;
    address.common.offset = index;
    address.common.format = format;
    address.common.bit = bit;
    return address;
}

// Loads the plug-in through the driver class, under its own name, and calls its exports directly
// or through the driver. Memory whose address is handed over comes from block(), which keeps it
// alive until the test has ended.
class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT here ends the set-up and skips the test body, so no test looks up exports in a
        // module that failed to load.
        ASSERT_TRUE(driver.LoadSysVarDriver());
        ASSERT_TRUE(driver.IsValid());
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so the blocks are released however the test
        // ended.
        for (const VADDR b : blocks) win32::heapFree(b);
        driver.FreeDrivers();
    }
    template <typename Proc>
    Proc exportOf(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(driver.GetHandle(), name));
    }
    // The buffer is zeroed, so a string missing from the resources reads as an empty text.
    std::string text(UINT id) {
        char buffer[256] = {};
        LoadString(driver.GetHandle(), id, buffer, sizeof buffer);
        return buffer;
    }
    // The project is null unless a test passes one, which is how the scheduler's text without a
    // project is checked. The address is taken by value, so the caller's case stays as it was.
    std::string write(uPLCADR address, sPROJECT* project = nullptr) {
        auto proc = exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString");
        uPLCSETUP setup{};
        setup.common.model = 1;
        char out[256] = {};
        proc(out, project, &setup, &address, 1, 0, 1);
        return out;
    }
    // Returns the heap address in the 32-bit form that the records store, not a pointer; resolve
    // turns it into bytes. Without data the block is left as allocated.
    VADDR block(std::size_t size, const void* data = nullptr) {
        const VADDR b = win32::heapCalloc(size);
        if (data) std::memcpy(win32::resolve(b, size).data(), data, size);
        blocks.push_back(b);
        return b;
    }

    MECPlcDriver driver;
    std::vector<VADDR> blocks;
};

}  // namespace

TEST_F(Panel, IdentityStringsAndTheExportsItLacks) {
    EXPECT_EQ(text(1), "99.99.01");
    EXPECT_EQ(text(2), "Panel");
    EXPECT_EQ(text(301), "Generic Panel");
    for (const char* absent : {"ExecPlcSetupDlg", "PLCSetupProc", "ExecAlarmDlg", "AlarmProc", "InitPlcDefaults",
                               "ExpGetPLCType", "ExpSetModelUpdateAreas", "IsRDADefault", "MoveProjectAddress",
                               "ExpFixNumericbase", "ExpIsWriteOptimizationSupported"})
        EXPECT_EQ(GetProcAddress(driver.GetHandle(), absent), nullptr) << absent;
    // Each of these exports must be reachable by name and by ordinal, and both must lead to the
    // same procedure, so changing an ordinal breaks the test.
    const struct { WORD ordinal; const char* name; } extras[] = {
        {110, "ExpSetProjectData"}, {111, "ExpCanCloseDialog"}, {112, "ExpSetFieldVarPageNum"},
        {63, "ExpWriteLogicalAddressString"}, {64, "ExpDecodeLogicalAddressString"}};
    for (const auto& [ordinal, name] : extras) {
        const FARPROC byName = GetProcAddress(driver.GetHandle(), name);
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(GetProcAddress(driver.GetHandle(), MAKEINTRESOURCE(ordinal)), byName) << ordinal;
    }
    // No panel-side driver.
    sSPROTINFO header{};
    EXPECT_EQ(driver.GetQuenBinaryResourceSize(&header), 0u);
}

TEST_F(Panel, ControllerStringNamesThePanelModel) {
    // The project record is value-initialised, so the text expected below does not depend on
    // project data.
    auto project = std::make_unique<sPROJECT>();
    char out[64] = {};
    auto toImage = exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC");
    toImage(out, project.get());
    EXPECT_STREQ(out, "Panel-Mirak Model.");
}

TEST_F(Panel, AddressTexts) {
    // The BIT case shows the shift in counting: position 11 is written as 10 in hexadecimal with
    // two digits, giving "RFS.0A". Only variables with an index show it, so DES stands alone while
    // RAC gets its 12. Area 20 is past the last variable and gives an empty text.
    const struct { uPLCADR address; const char* text; } cases[] = {
        {variableAddress(kRecipeAction, 12), "RAC12"},
        {variableAddress(kDataEntryStatus, 1), "DES"},
        {variableAddress(kInternal, 1, kDword), "MIR"},
        {variableAddress(kForth, 1), "4TH"},
        {variableAddress(kPassword, 4, kAscii), "PAS4"},
        {variableAddress(kRecipeFileStatus, 1, kBit, 11), "RFS.0A"},
        {variableAddress(kSchedulerSelector, 4), "TST:Hour"},
        {variableAddress(20, 1), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(write(c.address), c.text) << c.text;
}

TEST_F(Panel, SchedulerTextsNameTheProjectsTrigger) {
    // Five triggers of 61 bytes, each naming its text first.
    std::vector<BYTE> records(5 * 61);
    // Trigger i starts at 61 * i with the address of its name; the rest of each record stays zero.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Trigger" + std::to_string(i);
        const VADDR text = block(name.size() + 1, name.c_str());
        std::memcpy(records.data() + 61 * i, &text, sizeof text);
    }
    const VADDR array = block(records.size(), records.data());
    // The list head is eight bytes, the count followed by the address of the records, as
    // TriggerName reads it.
    const DWORD list[2] = {5, array};
    const VADDR head = block(sizeof list, list);
    auto project = std::make_unique<sPROJECT>();
    // Copied bytewise, because offset 987 is not a multiple of the address size.
    std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 987, &head, sizeof head);
    // Triggers count from 0, so 2 is the third record, whose name address lies at 122.
    EXPECT_EQ(write(variableAddress(kScheduler, 11, kWord, 2), project.get()), "TSD:Start Hour:Trigger2");
    // Only triggers 0 to 4 exist; for 7 the item is still named and question marks stand in for
    // the trigger.
    EXPECT_EQ(write(variableAddress(kScheduler, 11, kWord, 7), project.get()), "TSD:Start Hour:?????");
    EXPECT_EQ(write(variableAddress(kScheduler, 11, kWord, 2)), "");  // no project, no text
}

TEST_F(Panel, TextsParseToVariablesAndIndexes) {
    uPLCSETUP setup{};
    setup.common.model = 1;
    // Parsing ignores case and leading blanks. A text without a format of its own gets the
    // variable's preferred one, so LNG comes back as a byte. "RFS.0A" returns to bit 11, the
    // inverse of the written text, and PRS40000 exceeds the largest page, 32767.
    const struct { const char* text; bool ok; WORD variable; WORD index; WORD format; WORD bit; } cases[] = {
        {"prs5", true, kParameterSetSelect, 5, kWord, 0},
        {"  rac12", true, kRecipeAction, 12, kWord, 0},
        {"DES", true, kDataEntryStatus, 1, kWord, 0},
        {"RFS.0A", true, kRecipeFileStatus, 1, kBit, 11},
        {"LNG", true, kLanguage, 1, kByte, 0},
        {"PAS1", false, 0, 0, 0, 0},        // below the password range
        {"PRS", false, 0, 0, 0, 0},         // the page number is missing
        {"TST:Hour", false, 0, 0, 0, 0},    // scheduler texts do not parse
        {"XYZ", false, 0, 0, 0, 0},
        {"PRS40000", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The address starts as a valid variable, so a refused text that wrote into it even partly
        // would show up.
        uPLCADR address = variableAddress(kRecipeFileStatus, 1);
        const uPLCADR before = address;
        const BOOL parsed = driver.SetLogicalTag(const_cast<char*>(c.text), &setup, &address);
        EXPECT_EQ(parsed != FALSE, c.ok) << c.text;
        if (!c.ok) {
            // The comparison covers the whole address, not just the members tested below: a
            // refusal must not change a byte.
            EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << c.text;
            continue;
        }
        EXPECT_EQ(WORD{address.common.area}, c.variable) << c.text;
        EXPECT_EQ(WORD{address.common.offset}, c.index) << c.text;
        EXPECT_EQ(WORD{address.common.format}, c.format) << c.text;
        EXPECT_EQ(WORD{address.common.bit}, c.bit) << c.text;
    }
}

TEST_F(Panel, NeutralAddressesGoAndComeBack) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup{};
    setup.common.model = 1;
    // The first byte is the length and the second the area code from the table; an index follows
    // with its low byte first, so 300 = 0x012C becomes 2C 01. The password counts from 0 here, 2
    // becoming 1. BKP has no index and ends after two bytes, and the scheduler carries item 12 and
    // then trigger 4.
    const struct { uPLCADR address; std::vector<BYTE> ga; } cases[] = {
        {variableAddress(kPassword, 2, kAscii), {3, 18, 1}},
        {variableAddress(kRecipeAction, 300), {4, 3, 0x2C, 0x01}},
        {variableAddress(kBackup, 1, kByte), {2, 80}},
        {variableAddress(kScheduler, 12, kWord, 4), {5, 66, 12, 4, 0}},
        {variableAddress(kRecipeKey, 9), {4, 5, 9, 0}},
    };
    for (const auto& c : cases) {
        uPLCADR address = c.address;
        std::array<BYTE, 8> ga{};
        BYTE bit = 0xFF;
        ASSERT_EQ(toPanel(ga.data(), &address, &setup, &bit, 0, 4), 1u);
        EXPECT_EQ(std::vector<BYTE>(ga.begin(), ga.begin() + c.ga.size()), c.ga);
        // Area and offset start at 0, so both have to come out of the neutral address; the format
        // is handed in, as the bytes above do not contain it.
        uPLCADR back = variableAddress(0, 0, c.address.common.format);
        ASSERT_EQ(fromPanel(&back, ga.data(), &setup, nullptr, 0, static_cast<int>(c.ga.size())), 1u);
        EXPECT_EQ(WORD{back.common.area}, WORD{c.address.common.area});
        EXPECT_EQ(WORD{back.common.offset}, WORD{c.address.common.offset});
        EXPECT_EQ(back.bytes[0], 255);
    }
    // A BIT field adds the bit's byte and hands the bit over.
    uPLCADR bitField = variableAddress(kRecipeFileStatus, 1, kBit, 11);
    std::array<BYTE, 8> ga{};
    BYTE bit = 0;
    toPanel(ga.data(), &bitField, &setup, &bit, 0, 0);
    // Position 11 is 10 when counted from 0, which is byte 1 and bit 2. Index 1 plus byte 1 gives
    // the 2 expected here, and the bit is returned separately.
    EXPECT_EQ(ga[2], 2);
    EXPECT_EQ(bit, 2);
    // Too short a GA is refused.
    const BYTE shortGa[2] = {4, 3};
    // The two bytes handed in announce a length of 4, so the index is missing and 0 is returned.
    uPLCADR refused{};
    EXPECT_EQ(fromPanel(&refused, const_cast<BYTE*>(shortGa), &setup, nullptr, 0, 2), 0u);
    // 2 is also the smallest length in the variable table, that of BKP.
    EXPECT_EQ(exportOf<decltype(&ExpGetGALength)>("ExpGetGALength")(), 2u);
}

TEST_F(Panel, RecipePageReferencesFollowInsertedAndDeletedPages) {
    auto renumber = exportOf<mec::exports::ExpSetFieldVarPageNum>("ExpSetFieldVarPageNum");
    ASSERT_NE(renumber, nullptr);
    // Deleting page 4 moves index 6 to 5 but leaves 4 alone; inserting there moves 6 to 7 and
    // leaves 3. Index 1 does not drop to 0. The last case keeps 6 under the same deletion that
    // moves a Recipe Action, so a page selection is not renumbered.
    const struct { WORD variable; WORD index; int page; int inserted; WORD result; } cases[] = {
        {kRecipeAction, 6, 4, 0, 5}, {kRecipeAction, 4, 4, 0, 4}, {kRecipeAction, 6, 4, 1, 7},
        {kRecipeAction, 3, 4, 1, 3}, {kRecipeKey, 9, 2, 0, 8},    {kParameterSetSelect, 1, 0, 0, 1},
        {kRecipePageSelection, 6, 4, 0, 6}};
    for (const auto& c : cases) {
        uPLCADR address = variableAddress(c.variable, c.index);
        renumber(&address, c.page, c.inserted);
        EXPECT_EQ(WORD{address.common.offset}, c.result) << c.variable << " " << c.index;
    }
}

TEST_F(Panel, NamedVariablesNeedANameAndTrendLimitsADoubleWord) {
    auto canClose = exportOf<mec::exports::ExpCanCloseDialog>("ExpCanCloseDialog");
    ASSERT_NE(canClose, nullptr);
    EXPECT_TRUE(canClose(nullptr));
    // The context stores the field as a heap address, so the field cannot simply live on the
    // stack.
    const VADDR fieldBlock = block(sizeof(tagFIELDREC));
    auto* field = win32::resolveAs<tagFIELDREC>(fieldBlock);
    _tagDEFIELD context{};
    context.field = fieldBlock;
    // Only a Forth or Internal variable needs a name. A trend limit in WORD format raises the
    // question: yes changes the format to a double word, no keeps it, and the dialog may close
    // either way. The match is case-sensitive, so "Trend1.ymax" asks nothing.
    const struct { WORD variable; WORD format; const char* name; int answer; BOOL result; WORD formatAfter; bool asked; } cases[] = {
        {kRecipeAction, kWord, nullptr, 0, TRUE, kWord, false},
        {kForth, kWord, nullptr, 0, FALSE, kWord, false},
        {kForth, kWord, "", 0, FALSE, kWord, false},
        {kInternal, kWord, "Trend1.YMax", IDYES, TRUE, kDword, true},
        {kInternal, kWord, "Trend1.YMin", IDNO, TRUE, kWord, true},
        {kInternal, kWord, "Trend1.ymax", 0, TRUE, kWord, false},
        {kInternal, kDword, "Trend1.YMax", 0, TRUE, kDword, false},
    };
    for (const auto& c : cases) {
        field->address = variableAddress(c.variable, 1, c.format);
        // A null name is stored as address 0, while the empty name gets a block holding just a
        // terminator; both count as no name.
        field->variableName = c.name ? block(std::strlen(c.name) + 1, c.name) : 0;
        std::vector<std::string> shown;
        // Takes the place of the real message box, recording what would be shown and answering
        // with the case's value, so the test never waits for a user.
        const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& box) {
            shown.push_back(box.caption + ": " + box.text);
            return c.answer;
        });
        EXPECT_EQ(canClose(&context), c.result) << c.variable << " " << (c.name ? c.name : "null");
        // The presenter refers to variables of this loop pass, so the previous one is put back
        // before they go out of scope.
        win32::setMessageBoxPresenter(previous);
        EXPECT_EQ(WORD{field->address.common.format}, c.formatAfter) << (c.name ? c.name : "null");
        EXPECT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0], "Warning: The Data Format is not valid for trend Min/Max variables. Do you want to "
                                "change the datatformat to DBLE WORD (Bin)?");
        }
    }
}

namespace {

// Whether the module offers the variable to a numeric field.
bool offered(HMODULE module, WORD variable) {
    // A module without the export counts as not offering the variable, so callers need no check of
    // their own.
    auto valid = reinterpret_cast<decltype(&IsTagContextValid)>(GetProcAddress(module, "IsTagContextValid"));
    if (valid == nullptr) return false;
    const VADDR field = win32::heapCalloc(sizeof(tagFIELDREC));
    const VADDR setup = win32::heapCalloc(sizeof(uPLCSETUP));
    win32::resolveAs<tagFIELDREC>(field)->fieldClass = 2;
    win32::resolveAs<uPLCSETUP>(setup)->common.model = 1;
    // The context is laid out by hand as raw bytes, with the field's address at 44 and the setup's
    // at 52; both offsets must match what IsTagContextValid reads.
    BYTE context[64] = {};
    std::memcpy(context + 44, &field, 4);
    std::memcpy(context + 52, &setup, 4);
    uPLCADR tag = variableAddress(variable, 1);
    const bool result = valid(context, &tag) != FALSE;
    // Freed only after the answer is in, because the context refers to both blocks during the
    // call.
    win32::heapFree(field);
    win32::heapFree(setup);
    return result;
}

}  // namespace

TEST(PanelSettings, ARenamedPluginKeepsForthAndHidesPortsAndScheduler) {
    char path[1024] = {};
    MECPlcDriver driver;
    ASSERT_TRUE(driver.LoadSysVarDriver());
    // The path is taken while the driver is loaded and serves as the source of the renamed copy.
    GetModuleFileName(driver.GetHandle(), path, sizeof path);
    // Under its own name, without a settings file: neither feature.
    EXPECT_FALSE(offered(driver.GetHandle(), kForth));
    EXPECT_FALSE(offered(driver.GetHandle(), kPlcPortMode));
    EXPECT_TRUE(offered(driver.GetHandle(), kRecipeAction));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("panel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path renamed = folder / "PanelCopy.so";
    std::filesystem::copy_file(path, renamed, std::filesystem::copy_options::overwrite_existing);
    // The copy is loaded beside the original, which stays loaded; each module keeps settings of
    // its own, so the same question can get two answers.
    const HMODULE copy = LoadLibrary(renamed.string().c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(offered(copy, kForth));
    EXPECT_FALSE(offered(copy, kPlcPortMode));
    // The scheduler depends on the same setting as the port variables, so it is hidden along with
    // them.
    EXPECT_FALSE(offered(copy, kScheduler));
    FreeLibrary(copy);
    driver.FreeDrivers();
    std::filesystem::remove_all(folder);
}

TEST_F(Panel, LimitsNarrowToWhatTheVariableTakes) {
    auto setData = exportOf<mec::exports::ExpSetProjectData>("ExpSetProjectData");
    ASSERT_NE(setData, nullptr);
    // In the cases below, action 1 asks for the maximum and 2 for the minimum.
    const auto limit = [&](WORD variable, WORD format, int action, BYTE flags = 0) {
        sDISPFORMAT display{};
        display.flags = static_cast<BYTE>(flags | 2 << 3);
        uPLCADR address = variableAddress(variable, 1, format);
        // A conspicuous start value that no case expects, so a limit that was never written fails
        // the comparison.
        DWORD value = 0xDEADBEEF;
        driver.ConvertString2MaxMin(&display, &value, const_cast<char*>(""), &address,
                                    static_cast<eCONSTRACTION>(action));
        return value;
    };
    // The language count is state of the module and bounds kLanguage; it is set to 0 so that the
    // table sees the lowest maximum, 1.
    setData(0, 0);
    // The port limits 2 and 7 equal the upper entry bounds of PP1 and PP3 in the variable table.
    // The last two rows repeat variables from the text cases in WORD format, where the full 65535
    // applies again.
    const struct { WORD variable; WORD format; int action; DWORD value; } cases[] = {
        {kRecipeAction, kWord, 1, 2},      {kRecipeAction, kWord, 2, 0},
        {kDataEntryStatus, kWord, 1, 1},   {kPlcPortMode, kByte, 1, 2},
        {16, kByte, 1, 7},                 {kRecipePageSelection, kWord, 2, 1},
        {kRecipePageSelection, kWord, 1, 65535}, {kParameterSetSelect, kWord, 1, 65535},
        {kLanguage, kByte, 1, 1},          {kLanguage, kByte, 2, 1},
        {kPassword, kAscii, 1, 127},       {kPassword, kAscii, 2, 33},   // printable characters only
        {kRecipeKey, kAscii, 1, 127},      {kRecipeKey, kAscii, 2, 0},
        {kPassword, kWord, 1, 65535},      {kRecipeKey, kWord, 1, 65535},  // only text fields hold characters
    };
    for (const auto& c : cases) EXPECT_EQ(limit(c.variable, c.format, c.action), c.value) << c.variable;
    // The new count takes effect at the next query: two languages raise the maximum to 2, and a
    // negative count falls back to 1.
    setData(0, 2);
    EXPECT_EQ(limit(kLanguage, kByte, 1), 2u);
    setData(0, -3);
    EXPECT_EQ(limit(kLanguage, kByte, 1), 1u);
    // Signed scheduler values start at 0.
    EXPECT_EQ(limit(kScheduler, kWord, 2, 0x04), 0u);
    // A signed recipe key reaches down to -127; a password character stays printable.
    EXPECT_EQ(static_cast<LONG>(limit(kRecipeKey, kAscii, 2, 0x04)), -127);
    // The same flag that lowers the recipe key's minimum leaves the password's at 33.
    EXPECT_EQ(limit(kPassword, kAscii, 2, 0x04), 33u);
}

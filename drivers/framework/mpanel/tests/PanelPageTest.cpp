// The panel plug-in's field pages: the variable list, the index entry of
// each variable, Forth names with a bracketed index, and new recipe fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

// Repeated by hand from the plug-in's own enum, which is not included here; the numbers have to be
// kept equal to it.
enum Variable : WORD { kRecipeAction = 3, kPassword = 6, kForth = 8, kRecipeKey = 9, kPlcPortMode = 14 };
constexpr WORD kWord = 4, kAscii = 8;
constexpr int kVariableList = 403, kIndexEdit = 404, kIndexLabel = 411, kIndexSpin = 417, kAddress = 407;

// The page callback is a plain function pointer and can capture nothing, so it leaves its windows
// in these two globals. They hold one page at a time.
HWND g_host = nullptr;
HWND g_page = nullptr;

// Handed to AttachPLCFieldDialog as the page creator. The plug-in supplies the template name,
// dialog procedure and parameter, and the page is built under a fresh host window; a null page
// handle is reported as 0.
int createPage(HINSTANCE module, LPCSTR name, HWND, INT_PTR (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM parameter,
               DWORD) {
    g_host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 440, 170, nullptr, nullptr, nullptr, nullptr);
    g_page = CreateDialogParam(module, name, g_host, procedure, parameter);
    return g_page ? 1 : 0;
}

// Runs each test against a renamed copy of the plug-in, with a field, a setup and a dialog context
// built from scratch. Tests first describe the field with variable(), then open the page, and read
// results from the controls and from the field itself.
class PanelPage : public ::testing::Test {
protected:
    // A renamed copy offers the Forth variable (its settings are not read).
    static void SetUpTestSuite() {
        // The probe is loaded only to learn where the plug-in lies on disk, and is released before
        // the copy is made.
        MECPlcDriver probe;
        ASSERT_TRUE(probe.LoadSysVarDriver());
        char path[1024] = {};
        GetModuleFileName(probe.GetHandle(), path, sizeof path);
        probe.FreeDrivers();
        // The process number keeps test runs that share the temporary folder apart.
        folder = std::filesystem::temp_directory_path() / ("panel-page-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        copy = folder / "PanelPages.so";
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    void SetUp() override {
        module = LoadLibrary(copy.string().c_str());
        ASSERT_NE(module, nullptr);
        // GHND gives zeroed memory, so members not set below start at 0, among them the variable
        // name that TearDown tests.
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 6;
        field->height = 1;
        field->display.flags = 2 << 3;
        setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
        static_cast<uPLCSETUP*>(GlobalLock(setupBlock))->common.model = 1;
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->plcSetup = setupBlock;
        // The model is set both in the setup block and in the context's node setup, so the two
        // agree on the one model.
        context->nodeSetup.common.model = 1;
    }
    // The order matters: the window goes first because its dialog procedure lives in the module,
    // and the name is freed while the field block that holds its address still exists.
    void TearDown() override {
        win32::clearDialogScripts();
        if (g_host) DestroyWindow(g_host);
        g_page = g_host = nullptr;
        // No test of this fixture sets the name itself; it comes from the plug-in during the test,
        // and the fixture releases it from the shared heap.
        if (field->variableName) win32::heapFree(field->variableName);
        GlobalFree(fieldBlock);
        GlobalFree(setupBlock);
        FreeLibrary(module);
    }
    // The caller names the procedure type, usually as decltype of the declared export; the cast
    // itself checks nothing.
    template <typename Proc>
    Proc exportOf(const char* name) {
        return reinterpret_cast<Proc>(GetProcAddress(module, name));
    }
    // Clears the whole address first, so that a bit or byte position from an earlier case in a
    // loop does not carry over.
    void variable(WORD id, WORD index, WORD format = kWord) {
        field->address = uPLCADR{};
        field->address.common.area = id;
        field->address.common.offset = index;
        field->address.common.format = format;
    }
    // Attaching has to come first, since it makes createPage fill g_page, which the refresh then
    // receives. Settling handles what is pending before the pilot reads controls. Field and
    // context must be set up before the call.
    win32::DialogPilot openPage() {
        EXPECT_EQ(exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr, 0), 1);
        EXPECT_TRUE(exportOf<decltype(&ExpInitFieldControls)>("ExpInitFieldControls")(g_page, context.get(), 0));
        win32::DialogPilot::settle();
        return win32::DialogPilot(g_page);
    }
    // Sends the notification an edit control gives on losing the focus, which is when the page
    // takes over the typed text. Setting the text alone would leave the field unchanged in the
    // test.
    static void leave(win32::DialogPilot& pilot, int id) {
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(pilot.control(id)));
        win32::DialogPilot::settle();
    }
    // Sends the spin's message straight to the dialog, with the control's handle as first
    // parameter and 0 for up or 1 for down as second.
    static void spin(win32::DialogPilot& pilot, bool up) {
        SendMessage(pilot.dialog(), 4056, reinterpret_cast<WPARAM>(pilot.control(kIndexSpin)), up ? 0 : 1);
        win32::DialogPilot::settle();
    }
    // Resolves the address anew on each call, because the plug-in may have replaced the name since
    // the last one.
    std::string name() const {
        const auto bytes = win32::resolve(field->variableName);
        return bytes.empty() ? "" : reinterpret_cast<const char*>(bytes.data());
    }

    // Shared by the tests of the suite: the copy is made once before the first and its folder
    // removed after the last.
    static inline std::filesystem::path folder, copy;
    HMODULE module = nullptr;
    HGLOBAL fieldBlock = 0, setupBlock = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
};

}  // namespace

TEST_F(PanelPage, AForthNameCarriesItsBracketedIndexAndTheSpinStepsIt) {
    variable(kForth, 1);
    // The script must be registered before ExecPLCFieldDlg is called, because that call returns
    // only after the dialog has closed. The script runs inside it and ends it with IDOK.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kIndexLabel), "Variable name");
        EXPECT_TRUE(pilot.isEnabled(kIndexEdit));
        pilot.setText(kIndexEdit, "abc[3]");
        // The entry is split when the control is left: "abc[3]" is stored as the name "abc" and
        // the index 3, then shown joined again.
        leave(pilot, kIndexEdit);
        EXPECT_EQ(name(), "abc");
        EXPECT_EQ(field->variableIndex, 3);
        EXPECT_EQ(pilot.text(kIndexEdit), "abc[3]");
        // The spin changes the bracketed number only, from 3 to 4, and both the entry text and the
        // stored index follow.
        spin(pilot, true);
        EXPECT_EQ(pilot.text(kIndexEdit), "abc[4]");
        EXPECT_EQ(field->variableIndex, 4);
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPANEL-DefineFieldDlg.png").string());
        pilot.press(IDOK);
    });
    EXPECT_EQ(exportOf<decltype(&ExecPLCFieldDlg)>("ExecPLCFieldDlg")(nullptr, context.get()), 1);
    // Confirms that closing with OK has kept the variable as Forth.
    EXPECT_EQ(WORD{field->address.common.area}, kForth);
}

TEST_F(PanelPage, EachVariableShowsItsOwnIndexEntry) {
    const struct { WORD variable; WORD index; WORD format; const char* label; const char* entry; bool spinShown; } cases[] = {
        {kRecipeAction, 12, kWord, "P&age Number", "12", true},
        {kPassword, 3, kAscii, "P&assword Number", "3", true},
    };
    for (const auto& c : cases) {
        variable(c.variable, c.index, c.format);
        // The display type goes with the format: 2 for the ASCII password, 0 for the numeric page
        // number.
        field->display.displayType = c.format == kAscii ? 2 : 0;
        auto pilot = openPage();
        EXPECT_EQ(pilot.text(kIndexLabel), c.label);
        EXPECT_EQ(pilot.text(kIndexEdit), c.entry);
        EXPECT_EQ(pilot.isVisible(kIndexSpin), c.spinShown);
        if (c.variable == kRecipeAction) {
            EXPECT_EQ(pilot.text(kAddress), "RAC12");
            win32::renderWindowToPng(g_page, (testsupport::dialogPictureFolder() / "P32MPANEL-FIELDREFPPG.png").string());
        }
        // The fixture starts the field with a width of 6, so 4 shows that opening the page has
        // adjusted the password field.
        if (c.variable == kPassword) EXPECT_EQ(field->width, 4);
        // Destroying the host takes the page with it. The handles are cleared so that TearDown
        // does not destroy the same window again.
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
}

// The copy's name keeps the default settings, so Forth is listed while the port variables and the
// scheduler are not.
TEST_F(PanelPage, TheVariableListLeavesOutPortVariablesWithoutTheFeature) {
    variable(kRecipeAction, 2);
    auto pilot = openPage();
    const auto items = pilot.items(kVariableList);
    EXPECT_NE(std::find(items.begin(), items.end(), "Recipe Action"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Forth variable"), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), "PLC Port mode"), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), "Time scheduler"), items.end());
}

TEST_F(PanelPage, ANewRecipeFieldStartsOnTheEditedPage) {
    // Each variable starts with index 2 while page 7 is being edited. The new Recipe Key with
    // version 188 moves to 7; the one that is not new stays at 2, and so does the new Recipe
    // Action with version 133.
    const struct { WORD variable; DWORD isNew; WORD version; WORD expected; } cases[] = {
        {kRecipeKey, 1, 188, 7}, {kRecipeKey, 0, 188, 2}, {kRecipeAction, 1, 133, 2}};
    for (const auto& c : cases) {
        variable(c.variable, 2);
        context->newField = c.isNew;
        // Replaces the version set by the fixture, since the outcome is tested for two of them.
        context->version = c.version;
        context->pageNumber = 7;
        field->display.displayType = 5;  // a graphics field may show a Recipe Key
        // Only the attach call is made, without the refresh that openPage adds, so the index is
        // already changed at this point.
        EXPECT_EQ(exportOf<decltype(&AttachPLCFieldDialog)>("AttachPLCFieldDialog")(context.get(), createPage, nullptr, 0), 1);
        EXPECT_EQ(WORD{field->address.common.offset}, c.expected) << c.variable << " " << c.isNew;
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
}

TEST_F(PanelPage, InternalNamesComeFromTheHostsListEvenWhenItLoops) {
    std::vector<VADDR> blocks;
    // Copies the data into a new heap block and notes it for the clean-up at the end of the test.
    const auto block = [&](std::size_t size, const void* data) {
        const VADDR b = win32::heapCalloc(size);
        std::memcpy(win32::resolve(b, size).data(), data, size);
        blocks.push_back(b);
        return b;
    };
    // Both nodes are allocated before either is filled, because each one stores the other's
    // address.
    const VADDR first = win32::heapCalloc(12), second = win32::heapCalloc(12);
    blocks.push_back(first);
    blocks.push_back(second);
    // The sizes include the terminator: 8 + 1 for "Pressure" and 5 + 1 for "Level".
    const VADDR pressure = block(9, "Pressure"), level = block(6, "Level");
    std::memcpy(win32::resolve(first, 12).data(), &pressure, 4);
    std::memcpy(win32::resolve(first, 12).data() + 8, &second, 4);
    std::memcpy(win32::resolve(second, 12).data(), &level, 4);
    std::memcpy(win32::resolve(second, 12).data() + 8, &first, 4);  // back to the start
    BYTE headBytes[12] = {};
    // Only the address at offset 8 is filled in the head; that is where the first node is looked
    // up.
    std::memcpy(headBytes + 8, &first, 4);
    const VADDR head = block(sizeof headBytes, headBytes);
    exportOf<void (*)(int, LONG)>("ExpSetProjectData")(2, static_cast<LONG>(head));

    // Variable 12 is kInternal and format 6 is kDword.
    variable(12, 1, 6);
    auto pilot = openPage();
    // Each name appears once and in list order, although the second node leads back to the first;
    // a walk without a stop for loops would not end.
    EXPECT_EQ(pilot.items(500), (std::vector<std::string>{"Pressure", "Level"}));
    EXPECT_FALSE(pilot.isVisible(kIndexEdit));
    EXPECT_EQ(pilot.text(kIndexLabel), "Variable name");
    // Entries count from 0, so choosing 1 stores "Level" in the field.
    pilot.choose(500, 1);
    EXPECT_EQ(name(), "Level");
    // The list is withdrawn before its blocks are freed, so the module is not left with an address
    // of released memory.
    exportOf<void (*)(int, LONG)>("ExpSetProjectData")(2, 0);
    for (const VADDR b : blocks) win32::heapFree(b);
}

// A plug-in under its own name with a settings file beside it offers the port
// variables and the time scheduler; a scheduler field keeps its trigger.
TEST(PanelPageSettings, SettingsBesideThePluginOfferTheSchedulerWhoseFieldsKeepTheirTrigger) {
    MECPlcDriver probe;
    ASSERT_TRUE(probe.LoadSysVarDriver());
    char path[1024] = {};
    GetModuleFileName(probe.GetHandle(), path, sizeof path);
    probe.FreeDrivers();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("panel-ini-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The file name has to match the plug-in's own, ignoring case, or the settings file beside it
    // would not be read.
    std::filesystem::copy_file(path, folder / "P32MPANEL.so", std::filesystem::copy_options::overwrite_existing);
    {
        // The settings are read once while the module loads, so the file has to be written and
        // closed before LoadLibrary.
        std::FILE* ini = std::fopen((folder / "pavimo32.ini").string().c_str(), "w");
        ASSERT_NE(ini, nullptr);
        std::fputs("[dORO]\nEnableiPLC=1\n[Forth]\nEnableForth=0\n", ini);
        std::fclose(ini);
    }
    const HMODULE module = LoadLibrary((folder / "P32MPANEL.so").string().c_str());
    ASSERT_NE(module, nullptr);

    const HGLOBAL fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
    field->fieldClass = 2;
    field->width = 6;
    // A scheduler field: area 19, item 11 as its offset and trigger 3 in the bit word.
    field->address.common.area = 19;
    field->address.common.offset = 11;
    field->address.common.format = kWord;
    field->address.common.bit = 3;
    auto context = std::make_unique<_tagDEFIELD>();
    context->version = kDeFieldVersion;
    context->field = fieldBlock;
    context->nodeSetup.common.model = 1;
    auto attach = reinterpret_cast<decltype(&AttachPLCFieldDialog)>(GetProcAddress(module, "AttachPLCFieldDialog"));
    auto refresh = reinterpret_cast<decltype(&ExpInitFieldControls)>(GetProcAddress(module, "ExpInitFieldControls"));
    ASSERT_EQ(attach(context.get(), createPage, nullptr, 0), 1);
    ASSERT_TRUE(refresh(g_page, context.get(), 0));
    win32::DialogPilot::settle();
    win32::DialogPilot pilot(g_page);
    const auto items = pilot.items(kVariableList);
    EXPECT_NE(std::find(items.begin(), items.end(), "PLC Port mode"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Time scheduler"), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), "Forth variable"), items.end());
    EXPECT_EQ(WORD{field->address.common.area}, 19);
    EXPECT_EQ(WORD{field->address.common.bit}, 3);  // the trigger survives the refresh
    EXPECT_EQ(pilot.text(kIndexLabel), "TST variable type:");
    // Item 11 is shown by its name rather than its number, unlike the page and password entries.
    EXPECT_EQ(pilot.text(kIndexEdit), "Start Hour");
    EXPECT_FALSE(pilot.isVisible(kAddress));
    EXPECT_TRUE(pilot.isVisible(20001));

    auto readWrite = reinterpret_cast<decltype(&ExpIsReadWriteSupported)>(GetProcAddress(module, "ExpIsReadWriteSupported"));
    uPLCSETUP setup{};
    setup.common.model = 1;
    for (const auto& [item, allowed] : std::vector<std::pair<WORD, BOOL>>{{11, TRUE}, {9, FALSE}, {17, FALSE}, {0, TRUE}}) {
        // Works on a copy with another item, so the field's own address stays as the page left it.
        uPLCADR address = field->address;
        address.common.offset = item;
        EXPECT_EQ(readWrite(&setup, 0, &address, 2), allowed) << item;
    }
    // The page goes before the module that holds its procedure, and the folder last, once the
    // library in it is released.
    DestroyWindow(g_host);
    g_page = g_host = nullptr;
    GlobalFree(fieldBlock);
    FreeLibrary(module);
    std::filesystem::remove_all(folder);
}

// A refresh leaves no bit or byte position on a variable that has none (the
// scheduler's bit word is its trigger), bounds the scaling factors by the
// format, and turns scaling on exactly when the format takes it and the
// factors scale.
TEST_F(PanelPage, ARefreshNormalisesBitPositionAndScaling) {
    constexpr WORD kInternal = 12, kFloat = 9;
    constexpr BYTE kScaling = 0x20;
    // The factors are stored as DWORDs, so for a float format they hold the bit pattern of the
    // float and not a converted integer.
    const DWORD two = std::bit_cast<DWORD>(2.0f), one = std::bit_cast<DWORD>(1.0f), zero = 0;
    // The last two columns are the expected numerator and scaling flag. In the first row 40000 is
    // cut to 32767, and 32767/1 still scales; in the third the numerator becomes 1, and 1/2 scales
    // too.
    const struct {
        WORD variable, format;
        BYTE displayType, flags;
        DWORD numerator, denominator, offset;
        DWORD numeratorAfter;
        bool scaled;
    } cases[] = {
        {kRecipeAction, kWord, 0, 0, 40000, 1, 0, 32767, true},     // bounded by WORD, and it scales
        {kRecipeAction, kWord, 0, kScaling, 1, 1, 0, 1, false},     // the neutral factors do not
        {kRecipeAction, kWord, 0, 0, 0, 2, 0, 1, true},             // a zero numerator reads 1
        {kRecipeAction, kWord, 1, kScaling, 2, 1, 0, 2, false},     // a message field takes no scaling
        {kInternal, kFloat, 0, 0, two, one, zero, two, true},       // float factors stay floats
        {kInternal, kFloat, 0, kScaling, one, one, zero, one, false},
    };
    for (const auto& c : cases) {
        variable(c.variable, 1, c.format);
        // Leftover positions on variables that have none, so that the zeros checked below prove
        // the refresh cleared them.
        field->address.common.bit = 5;
        field->address.common.byteIndex = 1;
        field->display.displayType = c.displayType;
        // 2 << 3 is 0x10 and the scaling flag 0x20, so the two share no bit and either can be set
        // without disturbing the other.
        field->display.flags = static_cast<BYTE>(2 << 3 | c.flags);
        field->display.numerator = c.numerator;
        field->display.denominator = c.denominator;
        field->display.offset = c.offset;
        // Opened only for its effect on the field, so the returned pilot is not kept.
        openPage();
        EXPECT_EQ(WORD{field->address.common.format}, c.format) << c.variable;
        EXPECT_EQ(WORD{field->address.common.bit}, 0) << c.variable;
        EXPECT_EQ(BYTE{field->address.common.byteIndex}, 0) << c.variable;
        EXPECT_EQ(DWORD{field->display.numerator}, c.numeratorAfter) << c.variable << " " << c.numerator;
        EXPECT_EQ((field->display.flags & kScaling) != 0, c.scaled) << c.variable << " " << c.numerator;
        DestroyWindow(g_host);
        g_page = g_host = nullptr;
    }
}

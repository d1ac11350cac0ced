// Key macro commands that keep their text outside their own bytes (a string
// index, or a pointer in their field record), in the form the editor stores
// them: saved to a project file and reopened, then sent to the panel and read
// back, then once more through both, each comes back as the same record
// naming the same text. The field record of a send or step command starts,
// as the editor starts it, from the controller plug-in's own new field, on
// controllers that keep their words high byte first; after the upload it is
// compared whole but for the bytes the image does not carry (the table below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "StringFolder.h"
#include "SyntheticImages.h"
#include "TestProject.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "testsupport/ProjectBlocks.h"
#include "testsupport/SyntheticProject.h"
#include "uPLCSETUP.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace savegettest {
namespace {

using testsupport::put;

constexpr WORD kSetNumber = 7;  // the one generated global set the panel image carries
constexpr WORD kEvent = 2;      // a list of its own beside the generated one
constexpr std::size_t kListHead = 8;
constexpr std::size_t kFieldRecord = sizeof(tagFIELDREC);
constexpr WORD kSend = 74, kDisplayText = 81, kStepDown = 143, kStepUp = 144;
constexpr BYTE kAsciiDisplay = 2;
constexpr BYTE kDispBaseBit3 = 0x08, kDecimalBase = 0x10;

struct Case {
    const char* name;
    WORD code;
    std::size_t size;       // parameter bytes
    std::size_t textAt;     // where the parameters keep the text's index or pointer
    bool pointer;           // a text pointer (else a u16 string index)
    std::string text;
};

// A controller the project is made for; each keeps its words high byte first.
struct Controller {
    const char* name;
    const char* plugin;
};
void PrintTo(const Controller& row, std::ostream* out) { *out << row.name; }

// Bytes of a command's field record that the panel image does not carry, so
// that the upload gives them as a record of its own making has them; a row
// of one plug-in names it.
struct NotCarried {
    bool step;  // the step commands' record (else the send command's)
    std::size_t from, size;
    const char* why;
    const char* plugin = nullptr;
};
constexpr const char* kS7Mpi = "P32MPLC055.dll";
constexpr const char* kSquareD = "P32MPLC011.dll";
constexpr std::size_t kByteIndex = 9;  // of the framework's address layout
const NotCarried kNotCarried[] = {
    {false, offsetof(tagFIELDREC, fieldClass), 2,
     "the field class: the image's field command holds data form, display form, address and value; the editor makes "
     "a send command's record class 2 whenever it edits the command"},
    {false, offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, flags), 1,
     "the display flags: a text's data form holds its size class and length, so its signed flag and numeric base "
     "(which a text does not use) come back clear"},
    {false, offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, minimum), 8,
     "the limits: a send command's reference carries none"},
    // The plug-in's own spelling of the panel address the image holds; the
    // test checks that it goes to the panel as the same address.
    {false, offsetof(tagFIELDREC, address), 1,
     "the node byte: the image holds the node of the controller setup, and the plug-in gives 255 (the setup's node)",
     kS7Mpi},
    {false, offsetof(tagFIELDREC, address), 1, "the node byte, as for the S7 plug-in", kSquareD},
    {false, offsetof(tagFIELDREC, address) + offsetof(sPLCADRRECORD, nodeKey), 2,
     "the node key: the S7 plug-in keeps there the node the panel address names", kS7Mpi},
    {false, offsetof(tagFIELDREC, address) + kByteIndex, 1,
     "the byte index: the Square D plug-in, which mirrors the bytes of a register, gives a text the index of its "
     "first byte in its register",
     kSquareD},
    {true, offsetof(tagFIELDREC, fieldClass), 2, "the field class, as for the send command"},
    {true, offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, flags), 1,
     "the display flags: a step's reference is converted by the panel's plug-in, whose data form gives the signed "
     "flag alone"},
    {true, offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, minimum), 8,
     "the display limits: a step carries its step size and limit after the record instead"},
    {true, offsetof(tagFIELDREC, address), sizeof(uPLCADR),
     "the controller address the editor's new record starts with: a step's variable is the panel's own, named by "
     "its text, and its reference travels through the panel's plug-in, which gives back its own form"},
};

bool IsStep(WORD code) { return code == kStepDown || code == kStepUp; }

struct Record {
    WORD code = 0;
    std::vector<BYTE> params;
    std::string text;
};

using InitDefaultsProc = BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD);
using ResetFormatProc = void (*)(void*, uPLCADR*, uPLCSETUP*, sDISPFORMAT*, WORD);
constexpr WORD kNewProject = 0;

class Plugin {
public:
    explicit Plugin(const char* file) : module_(LoadLibrary(file)) {}
    ~Plugin() {
        if (module_) FreeLibrary(module_);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    template <class Proc>
    Proc get(const char* name) const {
        return module_ ? reinterpret_cast<Proc>(GetProcAddress(module_, name)) : nullptr;
    }

private:
    HMODULE module_;
};

uPLCSETUP* SetupOf(sPROJECT& project) { return reinterpret_cast<uPLCSETUP*>(project.targetSetup.plcSetup); }

// A new field of the plug-in's, as its field dialog starts it.
tagFIELDREC NewField(const Plugin& plugin, uPLCSETUP setup) {
    tagFIELDREC field{};
    if (const auto defaults = plugin.get<InitDefaultsProc>("InitPlcDefaults"))
        defaults(nullptr, nullptr, &setup, &field, kNewProject);
    return field;
}

// The field record of a send command as the editor stores it: the
// controller's new field shown as text, as wide as the command.
tagFIELDREC SendField(const char* plugin, sPROJECT& project, std::size_t length) {
    const Plugin controller(plugin);
    uPLCSETUP setup = *SetupOf(project);
    tagFIELDREC field = NewField(controller, setup);
    field.display.displayType = kAsciiDisplay;
    field.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
    field.display.decimals = 0;
    if (const auto reset = controller.get<ResetFormatProc>("ExpResetDataFormat"))
        reset(nullptr, &field.address, &setup, &field.display, field.fieldClass);
    field.width = static_cast<BYTE>(length);
    return field;
}

// A step's field record as the editor starts it: the controller's new field
// with unit scaling, shown in decimal; the step names its panel variable by
// the text its record points to.
tagFIELDREC StepField(const char* plugin, sPROJECT& project) {
    const Plugin controller(plugin);
    tagFIELDREC field = NewField(controller, *SetupOf(project));
    field.display.displayType = 0;
    field.display.flags &= static_cast<BYTE>(~(kDispFixedPoint | kDispScaling | kDispBaseBit3));
    field.display.flags |= kDecimalBase;
    field.display.decimals = 0;
    field.display.numerator = 1;
    field.display.denominator = 1;
    field.display.offset = 0;
    return field;
}

// The parameters of a case as the editor keeps them; a text pointer is put
// into the list block once it exists.
std::vector<BYTE> EditorParams(const Case& c, const Controller& controller, sPROJECT* project) {
    std::vector<BYTE> p(c.size, 0);
    if (c.code == kDisplayText) {
        p[0] = 1;  // row
        p[1] = 2;  // column
    } else {
        const tagFIELDREC field = IsStep(c.code) ? StepField(controller.plugin, *project) : SendField(controller.plugin, *project, c.text.size());
        std::memcpy(p.data(), &field, sizeof field);
    }
    if (IsStep(c.code)) {
        put<DWORD>(p.data(), kFieldRecord, 5);        // step size
        p[kFieldRecord + 4] = 1;                      // do not step over the limit
        put<DWORD>(p.data(), kFieldRecord + 8, 100);  // limit
    }
    if (!c.pointer) put<WORD>(p.data(), c.textAt, static_cast<WORD>(CheckStringIn(c.text.c_str(), project)));
    return p;
}

VADDR SetOf(HGLOBAL handle, WORD number) {
    const auto* project = static_cast<const sPROJECT*>(GlobalLock(handle));
    const WORD count = project->keyMacroTableCount;
    const auto table = win32::resolve(project->keyMacroTables, 2 + 4u * count);
    GlobalUnlock(handle);
    for (WORD i = 0; i < count && !table.empty(); ++i) {
        VADDR set = 0;
        std::memcpy(&set, table.data() + 2 + 4u * i, 4);
        const auto record = win32::resolve(set, 10);
        WORD n = 0;
        if (!record.empty()) std::memcpy(&n, record.data(), 2);
        if (n == number) return set;
    }
    return 0;
}

// The slot of the first key's list for `kEvent` in the set.
BYTE* ListSlot(HGLOBAL project) {
    const VADDR set = SetOf(project, kSetNumber);
    if (!set) return nullptr;
    VADDR keys = 0, key = 0;
    std::memcpy(&keys, win32::resolve(set, 10).data() + 6, 4);
    std::memcpy(&key, win32::resolve(keys, 4).data(), 4);
    return win32::resolve(key, 34).data() + 2 + 4 * (kEvent - 1);
}

void AddList(HGLOBAL handle, const Case& c, const Controller& controller) {
    auto* project = static_cast<sPROJECT*>(GlobalLock(handle));
    const std::vector<BYTE> params = EditorParams(c, controller, project);
    GlobalUnlock(handle);
    std::vector<BYTE> list(kListHead + 4 + params.size(), 0);
    put<WORD>(list.data(), 0, static_cast<WORD>(list.size() - 2));
    put<WORD>(list.data(), 2, kEvent);
    put<WORD>(list.data(), 4, 2);  // list number 2, after the generated one
    put<WORD>(list.data(), 6, 1);
    put<WORD>(list.data(), kListHead, c.code);
    put<WORD>(list.data(), kListHead + 2, static_cast<WORD>(params.size()));
    std::copy(params.begin(), params.end(), list.begin() + kListHead + 4);
    const VADDR block = testsupport::heapBytes(list);
    if (c.pointer) put<DWORD>(block, kListHead + 4 + c.textAt, testsupport::zeroText(c.text));
    BYTE* slot = ListSlot(handle);
    ASSERT_NE(slot, nullptr);
    std::memcpy(slot, &block, 4);
}

// The case's command as the project holds it, its text looked up; the bytes
// that name the text are cleared, for they differ from project to project.
Record RecordOf(HGLOBAL handle, const Case& c) {
    Record r;
    const BYTE* slot = ListSlot(handle);
    if (slot == nullptr) return r;
    VADDR list = 0;
    std::memcpy(&list, slot, 4);
    const auto head = win32::resolve(list, kListHead + 4);
    if (head.empty()) return r;
    WORD size = 0;
    std::memcpy(&r.code, head.data() + kListHead, 2);
    std::memcpy(&size, head.data() + kListHead + 2, 2);
    const auto bytes = win32::resolve(list + kListHead + 4, size);
    r.params.assign(bytes.begin(), bytes.end());
    const std::size_t width = c.pointer ? 4 : 2;
    if (r.params.size() < c.textAt + width) return r;
    if (c.pointer) {
        VADDR text = 0;
        std::memcpy(&text, r.params.data() + c.textAt, 4);
        if (text) r.text = reinterpret_cast<const char*>(win32::resolve(text).data());
    } else {
        WORD index = 0;
        std::memcpy(&index, r.params.data() + c.textAt, 2);
        char text[256] = {};
        if (RemoveString(index, static_cast<sPROJECT*>(GlobalLock(handle)), text, sizeof text, FALSE)) r.text = text;
        GlobalUnlock(handle);
    }
    std::fill_n(r.params.begin() + static_cast<std::ptrdiff_t>(c.textAt), width, 0);
    return r;
}

// The record with the bytes the image does not carry of its command cleared.
Record Carried(Record r, const Controller& controller) {
    if (r.code == kDisplayText) return r;
    for (const NotCarried& row : kNotCarried)
        if (row.step == IsStep(r.code) && (row.plugin == nullptr || std::string(row.plugin) == controller.plugin) &&
            row.from + row.size <= r.params.size())
            std::fill_n(r.params.begin() + static_cast<std::ptrdiff_t>(row.from), row.size, 0);
    return r;
}

void ExpectSame(const Record& got, const Record& want, const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.text, want.text);
    ASSERT_EQ(got.params.size(), want.params.size());
    for (std::size_t i = 0; i < got.params.size(); ++i)
        EXPECT_EQ(int{got.params[i]}, int{want.params[i]}) << "parameter byte " << i;
}

// The panel address of a send command's record, as the plug-in gives it.
std::vector<BYTE> PanelAddress(const Plugin& plugin, const Record& r, uPLCSETUP setup) {
    using ToPanelProc = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);
    std::vector<BYTE> panel(32, 0);
    tagFIELDREC field{};
    if (r.params.size() < sizeof field) return panel;
    std::memcpy(&field, r.params.data(), sizeof field);
    BYTE bit = 0;
    if (const auto convert = plugin.get<ToPanelProc>("ExpConvertAddressProject2PLC"))
        convert(panel.data(), &field.address, &setup, &bit, 0, field.width);
    panel.push_back(bit);
    return panel;
}

// Where the address bytes differ, they spell the same panel address.
void ExpectSamePanelAddress(const char* pluginFile, const Record& got, const Record& want, const sPROJECT& project) {
    const Plugin plugin(pluginFile);
    uPLCSETUP setup{};
    std::memcpy(&setup, project.targetSetup.plcSetup, sizeof setup);
    EXPECT_EQ(PanelAddress(plugin, got, setup), PanelAddress(plugin, want, setup)) << "the panel address";
}

class MacroRecordTrip : public ::testing::TestWithParam<Controller> {
protected:
    // The project sent to the panel through the controller's plug-in and read back.
    HGLOBAL throughPanel(HGLOBAL project) {
        EXPECT_TRUE(panel.fitPanelMemory(project));
        HGLOBAL image = 0;
        panel.save(project, image);
        if (!image) return 0;
        const HGLOBAL uploaded = panel.upload(image);
        GlobalFree(image);
        return uploaded;
    }
    HGLOBAL throughFile(HGLOBAL project) { return mprjtest::Load(disk, mprjtest::Save(disk, project)); }

    MessageLog log;
    ImageSession panel{GetParam().plugin};
    mprjtest::Codec disk;
};

TEST_P(MacroRecordTrip, CommandsWithOutsideTextsComeBackWhole) {
    const Controller& controller = GetParam();
    const Case cases[] = {
        {"send command", kSend, kFieldRecord + 4, kFieldRecord, false, "START PUMP"},
        // The display text's folder entry in the packed form of ["Pump on", "Pumpe an"].
        {"display text in two languages", kDisplayText, 5, 3, false, "\x27\x80\x0F\x80Pump on\x11\x80Pumpe an"},
        {"control variable step down", kStepDown, kFieldRecord + 12, offsetof(tagFIELDREC, variableName), true, "Speed"},
        {"control variable step up", kStepUp, kFieldRecord + 12, offsetof(tagFIELDREC, variableName), true, "Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SyntheticProjectSpec spec = RoundTripSpec(5, 3);
        spec.languages = 2;
        spec.referenceAddresses = true;
        const HGLOBAL built = testsupport::BuildSyntheticProject(spec);
        auto* project = static_cast<sPROJECT*>(GlobalLock(built));
        ASSERT_TRUE(MakeProjectFor(*project, controller.plugin));
        EXPECT_TRUE(KeepsWordsHighByteFirst(controller.plugin, *project));
        GlobalUnlock(built);
        AddList(built, c, controller);
        const Record editor = RecordOf(built, c);
        ASSERT_EQ(editor.text, c.text);

        const HGLOBAL reopened = throughFile(built);
        testsupport::ReleaseProject(built);
        ASSERT_NE(reopened, 0u);
        ExpectSame(RecordOf(reopened, c), editor, "the project file");

        // The panel rebuilds the field record from its own form of it: what
        // the image carries comes back.
        const HGLOBAL uploaded = throughPanel(reopened);
        testsupport::ReleaseProject(reopened);
        ASSERT_NE(uploaded, 0u);
        const Record first = RecordOf(uploaded, c);
        if (c.code == kSend) {
            ExpectSamePanelAddress(controller.plugin, first, editor, *static_cast<sPROJECT*>(GlobalLock(uploaded)));
            GlobalUnlock(uploaded);
        }
        ExpectSame(Carried(first, controller), Carried(editor, controller), "the first upload");

        const HGLOBAL again = throughFile(uploaded);
        testsupport::ReleaseProject(uploaded);
        ASSERT_NE(again, 0u);
        const HGLOBAL second = throughPanel(again);
        testsupport::ReleaseProject(again);
        ASSERT_NE(second, 0u);
        ExpectSame(RecordOf(second, c), first, "the second upload");
        testsupport::ReleaseProject(second);
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
        log.boxes.clear();
    }
}

// The reference plug-in, an S7 controller and a Square D one, which keeps its texts high byte first too.
INSTANTIATE_TEST_SUITE_P(HighByteFirst, MacroRecordTrip,
                         ::testing::Values(Controller{"Reference", kExtensionPlugin},
                                           Controller{"S7Mpi", "P32MPLC055.dll"},
                                           Controller{"SquareD", "P32MPLC011.dll"}),
                         [](const ::testing::TestParamInfo<Controller>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace savegettest

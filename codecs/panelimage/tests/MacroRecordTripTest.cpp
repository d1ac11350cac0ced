// Key macro commands that keep their text outside their own bytes (a string
// index, or a pointer in their field record), in the form the editor stores
// them: saved to a project file and reopened, then sent to the panel and read
// back, then once more through both, each comes back as the same record
// naming the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "StringFolder.h"
#include "SyntheticImages.h"
#include "TestProject.h"
#include "sPROJECT.h"
#include "testsupport/ProjectBlocks.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

using testsupport::put;

constexpr WORD kSetNumber = 7;  // the one generated global set the panel image carries
constexpr WORD kEvent = 2;      // a list of its own beside the generated one
constexpr std::size_t kListHead = 8;
constexpr std::size_t kFieldRecord = 111;

struct Case {
    const char* name;
    WORD code;
    std::size_t size;       // parameter bytes
    std::size_t textAt;     // where the parameters keep the text's index or pointer
    bool pointer;           // a text pointer (else a u16 string index)
    std::string text;
};

struct Record {
    WORD code = 0;
    std::vector<BYTE> params;
    std::string text;
};

// The parameters of a case as the editor keeps them; a text pointer is put
// into the list block once it exists.
std::vector<BYTE> EditorParams(const Case& c, sPROJECT* project) {
    std::vector<BYTE> p(c.size, 0);
    if (c.code == 81) {
        p[0] = 1;  // row
        p[1] = 2;  // column
    } else {
        // A word of data block 1 in the reference plug-in's address form.
        p[63] = 1;
        p[66] = 3;
        p[68] = 1;
    }
    if (c.code == 74) {
        // A text of the command's length, which the panel is sent; the
        // display format that tells a send command from a value write.
        p[2] = static_cast<BYTE>(c.text.size());
        p[6] = 2;
        p[66] = 5;  // the reference plug-in's text format
    }
    if (c.code == 143 || c.code == 144) {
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

void AddList(HGLOBAL handle, const Case& c) {
    auto* project = static_cast<sPROJECT*>(GlobalLock(handle));
    const std::vector<BYTE> params = EditorParams(c, project);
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

void ExpectSame(const Record& got, const Record& want, std::size_t from = 0) {
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.text, want.text);
    ASSERT_EQ(got.params.size(), want.params.size());
    for (std::size_t i = from; i < got.params.size(); ++i)
        EXPECT_EQ(got.params[i], want.params[i]) << "parameter byte " << i;
}

class MacroRecordTrip : public ::testing::Test {
protected:
    // The project sent to the panel (the reference plug-in's build) and read back.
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
    ImageSession panel{kExtensionPlugin};
    mprjtest::Codec disk;
};

TEST_F(MacroRecordTrip, CommandsWithOutsideTextsComeBackWhole) {
    const Case cases[] = {
        {"send command", 74, 115, kFieldRecord, false, "START PUMP"},
        // The display text's folder entry in the packed form of ["Pump on", "Pumpe an"].
        {"display text in two languages", 81, 5, 3, false, "\x27\x80\x0F\x80Pump on\x11\x80Pumpe an"},
        {"control variable step down", 143, 123, 104, true, "Speed"},
        {"control variable step up", 144, 123, 104, true, "Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SyntheticProjectSpec spec = RoundTripSpec(5, 3);
        spec.languages = 2;
        spec.referenceAddresses = true;
        const HGLOBAL built = testsupport::BuildSyntheticProject(spec);
        AddList(built, c);
        const Record editor = RecordOf(built, c);
        ASSERT_EQ(editor.text, c.text);

        const HGLOBAL reopened = throughFile(built);
        testsupport::ReleaseProject(built);
        ASSERT_NE(reopened, 0u);
        ExpectSame(RecordOf(reopened, c), editor);

        // The panel rebuilds the field record from its own form of it; the
        // command, its text and what follows the field record come back.
        const HGLOBAL uploaded = throughPanel(reopened);
        testsupport::ReleaseProject(reopened);
        ASSERT_NE(uploaded, 0u);
        const Record first = RecordOf(uploaded, c);
        ExpectSame(first, editor, c.code == 81 ? 0 : kFieldRecord);

        const HGLOBAL again = throughFile(uploaded);
        testsupport::ReleaseProject(uploaded);
        ASSERT_NE(again, 0u);
        const HGLOBAL second = throughPanel(again);
        testsupport::ReleaseProject(again);
        ASSERT_NE(second, 0u);
        ExpectSame(RecordOf(second, c), first);
        testsupport::ReleaseProject(second);
        for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
    }
}

}  // namespace
}  // namespace savegettest

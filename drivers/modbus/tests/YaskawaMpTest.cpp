// The Yaskawa MP/CP plug-in through the driver manager: identity, the
// register texts with their width letters and bit digit, the panel address
// record and the tag-file import into a project's tag table.
#include <cstring>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FolderTestSupport.h"
#include "TagFolder.h"
#include "TenByteFixture.h"
#include "testsupport/LoadedLibraries.h"
#include "sELEMENTREQUEST.h"
#include "sPROJECT.h"
#include "sPROJECTREF.h"
#include "sTARGSETUP.h"

using engine_test::EngineMember;
using engine_test::ReferencePage;
using namespace ten_byte;

namespace {

// Format ids as stored in the address. They are not consecutive, so each one is written out.
enum Format : WORD { kBit = 1, kWord = 4, kDword = 6, kAscii = 8, kFloat = 9 };
// Counts up from 1, so kM is 3 and kI is 4. The panel records carry the same two codes.
enum Area : WORD { kInp = 1, kOutp, kM, kI, kIntv, kLlim };

class YaskawaMp : public EngineMember {
protected:
    void SetUp() override { load(135); }
};

TEST_F(YaskawaMp, NamesItself) {
    EXPECT_EQ(exportOf<decltype(&ExpGetPLCType)>("ExpGetPLCType")(), 153u);
    EXPECT_EQ(text(1), "153.153.64");
    EXPECT_EQ(text(2), "Yaskawa MP/CP");
    expectPanelDriver(32768, 0xC0, 153, 0x40, "Yaskawa MP/CP V4.00");
}

TEST_F(YaskawaMp, RegistersReadWithTheirWidthLetterAndRadix) {
    const struct { const char* text; WORD startFormat; WORD area; WORD offset; WORD format; WORD bit; const char* back; }
        accepted[] = {
            {"MW100", kWord, kM, 100, kWord, 0, "MW00100"},
            {"MW00100", kBit, kM, 100, kWord, 0, "MW00100"},
            {"IW00FF", kWord, kI, 255, kWord, 0, "IW00FF"},
            {"IW0100", kWord, kI, 256, kWord, 0, "IW0100"},
            {"MB00100", kBit, kM, 10, kBit, 1, "MB000100"},  // the last digit is the bit
            {"MB001003", kWord, kM, 100, kBit, 4, "MB001003"},
            {"IB0002F", kWord, kI, 2, kBit, 16, "IB0002F"},
            {"IL001A", kWord, kI, 0x1A, kDword, 0, "IL001A"},
            {"MF00010", kWord, kM, 10, kFloat, 0, "MF00010"},
            {"ml65533", kWord, kM, 65533, kDword, 0, "ML65533"},
            {"MW00100", kAscii, kM, 100, kAscii, 0, "MW00100"},  // no byte text: it reads back to register 100
        };
    for (const auto& c : accepted) {
        // The starting format matters: W turns a bit address into a word but leaves an ASCII
        // address as it is.
        uPLCADR address = addressOf(kM, 7, c.startFormat);
        ASSERT_TRUE(parse(c.text, address, setupOf(1))) << c.text;
        EXPECT_EQ(areaOf(address), c.area) << c.text;
        EXPECT_EQ(offsetOf(address), c.offset) << c.text;
        EXPECT_EQ(formatOf(address), c.format) << c.text;
        EXPECT_EQ(bitOf(address), c.bit) << c.text;
        EXPECT_EQ(format(address, setupOf(1)), c.back) << c.text;
    }
    // The last word is MW65534. A double word also needs the following register, so ML65533 is
    // accepted and ML65534 refused. IW10000 is 65536 in hexadecimal and does not fit either.
    for (const char* refused : {"MW65535", "IW10000", "MB1", "MX100", "INP10001", "M100", "MW", "DW100", "ML65534"}) {
        uPLCADR address = addressOf(kM, 7, kWord);
        EXPECT_FALSE(parse(refused, address, setupOf(1))) << refused;
        // The 7 set beforehand must survive, which shows that a refused text leaves the old offset
        // in place.
        EXPECT_EQ(offsetOf(address), 7) << refused;
    }
}

// The position counts bytes, so register 100 becomes 200 and 0x1A becomes 0x34. A bit is split
// over the register's two bytes: stored bit 12 is 11 from zero, which is bit 3 of the second byte,
// giving position 201 and bit 3.
TEST_F(YaskawaMp, PanelRecordsCarryAThirtyTwoBitPositionAndAreaCode) {
    auto toPanel = exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC");
    auto fromPanel = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
    uPLCSETUP setup = setupOf(1);
    const struct { uPLCADR address; BYTE code; DWORD position; BYTE bit; } cases[] = {
        {addressOf(kM, 100, kWord), 3, 200, 0},
        {addressOf(kI, 0x1A, kDword), 4, 0x34, 0},
        {addressOf(kM, 100, kBit, 12), 3, 201, 3},
    };
    for (const auto& c : cases) {
        BYTE panel[6] = {};
        BYTE bit = 0;
        // A copy, because the export takes a writable address and the cases are constant.
        uPLCADR address = c.address;
        ASSERT_EQ(toPanel(panel, &address, &setup, &bit, 0, 2), 1u);
        EXPECT_EQ(panel[1], c.code);
        // Bytes 2 to 5 hold the position with the lowest byte first.
        EXPECT_EQ(panel[2] | panel[3] << 8 | panel[4] << 16 | panel[5] << 24, static_cast<int>(c.position));
        EXPECT_EQ(bit, c.bit);
        uPLCADR back{};
        // The way back needs what the six bytes do not hold: whether the value is a bit, and which
        // one. The form is 2 for the word and the double word alike, and the format of the
        // returned address is not compared.
        const BYTE dataForm[2] = {static_cast<BYTE>(formatOf(c.address) == kBit ? 0 : 2), bit};
        ASSERT_EQ(fromPanel(&back, panel, &setup, const_cast<BYTE*>(dataForm), 0, 6), 1u);
        EXPECT_EQ(areaOf(back), areaOf(c.address));
        EXPECT_EQ(offsetOf(back), offsetOf(c.address));
        EXPECT_EQ(bitOf(back), bitOf(c.address));
    }
}

TEST_F(YaskawaMp, PageAndSetupDialogOverItsTables) {
    {
        // The inner block closes the page before the setup dialog is opened.
        ReferencePage page(driver, addressOf(kM, 100, kBit, 4), setupOf(1));
        ASSERT_TRUE(page.attached);
        EXPECT_EQ(page.pilot().text(407), "MB001003");
        EXPECT_TRUE(win32::renderWindowToPng(page.page(), (testsupport::dialogPictureFolder() / "P32MPLC135-FIELDREFPPG.png").string()));
    }
    auto target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
    EXPECT_EQ(WORD{setup.common.model}, 1);
    // Queued before DoPlc, because that call shows the dialog and returns only when it is closed.
    // The script enters 64, one above the highest id, and the stored id must still end up within
    // the limit.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Yaskawa MP/CP - PLC Setup");
        pilot.setText(517, "64");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC135-500.png").string()));
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0));
    EXPECT_LE(WORD{setup.common.nodeId}, 63) << "slave ids end at 63";
}

// The tag files read into a project's tag table.
class YaskawaMpTags : public YaskawaMp {
protected:
    void SetUp() override {
        // The base class loads the plug-in first, since the importer export is looked up at the
        // end.
        YaskawaMp::SetUp();
        element = GlobalAlloc(GHND, sizeof(sTAGELEMENT));
        request = GlobalAlloc(GHND, sizeof(sELEMENTREQUEST));
        // The importer gets its target through two blocks: the request names the element block by
        // handle, and the element holds the addresses of the project and its tag folder. Each
        // block is unlocked once it is filled.
        auto* tags = static_cast<sTAGELEMENT*>(GlobalLock(element));
        tags->tagTable = win32::addressOf(&project()->tagFolder);
        tags->project = win32::addressOf(project());
        GlobalUnlock(element);
        auto* r = static_cast<sELEMENTREQUEST*>(GlobalLock(request));
        *r = {element, win32::addressOf(project()), 0, 0};
        GlobalUnlock(request);
        importer = exportOf<decltype(&GetProjectElement)>("GetProjectElement");
        ASSERT_NE(importer, nullptr);
    }
    void TearDown() override {
        // The tags and both blocks are released before the base class's TearDown runs, in the
        // reverse order of SetUp.
        DeleteTagFolder(&project()->tagFolder, project());
        GlobalFree(element);
        GlobalFree(request);
        YaskawaMp::TearDown();
    }
    sPROJECT* project() { return host.get(); }
    // Imports the text from a global block of exactly its bytes (no zero when
    // `terminated` is false); the export's result.
    DWORD importText(const std::string& text, bool terminated = true) {
        // The block is not zeroed by the allocation, so the terminating zero is there only when
        // the copy includes it.
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + (terminated ? 1 : 0));
        char* bytes = static_cast<char*>(GlobalLock(data));
        std::memcpy(bytes, text.c_str(), text.size() + (terminated ? 1 : 0));
        GlobalUnlock(data);
        const DWORD result = importer(data, 0, 2, request);
        // The text block stays the caller's after the import, so it is freed here.
        GlobalFree(data);
        return result;
    }
    // A parent of 0 means that the tag lies at the top level and not in a group.
    struct Entry {
        std::string name;
        WORD parent;
        uPLCADR address;
    };
    std::vector<Entry> entries() {
        std::vector<Entry> all;
        for (WORD position = 0; position < project()->tagFolder.tagCount; ++position) {
            Entry e{};
            DWORD folder = 0;
            char name[64] = {};
            if (GetBasedTagElement(&project()->tagFolder, project(), position, &e.address, &e.parent, &folder, name,
                                   sizeof name, nullptr))
                e.name = name;
            // Added even when the lookup fails, with an empty name, so an index in the result is
            // always the position in the tag table.
            all.push_back(e);
        }
        return all;
    }
    // The tags after the five groups.
    std::vector<Entry> tags() {
        std::vector<Entry> all = entries();
        EXPECT_GE(all.size(), 5u);
        // The lower bound keeps the erase in range when fewer than five entries exist, because the
        // expectation above reports that but does not stop.
        all.erase(all.begin(), all.begin() + std::min<std::size_t>(5, all.size()));
        return all;
    }
    WORD groupId(const char* name) {
        char text[64] = {};
        for (WORD position = 0; position < project()->tagFolder.tagCount; ++position) {
            WORD parent = 0, id = 0;
            DWORD folder = 0;
            id = GetBasedTagElement(&project()->tagFolder, project(), position, nullptr, &parent, &folder, text,
                                    sizeof text, nullptr);
            // The folder mark is checked too, so a plain tag with a group's name is not taken for
            // the group. Without a match the result is 0.
            if (folder && std::string(text) == name) return id;
        }
        return 0;
    }

    pavutil1test::HostProject host;
    HGLOBAL element = 0, request = 0;
    decltype(&GetProjectElement) importer = nullptr;
};

TEST_F(YaskawaMpTags, LinesOfSevenFieldsBecomeTagsInTheirGroups) {
    // Commas and semicolons both separate. The first field picks the group: 2 is Network, 3 Table,
    // 5 I/O, and 7 none. The third is the register and the sixth the node, while the others may be
    // empty. IB0011A is register 0x11 with bit digit A, stored as 10 + 1 = 11.
    const std::string text =
        "3,Speed,MW00120,x,y,1,z\r\n"
        "5;Lamp;IB0011A;a;b;2;c\r\n"
        "7,Top,ML00010,,,3,\r\n"
        "2,Net,IF0001,,,4,\r\n";
    EXPECT_EQ(importText(text), 0u);
    std::vector<std::string> groups;
    for (const Entry& e : entries()) groups.push_back(e.name);
    // The groups come before the tags in the table, so the first five names are the groups.
    groups.resize(5);
    EXPECT_EQ(groups, (std::vector<std::string>{"Network", "Table", "Variable", "I/O", "System"}));
    const std::vector<Entry> found = tags();
    ASSERT_EQ(found.size(), 4u);
    const struct { const char* name; const char* group; WORD area; WORD offset; WORD format; WORD bit; BYTE node; }
        expected[] = {
            {"Speed", "Table", kM, 120, kWord, 0, 1},
            {"Lamp", "I/O", kI, 0x11, kBit, 11, 2},
            {"Top", nullptr, kM, 10, kDword, 0, 3},
            {"Net", "Network", kI, 1, kFloat, 0, 4},
        };
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& e = expected[i];
        const uPLCADR& a = found[i].address;
        EXPECT_EQ(found[i].name, e.name);
        EXPECT_EQ(found[i].parent, e.group ? groupId(e.group) : 0) << e.name;
        EXPECT_EQ(areaOf(a), e.area) << e.name;
        EXPECT_EQ(offsetOf(a), e.offset) << e.name;
        EXPECT_EQ(formatOf(a), e.format) << e.name;
        EXPECT_EQ(bitOf(a), e.bit) << e.name;
        // The node is kept twice in an address, in its first byte and in nodeKey, and both must
        // agree.
        EXPECT_EQ(a.bytes[0], e.node) << e.name;
        EXPECT_EQ(a.record.nodeKey, e.node) << e.name;
    }
}

TEST_F(YaskawaMpTags, LinesThatBreakTheRulesAddNothing) {
    const char* refused[] = {
        "3,Seven,MW00120,x,y,1,z,w",   // seven separators
        "3,Five,MW00120,x,y,1",        // five
        "3,Data,DW00120,x,y,1,z",      // no M or I register
        "3,Width,MX00120,x,y,1,z",     // no width letter
        "3,Hex,MW0012A,x,y,1,z",       // M registers are decimal
        "3,Past,MW65535,x,y,1,z",      // beyond the M registers
        "3,Node,MW00120,x,y,abc,z",    // no node number
        "3,Big,MW00120,x,y,256,z",     // a node beyond a byte
        "3,Short,MB,x,y,1,z",
    };
    for (const char* line : refused) {
        // Empties the table before each line, so an entry left by one case cannot hide the result
        // of the next. The import makes the five groups again even when it refuses the line, and
        // tags() expects them.
        DeleteTagFolder(&project()->tagFolder, project());
        importText(std::string(line) + "\r\n");
        EXPECT_TRUE(tags().empty()) << line;
    }
}

TEST_F(YaskawaMpTags, AnEmptyLineOrTheEndOfTheBlockEndsTheImport) {
    // The second line is valid by itself and is missing only because of the empty line before it.
    importText("3,First,MW00001,,,1,\r\n\r\n3,Second,MW00002,,,1,\r\n");
    ASSERT_EQ(tags().size(), 1u);
    EXPECT_EQ(tags()[0].name, "First");

    // A block without its zero: the import stops at the block's end.
    DeleteTagFolder(&project()->tagFolder, project());
    importText("3,A,MW00001,,,1,\r\n3,B,MW00002,,,1,", false);
    ASSERT_EQ(tags().size(), 2u);
    EXPECT_EQ(tags()[1].name, "B");

    // A line over 1023 characters is cut there; its rest is read as the next line.
    DeleteTagFolder(&project()->tagFolder, project());
    // The fixed part has 19 characters, so 1004 filler letters bring the first line to exactly
    // 1023. They fall into the seventh field, where they do not affect the tag. No line break
    // follows, so only the cut can separate Rest from Long.
    const std::string filler(1023 - std::string("3,Long,MW00003,,,1,").size(), 'x');
    importText("3,Long,MW00003,,,1," + filler + "3,Rest,MW00004,,,1,\r\n");
    ASSERT_EQ(tags().size(), 2u);
    EXPECT_EQ(tags()[0].name, "Long");
    EXPECT_EQ(tags()[1].name, "Rest");
}

// The project codec's tag table element: how a project's tag table is saved
// and read into a project again.
class TagTableFile {
public:
    TagTableFile() : module_(testsupport::loadWithApplicationAllocator("P32MPRJ200.dll")) {}
    ~TagTableFile() {
        if (module_) FreeLibrary(module_);
    }
    // The tags of `from` saved, then read into `to`; false when either fails.
    bool copy(sPROJECT* from, sPROJECT* to) {
        using Save = DWORD (*)(sPROJECTREF, HGLOBAL*, WORD, void*);
        using Get = BOOL (*)(sPROJECTREF, WORD, void*);
        const auto save = reinterpret_cast<Save>(GetProcAddress(module_, "SaveProjectElement"));
        const auto get = reinterpret_cast<Get>(GetProcAddress(module_, "GetProjectElement"));
        // A missing export counts as a failed copy, so the calling test stops there and does not
        // call through null.
        if (!save || !get) return false;
        // The pair that the codec gets for either side: where the tag folder lies and which
        // project owns it.
        struct Element {
            BYTE* head;
            sPROJECT* project;
        } source{reinterpret_cast<BYTE*>(&from->tagFolder), from}, destination{reinterpret_cast<BYTE*>(&to->tagFolder), to};
        HGLOBAL body = 0;
        // Saving makes the global block and returns its handle through body. Reading gets that
        // handle in the first field of its reference, where saving had the project's address.
        if (save({win32::addressOf(from), 1, 0}, &body, kTagElement, &source) == 0) return false;
        const BOOL read = get({static_cast<DWORD>(body), 0, 0}, kTagElement, &destination);
        // Freed whether or not the read worked, since the result has already been kept.
        GlobalFree(body);
        return read != FALSE;
    }

private:
    static constexpr WORD kTagElement = 2;
    HMODULE module_;
};

// The tag table keeps each imported tag's plain address, as the utility
// library keeps every tag: "taken from a tag" marks the address of a field
// that refers to one. A field given an imported tag's name is bound to it and
// stays bound once the tags are saved and read into a project again; in a
// project without the tag it keeps the register and loses the binding.
TEST_F(YaskawaMpTags, AFieldNamingAnImportedTagStaysBoundThroughSaveAndReopen) {
    // Group number 7 puts Speed at the top level and 3 puts Level into Table. After the five
    // groups they take positions 5 and 6.
    importText("7,Speed,MW00120,x,y,1,z\r\n3,Level,MW00130,x,y,1,z\r\n");
    const auto decode = exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString");
    const auto validate = exportOf<decltype(&ExpValidatePLCAddress)>("ExpValidatePLCAddress");
    uPLCSETUP setup = setupOf(1);
    // A top-level tag is named alone; one in a group by the group's name, a
    // tab and its own.
    const struct { const char* text; WORD position; WORD offset; } cases[] = {
        {"Speed", 5, 120},
        {"Table\tLevel", 6, 130},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(tags().size(), 2u) << c.text;
        // The position counts the groups too, so 5 is subtracted to index the list without them.
        const uPLCADR tag = tags()[c.position - 5].address;
        EXPECT_EQ(tag.record.linkFlags & kPlcAdrFromTag, 0) << c.text;
        EXPECT_EQ(tag.record.tagIndex, 0) << c.text;
        DWORD folder = 0;
        // Only the id is wanted here. The link in a field stores this id and not the position.
        const WORD id =
            GetBasedTagElement(&project()->tagFolder, project(), c.position, nullptr, nullptr, &folder, nullptr, 0, nullptr);
        ASSERT_NE(id, 0) << c.text;

        // Begins at register 7, so a later offset of 120 or 130 must have come from the tag.
        uPLCADR field = addressOf(kM, 7, kWord);
        std::string text = c.text;
        ASSERT_TRUE(decode(text.data(), project(), &setup, &field, 2, 0, 0)) << c.text;
        EXPECT_NE(field.record.linkFlags & kPlcAdrFromTag, 0) << c.text;
        EXPECT_EQ(field.record.tagIndex, id) << c.text;
        EXPECT_EQ(offsetOf(field), c.offset) << c.text;

        pavutil1test::HostProject reopened;
        ASSERT_TRUE(TagTableFile().copy(project(), reopened.get())) << c.text;
        // Validation may change the address, so it works on a copy. With the tag present under the
        // same id, the copy must stay equal byte for byte.
        uPLCADR read = field;
        ASSERT_TRUE(validate(&read, &setup, reopened.get(), 0)) << c.text;
        EXPECT_EQ(std::memcmp(&read, &field, sizeof field), 0) << c.text;

        // Removed only from the reopened project. Validation still succeeds, but it clears the
        // link flag and the index and leaves the register as it was.
        ASSERT_TRUE(DeleteTagElement(&reopened.get()->tagFolder, reopened.get(), id)) << c.text;
        ASSERT_TRUE(validate(&read, &setup, reopened.get(), 0)) << c.text;
        EXPECT_EQ(read.record.linkFlags & kPlcAdrFromTag, 0) << c.text;
        EXPECT_EQ(read.record.tagIndex, 0) << c.text;
        EXPECT_EQ(offsetOf(read), c.offset) << c.text;
        // TearDown clears only the fixture's own project, so the reopened one is emptied here.
        DeleteTagFolder(&reopened.get()->tagFolder, reopened.get());
    }
}

// The result does not tell whether tags were added: a good import, an unknown element and a bad
// handle all return 0. The tag count is therefore checked as well, and it must stay 0, with not
// even the groups created.
TEST_F(YaskawaMpTags, OnlyTheTagElementImports) {
    EXPECT_EQ(importer(0xFFFFFFFF, 1, 2, request), 1u);
    EXPECT_EQ(project()->tagFolder.tagCount, 0);
    EXPECT_EQ(importer(0, 0, 3, request), 0u);
    EXPECT_EQ(importer(0xDEAD0000, 0, 2, request), 0u);  // a handle that names no block
    EXPECT_EQ(project()->tagFolder.tagCount, 0);
}

}  // namespace

/*
 * Checks the functions that touch objects are built on: record sizes and names by kind, the
 * archive block, text alignment, time box sizes and the release of records. The second half covers
 * the list of internal variables, which counts uses by name, enforces a limit that depends on the
 * panel and travels in the project image as a chained block. The list tests replace the message
 * box presenter, so warnings are collected and no dialog opens.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/project/ModelStrings.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TouchKinds.h"
#include "sTIMEBOXREC.h"
#include "sTOUCHARCHIVE.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Kinds outside 0 to 12 have size 0 and an empty name, and callers can use that to recognise an
// unknown kind. The sizes are those of the stored records, so a change to a record's layout shows
// up here.
TEST(TouchKinds, RecordSizesAndTypeNamesByKind) {
    struct Case {
        int kind;
        UINT size;
        const char* name;
    };
    const Case cases[] = {
        {0, 327, "Panel Key"},       {1, 327, "ASCII Character"},   {2, 438, "Pushbutton"},
        {3, 585, "Illuminated Pushbutton"}, {4, 813, "Selector Switch"}, {5, 480, "Indicator Light"},
        {6, 480, "Generic Command Button"}, {7, 1031, "Trend Buffer"},   {8, 825, "Trend Window"},
        {9, 864, "Meter Instrument"}, {10, 515, "Text Box"},         {11, 464, "Time box"},
        {12, 307, "Touch cell"},     {13, 0, ""},                   {-1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(model::GetTouchRecordSize(c.kind), c.size);
        EXPECT_EQ(model::GetTouchTypeName(c.kind), c.name);
    }
}

// A state count read from a record can be any number, while there are four state slots. Negative
// counts become 0 and larger ones 4, so the result can bound a loop over the slots.
TEST(TouchKinds, StateCountsAreHeldToTheStateSlots) {
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 4}, {255, 4}};
    for (auto [read, used] : cases) EXPECT_EQ(model::ClampStateCount(read), used) << read;
}

// Nearly every field gets a value of its own, so that a swapped or missing field shows in the
// bytes or after reading back.
TEST(TouchKinds, ArchiveBlockIs85BytesAndEightZerosAndReadsBack) {
    sTOUCHREC record{};
    record.head.type = model::kTouchTimeBox;
    record.style = 5;
    record.revision = 4;
    record.column = 0x10003;  // only the low word travels
    record.row = 2;
    record.width = 11;
    record.height = 1;
    record.word272 = 6;
    record.textBackground = TOUCHREC_TEXT_OPAQUE;
    record.attributes = 0x09;
    record.colourB = 15;
    record.buttonColour2 = 8;
    record.buttonColour1 = 7;
    record.colourA = 14;
    // The record holds the 32-bit font form, with the height first and the face name at offset 28.
    // The archive holds the 16-bit form, whose five numbers take two bytes each, which moves the
    // face name to offset 10 + 8 = 18.
    const LONG height = -16;
    std::memcpy(record.logFont, &height, sizeof height);
    std::memcpy(record.logFont + 28, "Arial", 6);
    record.foreground = 1;
    record.background = 2;
    record.verticalAlign = TOUCHREC_FIXED_FONT | 2;
    record.horizontalAlign = 3;

    CMemFile file;
    {
        // The inner scope destroys the archive and so flushes its buffer; before that the file
        // length would not yet be 93.
        CArchive ar(&file, CArchive::store);
        model::WriteTouchArchiveBlock(ar, record);
    }
    ASSERT_EQ(file.GetLength(), 93u);
    std::vector<BYTE> bytes(93);
    file.SeekToBegin();
    file.Read(bytes.data(), 93);
    EXPECT_EQ(bytes[0], model::kTouchTimeBox);
    EXPECT_EQ(bytes[2], 5);
    EXPECT_EQ(bytes[3], 0);
    // 0x10003 cut to its low word is 3, stored low byte first as 3 and 0. Reading back gives 3 as
    // well, so the upper half is lost for good.
    EXPECT_EQ(bytes[6], 3);
    EXPECT_EQ(bytes[7], 0);
    EXPECT_EQ(bytes[18], 0x09);
    EXPECT_EQ(std::memcmp(bytes.data() + 27 + 18, "Arial", 6), 0);  // face name of the 16-bit form
    // -16 as a 16-bit word is FFF0, and the low byte comes first.
    EXPECT_EQ(bytes[27], 0xF0);
    EXPECT_EQ(bytes[28], 0xFF);  // height -16 as a 16-bit word
    EXPECT_EQ(bytes[82], 0x40);
    for (int i = 85; i < 93; ++i) EXPECT_EQ(bytes[i], 0) << i;

    // Reading takes the block and skips the reserved words, leaving what follows.
    bytes[85] = 0x55;
    // A marker behind the block. It is read back correctly only if the reader consumed exactly 93
    // bytes, including the reserved ones, whose first byte is no longer zero.
    bytes.push_back(0xAB);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    sTOUCHREC back{};
    model::ReadTouchArchiveBlock(ar, back);
    BYTE after = 0;
    ar >> after;
    EXPECT_EQ(after, 0xAB);
    EXPECT_EQ(+back.head.type, model::kTouchTimeBox);
    EXPECT_EQ(+back.column, 3);
    EXPECT_EQ(+back.width, 11);
    EXPECT_EQ(+back.colourA, 14);
    EXPECT_EQ(+back.verticalAlign, TOUCHREC_FIXED_FONT | 2);
    // The font survives the 16-bit form unchanged because its values fit: the height comes back as
    // -16 with its sign extended to 32 bits.
    EXPECT_EQ(std::memcmp(back.logFont, record.logFont, TOUCHREC_LOGFONT_SIZE), 0);
}

// The 40 bytes end inside the 85-byte block, so the reader runs out of data halfway and must
// throw, not hand back a partly filled record as if it were whole.
TEST(TouchKinds, ShortArchiveBlockIsAnArchiveError) {
    std::vector<BYTE> bytes(40, 0);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    sTOUCHREC record{};
    bool thrown = false;
    try {
        model::ReadTouchArchiveBlock(ar, record);
    } catch (CArchiveException* e) {
        thrown = true;
        // MFC exceptions are thrown as pointers, and whoever catches one without passing it on has
        // to release it with Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

// CentreTextInWidth returns a new string of exactly the given width. AlignCopy writes into an
// existing line, adds neither blanks nor a terminator, and leaves the line untouched for mode 0.
TEST(TouchKinds, TextIsCentredIntoTheBoxWidth) {
    EXPECT_EQ(model::CentreTextInWidth("0123456789", 4), "3456");
    EXPECT_EQ(model::CentreTextInWidth("AB", 6), "  AB  ");
    EXPECT_EQ(model::CentreTextInWidth("", 3), "   ");
    char line[6];
    struct Case {
        int mode;
        const char* expected;
    };
    // Three characters in six cells leave three spare. Mode 2 puts 3 / 2 = 1 of them in front and
    // two behind, and mode 3 puts all three in front. The dots show which cells were not written.
    for (const Case& c : {Case{1, "ABC..."}, Case{2, ".ABC.."}, Case{3, "...ABC"}, Case{0, "......"}}) {
        std::memset(line, '.', sizeof line);
        model::AlignCopy(line, 6, "ABC", 3, c.mode);
        EXPECT_EQ(std::string(line, 6), c.expected) << c.mode;
    }
    std::memset(line, '.', sizeof line);
    // A text longer than the line loses its front when aligned right: 6 - 2 = 4 characters are
    // skipped and "EF" is copied.
    model::AlignCopy(line, 2, "ABCDEF", 6, 3);
    EXPECT_EQ(std::string(line, 2), "EF");
}

// A full date or time takes 8 columns and AM/PM adds 3. Side by side they share one row with a
// separator between them. Stacked, the wider part sets the width, so 8 and 11 give 11 by 2. Year
// and seconds alone take 2 + 1 + 2 = 5. With no items the height stays 1, even for a stacked
// placement.
TEST(TouchKinds, TimeBoxTextSize) {
    constexpr WORD kTime = TIMEBOX_HOURS | TIMEBOX_MINUTES | TIMEBOX_SECONDS;
    constexpr WORD kDate = TIMEBOX_DAY | TIMEBOX_MONTH | TIMEBOX_YEAR;
    struct Case {
        WORD items;
        LONG placement;
        model::Size size;
    };
    const Case cases[] = {
        {kTime | kDate | TIMEBOX_12_HOUR, TIMEBOX_DATE_FIRST, {20, 1}},
        {kTime | kDate | TIMEBOX_12_HOUR, TIMEBOX_DATE_ABOVE, {11, 2}},
        {kTime | kDate, TIMEBOX_TIME_FIRST, {17, 1}},
        {TIMEBOX_YEAR | TIMEBOX_SECONDS, TIMEBOX_DATE_FIRST, {5, 1}},
        {TIMEBOX_12_HOUR | kDate, TIMEBOX_DATE_FIRST, {8, 1}},  // no time: no AM/PM
        {0, TIMEBOX_TIME_ABOVE, {0, 1}},
        {kTime | kDate, 7, {16, 1}},  // unknown placement: no separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << "/" << c.placement);
        EXPECT_EQ(model::GetTimeBoxTextSize(c.items, c.placement), c.size);
    }
}

// The kind in the record's head decides which address fields are followed, so it must be set
// before the call. The record itself is released even when its kind is unknown, as with 13.
TEST(TouchKinds, FreeTouchRecordReleasesTheBlocksOfItsKind) {
    model::FreeTouchRecord(0);  // nothing
    const VADDR box = win32::heapCalloc(sizeof(sTIMEBOXREC));
    auto* record = win32::resolveAs<sTIMEBOXREC>(box);
    record->touch.head.type = model::kTouchTimeBox;
    record->touch.text = win32::heapCalloc(4);
    record->variableName = win32::heapCalloc(4);
    record->texts[2] = win32::heapCalloc(4);
    // Saved beforehand, because the record that holds this address is gone after the call.
    // Resolving a freed address gives an empty range, which is how the release is checked.
    const VADDR text = record->texts[2];
    model::FreeTouchRecord(box);
    EXPECT_TRUE(win32::resolve(text, 1).empty());
    EXPECT_TRUE(win32::resolve(box, 1).empty());

    const VADDR odd = win32::heapCalloc(sizeof(sTOUCHREC));
    win32::resolveAs<sTOUCHREC>(odd)->head.type = 13;
    model::FreeTouchRecord(odd);
    EXPECT_TRUE(win32::resolve(odd, 1).empty());
}

class LargeTablePanel : public FakePanel {
public:
    bool HasLargeVariableTable() const override { return large; }
    bool large = false;
};

// The presenter callback answers IDOK and notes the text, so a full list can be tested unattended.
class InternalVariables : public testing::Test {
protected:
    void SetUp() override {
        model::SetCurrentPanelDescription(&panel);
        previous = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The installed callback captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        win32::setMessageBoxPresenter(previous);
        model::SetCurrentPanelDescription(nullptr);
    }
    // Adds "V0", "V1" and so on, all different, so the list ends up with exactly count entries. A
    // failed assertion leaves only this helper, not the test that called it.
    void Fill(CInternalVarList& list, int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(list.AddReference("V" + std::to_string(i))) << i;
    }

    LargeTablePanel panel;
    std::vector<std::string> shown;
    win32::MessageBoxPresenter previous;
};

TEST_F(InternalVariables, LimitIsAHundredOrSixteenThousandWithTheLargeTable) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        // The limit comes from the current panel, so the switch has to be set before the list is
        // filled.
        panel.large = large;
        shown.clear();
        const int limit = large ? 16384 : 100;
        CInternalVarList list;
        Fill(list, limit);
        EXPECT_TRUE(list.AddReference("V0"));  // a known name never fails, even when full
        EXPECT_EQ(list.GetUseCount("V0"), 2);
        EXPECT_TRUE(shown.empty());
        // A new name on a full list is refused with a single message, and the number of entries
        // stays at the limit.
        EXPECT_FALSE(list.AddReference("one more"));
        EXPECT_EQ(list.GetCount(), limit);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], model::LoadModelString(9737));
        EXPECT_EQ(shown[0],
                  "Internal variable can not be added since the existing varibales reached the maximum of 100 "
                  "variables.");
    }
}

// Names that differ only in case are separate variables. Releasing an unknown name and replacing a
// name by itself change nothing. Replacing "speed" by "Level" takes the last use of "speed", so
// that name disappears and the new one goes to the end.
TEST_F(InternalVariables, UsesAreCountedByExactName) {
    CInternalVarList list;
    EXPECT_FALSE(list.AddReference(""));
    EXPECT_TRUE(list.AddReference("Speed"));
    EXPECT_TRUE(list.AddReference("Speed"));
    EXPECT_TRUE(list.AddReference("speed"));
    list.ReleaseReference("Speed");
    EXPECT_EQ(list.GetUseCount("Speed"), 1);
    list.ReleaseReference("unknown");
    list.ReplaceReference("speed", "speed");
    EXPECT_EQ(list.GetUseCount("speed"), 1);
    list.ReplaceReference("speed", "Level");
    // GetNames replaces the contents of the vector and does not append to it, so "stale" must be
    // gone afterwards.
    std::vector<std::string> names{"stale"};
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Level"}));

    // Names are cut to 259 characters on the way in, and the release cuts its argument the same
    // way. Without that the 300-character name would never be found again and the count would stay
    // at 3.
    const std::string longName(300, 'x');
    EXPECT_TRUE(list.AddReference(longName));
    EXPECT_EQ(list.GetUseCount(longName.substr(0, 259)), 1);
    list.ReleaseReference(longName);
    EXPECT_EQ(list.GetCount(), 2);
}

// Five references give three entries in the order of first use, B, A and C, with B counted three
// times.
TEST_F(InternalVariables, ImageBlockKeepsNamesCountsAndOrder) {
    CInternalVarList list;
    for (const char* name : {"B", "A", "B", "C", "B"}) list.AddReference(name);
    const VADDR blockAddress = win32::heapCalloc(sizeof(sINTVARBLOCK));
    auto* block = win32::resolveAs<sINTVARBLOCK>(blockAddress);
    ASSERT_TRUE(list.StoreToImage(*block));
    EXPECT_EQ(+block->listFlag, 1);
    EXPECT_EQ(+block->count, 3);

    CInternalVarList back;
    // Loading replaces what the list held, so this name must not appear among the loaded ones.
    back.AddReference("gone");
    back.LoadFromImage(blockAddress);
    std::vector<std::string> names;
    back.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(back.GetUseCount("B"), 3);
    EXPECT_EQ(back.GetUseCount("A"), 1);

    // A count larger than the chain stops at the chain's end.
    block->count = 50;
    back.LoadFromImage(blockAddress);
    EXPECT_EQ(back.GetCount(), 3);
    CInternalVarList::FreeImageBlock(blockAddress);
    EXPECT_TRUE(win32::resolve(blockAddress, 1).empty());

    CInternalVarList empty;
    // Filled with nonzero values beforehand, so the zeros can only come from storing the empty
    // list.
    sINTVARBLOCK emptyBlock{7, 7, 7};
    ASSERT_TRUE(empty.StoreToImage(emptyBlock));
    EXPECT_EQ(+emptyBlock.first, 0u);
    EXPECT_EQ(+emptyBlock.count, 0);
}

// A list reused for another image must not carry the previous project's
// variables or list flag when the new image has no variable block.
TEST_F(InternalVariables, ReusedListLoadedFromNoBlockIsEmptyAndNew) {
    // An address that is not zero but no longer leads to a block, as opposed to the plain 0 of the
    // other case.
    const VADDR freed = win32::heapCalloc(sizeof(sINTVARBLOCK));
    win32::heapFree(freed);
    const struct {
        const char* name;
        VADDR block;
    } cases[] = {{"no block", 0}, {"a block that is gone", freed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInternalVarList source;
        source.AddReference("Old");
        sINTVARBLOCK stored{};
        ASSERT_TRUE(source.StoreToImage(stored));
        // 5 differs from the flag 1 that a new list stores, so a flag carried over from the
        // previous image would be noticed.
        stored.listFlag = 5;
        // FreeImageBlock releases the block itself along with its chain, so the block has to come
        // from the heap. After the copy, the chain is freed through this block only, not through
        // the local one.
        const VADDR blockAddress = win32::heapCalloc(sizeof(sINTVARBLOCK));
        *win32::resolveAs<sINTVARBLOCK>(blockAddress) = stored;

        CInternalVarList list;
        list.LoadFromImage(blockAddress);
        ASSERT_EQ(list.GetUseCount("Old"), 1);
        ASSERT_EQ(list.GetListFlag(), 5);
        CInternalVarList::FreeImageBlock(blockAddress);

        // Loading from an address without a block must clear the list and the flag, and not return
        // early with the old contents.
        list.LoadFromImage(c.block);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetUseCount("Old"), 0);
        EXPECT_EQ(list.GetListFlag(), CInternalVarList().GetListFlag());
        // The name left with the list: adding it again starts a new count.
        EXPECT_TRUE(list.AddReference("Old"));
        EXPECT_EQ(list.GetUseCount("Old"), 1);
    }
}

}  // namespace

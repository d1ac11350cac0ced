// Meter instruments: scaled range, older angles, placement limit, colour
// use, internal-variable counts, the archive form and the image record.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ModelTestSupport.h"
#include "TrendTestSupport.h"
#include "afx/Exceptions.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/EditorState.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TouchPageList.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// EXPECT_EQ takes its arguments by reference. Returning the field by value gives it a copy to bind
// to, so no reference is made to a record field that its layout may leave unaligned.
template <class T>
T Value(T value) {
    return value;
}

// Lends the meter a variable list that the test can read back, so use counts are checked on the
// list itself and not through the meter.
class VariableHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CInternalVarList variables;
};

// Answers that a project of the second file type is being opened. The flag can be turned off in
// mid-test to compare the same load with and without conversion.
class ConvertingEditor : public FakeEditorState {
public:
    bool OpeningSecondFileType() const override { return converting; }
    bool converting = true;
};

// The current host and panel model are global pointers to members of this fixture. The destructor
// body clears them before the members are destroyed, so nothing is left pointing at a dead object.
class MeterInstruments : public ::testing::Test {
protected:
    MeterInstruments() { model::SetCurrentTouchHost(&host); }
    ~MeterInstruments() override {
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelModel(nullptr);
    }
    // A panel model whose description has these attribute lines.
    void UseModel(const std::string& attributes) {
        // The attributes go through a real description file, so limits such as
        // MaxInstrumentsOnPage are parsed and not set by hand. The firmware number is written
        // after the read, so the read cannot replace it.
        const auto path = folder.write("MODEL.INI", "[Attributes]\n" + attributes);
        panel.ReadModelDescriptionFile(path.string(), 600, TRUE);
        panel.GetRecord()->firmwareMajor = 6;
        model::SetCurrentPanelModel(&panel);
    }

    // Declared first and so destroyed last: the fake document, editor and controllers are still
    // there while the panel, folder and host go away.
    ModelEnvironment environment;
    VariableHost host;
    testsupport::TempFolder folder;
    CPanelDisplayData panel;
};

TEST_F(MeterInstruments, ScaledRangeFollowsTheFactors) {
    // The expected values follow (display - b) * a2 / a1. In the first case (0 - 10) * 1 / 2 is -5
    // and (100 - 10) * 1 / 2 is 45. In the last, 65536 * 65536 is 2 to the power 32, which leaves
    // 0 in 32 bits.
    struct Case {
        LONG a1, a2, b, low, high;
        LONG expectedLow, expectedHigh;
    } cases[] = {
        {2, 1, 10, 0, 100, -5, 45},
        {1, 1, 0, 0, 100, 0, 100},
        {0, 7, 3, 0, 100, 0, 100},  // A1 of 0 becomes 1/1
        {3, 1, 0, -10, 10, -3, 3},  // truncating division
        {1, 65536, 0, 0, 65536, 0, 0},  // the product wraps at 32 bits
    };
    for (const Case& c : cases) {
        CMeterInstrumentData meter;
        sMETERREC& record = meter.GetMeterRecord();
        record.a1 = c.a1;
        record.a2 = c.a2;
        record.b = c.b;
        record.displayMin = c.low;
        record.displayMax = c.high;
        meter.ComputeScaledRange();
        EXPECT_EQ(Value(record.scaledMin), c.expectedLow) << c.a1 << "/" << c.a2;
        EXPECT_EQ(Value(record.scaledMax), c.expectedHigh) << c.a1 << "/" << c.a2;
        // A zero a1 would be a division by zero, so both factors are rewritten in the record
        // itself. The offset drops out too: with b at 3 the range stays 0 to 100 and does not
        // become -3 to 97.
        if (c.a1 == 0) {
            EXPECT_EQ(Value(record.a1), 1);
            EXPECT_EQ(Value(record.a2), 1);
        }
    }
}

TEST_F(MeterInstruments, ControllerValuesOfFloatFormatGetAFloatRange) {
    // Gives the document a project for the length of the test; the controllers declared next
    // answer with the float format word.
    TestImage image{environment.document};
    FormatWordControllers controllers;
    controllers.word = kFloatFormatWord;
    CMeterInstrumentData meter;
    meter.ComputeScaledRange();
    // The 32-bit fields hold the bit pattern of a float here, so they are reinterpreted and not
    // converted. 100.0f is stored as 0x42C80000, which would read as a huge integer.
    EXPECT_EQ(std::bit_cast<float>(Value(meter.GetMeterRecord().scaledMin)), 0.0f);
    EXPECT_EQ(std::bit_cast<float>(Value(meter.GetMeterRecord().scaledMax)), 100.0f);
    // The controller still reports the float format, but with a variable as the source that format
    // no longer counts, and the second computation overwrites the float bits with plain 100.
    meter.GetMeterRecord().valueSource = METER_SOURCE_VARIABLE;
    meter.ComputeScaledRange();
    EXPECT_EQ(Value(meter.GetMeterRecord().scaledMax), 100) << "a panel variable keeps integers";
    // Puts the fixture's controllers back as the current ones before the local ones go out of
    // scope.
    model::SetCurrentControllerMgr(&environment.controllers);
}

TEST_F(MeterInstruments, OlderAnglesAreTurnedIntoTheCurrentForm) {
    ConvertingEditor editor;
    model::SetCurrentEditorState(&editor);
    struct Case {
        SHORT start, range, expectedStart, expectedRange;
        LONG direction;
    } cases[] = {{-90, -180, 90, 180, 0}, {-90, 180, 270, 180, 1}, {45, 90, 45, 90, 1}};
    for (const Case& c : cases) {
        CMeterInstrumentData source;
        source.GetMeterRecord().startAngle = c.start;
        source.GetMeterRecord().angleRange = c.range;
        // Conversion happens in the constructor that takes a record, so the source must be filled
        // in completely before this line.
        CMeterInstrumentData loaded(source.GetMeterRecord());
        EXPECT_EQ(Value(loaded.GetMeterRecord().startAngle), c.expectedStart) << c.start << " " << c.range;
        EXPECT_EQ(Value(loaded.GetMeterRecord().angleRange), c.expectedRange);
        EXPECT_EQ(Value(loaded.GetMeterRecord().direction), c.direction);
        EXPECT_EQ(Value(loaded.GetMeterRecord().origin), 0);
    }
    // The same constructor now has to leave the record alone: the start stays negative and the
    // origin keeps 2, where each converted meter above had 0.
    editor.converting = false;
    CMeterInstrumentData source;
    source.GetMeterRecord().startAngle = -90;
    CMeterInstrumentData loaded(source.GetMeterRecord());
    EXPECT_EQ(Value(loaded.GetMeterRecord().startAngle), -90) << "current projects keep their angles";
    EXPECT_EQ(Value(loaded.GetMeterRecord().origin), 2);
    // The editor is a local object, so the global pointer is cleared before it goes out of scope.
    model::SetCurrentEditorState(nullptr);
}

TEST_F(MeterInstruments, PageLimitCountsPageAndPastedMeters) {
    UseModel("MaxInstrumentsOnPage=4\n");
    CPageData page;
    // Three meters already on the page, plus the one being placed, make exactly the limit of 4.
    // One pasted meter more makes 5 and is refused.
    for (int i = 0; i < 3; ++i) page.GetList(model::PageList::TouchCells).push_back(new CMeterInstrumentData);
    CMeterInstrumentData meter, pasted;
    std::vector<std::string> shown;
    // The presenter records the message instead of opening a box. It holds a reference to the
    // local vector, so it must not stay installed after this test.
    const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    EXPECT_TRUE(meter.CanPlace({}, &page, true));
    // The last argument decides only whether the user is told: the refusal is the same with false,
    // but no message may appear.
    EXPECT_FALSE(meter.CanPlace({&pasted}, &page, false));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(meter.CanPlace({&pasted}, &page, true));
    // Restored before the ASSERT below, because a failing ASSERT leaves the function at once and
    // would keep a presenter that refers to a dead vector.
    win32::setMessageBoxPresenter(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can not place the Gauge. Panel supports maximum of 4 gauges on a page for this panel.");
    // The test deletes the meters it created and then empties the list, so the page is not
    // destroyed while holding dangling pointers.
    for (CObDataChunk* object : page.GetList(model::PageList::TouchCells)) delete object;
    page.GetList(model::PageList::TouchCells).clear();
}

TEST_F(MeterInstruments, ColourUseCountsEveryArcButOnlyCaptionsInUse) {
    CMeterInstrumentData meter;
    sMETERREC& record = meter.GetMeterRecord();
    record.arcCount = 0;
    // Slot 9 is the last of the ten arcs. Its colour counts although arcCount is 0, whereas
    // caption slot 2 counts only once captionCount reaches 3.
    record.arcColours[9] = 77;
    record.captionCount = 1;
    record.captionColours[2] = 88;
    EXPECT_TRUE(meter.UsesColourIndex(77));
    EXPECT_FALSE(meter.UsesColourIndex(88));
    record.captionCount = 3;
    EXPECT_TRUE(meter.UsesColourIndex(88));
}

TEST_F(MeterInstruments, VariableUsesBalance) {
    CMeterInstrumentData meter;
    meter.GetMeterRecord().valueSource = METER_SOURCE_VARIABLE;
    meter.SetVariableName("Speed");
    ASSERT_TRUE(meter.AddToDocument(&environment.document));
    EXPECT_EQ(host.variables.GetUseCount("Speed"), 1);
    CMeterInstrumentData edited(meter);
    edited.SetVariableName("Flow");
    // Replacing gives up the use held by the old meter and takes one for the new: Speed falls from
    // 1 to 0 and Flow rises to 1.
    edited.ReplaceInDocument(&environment.document, meter);
    EXPECT_EQ(host.variables.GetUseCount("Speed"), 0);
    EXPECT_EQ(host.variables.GetUseCount("Flow"), 1);
    CMeterInstrumentData onController(edited);
    // The copy still carries the name Flow, but a meter that reads from a controller holds no use.
    // The list becomes empty, so an entry disappears with its last use.
    onController.GetMeterRecord().valueSource = METER_SOURCE_REFERENCE;
    onController.ReplaceInDocument(&environment.document, edited);
    EXPECT_EQ(host.variables.GetCount(), 0);
    // Going back to the variable takes the use again, and removal must then release it exactly
    // once.
    edited.ReplaceInDocument(&environment.document, onController);
    edited.RemoveFromDocument(&environment.document);
    EXPECT_EQ(host.variables.GetCount(), 0);
}

TEST_F(MeterInstruments, ArchiveKeepsTheMeter) {
    CMeterInstrumentData meter;
    sMETERREC& record = meter.GetMeterRecord();
    record.startAngle = 30;
    record.angleRange = 240;
    record.arcCount = 2;
    record.arcEnds[1] = 99;
    record.captionCount = 2;
    meter.SetCaption(0, "Title");
    meter.SetCaption(1, "bar");
    meter.SetPictureName(1, "dial");
    // The factors and limits are set away from their defaults where they are checked, so a field
    // that was not loaded cannot pass by chance.
    record.displayMax = 500;
    record.a1 = 5;
    record.valueSource = METER_SOURCE_VARIABLE;
    meter.SetVariableName("Level");
    const std::vector<BYTE> bytes = SerializeToBytes(meter);

    CMeterInstrumentData reloaded;
    SerializeFromBytes(reloaded, bytes);
    const sMETERREC& copy = reloaded.GetMeterRecord();
    EXPECT_EQ(Value(copy.startAngle), 30);
    EXPECT_EQ(Value(copy.angleRange), 240);
    EXPECT_EQ(Value(copy.arcEnds[1]), 99);
    EXPECT_EQ(reloaded.GetCaption(1), "bar");
    EXPECT_EQ(reloaded.GetPictureName(1), "dial");
    EXPECT_EQ(Value(copy.displayMax), 500);
    EXPECT_EQ(Value(copy.a1), 5);
    EXPECT_EQ(reloaded.GetVariableName(), "Level");
    // Saving the loaded meter again must give identical bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(SerializeToBytes(reloaded), bytes);
}

// Every field of the block at the place the clipboard and catalogue files
// have it, and back into the same field.
TEST_F(MeterInstruments, ArchiveBlockCarriesEachFieldInItsPlace) {
    CMeterInstrumentData meter;
    meter.SetCaption(0, "Title");
    sMETERREC& r = meter.GetMeterRecord();
    // Four different bytes, so a wrong byte order or a shift by one shows up in the comparison.
    r.long291 = 0x01020304;
    r.long296 = 0x1F6;  // only the low byte travels
    r.scaleLine = 7;
    r.gaugeSize = 8, r.gaugeX = 9, r.gaugeY = 10;
    r.scaledMin = -11, r.scaledMax = 0x0C0D0E0F;
    r.startAngle = -12, r.angleRange = 270;
    r.direction = 1;
    r.lineWidth = 13, r.majorTicks = 14, r.tickStyle = 3, r.tickSize = 15, r.rimColour = 16, r.minorTicks = 17;
    r.arcCount = 4;
    // Each slot gets its own value, so swapped arrays or a wrong stride cannot go unnoticed. Ends
    // are negative to prove that the sign survives.
    for (int i = 0; i < METER_ARCS; ++i) {
        r.arcStarts[i] = 100 + i;
        r.arcEnds[i] = -200 - i;
        r.arcColours[i] = static_cast<BYTE>(30 + i);
    }
    r.labelCount = 18, r.labelSize = 19, r.labelDecimals = 2, r.labelColour = 20;
    r.labelFont[0] = 21;  // the height
    r.needleStyle = 1, r.needleThickness = 0x2223;
    r.needleLength = 24, r.needleTail = 25, r.needleColour = 26, r.needleCentreSize = 27, r.needleCentreColour = 28;
    r.statusIndex = 0x2930;
    r.captionCount = 1;
    for (int i = 0; i < METER_CAPTIONS; ++i) {
        r.captionX[i] = static_cast<BYTE>(40 + i);
        r.captionY[i] = static_cast<BYTE>(50 + i);
        r.captionColours[i] = static_cast<BYTE>(60 + i);
        r.captionFonts[i][0] = static_cast<BYTE>(70 + i);
    }
    r.byte838 = 31;
    r.origin = 3;
    r.displayMin = -32, r.displayMax = 3300;
    r.frameColour = 34;
    r.a1 = 35, r.a2 = -36, r.b = 37;
    // Copied before saving, so the later comparison uses what the test set even if saving were to
    // touch the record.
    const sMETERREC stored = r;
    const std::vector<BYTE> bytes = SerializeToBytes(meter);

    // The block, then two zero words and the texts: the empty label, the
    // title, four empty picture names, two empty pictures, no variable name.
    const std::size_t trailer = 8 + 4 + (4 + 5) + 4 * 4 + 4 * 2 + 4;
    // Strictly greater, because other object data comes before the block.
    ASSERT_GT(bytes.size(), 620 + trailer);
    // Located from the end, since the texts after the block have known lengths (49 bytes here), so
    // the length of the leading data does not matter.
    const BYTE* block = bytes.data() + bytes.size() - trailer - 620;
    // Reads little-endian, highest byte first into the sum. Widths 4 and 2 are sign-extended, so
    // F4 FF gives -12; single bytes stay unsigned, so 0xF6 is 246.
    auto at = [block](std::size_t offset, std::size_t width) {
        long long value = 0;
        for (std::size_t i = width; i-- > 0;) value = value << 8 | block[offset + i];
        return width == 4 ? static_cast<long long>(static_cast<int32_t>(value))
                          : width == 2 ? static_cast<long long>(static_cast<int16_t>(value)) : value;
    };
    // Arrays are sampled at their first and last slot: arcStarts begins at 29 and slot 9 lies at
    // 29 + 9 * 4 = 65. The gap from 123 to 172 is the 50-byte label font.
    const struct {
        std::size_t offset, width;
        long long value;
    } places[] = {
        {0, 4, 0x01020304}, {4, 1, 0xF6},        {5, 1, 7},          {6, 1, 8},           {7, 1, 9},
        {8, 1, 10},         {9, 4, -11},         {13, 4, 0x0C0D0E0F}, {17, 2, -12},       {19, 2, 270},
        {21, 1, 1},         {22, 1, 13},         {23, 1, 14},         {24, 1, 3},          {25, 1, 15},
        {26, 1, 16},        {27, 1, 17},         {28, 1, 4},          {29, 4, 100},        {65, 4, 109},
        {69, 4, -200},      {105, 4, -209},      {109, 1, 30},        {118, 1, 39},        {119, 1, 18},
        {120, 1, 19},       {121, 1, 2},         {122, 1, 20},        {173, 1, 1},         {174, 2, 0x2223},
        {176, 1, 24},       {177, 1, 25},        {178, 1, 26},        {179, 1, 27},        {180, 1, 28},
        {181, 2, 0x2930},   {183, 1, 1},         {184, 1, 40},        {186, 1, 42},        {187, 1, 50},
        {189, 1, 52},       {190, 1, 60},        {192, 1, 62},        {565, 1, 0},         {566, 1, 31},
        {567, 1, 3},        {568, 4, -32},       {572, 4, 3300},      {576, 1, 34},        {577, 4, 35},
        {581, 4, -36},      {585, 4, 37},
    };
    for (const auto& place : places)
        EXPECT_EQ(at(place.offset, place.width), place.value) << "block byte " << place.offset;
    // 589 is the first byte after b, which takes 585 to 588, and 619 is the last byte of the
    // block.
    for (std::size_t offset : {std::size_t{454}, std::size_t{564}, std::size_t{589}, std::size_t{619}})
        EXPECT_EQ(block[offset], 0) << "reserved byte " << offset;

    CMeterInstrumentData reloaded;
    SerializeFromBytes(reloaded, bytes);
    const sMETERREC& copy = reloaded.GetMeterRecord();
    EXPECT_EQ(Value(copy.long296), 0xF6);
    sMETERREC expected = stored;
    // Only 0xF6 of 0x1F6 was saved, so this one field takes the loaded value; otherwise the byte
    // comparison below would fail on it.
    expected.long296 = copy.long296;
    // The fields the block carries come back as they went; the fonts through their 50-byte form.
    const auto range = [](const sMETERREC& record, std::size_t from, std::size_t to) {
        const BYTE* begin = reinterpret_cast<const BYTE*>(&record);
        return std::vector<BYTE>(begin + from, begin + to);
    };
    EXPECT_EQ(range(copy, offsetof(sMETERREC, long291), offsetof(sMETERREC, labelFont)),
              range(expected, offsetof(sMETERREC, long291), offsetof(sMETERREC, labelFont)));
    EXPECT_EQ(copy.labelFont[0], 21);
    EXPECT_EQ(range(copy, offsetof(sMETERREC, needleStyle), offsetof(sMETERREC, captionFonts)),
              range(expected, offsetof(sMETERREC, needleStyle), offsetof(sMETERREC, captionFonts)));
    for (int i = 0; i < METER_CAPTIONS; ++i) EXPECT_EQ(copy.captionFonts[i][0], 70 + i) << i;
    EXPECT_EQ(range(copy, offsetof(sMETERREC, captionColours), offsetof(sMETERREC, captions)),
              range(expected, offsetof(sMETERREC, captionColours), offsetof(sMETERREC, captions)));
    EXPECT_EQ(Value(copy.statusIndex), 0x2930);
    EXPECT_EQ(range(copy, offsetof(sMETERREC, valueSource), offsetof(sMETERREC, variableName)),
              range(expected, offsetof(sMETERREC, valueSource), offsetof(sMETERREC, variableName)));
    EXPECT_EQ(range(copy, offsetof(sMETERREC, byte838), METERREC_SIZE),
              range(expected, offsetof(sMETERREC, byte838), METERREC_SIZE));
    EXPECT_EQ(SerializeToBytes(reloaded), bytes);
}

TEST_F(MeterInstruments, DamagedArchivesAreArchiveErrors) {
    CMeterInstrumentData meter;
    meter.SetCaption(0, "Title");
    std::vector<BYTE> bytes = SerializeToBytes(meter);
    // Only a CArchiveException counts as the right refusal; another exception type escapes and
    // fails the test. The exception is caught by pointer and so must be released with Delete.
    auto fails = [](std::vector<BYTE> input) {
        CMeterInstrumentData target;
        try {
            SerializeFromBytes(target, std::move(input));
        } catch (CArchiveException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    // Cuts the data in the early part, further in, and just one byte short of the end, so even the
    // last text may not be read past its data.
    for (std::size_t keep : {std::size_t{20}, std::size_t{300}, bytes.size() - 1})
        EXPECT_TRUE(fails({bytes.begin(), bytes.begin() + static_cast<long>(keep)})) << keep;
    // A caption count above the three slots.
    const std::size_t blockStart = bytes.size() - 620 - 8 - 4 - 4 - 5 - 4 * 4 - 4 * 2 - 4;
    std::vector<BYTE> tooMany = bytes;
    // Makes sure byte 183 of the block really is the caption count before it is damaged; a shifted
    // layout would otherwise corrupt something else and prove nothing.
    ASSERT_EQ(tooMany[blockStart + 183], 1);
    tooMany[blockStart + 183] = 9;
    EXPECT_TRUE(fails(tooMany));
}

TEST_F(MeterInstruments, ImageRecordKeepsBlocksApartAndFillsTheStoredWords) {
    CMeterInstrumentData meter;
    meter.SetCaption(0, "Title");
    meter.GetMeterRecord().displayMin = -5;
    meter.GetMeterRecord().displayMax = 300;
    const VADDR address = meter.NewRecord();
    auto bytes = win32::resolve(address, METERREC_SIZE);
    // Writes into the memory behind the new address, so the checks below look at the stored form
    // and not at the meter's own record.
    meter.StoreObjectRecord(bytes, nullptr, 1);
    const auto& stored = *reinterpret_cast<const sMETERREC*>(bytes.data());
    // The image has its own text block, so releasing either record cannot take the title away from
    // the other.
    EXPECT_NE(Value(stored.captions[0]), Value(meter.GetMeterRecord().captions[0]));
    // The lower display limit is repeated in a 16-bit word: -5 becomes 65536 - 5 = 65531, or
    // 0xFFFB. The upper limit, 300, goes into the word checked next.
    EXPECT_EQ(Value(stored.touch.word272), 0xFFFB);
    EXPECT_EQ(Value(stored.touch.textBackground), 300);
    EXPECT_EQ(Value(stored.touch.verticalAlign), 2);

    // The class must be recovered from the stored record alone, so the cast below proves that the
    // factory chose a meter, and the unique_ptr frees it.
    std::unique_ptr<CTouchCellData> rebuilt(model::CreateTouchObjectFromRecord(bytes, nullptr, 1));
    ASSERT_NE(rebuilt, nullptr);
    auto* loaded = dynamic_cast<CMeterInstrumentData*>(rebuilt.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCaption(0), "Title");
    EXPECT_EQ(Value(loaded->GetMeterRecord().displayMax), 300);
    // The record was allocated by NewRecord and belongs to the test, so it is freed by hand once
    // the last check has read it.
    model::FreeTouchRecord(address);
}

}  // namespace

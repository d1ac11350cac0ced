// Meter instruments: scaled range, older angles, placement limit, colour
// use, internal-variable counts, the archive form and the image record.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "ModelTestSupport.h"
#include "TrendTestSupport.h"
#include "afx/Exceptions.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/services/EditorState.h"
#include "model/services/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TouchPageList.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

template <class T>
T Value(T value) {
    return value;
}

class VariableHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CInternalVarList variables;
};

class ConvertingEditor : public FakeEditorState {
public:
    bool OpeningSecondFileType() const override { return converting; }
    bool converting = true;
};

class MeterInstruments : public ::testing::Test {
protected:
    MeterInstruments() { model::SetCurrentTouchHost(&host); }
    ~MeterInstruments() override {
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelModel(nullptr);
    }
    // A panel model whose description has these attribute lines.
    void UseModel(const std::string& attributes) {
        const auto path = folder.write("MODEL.INI", "[Attributes]\n" + attributes);
        panel.ReadModelDescriptionFile(path.string(), 600, TRUE);
        panel.GetRecord()->firmwareMajor = 6;
        model::SetCurrentPanelModel(&panel);
    }

    ModelEnvironment environment;
    VariableHost host;
    testsupport::TempFolder folder;
    CPanelDisplayData panel;
};

TEST_F(MeterInstruments, ScaledRangeFollowsTheFactors) {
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
        if (c.a1 == 0) {
            EXPECT_EQ(Value(record.a1), 1);
            EXPECT_EQ(Value(record.a2), 1);
        }
    }
}

TEST_F(MeterInstruments, ControllerValuesOfFloatFormatGetAFloatRange) {
    TestImage image{environment.document};
    FormatWordControllers controllers;
    controllers.word = kFloatFormatWord;
    CMeterInstrumentData meter;
    meter.ComputeScaledRange();
    EXPECT_EQ(std::bit_cast<float>(Value(meter.GetMeterRecord().scaledMin)), 0.0f);
    EXPECT_EQ(std::bit_cast<float>(Value(meter.GetMeterRecord().scaledMax)), 100.0f);
    meter.GetMeterRecord().valueSource = METER_SOURCE_VARIABLE;
    meter.ComputeScaledRange();
    EXPECT_EQ(Value(meter.GetMeterRecord().scaledMax), 100) << "a panel variable keeps integers";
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
        CMeterInstrumentData loaded(source.GetMeterRecord());
        EXPECT_EQ(Value(loaded.GetMeterRecord().startAngle), c.expectedStart) << c.start << " " << c.range;
        EXPECT_EQ(Value(loaded.GetMeterRecord().angleRange), c.expectedRange);
        EXPECT_EQ(Value(loaded.GetMeterRecord().direction), c.direction);
        EXPECT_EQ(Value(loaded.GetMeterRecord().origin), 0);
    }
    editor.converting = false;
    CMeterInstrumentData source;
    source.GetMeterRecord().startAngle = -90;
    CMeterInstrumentData loaded(source.GetMeterRecord());
    EXPECT_EQ(Value(loaded.GetMeterRecord().startAngle), -90) << "current projects keep their angles";
    EXPECT_EQ(Value(loaded.GetMeterRecord().origin), 2);
    model::SetCurrentEditorState(nullptr);
}

TEST_F(MeterInstruments, PageLimitCountsPageAndPastedMeters) {
    UseModel("MaxInstrumentsOnPage=4\n");
    CPageData page;
    for (int i = 0; i < 3; ++i) page.GetList(model::PageList::TouchCells).push_back(new CMeterInstrumentData);
    CMeterInstrumentData meter, pasted;
    std::vector<std::string> shown;
    const auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    EXPECT_TRUE(meter.CanPlace({}, &page, true));
    EXPECT_FALSE(meter.CanPlace({&pasted}, &page, false));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(meter.CanPlace({&pasted}, &page, true));
    win32::setMessageBoxPresenter(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can not place the Gauge. Panel supports maximum of 4 gauges on a page for this panel.");
    for (CObDataChunk* object : page.GetList(model::PageList::TouchCells)) delete object;
    page.GetList(model::PageList::TouchCells).clear();
}

TEST_F(MeterInstruments, ColourUseCountsEveryArcButOnlyCaptionsInUse) {
    CMeterInstrumentData meter;
    sMETERREC& record = meter.GetMeterRecord();
    record.arcCount = 0;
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
    edited.ReplaceInDocument(&environment.document, meter);
    EXPECT_EQ(host.variables.GetUseCount("Speed"), 0);
    EXPECT_EQ(host.variables.GetUseCount("Flow"), 1);
    CMeterInstrumentData onController(edited);
    onController.GetMeterRecord().valueSource = METER_SOURCE_REFERENCE;
    onController.ReplaceInDocument(&environment.document, edited);
    EXPECT_EQ(host.variables.GetCount(), 0);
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
    EXPECT_EQ(SerializeToBytes(reloaded), bytes);
}

TEST_F(MeterInstruments, DamagedArchivesAreArchiveErrors) {
    CMeterInstrumentData meter;
    meter.SetCaption(0, "Title");
    std::vector<BYTE> bytes = SerializeToBytes(meter);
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
    for (std::size_t keep : {std::size_t{20}, std::size_t{300}, bytes.size() - 1})
        EXPECT_TRUE(fails({bytes.begin(), bytes.begin() + static_cast<long>(keep)})) << keep;
    // A caption count above the three slots.
    const std::size_t blockStart = bytes.size() - 620 - 8 - 4 - 4 - 5 - 4 * 4 - 4 * 2 - 4;
    std::vector<BYTE> tooMany = bytes;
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
    meter.StoreObjectRecord(bytes, nullptr, 1);
    const auto& stored = *reinterpret_cast<const sMETERREC*>(bytes.data());
    EXPECT_NE(Value(stored.captions[0]), Value(meter.GetMeterRecord().captions[0]));
    EXPECT_EQ(Value(stored.touch.word272), 0xFFFB);
    EXPECT_EQ(Value(stored.touch.textBackground), 300);
    EXPECT_EQ(Value(stored.touch.verticalAlign), 2);

    std::unique_ptr<CTouchCellData> rebuilt(model::CreateTouchObjectFromRecord(bytes, nullptr, 1));
    ASSERT_NE(rebuilt, nullptr);
    auto* loaded = dynamic_cast<CMeterInstrumentData*>(rebuilt.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCaption(0), "Title");
    EXPECT_EQ(Value(loaded->GetMeterRecord().displayMax), 300);
    model::FreeTouchRecord(address);
}

}  // namespace

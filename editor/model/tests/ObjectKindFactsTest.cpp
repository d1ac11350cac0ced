// What each page object class answers whatever its record holds: its draw
// class, placement flags, overlap mask, clipboard format, touch order and
// type name. The orderings, the placement rules, the clipboard and the
// messages that name an object all read these; a kind that answers another
// kind's value is drawn in the wrong order, refused where it fits or pasted
// under the wrong format. Each row is one class as a new object answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "model/fields/FieldKinds.h"
#include "model/pages/BitmapData.h"
#include "model/pages/CharShapeData.h"
#include "model/pages/ShapeData.h"
#include "model/project/DEntryData.h"
#include "model/project/GroupData.h"
#include "model/project/VideoInputData.h"
#include "model/text/StaticText.h"
#include "model/touch/BitmapTCData.h"
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/TextBoxData.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendWndData.h"

namespace {

// One object's answers gathered as plain values, so that the expected side of a row can be written
// as a braced list. The order of the members is the order of the columns in the table below;
// exchanging two of the numeric ones would still compile.
struct Facts {
    WORD drawClass;
    DWORD placementFlags;
    DWORD overlapMask;
    std::string clipboardFormat;
    int touchOrder;
    std::string typeName;
    bool operator==(const Facts&) const = default;
};

// Asks through the base class, as code that handles mixed objects does, so an override missing in
// a derived class shows up as the base answer.
Facts FactsOf(const CObDataChunk& object) {
    return {object.GetDrawClass(), object.GetPlacementFlags(), object.GetOverlapMask(),
            object.GetClipboardFormatName(), object.GetTouchOrder(), object.GetTypeName()};
}

// Gives the table one common type for making objects of different classes. The class is fixed by
// the template argument, and the result is handed over as a pointer to the base, owned by the
// caller.
template <typename Object>
std::function<std::unique_ptr<CObDataChunk>()> Maker() {
    // Nothing is created until the function is called, so filling the table builds no objects, and
    // each call yields a new one.
    return [] {
        auto object = std::make_unique<Object>();
        // Initialised first and given its defaults second, so the answers are those of a finished
        // new object and not of a bare constructor.
        object->InitObject();
        object->SetDefaults();
        return object;
    };
}

struct Row {
    const char* className;
    std::function<std::unique_ptr<CObDataChunk>()> make;
    Facts expected;
};

TEST(ObjectKindFacts, EachClassAnswersItsKindsFacts) {
    // Has to exist before the first object is made, since constructing one reads the current panel
    // and editor settings.
    ModelEnvironment env;
    // Each placement value is a single bit, while an overlap mask combines several: 0x2C9 is
    // 0x200, 0x80, 0x40, 0x8 and 0x1. Neighbouring kinds can share one fact and differ in another,
    // so a row must not be filled in by analogy. CBitmapTCData has draw class 2 like CBitmapData
    // but placement 0x2 like the touch cells, and CTouchGraphicField has their draw class 7 but
    // the placement and clipboard format of a field.
    const Row rows[] = {
        {"CTTFText", Maker<CTTFText>(), {9, 0x20, 0x2C9, "PavTextOb", 10, "Static Text"}},
        {"CStaticText", Maker<CStaticText>(), {9, 0x20, 0x2C9, "PavTextOb", 10, "Static Text"}},
        {"CColorBoxData", Maker<CColorBoxData>(), {1, 0x80, 0x6FF, "PavCharShapeOb", 10, "Pavimo object"}},
        {"CNumericField", Maker<CNumericField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CBarGraphField", Maker<CBarGraphField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CTTFMsgTextField", Maker<CTTFMsgTextField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CMsgTextField", Maker<CMsgTextField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CDynGraphicField", Maker<CDynGraphicField>(), {5, 0x10, 0x2C9, "PavDynGrphOb", 10, "Field Data"}},
        {"CTouchGraphicField", Maker<CTouchGraphicField>(), {7, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CAttributeField", Maker<CAttributeField>(), {10, 0x8, 0x2FD, "PavFieldOb", 10, "Field Data"}},
        {"CDateField", Maker<CDateField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CTimeField", Maker<CTimeField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CRecipeMenuField", Maker<CRecipeMenuField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CRefField", Maker<CRefField>(), {6, 0x4, 0x2C9, "PavFieldOb", 10, "Field Data"}},
        {"CBitmapData", Maker<CBitmapData>(), {2, 0x1, 0x6AF, "PavDibOb", 10, "Bitmap"}},
        {"CPushTouchCellData", Maker<CPushTouchCellData>(), {7, 0x2, 0x2C9, "PavTCOb", 2, "Pushbutton"}},
        {"CIllumTouchCellData", Maker<CIllumTouchCellData>(), {7, 0x2, 0x2C9, "PavTCOb", 3, "Illuminated Pushbutton"}},
        {"CAsciiTouchCellData", Maker<CAsciiTouchCellData>(), {7, 0x2, 0x2C9, "PavTCOb", 1, "ASCII Character"}},
        {"CFuncTouchCellData", Maker<CFuncTouchCellData>(), {7, 0x2, 0x2C9, "PavTCOb", 1, "Panel Key"}},
        {"CSwitchTouchCellData", Maker<CSwitchTouchCellData>(), {7, 0x2, 0x2C9, "PavTCOb", 7, "Selector Switch"}},
        {"CLightTouchCellData", Maker<CLightTouchCellData>(), {5, 0x2, 0x2C9, "PavIndLight", 8, "Indicator Light"}},
        {"CMeterInstrumentData", Maker<CMeterInstrumentData>(), {5, 0x400, 0x2C1, "PavDynOb", 6, "Meter Instrument"}},
        {"CTimeBoxData", Maker<CTimeBoxData>(), {6, 0x2, 0x2C9, "PavDynOb", 9, "Time box"}},
        {"CTrendWndData", Maker<CTrendWndData>(), {5, 0x400, 0x2C1, "PavTrendWndOb", 5, "Trend Window"}},
        {"CTrendBufferData", Maker<CTrendBufferData>(), {0, 0x2, 0x2C9, "PavDynOb", 4, "Trend Buffer"}},
        {"CTextBoxData", Maker<CTextBoxData>(), {9, 0x2, 0x2C9, "PavDynOb", 9, "Text Box"}},
        {"CBitmapTCData", Maker<CBitmapTCData>(), {2, 0x2, 0x2C9, "PavTCOb", 9, "Touch cell"}},
        {"COldTouchCellData", Maker<COldTouchCellData>(), {7, 0x2, 0x2C9, "PavTCOb", 1, "Generic Command Button"}},
        {"CLineData", Maker<CLineData>(), {3, 0x40, 0x6EF, "PavCharShapeOb", 10, "CharShape"}},
        {"CCharLineData", Maker<CCharLineData>(), {3, 0x40, 0x6EF, "PavCharShapeOb", 10, "CharShape"}},
        {"CRectData", Maker<CRectData>(), {3, 0x40, 0x6EF, "PavCharShapeOb", 10, "CharShape"}},
        {"CCharRectData", Maker<CCharRectData>(), {3, 0x40, 0x6EF, "PavCharShapeOb", 10, "CharShape"}},
        {"COvalData", Maker<COvalData>(), {4, 0x100, 0x629, "PavCharShapeOb", 10, "SVG"}},
        {"CGroupData", Maker<CGroupData>(), {11, 0x100, 0x629, "PavGroupOb", 10, "Pavimo object"}},
        {"CDEntryData", Maker<CDEntryData>(), {12, 0x800, 0x6FF, "PavTextOb", 10, "Pavimo object"}},
        {"CVideoInputData", Maker<CVideoInputData>(), {5, 0x400, 0x2C1, "PavTCOb", 10, "Pavimo object"}},
    };
    for (const Row& row : rows) {
        // Adds the class name to any failure in this pass, since the checks below carry no message
        // of their own.
        SCOPED_TRACE(row.className);
        const std::unique_ptr<CObDataChunk> object = row.make();
        // Confirms that the row really made the class it names. A class without runtime
        // information of its own would report its base here. The comparison is by content, as
        // EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, row.className);
        const Facts got = FactsOf(*object);
        // Compared one by one and without stopping, so a failing row shows every fact that differs
        // and not merely that something does.
        EXPECT_EQ(got.drawClass, row.expected.drawClass);
        EXPECT_EQ(got.placementFlags, row.expected.placementFlags);
        EXPECT_EQ(got.overlapMask, row.expected.overlapMask);
        EXPECT_EQ(got.clipboardFormat, row.expected.clipboardFormat);
        EXPECT_EQ(got.touchOrder, row.expected.touchOrder);
        EXPECT_EQ(got.typeName, row.expected.typeName);
    }
}

}  // namespace

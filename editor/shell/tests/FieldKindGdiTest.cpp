// The TrueType metrics of the field kinds through the window layer's GDI.
#include <gtest/gtest.h>

#include <cstring>

#include "FieldKindGdiHost.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/TrueTypeSize.h"

namespace {

model::LogFontBytes Font(LONG height, const char* face) {
    model::LogFontBytes bytes{};
    std::memcpy(bytes.data(), &height, sizeof height);
    const LONG weight = 400;
    std::memcpy(bytes.data() + 16, &weight, sizeof weight);
    std::memcpy(bytes.data() + model::kLogFontFaceOffset, face, std::strlen(face));
    return bytes;
}

}  // namespace

TEST(FieldKindGdi, TrueTypeSizesFollowTheFontsMetrics) {
    CFieldKindGdiHost host;
    const auto small = host.GetTrueTypeMetrics(Font(12, "Arial"));
    const auto large = host.GetTrueTypeMetrics(Font(40, "Arial"));
    ASSERT_TRUE(small && large);
    EXPECT_GT(small->height, 0);
    EXPECT_GT(small->averageCharWidth, 0);
    EXPECT_GT(large->height, small->height);
    EXPECT_GE(large->averageCharWidth, small->averageCharWidth);

    model::SetCurrentFieldKindHost(&host);
    CRecipeMenuField field;
    field.Init();
    CTTFData font;
    font.SetLogFont(Font(40, "Arial").data());
    field.SetTrueTypeFont(font);
    ASSERT_TRUE(model::SetTrueTypeSizeInChars(field, 10, 2));
    EXPECT_EQ(field.GetSize().cx, 10 * large->averageCharWidth);
    EXPECT_EQ(field.GetSize().cy, 2 * large->height);
    int columns = 0, rows = 0;
    ASSERT_TRUE(model::GetTrueTypeSizeInChars(field, columns, rows));
    EXPECT_EQ(columns, 10);
    EXPECT_EQ(rows, 2);
    model::SetCurrentFieldKindHost(nullptr);
}

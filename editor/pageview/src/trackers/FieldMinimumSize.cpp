/*
 * Tells whether a rectangle is large enough for a field to show one digit in its own TrueType
 * font. It applies to numeric, message text, time, date and recipe menu fields; other objects pass
 * at any size.
 */
#include "pageview/trackers/FieldMinimumSize.h"

#include "model/fields/MsgTextField.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeMenuField.h"
#include "modelservices/FieldKindHost.h"

namespace {

// The one character every field of these kinds must hold.
constexpr const char* kSampleDigit = "9";

bool HasMinimumSize(const CObDataChunk& chunk) {
    return dynamic_cast<const CNumericField*>(&chunk) || dynamic_cast<const CMsgTextField*>(&chunk) ||
           dynamic_cast<const CTimeField*>(&chunk) || dynamic_cast<const CRecipeMenuField*>(&chunk) ||
           dynamic_cast<const CDateField*>(&chunk);
}

}  // namespace

bool FieldKeepsMinimumSize(const CObDataChunk& chunk, const model::Rect& rect) {
    if (!HasMinimumSize(chunk)) return true;
    CTTFData font;
    chunk.GetTrueTypeFont(font);
    const auto digit = model::CurrentFieldKindHost().MeasureTrueTypeText(font.GetLogFontBytes(), kSampleDigit);
    // Without a measurement there is no limit to apply.
    if (!digit) return true;
    // An inverted rectangle would have negative sizes.
    const model::Rect size = rect.Normalized();
    return size.Width() >= digit->width && size.Height() >= digit->height;
}

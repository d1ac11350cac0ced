// The first byte of a field fuzz input names the kind whose archive form
// the rest is: one for each of the ten field kinds of a page.
#pragma once

#include <memory>

#include "model/fields/FieldKinds.h"

enum FieldInputKind : unsigned char {
    kMessageFieldInput = 0,
    kGraphicFieldInput = 1,
    kNumericFieldInput = 2,
    kTimeFieldInput = 3,
    kDateFieldInput = 4,
    kPanelFontMessageFieldInput = 5,
    kTouchGraphicFieldInput = 6,
    kBarGraphFieldInput = 7,
    kAttributeFieldInput = 8,
    kRecipeMenuFieldInput = 9,
    kFieldInputKinds = 10,
};

// A field of the input's kind as the archive reader creates one, before it
// has a record; null for a number past the kinds.
inline std::unique_ptr<CFieldRec> NewFieldOfInput(unsigned kind) {
    switch (kind) {
    case kMessageFieldInput: return std::make_unique<CTTFMsgTextField>();
    case kGraphicFieldInput: return std::make_unique<CDynGraphicField>();
    case kNumericFieldInput: return std::make_unique<CNumericField>();
    case kTimeFieldInput: return std::make_unique<CTimeField>();
    case kDateFieldInput: return std::make_unique<CDateField>();
    case kPanelFontMessageFieldInput: return std::make_unique<CMsgTextField>();
    case kTouchGraphicFieldInput: return std::make_unique<CTouchGraphicField>();
    case kBarGraphFieldInput: return std::make_unique<CBarGraphField>();
    case kAttributeFieldInput: return std::make_unique<CAttributeField>();
    case kRecipeMenuFieldInput: return std::make_unique<CRecipeMenuField>();
    default: return nullptr;
    }
}

// The command kinds of the panel, one class per command family. Each sets
// the opcode and parameter length of its first row of the command table when
// it is constructed. Their parameters are kept as the bytes of the record,
// unchanged through loading and storing, until a kind decodes its own.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "model/macros/AttributePrimitive.h"
#include "model/macros/ObjectPrimitives.h"
#include "model/macros/PagePrimitives.h"
#include "model/macros/PanelHardwarePrimitives.h"
#include "model/macros/ParameterlessPrimitives.h"
#include "model/macros/PasswordPrimitives.h"
#include "model/macros/PrintPrimitives.h"
#include "model/macros/RecipePrimitives.h"
#include "model/macros/WaitScrollPrimitives.h"

#define DECLARE_RAW_PRIMITIVE_KIND(name) \
    class name : public CPrimitiveRawData { \
        DECLARE_DYNCREATE(name) \
\
    public: \
        name(); \
    };

DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDataEntryPopup)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveWriteToController)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveToggleRelay)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveStep)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveControlVariable)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTrendBuffer)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveTrendWindow)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveNextField)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitivePreviousField)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveFieldDown)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveFieldUp)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveDisplayText)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveSendCommand)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveStepDataEntry)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveGenericToggleRelay)
DECLARE_RAW_PRIMITIVE_KIND(CPrimitiveWriteOnlyCtrlr)

// Set toggle key: field record, then the toggle number (the key's number
// among the system page's toggle keys) and its state at parameter offsets
// 111 and 113. A macro holds at most one; it is numbered when it joins.
class CPrimitiveSetToggleKey : public CPrimitiveRawData {
    DECLARE_DYNCREATE(CPrimitiveSetToggleKey)

public:
    CPrimitiveSetToggleKey();
    int GetToggleKeyNumber() const override;
    void NumberToggleKey(int number) override;
};

// Select data-entry field: the field's 1-based position among the page's
// fields, an int16 at parameter offset 0 (0: none).
class CPrimitiveGotoField : public CPrimitiveRawData {
    DECLARE_DYNCREATE(CPrimitiveGotoField)

public:
    CPrimitiveGotoField();
    int GetFieldNumber() const;
    void SetFieldNumber(int number);
};

#include "model/macros/PrimitiveKinds.h"

#define IMPLEMENT_RAW_PRIMITIVE_KIND(name, opcode, length) \
    IMPLEMENT_DYNCREATE(name, CPrimitiveRawData) \
    name::name() { \
        SetOpcode(opcode); \
        SetParamLength(length); \
    }

IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTrendBuffer, 155, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTrendWindow, 156, 8)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDisplayText, 81, 0)

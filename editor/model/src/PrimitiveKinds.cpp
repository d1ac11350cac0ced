/*
 * Defines the macro that gives a raw primitive kind its opcode and parameter length.
 */
#include "model/macros/PrimitiveKinds.h"

#define IMPLEMENT_RAW_PRIMITIVE_KIND(name, opcode, length) \
    IMPLEMENT_DYNCREATE(name, CPrimitiveRawData) \
    name::name() { \
        SetOpcode(opcode); \
        SetParamLength(length); \
    }


#include "model/macros/PrimitiveKinds.h"

#include <cstring>

#define IMPLEMENT_RAW_PRIMITIVE_KIND(name, opcode, length) \
    IMPLEMENT_DYNCREATE(name, CPrimitiveRawData) \
    name::name() { \
        SetOpcode(opcode); \
        SetParamLength(length); \
    }

IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGotoField, 89, 2)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDataEntryPopup, 137, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveWriteToController, 91, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveToggleRelay, 121, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveStep, 122, 123)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveControlVariable, 144, 123)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTrendBuffer, 155, 4)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveTrendWindow, 156, 8)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveNextField, 20, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitivePreviousField, 87, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveFieldDown, 107, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveFieldUp, 108, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveDisplayText, 81, 0)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveSendCommand, 74, 115)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveSetToggleKey, 96, 123)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveStepDataEntry, 124, 8)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveGenericToggleRelay, 176, 222)
IMPLEMENT_RAW_PRIMITIVE_KIND(CPrimitiveWriteOnlyCtrlr, 177, 111)

namespace {

constexpr std::size_t kToggleNumberAt = 111;
constexpr std::size_t kToggleStateAt = 113;
constexpr SHORT kToggleStatePressed = 2;

}  // namespace

int CPrimitiveSetToggleKey::GetToggleKeyNumber() const {
    SHORT number = 0;
    if (parameters_.size() >= kToggleNumberAt + sizeof number)
        std::memcpy(&number, parameters_.data() + kToggleNumberAt, sizeof number);
    return number;
}

void CPrimitiveSetToggleKey::NumberToggleKey(int number) {
    if (parameters_.size() < kToggleStateAt + sizeof(SHORT)) return;
    const SHORT toggle = static_cast<SHORT>(number);
    std::memcpy(parameters_.data() + kToggleNumberAt, &toggle, sizeof toggle);
    std::memcpy(parameters_.data() + kToggleStateAt, &kToggleStatePressed, sizeof kToggleStatePressed);
}

int CPrimitiveGotoField::GetFieldNumber() const {
    SHORT number = 0;
    if (parameters_.size() >= sizeof number) std::memcpy(&number, parameters_.data(), sizeof number);
    return number;
}

void CPrimitiveGotoField::SetFieldNumber(int number) {
    const SHORT value = static_cast<SHORT>(number);
    if (parameters_.size() >= sizeof value) std::memcpy(parameters_.data(), &value, sizeof value);
}

#include "VariantBytes.h"

#include <cstring>

namespace opc {

std::size_t scalarSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        return 8;
    default:
        return 0;
    }
}

namespace {
// The element bytes of an array's first dimension, or null when it has none.
const BYTE* arrayData(SAFEARRAY* array, std::size_t& bytes)
{
    bytes = 0;
    if (!array || array->cDims < 1 || !array->pvData) return nullptr;
    bytes = static_cast<std::size_t>(array->rgsabound[0].cElements) * array->cbElements;
    return static_cast<const BYTE*>(array->pvData);
}
}  // namespace

bool variantsEqual(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt) return false;
    if (a.vt == VT_BSTR) {
        const UINT length = SysStringByteLen(a.bstrVal);
        return length == SysStringByteLen(b.bstrVal) &&
               (length == 0 || std::memcmp(a.bstrVal, b.bstrVal, length) == 0);
    }
    if (a.vt & VT_ARRAY) {
        // Arrays of strings or variants compare as different, so they are
        // always delivered rather than compared through their pointers.
        if (scalarSize(a.vt & ~VT_ARRAY) == 0) return false;
        std::size_t na = 0, nb = 0;
        const BYTE* da = arrayData(a.parray, na);
        const BYTE* db = arrayData(b.parray, nb);
        return na == nb && (na == 0 || std::memcmp(da, db, na) == 0);
    }
    const std::size_t size = scalarSize(a.vt);
    return size == 0 || std::memcmp(&a.llVal, &b.llVal, size) == 0;
}

namespace {
template <typename T>
void append(std::vector<BYTE>& out, const T& record)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The element size a 32-bit process has for the type.
ULONG elementSize32(VARTYPE vt)
{
    if (vt == VT_BSTR) return 4;
    if (vt == VT_VARIANT) return sizeof(OPCVARIANT32);
    return static_cast<ULONG>(scalarSize(vt));
}


// A string as the stream carries it: its byte length, its characters and
// the 2-byte terminator.
void appendText(std::vector<BYTE>& out, BSTR text)
{
    const DWORD length = SysStringByteLen(text);
    append(out, length);
    const auto* bytes = reinterpret_cast<const BYTE*>(text);
    if (length) out.insert(out.end(), bytes, bytes + length);
    out.insert(out.end(), 2, 0);
}

OPCVARIANT32 record32(const VARIANT& value)
{
    OPCVARIANT32 record{};
    record.vt = value.vt;
    if (!(value.vt & VT_ARRAY)) std::memcpy(record.value, &value.llVal, scalarSize(value.vt));
    return record;
}
}  // namespace

void appendVariant32(std::vector<BYTE>& out, const VARIANT& value)
{
    append(out, record32(value));
    if (value.vt == VT_BSTR) {
        appendText(out, value.bstrVal);
    } else if ((value.vt & VT_ARRAY) && value.parray) {
        const VARTYPE element = value.vt & ~VT_ARRAY;
        SAFEARRAY* array = value.parray;
        OPCSAFEARRAY32 descriptor{};
        descriptor.cDims = 1;
        descriptor.fFeatures = array->fFeatures;
        descriptor.cbElements = elementSize32(element);
        descriptor.cElements = array->cDims ? array->rgsabound[0].cElements : 0;
        descriptor.lLbound = array->cDims ? array->rgsabound[0].lLbound : 0;
        append(out, descriptor);
        std::size_t bytes = 0;
        const BYTE* data = arrayData(array, bytes);
        const std::size_t count = data ? bytes / array->cbElements : 0;
        if (scalarSize(element) != 0 && data) {
            out.insert(out.end(), data, data + bytes);
        } else if (element == VT_BSTR && data && array->cbElements == sizeof(BSTR)) {
            // The element area keeps the strings' places (a 32-bit pointer
            // means nothing to the reader); the strings follow it in order.
            const auto* texts = reinterpret_cast<const BSTR*>(data);
            out.insert(out.end(), count * descriptor.cbElements, 0);
            for (std::size_t i = 0; i < count; ++i) appendText(out, texts[i]);
        } else if (element == VT_VARIANT && data && array->cbElements == sizeof(VARIANT)) {
            // Each element's record in the element area, then the strings of
            // the elements that hold one, in order.
            const auto* values = reinterpret_cast<const VARIANT*>(data);
            for (std::size_t i = 0; i < count; ++i) append(out, record32(values[i]));
            for (std::size_t i = 0; i < count; ++i)
                if (values[i].vt == VT_BSTR) appendText(out, values[i].bstrVal);
        } else {
            out.insert(out.end(), static_cast<std::size_t>(descriptor.cElements) * descriptor.cbElements, 0);
        }
    }
}

}  // namespace opc

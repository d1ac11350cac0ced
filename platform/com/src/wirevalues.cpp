#include "wirevalues.h"

#include <cstring>

namespace com::remote {
namespace {

// Bytes a scalar of the type takes on the wire; 0 for no scalar.
std::size_t scalarSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY: return 8;
    default: return 0;
    }
}

void writeBstr(channel::Writer& out, BSTR text) {
    if (!text) {
        out.u32(channel::kNullCount);
        return;
    }
    const UINT length = SysStringLen(text);
    out.u32(length);
    out.raw(text, length * sizeof(OLECHAR));
}

// Texts keep any zeros inside them, as BSTRs may.
bool readBstr(channel::Reader& in, BSTR& text) {
    text = nullptr;
    DWORD length = 0;
    if (!in.count(length, sizeof(OLECHAR))) return false;
    if (length == channel::kNullCount) return true;
    if (length > channel::kLongestText) return false;
    std::u16string units(length, u'\0');
    if (!in.raw(units.data(), length * sizeof(OLECHAR))) return false;
    text = SysAllocStringLen(units.data(), length);
    return text != nullptr;
}

bool elementTypeCrosses(VARTYPE vt) { return scalarSize(vt) != 0 || vt == VT_BSTR || vt == VT_VARIANT; }

bool writeArray(channel::Writer& out, SAFEARRAY* array, VARTYPE elementType) {
    if (!array || SafeArrayGetDim(array) != 1) return false;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    const DWORD count = static_cast<DWORD>(upper - lower + 1);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return false;
    out.i32(lower);
    out.u32(count);
    bool written = true;
    const std::size_t size = scalarSize(elementType);
    for (DWORD i = 0; i < count && written; ++i) {
        if (size)
            out.raw(static_cast<const BYTE*>(data) + i * size, size);
        else if (elementType == VT_BSTR)
            writeBstr(out, static_cast<BSTR*>(data)[i]);
        else
            written = writeVariant(out, static_cast<VARIANT*>(data)[i]);
    }
    SafeArrayUnaccessData(array);
    return written;
}

bool readArray(channel::Reader& in, VARTYPE elementType, SAFEARRAY*& array, int depth) {
    LONG lower = 0;
    DWORD count = 0;
    const std::size_t size = scalarSize(elementType);
    // Each element takes at least this much of the payload.
    const std::size_t least = size ? size : (elementType == VT_BSTR ? 4 : 2);
    if (!in.i32(lower) || !in.count(count, least) || count == channel::kNullCount) return false;
    array = SafeArrayCreateVector(elementType, lower, count);
    if (!array) return false;
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    bool read = true;
    for (DWORD i = 0; i < count && read; ++i) {
        if (size)
            read = in.raw(static_cast<BYTE*>(data) + i * size, size);
        else if (elementType == VT_BSTR)
            read = readBstr(in, static_cast<BSTR*>(data)[i]);
        else
            read = depth < 2 && readVariant(in, static_cast<VARIANT*>(data)[i]);
    }
    SafeArrayUnaccessData(array);
    if (!read) {
        SafeArrayDestroy(array);
        array = nullptr;
    }
    return read;
}

bool readVariantAt(channel::Reader& in, VARIANT& value, int depth) {
    VariantInit(&value);
    VARTYPE vt = 0;
    if (!in.u16(vt)) return false;
    if (vt & VT_ARRAY) {
        const VARTYPE elementType = vt & ~VT_ARRAY;
        SAFEARRAY* array = nullptr;
        if (!elementTypeCrosses(elementType) || !readArray(in, elementType, array, depth + 1)) return false;
        value.vt = vt;
        value.parray = array;
        return true;
    }
    if (vt == VT_EMPTY || vt == VT_NULL) {
        value.vt = vt;
        return true;
    }
    if (vt == VT_BSTR) {
        BSTR text = nullptr;
        if (!readBstr(in, text)) return false;
        value.vt = VT_BSTR;
        value.bstrVal = text;
        return true;
    }
    const std::size_t size = scalarSize(vt);
    if (!size || !in.raw(&value.llVal, size)) return false;
    value.vt = vt;
    return true;
}

}  // namespace

bool writeVariant(channel::Writer& out, const VARIANT& value) {
    const VARTYPE vt = value.vt;
    if (vt & VT_ARRAY) {
        const VARTYPE elementType = vt & ~VT_ARRAY;
        if (!elementTypeCrosses(elementType)) return false;
        channel::Writer array;
        if (!writeArray(array, value.parray, elementType)) return false;
        out.u16(vt);
        out.raw(array.bytes.data(), array.bytes.size());
        return true;
    }
    if (vt == VT_EMPTY || vt == VT_NULL) {
        out.u16(vt);
        return true;
    }
    if (vt == VT_BSTR) {
        out.u16(vt);
        writeBstr(out, value.bstrVal);
        return true;
    }
    const std::size_t size = scalarSize(vt);
    if (!size) return false;
    out.u16(vt);
    out.raw(&value.llVal, size);
    return true;
}

bool readVariant(channel::Reader& in, VARIANT& value) { return readVariantAt(in, value, 0); }

}  // namespace com::remote

/*
 * Implements one-dimensional automation arrays as a zeroed element buffer plus a descriptor with
 * the element type kept in front of it. SafeArrayCreateVector builds both and sets the feature
 * bits, which copyElement and freeElements read to choose between strings, variants and plain
 * bytes. Putting, getting and copying elements go through copyElement, so ownership of strings and
 * variants is settled in one place. SafeArrayAccessData and SafeArrayUnaccessData keep a lock
 * count in the descriptor, and SafeArrayDestroy refuses to free anything while it is above zero.
 */
#include <com/oleauto.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// fFeatures bits that say how elements are freed and copied.
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_VARIANT = 0x0800;
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// The element type sits in the four bytes before the descriptor, as the
// standard layout keeps it.
struct ArrayBlock {
    std::uint32_t vt;
    SAFEARRAY array;
};

// Zero marks a type these arrays do not hold; SafeArrayCreateVector turns it into a null result,
// so a new element type has to be added here first.
ULONG elementSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

// Valid only for a descriptor made by SafeArrayCreateVector. The block's start is also the address
// calloc returned, so it is what must go to free.
ArrayBlock* blockOf(SAFEARRAY* array) {
    return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(array) - offsetof(ArrayBlock, array));
}

// The element's address, or null when the index lies outside the bounds.
void* elementAt(SAFEARRAY* array, const LONG* index) {
    // Widened to 64 bits so that the subtraction cannot overflow. With lower bound -2 and 3
    // elements, index 0 gives offset 2, the last element, while index 1 gives 3 and is refused.
    const LONGLONG offset = static_cast<LONGLONG>(*index) - array->rgsabound[0].lLbound;
    if (offset < 0 || offset >= static_cast<LONGLONG>(array->rgsabound[0].cElements)) return nullptr;
    return static_cast<char*>(array->pvData) + offset * array->cbElements;
}

void freeElements(SAFEARRAY* array) {
    const ULONG count = array->rgsabound[0].cElements;
    if (array->fFeatures & FADF_BSTR) {
        auto* texts = static_cast<BSTR*>(array->pvData);
        for (ULONG i = 0; i < count; ++i) SysFreeString(texts[i]);
    } else if (array->fFeatures & FADF_VARIANT) {
        auto* values = static_cast<VARIANT*>(array->pvData);
        for (ULONG i = 0; i < count; ++i) VariantClear(&values[i]);
    }
}

// The target must already hold a valid value, even if null or empty, because the old string or
// variant there is released.
HRESULT copyElement(const SAFEARRAY* array, void* target, const void* source) {
    if (array->fFeatures & FADF_BSTR) {
        const BSTR text = *static_cast<const BSTR*>(source);
        // The stored length is used, not the terminator, so embedded zeros survive. The copy is
        // made before the old text is freed, so a failed allocation leaves the target unchanged.
        BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        if (text && !copy) return E_OUTOFMEMORY;
        SysFreeString(*static_cast<BSTR*>(target));
        *static_cast<BSTR*>(target) = copy;
        return S_OK;
    }
    if (array->fFeatures & FADF_VARIANT)
        return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
    std::memcpy(target, source, array->cbElements);
    return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
    const ULONG size = elementSize(vt);
    // Keeps the total byte count within 32 bits: for 8-byte elements the limit is 536870911.
    if (size == 0 || elements > std::numeric_limits<ULONG>::max() / size) return nullptr;
    auto* block = static_cast<ArrayBlock*>(std::calloc(1, sizeof(ArrayBlock)));
    if (!block) return nullptr;
    // Zeroed memory reads as null strings and VT_EMPTY variants, so the array can be destroyed or
    // written at once. An empty array still gets one element's room, because calloc may return
    // null for zero bytes.
    void* data = std::calloc(elements ? elements : 1, size);
    if (!data) {
        std::free(block);
        return nullptr;
    }
    block->vt = vt;
    SAFEARRAY* array = &block->array;
    array->cDims = 1;
    array->fFeatures = FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0) | (vt == VT_VARIANT ? FADF_VARIANT : 0);
    array->cbElements = size;
    array->pvData = data;
    array->rgsabound[0] = {elements, lowerBound};
    return array;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
    if (dims != 1 || !bounds) return nullptr;
    return SafeArrayCreateVector(vt, bounds[0].lLbound, bounds[0].cElements);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array) return S_OK;
    if (array->cLocks) return DISP_E_ARRAYISLOCKED;
    freeElements(array);
    std::free(array->pvData);
    std::free(blockOf(array));
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
    if (!array || !vt) return E_INVALIDARG;
    *vt = static_cast<VARTYPE>(blockOf(array)->vt);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

// The last valid index: lower bound 5 with 3 elements gives 7, and an empty array from 0 gives -1,
// so a loop from lower to upper bound does not run.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *bound = static_cast<LONG>(array->rgsabound[0].lLbound + static_cast<LONGLONG>(array->rgsabound[0].cElements) - 1);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data) return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    if (array->cLocks == 0) return E_FAIL;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value) {
    if (!array || !index || !value) return E_INVALIDARG;
    void* target = elementAt(array, index);
    if (!target) return DISP_E_BADINDEX;
    // A BSTR element is handed over as the text itself, not as its address.
    if (array->fFeatures & FADF_BSTR) {
        BSTR text = static_cast<BSTR>(value);
        return copyElement(array, target, &text);
    }
    return copyElement(array, target, value);
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value) {
    if (!array || !index || !value) return E_INVALIDARG;
    void* source = elementAt(array, index);
    if (!source) return DISP_E_BADINDEX;
    // The caller's slot may be uninitialised, and copyElement would release whatever it seems to
    // hold, so it is made empty first.
    if (array->fFeatures & FADF_BSTR) {
        *static_cast<BSTR*>(value) = nullptr;
    } else if (array->fFeatures & FADF_VARIANT) {
        VariantInit(static_cast<VARIANT*>(value));
    }
    return copyElement(array, value, source);
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy) {
    if (!source || !copy) return E_INVALIDARG;
    *copy = nullptr;
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(source, &vt);
    SAFEARRAY* made = SafeArrayCreateVector(vt, source->rgsabound[0].lLbound, source->rgsabound[0].cElements);
    if (!made) return E_OUTOFMEMORY;
    // The product of index and element size fits in 32 bits, since creation refused larger arrays.
    // On failure the elements not yet copied are still zero, so destroying the partial copy is
    // harmless.
    for (ULONG i = 0; i < source->rgsabound[0].cElements; ++i) {
        const HRESULT hr = copyElement(made, static_cast<char*>(made->pvData) + i * made->cbElements,
                                       static_cast<char*>(source->pvData) + i * source->cbElements);
        if (FAILED(hr)) {
            SafeArrayDestroy(made);
            return hr;
        }
    }
    *copy = made;
    return S_OK;
}

/*
 * Checks the one-dimensional SAFEARRAY functions: element sizes, refused creations, index bounds,
 * locking and deep copies. The tests share no state and build their own arrays. Two of them end
 * with SafeArrayDestroy, while the last hands its array to a VARIANT and lets VariantClear release
 * it.
 */
#include <com/oleauto.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SafeArray, ElementSizesAndRefusedTypes) {
    const struct {
        VARTYPE vt;
        UINT size;
    } cases[] = {{VT_UI1, 1}, {VT_I2, 2}, {VT_BOOL, 2}, {VT_I4, 4}, {VT_R4, 4}, {VT_R8, 8},
                 {VT_DATE, 8}, {VT_BSTR, sizeof(BSTR)}, {VT_VARIANT, sizeof(VARIANT)}};
    for (const auto& c : cases) {
        SAFEARRAY* array = SafeArrayCreateVector(c.vt, 0, 3);
        ASSERT_NE(array, nullptr) << c.vt;
        EXPECT_EQ(SafeArrayGetElemsize(array), c.size) << c.vt;
        VARTYPE vt = 0;
        EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
        EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    }
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    // 0xFFFFFFFF elements of 8 bytes need almost 32 GiB; a size computed in 32 bits would wrap and
    // allocate far too little, so creation has to return null.
    EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, 0xFFFFFFFFu), nullptr);
    SAFEARRAYBOUND two[2] = {{1, 0}, {1, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 2, two), nullptr);
}

TEST(SafeArray, BoundsAreCheckedOnEveryAccess) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 5, 2);
    LONG low = 0, high = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 6);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &high), DISP_E_BADINDEX);
    LONG value = 42;
    // Lower bound 5 with two elements allows 5 and 6, so 4 and 7 are the nearest misses. The LONG
    // extremes catch offset arithmetic: the minimum minus 5 overflows 32 bits.
    for (LONG index : {4, 7, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(SafeArrayPutElement(array, &index, &value), DISP_E_BADINDEX) << index;
        EXPECT_EQ(SafeArrayGetElement(array, &index, &value), DISP_E_BADINDEX) << index;
    }
    LONG index = 6;
    ASSERT_EQ(SafeArrayPutElement(array, &index, &value), S_OK);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    // Raw data starts at the lower bound, so index 6 is slot 6 - 5 = 1.
    EXPECT_EQ(static_cast<LONG*>(data)[1], 42);
    // The lock from SafeArrayAccessData makes the destroy fail and keeps the array usable until
    // SafeArrayUnaccessData.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, TextsAndVariantsAreCopiedNotShared) {
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    BSTR hello = SysAllocString(u"hello");
    LONG index = 0;
    ASSERT_EQ(SafeArrayPutElement(texts, &index, hello), S_OK);
    // Freed before the read below, which therefore succeeds only if the array holds its own copy.
    SysFreeString(hello);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(texts, &index, &out), S_OK);
    EXPECT_EQ(std::u16string(out), u"hello");
    SysFreeString(out);

    VARIANT original;
    VariantInit(&original);
    original.vt = VT_ARRAY | VT_BSTR;
    // The VARIANT owns the array from here on, so it must not be destroyed separately.
    original.parray = texts;
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
    ASSERT_NE(copy.parray, texts);
    BSTR changed = SysAllocString(u"changed");
    ASSERT_EQ(SafeArrayPutElement(texts, &index, changed), S_OK);
    SysFreeString(changed);
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &out), S_OK);
    EXPECT_EQ(std::u16string(out), u"hello");
    SysFreeString(out);
    EXPECT_EQ(VariantClear(&original), S_OK);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);

    VARIANT bad;
    VariantInit(&bad);
    bad.vt = VT_ARRAY | VT_EMPTY;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

}  // namespace

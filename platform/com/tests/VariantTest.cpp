/*
 * Checks the BSTR functions and the copying, clearing and converting of VARIANTs. Most conversion
 * tests are tables: setNumber or text fills a source, VariantChangeType runs, and numberOf or
 * ascii turns the result into something comparable. Var clears its VARIANT at the end of its
 * scope, so owned texts are freed even when an assertion leaves a test early. Plain VARIANTs and
 * BSTRs named by reference have to be freed by hand.
 */
#include <com/oleauto.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Do not copy a Var: the implicit copy is bitwise, and both destructors would free the same text.
// Use VariantCopy on the members instead.
struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    ~Var() { VariantClear(&v); }
};

// Widens char by char, so only ASCII input keeps its meaning. The caller owns the result.
BSTR text(const char* s)
{
    std::u16string w(s, s + std::char_traits<char>::length(s));
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// Goes by the stored length rather than the terminator, so embedded zeros survive and a null BSTR
// gives an empty string.
std::string ascii(BSTR b)
{
    std::string out;
    for (UINT k = 0; k < SysStringLen(b); ++k)
        out.push_back(static_cast<char>(b[k]));
    return out;
}

TEST(SysString, keepsLengthEmbeddedZerosAndNullIsEmpty)
{
    const OLECHAR chars[] = {u'a', 0, u'b'};
    BSTR b = SysAllocStringLen(chars, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    // The byte length leaves out the terminator: 3 units of 2 bytes are 6.
    EXPECT_EQ(SysStringByteLen(b), 6u);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[3], 0);  // terminated
    SysFreeString(b);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(Variant, copyDuplicatesTextAndClearFreesIt)
{
    Var a, b;
    a.v.vt = VT_BSTR;
    a.v.bstrVal = text("abc");
    ASSERT_EQ(VariantCopy(&b.v, &a.v), S_OK);
    EXPECT_NE(b.v.bstrVal, a.v.bstrVal);
    EXPECT_EQ(ascii(b.v.bstrVal), "abc");
    // Copying over a text frees the old one (the sanitizers see a leak otherwise).
    Var c;
    c.v.vt = VT_I4;
    c.v.lVal = 5;
    ASSERT_EQ(VariantCopy(&b.v, &c.v), S_OK);
    EXPECT_EQ(b.v.vt, VT_I4);
    EXPECT_EQ(VariantClear(&a.v), S_OK);
    EXPECT_EQ(a.v.vt, VT_EMPTY);
}

TEST(Variant, unknownTypeIsRefusedAndLeftAlone)
{
    Var a, b;
    a.v.vt = 0x0FFF;
    EXPECT_EQ(VariantCopy(&b.v, &a.v), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&b.v, &a.v, 0, VT_I4), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(&a.v), DISP_E_BADVARTYPE);
    // The refused clear left the type in place; VT_EMPTY gives Var's destructor something it can
    // clear.
    a.v.vt = VT_EMPTY;
}

struct NumberCase {
    VARTYPE from;
    double value;
    VARTYPE to;
    HRESULT hr;
    double expected;
};

// Currency is stored as a count of ten-thousandths, so 25000 reads as 2.5. The default is a number
// that no table expects, which makes an unforeseen result type fail the comparison.
double numberOf(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I1: return v.cVal;
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    case VT_UI4: return v.ulVal;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_BOOL: return v.boolVal;
    case VT_CY: return static_cast<double>(v.cyVal.int64) / 10000.0;
    default: return -12345;
    }
}

// The casts drop fractions and do not check ranges, so a table value must fit its source type. A
// type without a case gets its tag but no value.
void setNumber(VARIANT& v, VARTYPE vt, double d)
{
    v.vt = vt;
    switch (vt) {
    case VT_I2: v.iVal = static_cast<SHORT>(d); break;
    case VT_I4: v.lVal = static_cast<LONG>(d); break;
    case VT_UI1: v.bVal = static_cast<BYTE>(d); break;
    case VT_R4: v.fltVal = static_cast<float>(d); break;
    case VT_R8: v.dblVal = d; break;
    case VT_BOOL: v.boolVal = static_cast<VARIANT_BOOL>(d); break;
    case VT_CY: v.cyVal.int64 = static_cast<LONGLONG>(d * 10000); break;
    default: break;
    }
}

TEST(VariantChangeType, numbersRoundHalfToEvenAndReportOverflow)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
    // rounding, so 32767.4 fits VT_I2 as 32767 while 32767.6 becomes 32768 and overflows. Any
    // nonzero number becomes the VARIANT_BOOL true value, so 7 gives -1. Currency keeps four
    // decimals: 1.23456 becomes 1.2346.
    const NumberCase cases[] = {
        {VT_R8, 2.5, VT_I2, S_OK, 2},
        {VT_R8, 3.5, VT_I2, S_OK, 4},
        {VT_R8, -2.5, VT_I4, S_OK, -2},
        {VT_R8, 1.4, VT_UI1, S_OK, 1},
        {VT_R8, 32767.4, VT_I2, S_OK, 32767},
        {VT_R8, 32767.6, VT_I2, DISP_E_OVERFLOW, 0},
        {VT_I4, 70000, VT_I2, DISP_E_OVERFLOW, 0},
        {VT_I2, -1, VT_UI1, DISP_E_OVERFLOW, 0},
        {VT_I2, -1, VT_UI2, DISP_E_OVERFLOW, 0},
        {VT_I4, 255, VT_UI1, S_OK, 255},
        {VT_R8, 1e300, VT_R4, DISP_E_OVERFLOW, 0},
        {VT_R8, 1e300, VT_I4, DISP_E_OVERFLOW, 0},
        {VT_I2, 7, VT_BOOL, S_OK, -1},
        {VT_R8, 0, VT_BOOL, S_OK, 0},
        {VT_BOOL, -1, VT_I4, S_OK, -1},
        {VT_CY, 2.5, VT_I2, S_OK, 2},
        {VT_CY, 3.5, VT_I2, S_OK, 4},
        {VT_R8, 1.23456, VT_CY, S_OK, 1.2346},
        {VT_R4, 1.5, VT_R8, S_OK, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.value << " -> " << c.to);
        Var src, dst;
        setNumber(src.v, c.from, c.value);
        // A known starting value makes it visible if a refused conversion touches the target.
        dst.v.vt = VT_I2;
        dst.v.iVal = 99;
        EXPECT_EQ(VariantChangeType(&dst.v, &src.v, 0, c.to), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(dst.v.vt, c.to);
            EXPECT_DOUBLE_EQ(numberOf(dst.v), c.expected);
        } else {
            EXPECT_EQ(dst.v.vt, VT_I2);  // a failed conversion leaves the target as it was
            EXPECT_EQ(dst.v.iVal, 99);
        }
    }
}

TEST(VariantChangeType, textFormsUseTheCLocaleWhateverTheProcessLocale)
{
    // A decimal comma must never appear, even when the process locale has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer names.
    std::string saved = old ? old : "C";
    // Where this locale is not installed the call changes nothing, and the cases run under the
    // locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    struct Case {
        VARTYPE from;
        double value;
        std::uint16_t flags;
        const char* expected;
    };
    // The VT_R4 row needs formatting at float precision: 0.1f widened to double would show as
    // 0.10000000149. Currency drops its trailing zeros, so -3 has no decimals. Only
    // VARIANT_ALPHABOOL turns a boolean into a word.
    const Case cases[] = {
        {VT_R8, 1.5, 0, "1.5"},
        {VT_R8, 0.1, 0, "0.1"},
        {VT_R4, 0.1, 0, "0.1"},
        {VT_R8, 1e20, 0, "1E+20"},
        {VT_I4, -42, 0, "-42"},
        {VT_UI1, 200, 0, "200"},
        {VT_BOOL, -1, VARIANT_ALPHABOOL, "True"},
        {VT_BOOL, 0, VARIANT_ALPHABOOL, "False"},
        {VT_BOOL, -1, 0, "-1"},
        {VT_CY, 12.25, 0, "12.25"},
        {VT_CY, -3, 0, "-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Var src, dst;
        setNumber(src.v, c.from, c.value);
        ASSERT_EQ(VariantChangeType(&dst.v, &src.v, c.flags, VT_BSTR), S_OK);
        EXPECT_EQ(ascii(dst.v.bstrVal), c.expected);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Dates become the text of the system's default form: the date alone at
// midnight, the time alone on day 0.
TEST(VariantChangeType, datesHaveTheirText)
{
    // The whole part counts days from 12/30/1899 and the fraction is the time of day. For negative
    // dates the fraction still runs forward: -1.25 is day -1 plus a quarter day, 6 AM on 12/29. In
    // the last row 86399.9999 seconds round up to a full day, so the date must carry to 3/15 and
    // the time disappears.
    const struct {
        double date;
        const char* expected;
    } cases[] = {
        {46095.5, "3/14/2026 12:00:00 PM"},
        {46095.0, "3/14/2026"},
        {46095.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "3/14/2026 1:05:09 PM"},
        {0.25, "6:00:00 AM"},
        {0.0, "12:00:00 AM"},
        {2.0, "1/1/1900"},
        {-1.25, "12/29/1899 6:00:00 AM"},
        {2958465.0, "12/31/9999"},
        {46095.0 + 86399.9999 / 86400.0, "3/15/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Var src, dst;
        src.v.vt = VT_DATE;
        src.v.date = c.date;
        ASSERT_EQ(VariantChangeType(&dst.v, &src.v, 0, VT_BSTR), S_OK);
        EXPECT_EQ(ascii(dst.v.bstrVal), c.expected);
    }
    Var far, dst;
    far.v.vt = VT_DATE;
    // Far past 2958465, the last day of year 9999 in the table above.
    far.v.date = 1e9;
    EXPECT_EQ(VariantChangeType(&dst.v, &far.v, 0, VT_BSTR), DISP_E_OVERFLOW);
}

// A value by reference converts as the value it names, and copying or
// clearing it leaves that value alone.
TEST(VariantChangeType, valuesByReferenceConvertAsTheValueTheyName)
{
    LONG number = 42;
    Var byNumber, dst;
    byNumber.v.vt = VT_I4 | VT_BYREF;
    byNumber.v.byref = &number;
    ASSERT_EQ(VariantChangeType(&dst.v, &byNumber.v, 0, VT_R8), S_OK);
    EXPECT_EQ(dst.v.vt, VT_R8);
    EXPECT_EQ(dst.v.dblVal, 42.0);

    BSTR words = text("7.5");
    Var byText;
    byText.v.vt = VT_BSTR | VT_BYREF;
    byText.v.pbstrVal = &words;
    ASSERT_EQ(VariantChangeType(&dst.v, &byText.v, 0, VT_R4), S_OK);
    // 7.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(dst.v.fltVal, 7.5f);

    VARIANT inner;
    VariantInit(&inner);
    inner.vt = VT_BSTR;
    inner.bstrVal = text("12");
    Var byVariant;
    byVariant.v.vt = VT_VARIANT | VT_BYREF;
    byVariant.v.pvarVal = &inner;
    ASSERT_EQ(VariantChangeType(&dst.v, &byVariant.v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(ascii(dst.v.bstrVal), "12");
    // Even a text-to-text conversion must duplicate, because dst and inner are cleared separately
    // and a shared BSTR would be freed twice.
    EXPECT_NE(dst.v.bstrVal, inner.bstrVal) << "the result is a text of its own";

    Var copy;
    ASSERT_EQ(VariantCopy(&copy.v, &byText.v), S_OK);
    // Copying a reference copies the pointer, so both VARIANTs name the same variable, and
    // clearing them must not free its text.
    EXPECT_EQ(copy.v.pbstrVal, &words);
    EXPECT_EQ(VariantClear(&copy.v), S_OK);
    EXPECT_EQ(VariantClear(&byText.v), S_OK);
    EXPECT_EQ(ascii(words), "7.5") << "the named text stays";
    // No VARIANT owns this text, so it is freed here, after the last one naming it was cleared.
    SysFreeString(words);
    VariantClear(&inner);

    Var byEmpty;
    byEmpty.v.vt = VT_EMPTY | VT_BYREF;
    byEmpty.v.byref = &number;
    EXPECT_EQ(VariantChangeType(&dst.v, &byEmpty.v, 0, VT_I4), DISP_E_BADVARTYPE);
    byEmpty.v.vt = VT_EMPTY;
}

TEST(VariantChangeType, textsParseToNumbers)
{
    struct Case {
        const char* text;
        VARTYPE to;
        HRESULT hr;
        double expected;
    };
    // Parsed values are rounded and range-checked like numbers: "2.5" gives 2 as VT_I2, and
    // "40000" overflows it. The comma is not accepted as a decimal sign. Empty text is a type
    // mismatch, unlike VT_EMPTY, which converts to 0.
    const Case cases[] = {
        {" 12 ", VT_I2, S_OK, 12},
        {"+7", VT_I4, S_OK, 7},
        {"-2.5", VT_R8, S_OK, -2.5},
        {"2.5", VT_I2, S_OK, 2},
        {"1e3", VT_I4, S_OK, 1000},
        {"40000", VT_I2, DISP_E_OVERFLOW, 0},
        {"1e999", VT_R8, DISP_E_OVERFLOW, 0},
        {"1,5", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {"abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"true", VT_BOOL, S_OK, -1},
        {"False", VT_BOOL, S_OK, 0},
        {"3", VT_BOOL, S_OK, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Var src, dst;
        src.v.vt = VT_BSTR;
        src.v.bstrVal = text(c.text);
        EXPECT_EQ(VariantChangeType(&dst.v, &src.v, 0, c.to), c.hr);
        if (c.hr == S_OK) {
            EXPECT_DOUBLE_EQ(numberOf(dst.v), c.expected);
        }
    }
}

TEST(VariantChangeType, inPlaceEmptyAndNull)
{
    Var v;
    v.v.vt = VT_BSTR;
    v.v.bstrVal = text("17");
    // Source and target are the same VARIANT, so the text has to be parsed before it is freed and
    // the number written last.
    ASSERT_EQ(VariantChangeType(&v.v, &v.v, 0, VT_I4), S_OK);  // the text is freed
    EXPECT_EQ(v.v.vt, VT_I4);
    EXPECT_EQ(v.v.lVal, 17);

    Var empty, out;
    ASSERT_EQ(VariantChangeType(&out.v, &empty.v, 0, VT_I2), S_OK);
    EXPECT_EQ(out.v.iVal, 0);
    ASSERT_EQ(VariantChangeType(&out.v, &empty.v, 0, VT_BSTR), S_OK);
    // SysStringLen is also 0 for a null BSTR, so this accepts either form of empty text.
    EXPECT_EQ(SysStringLen(out.v.bstrVal), 0u);

    Var null;
    // VT_NULL is not treated as zero the way VT_EMPTY is; converting it to a number is refused.
    null.v.vt = VT_NULL;
    EXPECT_EQ(VariantChangeType(&out.v, &null.v, 0, VT_I4), DISP_E_TYPEMISMATCH);
}

}  // namespace

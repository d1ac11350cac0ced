// The texts of the server's windows and how its settings and command line read.
#include "opcapp/ViewTexts.h"

#include <gtest/gtest.h>

#include <string>

using namespace opcapp;

namespace {

// Sets only the type tag over an initialised VARIANT; the caller must then fill the union member
// that belongs to that type.
VARIANT variantOf(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    return value;
}

TEST(TagValueText, FormatsTheValueThenAppliesTheQuality)
{
    VARIANT on = variantOf(VT_BOOL), r8 = variantOf(VT_R8), r4 = variantOf(VT_R4), i4 = variantOf(VT_I4),
            i2 = variantOf(VT_I2), off = variantOf(VT_BOOL), ui2 = variantOf(VT_UI2), empty = variantOf(VT_EMPTY);
    on.boolVal = -1;
    r8.dblVal = 1.5;
    // 0.1f is not exactly 0.1, and widened to double it would show as 0.10000000149. The expected
    // "0.1" holds the text to the precision of a float.
    r4.fltVal = 0.1f;
    i4.lVal = -5;
    i2.iVal = 300;
    off.boolVal = 0;
    ui2.uiVal = 65535;
    // The top two bits of the quality decide: 0xC0 is good, 0x40 uncertain, 0x00 bad. The lower
    // bits do not count, so 0x18 reads as bad and 0xD8 as good. Bad replaces the value, uncertain
    // is appended to it, and 0x80 leaves it plain.
    const struct {
        const VARIANT* value;
        WORD quality;
        const char* shown;
    } cases[] = {
        {&on, 0x40, "On (uncertain)"}, {&r8, 0x00, "Bad"},  {&r4, 0xC0, "0.1"},    {&i4, 0xC0, "-5"},
        {&r8, 0xC0, "1.5 "},           {&i2, 0x80, "300"},  {&off, 0xC0, "Off"},   {&ui2, 0xC0, "65535"},
        {&empty, 0xC0, "?"},           {&i4, 0x18, "Bad"},  {&i4, 0xD8, "-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(TagValueText(*c.value, c.quality)), c.shown) << c.shown;
}

TEST(TagValueText, TextValuesComeInTheProgramsCharacterSet)
{
    VARIANT text = variantOf(VT_BSTR);
    text.bstrVal = SysAllocString(u"Pump 2");
    EXPECT_EQ(std::string(TagValueText(text, 0xC0)), "Pump 2");
    // Frees the string too, because the type tag says VT_BSTR.
    VariantClear(&text);
}

TEST(SinceText, IsUnknownWithoutAReadAndTheAgeAfterOne)
{
    const auto fileTime = [](ULONGLONG ticks) {
        return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    };
    // FILETIME counts in units of 100 nanoseconds, ten million to a second. The 3723 seconds added
    // below are 3600 + 2 * 60 + 3, hence "01:02:03".
    const ULONGLONG start = 132000000000000000ULL, second = 10000000ULL;
    const FILETIME never{0, 0}, then = fileTime(start), later = fileTime(start + 3723 * second);
    EXPECT_EQ(std::string(SinceText(never, later)), "Unknown");
    EXPECT_EQ(std::string(SinceText(then, later)), "01:02:03");
}

TEST(MultipliedTagName, PadsTheNumberToThePlaces)
{
    EXPECT_EQ(std::string(MultipliedTagName("Temp", 3, 1)), "Temp001");
    EXPECT_EQ(std::string(MultipliedTagName("T", 2, 10)), "T10");
    // Percent signs in a tag's name must come through literally, so the name may not be used as a
    // format string.
    EXPECT_EQ(std::string(MultipliedTagName("%s%n", 2, 8)), "%s%n08");
}

TEST(Settings, OnlyYesLikeValuesTurnASettingOn)
{
    // "true" counts as off, and a leading blank is not skipped.
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"yes", true}, {"Yes", true}, {"1", true},   {"Y", true},
                 {"no", false}, {"true", false}, {"N", false}, {"", false}, {" yes", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSettingOn(c.value), c.on) << '"' << c.value << '"';
}

TEST(CommandLine, ServiceModeOnlyAsTheFirstWord)
{
    // The word is case-sensitive and must start the line. A blank, a slash or the end of the line
    // may follow it, but not another letter, as in "servmodes".
    const struct {
        const char* line;
        bool service;
    } cases[] = {{"servmode -Embedding", true}, {"servmode", true},        {"servmode/Embedding", true},
                 {"-servmode", false},          {"servmodes", false},      {"Servmode", false},
                 {" servmode", false},          {"-Embedding servmode", false}};
    for (const auto& c : cases)
        EXPECT_EQ(BeginsWithServiceMode(c.line), c.service) << c.line;
}

TEST(CommandLine, RegistrationWordsAfterDashSlashOrBlank)
{
    // Unlike the service word, these match in either case and also later in the line, as after
    // "servmode". The word must end there, so "-RegServerX" asks for nothing, and the "RegServer"
    // within "-UnregServer" must not be taken for a registration.
    const struct {
        const char* line;
        Registration request;
    } cases[] = {
        {"-RegServer", Registration::Register},     {"/regserver", Registration::Register},
        {"REGSERVER", Registration::Register},      {"-UnregServer", Registration::Unregister},
        {"servmode /unregserver", Registration::Unregister},
        {"-Embedding", Registration::None},         {"-RegServerX", Registration::None},
        {"", Registration::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistrationRequest(c.line), c.request) << c.line;
}

}  // namespace

// The registry company key each program takes: from the shipped about-box
// library, from one that holds no company string and without any library.
#include "pavabout/CompanyKey.h"

#include <gtest/gtest.h>

namespace {

using pavabout::CompanyKey;
using pavabout::WithoutString;

TEST(CompanyKey, EachProgramTakesItsOwnAnswerForAMissingString) {
    const struct {
        const char* library;
        WithoutString without;
        const char* key;
    } rows[] = {
        {"PavAbout.dll", WithoutString::ShippedKey, "Quen\\"},
        {"PavAbout.dll", WithoutString::Empty, "Quen\\"},
        // The library loads, its string is missing: ReportPavimo's maker text is
        // empty, the other programs keep the shipped key.
        {NO_COMPANY_STRING_LIBRARY, WithoutString::ShippedKey, "Quen\\"},
        {NO_COMPANY_STRING_LIBRARY, WithoutString::Empty, ""},
        // No library at all: every program takes the shipped key.
        {"NoSuchAboutLibrary.dll", WithoutString::ShippedKey, "Quen\\"},
        {"NoSuchAboutLibrary.dll", WithoutString::Empty, "Quen\\"},
        {nullptr, WithoutString::Empty, "Quen\\"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.library != nullptr ? row.library : "(none)");
        EXPECT_EQ(CompanyKey(row.without, row.library), row.key);
    }
}

}  // namespace

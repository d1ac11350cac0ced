// Names on the FAT volume: which are refused, their short forms, and the
// listing's wildcards.
#include <gtest/gtest.h>

#include "FatNames.h"

namespace {

using namespace memcard::fat;

// Tests the name functions of the FAT layer as plain calls, without a card. ShortName has a fixed
// width with the extension after the eight places of the name and no dot between them, and this
// helper turns it into text for the comparisons. The tables follow a name from being allowed at
// all, through its short form with or without a numbered tail, to the forms used for lookup,
// display and patterns.
std::string shortText(const ShortName& name) { return std::string(name.begin(), name.end()); }

TEST(FatNames, StorableNames) {
    // Characters such as + ; = [ ] cannot stand in a short name but are allowed in a long one, so
    // these names are storable.
    for (const char* good : {"README.TXT", "Readme.txt", "a b.txt", "x+y;z=[1].dat", "FONTFILE1.NFT", "a.b.c"})
        EXPECT_TRUE(isStorableName(good)) << good;
    for (const char* bad : {"", ".", "..", "a*b", "a?b", "a:b", "a<b", "a>b", "a|b", "a\"b", "a\\b", "a/b", "tab\there",
                            "\x7F", "caf\xE9"})
        EXPECT_FALSE(isStorableName(bad)) << bad;
}

TEST(FatNames, ShortNamesOfNewEntries) {
    struct Case {
        const char* name;
        bool exact;         // stored as it is, without a long name
        const char* plain;  // the short name when no tail is needed, else the ~1 form
        bool needsTail;
    };
    const Case cases[] = {
        {"README.TXT", true, "README  TXT", false},
        {"MIRAK", true, "MIRAK      ", false},
        {"Readme.txt", false, "README  TXT", false},
        {"a b.txt", false, "AB~1    TXT", true},
        {"FONTFILE1.NFT", false, "FONTF~1 NFT", true},
        {"PROJECT.APPX", false, "PROJE~1 APP", true},
        {"x+y.dat", false, "X_Y~1   DAT", true},
        {"archive.tar.gz", false, "ARCHI~1 GZ ", true},
        {".hidden", false, "HIDDE~1    ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isExactShortName(c.name), c.exact);
        // Tail 0 asks for the plain form and reports in lossy whether something was dropped,
        // replaced or cut. "Readme.txt" changes only in case and needs no tail; "a b.txt" loses
        // its space and is generated again with tail 1.
        bool lossy = false;
        ShortName plain = generatedShortName(c.name, 0, lossy);
        EXPECT_EQ(lossy, c.needsTail);
        if (lossy) plain = generatedShortName(c.name, 1, lossy);
        EXPECT_EQ(shortText(c.exact ? shortForm(c.name) : plain), c.plain);
    }
    bool lossy = false;
    // The stem gives way as the tail grows, so that both fill eight places: ~10 leaves five
    // letters, ~123 four and ~1234567 none.
    EXPECT_EQ(shortText(generatedShortName("FONTFILE1.NFT", 10, lossy)), "FONTF~10NFT");
    EXPECT_EQ(shortText(generatedShortName("FONTFILE1.NFT", 123, lossy)), "FONT~123NFT");
    EXPECT_EQ(shortText(generatedShortName("FONTFILE1.NFT", 1234567, lossy)), "~1234567NFT");
}

TEST(FatNames, LookupFormsNeverCutAName) {
    ShortName form;
    ASSERT_TRUE(lookupShortForm("readme.txt", form));
    EXPECT_EQ(shortText(form), "README  TXT");
    // Cutting this name to FONTFILE could find a different file, so a name that does not fit has
    // no lookup form.
    EXPECT_FALSE(lookupShortForm("FONTFILE1.NFT", form));
    EXPECT_FALSE(lookupShortForm("A.TOOLONG", form));
    EXPECT_EQ(displayName(shortForm("MIRAK")), "MIRAK");
    EXPECT_EQ(displayName(shortForm("AB~1.TXT")), "AB~1.TXT");
}

TEST(FatNames, LongNameChecksum) {
    // Rotate right, add: worked out by hand for "AB~1    TXT".
    BYTE sum = 0;
    // The lowest bit moves to the top before each addition, and the sum stays in one byte: 'A'
    // gives 0x41, which rotates to 0xA0, and adding 'B' gives 0xE2.
    for (char c : std::string("AB~1    TXT")) sum = BYTE(((sum & 1) << 7) + (sum >> 1) + BYTE(c));
    EXPECT_EQ(longNameChecksum(shortForm("AB~1.TXT")), sum);
    EXPECT_NE(longNameChecksum(shortForm("AB~1.TXT")), longNameChecksum(shortForm("AB~2.TXT")));
}

TEST(FatNames, Wildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The character after a star is taken literally, even a wildcard: "*?X" finds "A?X" but not
    // "ABX". Elsewhere a question mark stands for exactly one character. "*.*" needs a real dot,
    // so it does not match "NODOT".
    const Case cases[] = {
        {"*.KBD", "KEYS.KBD", true},      {"*.KBD", "keys.kbd", true},    {"*.KBD", "KEYS.NFT", false},
        {"*", "anything.at.all", true},   {"*", "", true},                {"?EYS.KBD", "KEYS.KBD", true},
        {"?EYS.KBD", "EYS.KBD", false},   {"K*S.KBD", "KEYS.KBD", true},  {"K*S.KBD", "KEY.KBD", false},
        {"*?X", "A?X", true},             {"*?X", "ABX", false},          {"FONT*", "FONTFILE1.NFT", true},
        {"*.*", "NODOT", false},          {"**", "**x", false},           {"a*b*c", "aXXbYYc", true},
    };
    for (const Case& c : cases) EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace

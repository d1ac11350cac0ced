// The fontconfig file the build puts into the program folder resolves the
// report fonts to their metric-compatible faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fontconfig/fontconfig.h>

#include <string>

namespace {

std::string matchedFamily(FcConfig* config, const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string found;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        found = reinterpret_cast<const char*>(name);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

// The pattern a program would render "family" with: matched and prepared as
// Qt's font database does.
FcPattern* preparedMatch(FcConfig* config, const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

TEST(ReportFonts, HelveticaAndArialResolveToMetricCompatibleFaces) {
    FcConfig* config = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(PAV_FONTS_CONF), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config));
    const struct {
        const char* asked;
        const char* face;
    } cases[] = {{"Helvetica", "Nimbus Sans"}, {"Arial", "Liberation Sans"}, {"Helvetica:bold", "Nimbus Sans"}};
    for (const auto& c : cases) EXPECT_EQ(matchedFamily(config, c.asked), c.face) << c.asked;
    FcConfigDestroy(config);
}

// Only a request that names the face is redirected: generic families, whose
// fallback lists name "Arial" and "Helvetica" too, keep the machine's choice.
TEST(ReportFonts, GenericFamiliesKeepTheMachinesChoice) {
    FcConfig* ours = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(ours, reinterpret_cast<const FcChar8*>(PAV_FONTS_CONF), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(ours));
    // The machine's own configuration, not the one the report tests run with.
    const char* named = std::getenv("FONTCONFIG_FILE");
    const std::string testsFile = named ? named : "";
    ::unsetenv("FONTCONFIG_FILE");
    FcConfig* machine = FcInitLoadConfigAndFonts();
    if (!testsFile.empty()) ::setenv("FONTCONFIG_FILE", testsFile.c_str(), 1);
    ASSERT_NE(machine, nullptr);
    for (const char* generic : {"Sans Serif", "sans-serif", "Serif", "Monospace"})
        EXPECT_EQ(matchedFamily(ours, generic), matchedFamily(machine, generic)) << generic;
    FcConfigDestroy(machine);
    FcConfigDestroy(ours);
}

TEST(ReportFonts, HelveticaIsRenderedUnhinted) {
    FcConfig* config = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(PAV_FONTS_CONF), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config));
    FcPattern* match = preparedMatch(config, "Helvetica");
    ASSERT_NE(match, nullptr);
    int hintStyle = -1;
    FcBool hinting = FcTrue;
    EXPECT_EQ(FcPatternGetInteger(match, FC_HINT_STYLE, 0, &hintStyle), FcResultMatch);
    EXPECT_EQ(hintStyle, FC_HINT_NONE);
    EXPECT_EQ(FcPatternGetBool(match, FC_HINTING, 0, &hinting), FcResultMatch);
    EXPECT_FALSE(hinting);
    FcPatternDestroy(match);
    FcConfigDestroy(config);
}

}  // namespace

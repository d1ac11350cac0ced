// What a desktop or the machine sets never reaches a test or a program it
// starts: the environment is made again over values a desktop would leave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/OwnUserEnvironment.h"
#include "testsupport/TempFolder.h"

namespace {

std::string valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

TEST(OwnUserEnvironment, TheDesktopsQtFontAndPrinterSettingsAreReplaced) {
    const struct {
        const char* name;
        const char* desktop;
        std::string expected;
    } cases[] = {
        {"QT_SCALE_FACTOR", "2", "(unset)"},
        {"QT_SCREEN_SCALE_FACTORS", "1.5", "(unset)"},
        {"QT_QPA_PLATFORMTHEME", "gtk3", "(unset)"},
        {"QT_STYLE_OVERRIDE", "fusion", "(unset)"},
        {"QT_FONT_DPI", "144", "(unset)"},
        {"QT_IM_MODULE", "ibus", "(unset)"},
        {"FONTCONFIG_PATH", "/etc/fonts", "(unset)"},
        {"FONTCONFIG_FILE", "/etc/fonts/fonts.conf", PAV_TEST_FONTS_CONF},
        {"PRINTER", "Office", "(unset)"},
        {"LPDEST", "Office", "(unset)"},
        {"CUPS_SERVER", "/run/cups/cups.sock", "(the tests' none)"},
    };
    for (const auto& c : cases) setenv(c.name, c.desktop, 1);
    testsupport::TempFolder root;
    testsupport::UseOwnUserEnvironment(root.path());
    const std::string none = testsupport::noPrintServer(root.path()).string();
    for (const auto& c : cases) {
        const std::string expected = std::string(c.name) == "CUPS_SERVER" ? none : c.expected;
        EXPECT_EQ(valueOf(c.name), expected) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(none)) << "no print server listens where the tests point";
}

}  // namespace

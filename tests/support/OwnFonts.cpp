// Linked into the tests whose results depend on the faces fontconfig offers
// (printed sheets, reports): before the first font is looked up, fontconfig
// is pointed at the tests' own configuration, which names only the faces the
// suite installs, whatever else the machine has.
#include <cstdlib>

namespace {

const bool kOwnFonts = [] { return ::setenv("FONTCONFIG_FILE", PAV_TEST_FONTS_CONF, 1) == 0; }();

}  // namespace

/*
 * Loads texts from the string table of the module this code is linked into, whichever program
 * calls it.
 */
#include "DrawStrings.h"

#include <vector>

#include "win32/module.h"
#include "win32/resources.h"

namespace draw {
namespace {

const char kModuleAnchor = 0;
// Includes the terminating zero, so longer texts are cut to 255 characters.
constexpr int kLongestString = 256;

}  // namespace

std::string LoadDrawString(UINT id) {
    std::vector<char> text(kLongestString, '\0');
    const int copied =
        LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text.data(), static_cast<int>(text.size()));
    return copied > 0 ? std::string(text.data(), static_cast<std::size_t>(copied)) : std::string();
}

}  // namespace draw

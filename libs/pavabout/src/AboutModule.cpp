/*
 * Finds the module that holds this code by the address of one of its own constants, then reads
 * strings from that module's resources, so the lookup does not depend on a file name or on the
 * calling program.
 */
#include "AboutModule.h"

#include <vector>

#include "win32/module.h"
#include "win32/resources.h"

namespace pavabout {
namespace {

const char kModuleAnchor = 0;
constexpr int kLongestString = 1024;

}  // namespace

HINSTANCE aboutModule() { return win32::moduleOfAddress(&kModuleAnchor); }

std::string loadAboutString(UINT id) {
    std::vector<char> text(kLongestString, '\0');
    const int copied = LoadString(aboutModule(), id, text.data(), static_cast<int>(text.size()));
    return copied > 0 ? std::string(text.data(), static_cast<std::size_t>(copied)) : std::string();
}

}  // namespace pavabout

/*
 * Finds the link library's module through the address of one of its exports and loads strings from
 * its resources.
 */
#include "PanelPickResources.h"

#include "panellink/EthPanLink.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace panellink {

HINSTANCE ethPanLinkInstance() {
    // Any export of the library names its module.
    return win32::moduleOfAddress(reinterpret_cast<const void*>(&EthSelectMirakNode));
}

std::string ethPanLinkText(UINT id) {
    char text[256] = {};
    // The buffer holds 255 characters and the terminator, so a longer text is cut.
    int length = LoadString(ethPanLinkInstance(), id, text, sizeof text);
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace panellink

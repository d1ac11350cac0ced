// The text library joins the resource chain while it is loaded, so its
// dialogs, menu and texts are found through the host as the host's own are.
#include "TextModule.h"

#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace text {
HINSTANCE TextModuleHandle() { return extensionModule.m_hModule; }
}  // namespace text

// The library joins the resource chain while it is loaded, so its dialogs,
// menu and strings are found through the host.
#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

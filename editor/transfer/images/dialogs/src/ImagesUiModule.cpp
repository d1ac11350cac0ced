// The library joins the resource chain while it is loaded, so its dialogs
// and texts are found through the host as the host's own are.
#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

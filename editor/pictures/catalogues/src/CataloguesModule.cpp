// The catalogue windows' library joins the resource chain while it is
// loaded, so its strings and pictures are found as the host's own are.
#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

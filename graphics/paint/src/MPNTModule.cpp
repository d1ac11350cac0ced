// The paint library joins the host's resource chain when it is loaded, so
// its dialogs, bitmaps and strings are found as the host's own.
#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

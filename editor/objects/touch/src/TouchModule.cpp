// The library joins the resource chain while it is loaded, so its page
// templates and the kinds' names are found through the host.
#include "TouchModule.h"

#include "afxui/ResourceChain.h"
#include "objbase/ModuleStrings.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

namespace touch {

CString OwnString(UINT id) { return LoadModuleString(&kModuleAnchor, id); }

}  // namespace touch

// The library joins the resource chain of the program that loads it, so its
// strings and dialog are found through the host as the host's own are.
#include "afxui/ResourceChain.h"

namespace {

const int kModuleAnchor = 0;

CDynLinkLibrary extensionModule(&kModuleAnchor);

}  // namespace

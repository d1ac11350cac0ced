// Joins the library's resources (the selection window, the folder browser
// and their texts) to the program's resource chain while it is loaded.
#include "afxui/ResourceChain.h"

namespace {
const char anchor = 0;
CDynLinkLibrary thisLibrary(&anchor);
}  // namespace

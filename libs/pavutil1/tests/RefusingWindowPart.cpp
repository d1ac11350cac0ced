// A window part whose attach fails.
#include "win32/exports.h"

WIN32_EXPORT BOOL AttachWindowPart() { return FALSE; }

// The window part's attach, run by P32PAVUTIL1 when it binds its windows.
#include "CustomControls.h"
#include "win32/exports.h"

WIN32_EXPORT BOOL AttachWindowPart() { return pavutil1::attachCustomControlClasses() ? TRUE : FALSE; }

// An image file read into a packed DIB, as the project-file loader does in
// its image mode: every format the imaging kit decodes; a damaged picture or
// one above the kit's pixel limit is not loaded.
#pragma once

#include "afxui/CWnd.h"
#include "win32/types.h"

// A new global block with the packed DIB of the file's first page, which
// the caller owns. On failure shows "Can not load <path>." over the parent
// and answers 0.
HGLOBAL LoadImageFileAsDib(LPCSTR path, CWnd* parent);

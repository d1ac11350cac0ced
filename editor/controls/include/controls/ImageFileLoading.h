// An image file read into a packed DIB, as the project-file loader does in
// its image mode: every format the imaging kit decodes, Windows and enhanced
// metafiles drawn at the size of the current panel's display; a damaged
// picture or one above the kit's pixel limit is not loaded.
#pragma once

#include "pavimocontrols_export.h"
#include "afxui/CWnd.h"
#include "win32/types.h"

namespace imaging {
struct FileInfo;
}

// A new global block with the packed DIB of the file's first page, which
// the caller owns. A file that cannot be opened or decoded shows "The file
// could not be opened." over the parent and answers 0.
PAVIMOCONTROLS_EXPORT HGLOBAL LoadImageFileAsDib(LPCSTR path, CWnd* parent);
// The same load as the project-file loader's image mode does it: after the
// loader's own message a failure also says "Can not load <file name>.".
PAVIMOCONTROLS_EXPORT HGLOBAL LoadImageFileInImageMode(LPCSTR path, CWnd* parent);

// The current panel's display in pixels: columns x character cell width by
// rows x character cell height.
SIZE PanelDisplayPixels();
// The metafile resolution at which a metafile fits the panel's display; 0
// (its own) for other files or without a display size.
int MetafileResolutionForPanel(const imaging::FileInfo& info);

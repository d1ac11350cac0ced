// The open-file dialog of the project files: the filter and default
// extension of a type, and the chosen file handed to the loader.
#pragma once

#include "pavimoimagesdialogs_export.h"
#include "afxui/afxwin.h"
#include "images/ProjectFile.h"

namespace imagesdialogs {

// The default extension of a type: "net" (3), "utg" (6), else "prj".
const char* DefaultExtension(int type);

// Shows the dialog for `type` and loads the chosen file. For type 6
// `element` is a buffer of MAX_PATH characters that takes the chosen path,
// and a file whose extension is not "utg" (any case) opens as type 7.
// FALSE on Cancel or when the file cannot be loaded.
PAVIMOIMAGESDIALOGS_EXPORT BOOL OpenProjectFileDialog(images::ProjectFileLoader& loader, CWnd* owner, int type, void* element);

}  // namespace imagesdialogs

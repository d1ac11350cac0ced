// The Qt file dialog that GetOpenFileName and GetSaveFileName show when no
// chooser is installed; the MFC layer's CFileDialog shows the same one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32ui/commdlg.h"

namespace win32 {

// What the user chose in the dialog.
struct FileDialogChoice {
    std::string path;
    DWORD filterIndex = 0;  // 1-based; 0 when the dialog had no filter
    bool readOnly = false;  // the read-only check box (or OFN_READONLY as given when it is hidden)
};

// The chosen file, or nothing for Cancel; `folder` is where it starts. The
// typed name is answered by the request's flags as GetOpenFileName says.
PLATFORM_WIN32UI_EXPORT std::optional<FileDialogChoice> ShowQtFileDialog(const FileDialogRequest& request,
                                                                    const std::string& folder);
// The open dialog taking several existing files: the chosen paths.
PLATFORM_WIN32UI_EXPORT std::optional<std::vector<std::string>> ShowQtFileDialogFiles(const FileDialogRequest& request,
                                                                                      const std::string& folder);
// The filters as the Qt dialog takes them, "name (patterns)" with the
// patterns separated by spaces; a name that ends with its patterns already
// ("Keypad Files (*.kbd)", as Windows programs write them) stays as it is.
PLATFORM_WIN32UI_EXPORT std::vector<std::string> QtNameFilters(const FileDialogRequest& request);

}  // namespace win32

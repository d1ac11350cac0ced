// The Qt file dialog that GetOpenFileName and GetSaveFileName show when no
// chooser is installed; the MFC layer's CFileDialog shows the same one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32ui/commdlg.h"

namespace win32 {

// The chosen path, or nothing for Cancel; `folder` is where it starts.
PLATFORM_WIN32UI_EXPORT std::optional<std::string> ShowQtFileDialog(const FileDialogRequest& request,
                                                                    const std::string& folder);
// The open dialog taking several existing files: the chosen paths.
PLATFORM_WIN32UI_EXPORT std::optional<std::vector<std::string>> ShowQtFileDialogFiles(const FileDialogRequest& request,
                                                                                      const std::string& folder);
// The filters as the Qt dialog takes them, "name (patterns)" with the
// patterns separated by spaces; a name that ends with its patterns already
// ("Keypad Files (*.kbd)", as Windows programs write them) stays as it is.
PLATFORM_WIN32UI_EXPORT std::vector<std::string> QtNameFilters(const FileDialogRequest& request);

}  // namespace win32

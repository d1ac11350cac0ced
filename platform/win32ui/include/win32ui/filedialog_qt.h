// The Qt file dialog that GetOpenFileName and GetSaveFileName show when no
// chooser is installed; the MFC layer's CFileDialog shows the same one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32ui/commdlg.h"

namespace win32 {

// The chosen path, or nothing for Cancel; `folder` is where it starts.
std::optional<std::string> ShowQtFileDialog(const FileDialogRequest& request, const std::string& folder);
// The open dialog taking several existing files: the chosen paths.
std::optional<std::vector<std::string>> ShowQtFileDialogFiles(const FileDialogRequest& request, const std::string& folder);

}  // namespace win32

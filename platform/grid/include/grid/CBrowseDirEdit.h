// An edit box with a browse button that asks for a folder and puts the
// chosen folder into the edit.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "grid/CBrowseFileEdit.h"

#include "platform_grid_export.h"

namespace grid {

// Answers a folder request: the chosen folder, or nothing when cancelled.
// The argument is the folder the edit holds.
using FolderDialogPresenter = std::function<std::optional<std::string>(const std::string& initialFolder)>;

// Replaces the presenter (tests answer through it); an empty function
// restores the Qt folder dialog. Returns the presenter in place.
PLATFORM_GRID_EXPORT FolderDialogPresenter setFolderDialogPresenter(FolderDialogPresenter presenter);

// Asks for a folder through the presenter in place, starting in the folder
// given; nothing when cancelled.
PLATFORM_GRID_EXPORT std::optional<std::string> AskForFolder(const std::string& initialFolder);

}  // namespace grid

class PLATFORM_GRID_EXPORT CBrowseDirEdit : public CBrowseFileEdit {
    DECLARE_DYNAMIC(CBrowseDirEdit)
public:
    void OnBrowse() override;
};

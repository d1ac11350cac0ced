/*
 * Asks for a project file with the filter and extension of the type, then hands the path to the
 * loader under a type that the chosen extension may still change.
 */
#include "imagesdialogs/ProjectFileDialogs.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

#include "afxui/CFileDialog.h"
#include "imagesdialogs/RomOptionsDialogs.h"

namespace imagesdialogs {

const char* DefaultExtension(int type) {
    if (type == images::PROJECT_FILE_NETWORK) return "net";
    if (type == images::PROJECT_FILE_TAGS) return "utg";
    return "prj";
}

BOOL OpenProjectFileDialog(images::ProjectFileLoader& loader, CWnd* owner, int type, void* element) {
    std::string filter;
    LoadFileFilter(type, 1, filter);
    // The dialog takes the pairs separated by '|'.
    for (char& c : filter)
        if (c == '\0') c = '|';
    const char* extension = DefaultExtension(type);
    CFileDialog dialog(TRUE, extension, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       (filter + "|").c_str(), owner);
    if (dialog.DoModal() != IDOK) return FALSE;
    const std::string path = dialog.GetPathName().GetString();
    if (type == images::PROJECT_FILE_TAGS) {
        if (element != nullptr) {
            // strncpy writes no terminator when the path fills the count, so the last byte is set
            // by hand.
            std::strncpy(static_cast<char*>(element), path.c_str(), MAX_PATH - 1);
            static_cast<char*>(element)[MAX_PATH - 1] = '\0';
        }
        const std::string chosen = std::filesystem::path(path).extension().string();
        // The extension comes with its dot: ".UTG" is compared from "UTG" and keeps the type,
        // while ".ico", a lone dot or no extension switches to the icon type.
        if (chosen.size() < 2 || strcasecmp(chosen.c_str() + 1, extension) != 0) type = images::PROJECT_FILE_ICON;
    }
    return images::OpenAndLoadProjectFile(loader, type, element, path);
}

}  // namespace imagesdialogs

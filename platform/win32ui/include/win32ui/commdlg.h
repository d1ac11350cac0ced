// The open and save file dialogs of the window layer: GetOpenFileName and
// GetSaveFileName ask for a file name with the filters of lpstrFilter
// (pairs of a description and a pattern, each NUL-terminated, the list
// closed by an empty text). Tests answer them with a FileDialogChooser.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32/types.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCSTR lpstrFilter;
    DWORD nFilterIndex;   // 1-based
    LPSTR lpstrFile;      // in: the name to start with; out: the chosen path
    DWORD nMaxFile;
    LPCSTR lpstrTitle;
    DWORD Flags;
    LPCSTR lpstrDefExt;
};
using LPOPENFILENAME = OPENFILENAME*;

extern "C" {
// TRUE with the chosen path in lpstrFile; FALSE after Cancel, or when the
// path does not fit nMaxFile (lpstrFile then unchanged). The dialog answers
// a typed name as its flags say before it closes: OFN_FILEMUSTEXIST refuses
// a file that is not there (and implies OFN_PATHMUSTEXIST, which refuses a
// folder that is not there), OFN_CREATEPROMPT asks before a new file is
// taken, OFN_OVERWRITEPROMPT asks before an existing file of a save dialog
// is, OFN_NOREADONLYRETURN refuses a read-only file or a write-protected
// folder, and a save dialog refuses a new file in a write-protected folder
// unless OFN_NOTESTFILECREATE is set. An open dialog without
// OFN_HIDEREADONLY shows the read-only check box, checked for OFN_READONLY.
// On TRUE the filter the user picked is written to nFilterIndex and the
// check box's state to the OFN_READONLY bit of Flags. With
// OFN_ALLOWMULTISELECT the open dialog takes several files and lpstrFile
// holds, as Win32 writes it, one chosen file as its path followed by two
// NULs, or several as their folder, a NUL, each name with a NUL, and one
// more NUL. Files of several folders cannot be written so and give FALSE.
PLATFORM_WIN32UI_EXPORT BOOL GetOpenFileName(LPOPENFILENAME choice);
// Controller plug-ins bind it by name at run time, so no link asks for it.
PLATFORM_WIN32UI_EXPORT BOOL GetSaveFileName(LPOPENFILENAME choice);
}

namespace win32 {

struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
    DWORD filterIndex = 0;
    std::string file;
    DWORD flags = 0;
    std::string defaultExtension;
};
// The chosen path, or nothing for Cancel.
using FileDialogChooser = std::function<std::optional<std::string>(const FileDialogRequest&)>;
// Replaces how the dialogs are shown (Qt's file dialog by default); returns
// the chooser in place, an empty function for the default.
PLATFORM_WIN32UI_EXPORT FileDialogChooser setFileDialogChooser(FileDialogChooser chooser);

// The chosen paths of an open dialog that takes several files
// (OFN_ALLOWMULTISELECT), or nothing for Cancel. Without one installed such
// a dialog asks the chooser above for one path.
using FileDialogFilesChooser = std::function<std::optional<std::vector<std::string>>(const FileDialogRequest&)>;
PLATFORM_WIN32UI_EXPORT FileDialogFilesChooser setFileDialogFilesChooser(FileDialogFilesChooser chooser);

// The Win32 form of a multiple selection (see GetOpenFileName); empty when
// there is no path or the paths are not all in one folder.
PLATFORM_WIN32UI_EXPORT std::string formatFileSelection(const std::vector<std::string>& paths);
// The full paths of a selection in that form, read within `size` bytes; a
// block that is not closed by its NULs gives no path.
PLATFORM_WIN32UI_EXPORT std::vector<std::string> parseFileSelection(const char* buffer, std::size_t size);

}  // namespace win32

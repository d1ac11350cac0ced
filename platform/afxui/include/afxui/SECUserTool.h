// A program the user put on the Tools menu: its menu text, the program, its
// arguments and the folder it starts in. The list is kept in a file of its
// own between runs.
#pragma once

#include <string>
#include <vector>

#include "afx/CString.h"
#include "platform_afxui_export.h"

struct PLATFORM_AFXUI_EXPORT SECUserTool {
    CString menuText;
    CString command;
    CString arguments;
    CString initialDirectory;

    // Starts the program with its arguments (split as a command line is) in
    // its folder, without waiting for it; FALSE when it could not start.
    BOOL Execute() const;
};

// The tool file: an archive with the count and the four texts of each tool.
// Reading a damaged file gives the tools read before the damage.
PLATFORM_AFXUI_EXPORT std::vector<SECUserTool> LoadUserToolFile(const std::string& path);
// Writes the list, or removes the file when the list is empty.
PLATFORM_AFXUI_EXPORT BOOL SaveUserToolFile(const std::string& path, const std::vector<SECUserTool>& tools);

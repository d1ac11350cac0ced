// Programs the editor starts beside itself (tag editor, keypad editor, font
// editor): found in the program folder only and given their arguments as a
// vector, never through a shell. The editor does not wait for them.
#pragma once

#include <string>
#include <vector>

#include "pavimoshell_export.h"

namespace shell {

// The program file in the folder: the name as given, else without a ".exe"
// ending (whatever the case); "" when neither exists.
PAVIMOSHELL_EXPORT std::string findSideProgram(const std::string& programFolder, const std::string& fileName);

// Starts the program with the arguments (the program path comes first
// itself); false when it could not be started.
bool startSideProgram(const std::string& path, const std::vector<std::string>& arguments);

// The tag editor's arguments without a project: "/nosplash", then "/P" with
// the file name of the first protocol's plug-in and "/M" with no value.
PAVIMOSHELL_EXPORT std::vector<std::string> tagEditorArguments(const std::string& pluginFileName);

}  // namespace shell

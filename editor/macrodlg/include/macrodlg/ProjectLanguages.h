// The current project's language names, for the dialogs' language lists.
#pragma once

#include <string>
#include <vector>

namespace macrodlg {

// One name per project language ("Language n" for a language without a
// name); a project without a language table has one.
std::vector<std::string> ProjectLanguageNames();
// The number of project languages, at least 1.
int ProjectLanguageCount();

}  // namespace macrodlg

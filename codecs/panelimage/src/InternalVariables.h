// The project's list of panel (internal) variables, which hangs off the
// page-object directory: a linked list of nodes {next, name, i16 value}.
// Indexed panel variables are named in the image by their position in it.
#pragma once

#include <string>
#include <vector>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The position of the named variable in the list, or 0 when it is not there.
WORD InternalVariableIndex(const sPROJECT& project, const char* name);
// The 1-based position of the named variable, as the object records count
// them; 0 for an empty name or one not in the list.
WORD InternalVariableNumber(const sPROJECT& project, const std::string& name);
// The name of the variable at `index`, or "" when there is none.
std::string InternalVariableName(const sPROJECT& project, WORD index);

struct InternalVariable {
    std::string name;
    WORD value;
};
// Whether the page-object directory has a variable list, even an empty one.
bool HasInternalVariableList(const sPROJECT& project);
// The variables in list order; a damaged link ends the list.
std::vector<InternalVariable> InternalVariables(const sPROJECT& project);

}  // namespace saveget

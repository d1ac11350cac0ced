// The model a project's controller setup names, read and written in the
// project record in place (the setup's model word need not be aligned there).
#pragma once

#include "win32/types.h"

struct sPROJECT;

namespace plc {

WORD ProjectModel(const sPROJECT& project);
void SetProjectModel(sPROJECT& project, WORD model);

}  // namespace plc

// The model file of a project's panel: the model search over the codes the
// project keeps of its panel, with the generic model as the fall-back when
// it describes the project's display type.
#pragma once

#include <string>

#include "model/panel/PanelMap.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {
class CPanelFile;
}

namespace panelfiles {

// The project's panel as the search takes it, every test switched on: the
// model code and brand of the panel model block, the display code, whether
// the project is for a graphic panel, has touch objects and a memory card.
PAVIMOMODEL_EXPORT PanelQuery ProjectPanelQuery(const sPROJECT& project);

// True when the file names its "MfgCode" and its display type has "Rows".
PAVIMOMODEL_EXPORT bool CheckPanelModelFile(const model::CPanelFile& file);

// The search for the project's panel in the folder (the model folder when
// empty): its result when a model is found. Otherwise the generic model
// file, opened with the project's display code, gives 1 when it describes
// that display type; when it does not, "Error - This project has an display
// type (%d)." is shown and the result is 0. `path` holds the chosen file,
// the generic one when none is found.
PAVIMOMODEL_EXPORT int FindProjectPanelModelFile(const sPROJECT& project, std::string& path,
                                             const std::string& folder = {});

}  // namespace panelfiles

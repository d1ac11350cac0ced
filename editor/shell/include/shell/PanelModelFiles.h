// The panel model description files in the "Panels" folder of the program
// folder: the file of a panel model number and the firmware versions it
// lists (major x 100 + minor, its last one being its default).
#pragma once

#include <string>
#include <vector>

// The file whose "MfgCode" of section "Model" equals the number, searched in
// name order; the generic panel file (code -1) when none does; empty when
// there is neither.
std::string FindPanelModelFile(int modelNumber, const std::string& programFolder);
// The versions of the file's "Versions" list of section "Attributes"
// ("v100|v510|v530", a ":default" part ignored); items that are no version
// are skipped.
std::vector<int> ListFirmwareVersions(const std::string& panelFile);

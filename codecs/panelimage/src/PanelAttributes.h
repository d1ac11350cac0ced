// Per-model settings of the panels, kept in an attribute file per panel model
// beside the codec ("Panels/<model>.dat"), with one section per firmware
// version and a list of the versions the file knows.
#pragma once

#include <string>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The attribute file of a model in `folder`; "" when the model name is empty
// or is more than a plain file name (a separator or "..").
std::string PanelAttributeFile(const std::string& folder, const std::string& model);

// The key's value for firmware version `version` (major * 100 + minor): its
// own section, else the nearest lower version the file lists, else the
// default.
int PanelAttributeFromFile(const std::string& file, int version, const char* key, int defaultValue);

// The key's value for the project's panel model and version.
int GetPanelAttribute(const sPROJECT& project, const char* key, int defaultValue);

// How many read messages a list may hold and how many bytes one may read: the
// model's values, or the defaults in network mode.
inline constexpr int kDefaultMaxMessages = 10;
inline constexpr int kDefaultMaxLength = 60;
struct ReadOptimisationLimits {
    int maxMessages = kDefaultMaxMessages;
    int maxLength = kDefaultMaxLength;
};
ReadOptimisationLimits OptimisationLimits(const sPROJECT& project);

}  // namespace saveget

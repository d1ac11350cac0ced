// The multi-language texts of the panel printer reports that hang from the
// project image (root offset 834): each report's name and the label and
// report-name fields of its header and footer. The language edits rewrite
// them in place. The report image is outside input: every list is walked
// no further than its count and its blocks.
#pragma once

#include <functional>

#include "sPROJECT.h"

class CLightMLStringBasic;

namespace model {

// Field types whose header and footer records carry a text.
inline constexpr WORD kReportLabelField = 5;
inline constexpr WORD kReportNameField = 6;

// Hands every report text, read for a project of `languages` languages, to
// the edit and stores the normalised result as a new heap text (the old one
// is freed); a field record's text length follows its new text. Answers the
// number of texts rewritten.
int EditReportTexts(sPROJECT& project, int languages, const std::function<void(CLightMLStringBasic&)>& edit);

}  // namespace model

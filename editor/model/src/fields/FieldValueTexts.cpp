// The texts a field lists for its values (from its value-text or recipe
// folder) and the driver calls that concern panel-variable fields.
#include <algorithm>
#include <limits>

#include "StringFolder.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/FieldHost.h"

namespace {

constexpr int kLongestText = 4096;

// Appends the text of every value from the record's minimum to its maximum
// that a folder entry covers. Entries hold 16-bit bounds, so only values in
// that span can have a text: the walk is limited to it, which keeps a wide
// minimum/maximum from looping over billions of values without a text.
int AppendFolderTexts(const sFOLDER& folder, const tagFIELDREC& record, std::vector<std::string>& texts) {
    const LONG first = std::max<LONG>(model::FieldMinimum(record), std::numeric_limits<SHORT>::min());
    const LONG last = std::min<LONG>(model::FieldMaximum(record), std::numeric_limits<SHORT>::max());
    sPROJECT* project = model::CurrentProjectImage();
    int added = 0;
    for (LONG value = first; value <= last; ++value) {
        const WORD id = model::FindValueText(folder, value);
        if (!id) continue;
        char text[kLongestText + 1] = {};
        RemoveString(id, project, text, sizeof text, FALSE);
        texts.emplace_back(text);
        ++added;
    }
    return added;
}

}  // namespace

int CFieldRec::GetValueTexts(std::vector<std::string>& texts) const {
    if (!record_) return 0;
    return AppendFolderTexts(*model::ValueFolder(*record_), *record_, texts);
}

int CFieldRec::GetRecipeTexts(std::vector<std::string>& texts) const {
    if (!record_) return 0;
    return AppendFolderTexts(*model::RecipeFolder(*record_), *record_, texts);
}

void CFieldRec::SetFieldVarPageNum(model::FieldDriver* driver, int value1, int value2) {
    if (driver && record_ && record_->usage == model::kSourcePanelVariable)
        driver->SetFieldVarPageNum(record_->address, value1, value2);
}

bool CFieldRec::IsTimeSchedulerFieldUsed(model::FieldDriver* driver, int value) {
    return driver && record_ && record_->usage == model::kSourcePanelVariable &&
           driver->IsTimeSchedulerFieldUsed(record_->address, value);
}

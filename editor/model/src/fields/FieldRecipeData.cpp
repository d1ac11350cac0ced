// A recipe parameter: the values of one field in the recipe sets.
#include "model/fields/FieldRecipeData.h"

#include <array>
#include <memory>

#include "StringFolder.h"
#include "ValueFolder.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PavimoDocServices.h"
#include "sFOLDER.h"
#include "win32/memory.h"

namespace {

constexpr const char* kNodeFormat = "\r\n Node# : %d ";
constexpr int kPooledTextSize = 260;

// Text made up of nothing but blanks and line breaks becomes empty.
std::string TrimLeft(const std::string& text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Null when no document is open.
sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

// The plug-in of the field's controller, with the node's setup when the
// panel network has one.
std::unique_ptr<model::FieldDriver> LoadDriverFor(CFieldRec& field) {
    const CPlcAddress& address = field.GetAddress();
    return model::CurrentFieldHost().LoadNodeDriver(address.GetProtocolCode(), address.GetNodeCode());
}

// Sets in the folder: the last run's last set index + 1; 0 for an empty or
// damaged folder.
int FolderSetCount(const sFOLDER& folder) {
    if (folder.count == 0) return 0;
    const auto runs = win32::resolve(folder.block, static_cast<std::size_t>(folder.count) * sizeof(sFOLDERREC));
    if (runs.empty()) return 0;
    // Only the last run is looked at, so the runs must be in ascending order. A last run that ends
    // at set 4 gives 5 sets.
    const auto* last = reinterpret_cast<const sFOLDERREC*>(runs.data()) + (folder.count - 1);
    return last->last < 0 ? 0 : last->last + 1;
}

// In a text folder the value is the identifier of a pooled string, and 0 means no text. In other
// folders it is a number that the driver formats, so without a driver the result is empty.
std::string ValueText(const tagFIELDREC& record, DWORD value, model::FieldDriver* driver) {
    const auto* folder = &record.recipeFolder;
    if (folder->kind != FOLDER_KIND_TEXT) return driver ? driver->ConvertMaxMin2String(record, value) : std::string();
    if (value == 0) return {};
    std::array<char, kPooledTextSize> text{};
    if (!RemoveString(static_cast<WORD>(value), CurrentProject(), text.data(), text.size(), FALSE)) return {};
    return text.data();
}

}  // namespace

// A source of another chunk type passes on only what the base class copies. The field pointer is
// shared with the source, and the field's recipe link is not touched here.
void CFieldRecipeData::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    const auto* source = dynamic_cast<const CFieldRecipeData*>(&other);
    if (!source) return;
    field_ = source->field_;
    values_ = source->values_;
    setCount_ = source->setCount_;
    name_ = source->name_;
    controllerText_ = source->controllerText_;
    lower_ = source->lower_;
    upper_ = source->upper_;
}

// Reads the field's recipe folder into one text per set and returns the number of sets. A missing
// record or an empty folder still gives one set, so there is a row to edit.
int CFieldRecipeData::BuildFromField(CFieldRec* field) {
    setCount_ = 0;
    field_ = field;
    tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
    if (record) setCount_ = FolderSetCount(*model::RecipeFolder(*record));
    if (setCount_ == 0) setCount_ = 1;
    if (!field) return setCount_;
    auto driver = LoadDriverFor(*field);
    RefreshText();
    values_.clear();
    if (record) {
        // Declared outside the loop so that it carries over gaps: with 5 in set 0, nothing in set
        // 1 and 9 in set 2, the values are 5, 5 and 9. Sets before the first run get 0.
        DWORD value = 0;
        for (int set = 0; set < setCount_; ++set) {
            DWORD found = 0;
            // A set that no run covers keeps the previous set's value.
            if (ExpGetValueFromFolder(model::RecipeFolder(*record), static_cast<SHORT>(set), &found, 0)) value = found;
            values_.push_back(ValueText(*record, value, driver.get()));
        }
    } else {
        values_.assign(static_cast<std::size_t>(setCount_), std::string());
    }
    field->SetRecipeLink(this);
    return setCount_;
}

// Writes the set texts back as a new folder. FALSE can mean two things: before the old folder is
// deleted nothing has changed, while after it some sets may be missing from the new one.
BOOL CFieldRecipeData::StoreToField(CFieldRec* field) {
    tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
    if (!record) return FALSE;
    sFOLDER* folder = model::RecipeFolder(*record);
    sPROJECT* project = CurrentProject();
    std::vector<DWORD> numbers;
    if (folder->kind != FOLDER_KIND_TEXT) {
        // A numeric folder is only replaced when every text is a value.
        auto driver = LoadDriverFor(*field);
        if (!driver) return FALSE;
        for (int set = 0; set < setCount_; ++set) {
            DWORD value = 0;
            // One text that does not convert ends the store while the old folder is still whole,
            // which is why the numbers are collected before anything is deleted.
            if (!driver->ConvertString2MaxMin(*record, GetValueText(set), value)) return FALSE;
            numbers.push_back(value);
        }
    }
    ExpDeleteFolder(folder, project);
    BOOL stored = TRUE;
    for (int set = 0; set < setCount_; ++set) {
        const DWORD value = folder->kind != FOLDER_KIND_TEXT
                                ? numbers[static_cast<std::size_t>(set)]
                                : CheckStringIn(GetValueText(set).c_str(), project);
        // A failed set does not stop the loop; the remaining sets are still placed and the failure
        // shows in the result.
        if (!ExpPlaceValueInFolder(folder, static_cast<SHORT>(set), value, project)) stored = FALSE;
    }
    return stored;
}

BOOL CFieldRecipeData::IsMarkedField() const {
    return field_ && field_->GetFieldRecord() && field_->GetFieldRecord()->recipeMark == 1;
}

// Any flag other than 1 clears the mark.
void CFieldRecipeData::SetMarked(int flag) {
    if (field_ && field_->GetFieldRecord()) field_->GetFieldRecord()->recipeMark = flag == 1 ? 1 : 0;
}

// A set outside the list reads as "0", whereas SetValueText ignores such a set.
std::string CFieldRecipeData::GetValueText(int set) const {
    if (set < 0 || static_cast<std::size_t>(set) >= values_.size()) return "0";
    return values_[static_cast<std::size_t>(set)];
}

void CFieldRecipeData::SetValueText(int set, const std::string& text) {
    if (set >= 0 && static_cast<std::size_t>(set) < values_.size()) values_[static_cast<std::size_t>(set)] = text;
}

// Prefers the controller text when tags are in use and falls back to the plain address name. With
// a second protocol in use, the marker moves to the end: "(Primary)Tag" becomes "Tag(Primary)".
std::string CFieldRecipeData::GetDisplayName() const {
    if (!model::CurrentFieldHost().TagsInUse() || controllerText_.empty()) return name_;
    std::string text = controllerText_;
    const CSecProtocolData* second = model::CurrentSecProtocol();
    if (second && second->IsInUse()) {
        for (const char* marker : {"(Primary)", "(Secondary)"}) {
            const auto at = text.find(marker);
            if (at == std::string::npos) continue;
            text.erase(at, std::char_traits<char>::length(marker));
            text += marker;
            // The text held nothing but the marker, so there is no tag to show.
            if (text == marker) return name_;
            break;
        }
    }
    return TrimLeft(text);
}

void CFieldRecipeData::SetSetCount(int n) {
    if (n < 0) return;
    const auto wanted = static_cast<std::size_t>(n);
    // Shrinking drops the texts of the last sets. New sets start as a blank for ASCII fields and
    // as "0" otherwise, which includes the case of no field.
    if (wanted < values_.size()) values_.resize(wanted);
    else if (wanted > values_.size()) values_.resize(wanted, IsDisplayKind(RECIPE_KIND_ASCII) ? " " : "0");
    else return;
    setCount_ = n;
}

// Renews the address name, the controller text and, for numeric fields, the limits. Without a
// driver the name becomes empty and the limits stay as they were.
void CFieldRecipeData::RefreshText() {
    if (!field_) return;
    auto driver = LoadDriverFor(*field_);
    std::string address, format;
    if (driver) field_->GetAddress().FormatWithDriver(address, format, driver.get(), 1, 0, 0);
    name_ = address;
    // Trimming removes leading blanks and line breaks, such as those kNodeFormat opens with.
    controllerText_ = TrimLeft(field_->GetAddress().GetControllerText(kNodeFormat));
    tagFIELDREC* record = field_->GetFieldRecord();
    if (driver && record && IsDisplayKind(RECIPE_KIND_NUMERIC)) driver->ValidateMaxMin(*record, lower_, upper_);
}

BOOL CFieldRecipeData::IsDisplayKind(int kind) const {
    return field_ && field_->GetFieldRecord() && field_->GetFieldRecord()->display.displayType == kind;
}

void CFieldRecipeData::ClearToEmpty() {
    for (std::string& value : values_) value.clear();
}

// Unlike ClearToEmpty, this also takes the recipe mark off the field's record.
void CFieldRecipeData::ClearToZero() {
    for (std::string& value : values_) value = "0";
    SetMarked(0);
}

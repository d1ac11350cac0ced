/*
 * Answers the field pages' questions about formats, limits and addresses through the controller
 * plug-in that serves a field. Prepare comes first: it loads the plug-in and fills the setup that
 * the address texts are made with, and later calls reach the plug-in through Driver(), which falls
 * back to an empty wrapper. The limit functions work on the caller's record and neutralise its
 * scaling for the length of one call. The tooltip helpers cut the texts made here to the room a
 * tooltip request has.
 */
#include <algorithm>
#include <cstring>

#include "fieldref/FieldSheetRunner.h"
#include "fields/FieldPps.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/FieldHost.h"

namespace fields {

namespace {

constexpr std::size_t kTextRoom = 256;

// One referenced factor is enough, since the record's constants then no longer describe the whole
// scaling.
bool ScalingIsReference(const tagFIELDREC& record) {
    return model::IsRoleInUse(record, model::RefRole::A1) || model::IsRoleInUse(record, model::RefRole::A2) ||
           model::IsRoleInUse(record, model::RefRole::B);
}

}  // namespace

FieldDriverLink::FieldDriverLink() = default;
FieldDriverLink::~FieldDriverLink() = default;

bool FieldDriverLink::Prepare(const tagFIELDREC& record) {
    setup_ = uPLCSETUP{};
    session_ = model::CurrentFieldKindHost().LoadDriverForField(record);
    MECPlcDriver& driver = Driver();
    if (!driver.IsValid()) return false;
    uPLCSETUP own{};
    driver.GetPlcSetup(&own);
    // The setup of the field's node wins over the one the driver reports. Whichever is chosen goes
    // back to the driver, so that setup_ and the driver agree when AddressText passes setup_
    // along.
    if (!model::CurrentFieldKindHost().GetFieldNodeSetup(record, setup_)) setup_ = own;
    driver.SetPlcSetup(&setup_);
    return true;
}

MECPlcDriver& FieldDriverLink::Driver() {
    if (auto* sheet = dynamic_cast<fieldref::SheetDriver*>(session_.get())) return sheet->Wrapper();
    return none_;
}

void FieldDriverLink::FullRange(tagFIELDREC& record, DWORD& minimum, DWORD& maximum) {
    ScalingNeutraliser raw(record);
    minimum = record.display.minimum;
    maximum = record.display.maximum;
    // The record's present limits go in and the full range comes back in the two references.
    // Nothing is stored here; ResetToFullRange does that.
    Driver().ValidateMaxMin(&record.display, &maximum, &minimum, &record.address, 1, 1);
}

void FieldDriverLink::ResetToFullRange(tagFIELDREC& record) {
    DWORD minimum = 0, maximum = 0;
    FullRange(record, minimum, maximum);
    record.display.minimum = minimum;
    record.display.maximum = maximum;
}

// The limits go to the plug-in as aligned values: the record is packed.
void FieldDriverLink::ValidateLimits(tagFIELDREC& record, bool raise) {
    ScalingNeutraliser raw(record);
    DWORD minimum = record.display.minimum, maximum = record.display.maximum;
    Driver().ValidateMaxMin(&record.display, &maximum, &minimum, &record.address, 0, raise ? 1 : 0);
    record.display.minimum = minimum;
    record.display.maximum = maximum;
}

CString FieldDriverLink::LimitText(tagFIELDREC& record, DWORD value) {
    ScalingNeutraliser raw(record);
    char text[kTextRoom] = {};
    Driver().ConvertMaxMin2String(&record.display, value, text, &record.address);
    text[kTextRoom - 1] = 0;
    return CString(text);
}

DWORD FieldDriverLink::LimitValue(tagFIELDREC& record, const CString& typed) {
    ScalingNeutraliser raw(record);
    char text[kTextRoom] = {};
    // At most 255 characters are copied, so the last byte of the cleared buffer stays zero even
    // for a longer text.
    std::strncpy(text, typed.GetString(), kTextRoom - 1);
    DWORD value = 0;
    Driver().ConvertString2MaxMin(&record.display, &value, text, &record.address, CONSTR_CONVERT);
    return value;
}

ScalingNeutraliser::ScalingNeutraliser(tagFIELDREC& record)
    : record_(record),
      active_(ScalingIsReference(record)),
      numerator_(record.display.numerator),
      denominator_(record.display.denominator),
      offset_(record.display.offset) {
    // With A1 a reference and constants 10, 2, 5 in the record, the plug-in sees 1, 1, 0 until the
    // destructor puts 10, 2, 5 back. A record whose factors are all constants keeps its scaling,
    // and the destructor leaves it alone.
    if (!active_) return;
    record_.display.numerator = 1;
    record_.display.denominator = 1;
    record_.display.offset = 0;
}

ScalingNeutraliser::~ScalingNeutraliser() {
    if (!active_) return;
    record_.display.numerator = numerator_;
    record_.display.denominator = denominator_;
    record_.display.offset = offset_;
}

CString FieldDriverLink::AddressText(uPLCADR& address) {
    CPlcAddress typed;
    typed.SetRecord(&address);
    const std::string tag = model::CurrentFieldHost().TagsInUse() ? typed.GetTagName() : std::string();
    // The wrapper works on the caller's address, so it is detached as soon as the tag name is
    // read.
    typed.SetRecord(nullptr);
    if (!tag.empty()) return CString(tag.c_str());
    char text[kTextRoom] = {};
    if (!Driver().GetLogicalAddress(text, &setup_, &address)) return CString();
    text[kTextRoom - 1] = 0;
    return CString(text);
}

CString FieldDriverLink::ReferenceText(const CFieldRec& field) {
    tagFIELDREC* record = field.GetFieldRecord();
    if (!record) return CString();
    if (record->usage == model::kSourcePanelVariable) {
        const std::string name = field.GetVariableName();
        if (!name.empty()) return CString(name.c_str());
    }
    return AddressText(record->address);
}

std::string TooltipText(const CString& text) {
    const std::string all = text.GetString();
    return all.substr(0, std::min(all.size(), kTooltipChars));
}

}  // namespace fields

namespace fields {

void FillTooltip(NMHDR* header, const CString& text) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    if (!info) return;
    // The text takes at most 79 characters, so a zero from the memset below always remains behind
    // it.
    static_assert(sizeof info->szText > kTooltipChars);
    const std::string shown = TooltipText(text);
    std::memset(info->szText, 0, sizeof info->szText);
    std::memcpy(info->szText, shown.data(), shown.size());
}

}  // namespace fields

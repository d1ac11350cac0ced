// The controller-reference operations of the touch base: they act on the
// embedded field reference of the page-object head, and only while the
// head says that the object carries one.
#include "model/fields/RefField.h"
#include "model/touch/TouchCellData.h"

namespace {

bool CarriesReference(const CTouchCellData& object) {
    return (object.GetTouchRecord().head.refFlags & OBHDR_REF_PRESENT) != 0;
}

}  // namespace

void CTouchCellData::CollectTagChanges(model::RefTagContext& report, const std::string&) {
    if (CarriesReference(*this)) CollectRefTags(report);
}

void CTouchCellData::ValidateAddresses(int flag) {
    if (CarriesReference(*this)) ValidateRefAddress(flag);
}

void CTouchCellData::ValidateOnPlcSetupChange() {
    if (CarriesReference(*this)) ValidateFieldOnPlcChange();
}

void CTouchCellData::RegisterTags(CTagVector& tags) {
    if (CarriesReference(*this)) CRefField(GetFieldRef()).RebindTags(tags);
}

void CTouchCellData::SwapAddressDirection() {
    if (CarriesReference(*this)) SwapRefAddressDirection();
}

void CTouchCellData::RebindTagsByAddress() {
    if (CarriesReference(*this)) CRefField(GetFieldRef()).ConnectToTag();
}

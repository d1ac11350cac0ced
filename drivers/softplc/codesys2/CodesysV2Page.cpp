// The family's reference page: the framework's page with the segment
// (POURef) in edit 406 and its spin, the byte-boolean flag kept in the
// hidden edit 484, and no bit list for PLC Parameters, whose bit the
// address text carries. A PLC Retain address always names the setup's
// retain segment, whatever the edit held.
#include "CodesysV2Family.h"
#include <string>

#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"

namespace plc::codesys2 {
namespace {

constexpr WORD kParameterArea = 6;

void showRetainSegment(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || AddressArea(field->address) != kRetainArea) return;
    const BYTE segment = RetainSegment(&context.nodeSetup);
    SetSegment(field->address, segment);
    SetPageTextIfDifferent(page, kPageSegment, std::to_string(segment));
}

}  // namespace

void SetCodesysV2Page(DriverDescription& description, const Member& member) {
    description.variants.page.byteBooleanHidden = true;
    description.variants.page.noBitListArea = kParameterArea;
    description.variants.page.maxBitItems = 32;
    description.pageHooks.refresh = showRetainSegment;
    // A bound field's native-size code lies behind the member.
    if (member.nativeSizeCode) description.variants.page.keptAddressBytes = kNativeSizeByte + 2;
}

}  // namespace plc::codesys2

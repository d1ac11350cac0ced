// The family's reference page: data type, data format, bit and byte or word
// position. The offset is the bound tag's and is never edited here.
#include "CodesysFamily.h"
#include "plcframework/AddressLayout.h"
#include "tagFIELDREC.h"

namespace plc::codesys3 {
namespace {

// Offsets number to 0xFFFFFFFE: they are kept within the area, never wrapped.
std::int64_t keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    return ClampAreaOffset(ModelOfSetup(&context.nodeSetup), offset, AddressFormat(field.address), AddressArea(field.address), field.width, 2,
                           step);
}

}  // namespace

void SetCodesysPage(DriverDescription& description) {
    PageVariants& page = description.variants.page;
    page.templateName = "FIELDREFPPG2";
    page.offsetHidden = true;
    page.nativeBitLocksFormat = true;
    page.form = PageForm::NoOkAction;
    page.baseSign = BaseSignRule::Untouched;
    page.maxBitItems = 32;
    page.checksVersion = true;
    description.pageHooks.offset = keptOffset;
}

}  // namespace plc::codesys3

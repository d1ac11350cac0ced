// The ProConOS reference page: type, format, bit and byte or word position;
// the node of a node area ("Slave ID"); the element of an array, whose area
// choice also sets or clears the address's array flag. A variable's key is
// never edited here.
#include "ProconosFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::proconos {
namespace {

enum : int { kSlaveLabel = 411, kSlaveEdit = 404, kSlaveSpin = 417, kAddressEdit = 405 };

bool elementBounds(const uPLCADR& address, WORD& lower, WORD& upper) {
    if (!IsArrayArea(AddressArea(address))) return false;
    lower = static_cast<WORD>(AddressFieldValue(address, AddressField::LowerBound));
    upper = static_cast<WORD>(AddressFieldValue(address, AddressField::UpperBound));
    return true;
}

// Node areas keep their node within 0..31.
std::int64_t keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    return codesys3::ClampAreaOffset(codesys3::ModelOfSetup(&context.nodeSetup), offset,
                                     AddressFormat(field.address), AddressArea(field.address), 0, 0, step);
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD area = AddressArea(field->address);
    SetAddressFieldValue(field->address, AddressField::ArrayFlag, IsArrayArea(area) ? 1 : 0);
    for (const int id : {kSlaveLabel, kSlaveEdit, kSlaveSpin}) ShowAndEnablePageControl(page, id, IsNodeArea(area));
    codesys3::ShowElementIndex(page, field->address, elementBounds);
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    return codesys3::ElementIndexCommand(page, context, id, code, nested, elementBounds);
}

bool spin(HWND page, _tagDEFIELD& context, HWND control, int direction) {
    return codesys3::ElementIndexSpin(page, context, control, direction, elementBounds);
}

}  // namespace

void SetProconosPage(DriverDescription& description) {
    PageVariants& page = description.variants.page;
    page.form = PageForm::NoOkAction;
    page.baseSign = BaseSignRule::Untouched;
    page.maxBitItems = 32;
    page.checksVersion = true;
    page.refreshesAtStart = true;
    page.addressControl = kAddressEdit;
    description.pageHooks.offset = keptOffset;
    description.pageHooks.refresh = refresh;
    description.pageHooks.command = command;
    description.pageHooks.spin = spin;
}

}  // namespace plc::proconos

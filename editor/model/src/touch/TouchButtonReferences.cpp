// The controller-reference operations of the button kinds: each reference
// is a CRefField attached to a field record inside the object's own touch
// record; the operations work on the controller address of that record.
#include "model/fields/RefField.h"
#include "modelservices/ControllerMgr.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TagServices.h"
#include "model/touch/TouchButtonData.h"

namespace {

// Enters `name` into the tag list and stores its number in the address;
// nothing for an empty name.
void BindToTag(tagFIELDREC& record, const std::string& name, CTagVector& tags) {
    if (name.empty()) return;
    // Protocol and node are passed along with the name and the address, so the tag is looked up
    // for the controller this address belongs to.
    const WORD protocol = record.address.record.protocolCode;
    const WORD node = record.address.record.nodeKey;
    record.address.record.tagListIndex = static_cast<WORD>(tags.FindOrAddTag(name, protocol, node, record.address, 0));
}

}  // namespace

void CTouchButtonData::CollectTagChanges(model::RefTagContext& report, const std::string& pageText) {
    const model::Point cells = GetPositionInCells();
    const auto row = static_cast<BYTE>(cells.y), column = static_cast<BYTE>(cells.x);
    const std::vector<CRefField*> references = References(ReferenceOrder::kTagChecks);
    // The index matters as well as the reference: TagCheckPageText gets the position within the
    // kTagChecks order, so changing that order changes which text goes with which reference.
    for (std::size_t position = 0; position < references.size(); ++position) {
        const std::string text = TagCheckPageText(position, pageText);
        // A null entry means that there is nothing to report for this reference.
        if (auto entry = references[position]->CheckTagBinding(TagUsage(), row, column, text, 0))
            report.entries.push_back(std::move(entry));
    }
    CTouchCellData::CollectTagChanges(report, pageText);
}

// Appends to the caller's list and leaves what is already in it. The pointers refer to fields of
// this object and are not handed over.
void CTouchButtonData::CollectFieldRefs(std::vector<CRefField*>& references) {
    for (CRefField* reference : References(ReferenceOrder::kOthers)) references.push_back(reference);
}

void CTouchButtonData::ValidateAddresses(int flag) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (document) {
        sPROJECT* project = document->GetProject();
        // Without a project the network kind is 0, and the addresses are still checked.
        const BYTE network = project ? project->targetSetup.networkKind : 0;
        for (CRefField* reference : References(ReferenceOrder::kAddressChecks))
            if (tagFIELDREC* record = reference->GetFieldRecord())
                document->ValidatePlcAddress(project, record->address.bytes, flag, 0, network);
    }
    // Outside the document test, so the base class does its part even when no document is open.
    CTouchCellData::ValidateAddresses(flag);
}

void CTouchButtonData::ValidateOnPlcSetupChange() {
    if (model::ControllerMgr* controllers = model::CurrentControllerMgr()) {
        model::PavimoDocServices* document = model::GetCurrentDoc();
        for (CRefField* reference : References(ReferenceOrder::kAddressChecks)) {
            tagFIELDREC* record = reference->GetFieldRecord();
            if (!record) continue;
            // The session frees the driver's modules when it ends.
            auto driver = controllers->LoadDriverForField(document, *record);
            // Only a driver that loaded and asks for the check gets to see the record, which it
            // can change in place.
            if (driver && driver->IsFieldSaveReqd()) driver->ValidateFieldOnPlcSetupChange(*record);
        }
    }
    CTouchCellData::ValidateOnPlcSetupChange();
}

void CTouchButtonData::RegisterTags(CTagVector& tags) {
    // The name comes from the reference itself, whereas RebindTagsByAddress looks it up from the
    // address. References without a field record are skipped.
    for (CRefField* reference : References(ReferenceOrder::kOthers))
        if (tagFIELDREC* record = reference->GetFieldRecord()) BindToTag(*record, reference->GetTagName(), tags);
    CTouchCellData::RegisterTags(tags);
}

void CTouchButtonData::SwapAddressDirection() {
    for (CRefField* reference : References(ReferenceOrder::kOthers)) reference->SwapAddressDirection();
    CTouchCellData::SwapAddressDirection();
}

void CTouchButtonData::RebindTagsByAddress() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    // Without a document or a tag list the references stay as they are, and only the base call
    // below runs.
    if (CTagVector* tags = document ? document->GetTagVector() : nullptr) {
        for (CRefField* reference : References(ReferenceOrder::kOthers))
            if (tagFIELDREC* record = reference->GetFieldRecord())
                BindToTag(*record, model::CurrentTagHost().FindTagNameForAddress(record->address), *tags);
    }
    CTouchCellData::RebindTagsByAddress();
}

#include "model/macros/FieldCommandRecord.h"

#include <cstring>

#include "model/fields/FieldDefaults.h"
#include "model/fields/PlcAddress.h"
#include "model/fields/RefField.h"
#include "model/macros/ActionParameters.h"
#include "modelservices/ControllerCommandHost.h"
#include "modelservices/PavimoDocServices.h"
#include "sPROJECT.h"

IMPLEMENT_DYNAMIC(CPrimitiveFieldCommand, CPrimitiveData)

namespace model::fieldcmd {
namespace {

constexpr BYTE kDecimalBase = 0x10;     // numeric base code 2 in bits 3-4
constexpr BYTE kBaseBit3 = 0x08;
constexpr BYTE kIndexBits = 0x03;       // index, indexed reference
constexpr BYTE kLinkFromTag = 0x80;     // the address was taken from a tag
constexpr std::size_t kPartialFirst = 3;
constexpr std::size_t kPartialEnd = 95;  // the address part ends at 94

bool DescriptorInUse(const BYTE* descriptor, std::size_t thirdWordAt) {
    WORD count = 0;
    DWORD handle = 0;
    WORD third = 0;
    std::memcpy(&count, descriptor, sizeof count);
    std::memcpy(&handle, descriptor + 2, sizeof handle);
    std::memcpy(&third, descriptor + thirdWordAt, sizeof third);
    return count != 0 || handle != 0 || third != 0;
}

void SetUnitScaling(tagFIELDREC& record) {
    record.display.numerator = 1;
    record.display.denominator = 1;
    record.display.offset = 0;
}

}  // namespace

void ApplyCommonDefaults(tagFIELDREC& record) {
    GetDefaultFieldRecord(record);
    SetUnitScaling(record);
    record.address.record.tagListIndex = 0;
    record.display.flags &= static_cast<BYTE>(~(kDispFixedPoint | kDispScaling | kBaseBit3));
    record.display.flags |= kDecimalBase;
    record.display.decimals = 0;
    record.display.displayType = 0;
}

void CleanWriteRecord(tagFIELDREC& record, bool writeOnly) {
    auto* bytes = reinterpret_cast<BYTE*>(&record);
    BYTE* messages = bytes + offsetof(tagFIELDREC, messageCount);
    BYTE* values = bytes + offsetof(tagFIELDREC, recipeFolder);
    if (DescriptorInUse(messages, 6)) std::memset(messages, 0, 10);
    if (DescriptorInUse(values, 6)) std::memset(values, 0, 10);
    record.indexFlags &= static_cast<BYTE>(~kIndexBits);
    record.extraRecords = 0;
    record.usage = 0;
    record.display.flags &= static_cast<BYTE>(~kDispScaling);
    if (record.display.numerator != 1 || record.display.denominator != 1 || record.display.offset != 0)
        SetUnitScaling(record);
    if (writeOnly && (record.address.record.linkFlags & kLinkFromTag)) {
        record.address.record.linkFlags &= static_cast<BYTE>(~kLinkFromTag);
        record.address.record.tagIndex = 0;
    }
}

void CopyPartial(tagFIELDREC& target, const tagFIELDREC& source) {
    std::memset(&target, 0, sizeof target);
    auto* to = reinterpret_cast<BYTE*>(&target);
    const auto* from = reinterpret_cast<const BYTE*>(&source);
    to[0] = from[0];
    to[1] = from[1];
    std::memcpy(to + kPartialFirst, from + kPartialFirst, kPartialEnd - kPartialFirst);
}

CRefField* AttachRefField(tagFIELDREC& record) {
    auto* field = new CRefField;
    field->SetFieldRecord(&record);
    return field;
}

void RepairReference(tagFIELDREC& record) {
    std::unique_ptr<CRefField> attached(AttachRefField(record));
    CRefField& field = *attached;
    field.FixNetworkNode();
    field.DropExtraRecords();
}

bool ReadRecord(const sACTION* action, std::size_t offset, tagFIELDREC& out) {
    if (!action || !action::Covers<tagFIELDREC>(action->length, offset)) return false;
    std::memcpy(&out, reinterpret_cast<const BYTE*>(action) + ACTION_HEADER_SIZE + offset, sizeof out);
    return true;
}

void WriteRecord(sACTION* action, std::size_t offset, const tagFIELDREC& record) {
    if (!action || !action::Covers<tagFIELDREC>(action->length, offset)) return;
    std::memcpy(reinterpret_cast<BYTE*>(action) + ACTION_HEADER_SIZE + offset, &record, sizeof record);
}

void InitFieldDialogBlock(_tagDEFIELD& block) {
    std::memset(&block, 0, sizeof block);
    block.version = kDeFieldVersion;
    block.newField = 1;
}

void PrepareBlock(_tagDEFIELD& block, BOOL isNew, DWORD clear, DWORD set) {
    InitFieldDialogBlock(block);
    block.newField = isNew ? 1 : 0;
    block.kindFlags &= ~clear;
    block.kindFlags |= set;
}

bool RunFieldDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent) {
    return CurrentControllerCommandHost().RunFieldAddressDialog(record, block, parent);
}

bool RunFieldDialog(tagFIELDREC& record, BOOL isNew, DWORD clear, DWORD set, HWND parent) {
    _tagDEFIELD block;
    PrepareBlock(block, isNew, clear, set);
    return RunFieldDialog(record, block, parent);
}

void SwapProtocol(tagFIELDREC& record) { model::SwapProtocolDirection(record.address); }

}  // namespace model::fieldcmd

void CPrimitiveFieldCommand::CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                                              std::vector<CRefField*>& references, const std::string& label) {
    for (tagFIELDREC& record : FieldRecords()) {
        auto change = model::CurrentControllerCommandHost().CheckTagBinding(record, TagUsageCode(), label);
        if (!change) continue;
        changes.push_back(std::move(change));
        references.push_back(model::fieldcmd::AttachRefField(record));
    }
}

void CPrimitiveFieldCommand::CollectTags(CTagVector* tags) {
    for (tagFIELDREC& record : FieldRecords()) {
        const std::string name = std::unique_ptr<CRefField>(model::fieldcmd::AttachRefField(record))->GetTagName();
        if (name.empty()) continue;
        const sPLCADRRECORD& address = record.address.record;
        const int index = model::CurrentControllerCommandHost().FindOrAddTag(tags, name, address.protocolCode,
                                                                             address.nodeKey, record.address);
        record.address.record.tagListIndex = static_cast<WORD>(index);
    }
}

void CPrimitiveFieldCommand::AddTagsToProject() {
    model::ControllerCommandHost& host = model::CurrentControllerCommandHost();
    model::PavimoDocServices* document = model::GetCurrentDoc();
    CTagVector* tags = document ? document->GetTagVector() : nullptr;
    for (tagFIELDREC& record : FieldRecords()) {
        const std::string name = host.FindTagNameForAddress(record.address);
        if (name.empty()) continue;
        const sPLCADRRECORD& address = record.address.record;
        const int index = host.FindOrAddTag(tags, name, address.protocolCode, address.nodeKey, record.address);
        record.address.record.tagListIndex = static_cast<WORD>(index);
    }
}

void CPrimitiveFieldCommand::CollectFieldRecords(std::vector<tagFIELDREC*>& records) {
    for (tagFIELDREC& record : FieldRecords()) records.push_back(&record);
}

void CPrimitiveFieldCommand::CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references) {
    for (tagFIELDREC& record : FieldRecords()) {
        // The list's field owns a copy of the record without the heap parts
        // and list handles, which stay the command's (and may be stale in a
        // record read from an image): freeing the copy must not free them.
        auto field = std::make_unique<CRefField>();
        field->NewFieldRecord();
        tagFIELDREC& copy = *field->GetFieldRecord();
        std::memcpy(&copy, &record, sizeof record);
        std::memset(&copy.messageCount, 0, offsetof(tagFIELDREC, attribute) - offsetof(tagFIELDREC, messageCount));
        copy.extraRecords = 0;
        copy.extraCount = 0;
        copy.variableName = 0;
        references.push_back(std::move(field));
    }
}

void CPrimitiveFieldCommand::ValidateAddresses(int networkNode) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (!document) return;
    sPROJECT* project = document->GetProject();
    const BYTE network = project ? project->targetSetup.networkKind : 0;
    for (tagFIELDREC& record : FieldRecords())
        document->ValidatePlcAddress(project, record.address.bytes, networkNode, 0, network);
}

void CPrimitiveFieldCommand::RefreshAddresses() {
    for (tagFIELDREC& record : FieldRecords()) model::fieldcmd::SwapProtocol(record);
}

// The field record that every macro command on a controller location
// carries (the first 111 bytes of the field record: address, protocol, node,
// tag, data format and limits), and what those command kinds share: the
// defaults, the cleaning and partial copies on load, the repairs of the
// reference, the run of the field dialog, and the address operations of the
// primitive interface.
#pragma once

#include <span>

#include "_tagDEFIELD.h"
#include "model/macros/PrimitiveData.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

namespace model::fieldcmd {

inline constexpr std::size_t kRecordSize = sizeof(tagFIELDREC);

// Field-kind flag bits of the field dialog block.
inline constexpr DWORD Kind(int bit) { return DWORD{1} << bit; }

// Tag-binding usage codes of the command kinds.
inline constexpr int kUsageStep = 18;
inline constexpr int kUsageWrite = 19;
inline constexpr int kUsageRelay = 20;
inline constexpr int kUsageGenericRelay = 27;
inline constexpr int kUsageWriteOnly = 28;

// The project's default field record with the common command settings:
// scaling 1/1/0, no tag index, no fixed point or scaling flag, decimal base,
// no decimals, numeric display.
PAVIMOMODEL_EXPORT void ApplyCommonDefaults(tagFIELDREC& record);
// Clears what a write command never carries: message and value lists,
// index settings, usage, scaling flag and scaling. The write-only kind
// also drops a tag link.
void CleanWriteRecord(tagFIELDREC& record, bool writeOnly);
// Takes bytes 0-1, 3-94 of the source; width and 95-110 stay zero.
void CopyPartial(tagFIELDREC& target, const tagFIELDREC& source);
// A reference field attached to the record in place (its loading from a
// page record would also size the record as a page object: not wanted).
CRefField* AttachRefField(tagFIELDREC& record);
// The network node and index repairs of a loaded record.
void RepairReference(tagFIELDREC& record);
// The record at a parameter offset; false when the record is too short.
bool ReadRecord(const sACTION* action, std::size_t offset, tagFIELDREC& out);
void WriteRecord(sACTION* action, std::size_t offset, const tagFIELDREC& record);

// The block of the field dialog: zeroed, its size word, new-field word 1,
// the project.
PAVIMOMODEL_EXPORT void InitFieldDialogBlock(_tagDEFIELD& block);
// Prepares the block for a command kind (new-field word, kind flags cleared
// then set).
void PrepareBlock(_tagDEFIELD& block, BOOL isNew, DWORD clear, DWORD set);
// Runs the field dialog on the record; true on OK.
PAVIMOMODEL_EXPORT bool RunFieldDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent);
PAVIMOMODEL_EXPORT bool RunFieldDialog(tagFIELDREC& record, BOOL isNew, DWORD clear, DWORD set, HWND parent);

// Swaps first and second protocol in the address: a code with bit 0x1000
// becomes 0x2000, else one with bit 0x2000 becomes 0x1000.
void SwapProtocol(tagFIELDREC& record);

}  // namespace model::fieldcmd

// A command kind that holds one or more field records; it answers the
// address operations for each of them.
class PAVIMOMODEL_EXPORT CPrimitiveFieldCommand : public CPrimitiveData {
    DECLARE_DYNAMIC(CPrimitiveFieldCommand)

public:
    void CheckTagBindings(std::vector<std::unique_ptr<model::TagBinding>>& changes,
                          std::vector<CRefField*>& references, const std::string& label) override;
    void CollectTags(CTagVector* tags) override;
    void AddTagsToProject() override;
    void CollectAddresses(std::vector<std::unique_ptr<CRefField>>& references) override;
    void CollectFieldRecords(std::vector<tagFIELDREC*>& records) override;
    void ValidateAddresses(int networkNode) override;
    void RefreshAddresses() override;
    BOOL HasParameters() const override { return TRUE; }

protected:
    // The kind's field records, in the order the operations visit them.
    virtual std::span<tagFIELDREC> FieldRecords() = 0;
    virtual int TagUsageCode() const = 0;
};

// CAlarmBlock: a run of alarms that the panel polls at one controller
// address. It derives from the grid's data so that the alarm grid can show
// it; the alarm grid reads and writes its alarms through these operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "griddata/CGXData.h"
#include "model/alarms/AlarmOptions.h"
#include "model/alarms/AlarmRecords.h"
#include "modelservices/TagServices.h"
#include "pavimomodel_export.h"

class CTagVector;

namespace model {
class PavimoDocServices;
}

class PAVIMOMODEL_EXPORT CAlarmBlock : public CGXData {
    DECLARE_DYNCREATE(CAlarmBlock)

public:
    // Records a loaded block fills up to.
    static constexpr int kMaxRecords = 256;

    CAlarmBlock() = default;
    explicit CAlarmBlock(const sALARMBLOCK& record, model::AlarmSetView* alarms = nullptr) {
        LoadFromRecord(record, alarms);
    }
    CAlarmBlock(const CAlarmBlock& other) { Assign(other); }
    CAlarmBlock& operator=(const CAlarmBlock&) = delete;
    ~CAlarmBlock() override { DeleteRecords(); }

    void Assign(const CAlarmBlock& other);
    void LoadFromRecord(const sALARMBLOCK& record, model::AlarmSetView* alarms = nullptr);
    // Writes the block with its records; the block size, or -1 when no
    // record array could be had.
    int StoreToRecord(sALARMBLOCK& record, WORD firstAlarm, model::AlarmSetView* alarms = nullptr) const;

    CAlarmRecord* GetRecord(int index) const;
    int GetRecordCount() const { return static_cast<int>(records_.size()); }
    void AddRecords(int count);
    // Empty alarms up to the most a block holds: a loaded block and a new
    // one offer every row to type into.
    void FillUpToMaxRecords();
    int GetLastUsedIndex() const;
    bool AnyPageLink() const;
    void InsertLanguage(int position, int source);
    void DeleteLanguage(int index);
    BOOL MoveLanguage(int from, int to, bool after);
    BOOL AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& record, int flag);
    void SetParameters(const DWORD (&words)[8]);
    std::string GetDisplayName(int position) const;
    // Appends a report entry (and the address it names) when the block's
    // address no longer agrees with the tag database.
    void AddToTagCheck(model::TagChangeList& reports, std::vector<std::unique_ptr<CPlcAddress>>& addresses);
    void RebindTag(CTagVector& tags);
    // With the project's tag list and the tag the database names for the
    // address.
    void RebindTag();
    int ValidateAddress(int networkNode);
    void SwapProtocol();

    // The first 116 bytes of the packed block; the handles are not kept.
    sALARMBLOCK& Settings() { return settings_; }
    const sALARMBLOCK& Settings() const { return settings_; }
    int GetBlockSize() const { return blockSize_; }
    void SetBlockSize(int size) { blockSize_ = size; }
    WORD GetFirstAlarm() const { return settings_.firstAlarm; }
    void SetFirstAlarm(WORD number) { settings_.firstAlarm = number; }

private:
    void DeleteRecords();
    template <typename Record>
    void LoadRecords(HGLOBAL handle, WORD count, model::AlarmSetView* alarms);
    bool StoreFileRecords(sALARMBLOCK& record, int count, model::AlarmSetView* alarms) const;

    sALARMBLOCK settings_{};
    std::vector<std::unique_ptr<CAlarmRecord>> records_;
    int blockSize_ = 0;
};

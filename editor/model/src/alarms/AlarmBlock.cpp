/*
 * Holds one block of alarms as record objects and converts it to and from the stored block record.
 * Loading accepts a 12-byte or a 16-byte record list and pads the block with blank records;
 * storing cuts the unused tail off again and writes both lists. The block's size is kept apart
 * from the number of stored records, because the alarm numbers of the following blocks depend on
 * the size. Language, panel and page link operations are passed on to the records, and tag
 * operations work on the address in settings_.
 */
#include "model/alarms/AlarmBlock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "ProjectRecordOffsets.h"
#include "model/fields/PlcAddress.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

IMPLEMENT_DYNCREATE(CAlarmBlock, CGXData)

namespace {

// This many bytes are copied as one piece, list handles included, so LoadFromRecord has to zero
// the handles afterwards.
constexpr std::size_t kSettingsSize = 116;
// This bit sits in the block's flags and is worked out anew at each store from kLinkEnabled in the
// alarms' own flags.
constexpr WORD kAnyLinkFlag = 0x0001;
constexpr BYTE kLinkEnabled = 0x01;
// The record array gets this many bytes per stored record.
constexpr std::size_t kArrayBytesPerRecord = 16;

}  // namespace

void CAlarmBlock::DeleteRecords() { records_.clear(); }

// The other block must be a different one, since the own records are dropped before the copy.
// Empty entries are copied as empty entries, so an alarm keeps its position.
void CAlarmBlock::Assign(const CAlarmBlock& other) {
    std::memcpy(&settings_, &other.settings_, kSettingsSize);
    blockSize_ = other.blockSize_;
    DeleteRecords();
    for (const auto& record : other.records_) {
        if (!record) {
            records_.emplace_back();
            continue;
        }
        auto copy = std::make_unique<CAlarmRecord>();
        copy->Assign(*record);
        records_.push_back(std::move(copy));
    }
}

template <typename Record>
void CAlarmBlock::LoadRecords(HGLOBAL handle, WORD count, model::AlarmSetView* alarms) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(handle));
    if (!bytes) return;
    // A count beyond the array's records loads none of them.
    if (GlobalSize(handle) >= static_cast<SIZE_T>(count) * sizeof(Record)) {
        for (WORD i = 0; i < count; ++i) {
            Record record;
            // Copying the bytes out avoids any demand on the alignment of the stored array.
            std::memcpy(&record, bytes + i * sizeof(Record), sizeof record);
            auto alarm = std::make_unique<CAlarmRecord>();
            if constexpr (std::is_same_v<Record, sALARMREC16>) alarm->LoadFromRecord16(record, alarms);
            else alarm->LoadFromRecord(record, alarms);
            records_.push_back(std::move(alarm));
        }
        // The padding also sets blockSize_ to the full record count; CAlarmData::LoadBlocks
        // replaces that with the real size afterwards.
        FillUpToMaxRecords();
    }
    GlobalUnlock(handle);
}

void CAlarmBlock::LoadFromRecord(const sALARMBLOCK& record, model::AlarmSetView* alarms) {
    std::memcpy(&settings_, &record, kSettingsSize);
    // The handles belong to the image. The block keeps its alarms as objects and gets new handles
    // when it is stored.
    settings_.records16 = 0;
    settings_.records = 0;
    // Alarm numbers start at 1, so a stored 0 is read as 1.
    if (settings_.firstAlarm == 0) settings_.firstAlarm = 1;
    DeleteRecords();
    if (record.records) LoadRecords<sALARMREC>(record.records, record.recordCount, alarms);
    else if (record.records16) LoadRecords<sALARMREC16>(record.records16, record.recordCount, alarms);
}

// Returns the block size, not the number of records written, or -1 if the list can't be allocated.
// With a size of 32 and the last text at alarm 20, 20 records are stored but 32 is returned, so
// the next block starts 32 numbers later.
int CAlarmBlock::StoreToRecord(sALARMBLOCK& record, WORD firstAlarm, model::AlarmSetView* alarms) const {
    record.blockWord = settings_.blockWord;
    record.pollTime = settings_.pollTime;
    record.address = settings_.address;
    std::memcpy(record.driverData, settings_.driverData, sizeof record.driverData);
    record.firstAlarm = firstAlarm;
    const int count = std::max(0, std::min(GetLastUsedIndex(), blockSize_));
    record.recordCount = static_cast<WORD>(count);
    record.flags = static_cast<WORD>((settings_.flags & ~kAnyLinkFlag) | (AnyPageLink() ? kAnyLinkFlag : 0));
    // GHND zeroes the memory. For 20 alarms this gives 320 bytes, of which the 12-byte records
    // fill 240; the loader accepts an array longer than its count needs.
    const HGLOBAL array = GlobalAlloc(GHND, static_cast<SIZE_T>(count) * kArrayBytesPerRecord);
    record.records = array;
    if (!array) return -1;
    auto* bytes = static_cast<BYTE*>(GlobalLock(array));
    for (int i = 0; bytes && i < count; ++i) {
        sALARMREC alarm{};
        // An empty entry is written as a zeroed record, which keeps the later alarms at their
        // positions.
        if (records_[static_cast<std::size_t>(i)]) records_[static_cast<std::size_t>(i)]->StoreToRecord(alarm, alarms);
        std::memcpy(bytes + i * sizeof alarm, &alarm, sizeof alarm);
    }
    GlobalUnlock(array);
    // A block without its file form still numbers the next one; the caller
    // sees the missing list and reports the store incomplete.
    StoreFileRecords(record, count, alarms);
    return blockSize_;
}

// A project file carries a block's alarms only in their 16-byte form (its
// list handle is the one at offset 108), so the block writes that form too.
// Its texts are the 12-byte records' own: the two lists share one reference
// per alarm, which goes with the 12-byte list. Reading takes the 12-byte
// records whenever they are there.
bool CAlarmBlock::StoreFileRecords(sALARMBLOCK& record, int count, model::AlarmSetView* alarms) const {
    // The handle stays 0 until the list is complete. StoreBlocks recognises a failure by a record
    // count above 0 without this handle.
    record.records16 = 0;
    if (count == 0) return true;
    const auto* current = static_cast<const BYTE*>(GlobalLock(record.records));
    const HGLOBAL array = current ? GlobalAlloc(GHND, static_cast<SIZE_T>(count) * sizeof(sALARMREC16)) : 0;
    auto* bytes = array ? static_cast<BYTE*>(GlobalLock(array)) : nullptr;
    if (!bytes) {
        if (array) GlobalFree(array);
        if (current) GlobalUnlock(record.records);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        sALARMREC stored;
        std::memcpy(&stored, current + i * sizeof stored, sizeof stored);
        sALARMREC16 alarm{};
        if (const auto& source = records_[static_cast<std::size_t>(i)])
            source->StoreToRecord16(alarm, stored.textId, alarms);
        std::memcpy(bytes + i * sizeof alarm, &alarm, sizeof alarm);
    }
    GlobalUnlock(array);
    GlobalUnlock(record.records);
    record.records16 = array;
    return true;
}

// Indexes count from 1. The result is null outside the range and also for an empty entry.
CAlarmRecord* CAlarmBlock::GetRecord(int index) const {
    if (index < 1 || index > GetRecordCount()) return nullptr;
    return records_[static_cast<std::size_t>(index - 1)].get();
}

void CAlarmBlock::AddRecords(int count) {
    for (int i = 0; i < count; ++i) records_.push_back(std::make_unique<CAlarmRecord>());
    blockSize_ = GetRecordCount();
}

void CAlarmBlock::FillUpToMaxRecords() {
    if (GetRecordCount() < kMaxRecords) AddRecords(kMaxRecords - GetRecordCount());
}

// Searches from the end for a record with text. Blank records before it count as used: with texts
// at 1 and 5 the result is 5, and with no text at all it is 0.
int CAlarmBlock::GetLastUsedIndex() const {
    for (int i = GetRecordCount(); i >= 1; --i) {
        const CAlarmRecord* record = GetRecord(i);
        if (record && !record->text.IsEmpty()) return i;
    }
    return 0;
}

bool CAlarmBlock::AnyPageLink() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const auto& record) { return record && (record->GetFlags() & kLinkEnabled); });
}

void CAlarmBlock::InsertLanguage(int position, int source) {
    for (auto& record : records_)
        if (record) record->InsertLanguage(position, source);
}

void CAlarmBlock::DeleteLanguage(int index) {
    for (auto& record : records_)
        if (record) record->DeleteLanguage(index);
}

// The result is that of the last record moved, or FALSE if there are no records.
BOOL CAlarmBlock::MoveLanguage(int from, int to, bool after) {
    BOOL result = FALSE;
    for (auto& record : records_)
        if (record) result = record->MoveLanguage(from, to, after);
    return result;
}

BOOL CAlarmBlock::AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& display, int flag) {
    for (auto& record : records_)
        if (record) record->AdaptToPanel(document, display, flag);
    return TRUE;
}

// Overwrites the first 32 bytes of the address with the eight words.
void CAlarmBlock::SetParameters(const DWORD (&words)[8]) { std::memcpy(settings_.address.bytes, words, sizeof words); }

std::string CAlarmBlock::GetDisplayName(int position) const {
    // CPlcAddress takes a pointer to a changeable address, so this const method hands it a copy.
    // Position 3 gives "Block3-" followed by the address text.
    uPLCADR address = settings_.address;
    CPlcAddress plc(&address);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Block%d", position);
    return std::string(prefix) + "-" + plc.GetAddressText(nullptr, 0, 0, 0);
}

void CAlarmBlock::AddToTagCheck(model::TagChangeList& reports, std::vector<std::unique_ptr<CPlcAddress>>& addresses) {
    auto address = std::make_unique<CPlcAddress>();
    address->SetRecord(&settings_.address);
    std::unique_ptr<model::TagChangeRecord> entry = address->CheckTagBinding(model::kUsageAlarms, 0, 0, "");
    if (!entry) return;
    // The report points at the address object, so addresses has to live as long as reports. Moving
    // the owning pointer into the list doesn't move the object itself.
    entry->address = address.get();
    reports.push_back(std::move(entry));
    addresses.push_back(std::move(address));
}

// Looks the tag up in the given list by the name the address itself yields, adds it if missing and
// stores its index in the address.
void CAlarmBlock::RebindTag(CTagVector& tags) {
    CPlcAddress address;
    address.SetRecord(&settings_.address);
    const std::string name = address.GetTagName();
    if (name.empty()) return;
    const sPLCADRRECORD& part = settings_.address.record;
    const int index = tags.FindOrAddTag(name, part.protocolCode, part.nodeKey, settings_.address, 1);
    settings_.address.record.tagListIndex = static_cast<WORD>(index);
}

void CAlarmBlock::RebindTag() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    CTagVector* tags = document ? document->GetTagVector() : nullptr;
    if (!tags) return;
    // This overload works on the current document and asks the tag host for the name that belongs
    // to the address. Without a document, tag list or name the address stays unchanged.
    const std::string name = model::CurrentTagHost().FindTagNameForAddress(settings_.address);
    if (name.empty()) return;
    const sPLCADRRECORD& part = settings_.address.record;
    settings_.address.record.tagListIndex =
        static_cast<WORD>(tags->FindOrAddTag(name, part.protocolCode, part.nodeKey, settings_.address, 1));
}

int CAlarmBlock::ValidateAddress(int networkNode) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sPROJECT* project = document ? document->GetProject() : nullptr;
    // Without an open document and project the result is 0 and nothing is checked.
    if (!document || !project) return 0;
    const BYTE network = projectrecord::bytesOf(*project)[projectrecord::kPanelNetwork];
    return document->ValidatePlcAddress(project, settings_.address.bytes, networkNode, 1, network);
}

void CAlarmBlock::SwapProtocol() { model::SwapProtocolDirection(settings_.address); }

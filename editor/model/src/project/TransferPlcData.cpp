/*
 * Converts the list of PLC-to-PLC transfer jobs between the record table of a project image and
 * job objects, and keeps the numbers and labels of those jobs in step with their places in the
 * list. Loading reads the job records and their destination blocks, cut to what the memory blocks
 * really hold. Storing releases the old table first, works out the conversion codes for both ends
 * of a job, then writes new blocks. Labels, data forms and messages come from the current
 * TransferJobHost, so it must be available before jobs are loaded, renumbered or stored.
 */
#include "model/project/TransferPlcData.h"

#include <algorithm>
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "model/project/ModelStrings.h"
#include "modelservices/TransferJobHost.h"
#include "model/resource.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

using projectrecord::kJobCount;
using projectrecord::kJobs;

// The records of type T a block holds, at most `count` of them.
template <typename T>
std::size_t RecordsHeld(VADDR block, std::size_t count) {
    // The division rounds down, so a record cut off by the end of the block is not counted.
    // Callers use the result as the upper bound for ReadRecord.
    return std::min(count, win32::resolve(block).size() / sizeof(T));
}

template <typename T>
T ReadRecord(VADDR block, std::size_t index) {
    // Copying puts no demand on the alignment of the block. The index is not checked here and must
    // be below what RecordsHeld returned.
    T record;
    std::memcpy(&record, win32::resolve(block).data() + index * sizeof(T), sizeof(T));
    return record;
}

// An end of a transfer from its stored count, codes and address; a count
// past the code list keeps only the codes there are.
CPlc2PlcDest EndFrom(WORD count, const BYTE* codes, const BYTE* address) {
    CPlc2PlcDest end;
    end.conversionCount = std::min<WORD>(count, TFR_CONVERSION_CODES);
    std::copy_n(codes, TFR_CONVERSION_CODES, end.conversions.begin());
    std::copy_n(address, TFR_ADDRESS_SIZE, end.address.begin());
    return end;
}

// The table's blocks may come from either allocator of the address table.
void FreeBlock(VADDR block) {
    if (block && !win32::heapFree(block)) GlobalFree(block);
}

// A job keeps one destination; a stored count above that is set back to one
// in the image as well.
std::vector<CPlc2PlcDest> LoadDestinations(sTFRJOB& record) {
    std::vector<CPlc2PlcDest> destinations;
    // The count changes in the caller's copy of the record; LoadFromImage carries it back into the
    // image from there.
    if (record.destinationCount > 1) record.destinationCount = 1;
    const std::size_t held = RecordsHeld<sTFRDEST>(record.destinations, record.destinationCount);
    for (std::size_t i = 0; i < held; ++i) {
        const auto stored = ReadRecord<sTFRDEST>(record.destinations, i);
        destinations.push_back(EndFrom(stored.conversionCount, stored.conversions, stored.address));
    }
    return destinations;
}

// Each destination record repeats the transfer size of its job. Starting from a cleared record
// leaves the fields not set here zero.
sTFRDEST DestinationRecord(const CPlc2PlcDest& destination, WORD size) {
    sTFRDEST record{};
    record.size = size;
    record.one = 1;
    record.conversionCount = destination.conversionCount;
    std::copy(destination.conversions.begin(), destination.conversions.end(), record.conversions);
    std::copy(destination.address.begin(), destination.address.end(), record.address);
    return record;
}

// A block of the job's destination records; 0 when it has none or memory
// ran out (`failed` then set).
VADDR StoreDestinations(const CPlc2PlcJob& job, bool& failed) {
    if (job.destinations.empty()) return 0;
    const std::size_t bytes = job.destinations.size() * sizeof(sTFRDEST);
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto target = win32::resolve(block, bytes);
    if (target.empty()) {
        failed = true;
        return 0;
    }
    for (std::size_t i = 0; i < job.destinations.size(); ++i) {
        const sTFRDEST record = DestinationRecord(job.destinations[i], job.transferSize);
        std::memcpy(target.data() + i * sizeof(sTFRDEST), &record, sizeof record);
    }
    return block;
}

// The parts of a data form the conversions read.
constexpr BYTE kSizeClassMask = 0x3F;
constexpr BYTE kHighByteFirst = 0x80;
constexpr BYTE kClassBit = 0;
constexpr BYTE kClassWord = 2;
constexpr BYTE kClassDoubleWord = 3;
constexpr BYTE kFormBinary = 1;
constexpr BYTE kFormBcd = 2;

// Conversion codes.
constexpr BYTE kSwap16 = 1;
constexpr BYTE kSwap32 = 2;
constexpr BYTE kBinaryToBcd16 = 5;
constexpr BYTE kBcdToBinary16 = 6;
constexpr BYTE kBinaryToBcd32 = 7;
constexpr BYTE kBcdToBinary32 = 8;

BYTE SizeClass(const std::array<BYTE, 2>& form) { return form[0] & kSizeClassMask; }
bool HighByteFirst(const std::array<BYTE, 2>& form) { return (form[0] & kHighByteFirst) != 0; }
bool IsWordClass(BYTE sizeClass) { return sizeClass == kClassWord || sizeClass == kClassDoubleWord; }
// The double word class takes the 32-bit swap; every other class gets the 16-bit one.
BYTE SwapCode(BYTE sizeClass) { return sizeClass == kClassDoubleWord ? kSwap32 : kSwap16; }

void StoreList(CPlc2PlcDest& end, const std::vector<BYTE>& codes) {
    // Clearing first leaves zeros behind the last code. Codes beyond the size of the array are
    // dropped, and the count matches what was kept.
    end.conversions.fill(0);
    const std::size_t count = std::min(codes.size(), end.conversions.size());
    std::copy_n(codes.begin(), count, end.conversions.begin());
    end.conversionCount = static_cast<WORD>(count);
}

uPLCADR AddressOf(const CPlc2PlcDest& end) {
    uPLCADR address;
    static_assert(sizeof address == TFR_ADDRESS_SIZE);
    std::memcpy(&address, end.address.data(), sizeof address);
    return address;
}

}  // namespace

// Builds one ordered code list per end; both stay empty when either end is a bit or when byte
// order and number format already agree. Example: source {0x82, 1} is a high-first binary word and
// destination {0x02, 2} a low-first BCD word, so the source gets {1}, a 16-bit swap, and the
// destination {5}, binary to BCD.
TransferConversions ComputeTransferConversions(const std::array<BYTE, 2>& source,
                                               const std::array<BYTE, 2>& destination) {
    TransferConversions lists;
    const BYTE sourceClass = SizeClass(source);
    const BYTE destinationClass = SizeClass(destination);
    if (sourceClass == kClassBit || destinationClass == kClassBit) return lists;
    // Byte order: the end that stores high byte first swaps.
    if (HighByteFirst(source) != HighByteFirst(destination)) {
        if (HighByteFirst(source))
            lists.source.push_back(SwapCode(sourceClass));
        else
            lists.destination.push_back(SwapCode(destinationClass));
    }
    // Other size classes may have received a byte swap above, but take no part in BCD conversion.
    if (!IsWordClass(sourceClass) || !IsWordClass(destinationClass)) return lists;
    // The width of the BCD conversion follows the source's class, not the destination's.
    const bool doubleWord = sourceClass == kClassDoubleWord;
    if (source[1] == kFormBcd && destination[1] == kFormBinary)
        lists.destination.push_back(doubleWord ? kBcdToBinary32 : kBcdToBinary16);
    else if (source[1] == kFormBinary && destination[1] == kFormBcd)
        lists.destination.push_back(doubleWord ? kBinaryToBcd32 : kBinaryToBcd16);
    else
        return lists;
    // The BCD conversion works on low-first values: both high-first ends
    // turn the value round before and after it.
    if (HighByteFirst(source) && HighByteFirst(destination)) {
        // The order of the codes matters here. Source {0x83, 2} with destination {0x83, 1} got no
        // swap above, so the source ends with {2} and the destination with {8, 2}: swap, convert
        // BCD to binary, swap back.
        lists.destination.push_back(SwapCode(sourceClass));
        lists.source.push_back(SwapCode(sourceClass));
    }
    return lists;
}

// The text depends on the number, the source, the first destination and the cyclic flag, so it
// must be rebuilt after a change to one of them. A cyclic job 3 reads "3 : source->destination(
// Cyclic )" with the host's address texts filled in; without a destination nothing stands after
// the arrow.
void CPlc2PlcJob::BuildLabel() {
    model::TransferJobHost& host = model::CurrentTransferJobHost();
    std::string text = std::to_string(number) + " : " + host.AddressText(AddressOf(source)) + "->";
    if (!destinations.empty()) text += host.AddressText(AddressOf(destinations.front()));
    text += cyclic == 1 ? "( Cyclic )" : "( Request )";
    label_ = text.c_str();
}

void CPlc2PlcJob::MakeOnRequest() {
    cyclic = 0;
    cycleTime = 0;
    BuildLabel();
}

// Both lists are emptied before the host is asked, so codes computed for earlier addresses cannot
// survive when it returns no data forms.
void CTransferPlcData::BuildConversions(CPlc2PlcDest& source, CPlc2PlcDest& destination, int transferMode) {
    StoreList(source, {});
    StoreList(destination, {});
    const auto forms =
        model::CurrentTransferJobHost().DataForms(AddressOf(source), AddressOf(destination), transferMode);
    if (!forms) return;
    const TransferConversions lists = ComputeTransferConversions(forms->source, forms->destination);
    StoreList(source, lists.source);
    StoreList(destination, lists.destination);
}

int CTransferPlcData::CountCyclic() const {
    return static_cast<int>(std::count_if(jobs_.begin(), jobs_.end(), [](const auto& job) { return job->cyclic == 1; }));
}

// Positions count from 1, while jobs_ is indexed from 0. A start beyond the end, as after removing
// the last job, changes nothing.
void CTransferPlcData::Renumber(int from) {
    for (int position = std::max(from, 1); position <= GetJobCount(); ++position) {
        CPlc2PlcJob& job = *jobs_[static_cast<std::size_t>(position - 1)];
        job.number = position;
        job.BuildLabel();
    }
}

// False reports that the list held too many cyclic jobs, although the surplus has been changed by
// then. With a limit of 2 and jobs that are cyclic, on request, cyclic, cyclic, jobs 1 and 3 keep
// their cycle and job 4 becomes on request.
bool CTransferPlcData::CheckPanelModel(int maxCyclic) {
    if (CountCyclic() <= maxCyclic) return true;
    model::CurrentTransferJobHost().ShowMessage(model::LoadModelString(IDS_FEWER_CYCLIC_TRANSFERS));
    // The first jobs of the list keep the cycles the panel has.
    int kept = 0;
    for (const auto& job : jobs_) {
        if (job->cyclic != 1) continue;
        if (kept < maxCyclic)
            ++kept;
        else
            job->MakeOnRequest();
    }
    return false;
}

// The cyclic flag is derived: a cycle time other than 0 makes the job cyclic. A stored mode of 0
// is read as kTransferModeCompatible. Destinations live in a block of their own, so LoadFromImage
// adds them and builds the label afterwards.
CPlc2PlcJob CPlc2PlcJob::FromRecord(const sTFRJOB& record, int number) {
    CPlc2PlcJob job;
    job.number = number;
    job.transferSize = record.size;
    job.cycleTime = record.cycleTime;
    job.cyclic = record.cycleTime != 0 ? 1 : 0;
    job.source = EndFrom(record.conversionCount, record.conversions, record.address);
    job.destinations.clear();
    const int mode = record.mode & TFRJOB_MODE_MASK;
    job.transferMode = mode != 0 ? mode : kTransferModeCompatible;
    return job;
}

// An on-request job is written with cycle time 0, which is how FromRecord recognises it. The
// destination handle stays 0 until StoreIntoProject fills it in.
sTFRJOB CPlc2PlcJob::ToRecord() const {
    sTFRJOB record{};
    record.cycleTime = cyclic == 1 ? static_cast<WORD>(cycleTime) : 0;
    record.size = transferSize;
    record.destinationCount = static_cast<WORD>(destinations.size());
    record.mode = static_cast<BYTE>(transferMode & TFRJOB_MODE_MASK);
    // The source end is written with the first destination.
    if (!destinations.empty()) {
        record.conversionCount = source.conversionCount;
        std::copy(source.conversions.begin(), source.conversions.end(), record.conversions);
        std::copy(source.address.begin(), source.address.end(), record.address);
    }
    return record;
}

CPlc2PlcJob* CTransferPlcData::GetJob(int position) const {
    if (position < 1 || position > GetJobCount()) return nullptr;
    return jobs_[static_cast<std::size_t>(position - 1)].get();
}

// Position 0 means that the job is not in the list; RemoveJob relies on this.
int CTransferPlcData::GetJobPosition(const CPlc2PlcJob* job) const {
    const auto found = std::find_if(jobs_.begin(), jobs_.end(), [job](const auto& held) { return held.get() == job; });
    return found == jobs_.end() ? 0 : static_cast<int>(found - jobs_.begin()) + 1;
}

// The index counts from 0 and may equal the job count, which appends. The list takes ownership
// only when 1 is returned; after 0 the job is still the caller's. Inserting at index 1 into two
// jobs makes the new one number 2 and the old second one number 3.
int CTransferPlcData::InsertJob(CPlc2PlcJob* job, int index) {
    if (job == nullptr || index < 0 || index > GetJobCount()) return 0;
    jobs_.emplace(jobs_.begin() + index, job);
    Renumber(index + 1);
    return 1;
}

int CTransferPlcData::RemoveJob(CPlc2PlcJob* job) {
    const int position = GetJobPosition(job);
    if (position == 0) return 0;
    // The list gives up its ownership here, so the caller's pointer must not be used afterwards.
    // The following jobs move down by one, hence the renumbering from the vacated position.
    jobs_.erase(jobs_.begin() + (position - 1));
    Renumber(position);
    return 1;
}

void CTransferPlcData::LoadFromImage(sPROJECT& project) {
    DeleteAll();
    const VADDR table = projectrecord::projectDword(project, kJobs);
    const std::size_t held = RecordsHeld<sTFRJOB>(table, projectrecord::projectWord(project, kJobCount));
    for (std::size_t i = 0; i < held; ++i) {
        sTFRJOB record = ReadRecord<sTFRJOB>(table, i);
        auto job = std::make_unique<CPlc2PlcJob>(CPlc2PlcJob::FromRecord(record, static_cast<int>(i) + 1));
        job->destinations = LoadDestinations(record);
        job->BuildLabel();
        // The record is a local copy, so a lowered destination count has to be written into the
        // table itself.
        projectrecord::writeField<WORD>(win32::resolve(table).data() + i * sizeof(sTFRJOB),
                                        offsetof(sTFRJOB, destinationCount), record.destinationCount);
        // Each job overwrites this value, so the mode of the last job read remains.
        transferMode_ = job->transferMode;
        jobs_.push_back(std::move(job));
    }
}

void CTransferPlcData::FreeImageTable(sPROJECT& project) {
    const VADDR table = projectrecord::projectDword(project, kJobs);
    const std::size_t held = RecordsHeld<sTFRJOB>(table, projectrecord::projectWord(project, kJobCount));
    // The destination blocks are reachable only through the records, so they have to go before the
    // table that holds those records.
    for (std::size_t i = 0; i < held; ++i)
        FreeBlock(ReadRecord<sTFRJOB>(table, i).destinations);
    FreeBlock(table);
    projectrecord::writeField<WORD>(&project, kJobCount, 0);
    projectrecord::writeField<DWORD>(&project, kJobs, 0);
}

// The old table is released at the start, so after a false result the project holds no transfer
// jobs, while the job objects remain. The conversion codes are recomputed in the jobs themselves
// before their records are made.
bool CTransferPlcData::StoreIntoProject(sPROJECT& project) {
    FreeImageTable(project);
    for (const auto& job : jobs_)
        for (CPlc2PlcDest& destination : job->destinations)
            BuildConversions(job->source, destination, job->transferMode);
    if (jobs_.empty()) return true;
    // The count field in the project is a WORD, so 65535 jobs are the most it can express.
    if (jobs_.size() > 0xFFFF) return false;
    const std::size_t bytes = jobs_.size() * sizeof(sTFRJOB);
    const HGLOBAL table = GlobalAlloc(GHND, bytes);
    auto target = win32::resolve(table, bytes);
    if (target.empty()) return false;
    // Count and handle are entered before the records are filled, so that FreeImageTable can find
    // a partly built table after a failure. GHND memory starts zeroed; records not reached yet
    // therefore hold destination handle 0, which FreeBlock skips.
    projectrecord::writeField<WORD>(&project, kJobCount, static_cast<WORD>(jobs_.size()));
    projectrecord::writeField<DWORD>(&project, kJobs, table);
    bool failed = false;
    for (std::size_t i = 0; i < jobs_.size() && !failed; ++i) {
        sTFRJOB record = jobs_[i]->ToRecord();
        record.destinations = StoreDestinations(*jobs_[i], failed);
        std::memcpy(target.data() + i * sizeof(sTFRJOB), &record, sizeof record);
    }
    if (failed) FreeImageTable(project);
    return !failed;
}

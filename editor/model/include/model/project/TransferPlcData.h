// CTransferPlcData: the project's controller-to-controller transfer jobs,
// in download order. A job's position counts from 1 (0: not in the list).
// The list owns its jobs.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "afx/CString.h"
#include "sTFRJOB.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

struct sPROJECT;

// One end of a transfer: the conversion codes the panel applies to the
// words it copies and the controller address record of the end.
struct CPlc2PlcDest {
    WORD conversionCount = 0;
    std::array<BYTE, TFR_CONVERSION_CODES> conversions{};
    std::array<BYTE, TFR_ADDRESS_SIZE> address{};

    bool operator==(const CPlc2PlcDest&) const = default;
};

// Transfer modes: the older compatibility mode and the standard one.
inline constexpr int kTransferModeCompatible = 1;
inline constexpr int kTransferModeStandard = 2;

// One transfer job: its packed job record and its name.
class PAVIMOMODEL_EXPORT CPlc2PlcJob {
public:
    static constexpr std::size_t kRecordSize = 288;

    CPlc2PlcJob() = default;
    CPlc2PlcJob(const CPlc2PlcJob& other) = default;
    // Takes over the contents of another job (the job itself stays where
    // it is in its list).
    CPlc2PlcJob& operator=(const CPlc2PlcJob& other) = default;

    std::array<BYTE, kRecordSize>& Record() { return record_; }
    const std::array<BYTE, kRecordSize>& Record() const { return record_; }
    const CString& GetName() const { return name_; }
    void SetName(const CString& name) { name_ = name; }

    // Bytes to copy (twice the number of words).
    WORD transferSize = 0;
    CPlc2PlcDest source;
    // 1 cyclic, 0 on request; a cyclic job runs every cycle time (one byte
    // in the panel's flagged time encoding).
    int cyclic = 0;
    int cycleTime = 0;
    // The 1-based position of the job in its list.
    int number = 0;
    int transferMode = kTransferModeStandard;
    // A job has exactly one destination; an image may leave it without.
    std::vector<CPlc2PlcDest> destinations = std::vector<CPlc2PlcDest>(1);

    // The job from its image record (its destinations not yet read).
    static CPlc2PlcJob FromRecord(const sTFRJOB& record, int number);
    // The image record of the job, its destination handle left 0.
    sTFRJOB ToRecord() const;

    // The text the tree shows: "<number> : <source>-><destination>" and
    // "( Cyclic )" or "( Request )"; address texts from the transfer host.
    void BuildLabel();
    const CString& GetLabel() {
        BuildLabel();
        return label_;
    }
    // Turns the job into an on-request job.
    void MakeOnRequest();

private:
    std::array<BYTE, kRecordSize> record_{};
    CString name_;
    CString label_;
};

// The conversion codes the panel applies while it copies: 1 swaps the bytes
// of a 16-bit value, 2 those of a 32-bit value, 5 and 7 turn binary into BCD
// (16 and 32 bits), 6 and 8 BCD into binary. The source list works on what
// the panel reads, the destination list on what it writes.
struct TransferConversions {
    std::vector<BYTE> source;
    std::vector<BYTE> destination;
};
PAVIMOMODEL_EXPORT TransferConversions ComputeTransferConversions(const std::array<BYTE, 2>& source,
        const std::array<BYTE, 2>& destination);

class PAVIMOMODEL_EXPORT CTransferPlcData {
public:
    int GetJobCount() const { return static_cast<int>(jobs_.size()); }
    // The job at a 1-based position; null outside the list.
    CPlc2PlcJob* GetJob(int position) const;
    int GetJobPosition(const CPlc2PlcJob* job) const;
    // Takes the job in at the 0-based index and numbers the jobs from there
    // on; refuses (0, nothing taken) when the index lies beyond the end.
    int InsertJob(CPlc2PlcJob* job, int index);
    // Deletes the job and takes it out of the list, numbering the jobs after
    // it again; 1 when it was there.
    int RemoveJob(CPlc2PlcJob* job);

    void DeleteAll() { jobs_.clear(); }

    // The project's transfer mode (the mode of the last job read).
    int GetTransferMode() const { return transferMode_; }
    void SetTransferMode(int mode) { transferMode_ = mode; }

    // Replaces the jobs with those of the image's job table. The image comes
    // from files: only the records and destinations that lie inside their
    // blocks are read, and conversion counts are held to the code list.
    void LoadFromImage(sPROJECT& project);
    // Writes the job table into a new block of the image, one record per job
    // with a block of its destinations; the previous table and its
    // destination blocks are released first. False when memory ran out (the
    // image then holds no jobs).
    // Every destination's conversion lists are built again first (they are
    // the job's own, so the jobs change with the store).
    bool StoreIntoProject(sPROJECT& project);
    // Both ends' conversion lists from the data forms their plug-ins give;
    // both empty when a plug-in or its export is missing, or an end is a bit.
    static void BuildConversions(CPlc2PlcDest& source, CPlc2PlcDest& destination, int transferMode);

    int CountCyclic() const;
    int CountOnRequest() const { return GetJobCount() - CountCyclic(); }
    // Every job from the 1-based position on gets its position as number and
    // its label built again.
    void Renumber(int from);
    // The panel model's limit of cyclic jobs: within it true; above it the
    // user is told, the cyclic jobs past the first `maxCyclic` of the list
    // go on request, and the answer is false.
    bool CheckPanelModel(int maxCyclic);
    // Releases the image's job table with every destination block that lies
    // inside it, and clears count and handle.
    static void FreeImageTable(sPROJECT& project);

private:
    std::vector<std::unique_ptr<CPlc2PlcJob>> jobs_;
    int transferMode_ = kTransferModeStandard;
};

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
class CPlc2PlcJob {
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

private:
    std::array<BYTE, kRecordSize> record_{};
    CString name_;
};

class CTransferPlcData {
public:
    int GetJobCount() const { return static_cast<int>(jobs_.size()); }
    // The job at a 1-based position; null outside the list.
    CPlc2PlcJob* GetJob(int position) const;
    int GetJobPosition(const CPlc2PlcJob* job) const;
    // Takes the job in at the 0-based index; refuses (0, nothing taken)
    // when the index lies beyond the end.
    int InsertJob(CPlc2PlcJob* job, int index);
    // Deletes the job and takes it out of the list; 1 when it was there.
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
    bool StoreIntoProject(sPROJECT& project) const;
    // Releases the image's job table with every destination block that lies
    // inside it, and clears count and handle.
    static void FreeImageTable(sPROJECT& project);

private:
    std::vector<std::unique_ptr<CPlc2PlcJob>> jobs_;
    int transferMode_ = kTransferModeStandard;
};

// CTransferPlcData: the project's controller-to-controller transfer jobs,
// in download order. A job's position counts from 1 (0: not in the list).
// The list owns its jobs.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "afx/CString.h"
#include "win32/types.h"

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

private:
    std::vector<std::unique_ptr<CPlc2PlcJob>> jobs_;
};

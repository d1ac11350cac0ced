/*
 * Keeps an ordered list of jobs that it owns. Positions count from 1, with 0 for not found, while
 * InsertJob takes an index from 0.
 */
#include "model/TransferPlcData.h"

#include <algorithm>

CPlc2PlcJob* CTransferPlcData::GetJob(int position) const {
    if (position < 1 || position > GetJobCount()) return nullptr;
    return jobs_[static_cast<std::size_t>(position - 1)].get();
}

int CTransferPlcData::GetJobPosition(const CPlc2PlcJob* job) const {
    const auto found = std::find_if(jobs_.begin(), jobs_.end(), [job](const auto& held) { return held.get() == job; });
    return found == jobs_.end() ? 0 : static_cast<int>(found - jobs_.begin()) + 1;
}

int CTransferPlcData::InsertJob(CPlc2PlcJob* job, int index) {
    if (job == nullptr || index < 0 || index > GetJobCount()) return 0;
    // The list owns the job from here on; an index equal to the count appends it.
    jobs_.emplace(jobs_.begin() + index, job);
    return 1;
}

int CTransferPlcData::RemoveJob(CPlc2PlcJob* job) {
    const int position = GetJobPosition(job);
    if (position == 0) return 0;
    jobs_.erase(jobs_.begin() + (position - 1));
    return 1;
}

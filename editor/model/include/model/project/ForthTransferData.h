// CForthTransferData: whether the panel's internal controller program is sent
// with the project, and which file it is. The document builds the chunk from
// the image's transfer record and stores it back at commit.
#pragma once

#include <string>

#include "model/chunks/DataChunk.h"
#include "sFORTHTRANSFER.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CForthTransferData : public CSettingChunk {
    DECLARE_DYNAMIC(CForthTransferData)

public:
    CForthTransferData() = default;
    ~CForthTransferData() override = default;

    // From the transfer record the root record points to; a missing record
    // leaves the chunk unchanged.
    BOOL LoadFromImage(const sPROJECT& project) override;
    // Writes flag and name into the record, creating it when missing. A
    // cleared name frees the record, so the old program is no longer sent.
    // False when memory runs out.
    BOOL StoreIntoImage(sPROJECT& project) override;
    // The flag is set and the file is a compiled program (extension FSM,
    // whatever its case).
    BOOL IsFsmFile() const;

    BOOL GetTransfer() const { return transfer_; }
    void SetTransfer(BOOL transfer) { transfer_ = transfer; }
    const std::string& GetFileName() const { return fileName_; }
    // Names longer than the record holds keep their first 259 characters.
    void SetFileName(const std::string& fileName);

private:
    BOOL transfer_ = FALSE;
    std::string fileName_;
};

// The project's operator passwords: up to eight, each opening a set of panel
// functions and a range of pages where data entry is allowed. The document
// loads the set from the project image on open and stores it at commit; the
// password dialog edits a copy and takes it back once Validate accepts it.
// Passwords stay in clear text in the image (the panel reads them) and are
// never logged.
#pragma once

#include <vector>

#include "model/chunks/DataChunk.h"
#include "sDISPLAYREC.h"
#include "sPASSWORDHEADER.h"
#include "sPASSWORDREC.h"
#include "pavimomodel_export.h"

#define PASSWORD_RECORD_SIGNATURE 0x50570045u
#define PASSWORD_SET_SIGNATURE 0x50570041u

// Message ids of the validation.
#define IDS_PASSWORD_FORM 59461
#define IDS_PASSWORD_PAGES 59462
#define IDS_PASSWORD_LOGIN_AND_LOGOUT 59463
#define IDS_PASSWORD_TWO_LOGINS 59464
#define IDS_PASSWORD_IDENTICAL 59465

class PAVIMOMODEL_EXPORT CPasswordRecord : public CDataChunk {
    DECLARE_DYNCREATE(CPasswordRecord)

public:
    CPasswordRecord() = default;
    explicit CPasswordRecord(const sPASSWORDREC& record) { LoadFromRecord(record); }
    CPasswordRecord(const CPasswordRecord& other);
    ~CPasswordRecord() override = default;

    virtual DWORD GetClassSignature() const { return PASSWORD_RECORD_SIGNATURE; }

    // The text (its first four characters), the rights and the page range;
    // rights bit 5 is neither read nor written.
    void LoadFromRecord(const sPASSWORDREC& record);
    // The first password's last page is the number of pages the document
    // uses; the others keep their own.
    void StoreToRecord(sPASSWORDREC& record, bool first) const;

    sPASSWORDREC& Record() { return record_; }
    const sPASSWORDREC& Record() const { return record_; }

private:
    sPASSWORDREC record_{};
};

class PAVIMOMODEL_EXPORT CPasswordData : public CDataChunk {
    DECLARE_DYNCREATE(CPasswordData)

public:
    CPasswordData() = default;
    explicit CPasswordData(const sPASSWORDHEADER& header) { LoadFromProject(header); }
    CPasswordData(const CPasswordData& other);
    CPasswordData& operator=(const CPasswordData& other);
    ~CPasswordData() override;

    virtual DWORD GetClassSignature() const { return PASSWORD_SET_SIGNATURE; }

    void LoadFromProject(const sPASSWORDHEADER& header);
    // An empty list leaves the old record block as it is and writes 0.
    // False when the new block cannot be had (the header is left as it was).
    bool StoreToProject(sPASSWORDHEADER& header) const;
    // Long timeouts are allowed from panel firmware 5.40 on; below, a
    // timeout over 700 seconds becomes 700.
    BOOL AdaptToPanel(const sDISPLAYREC& newPanel);
    // TRUE when the set may be accepted; else FALSE and the message to show.
    BOOL Validate(UINT& messageId) const;
    // Data-entry pages past the pages the document uses come down to it.
    void ClampPages();
    void Copy(const CPasswordData& other);

    BYTE GetCount() const { return count_; }
    void SetCount(BYTE count) { count_ = count; }
    WORD GetTimeout() const { return timeout_; }
    void SetTimeout(WORD seconds) { timeout_ = seconds; }
    BYTE GetFlags() const { return flags_; }
    // The list owns its records; a slot may be null.
    std::vector<CPasswordRecord*>& Records() { return records_; }
    const std::vector<CPasswordRecord*>& Records() const { return records_; }

private:
    void DeleteRecords();

    BYTE count_ = 0;
    WORD timeout_ = 0;
    BYTE flags_ = 0;
    std::vector<CPasswordRecord*> records_;
};


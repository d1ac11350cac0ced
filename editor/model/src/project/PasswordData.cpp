#include "model/project/PasswordData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ReservedPassword.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/EditorState.h"
#include "win32/memory.h"

IMPLEMENT_DYNCREATE(CPasswordRecord, CDataChunk)
IMPLEMENT_DYNCREATE(CPasswordData, CDataChunk)

namespace {

constexpr BYTE kRightsKept = 0xDF;  // every rights bit but the reserved bit 5
constexpr WORD kDefaultTimeout = 600;
constexpr WORD kShortTimeoutLimit = 700;
constexpr int kLongTimeoutFirmware = 540;
constexpr std::size_t kPasswordLength = 4;

std::string PasswordText(const sPASSWORDREC& record) {
    return std::string(record.password, strnlen(record.password, sizeof record.password));
}

void CopyRights(BYTE from, BYTE& to) { to = static_cast<BYTE>((to & ~kRightsKept) | (from & kRightsKept)); }

bool PageInRange(WORD page, int pagesUsed) { return page >= 1 && page <= pagesUsed; }

}  // namespace

CPasswordRecord::CPasswordRecord(const CPasswordRecord& other) : CDataChunk(other), record_(other.record_) {}

void CPasswordRecord::LoadFromRecord(const sPASSWORDREC& record) {
    std::memset(record_.password, 0, sizeof record_.password);
    std::memcpy(record_.password, record.password, strnlen(record.password, kPasswordLength));
    CopyRights(record.rights, record_.rights);
    record_.fromPage = record.fromPage;
    record_.toPage = record.toPage;
}

void CPasswordRecord::StoreToRecord(sPASSWORDREC& record, bool first) const {
    std::memset(record.password, 0, sizeof record.password);
    std::memcpy(record.password, record_.password, strnlen(record_.password, kPasswordLength));
    CopyRights(record_.rights, record.rights);
    record.fromPage = record_.fromPage;
    record.toPage = first ? static_cast<WORD>(model::CurrentEditorState().UsedPageCount()) : record_.toPage;
}

CPasswordData::CPasswordData(const CPasswordData& other) : CDataChunk(other) { Copy(other); }

CPasswordData& CPasswordData::operator=(const CPasswordData& other) {
    if (this != &other) Copy(other);
    return *this;
}

CPasswordData::~CPasswordData() { DeleteRecords(); }

void CPasswordData::DeleteRecords() {
    for (CPasswordRecord* record : records_) delete record;
    records_.clear();
}

// Every record is made anew through the other's run-time class, so a
// derived record stays what it is; empty slots stay empty.
void CPasswordData::Copy(const CPasswordData& other) {
    if (this == &other) return;
    count_ = other.count_;
    timeout_ = other.timeout_;
    flags_ = other.flags_;
    DeleteRecords();
    for (const CPasswordRecord* source : other.records_) {
        CPasswordRecord* copy = nullptr;
        if (source) {
            copy = static_cast<CPasswordRecord*>(source->GetRuntimeClass()->CreateObject());
            if (copy) copy->Record() = source->Record();
        }
        records_.push_back(copy);
    }
}

void CPasswordData::LoadFromProject(const sPASSWORDHEADER& header) {
    if (model::CurrentPanelFirmware() >= kLongTimeoutFirmware) flags_ |= kPasswordLongTimeouts;
    else flags_ &= static_cast<BYTE>(~kPasswordLongTimeouts);
    count_ = header.count;
    timeout_ = header.timeout ? header.timeout : kDefaultTimeout;
    DeleteRecords();
    if (header.count == 0 || header.records == 0) return;
    const auto* records = static_cast<const sPASSWORDREC*>(GlobalLock(header.records));
    if (!records) return;
    // A damaged header may count more records than its block holds.
    const std::size_t held = GlobalSize(header.records) / sizeof(sPASSWORDREC);
    const std::size_t count = std::min<std::size_t>(header.count, held);
    for (std::size_t i = 0; i < count; ++i) records_.push_back(new CPasswordRecord(records[i]));
    GlobalUnlock(header.records);
}

bool CPasswordData::StoreToProject(sPASSWORDHEADER& header) const {
    header.timeout = timeout_;
    header.flags = static_cast<BYTE>((header.flags & ~kPasswordLongTimeouts) | (flags_ & kPasswordLongTimeouts));
    if (records_.empty()) {
        header.count = 0;
        return true;
    }
    const HGLOBAL block = GlobalAlloc(GHND, records_.size() * sizeof(sPASSWORDREC));
    auto* records = static_cast<sPASSWORDREC*>(GlobalLock(block));
    if (!records) {
        if (block) GlobalFree(block);
        return false;
    }
    BYTE written = 0;
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i]) records_[i]->StoreToRecord(records[written++], i == 0);
    GlobalUnlock(block);
    if (header.records) GlobalFree(header.records);
    header.records = block;
    header.count = written;
    return true;
}

BOOL CPasswordData::AdaptToPanel(const sDISPLAYREC& newPanel) {
    if (100 * newPanel.firmwareMajor + newPanel.firmwareMinor >= kLongTimeoutFirmware) {
        flags_ |= kPasswordLongTimeouts;
    } else {
        flags_ &= static_cast<BYTE>(~kPasswordLongTimeouts);
        timeout_ = std::min(timeout_, kShortTimeoutLimit);
    }
    return TRUE;
}

BOOL CPasswordData::Validate(UINT& messageId) const {
    const int pagesUsed = model::CurrentEditorState().UsedPageCount();
    const std::string reserved = pavutil1::reservedPanelPassword();
    int automaticLogins = 0;
    for (const CPasswordRecord* password : records_) {
        if (!password) continue;
        const sPASSWORDREC& record = password->Record();
        const std::string text = PasswordText(record);
        if (text.size() != kPasswordLength || text == reserved) return messageId = IDS_PASSWORD_FORM, FALSE;
        if ((record.rights & kPasswordAutoLogin) && (record.rights & kPasswordAutoLogout))
            return messageId = IDS_PASSWORD_LOGIN_AND_LOGOUT, FALSE;
        if ((record.rights & kPasswordAutoLogin) && ++automaticLogins > 1) return messageId = IDS_PASSWORD_TWO_LOGINS, FALSE;
        if (!PageInRange(record.fromPage, pagesUsed) || !PageInRange(record.toPage, pagesUsed))
            return messageId = IDS_PASSWORD_PAGES, FALSE;
    }
    for (std::size_t i = 0; i < records_.size(); ++i)
        for (std::size_t j = i + 1; j < records_.size(); ++j)
            if (records_[i] && records_[j] && PasswordText(records_[i]->Record()) == PasswordText(records_[j]->Record()))
                return messageId = IDS_PASSWORD_IDENTICAL, FALSE;
    return TRUE;
}

void CPasswordData::ClampPages() {
    const WORD pagesUsed = static_cast<WORD>(std::max(0, model::CurrentEditorState().UsedPageCount()));
    for (CPasswordRecord* password : records_) {
        if (!password) continue;
        password->Record().fromPage = std::min(password->Record().fromPage, pagesUsed);
        password->Record().toPage = std::min(password->Record().toPage, pagesUsed);
    }
}

/*
 * Edits a copy of a WinCE file record. The constructor takes the values over, DoDataExchange moves
 * them to and from the controls and checks them, and CopyTo hands them back when the caller asks
 * for it after OK. The time goes only one way, from the record to the pickers.
 */
#include "WCEFilePropertiesDlg.h"

#include <ctime>

#include "cardprogress/resource.h"
#include "win32ui/commctrl.h"

namespace {

// The longest name a WinCE file header holds.
constexpr int kMaxNameLength = 243;

// Converts to the fields the pickers take: tm_year 126 becomes 2026 and tm_mon 11 becomes 12. A
// leap second, 60, is shown as 0.
SYSTEMTIME localTime(std::int64_t seconds) {
    const std::time_t when = std::time_t(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    return SYSTEMTIME{WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), WORD(local.tm_wday), WORD(local.tm_mday),
                      WORD(local.tm_hour),        WORD(local.tm_min),     WORD(local.tm_sec % 60), 0};
}

}  // namespace

CWCEFilePropertiesDlg::CWCEFilePropertiesDlg(const CWCEFileProperties& properties, CWnd* parent)
    : CDialog(IDD_WCE_PROPERTIES, parent),
      m_fileName(properties.fileName),
      m_type(properties.type),
      m_subtype(properties.subtype),
      m_hwCopying(properties.hwCopying ? 1 : 0),
      m_equalSizeRecords(properties.equalSizeRecords ? 1 : 0),
      m_permanent(properties.permanent ? 1 : 0),
      m_time(properties.time) {}

void CWCEFilePropertiesDlg::CopyTo(CWCEFileProperties& properties) const {
    // The casts keep only the low byte, so they rely on the 0 to 255 checks in DoDataExchange; 256
    // would end up as 0.
    properties.type = static_cast<unsigned char>(m_type);
    properties.subtype = static_cast<unsigned char>(m_subtype);
    properties.fileName = m_fileName;
    properties.hwCopying = m_hwCopying != 0;
    properties.equalSizeRecords = m_equalSizeRecords != 0;
    properties.permanent = m_permanent != 0;
}

BOOL CWCEFilePropertiesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const SYSTEMTIME shown = localTime(m_time);
    // Both pickers get the full date and time, and each shows its own part.
    for (const int id : {IDC_WCE_DATE, IDC_WCE_TIME})
        SendDlgItemMessage(id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
    return TRUE;
}

void CWCEFilePropertiesDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, IDC_WCE_NAME, m_fileName);
    // The header keeps the name's length in one byte, and at most this many.
    DDV_MaxChars(exchange, m_fileName, kMaxNameLength);
    // Each check must directly follow the exchange of its own field, because a failed check puts
    // the user back in the control exchanged last.
    DDX_Text(exchange, IDC_WCE_TYPE, m_type);
    DDV_MinMaxInt(exchange, int(m_type), 0, 255);
    DDX_Text(exchange, IDC_WCE_SUBTYPE, m_subtype);
    DDV_MinMaxInt(exchange, int(m_subtype), 0, 255);
    DDX_Check(exchange, IDC_WCE_HW_COPYING, m_hwCopying);
    DDX_Check(exchange, IDC_WCE_EQUAL_RECORDS, m_equalSizeRecords);
    DDX_Check(exchange, IDC_WCE_PERMANENT, m_permanent);
}

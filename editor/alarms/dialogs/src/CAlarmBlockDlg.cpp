/*
 * Edits one alarm block: its number of alarms, its address and its poll cycle. When the dialog
 * opens, a new block first gets an address derived from the block before it, and the controls are
 * then filled from the block. A count from the edit field, the spin or OK goes through TakeCount,
 * which limits it, writes it to the block and corrects the field. An address from the browse
 * button is written as soon as its editor accepts it, while the cycle reaches the block only on
 * OK.
 */
#include "alarmdlg/CAlarmBlockDlg.h"

#include <algorithm>
#include <cstring>

#include "alarmdlg/resource.h"
#include "win32ui/commctrl.h"

namespace {

constexpr int kCycleMinMs = 500, kCycleMaxMs = 990, kCycleStepMs = 10;
constexpr int kCycleMinS = 1, kCycleMaxS = 127;

int RoundUpToStep(int value) { return (value + CAlarmBlockDlg::kStep - 1) / CAlarmBlockDlg::kStep * CAlarmBlockDlg::kStep; }

}  // namespace

CAlarmBlockDlg::CAlarmBlockDlg(CAlarmBlock* block, int position, bool isNew, AlarmBlockContext context, CWnd* parent)
    : CDialog(IDD_ALARM_BLOCK, parent),
      m_pBlock(block),
      m_nPosition(position),
      m_bNew(isNew),
      m_context(std::move(context)),
      m_nStoredCount(block ? block->GetBlockSize() : 0) {}

// One bit per alarm, rounded up to whole bytes and then to an even number of them: 20 alarms give
// 27 / 8 = 3 and then 4. A negative count gives 0.
long CAlarmBlockDlg::BlockBytes(int alarms) {
    const long bytes = (std::max(alarms, 0) + 7) / 8;
    return bytes + (bytes & 1);
}

// Rounds up to a multiple of 16 first, then takes off what the panel has no room for. With
// panelCode12 and 192 alarms in other blocks, 128 gives an excess of 128 + 192 - 256 = 64 and so
// returns 64. A count above one block's limit falls back to the count the dialog was constructed
// with, not to the limit.
int CAlarmBlockDlg::LimitAlarmCount(int value) const {
    const int rounded = RoundUpToStep(std::max(value, 0));
    if (rounded > kMostInBlock) return m_nStoredCount;
    const int allowed = m_context.panelCode12 ? kMostOnPanel12 : kMostOnOtherPanels;
    const int excess = rounded + m_context.otherBlocksAlarms - allowed;
    return excess > 0 ? std::max(rounded - excess, 0) : rounded;
}

int CAlarmBlockDlg::SpinStep(int value, bool up) {
    const int next = value + (up ? kStep : -kStep);
    if (next > kMostInBlock) return kStep;
    if (next < kStep) return kMostInBlock;
    return next;
}

// The new block continues where the one before it ends: its address is the
// previous block's with the last word cleared, moved on by the new block's
// size. Without a driver the copied address stays.
void CAlarmBlockDlg::DeriveNewBlockAddress() {
    if (!m_bNew || m_nPosition <= 1 || !m_context.previousBlock) return;
    sALARMBLOCK& settings = m_pBlock->Settings();
    settings.address = m_context.previousBlock->Settings().address;
    auto* bytes = reinterpret_cast<BYTE*>(&settings.address);
    std::memset(bytes + sizeof(uPLCADR) - sizeof(WORD), 0, sizeof(WORD));
    uPLCSETUP setup{};
    // The callback works on a copy of the driver setup, so what it changes there does not reach
    // the block.
    std::memcpy(&setup, settings.driverData, sizeof setup);
    if (m_context.moveAddress) m_context.moveAddress(settings.address, setup, BlockBytes(m_pBlock->GetBlockSize()));
}

void CAlarmBlockDlg::ShowAddress() {
    const std::string text = m_context.addressText ? m_context.addressText(m_pBlock->Settings().address) : std::string();
    SetDlgItemText(IDC_ALARM_BLOCK_ADDRESS, text.c_str());
}

int CAlarmBlockDlg::ShownCount() const {
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(IDC_ALARM_COUNT, &ok, FALSE);
    return ok ? static_cast<int>(value) : 0;
}

void CAlarmBlockDlg::TakeCount(int value) {
    const int limited = LimitAlarmCount(value);
    m_pBlock->SetBlockSize(limited);
    // A typed count that needs no correction leaves the field alone; a spin step differs from the
    // number shown and so is written into it.
    if (limited != ShownCount() || value != limited) {
        m_bShowingCount = true;
        SetDlgItemInt(IDC_ALARM_COUNT, static_cast<UINT>(limited), FALSE);
        m_bShowingCount = false;
    }
}

BOOL CAlarmBlockDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pBlock) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    DeriveNewBlockAddress();
    SetDlgItemInt(IDC_ALARM_COUNT, static_cast<UINT>(m_pBlock->GetBlockSize()), FALSE);
    SendDlgItemMessage(IDC_ALARM_COUNT_SPIN, UDM_SETRANGE32, kStep, kMostInBlock);
    ShowAddress();
    m_cycle.SubClassControls(IDC_ALARM_CYCLE_SPIN, IDC_ALARM_CYCLE, m_hWnd);
    m_cycle.SetRangeStepMiliSec(kCycleMinMs, kCycleMaxMs, kCycleStepMs);
    m_cycle.SetRangeStepSec(kCycleMinS, kCycleMaxS, 1);
    m_cycle.SetMirakByte(static_cast<BYTE>(m_pBlock->Settings().pollTime));
    return TRUE;
}

void CAlarmBlockDlg::OnEditAddress() {
    if (!m_context.editAddress) return;
    uPLCADR address = m_pBlock->Settings().address;
    if (!m_context.editAddress(m_hWnd, address, kAddressFlags, m_pBlock->GetBlockSize() / 8)) return;
    m_pBlock->Settings().address = address;
    ShowAddress();
}

BOOL CAlarmBlockDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_ALARM_COUNT && code == EN_KILLFOCUS && !m_bShowingCount) {
        TakeCount(ShownCount());
        return TRUE;
    }
    if (id == IDC_ALARM_ADDRESS_BROWSE && code == BN_CLICKED) {
        OnEditAddress();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The count spin steps by 16 and wraps at both ends; it keeps no position
// of its own.
BOOL CAlarmBlockDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_ALARM_COUNT_SPIN && header->code == UDN_DELTAPOS) {
        const bool up = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta > 0;
        // The step starts from the number in the field, and the result of 1 keeps the spin from
        // moving its own position.
        TakeCount(SpinStep(ShownCount(), up));
        *result = 1;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CAlarmBlockDlg::OnOK() {
    // Enter leaves the focus in the count field, so no EN_KILLFOCUS has limited a freshly typed
    // count yet.
    TakeCount(ShownCount());
    m_pBlock->Settings().pollTime = m_cycle.GetMirakFlaggedByte();
    CDialog::OnOK();
}

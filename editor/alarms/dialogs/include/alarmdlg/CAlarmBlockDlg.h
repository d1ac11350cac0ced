// "Alarm Block Properties": one alarm block's number of alarms, its update
// cycle and its controller address, edited on the caller's copy of the
// block. The project around the block (the other blocks, the panel type,
// the controller drivers) is reached through the context the caller gives.
#pragma once

#include <functional>
#include <string>

#include "pavimoalarmdialogs_export.h"
#include "afxui/afxwin.h"
#include "mec/MECTimerMgr.h"
#include "model/alarms/AlarmBlock.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

struct AlarmBlockContext {
    // The stored alarm counts of the project's other blocks, added up.
    int otherBlocksAlarms = 0;
    // Panels of type 12 hold 256 alarms in all, others 1024.
    bool panelCode12 = false;
    // For a new block above the first: the block before it.
    const CAlarmBlock* previousBlock = nullptr;
    // Moves an address forward by a number of bytes in its area through the
    // driver of its protocol (loaded with the block's protocol setup); false
    // when no driver serves it.
    std::function<bool(uPLCADR& address, uPLCSETUP& setup, long bytes)> moveAddress;
    // The address in its driver's syntax.
    std::function<std::string(const uPLCADR& address)> addressText;
    // The controller address dialog on the address for a block of `bytes`;
    // true on OK.
    std::function<bool(HWND parent, uPLCADR& address, DWORD flags, int bytes)> editAddress;
};

class PAVIMOALARMDIALOGS_EXPORT CAlarmBlockDlg : public CDialog {
public:
    static constexpr int kStep = 16;
    static constexpr int kMostInBlock = 256;
    static constexpr int kMostOnPanel12 = 256;
    static constexpr int kMostOnOtherPanels = 1024;
    static constexpr DWORD kAddressFlags = 0x500000;  // 0x400000: the dialog takes the size given

    // position: 1 for the first block of the alarm set.
    CAlarmBlockDlg(CAlarmBlock* block, int position, bool isNew, AlarmBlockContext context, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The count a typed value becomes (rounded up to 16, the stored count
    // above 256, cut to what the panel still holds).
    int LimitAlarmCount(int value) const;
    // The spin's next value from the current one.
    static int SpinStep(int value, bool up);
    // The bytes a block of `alarms` alarms takes: one bit each, rounded up
    // to a whole even number of bytes.
    static long BlockBytes(int alarms);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void DeriveNewBlockAddress();
    void ShowAddress();
    void TakeCount(int value);
    int ShownCount() const;
    void OnEditAddress();

    CAlarmBlock* m_pBlock;
    int m_nPosition;
    bool m_bNew;
    AlarmBlockContext m_context;
    int m_nStoredCount;
    MECTimerMgr m_cycle;
    bool m_bShowingCount = false;
};

#include "interface/IlockMailBoxPpg.h"

#include <cstring>
#include <span>
#include <strings.h>

#include "interface/resource.h"
#include "interface/InterfaceHost.h"
#include "interface/PanCtlrIfSheet.h"
#include "win32/memory.h"

namespace panelif {

IMPLEMENT_DYNAMIC(CIlockMailBoxPpg, CPropertyPageExt)

namespace {

constexpr DWORD kInterlockFieldOptions = 0x300000;
constexpr int kTextOptionA = 0;
constexpr BYTE kTextOptionB = 0;
constexpr std::size_t kTextSize = 256;

}  // namespace

CIlockMailBoxPpg::CIlockMailBoxPpg() : CPropertyPageExt(IDD_ILOCK_MAILBOX, 0) {}

BOOL CIlockMailBoxPpg::Init(sPROJECT* project, HMODULE keptModule, tagFIELDREC* defaults) {
    project_ = project;
    kept_ = keptModule;
    std::memset(&mailbox_, 0, sizeof mailbox_);
    if (project->mailboxPresent != 0) {
        const std::span<BYTE> block = win32::resolve(project->mailbox, sizeof(sMAILBOX));
        if (block.size() < sizeof(sMAILBOX)) return FALSE;
        std::memcpy(&mailbox_, block.data(), sizeof mailbox_);
        return TRUE;
    }
    std::memcpy(mailbox_.mark, kMailboxMark, sizeof mailbox_.mark);
    mailbox_.readMode = kMailboxOff;
    mailbox_.readCycle = kMailboxDefaultCycle;
    if (defaults != nullptr) mailbox_.reference.record.protocolCode = defaults->address.record.protocolCode;
    return TRUE;
}

bool CIlockMailBoxPpg::Enabled() const { return ::IsDlgButtonChecked(m_hWnd, IDC_MBOX_ENABLE) == BST_CHECKED; }

void CIlockMailBoxPpg::EnableReadModes() {
    EnableDlgItem(IDC_MBOX_READ_IN_CYCLES, Enabled());
    EnableDlgItem(IDC_MBOX_READ_IF_PCW, Enabled());
}

void CIlockMailBoxPpg::ShowReference() {
    ::SetDlgItemText(m_hWnd, IDC_MBOX_REF, CurrentInterfaceHost().AddressText(mailbox_.reference).c_str());
}

BOOL CIlockMailBoxPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    cycle_.SubClassControls(IDC_MBOX_CYCLE_SPIN, IDC_MBOX_CYCLE, m_hWnd);
    const bool enabled = mailbox_.readMode != kMailboxOff;
    ::CheckDlgButton(m_hWnd, IDC_MBOX_ENABLE, enabled ? BST_CHECKED : BST_UNCHECKED);
    if (!enabled) CheckReferenceController(mailbox_.reference, FALSE);
    ShowReference();
    const bool pcw = enabled && mailbox_.readMode == kMailboxReadIfPcwSet;
    ::CheckRadioButton(m_hWnd, IDC_MBOX_READ_IN_CYCLES, IDC_MBOX_READ_IF_PCW,
                       pcw ? IDC_MBOX_READ_IF_PCW : IDC_MBOX_READ_IN_CYCLES);
    EnableReadModes();
    cycle_.SetMirakByte(static_cast<BYTE>(mailbox_.readCycle & 0xFF));
    return TRUE;
}

BOOL CIlockMailBoxPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id == IDC_MBOX_ENABLE) {
        EnableReadModes();
        SetModified(TRUE);
    } else if ((code == BN_CLICKED && (id == IDC_MBOX_READ_IN_CYCLES || id == IDC_MBOX_READ_IF_PCW)) ||
               (code == EN_CHANGE && (id == IDC_MBOX_CYCLE || id == IDC_MBOX_REF))) {
        SetModified(TRUE);
    } else if (code == EN_KILLFOCUS && id == IDC_MBOX_REF) {
        OnReferenceKillFocus();
    } else if (code == BN_CLICKED && id == IDC_MBOX_BROWSE) {
        OnBrowse();
    }
    return CPropertyPageExt::OnCommand(wParam, lParam);
}

void CIlockMailBoxPpg::OnReferenceKillFocus() {
    InterfaceHost& host = CurrentInterfaceHost();
    uPLCADR decoded = mailbox_.reference;
    char typed[kTextSize] = {};
    if (host.ConvertLogicalAddressString(decoded, kTextOptionA, FALSE, ::GetDlgItem(m_hWnd, IDC_MBOX_REF), typed,
                                         kTextOptionB) == 1) {
        // The same address in other letter case keeps the record as it was.
        char current[kTextSize] = {};
        uPLCADR reference = mailbox_.reference;
        host.ConvertLogicalAddressString(reference, kTextOptionA, TRUE, nullptr, current, kTextOptionB);
        if (strcasecmp(typed, current) != 0) {
            mailbox_.reference = decoded;
            SetModified(TRUE);
        }
    }
    ShowReference();
}

void CIlockMailBoxPpg::OnBrowse() {
    if (!CurrentInterfaceHost().EditFieldDefinition(m_hWnd, mailbox_.reference, kInterlockFieldOptions, 0, FALSE))
        return;
    ShowReference();
    SetModified(TRUE);
}

BOOL CIlockMailBoxPpg::OnApply() {
    const bool enabled = Enabled();
    if (enabled) {
        mailbox_.readMode = ::IsDlgButtonChecked(m_hWnd, IDC_MBOX_READ_IF_PCW) == BST_CHECKED ? kMailboxReadIfPcwSet
                                                                                              : kMailboxReadInCycles;
    } else {
        mailbox_.readMode = kMailboxOff;
        project_->mailboxPresent = 0;
    }
    mailbox_.readCycle = cycle_.GetMirakFlaggedByte();
    if (enabled && project_->mailboxPresent == 0) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sMAILBOX));
        if (block != 0) {
            // A block kept from an earlier disabling is replaced, not lost.
            if (project_->mailbox != 0) GlobalFree(project_->mailbox);
            project_->mailbox = block;
            project_->mailboxPresent = 1;
        }
    }
    if (project_->mailbox != 0) {
        if (void* data = GlobalLock(project_->mailbox); data != nullptr && GlobalSize(project_->mailbox) >= sizeof(sMAILBOX)) {
            std::memcpy(data, &mailbox_, sizeof mailbox_);
            GlobalUnlock(project_->mailbox);
            CurrentInterfaceHost().SetDataChanged();
        } else if (data != nullptr) {
            GlobalUnlock(project_->mailbox);
        }
    }
    return TRUE;
}

}  // namespace panelif

// "Interlock MailBox": one controller address (the interlock reference) that
// the panel reads in cycles, always or only while the controller's PCW flag
// is set. The page edits its own copy of the project's sMAILBOX.
#pragma once

#include "pavimopanelinterface_export.h"
#include "mec/CPropertySheetExt.h"
#include "mec/MECTimerMgr.h"
#include "sMAILBOX.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"

namespace panelif {

class PAVIMOPANELINTERFACE_EXPORT CIlockMailBoxPpg : public CPropertyPageExt {
    DECLARE_DYNAMIC(CIlockMailBoxPpg)

public:
    CIlockMailBoxPpg();

    // FALSE when the project's mailbox block cannot be read (the page then
    // starts from a zeroed record).
    BOOL Init(sPROJECT* project, HMODULE keptModule, tagFIELDREC* defaults);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    const sMAILBOX& Copy() const { return mailbox_; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool Enabled() const;
    void EnableReadModes();
    void ShowReference();
    void OnReferenceKillFocus();
    void OnBrowse();

    sPROJECT* project_ = nullptr;
    HMODULE kept_ = nullptr;
    sMAILBOX mailbox_{};
    MECTimerMgr cycle_;
};

}  // namespace panelif

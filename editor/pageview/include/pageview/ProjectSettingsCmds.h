// Project-wide settings changed as commands of the document: the panel
// passwords (undoable: undo gives the set back as it was).
#pragma once

#include <memory>

#include "model/PasswordData.h"
#include "pageview/PavCmd.h"

#define PAVCMD_PASSWORD_CHANGE 370

class CPasswordChangeCmd : public CPavCmd {
public:
    // `passwords` is the document's set; the command keeps a copy of it as
    // it is now and owns `changed`, the set it becomes.
    CPasswordChangeCmd(PavCommandHost* document, CPasswordData* passwords, std::unique_ptr<CPasswordData> changed);
    UINT GetTypeID() const override { return PAVCMD_PASSWORD_CHANGE; }
    int Execute() override;
    int Unexecute() override;

private:
    int take(const CPasswordData& set);

    PavCommandHost* m_pDoc;
    CPasswordData* m_pPasswords;
    CPasswordData m_before;
    std::unique_ptr<CPasswordData> m_pAfter;
};

// Project-wide settings changed as commands of the document: the Forth
// program sent with the project, and the panel passwords (undoable: undo
// gives the set back as it was).
#pragma once

#include <memory>

#include <string>

#include "model/ForthTransferData.h"
#include "model/PasswordData.h"
#include "pageview/PavCmd.h"

#define PAVCMD_FORTH_CONFIGURE 19
#define PAVCMD_PASSWORD_CHANGE 370

// Sets whether the Forth program is sent and which file it is; the
// controller manager then brings the project's controllers up to date.
class CForthConfigureCmd : public CPavCmd {
public:
    CForthConfigureCmd(PavCommandHost* document, CForthTransferData* settings, std::string fileName, int enabled);
    UINT GetTypeID() const override { return PAVCMD_FORTH_CONFIGURE; }
    int Execute() override;
    int Unexecute() override;

private:
    PavCommandHost* m_pDoc;
    CForthTransferData* m_pSettings;
    std::string m_strFileName;
    std::string m_strPreviousFileName;
    int m_nEnabled;
    int m_nPreviousEnabled = 0;
};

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

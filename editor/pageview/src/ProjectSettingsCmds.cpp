/*
 * Wraps two changes of project settings, the Forth transfer and the password set, as commands that
 * hold both the old and the new values.
 */
#include "pageview/ProjectSettingsCmds.h"

#include "model/services/ControllerMgr.h"
#include "pageview/PageEditStrings.h"

CForthConfigureCmd::CForthConfigureCmd(PavCommandHost* document, CForthTransferData* settings, std::string fileName,
                                       int enabled)
    : m_pDoc(document), m_pSettings(settings), m_strFileName(std::move(fileName)), m_nEnabled(enabled) {
    m_nLabelId = IDS_LABEL_CONFIGURE_FORTH;
}

int CForthConfigureCmd::Execute() {
    // The old values are read on execution, not in the constructor, so Unexecute depends on
    // Execute having run before it.
    m_strPreviousFileName = m_pSettings->GetFileName();
    m_nPreviousEnabled = m_pSettings->GetTransfer();
    m_pSettings->SetFileName(m_strFileName);
    m_pSettings->SetTransfer(m_nEnabled);
    if (model::ControllerMgr* controllers = model::CurrentControllerMgr()) controllers->OnControllerChanged();
    if (m_pDoc) m_pDoc->BroadcastCommand(this);
    return 1;
}

int CForthConfigureCmd::Unexecute() {
    m_pSettings->SetFileName(m_strPreviousFileName);
    m_pSettings->SetTransfer(m_nPreviousEnabled);
    return 1;
}

// The old set is copied here, so passwords must not be null and the later undo does not depend on
// the live object.
CPasswordChangeCmd::CPasswordChangeCmd(PavCommandHost* document, CPasswordData* passwords,
                                       std::unique_ptr<CPasswordData> changed)
    : m_pDoc(document), m_pPasswords(passwords), m_before(*passwords), m_pAfter(std::move(changed)) {
    m_bUndoable = 1;
}

int CPasswordChangeCmd::Execute() { return take(*m_pAfter); }

int CPasswordChangeCmd::Unexecute() { return take(m_before); }

// Both directions come through here, so the document is notified after an undo as well.
int CPasswordChangeCmd::take(const CPasswordData& set) {
    m_pPasswords->Copy(set);
    if (m_pDoc) m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

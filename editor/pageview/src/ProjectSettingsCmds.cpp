#include "pageview/ProjectSettingsCmds.h"

CPasswordChangeCmd::CPasswordChangeCmd(PavCommandHost* document, CPasswordData* passwords,
                                       std::unique_ptr<CPasswordData> changed)
    : m_pDoc(document), m_pPasswords(passwords), m_before(*passwords), m_pAfter(std::move(changed)) {
    m_bUndoable = 1;
}

int CPasswordChangeCmd::Execute() { return take(*m_pAfter); }

int CPasswordChangeCmd::Unexecute() { return take(m_before); }

int CPasswordChangeCmd::take(const CPasswordData& set) {
    m_pPasswords->Copy(set);
    if (m_pDoc) m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}
